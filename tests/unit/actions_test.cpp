// World actions over a fresh world: every rule's answers (texts, colours, order), the races
// that refuse and give the item back, the bounds of a client's drop, the spray geometry, and
// records that are short or out of range.
#include "rules_fixture.h"
#include <cmath>
#include "core/actions.h"
#include "net/transport.h"

using ActionsTest = RulesTest;

// The expected colours are written out here as literals, so a colour changed in the rules fails
// these tests until it is changed here too.
static const Color INFO{140, 220, 255, 255};
static const Color REFUSE{255, 180, 80, 255};
static const Color GOOD{120, 255, 140, 255};

// Sums the stack counts over the whole inventory, so it does not matter which slot an item landed
// in. Zero means absent, and one after a refusal means the item came back exactly once.
static int Count(int id) {
  int n = 0;
  for (const Slot& s : inv)
    if (s.id == id) n += s.count;
  return n;
}

TEST_F(ActionsTest, ScrewAndUnscrewSetTheFastenerOfAnInstalledPart) {
  // A leftover progress of 0.7 makes the reset visible: undoing the fastener must put progress
  // back to exactly 0 as well as clear the flag.
  comps[0].fast[1].progress = 0.7f;
  Wr w = ActionOf(ActionKind::Unscrew);
  w.u8(0);
  w.u8(1);
  Apply(w);
  EXPECT_FALSE(comps[0].fast[1].screwed);
  EXPECT_EQ(comps[0].fast[1].progress, 0);
  Wr s = ActionOf(ActionKind::Screw);
  s.u8(0);
  s.u8(1);
  Apply(s);
  EXPECT_TRUE(comps[0].fast[1].screwed);
  // A removed part's fasteners, a fastener that does not exist and a part out of range change nothing.
  Unscrew(13);
  Remove(13);
  Wr r = ActionOf(ActionKind::Screw);
  r.u8(13);
  r.u8(0);
  Apply(r);
  EXPECT_FALSE(comps[13].fast[0].screwed);
  for (int part : {0, 17, 255}) {
    Wr x = ActionOf(ActionKind::Unscrew);
    x.u8(part);
    // Part 0 exists, so it is paired with fastener index 4 to test the fastener bound. Parts 17
    // and 255 use fastener 0, which leaves only the part number to be refused.
    x.u8(part == 0 ? 4 : 0);
    Apply(x);
  }
  for (const Fastener& f : comps[0].fast) EXPECT_TRUE(f.screwed);
  EXPECT_TRUE(toasts.empty()) << "nobody is told";
}

TEST_F(ActionsTest, DustOnlyGoesDown) {
  // The rows follow min(before, max(sent, 0)). Sending 2.0 over 0.4 leaves 0.4, sending -1.0 gives
  // 0 rather than a negative value, and 0.3 over 0.2 is ignored because it would add dust.
  struct Row {
    float before, sent, after;
  } rows[] = {{0.4f, 2.0f, 0.4f}, {0.4f, -1.0f, 0.0f}, {0.4f, 0.25f, 0.25f}, {0.2f, 0.3f, 0.2f}};
  for (const Row& r : rows) {
    comps[8].dust = r.before;
    Wr w = ActionOf(ActionKind::Dust);
    w.u8(8);
    w.f32(r.sent);
    Apply(w);
    EXPECT_FLOAT_EQ(comps[8].dust, r.after) << r.before << " <- " << r.sent;
  }
}

TEST_F(ActionsTest, RemovingTheCoolerWipesThePasteAndAnswersInOrder) {
  // The fasteners have to be open first, because a Remove on a screwed part is refused.
  Unscrew(3);
  Apply1(ActionKind::Remove, 3);
  EXPECT_FALSE(comps[3].installed);
  EXPECT_TRUE(comps[3].removedOnce);
  EXPECT_FALSE(cpuPaste);
  EXPECT_EQ(Count(CpuCooler), 1);
  // The order is part of the answer: the warning about the paste comes before the notice of what
  // was taken off.
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0].text, "Старая термопаста стёрлась — нанесите новую на процессор");
  EXPECT_TRUE(SameColor(toasts[0].color, {255, 200, 120, 255}));
  EXPECT_EQ(toasts[1].text, "Снято: Кулер процессора");
  EXPECT_TRUE(SameColor(toasts[1].color, INFO));
  // Paste goes on only while the cooler is out; with the cooler back it changes nothing.
  Apply1(ActionKind::Install, 3);
  Apply(ActionOf(ActionKind::Paste));
  EXPECT_FALSE(cpuPaste);
  Remove(3);
  Apply(ActionOf(ActionKind::Paste));
  EXPECT_TRUE(cpuPaste);
}

