// Work on the giant computer through the interaction step: tool timing, decay of released work,
// the fastener pocket, brushing, paste, taking parts out and putting them in, and every hint.
#include "rules_fixture.h"

using InteractTest = RulesTest;

// Rays at things of the computer (the side cover closes the case until it is taken off).
static const Ray COVER_SCREW = RayAt({10, 2, -7.2f}, {-1, 0, 0});  // side cover, fastener 0
static const Ray COVER = RayAt({10, 8.8f, 0}, {-1, 0, 0});
static const Ray PSU_NUT = RayAt({5, 1.7f, 3.4f}, {-1, 0, 0});     // power supply, fastener 0
static const Ray CPU = RayAt({0, 12.6f, 1.6f}, {-1, 0, 0});        // the cooler while it is in
static const Ray CPU_SIDE = RayAt({-3.4f, 12.6f, 0}, {0, 0, 1});    // the processor, past the cooler
static const Ray RAM1 = RayAt({0, 12.6f, -0.8f}, {-1, 0, 0});
static const Ray BATTERY = RayAt({0, 6.4f, -1.6f}, {-1, 0, 0});
static const Ray BOARD = RayAt({-1, 14, -5}, {-1, 0, 0});
static const Ray BUTTON = RayAt({2.6f, 13.6f, -4}, {0, 0, -1});
static const Ray NOTHING = RayAt({0, 30, 0}, {0, 1, 0});

// Frame advances 1/16 s by default, so sixteen frames make one second. A correct tool adds 1/16 of
// the work per frame and the Tazler half of that, which gives 16 and 32 frames. Both steps are
// exact in binary, so the frame counts can be compared without a tolerance.
TEST_F(InteractTest, UnscrewingTakesOneSecondWithItsToolAndTwoWithTheTazler) {
  struct Row {
    int tool;
    int frames;  // of 1/16 s until the screw is out, 0 = never
  } rows[] = {{Screwdriver, 16}, {Tazler, 32}, {Wrench, 0}, {Hand, 0}};
  for (const Row& r : rows) {
    // The fixture prepares the world once per test, so each row prepares it again by hand.
    // Otherwise the second row would find the screw already out and one screw in the pocket.
    SetUp();
    Hold(0, r.tool);
    gScript.mouseDown[MOUSE_BUTTON_LEFT] = true;
    int frames = 0;
    // The cap of 80 frames is five seconds, well past the slowest tool, and ends the loop for the
    // rows where the screw never moves.
    while (comps[0].fast[0].screwed && frames < 80) {
      Frame(COVER_SCREW);
      frames++;
      // The frame that frees the screw also puts it in the pocket, so the empty pocket is checked
      // only while the screw is still in.
      if (comps[0].fast[0].screwed) {
        EXPECT_EQ(fastCount[Screw], 0) << r.tool;
      }
    }
    if (r.frames == 0) {
      EXPECT_TRUE(comps[0].fast[0].screwed) << r.tool;
      EXPECT_EQ(hint, "Нужен инструмент: Отвёртка или Тазлер") << r.tool;
      EXPECT_FALSE(working);
      continue;
    }
    EXPECT_EQ(frames, r.frames) << r.tool;
    // Finished work leaves no progress behind, so screwing the same fastener back in starts from
    // zero.
    EXPECT_EQ(comps[0].fast[0].progress, 0);
    EXPECT_EQ(fastCount[Screw], 1);
    EXPECT_EQ(LastToast(), "Откручено! Винты в кармане: 1");
    EXPECT_TRUE(SameColor(toasts.back().color, {255, 255, 255, 255}));
  }
}

// Progress belongs to each fastener, while workProgress and the active indexes describe only the
// work going on now. Ten frames of 0.05 s give 0.5. Two released frames take away 0.3, so decay
// runs at 3 per second, three times the screwdriver's speed.
TEST_F(InteractTest, ReleasedWorkDecaysAndResumes) {
  Hold(0, Screwdriver);
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = true;
  for (int i = 0; i < 10; i++) Frame(COVER_SCREW, 0.05f);
  EXPECT_TRUE(working);
  EXPECT_NEAR(workProgress, 0.5f, 1e-4);
  EXPECT_EQ(activeComp, 0);
  EXPECT_EQ(activeFast, 0);
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = false;
  for (int i = 0; i < 2; i++) Frame(COVER_SCREW, 0.05f);
  EXPECT_FALSE(working);
  // The shown progress drops to 0 at once on release, although the fastener itself still holds
  // 0.2.
  EXPECT_EQ(workProgress, 0);
  EXPECT_EQ(activeComp, -1);
  EXPECT_NEAR(comps[0].fast[0].progress, 0.2f, 1e-4);
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = true;
  Frame(COVER_SCREW, 0.05f);
  // Work resumes from what was left: 0.2 plus one frame of 0.05.
  EXPECT_NEAR(comps[0].fast[0].progress, 0.25f, 1e-4);
  // Work on another fastener lets this one decay, never below 0.
  comps[0].fast[1].progress = 0.1f;
  // One frame of decay is 0.15, more than the 0.1 stored, so an exact 0 shows that the value is
  // clamped.
  Frame(COVER_SCREW, 0.05f);
  EXPECT_EQ(comps[0].fast[1].progress, 0);
}

