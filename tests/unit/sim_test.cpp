// The world tick as a timeline at a fixed step: boots, checks, each hazard's warning and fire,
// growth, spreading with its notice and cap, soot, respawns, and the win banner.
#include "rules_fixture.h"
#include <map>
#include "raymath.h"

// A sixteenth of a second is exact in binary, so now adds up without rounding and a test can name
// the very tick on which a timer runs out.
constexpr float DT = 1.0f / 16;

class SimTest : public RulesTest {
 protected:
  struct Said {
    float at;
    std::string text;
    Color color;
  };
  std::vector<Said> log;
  float now = 0;

  // Runs the tick for the given seconds, collecting every notice with its time.
  void Run(float seconds) {
    // Rounds to whole ticks, so the time run can differ from the time asked: 3.2 s is 51.2 ticks
    // and runs 51 (3.1875 s), 3.3 s runs 53 (3.3125 s), 0.1 s runs 2 (0.125 s).
    int frames = (int)std::lround(seconds / DT);
    for (int i = 0; i < frames; i++) {
      UpdateWorld(DT);
      now += DT;
      for (const ToastEntry& t : toasts) log.push_back({now, t.text, t.color});
      // Emptied after every tick, or a notice still in the list would be logged again with a later
      // time.
      toasts.clear();
    }
  }
  // Returns the first match as a pointer into log, so it must be read before the next Run or
  // clear, which can leave it dangling.
  const Said* Find(const std::string& text) const {
    for (const Said& s : log)
      if (s.text == text) return &s;
    return nullptr;
  }
  int Times(const std::string& text) const {
    int n = 0;
    for (const Said& s : log) n += s.text == text;
    return n;
  }
  // PcPower is a toggle, so this switches on only from off. Notices raised by the switch itself
  // are dropped, which leaves log with what the tick says.
  void SwitchOn() {
    Apply(ActionOf(ActionKind::PcPower));
    toasts.clear();
  }
};

TEST_F(SimTest, DiagnoseChecksInOrder) {
  // Rows with several parts out fix the order of the checks: {2, 8} names the processor, not the
  // graphics card. {4, 5, 6, 8} leaves one memory module, which is enough, so the card is named.
  // {10} alone still boots because disk 13 is in.
  struct Row {
    std::vector<int> removed;
    bool paste;
    const char* result;
  } rows[] = {
    {{}, true, ""},
    {{1}, true, "Нет материнской платы"},
    {{2, 8}, true, "Процессор не найден"},
    {{3}, true, "Перегрев процессора! Нет кулера"},
    {{}, false, "Перегрев процессора! Нет термопасты"},
    {{4, 5, 6, 7, 8}, true, "Не найдена оперативная память"},
    {{4, 5, 6, 8}, true, "Нет видеокарты"},
    {{10, 13}, true, "Загрузочный диск не найден"},
    {{10}, true, ""},
  };
  for (const Row& r : rows) {
    SetUp();
    for (int j : r.removed) Remove(j);
    cpuPaste = r.paste;
    EXPECT_EQ(Diagnose(), r.result);
  }
}

TEST_F(SimTest, WarningsInOrder) {
  SetRandomSeed(3);
  ResetWorld();
  for (Component& c : comps) c.dust = 0.1f;
  EXPECT_TRUE(Warnings().empty());
  comps[8].fast[1].screwed = false;  // the graphics card is loose
  // This part is loosened and then taken out below. The expected list names only the graphics
  // card, so a removed part is not reported as loose.
  comps[9].fast[0].screwed = false;
  for (int j : {0, 14, 15, 16, 20 - 9, 13}) Remove(j);  // cover, fans, battery, hard disk
  Remove(10);
  Remove(9);
  // The mean covers all 17 parts, removed ones included: over the nine still installed it would be
  // 0.1 + 0.9/9 = 0.2, and the text would say 20%.
  comps[3].dust = 1.0f;  // mean 0.1 + 0.9/17 = 0.1529
  auto w = Warnings();
  std::vector<std::pair<std::string, std::string>> want = {
    {"Не закреплено", "Видеокарта"},    {"Корпус открыт", "Снята боковая крышка"},
    {"Жарко!", "Нет корпусных вентиляторов"}, {"Много пыли!", "Почистите кисточкой (15%)"},
    {"Нет интернета", "Не найден Wi-Fi адаптер"}, {"Часы сбились", "Нет батарейки BIOS"},
    {"Медленно", "Система загружена с HDD"}, {"Диск D: пропал", "Нет жёсткого диска"},
  };
  EXPECT_EQ(w, want);
}