TEST_F(ActionsTest, RemoveRefusals) {
  // The lambdas capture nothing, which is what lets them convert to plain function pointers; they
  // reach the world through its globals. Each row breaks a single condition: part 1, for example,
  // has its own fasteners opened so that only the part sitting on it stands in the way.
  struct Row {
    const char* what;
    int part;
    void (*prepare)();
  } rows[] = {
    {"a screwed part", 8, [] {}},
    {"a part that carries an installed part", 1, [] { for (Fastener& f : comps[1].fast) f.screwed = false; }},
    {"a part taken already", 2, [] { comps[2].installed = false; }},
  };
  for (const Row& r : rows) {
    // Rebuilds the world for every row. Without it the toasts of earlier rows would pile up and
    // the check for exactly one toast would fail from the second row on.
    SetUp();
    r.prepare();
    // Read after prepare, since the last row starts with the part already out. The check is that
    // the state did not change, not that the part is installed.
    bool was = comps[r.part].installed;
    Apply1(ActionKind::Remove, r.part);
    EXPECT_EQ(comps[r.part].installed, was) << r.what;
    EXPECT_EQ(Count(comps[r.part].id), 0) << r.what;
    ASSERT_EQ(toasts.size(), 1u) << r.what;
    EXPECT_EQ(toasts[0].text, "Эту деталь уже кто-то снял") << r.what;
    EXPECT_TRUE(SameColor(toasts[0].color, REFUSE)) << r.what;
  }
}

TEST_F(ActionsTest, InstallAnswers) {
  Unscrew(14);
  Remove(14);
  Apply1(ActionKind::Install, 14);
  EXPECT_TRUE(comps[14].installed);
  // Installing does not tighten anything: the part comes back with its fasteners open, which is
  // why the answer names what to screw in next.
  for (const Fastener& f : comps[14].fast) EXPECT_FALSE(f.screwed);
  ASSERT_FALSE(toasts.empty());
  EXPECT_EQ(LastToast(), "Установлено! Теперь закрутите: Винты");
  EXPECT_TRUE(SameColor(toasts.back().color, GOOD));

  // The cooler (3) sits on the processor (2), so it has to be out before the processor is handled.
  Remove(3);
  Remove(2);
  Apply1(ActionKind::Install, 2);
  EXPECT_EQ(LastToast(), "Установлено: Процессор");

  // Into a place that is taken, or onto a missing parent: the item comes back.
  toasts.clear();
  // Part 2 is still in place here, so this is the taken-place refusal. Removing it afterwards
  // leaves part 3 without its parent for the second refusal. The one Cpu and one CpuCooler counted
  // below are the items these two refusals gave back.
  Apply1(ActionKind::Install, 2);
  Remove(2);
  Apply1(ActionKind::Install, 3);
  EXPECT_FALSE(comps[3].installed);
  EXPECT_EQ(Count(Cpu), 1);
  EXPECT_EQ(Count(CpuCooler), 1);
  ASSERT_EQ(toasts.size(), 2u);
  for (const ToastEntry& t : toasts) {
    EXPECT_EQ(t.text, "Сюда уже поставили деталь");
    EXPECT_TRUE(SameColor(t.color, REFUSE));
  }
}

