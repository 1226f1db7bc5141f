// Items, furniture and seats through the interaction step: picking up, drawers, cups, desks,
// seats, the chalkboard, wall extinguishers, spraying, the flashlight, the hotbar and dropping.
#include "rules_fixture.h"
#include "core/actions.h"
#include "raymath.h"

using FurnitureTest = RulesTest;

static Ray DrawerRay(int l) {
  int r = l / 5, c = l % 5;
  float y = 0.33f + 1.25f * r + 0.2f, z = 4.4f + 1.5f * c + 0.5f;
  return RayAt({25, y, z}, {1, 0, 0});
}
static const Ray SCREWDRIVER = RayAt({16.5f, 3, 26.8f}, {0, -1, 0});  // world item 0 on the workbench
// This ray starts high up and points upwards, so a step can run its key and timer rules without a
// target.
static const Ray NOTHING = RayAt({0, 30, 0}, {0, 1, 0});

TEST_F(FurnitureTest, PickingUpAWorldItem) {
  size_t n = worldItems.size();
  Frame(SCREWDRIVER);
  ASSERT_EQ(target.kind, TargetKind::WorldItem);
  EXPECT_EQ(hint, "[E] Взять: Отвёртка");
  // A press counts for the one Frame that follows it, so it has to be repeated for every action.
  Press(KEY_E);
  Frame(SCREWDRIVER);
  EXPECT_EQ(worldItems.size(), n - 1);
  EXPECT_EQ(inv[0].id, Screwdriver);
  EXPECT_TRUE(gotTool[Screwdriver]);
  EXPECT_EQ(target.kind, TargetKind::None) << "cleared for the rest of the step";
  // With every slot taken the item must stay in the world: the count is still the n - 1 left by
  // the first pickup.
  for (Slot& s : inv) s = {Brush, 1, 1};
  Frame(RayAt({17.7f, 3, 26.8f}, {0, -1, 0}));
  Press(KEY_E);
  Frame(RayAt({17.7f, 3, 26.8f}, {0, -1, 0}));
  EXPECT_EQ(worldItems.size(), n - 1);
  EXPECT_EQ(LastToast(), "Инвентарь полон!");
}

TEST_F(FurnitureTest, Drawers) {
  // boxWantOpen is what E switches, boxOpen is how far the drawer is out. The fixture leaves
  // drawers open, as the clicks on 3 and 5 show, so drawer 0 is closed by hand first.
  boxWantOpen[0] = false;
  boxOpen[0] = 0;
  Frame(DrawerRay(0));
  ASSERT_EQ(target.kind, TargetKind::Drawer);
  EXPECT_EQ(hint, "[E] Открыть ящик: Винты");
  Press(KEY_E);
  Frame(DrawerRay(0));
  EXPECT_TRUE(boxWantOpen[0]);
  boxOpen[0] = 0.7f;  // still opening: a click takes nothing
  gScript.mousePressed[MOUSE_BUTTON_LEFT] = true;
  Frame(DrawerRay(0));
  EXPECT_EQ(hint, "[ЛКМ] Взять 5 винтов");
  EXPECT_EQ(hint2, "[E] Закрыть ящик");
  EXPECT_EQ(fastCount[Screw], 0);
  // The limit is exclusive: at 0.7 the hint already offers the screws but the click gives none, at
  // 0.71 it gives five.
  boxOpen[0] = 0.71f;
  gScript.mousePressed[MOUSE_BUTTON_LEFT] = true;
  Frame(DrawerRay(0));
  EXPECT_EQ(fastCount[Screw], 5);
  EXPECT_EQ(LastToast(), "+5 винтов. В кармане: 5");
  EXPECT_TRUE(SameColor(toasts.back().color, {200, 210, 230, 255}));
  gScript.mousePressed[MOUSE_BUTTON_LEFT] = true;
  Frame(DrawerRay(5));  // row 1, column 0: drawer 5 holds nuts
  EXPECT_EQ(LastToast(), "+5 гаек. В кармане: 5");
  Press(KEY_E);
  Frame(DrawerRay(0));
  EXPECT_FALSE(boxWantOpen[0]);
}

