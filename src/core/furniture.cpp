// Items, furniture and seats: the rules for everything in the workshop but the giant computer,
// the flashlight and extinguisher in hand, the hotbar, dropping the held item, a leaving player's
// parts, and taking a seat.
#include "core/furniture.h"
#include <algorithm>
#include <cmath>
#include "raymath.h"
#include "core/actions.h"
#include "core/input.h"
#include "core/interact.h"
#include "core/layout.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/sim.h"
#include "core/target.h"
#include "core/toast.h"

// The aimed-at target and the keys are turned here into hints, local changes and world actions.
// FurnitureRules picks the rule by the target's kind, and the rules write hint and hint2 and react
// to a press. Shared things such as lying items, cups, desk power and wall extinguishers change
// through action records, while drawers, pocket counts, seats and the hotbar change on the spot.
// The held item has its own step, which sets the spraying flag that the foam and the hiss read.
bool flashOn = false;
bool spraying = false;
bool boxWantOpen[20];
float boxOpen[20];
const char* const BOX_NAMES[4] = {"Винты", "Гайки", "Болты", "Термопаста"};
const char* const BOX_ACC[4] = {"винтов", "гаек", "болтов", "термопасту"};
float switchAnim = 0;
float heldNameT = 0;
int osMachine = 0;
void (*gOnSitDown)() = nullptr;
bool usedDesktop = false;
std::string boardText = "Добро пожаловать в класс!";
bool boardDirty = true;
static float sendT = 0;

static const char* const EXT_EMPTY = "Огнетушитель пуст — повесьте его на стену и возьмите другой";

// How many of the computer's parts with this id are out of it, and how many are lying around
// or held by the host or another player.
static int PartsOut(int id) {
  int n = 0;
  for (const Component& c : comps) n += c.id == id && !c.installed;
  return n;
}

// Counts items on the floor, the local inventory, the stack on the cursor and the other peers'
// held parts. The leaving player is left out because its own parts are what is being decided.
static int PartsAround(int id, const NetPlayer& except) {
  int n = 0;
  for (const WorldItem& w : worldItems) n += w.id == id;
  for (const Slot& s : inv) n += s.id == id ? s.count : 0;
  n += cursorSlot.id == id ? cursorSlot.count : 0;
  for (const NetPlayer& o : netPlayers)
    if (&o != &except) n += (int)std::count(o.heldParts.begin(), o.heldParts.end(), id);
  return n;
}

// The counts are taken afresh for each part. With 2 parts of an id out of the computer and 1 lying
// around, the first of two held ones falls, since 1 < 2; that makes 2 around, so the second is
// discarded.
void DropHeldParts(NetPlayer& np) {
  // Only a part the world is missing comes down: a client may pick up parts it dropped without
  // having them, and those must not come back past the drop limit each time it leaves.
  for (int id : np.heldParts)
    if (PartsAround(id, np) < PartsOut(id)) DropAtFeet(id, np.pos);
  np.heldParts.clear();
}

void DropHeld() {
  Slot& held = inv[sel];
  if (held.id == 0) return;
  Vector3 s = WorldSize(held.id);
  // Half the item's wider side is added so that a big one clears the player: 0.6 wide lands 1.5
  // ahead.
  float d = std::fmax(s.x, s.z) / 2 + 1.2f;
  DropItemNet(held.id, P.pos.x + std::sin(P.yaw) * d, P.pos.z + std::cos(P.yaw) * d);
  Toast(std::string("Выброшено: ") + ITEMS[held.id].name, MSG_WHITE);
  if (--held.count <= 0) held = EMPTY_SLOT;
}

static void TakeSeat(int j, Vector3 seat) {
  // Set before the hook runs, so the hook already sees the new machine.
  osMachine = j;
  if (gOnSitDown) gOnSitDown();
  P.pos = seat;
  P.vel = {0, 0, 0};
  P.flying = false;
  // Yaw PI looks along -z, towards the station, whose seat lies 2.1 from its centre on the +z
  // side.
  P.yaw = PI;
  P.pitch = -0.25f;
  if (!usedDesktop) {
    usedDesktop = true;
    Toast("Вы зашли в компьютер! Esc — встать из-за стола", Color{120, 255, 140, 255});
  }
  SetScreen(Screen::Desk);
}

void SitDown(int j) {
  if (P.energy < 0.1f && !InfEnergy()) {
    Toast("Вы слишком устали — сначала выпейте кофе", MSG_WARN);
    return;
  }
  if (j >= 1) {
    if (!smallOn[j]) {
      Toast("Этот компьютер выключен — нажмите кнопку на системном блоке справа от стола", MSG_NOTE);
      return;
    }
    Vector2 c = StationCentre(j);
    TakeSeat(j, {c.x, 0, c.y + 2.1f});
    return;
  }
  switch (pc) {
    case PcState::Off: Toast("Монитор тёмный — сначала включите компьютер кнопкой на корпусе", MSG_NOTE); return;
    case PcState::Booting: Toast("Подождите, компьютер загружается...", MSG_INFO); return;
    case PcState::Error: Toast("На экране ошибка: " + pcErr, MSG_BAD); return;
    default: TakeSeat(0, {10, 0, -19.9f});
  }
}