TEST_F(ActionsTest, PickUpTakesTheFirstItemWithTheUidOnce) {
  size_t n = worldItems.size();
  // A copy, not a reference: erasing the first item shifts the rest of the vector down, and a
  // reference to index 1 would then show a different item.
  WorldItem second = worldItems[1];
  int uid = worldItems[0].uid;
  Wr w = ActionOf(ActionKind::PickUp);
  w.u32((uint32_t)uid);
  Apply(w);
  ASSERT_EQ(worldItems.size(), n - 1);
  EXPECT_EQ(worldItems[0].uid, second.uid) << "the others keep their order";
  EXPECT_EQ(inv[0].id, Screwdriver);
  EXPECT_EQ(LastToast(), "Подобрано: Отвёртка");
  EXPECT_TRUE(SameColor(toasts.back().color, INFO));
  toasts.clear();
  Apply(w);  // somebody was first
  EXPECT_EQ(worldItems.size(), n - 1);
  EXPECT_TRUE(toasts.empty());
  Wr cut = ActionOf(ActionKind::PickUp);
  cut.u32((uint32_t)worldItems[0].uid);
  // Leaves three of the four uid bytes. The item does exist, so only the missing byte can be the
  // reason that nothing is taken.
  cut.buf.pop_back();
  Apply(cut);
  EXPECT_EQ(worldItems.size(), n - 1);
}

TEST_F(ActionsTest, GiveToAFullInventoryDropsAtTheFeet) {
  // Every slot holds a different kind of item, so the Gpu has neither a free slot nor a stack to
  // join and must end up in the world.
  for (Slot& s : inv) s = Slot{Brush, 1, 1.0f};
  P.pos = {5, 0, 5};
  size_t n = worldItems.size();
  Give(0, Gpu);
  ASSERT_EQ(worldItems.size(), n + 1);
  EXPECT_EQ(worldItems.back().id, Gpu);
  EXPECT_FLOAT_EQ(worldItems.back().pos.x, 5);
  EXPECT_FLOAT_EQ(worldItems.back().pos.z, 5);
}

// The item id goes first as one byte, then x, y and z as floats. The reader takes the fields in
// this order.
static Wr DropRecord(int id, Vector3 p) {
  Wr w = ActionOf(ActionKind::Drop);
  w.u8(id);
  w.f32(p.x);
  w.f32(p.y);
  w.f32(p.z);
  return w;
}

TEST_F(ActionsTest, DropAcceptsItemsOneToTwentyTwo) {
  size_t n = worldItems.size();
  // Remembered before the refused drops, so the checks below also show that a refusal uses up no
  // uid. Extinguisher is id 22, the highest accepted, and 23 is the first one past it.
  int uid = nextUid;
  Apply(DropRecord(0, {1, 2, 3}));
  Apply(DropRecord(23, {1, 2, 3}));
  EXPECT_EQ(worldItems.size(), n);
  Apply(DropRecord(Extinguisher, {1, 2, 3}));
  ASSERT_EQ(worldItems.size(), n + 1);
  EXPECT_EQ(worldItems.back().uid, uid);
  EXPECT_EQ(nextUid, uid + 1);
  EXPECT_EQ(worldItems.back().id, Extinguisher);
  EXPECT_FLOAT_EQ(worldItems.back().pos.y, 2);
}

TEST_F(ActionsTest, AClientsDropStaysInTheRoomAndIsBounded) {
  netMode = NetMode::Host;
  NetPlayer carrier;
  carrier.id = 3;
  carrier.joined = true;
  carrier.heldParts = {SideCover};
  netPlayers.push_back(carrier);
  Apply(DropRecord(SideCover, {100, -5, -100}), 3);
  // This reference is good only until the next drop: adding to the vector may move its storage.
  // That is why the later checks call back() again.
  const WorldItem& it = worldItems.back();
  // The sent position is pulled to the nearest allowed one instead of being refused: x 100 becomes
  // 22.2, z -100 becomes -22.2 and y -5 becomes 0. Further down, y 99 becomes 24.
  EXPECT_FLOAT_EQ(it.pos.x, 30 - 7.8f);
  EXPECT_FLOAT_EQ(it.pos.z, 7.8f - 30);
  EXPECT_FLOAT_EQ(it.pos.y, 0);
  Apply(DropRecord(Screwdriver, {0, 99, 0}), 3);
  EXPECT_FLOAT_EQ(worldItems.back().pos.y, 24);
  while ((int)worldItems.size() < WORLD_ITEMS_MAX) worldItems.push_back({nextUid++, Brush, {0, 0, 0}});
  // The list is exactly full at this point, so one more drop from a client must not make it
  // longer.
  Apply(DropRecord(Screwdriver, {0, 1, 0}), 3);
  EXPECT_EQ((int)worldItems.size(), WORLD_ITEMS_MAX);
}