TEST_F(FurnitureTest, ThePasteDrawer) {
  Frame(DrawerRay(3));
  EXPECT_EQ(hint, "[ЛКМ] Взять новый тюбик термопасты");
  // The tube lies in slot 4, not in the selected slot, so the refill has to search the whole
  // inventory. A second tube would show up in slot 0, the first free one.
  inv[4] = {ThermalPaste, 1, 1};
  pasteLeft = 1;
  gScript.mousePressed[MOUSE_BUTTON_LEFT] = true;
  Frame(DrawerRay(3));
  EXPECT_EQ(pasteLeft, 5);
  EXPECT_EQ(inv[0].id, 0) << "a tube is there already: only refilled";
  EXPECT_EQ(LastToast(), "Новый тюбик термопасты — хватит на 5 раз");
  inv[4] = EMPTY_SLOT;
  gScript.mousePressed[MOUSE_BUTTON_LEFT] = true;
  Frame(DrawerRay(3));
  EXPECT_EQ(inv[0].id, ThermalPaste);
  for (Slot& s : inv) s = {Brush, 1, 1};
  // Exactly one toast is expected, so the one about a new tube must not appear when there is no
  // room for it.
  toasts.clear();
  gScript.mousePressed[MOUSE_BUTTON_LEFT] = true;
  Frame(DrawerRay(3));
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(LastToast(), "Инвентарь полон!");
}

TEST_F(FurnitureTest, CupsAndDeskButtons) {
  Ray cup = RayAt({-25.05f, 2, -11.8f}, {0, -1, 0});
  Frame(cup);
  EXPECT_EQ(hint, "[E] Выпить кофе (+энергия)");
  Press(KEY_E);
  Frame(cup);
  EXPECT_FALSE(cupFull[4]);
  // The hint is read one frame after the press, when the step works it out from the emptied cup.
  Frame(cup);
  EXPECT_EQ(hint, "Кружка пустая — кофе скоро нальётся");
  Ray button = RayAt({-22.45f, 2, -11.69f}, {0, -1, 0});
  Frame(button);
  EXPECT_EQ(hint, "[E] Включить компьютер №4");
  Press(KEY_E);
  Frame(button);
  EXPECT_TRUE(smallOn[4]);
  Frame(button);
  EXPECT_EQ(hint, "[E] Выключить компьютер №4");
}

TEST_F(FurnitureTest, SittingAtADeskComputer) {
  Ray monitor = RayAt({10, 1.3f, -20}, {0, 0, -1});
  Frame(monitor);
  EXPECT_EQ(hint, "[E] Сесть за огромный компьютер");
  EXPECT_EQ(hint2, "Компьютер должен быть включён");
  struct Row {
    int state;
    const char* toast;
  } rows[] = {{PcState::Off, "Монитор тёмный — сначала включите компьютер кнопкой на корпусе"},
              {PcState::Booting, "Подождите, компьютер загружается..."},
              {PcState::Error, "На экране ошибка: Нет видеокарты"}};
  // The toast for the error state includes this text, so it has to be set before the rows run.
  pcErr = "Нет видеокарты";
  for (const Row& r : rows) {
    pc = r.state;
    Press(KEY_E);
    Frame(monitor);
    EXPECT_EQ(LastToast(), r.toast);
    EXPECT_EQ(screen, Screen::Playing);
  }
  pc = PcState::Running;
  P.energy = 0.05f;
  Frame(monitor);
  EXPECT_EQ(hint2, "Вы слишком устали — выпейте кофе");
  Press(KEY_E);
  Frame(monitor);
  EXPECT_EQ(LastToast(), "Вы слишком устали — сначала выпейте кофе");
  EXPECT_EQ(screen, Screen::Playing);
  P.energy = 1;
  // Flying is switched on so that sitting down has to end it; the player is also moved and turned
  // to face the screen.
  P.flying = true;
  Press(KEY_E);
  Frame(monitor);
  EXPECT_EQ(screen, Screen::Desk);
  EXPECT_EQ(osMachine, 0);
  EXPECT_FLOAT_EQ(P.pos.z, -19.9f);
  EXPECT_FLOAT_EQ(P.yaw, PI);
  EXPECT_FLOAT_EQ(P.pitch, -0.25f);
  EXPECT_FALSE(P.flying);
  EXPECT_TRUE(usedDesktop);
  EXPECT_EQ(LastToast(), "Вы зашли в компьютер! Esc — встать из-за стола");
  // A class desk: only while it is on; the toast of the first time is not repeated.
  toasts.clear();
  // The number names the machine: 0 was the huge computer and 5 is a class desk with its own power
  // switch in smallOn. Its seat is at x -24 + 5.5 = -18.5 and z -20 + 8 + 2.1 = -9.9.
  SitDown(5);
  EXPECT_EQ(LastToast(), "Этот компьютер выключен — нажмите кнопку на системном блоке справа от стола");
  smallOn[5] = true;
  toasts.clear();
  SitDown(5);
  EXPECT_EQ(osMachine, 5);
  EXPECT_FLOAT_EQ(P.pos.x, -24 + 5.5f);
  EXPECT_FLOAT_EQ(P.pos.z, -20 + 8 + 2.1f);
  EXPECT_TRUE(toasts.empty());
}