void SchoolSeatRules() {
  target = Target{TargetKind::None, -1, -1};
  hint = "[E] Открыть тетрадь";
  hint2 = "[Пробел] Встать из-за парты";
  if (KeyPressed(KEY_E)) SetScreen(Screen::Notebook);
}

static void SprayRules(float dt, Ray view) {
  Slot& s = inv[sel];
  if (s.charge <= 0) {
    hint2 = EXT_EMPTY;
  } else {
    if (MouseDown(MOUSE_BUTTON_LEFT)) {
      spraying = true;
      // A full charge of 1 lasts 16 s of spraying. It drains every frame, apart from the actions
      // below, which go out about ten times a second at most.
      s.charge = std::fmax(s.charge - dt / 16, 0.0f);
      sendT += dt;
      if (sendT > 0.1f) {
        sendT = 0;
        Wr w = ActionOf(ActionKind::Spray);
        // Six floats, position and then direction; whatever reads the record must take them in
        // this order.
        for (float v : {view.position.x, view.position.y, view.position.z, view.direction.x, view.direction.y,
                        view.direction.z})
          w.f32(v);
        Act(w);
      }
      if (s.charge <= 0) Toast("Огнетушитель пуст! Повесьте его на стену и возьмите другой", MSG_WARN);
    }
    // Rounded up, so a last 0.004 of charge still shows 1% and not 0%.
    hint2 = s.charge > 0 ? "[ЛКМ — держать] Тушить пеной. Заряд: " + std::to_string((int)std::ceil(s.charge * 100)) + "%"
                         : EXT_EMPTY;
  }
  if (target.kind == TargetKind::None && !fires.empty()) hint = "Цельтесь в основание огня!";
}

void HeldItemStep(float dt, Ray view) {
  // Cleared on each call and set again only while the button is held on a charged extinguisher, so
  // letting go or changing slots stops the foam.
  spraying = false;
  int held = inv[sel].id;
  if (held == Flashlight && KeyPressed(KEY_F)) {
    flashOn = !flashOn;
    Toast(flashOn ? "Фонарик включён" : "Фонарик выключен", MSG_WHITE);
  }
  if (held == Extinguisher && target.kind != TargetKind::WallExtinguisher) SprayRules(dt, view);
}

static void WorldItemRules(int j) {
  const WorldItem& it = worldItems[j];
  hint = std::string("[E] Взять: ") + ITEMS[it.id].name;
  if (!KeyPressed(KEY_E)) return;
  if (!HasRoom(it.id)) {
    Toast("Инвентарь полон!", MSG_BAD);
    return;
  }
  Wr w = ActionOf(ActionKind::PickUp);
  // The record names the item by its uid, not by its place j in the local list.
  w.u32((uint32_t)it.uid);
  Act(w);
  // Act may already have taken the item out of the list, and then index j would name another item
  // or none. For the same reason the reference above must not be used after Act.
  target = Target{TargetKind::None, -1, -1};
}

static void DeskScreenRules(int a) {
  hint = a == 0 ? "[E] Сесть за огромный компьютер" : "[E] Сесть за компьютер №" + std::to_string(a);
  bool on = a == 0 ? pc == PcState::Running : smallOn[a];
  if (!on)
    hint2 = "Компьютер должен быть включён";
  else if (P.energy < 0.1f && !InfEnergy())
    hint2 = "Вы слишком устали — выпейте кофе";
  // SitDown is called even when the hint says no: it repeats the checks and tells the player the
  // reason.
  if (KeyPressed(KEY_E)) SitDown(a);
}

static void PlayerRules(int id) {
  // The target holds a player's id, not a place in the list, so it is searched for. If that player
  // is gone, no hint is set.
  for (const NetPlayer& np : netPlayers) {
    if (np.id != id) continue;
    hint = "Игрок: " + np.name;
    if (netMode == NetMode::Host) {
      hint2 = "[G] Открыть панель этого игрока: суперсилы и действия";
      if (KeyPressed(KEY_G)) OpenPlayerPanel(id);
    } else if (np.flags & PFlag::Admin) {
      hint2 = "Это админ сервера";
    }
    return;
  }
}