TEST_F(InteractTest, ScrewingNeedsAFastenerInThePocket) {
  Hold(0, Screwdriver);
  // The screw is taken out by flag alone, which leaves the pocket empty.
  comps[0].fast[0].screwed = false;
  Frame(COVER_SCREW);
  EXPECT_EQ(hint, "Нет крепежа: Винты");
  fastCount[Screw] = 5;
  Frame(COVER_SCREW);
  EXPECT_EQ(hint, "[ПКМ — держать] Закрутить винт");
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = true;  // the wrong button does nothing
  Frame(COVER_SCREW);
  EXPECT_FALSE(working);
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = false;
  gScript.mouseDown[MOUSE_BUTTON_RIGHT] = true;
  // Screwing in takes the same sixteen frames as taking out, and costs one screw from the pocket:
  // 5 becomes 4.
  for (int i = 0; i < 16; i++) Frame(COVER_SCREW);
  EXPECT_TRUE(comps[0].fast[0].screwed);
  EXPECT_EQ(fastCount[Screw], 4);
  EXPECT_EQ(LastToast(), "Закручено! Винты осталось: 4");
}

TEST_F(InteractTest, FastenerHints) {
  // The side cover has to go first, or the ray would stop at it and never reach the power supply.
  Remove(0);
  Hold(0, Screwdriver);
  Frame(PSU_NUT);
  ASSERT_EQ(target.kind, TargetKind::Fastener);
  EXPECT_EQ(target.a, 12);
  EXPECT_EQ(hint, "Нужен инструмент: Гаечный ключ или Тазлер");
  EXPECT_EQ(hint2, "");
  comps[12].fast[0].screwed = false;
  Frame(PSU_NUT);
  // The second line about the missing nut appears only for an empty fastener place; with the nut
  // in, it was blank.
  EXPECT_EQ(hint2, "Здесь не хватает: гайку");
  Hold(0, Tazler);
  // The Tazler is accepted for nuts, so the hint moves on from the tool to the empty pocket.
  Frame(PSU_NUT);
  EXPECT_EQ(hint, "Нет крепежа: Гайки");
  EXPECT_EQ(hint2, "Тазлер работает медленнее, чем Гаечный ключ");
  Hold(0, Wrench);
  comps[12].fast[0].screwed = true;
  Frame(PSU_NUT);
  EXPECT_EQ(hint, "[ЛКМ — держать] Открутить гайку");
}

TEST_F(InteractTest, BrushingAndItsReadouts) {
  Hold(0, Brush);
  // This value tells rounding from truncation: the brush hint rounds 45.6 to 46, while the Tazler
  // read-out shows 45.
  comps[0].dust = 0.456f;
  Frame(COVER);
  ASSERT_EQ(target.kind, TargetKind::Part);
  EXPECT_EQ(hint, "[ЛКМ — держать] Смахнуть пыль (46%)");
  Hold(0, Tazler);
  Frame(COVER);
  EXPECT_EQ(hint2, "Тазлер: питания нет, пыль 45%, крепёж 4/4") << "the read-out cuts the fraction off";
  Hold(0, Brush);
  comps[0].dust = 0.0104f;
  Frame(COVER);
  EXPECT_EQ(hint, "[ЛКМ — держать] Смахнуть пыль (1%)");
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = true;
  // At 0.5 per second this frame removes only 0.0005 and leaves 0.0099. The expected 0 means that
  // a remainder under one percent is dropped, so a part can't stay dirty while showing next to
  // nothing.
  Frame(COVER, 0.001f);
  EXPECT_TRUE(working);
  EXPECT_EQ(comps[0].dust, 0);
  EXPECT_EQ(LastToast(), "Боковая крышка — чисто!");
  EXPECT_TRUE(SameColor(toasts.back().color, {160, 240, 255, 255}));
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = false;
  Frame(COVER);
  EXPECT_EQ(hint, "Боковая крышка: пыли нет, всё чисто");
  // Brushing lowers the dust by 0.5 a second.
  comps[0].dust = 0.5f;
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = true;
  // Eight frames are half a second, so 0.25 of the dust goes.
  for (int i = 0; i < 8; i++) Frame(COVER);
  EXPECT_NEAR(comps[0].dust, 0.25f, 1e-4);
}