TEST_F(FurnitureTest, SchoolDesksAndTheChalkboard) {
  Ray desk = RayAt({-2, 2, 20}, {0, -1, 0});
  Frame(desk);
  EXPECT_EQ(hint, "[E] Сесть за парту №6");
  EXPECT_EQ(hint2, "На парте тетрадь и ручка — можно писать");
  Press(KEY_E);
  Frame(desk);
  // Seats count from 0 and the hint from 1, so desk 6 is seat 5. The value -1 means not seated.
  EXPECT_EQ(P.seat, 5);
  EXPECT_FLOAT_EQ(P.pos.x, -2);
  EXPECT_FLOAT_EQ(P.pos.z, 20 - 0.62f);
  EXPECT_EQ(P.yaw, 0);
  EXPECT_FLOAT_EQ(P.pitch, -0.05f);
  EXPECT_EQ(LastToast(), "Вы сели за парту. E — тетрадь, Пробел — встать");
  // The fastener is left half turned because a step that ran on would be expected to change its
  // progress. While seated the step has to end before it looks at the ray, even one aimed at an
  // item.
  comps[0].fast[0].progress = 0.5f;
  Frame(SCREWDRIVER);
  EXPECT_EQ(target.kind, TargetKind::None);
  EXPECT_EQ(hint, "[E] Открыть тетрадь");
  EXPECT_EQ(hint2, "[Пробел] Встать из-за парты");
  EXPECT_EQ(comps[0].fast[0].progress, 0.5f) << "nothing else of the step runs";
  Press(KEY_E);
  Frame(SCREWDRIVER);
  EXPECT_EQ(screen, Screen::Notebook);

  P.seat = -1;
  screen = Screen::Playing;
  Ray board = RayAt({0, 3, 25}, {0, 0, 1});
  Frame(board);
  EXPECT_EQ(hint, "[E] Писать на доске");
  EXPECT_EQ(hint2, "Все игроки увидят, что вы напишете");
  // On a client both the hint and the key change: the press must not open the board.
  netMode = NetMode::Client;
  Press(KEY_E);
  Frame(board);
  EXPECT_EQ(hint, "Школьная доска — на ней пишет админ");
  EXPECT_EQ(screen, Screen::Playing);
  netMode = NetMode::Offline;
  Press(KEY_E);
  Frame(board);
  EXPECT_EQ(screen, Screen::Chalkboard);
}