static void DrawerRules(int l) {
  // The contents repeat every four drawers: drawer 6 gives 2, the bolts.
  int k = l % 4;
  if (!boxWantOpen[l]) {
    hint = std::string("[E] Открыть ящик: ") + BOX_NAMES[k];
    if (KeyPressed(KEY_E)) boxWantOpen[l] = true;
    return;
  }
  hint = k == 3 ? std::string("[ЛКМ] Взять новый тюбик термопасты") : std::string("[ЛКМ] Взять 5 ") + BOX_ACC[k];
  hint2 = "[E] Закрыть ящик";
  if (KeyPressed(KEY_E)) {
    boxWantOpen[l] = false;
    return;
  }
  // Taking waits until the drawer stands more than 0.7 open, so the click that comes too early is
  // ignored.
  if (!MousePressed(MOUSE_BUTTON_LEFT) || boxOpen[l] <= 0.7f) return;
  if (k < 3) {
    fastCount[k] += 5;
    Toast(std::string("+5 ") + BOX_ACC[k] + ". В кармане: " + std::to_string(fastCount[k]), Color{200, 210, 230, 255});
    return;
  }
  // Set, not added: a tube with 3 uses left goes back to 5. A new tube is needed only when the
  // inventory holds none.
  pasteLeft = 5;
  bool tube = false;
  for (const Slot& s : inv) tube = tube || s.id == ThermalPaste;
  if (!tube && !AddItem(ThermalPaste)) {
    Toast("Инвентарь полон!", MSG_BAD);
    return;
  }
  Toast("Новый тюбик термопасты — хватит на 5 раз", Color{230, 180, 120, 255});
}

static void SchoolDeskRules(int a) {
  hint = "[E] Сесть за парту №" + std::to_string(a + 1);
  hint2 = "На парте тетрадь и ручка — можно писать";
  if (!KeyPressed(KEY_E)) return;
  Vector2 c = SchoolDeskCentre(a);
  P.flying = false;
  P.seat = a;
  P.vel = {0, 0, 0};
  P.vy = 0;
  // The seat is 0.62 from the desk's centre on the -z side, and yaw 0 faces +z, towards the desk.
  P.pos = {c.x, 0, c.y - 0.62f};
  P.yaw = 0;
  P.pitch = -0.05f;
  Toast("Вы сели за парту. E — тетрадь, Пробел — встать", MSG_INFO);
}

static void ChalkboardRules() {
  if (netMode == NetMode::Client) {
    hint = "Школьная доска — на ней пишет админ";
    return;
  }
  hint = "[E] Писать на доске";
  hint2 = "Все игроки увидят, что вы напишете";
  if (KeyPressed(KEY_E)) SetScreen(Screen::Chalkboard);
}

static void WallSlotRules(int a) {
  bool inHand = inv[sel].id == Extinguisher;
  if (extOnWall[a]) {
    hint = "[E] Снять огнетушитель";
    hint2 = fires.empty() ? "Пригодится, если компьютер загорится" : "Скорее! Тушите пожар — ЛКМ";
    if (!KeyPressed(KEY_E)) return;
    if (HasRoom(Extinguisher))
      ActOn(ActionKind::TakeExtinguisher, a);
    else
      Toast("Инвентарь полон!", MSG_BAD);
  } else if (!inHand) {
    hint = "Огнетушитель сняли — новый повесят через полминуты";
  } else {
    hint = "[E] Повесить огнетушитель на место";
    hint2 = "На стене его перезарядят";
    if (!KeyPressed(KEY_E)) return;
    // The action carries only the wall slot's index, so the charge left in the hand slot is
    // dropped with it.
    inv[sel] = EMPTY_SLOT;
    ActOn(ActionKind::HangExtinguisher, a);
  }
}

void FurnitureRules() {
  // Its meaning follows the kind: an index into worldItems, a desk number, a player's id, a drawer
  // or a wall slot.
  int a = target.a;
  switch (target.kind) {
    case TargetKind::WorldItem: WorldItemRules(a); break;
    case TargetKind::DeskScreen: DeskScreenRules(a); break;
    case TargetKind::Cup:
      hint = cupFull[a] ? "[E] Выпить кофе (+энергия)" : "Кружка пустая — кофе скоро нальётся";
      if (KeyPressed(KEY_E)) ActOn(ActionKind::Coffee, a);
      break;
    case TargetKind::DeskPowerButton:
      hint = (smallOn[a] ? "[E] Выключить компьютер №" : "[E] Включить компьютер №") + std::to_string(a);
      if (KeyPressed(KEY_E)) ActOn(ActionKind::DeskPower, a);
      break;
    case TargetKind::Player: PlayerRules(a); break;
    case TargetKind::Drawer: DrawerRules(a); break;
    case TargetKind::SchoolDesk: SchoolDeskRules(a); break;
    case TargetKind::Chalkboard: ChalkboardRules(); break;
    case TargetKind::WallExtinguisher: WallSlotRules(a); break;
    default: break;
  }
}

void HotbarAndDrop() {
  int was = sel;
  float wheel = MouseWheel();
  // Adding 8 modulo 9 is one step back without going negative: from slot 0 it gives 8.
  if (wheel > 0) sel = (sel + 8) % 9;
  if (wheel < 0) sel = (sel + 1) % 9;
  for (int k = 0; k < 9; k++)
    if (KeyPressed(KEY_ONE + k)) sel = k;
  if (sel != was) {
    switchAnim = 1;
    heldNameT = 2;
  }
  // Dropping comes after the selection, so a number key and Q in one frame drop from the newly
  // chosen slot.
  if (KeyPressed(KEY_Q)) DropHeld();
}