TEST_F(InteractTest, MultimeterReadsThePowerSupply) {
  Remove(0);
  Hold(0, Multimeter);
  Frame(RayAt({5, 3.5f, 4.2f}, {-1, 0, 0}));
  ASSERT_EQ(target.kind, TargetKind::Part);
  ASSERT_EQ(target.a, 12);
  EXPECT_EQ(hint2, "Мультиметр: 0 В — компьютер выключен");
  // The reading depends on the computer having power, not on a successful start, so a failed boot
  // shows the same voltage as a running one.
  for (int state : {PcState::Booting, PcState::Error}) {
    pc = state;
    Frame(RayAt({5, 3.5f, 4.2f}, {-1, 0, 0}));
    EXPECT_EQ(hint2, "Мультиметр: 12.1 В — блок питания исправен");
  }
}

TEST_F(InteractTest, TakingTheSideCoverOff) {
  Hold(0, Screwdriver);
  Frame(COVER);
  EXPECT_EQ(hint, "Боковая крышка: открутите крепёж (осталось 4)");
  EXPECT_EQ(hint2, "Нужен инструмент: Отвёртка");
  Unscrew(0);
  Frame(COVER);
  EXPECT_EQ(hint, "[E] Снять: Боковая крышка");
  // The key press is set up before the frame that has to react to it.
  Press(KEY_E);
  Frame(COVER);
  EXPECT_FALSE(comps[0].installed);
  // Slot 0 holds the screwdriver, so the cover lands in the first free slot, 1.
  EXPECT_EQ(inv[1].id, SideCover);
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0].text, "Снято: Боковая крышка");
  EXPECT_EQ(toasts[1].text, "Крышка снята! Поднимитесь по ступенькам и зайдите внутрь");
  EXPECT_TRUE(SameColor(toasts[1].color, {255, 220, 120, 255}));
  // Once per local reset.
  comps[0].installed = true;
  inv[1] = EMPTY_SLOT;
  toasts.clear();
  Press(KEY_E);
  Frame(COVER);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "Снято: Боковая крышка");
}

TEST_F(InteractTest, PartsComeOutInMountingOrder) {
  Remove(0);
  // The board's own fasteners go first, so that only the parts mounted on it still hold it.
  Unscrew(1);
  Frame(BOARD);
  ASSERT_EQ(target.kind, TargetKind::Part);
  ASSERT_EQ(target.a, 1);
  EXPECT_EQ(hint, "Материнская плата: сначала снимите «Процессор»");
  Remove(2);
  Frame(BOARD);
  // Blocking parts are named in comps order. After the processor (2), the cooler (3) is passed
  // over because its parent is the processor, so the first memory stick (4) is next.
  EXPECT_EQ(hint, "Материнская плата: сначала снимите «Оперативная память №1»")
      << "the cooler on the removed processor does not hang on the board";
  Frame(BATTERY);
  ASSERT_EQ(target.a, 11);
  EXPECT_EQ(hint, "Батарейка очень маленькая — возьмите Пинцет");
  Hold(0, Tweezers);
  Frame(BATTERY);
  EXPECT_EQ(hint, "[E] Снять: Батарейка BIOS");
}

TEST_F(InteractTest, AFifthRamStickNeedsRoom) {
  Remove(0);
  inv[0] = {Ram, 4, 1};
  // With every other slot taken and the memory stack at its cap of four, the stick has nowhere to
  // go.
  for (int i = 1; i < INV_SLOTS; i++) inv[i] = {Brush, 1, 1};
  Frame(RAM1);
  ASSERT_EQ(target.a, 4);
  EXPECT_EQ(hint, "[E] Снять: Оперативная память №1");
  Press(KEY_E);
  Frame(RAM1);
  // A refused item must leave the part installed, or the stick would vanish from both places.
  EXPECT_TRUE(comps[4].installed);
  EXPECT_EQ(LastToast(), "Инвентарь полон!");
  EXPECT_TRUE(SameColor(toasts.back().color, {255, 120, 100, 255}));
  inv[0].count = 3;
  Press(KEY_E);
  Frame(RAM1);
  EXPECT_FALSE(comps[4].installed);
  EXPECT_EQ(inv[0].count, 4);
}