TEST_F(FurnitureTest, WallExtinguishers) {
  Vector3 body = ExtBody(2);
  Ray slot = RayAt({body.x - 3, body.y, body.z}, {1, 0, 0});
  Frame(slot);
  EXPECT_EQ(hint, "[E] Снять огнетушитель");
  EXPECT_EQ(hint2, "Пригодится, если компьютер загорится");
  // A fire elsewhere in the room is enough to change the second hint at the wall.
  fires = {{{0, 2, 0}, 0.3f}};
  Frame(slot);
  EXPECT_EQ(hint2, "Скорее! Тушите пожар — ЛКМ");
  Press(KEY_E);
  Frame(slot);
  EXPECT_FALSE(extOnWall[2]);
  EXPECT_EQ(inv[0].id, Extinguisher);
  // Slot 1 is empty, so the bare place on the wall shows the waiting text. Back in slot 0 the same
  // place offers to take the used extinguisher.
  sel = 1;
  Frame(slot);
  EXPECT_EQ(hint, "Огнетушитель сняли — новый повесят через полминуты");
  sel = 0;
  inv[0].charge = 0.2f;
  Frame(slot);
  EXPECT_EQ(hint, "[E] Повесить огнетушитель на место");
  EXPECT_EQ(hint2, "На стене его перезарядят") << "at a slot only the slot's rules apply";
  Press(KEY_E);
  Frame(slot);
  EXPECT_TRUE(extOnWall[2]);
  EXPECT_EQ(inv[0].id, 0);
  // The emptied slot goes back to a full charge, so the 0.2 cannot pass to the next item put
  // there.
  EXPECT_EQ(inv[0].charge, 1.0f);
  for (Slot& s : inv) s = {Brush, 1, 1};
  Press(KEY_E);
  Frame(slot);
  EXPECT_TRUE(extOnWall[2]);
  EXPECT_EQ(LastToast(), "Инвентарь полон!");
}

TEST_F(FurnitureTest, SprayingHalfAChargeLastsEightSeconds) {
  Hold(0, Extinguisher);
  inv[0].charge = 0.5f;
  // A big fire ahead counts the Spray actions: each takes 0.05 off it.
  fires = {{{0, -0.3f, 5}, 100.0f}};
  Ray view = RayAt({0, 0, 0}, {0, 0, 1});
  Frame(view);
  EXPECT_EQ(hint2, "[ЛКМ — держать] Тушить пеной. Заряд: 50%");
  EXPECT_FALSE(spraying);
  gScript.mouseDown[MOUSE_BUTTON_LEFT] = true;
  // Half a charge in 8 seconds is 400 frames of 0.02. The cap of 1000 ends the loop if the charge
  // never falls.
  int frames = 0;
  while (inv[0].charge > 0 && frames < 1000) {
    Frame(view, 0.02f);
    EXPECT_TRUE(spraying);
    frames++;
  }
  EXPECT_NEAR(frames * 0.02f, 8.0f, 0.03f);
  // The size lost divided by 0.05 gives the number of sprays. With 0.02 second frames, more than
  // 0.1 is gathered after six of them, so one spray comes every 0.12 seconds, about 67 in all.
  int sprays = (int)std::lround((100.0f - fires[0].size) / 0.05f);
  EXPECT_NEAR(sprays, 8.0f / 0.12f, 3) << "one Spray each time more than 0.1 s has gathered";
  EXPECT_EQ(LastToast(), "Огнетушитель пуст! Повесьте его на стену и возьмите другой");
  EXPECT_EQ(hint2, "Огнетушитель пуст — повесьте его на стену и возьмите другой");
  // mouseDown stays set between frames, unlike a press, so here the empty charge alone stops the
  // spraying.
  Frame(view, 0.02f);
  EXPECT_FALSE(spraying);
  EXPECT_EQ(hint2, "Огнетушитель пуст — повесьте его на стену и возьмите другой");
  Frame(NOTHING);
  EXPECT_EQ(hint, "Цельтесь в основание огня!");
  Hold(1, Brush);
  Frame(view);
  EXPECT_FALSE(spraying);
}

TEST_F(FurnitureTest, Flashlight) {
  Hold(0, Flashlight);
  Press(KEY_F);
  Frame(NOTHING);
  EXPECT_TRUE(flashOn);
  EXPECT_EQ(LastToast(), "Фонарик включён");
  Press(KEY_F);
  Frame(NOTHING);
  EXPECT_EQ(LastToast(), "Фонарик выключен");
  // The light is off after the second press, so it would come on here if F worked with another
  // item in hand.
  Hold(1, Brush);
  Press(KEY_F);
  Frame(NOTHING);
  EXPECT_FALSE(flashOn);
}