TEST_F(ActionsTest, PowerButton) {
  // Without a peer argument the action comes from peer 0, the local player, whose answers land in
  // toasts.
  Apply(ActionOf(ActionKind::PcPower));
  EXPECT_EQ(pc, PcState::Booting);
  EXPECT_EQ(LastToast(), "Огромный компьютер включается...");
  // Puts the computer partway through booting; a second press then switches it off instead of
  // being ignored.
  pcT = 2;
  Apply(ActionOf(ActionKind::PcPower));
  EXPECT_EQ(pc, PcState::Off);
  EXPECT_EQ(LastToast(), "Огромный компьютер выключен");
  EXPECT_TRUE(SameColor(toasts.back().color, {255, 255, 255, 255}));
  toasts.clear();
  Apply(ActionOf(ActionKind::PcOff));  // off already: nothing
  EXPECT_TRUE(toasts.empty());
  pc = PcState::Error;
  Apply(ActionOf(ActionKind::PcOff));
  EXPECT_EQ(pc, PcState::Off);
  EXPECT_EQ(LastToast(), "Огромный компьютер выключен");

  // Without a power supply only the presser hears of it.
  Remove(12);
  toasts.clear();
  Apply(ActionOf(ActionKind::PcPower), 2);
  EXPECT_EQ(pc, PcState::Off);
  EXPECT_TRUE(toasts.empty());
  Apply(ActionOf(ActionKind::PcPower));
  EXPECT_EQ(LastToast(), "Ничего не происходит... Нет блока питания!");
  EXPECT_TRUE(SameColor(toasts.back().color, REFUSE));
}

TEST_F(ActionsTest, DeskComputersAndCoffee) {
  Apply1(ActionKind::DeskPower, 3);
  EXPECT_TRUE(smallOn[3]);
  EXPECT_EQ(LastToast(), "Компьютер №3 включён");
  Apply1(ActionKind::DeskPower, 3);
  EXPECT_FALSE(smallOn[3]);
  EXPECT_EQ(LastToast(), "Компьютер №3 выключен");
  toasts.clear();
  Apply1(ActionKind::DeskOff, 12);
  EXPECT_EQ(LastToast(), "Компьютер №12 выключен") << "told also when it was off";
  EXPECT_TRUE(SameColor(toasts.back().color, INFO));
  toasts.clear();
  // Desk computers are numbered from 1, so 0 and 13 fall just outside the range 1 to 12 and draw
  // no answer. The cups below are numbered from 0.
  Apply1(ActionKind::DeskPower, 0);
  Apply1(ActionKind::DeskPower, 13);
  EXPECT_TRUE(toasts.empty());
  EXPECT_FALSE(smallOn[0]);

  P.energy = 0.3f;
  Apply1(ActionKind::Coffee, 0);
  EXPECT_FALSE(cupFull[0]);
  EXPECT_FLOAT_EQ(P.energy, 0.9f);
  EXPECT_EQ(LastToast(), "Ммм, кофе! Энергия восстановлена");
  EXPECT_TRUE(SameColor(toasts.back().color, {230, 180, 120, 255}));
  // A recognisable timer value: drinking from an empty cup must neither restart the refill nor
  // touch the energy, so 5 and 0.9 have to survive.
  cupTimer[0] = 5;
  Apply1(ActionKind::Coffee, 0);
  EXPECT_EQ(LastToast(), "Кружка пустая — кофе скоро снова нальётся");
  EXPECT_TRUE(SameColor(toasts.back().color, {200, 200, 200, 255}));
  EXPECT_FLOAT_EQ(P.energy, 0.9f);
  EXPECT_FLOAT_EQ(cupTimer[0], 5);
}

TEST_F(ActionsTest, RestartOnlyFromPeerZero) {
  // A missing part and a running computer are two things a restart would undo, so either one shows
  // whether the request of peer 4 got through.
  Remove(0);
  pc = PcState::Running;
  Apply(ActionOf(ActionKind::Restart), 4);
  EXPECT_FALSE(comps[0].installed);
  EXPECT_EQ(pc, PcState::Running);
  Apply(ActionOf(ActionKind::Restart));
  EXPECT_TRUE(comps[0].installed);
  EXPECT_EQ(pc, PcState::Off);
  EXPECT_EQ(LastToast(), "Игра начата заново");
  EXPECT_TRUE(SameColor(toasts.back().color, {255, 220, 120, 255}));
}