// The paste hints are checked in order: a mounted cooler comes first, then paste already present,
// and only then the state of the tube.
TEST_F(InteractTest, ThermalPasteOnTheProcessor) {
  Remove(0);
  Hold(0, ThermalPaste);
  Frame(CPU_SIDE);
  ASSERT_EQ(target.kind, TargetKind::Part);
  ASSERT_EQ(target.a, 2);
  EXPECT_EQ(hint, "Сначала снимите кулер");
  Remove(3);
  Frame(CPU_SIDE);
  EXPECT_EQ(hint, "Термопаста уже нанесена");
  cpuPaste = false;
  pasteLeft = 2;
  Frame(CPU_SIDE);
  EXPECT_EQ(hint, "[E] Нанести термопасту");
  EXPECT_EQ(hint2, "В тюбике осталось на 2 раз");
  Press(KEY_E);
  Frame(CPU_SIDE);
  EXPECT_TRUE(cpuPaste);
  EXPECT_EQ(pasteLeft, 1);
  EXPECT_EQ(LastToast(), "Термопаста нанесена! Можно ставить кулер");
  EXPECT_TRUE(SameColor(toasts.back().color, {120, 255, 140, 255}));
  cpuPaste = false;
  pasteLeft = 0;
  Frame(CPU_SIDE);
  EXPECT_EQ(hint, "Тюбик пустой!");
  Hold(0, Tazler);
  comps[2].dust = 0.3f;
  pc = PcState::Running;
  Frame(CPU_SIDE);
  // The processor has no fasteners, hence 0/0, and the missing paste is added at the end of the
  // line.
  EXPECT_EQ(hint2, "Тазлер: питание есть, пыль 30%, крепёж 0/0, НЕТ ТЕРМОПАСТЫ");
  Hold(0, Multimeter);
  Frame(CPU_SIDE);
  EXPECT_EQ(hint2, "Мультиметр: 1.2 В — процессор работает");
}

TEST_F(InteractTest, InstallingIntoAnEmptyPlace) {
  Remove(0);
  Unscrew(3);
  Remove(3);
  cpuPaste = false;
  // Slot 2 is used instead of 0 to show that the part leaves the slot in hand.
  Hold(2, CpuCooler);
  Frame(CPU);
  ASSERT_EQ(target.kind, TargetKind::InstallSlot);
  EXPECT_EQ(hint, "[E] Установить: Кулер процессора");
  // Missing paste only warns; the installation below still goes through.
  EXPECT_EQ(hint2, "Внимание: на процессоре нет термопасты!");
  Press(KEY_E);
  Frame(CPU);
  EXPECT_TRUE(comps[3].installed);
  EXPECT_EQ(inv[2].id, 0);
  // The emptied slot goes back to full charge, the state the next item put there starts with.
  EXPECT_EQ(inv[2].charge, 1.0f);
  EXPECT_EQ(LastToast(), "Установлено! Теперь закрутите: Болты");
}

TEST_F(InteractTest, HeldPartHintWithNoTarget) {
  Remove(14);
  Hold(0, Fan, 1);
  Frame(NOTHING);
  EXPECT_EQ(hint2, "Зелёная рамка — место для этой детали");
  Remove(2);
  Remove(3);
  Hold(0, CpuCooler);
  Frame(NOTHING);
  // The cooler's place depends on the processor, so with both removed there is no place to offer.
  EXPECT_EQ(hint2, "Сначала установите то, на чём держится эта деталь");
}

TEST_F(InteractTest, PowerButton) {
  Frame(BUTTON);
  EXPECT_EQ(hint, "[E] Включить огромный компьютер");
  Press(KEY_E);
  Frame(BUTTON);
  EXPECT_EQ(pc, PcState::Booting);
  // A further frame without a press reads the hint for the new state, and shows that one press
  // switches the computer only once.
  Frame(BUTTON);
  EXPECT_EQ(hint, "[E] Выключить огромный компьютер");
}

TEST_F(InteractTest, LadderHintOnlyWhenNothingElseIsOffered) {
  onLadder = true;
  Frame(NOTHING);
  EXPECT_EQ(hint2, "W / S — лезть по лестнице, A / D — сойти, Пробел — спрыгнуть");
  Frame(BUTTON);
  // The button fills only the first line, yet the ladder text stays away although the second line
  // is free.
  EXPECT_EQ(hint2, "");
}