TEST_F(SimTest, ABootThatPasses) {
  SwitchOn();
  // 51 ticks end at 3.1875 s, still booting; the single tick after them reaches 3.25 s and must
  // finish the boot.
  Run(3.2f);
  EXPECT_EQ(pc, PcState::Booting);
  Run(DT);
  EXPECT_EQ(pc, PcState::Running);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].text, "Компьютер работает! Сядьте за монитор на столе.");
  EXPECT_TRUE(SameColor(log[0].color, {120, 255, 140, 255}));
  EXPECT_FALSE(won);
  Run(30);
  EXPECT_EQ(pc, PcState::Running);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(fires.empty());
}

TEST_F(SimTest, TheFirstFullBootShowsTheBannerInstead) {
  for (Component& c : comps) c.removedOnce = true;
  SwitchOn();
  // Runs one tick past the end of the boot, and the banner still reads 6, so the world tick does
  // not count it down.
  Run(3.3f);
  EXPECT_EQ(pc, PcState::Running);
  EXPECT_TRUE(won);
  EXPECT_EQ(winBanner, 6);
  EXPECT_TRUE(log.empty());
  // Switches off, so that SwitchOn can boot a second time. With won already set, the ordinary
  // notice comes back.
  Apply(ActionOf(ActionKind::PcPower));
  SwitchOn();
  Run(3.3f);
  EXPECT_EQ(Times("Компьютер работает! Сядьте за монитор на столе."), 1);
}

TEST_F(SimTest, MissingPasteErrorsAndSetsAFireAfterNineSeconds) {
  cpuPaste = false;
  SwitchOn();
  Run(3.3f);
  EXPECT_EQ(pc, PcState::Error);
  EXPECT_EQ(pcErr, "Перегрев процессора! Нет термопасты");
  ASSERT_NE(Find("Ошибка: Перегрев процессора! Нет термопасты"), nullptr);
  EXPECT_TRUE(SameColor(Find("Ошибка: Перегрев процессора! Нет термопасты")->color, {255, 120, 100, 255}));
  // Brings the clock to 9.3125 s. Heat gathers from the moment of switching on, through boot and
  // error alike, so the fire is due at 9 s and not 9 s after the error.
  Run(6);
  const Said* smell = Find("Пахнет гарью! Процессор перегревается");
  ASSERT_NE(smell, nullptr);
  EXPECT_NEAR(smell->at, 0.45f * 9, DT + 1e-3);
  EXPECT_TRUE(SameColor(smell->color, {255, 170, 80, 255}));
  const Said* fire = Find("ПОЖАР! Процессор загорелся — нет термопасты");
  ASSERT_NE(fire, nullptr);
  EXPECT_NEAR(fire->at, 9, DT + 1e-3);
  EXPECT_TRUE(SameColor(fire->color, {255, 80, 50, 255}));
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_NEAR(fires[0].pos.x, 2 * -1.7f + 0.06f + 0.25f, 1e-4);
  EXPECT_NEAR(fires[0].pos.y, 2 * 6.3f + 0.4f * 0.6f, 1e-4);
  EXPECT_NEAR(fires[0].pos.z, 1.6f, 1e-4);
  EXPECT_EQ(Times("Пахнет гарью! Процессор перегревается"), 1);
}

TEST_F(SimTest, NoFansRunsThenTheGraphicsCardBurns) {
  for (int j : {14, 15, 16}) Remove(j);
  SwitchOn();
  Run(4);
  EXPECT_EQ(pc, PcState::Running);
  bool hot = false;
  for (auto& w : Warnings()) hot = hot || w == std::make_pair(std::string("Жарко!"), std::string("Нет корпусных вентиляторов"));
  EXPECT_TRUE(hot);
  // Ends at 25.0625 s, one tick past the fire, so the last entry in log can show that the switch
  // to the error state adds no notice of its own.
  Run(21 + DT);
  const Said* smell = Find("Пахнет гарью! Видеокарта перегревается — нет вентиляторов");
  ASSERT_NE(smell, nullptr);
  EXPECT_NEAR(smell->at, 0.45f * 25, 2 * DT);
  const Said* fire = Find("ПОЖАР! Видеокарта загорелась — нет вентиляторов");
  ASSERT_NE(fire, nullptr);
  EXPECT_NEAR(fire->at, 25, 2 * DT);
  EXPECT_EQ(pc, PcState::Error);
  EXPECT_EQ(pcErr, "ПОЖАР! Выключите питание и потушите огонь");
  EXPECT_EQ(log.back().text, "ПОЖАР! Видеокарта загорелась — нет вентиляторов") << "no notice for the error";
}

TEST_F(SimTest, APowerSupplyWithoutBoardSparksAndBurns) {
  for (int j : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1}) Remove(j);
  SwitchOn();
  Run(10.1f);
  // The fire has broken out by now, yet the first diagnosis stays: a computer already in error
  // keeps its message, unlike the running one in the test before.
  EXPECT_EQ(pcErr, "Нет материнской платы");
  ASSERT_NE(Find("Из блока питания летят искры — нет материнской платы!"), nullptr);
  const Said* fire = Find("ПОЖАР! Загорелся блок питания");
  ASSERT_NE(fire, nullptr);
  EXPECT_NEAR(fire->at, 10, 2 * DT);
}