TEST_F(ActionsTest, ExtinguisherSlots) {
  Apply1(ActionKind::TakeExtinguisher, 2);
  EXPECT_FALSE(extOnWall[2]);
  EXPECT_EQ(inv[0].id, Extinguisher);
  EXPECT_EQ(inv[0].charge, 1.0f);
  EXPECT_TRUE(toasts.empty());
  Apply1(ActionKind::TakeExtinguisher, 2);
  EXPECT_EQ(Count(Extinguisher), 1);
  EXPECT_EQ(LastToast(), "Этот огнетушитель уже взяли");
  EXPECT_TRUE(SameColor(toasts.back().color, REFUSE));

  // Emptied by hand, because hanging does not take the item out of the inventory here. The count
  // of 1 after the second hang is therefore the extinguisher that was given back.
  inv[0] = EMPTY_SLOT;
  toasts.clear();
  Apply1(ActionKind::HangExtinguisher, 2);
  EXPECT_TRUE(extOnWall[2]);
  EXPECT_EQ(LastToast(), "Огнетушитель повешен на место — его перезарядят");
  EXPECT_TRUE(SameColor(toasts.back().color, INFO));
  // Somebody hung one there first: the extinguisher comes back, and nobody says a word.
  toasts.clear();
  Apply1(ActionKind::HangExtinguisher, 2);
  EXPECT_EQ(Count(Extinguisher), 1);
  EXPECT_TRUE(toasts.empty());
  Apply1(ActionKind::TakeExtinguisher, 7);
  EXPECT_EQ(Count(Extinguisher), 1);
}

// Six floats: the nozzle position first, then the direction.
static Wr SprayRecord(Vector3 o, Vector3 d) {
  Wr w = ActionOf(ActionKind::Spray);
  for (float v : {o.x, o.y, o.z, d.x, d.y, d.z}) w.f32(v);
  return w;
}

TEST_F(ActionsTest, SprayGeometry) {
  // The fire's base is lifted 0.3; the cone's radius is 0.5 + 0.16 t + half the fire's size.
  struct Row {
    const char* what;
    Vector3 fire;
    Vector3 dir;
    bool hit;
  } rows[] = {
    {"straight ahead", {0, -0.3f, 5}, {0, 0, 1}, true},
    {"direction not unit", {0, -0.3f, 5}, {0, 0, 40}, true},
    {"behind the nozzle", {0, -0.3f, -2}, {0, 0, 1}, false},
    {"beyond 10", {0, -0.3f, 10.5f}, {0, 0, 1}, false},
    {"just inside the cone at t = 5", {1.44f, -0.3f, 5}, {0, 0, 1}, true},
    {"just outside the cone at t = 5", {1.46f, -0.3f, 5}, {0, 0, 1}, false},
  };
  for (const Row& r : rows) {
    // The second fire is well out of reach and must keep its size in every row. A hit takes 0.05
    // off, so 0.3 becomes 0.25.
    fires = {{r.fire, 0.3f}, {{20, 0, 20}, 0.5f}};
    Apply(SprayRecord({0, 0, 0}, r.dir));
    EXPECT_NEAR(fires[0].size, r.hit ? 0.25f : 0.3f, 1e-5) << r.what;
    EXPECT_FLOAT_EQ(fires[1].size, 0.5f) << r.what;
  }
}