TEST_F(FurnitureTest, HotbarWrapsAndKeysWin) {
  // The slots run from 0 to 8: wheel 1 steps back from 0 to 8, and wheel -1 steps on from 8 to 0.
  gScript.wheel = 1;
  Frame(NOTHING);
  EXPECT_EQ(sel, 8);
  EXPECT_EQ(switchAnim, 1);
  EXPECT_EQ(heldNameT, 2);
  gScript.wheel = -1;
  Frame(NOTHING);
  EXPECT_EQ(sel, 0);
  // In one frame the wheel asks for slot 1 and the keys for 2 and 4, and 4 has to win.
  gScript.wheel = -1;
  Press(KEY_THREE);
  Press(KEY_FIVE);
  Frame(NOTHING);
  EXPECT_EQ(sel, 4) << "the last pressed number wins";
  switchAnim = 0;
  Press(KEY_FIVE);
  Frame(NOTHING);
  EXPECT_EQ(switchAnim, 0) << "no change, no animation";
}

TEST_F(FurnitureTest, DroppingKeepsItemsOutOfFurnitureAndWalls) {
  size_t n = worldItems.size();
  Hold(0, Ram, 2);
  P.pos = {10, 0, 10};
  // Yaw 0 faces +z, so the item lands 3.2 / 2 + 1.2 = 2.8 ahead, at z 12.8.
  P.yaw = 0;
  Press(KEY_Q);
  Frame(NOTHING);
  ASSERT_EQ(worldItems.size(), n + 1);
  const WorldItem& it = worldItems.back();
  EXPECT_EQ(it.id, Ram);
  EXPECT_FLOAT_EQ(it.pos.z, 10 + 3.2f / 2 + 1.2f);
  EXPECT_FLOAT_EQ(it.pos.y, 0.12f);
  EXPECT_EQ(inv[0].count, 1);
  EXPECT_EQ(LastToast(), "Выброшено: Оперативная память");

  // Against the workbench: at the player's feet.
  staticSolids.push_back({{15.5f, 0, 25.9f}, {20.5f, 1.0f, 28.1f}});
  // The spot ahead would be z 25.4 + 2.8 = 28.2, just past the bench that ends at 28.1. It is
  // still refused, so more than the item's centre point counts.
  P.pos = {18, 0, 25.4f};
  Press(KEY_Q);
  Frame(NOTHING);
  EXPECT_FLOAT_EQ(worldItems.back().pos.x, 18);
  EXPECT_FLOAT_EQ(worldItems.back().pos.z, 25.4f);
  EXPECT_EQ(inv[0].id, 0);

  // The side cover near a wall stays 7.8 from it.
  DropItemNet(SideCover, 29, -29.5f);
  EXPECT_FLOAT_EQ(worldItems.back().pos.x, 30 - 7.8f);
  EXPECT_FLOAT_EQ(worldItems.back().pos.z, 7.8f - 30);
  Press(KEY_Q);  // empty hand: nothing
  size_t m = worldItems.size();
  Frame(NOTHING);
  EXPECT_EQ(worldItems.size(), m);
}

TEST_F(FurnitureTest, OtherPlayersNamesAreData) {
  NetPlayer np;
  np.id = 3;
  np.joined = true;
  // Used as a format string, this name would be read as conversions with no arguments behind them.
  // It has to come out letter for letter.
  np.name = "%s%n%d";
  // Aiming goes by drawPos, the one position set here.
  np.drawPos = {0, 0, 20};
  np.flags = PFlag::Admin;
  netPlayers.push_back(np);
  Ray ray = RayAt({0, 1, 16}, {0, 0, 1});
  netMode = NetMode::Host;
  Frame(ray);
  EXPECT_EQ(hint, "Игрок: %s%n%d");
  EXPECT_EQ(hint2, "[G] Открыть панель этого игрока: суперсилы и действия");
  // Both timers are armed so that opening the panel with G has to disarm them, as a confirmation
  // must not pass on to another player.
  kickConfirm = 2;
  banConfirm = 1.5f;
  Press(KEY_G);
  Frame(ray);
  EXPECT_EQ(screen, Screen::PlayerPanel);
  EXPECT_EQ(selectedPlayer, 3);
  EXPECT_EQ(kickConfirm, 0);
  EXPECT_EQ(banConfirm, 0);
  screen = Screen::Playing;
  netMode = NetMode::Client;
  Frame(ray);
  EXPECT_EQ(hint2, "Это админ сервера");
}