TEST_F(SimTest, PullingPartsOutOfARunningComputer) {
  SwitchOn();
  Run(3.3f);
  for (int j : {4, 5, 6, 7}) Remove(j);
  Run(DT);
  EXPECT_EQ(pc, PcState::Error);
  EXPECT_EQ(pcErr, "Критический сбой! Не найдена оперативная память");
  EXPECT_EQ(log.back().text, "Сбой! Нельзя вынимать детали из работающего компьютера");
  // SetUp renews the world but knows nothing of log, which has to be cleared by hand or the crash
  // notice above would spoil the count of 0 below.
  SetUp();
  log.clear();
  SwitchOn();
  Run(3.3f);
  Remove(12);
  Run(DT);
  EXPECT_EQ(pc, PcState::Off);
  EXPECT_EQ(log.back().text, "Компьютер обесточен — вынут блок питания!");
  EXPECT_EQ(Times("Сбой! Нельзя вынимать детали из работающего компьютера"), 0);
  // Off without a power supply: nothing is said.
  Run(5);
  EXPECT_EQ(Times("Компьютер обесточен — вынут блок питания!"), 1);
}

TEST_F(SimTest, HeatCoolsWhileOffAndTheWarningComesAgainOnlyWhenCold) {
  cpuPaste = false;
  SwitchOn();
  Run(5);
  EXPECT_TRUE(smellWarned[0]);
  Apply(ActionOf(ActionKind::PcPower));
  // About 5/9 = 0.56 after five seconds. One second off takes away 0.1, and the remaining 0.46
  // reaches 0 well within the ten seconds that follow, where it must stop exactly.
  float h = heat[0];
  Run(1);
  EXPECT_NEAR(heat[0], h - 0.1f, 1e-3);
  EXPECT_TRUE(smellWarned[0]);
  Run(10);
  EXPECT_EQ(heat[0], 0);
  EXPECT_FALSE(smellWarned[0]);
}

TEST_F(SimTest, FiresGrowFasterWhileOn) {
  fires = {{{0, 5, 0}, 0.3f}};
  Run(4);
  EXPECT_NEAR(fires[0].size, 0.3f + 0.1f, 1e-3);
  // From here the fire gains 0.07 a second instead of 0.025: 0.4 becomes 0.47, and the missing
  // 0.73 up to the cap takes some 10.4 s of the 20.
  pc = PcState::Booting;
  pcT = 0;
  Run(1);
  EXPECT_NEAR(fires[0].size, 0.47f, 1e-3);
  Run(20);
  EXPECT_EQ(fires[0].size, 1.2f);
}

TEST_F(SimTest, AddFireStrengthensANearOneAndStopsAtEight) {
  EXPECT_TRUE(AddFire({0, 5, 0}));
  EXPECT_FALSE(AddFire({1.4f, 5, 0}));
  ASSERT_EQ(fires.size(), 1u);
  EXPECT_EQ(fires[0].size, 0.4f);
  // A nearby fire can be strengthened only up to a limit: at 0.9 a further call changes nothing,
  // though growth over time goes on to 1.2.
  fires[0].size = 0.9f;
  EXPECT_FALSE(AddFire({0, 5, 1}));
  EXPECT_EQ(fires[0].size, 0.9f);
  // Steps of 2 are far enough apart to count as new fires. Seven of them fill the list to eight,
  // so the distant one after the loop is refused for the cap alone.
  for (int i = 1; i < 8; i++) EXPECT_TRUE(AddFire({0, 5, 2.0f * i}));
  EXPECT_FALSE(AddFire({0, 5, -5}));
  EXPECT_EQ(fires.size(), 8u);
}

TEST_F(SimTest, SpreadingAnnouncesOnlyTheFourthFireAndStopsAtEight) {
  SetRandomSeed(11);
  SwitchOn();
  Run(3.3f);
  fires = {{{0, 3, -6}, 1.2f}, {{0, 8, 0}, 1.2f}, {{0, 13, 6}, 1.2f}};
  size_t most = 0;
  float fourth = -1;
  for (int step = 0; step < 3000 && fires.size() < 8; step++) {
    size_t before = fires.size();
    Run(DT);
    // Run advances now by one tick here, so this is the same clock value that the notice of that
    // tick carries in at.
    if (before == 3 && fires.size() == 4) fourth = now;
    most = std::max(most, fires.size());
    for (const Fire& f : fires) {
      EXPECT_GE(f.pos.x, -2);
      EXPECT_LE(f.pos.x, 3.6f);
      EXPECT_GE(f.pos.y, 1.4f);
      EXPECT_LE(f.pos.z, 7.4f);
    }
  }
  Run(200);
  EXPECT_EQ(fires.size(), 8u);
  EXPECT_LE(most, 8u);
  ASSERT_GT(fourth, 0);
  EXPECT_EQ(Times("Огонь распространяется! Нужны огнетушители со стен!"), 1);
  EXPECT_NEAR(Find("Огонь распространяется! Нужны огнетушители со стен!")->at, fourth, 1e-3);
}