TEST_F(ActionsTest, SprayPutsOutTheLastFire) {
  heat[0] = 0.7f;
  smellWarned[0] = true;
  // One spray reaches both fires. The first drops from 0.06 to 0.01 and goes out, while the second
  // only shrinks to 0.25 and keeps burning.
  fires = {{{0, 0, 3}, 0.06f}, {{0, 0, 6}, 0.3f}};
  Apply(SprayRecord({0, 0, 0}, {0, 0, 1}));
  ASSERT_EQ(fires.size(), 1u) << "a fire at 0.02 or less goes out";
  EXPECT_FLOAT_EQ(fires[0].pos.z, 6);
  EXPECT_TRUE(toasts.empty()) << "a fire still burns: nothing is said";
  // 0.07 less 0.05 lands on the 0.02 limit itself, so this also checks that the limit counts as
  // out.
  fires[0].size = 0.07f;
  Apply(SprayRecord({0, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(fires.empty());
  EXPECT_EQ(heat[0], 0);
  EXPECT_FALSE(smellWarned[0]);
  EXPECT_EQ(LastToast(), "Пожар потушен! Теперь выключите компьютер и поставьте недостающую деталь");
  EXPECT_TRUE(SameColor(toasts.back().color, GOOD));
  toasts.clear();
  Apply(SprayRecord({0, 0, 0}, {0, 0, 1}));  // no fire: ignored
  EXPECT_TRUE(toasts.empty());
}

// Everything an action can change, as text, so a row can tell that nothing changed.
static std::string WorldState() {
  std::string s;
  for (const Component& c : comps) {
    s += c.installed ? 'I' : 'o';
    s += std::to_string(c.dust);
    for (const Fastener& f : c.fast) s += f.screwed ? 'S' : 'l';
  }
  s += "|" + std::to_string(worldItems.size()) + "|" + std::to_string(pc) + (cpuPaste ? "P" : "p");
  for (int k = 0; k < DESKS; k++) s += std::string(smallOn[k] ? "1" : "0") + (cupFull[k] ? "F" : "e");
  for (bool b : extOnWall) s += b ? 'X' : 'x';
  for (const Fire& f : fires) s += std::to_string(f.size);
  for (const Slot& sl : inv) s += std::to_string(sl.id) + ",";
  // Counting toasts means that even a refusal shows up as a change, so a cut record must be
  // dropped without any answer.
  s += "|" + std::to_string(toasts.size());
  return s;
}

TEST_F(ActionsTest, ShortAndUnknownRecordsAreIgnored) {
  // This preparation gives the records something to act on: open fasteners on part 14, an empty
  // place for part 3, and a fire small enough for one spray to put out.
  Unscrew(14);
  cpuPaste = false;
  Remove(3);
  fires = {{{0, 0, 3}, 0.04f}};
  std::vector<Wr> full;
  auto add = [&](int kind, std::initializer_list<int> bytes, int floats) {
    Wr w = ActionOf(kind);
    for (int b : bytes) w.u8(b);
    // Only the sixth float is 1, which gives the spray the direction (0, 0, 1) from the origin.
    // The shorter records get nothing but zeros.
    for (int i = 0; i < floats; i++) w.f32(i == 5 ? 1.0f : 0.0f);
    full.push_back(w);
  };
  add(ActionKind::Unscrew, {0, 0}, 0);
  add(ActionKind::Screw, {14, 0}, 0);
  add(ActionKind::Dust, {5}, 1);
  add(ActionKind::Remove, {14}, 0);
  add(ActionKind::Install, {3}, 0);
  Wr pick = ActionOf(ActionKind::PickUp);
  pick.u32((uint32_t)worldItems[0].uid);
  full.push_back(pick);
  add(ActionKind::Drop, {Brush}, 3);
  add(ActionKind::DeskPower, {2}, 0);
  add(ActionKind::DeskOff, {2}, 0);
  add(ActionKind::Coffee, {2}, 0);
  add(ActionKind::Spray, {}, 6);
  add(ActionKind::TakeExtinguisher, {1}, 0);
  add(ActionKind::HangExtinguisher, {1}, 0);
  for (const Wr& w : full) {
    Wr cut = w;
    cut.buf.pop_back();
    std::string before = WorldState();
    Apply(cut);
    // The cast through unsigned char makes the kind print as a number from 0 to 255 instead of as
    // a character.
    EXPECT_EQ(WorldState(), before) << "kind " << (int)(unsigned char)w.buf[0] << " cut by one byte";
  }
  std::string before = WorldState();
  // An empty record, then kinds 0, 18 and 255 with nothing after them. The zero byte needs the
  // count constructor, because a string built from the literal "\0" would be empty.
  for (std::string bytes : {std::string(), std::string(1, '\0'), std::string(1, (char)18), std::string(1, (char)255)}) {
    Rd rd(bytes);
    ApplyAction(0, rd);
  }
  EXPECT_EQ(WorldState(), before);
  // The same records whole do act (so the cut ones above were refused for being short).
  int acted = 0;
  // Has to come last, since it changes the world the cut records were compared against. Taking
  // extinguisher 1 comes before hanging it, so the hook is free by then. A new kind added to the
  // list must change something WorldState writes, or the final count falls short.
  for (const Wr& w : full) {
    std::string b = WorldState();
    Apply(w);
    acted += WorldState() != b;
  }
  EXPECT_EQ(acted, (int)full.size());
}

// What reaches the transport: each answer is one frame (u32 length, then the message) queued
// for its peer. The connections are bare records here; no socket is opened.
class SendingTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    net::peers.clear();
    net::peers[2] = net::Conn{};
    net::peers[5] = net::Conn{};
    // Each peer needs both halves: the connection collects the outgoing bytes, and the joined
    // player is what a broadcast looks for.
    for (int id : {2, 5}) {
      NetPlayer np;
      np.id = id;
      np.joined = true;
      netPlayers.push_back(np);
    }
  }
  void TearDown() override {
    // These are globals that outlive the fixture. If isClient or a queued frame stayed behind, it
    // would leak into the tests that run next.
    net::peers.clear();
    net::isClient = false;
    net::server = net::Conn{};
    RulesTest::TearDown();
  }
  // The length covers the message only, not its own four bytes.
  static std::string Frame(const std::string& msg) {
    Wr w;
    w.u32((uint32_t)msg.size());
    return w.buf + msg;
  }
};

TEST_F(SendingTest, AnswersToAClientAreItsMessages) {
  netMode = NetMode::Host;
  Notify(2, "ab", {10, 20, 30, 99});
  Give(5, Extinguisher);
  EXPECT_TRUE(toasts.empty()) << "nothing is shown here";
  EXPECT_EQ(inv[0].id, 0);
  // Kind 10, a two-byte length with the low byte first, the text, then red, green and blue; the
  // alpha of 99 is not sent. The literal is split before "ab" because a and b are hex digits and
  // would be swallowed by the escape. The explicit 8 keeps the zero byte from ending the string.
  EXPECT_EQ(net::peers[2].out, Frame(std::string("\x0a\x02\x00" "ab\x0a\x14\x1e", 8)));
  EXPECT_EQ(net::peers[5].out, Frame(std::string("\x08\x16", 2)));
  net::peers[2].out.clear();
  // 70000 would not fit the two-byte length, whose maximum is 65535. The whole frame comes to
  // 60010 bytes.
  Notify(2, std::string(70000, 'x'), {1, 2, 3, 255});
  EXPECT_EQ(net::peers[2].out.size(), 4u + 1 + 2 + 60000 + 3) << "the text is cut to 60000 bytes";
}

TEST_F(SendingTest, NotifyAllReachesEveryJoinedPlayerOnlyWhenHosting) {
  // Index 1 is peer 5, the second one added in SetUp. Its connection stays open, so only the
  // joined flag can keep the message from it.
  netPlayers[1].joined = false;
  NotifyAll("всем", {1, 2, 3, 255});
  EXPECT_EQ(LastToast(), "всем");
  EXPECT_TRUE(net::peers[2].out.empty()) << "a solo game sends nothing";
  netMode = NetMode::Host;
  NotifyAll("всем", {1, 2, 3, 255});
  EXPECT_EQ(net::peers[2].out, Frame(NoticeMessage("всем", {1, 2, 3, 255})));
  EXPECT_TRUE(net::peers[5].out.empty()) << "not joined";
}

TEST_F(SendingTest, ARestartTellsTheClients) {
  netMode = NetMode::Host;
  Apply(ActionOf(ActionKind::Restart));
  // Exact equality also shows that the clients get this single byte and no separate notice frame
  // with the restart text.
  EXPECT_EQ(net::peers[2].out, Frame(std::string(1, (char)11)));
  EXPECT_EQ(net::peers[5].out, Frame(std::string(1, (char)11)));
}

TEST_F(SendingTest, AClientSendsItsActionsToTheHost) {
  netMode = NetMode::Client;
  // Both switches are needed for the client role: netMode is the game's and isClient the
  // transport's. The action is then queued on net::server instead of being applied here.
  net::isClient = true;
  ActOn(ActionKind::DeskPower, 4);
  EXPECT_FALSE(smallOn[4]) << "the host decides";
  // Message type 7, then the action kind, then the desk number.
  EXPECT_EQ(net::server.out, Frame(std::string("\x07\x0b\x04", 3)));
}