TEST_F(SimTest, AHazardsFourthFireIsNoSpread) {
  // Three fires already burn, so the processor's becomes the fourth. The spreading notice must
  // depend on how a fire began and not just on the count reaching four.
  fires = {{{3, 3, -6}, 0.3f}, {{3, 8, -7}, 0.3f}, {{3, 13, 6}, 0.3f}};
  Remove(3);
  SwitchOn();
  Run(9.1f);
  EXPECT_EQ(fires.size(), 4u);
  EXPECT_NE(Find("ПОЖАР! Процессор загорелся — нет кулера"), nullptr);
  EXPECT_EQ(Times("Огонь распространяется! Нужны огнетушители со стен!"), 0);
}

TEST_F(SimTest, SprayingPutsTheFireOutAndTheHazardStartsOver) {
  Remove(3);
  SwitchOn();
  Run(9.1f);
  ASSERT_EQ(fires.size(), 1u);
  Vector3 base = fires[0].pos;
  Wr spray = ActionOf(ActionKind::Spray);
  // The spray starts 3 to the +x side of the fire and points along -x, straight back at it.
  for (float v : {base.x + 3, base.y + 0.3f, base.z, -1.0f, 0.0f, 0.0f}) spray.f32(v);
  int sprays = 0;
  while (!fires.empty() && sprays < 100) {
    Apply(spray);
    Run(0.1f);
    sprays++;
  }
  EXPECT_TRUE(fires.empty());
  EXPECT_NE(Find("Пожар потушен! Теперь выключите компьютер и поставьте недостающую деталь"), nullptr);
  // The computer is still on without its cooler: the hazard heats again from cold.
  EXPECT_LT(heat[0], 0.05f);
  log.clear();
  // 69 ticks make 4.3125 s, past the 4.05 s of the smell warning, so putting the fire out must
  // also have rearmed that warning.
  Run(4.3f);
  EXPECT_NE(Find("Пахнет гарью! Процессор перегревается"), nullptr);
}

TEST_F(SimTest, SootBlackensNearbyPartsButNotTheCover) {
  for (Component& c : comps) c.dust = 0;
  // Fire positions are in world units, twice the part coordinates. Both fires start at the 1.2
  // cap, so their size stays constant and the soot is a plain product: 10 * 0.02 * 1.2 = 0.24.
  fires = {{Vector3Scale(comps[8].pos, 2), 1.2f}, {{2 * 2.0f, 2 * 4.4f, 0}, 1.2f}};
  Run(10);
  EXPECT_NEAR(comps[8].dust, 10 * 0.02f * 1.2f, 1e-3);
  EXPECT_EQ(comps[0].dust, 0);
  EXPECT_EQ(comps[13].dust, 0) << "far from both fires";
}

TEST_F(SimTest, Respawns) {
  Apply1(ActionKind::TakeExtinguisher, 4);
  Apply1(ActionKind::Coffee, 7);
  Run(20);
  EXPECT_FALSE(extOnWall[4]);
  EXPECT_FALSE(cupFull[7]);
  Run(DT);
  EXPECT_TRUE(cupFull[7]);
  Run(10);
  EXPECT_TRUE(extOnWall[4]);

  // A tool on its spot keeps the timer at 0; taken away, a new one lies there 15 s later.
  size_t n = worldItems.size();
  Run(30);
  EXPECT_EQ(worldItems.size(), n);
  EXPECT_EQ(bench[0].timer, 0);
  Wr pick = ActionOf(ActionKind::PickUp);
  pick.u32((uint32_t)worldItems[0].uid);
  Apply(pick);
  // Taken before the respawn: the new screwdriver must get this fresh uid and not the one that was
  // picked up.
  int uid = nextUid;
  // Exactly 240 ticks: at 15 s the spot is still empty, and the next tick fills it.
  Run(15);
  EXPECT_EQ(worldItems.size(), n - 1);
  Run(DT);
  ASSERT_EQ(worldItems.size(), n);
  EXPECT_EQ(worldItems.back().id, Screwdriver);
  EXPECT_EQ(worldItems.back().uid, uid);
  EXPECT_FLOAT_EQ(worldItems.back().pos.x, bench[0].pos.x);
}
