// World actions: the record of each kind, the host's rules for it, and the answers to the actor:
// the items given to a player or dropped at its feet, and the parts a client carries.
#include "core/actions.h"
#include <algorithm>
#include <cmath>
#include "raylib.h"
#include "raymath.h"
#include "core/level.h"
#include "core/items.h"
#include "core/msgkind.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/sim.h"
#include "core/toast.h"
#include "net/transport.h"

// Carries out what players do to the shared world. An action travels as a small record, a kind
// byte and its payload; a client sends it to the host, while the host or a lone player applies it
// directly as peer 0. Both ways end in ApplyAction, which decodes the record and calls the rule
// for its kind. The rules test the world again at that moment, since another player may have acted
// first, and answer the actor with a notice or by giving an item.
bool smallOn[DESKS];
// Elements without an initializer start false, so the list needs one true for each desk that
// begins with a full cup.
bool cupFull[DESKS] = {true, true, true, true, true, true, true, true, true, true, true, true, true};
float cupTimer[DESKS];
bool extOnWall[EXT_SLOTS] = {true, true, true, true, true, true, true};
float extTimer[EXT_SLOTS];

// Two kind bytes lead the message: the message's, then the action's. ApplyAction expects a reader
// standing at the second.
std::string ActionMessage(const Wr& action) { return std::string(1, (char)MsgKind::Action) + action.buf; }

Wr ActionOf(int kind) {
  Wr w;
  w.u8(kind);
  return w;
}

void ActOn(int kind, int index) {
  Wr w = ActionOf(kind);
  w.u8(index);
  Act(w);
}

// A client changes nothing here; it just asks the host.
void Act(const Wr& action) {
  if (netMode == NetMode::Client) {
    net::SendServer(ActionMessage(action));
    return;
  }
  Rd rd(action.buf);
  ApplyAction(0, rd);
}

static bool PartOk(int j) { return j >= 0 && j < (int)comps.size(); }

std::string GiveItemMessage(int id) {
  Wr w;
  w.u8(MsgKind::GiveItem);
  w.u8(id);
  return w.buf;
}

static bool IsPart(int id) { return id >= SideCover && id <= BiosBattery; }

void Give(int peer, int id) {
  if (peer != 0) {
    NetPlayer* np = FindPlayer(peer);
    if (!PeerReachable(peer)) {
      // Nobody would receive it: it lands where that player was last seen, so it never vanishes.
      DropAtFeet(id, np ? np->pos : P.pos);
      return;
    }
    if (np && IsPart(id)) np->heldParts.push_back(id);
    net::Send(peer, GiveItemMessage(id));
    return;
  }
  if (!AddItem(id)) DropItemNet(id, P.pos.x, P.pos.z);
}

void DropAtFeet(int id, Vector3 feet) {
  if (id < 1 || id >= ITEM_COUNT) return;
  Vector3 s = WorldSize(id);
  float h = std::fmax(s.x, s.z) / 2;
  Vector3 pos{Clamp(feet.x, h - 30, 30 - h), Clamp(feet.y, 0, 24) + s.y / 2, Clamp(feet.z, h - 30, 30 - h)};
  worldItems.push_back({nextUid++, id, pos});
}

bool PartLeftHands(int peer, int id) {
  if (!IsPart(id)) return true;
  NetPlayer* np = FindPlayer(peer);
  if (!np) return false;
  auto it = std::find(np->heldParts.begin(), np->heldParts.end(), id);
  if (it == np->heldParts.end()) return false;
  np->heldParts.erase(it);
  return true;
}

void DropItemNet(int id, float x, float z) {
  Vector3 s = WorldSize(id);
  float h = std::fmax(s.x, s.z) / 2;
  x = Clamp(x, h - 30, 30 - h);
  z = Clamp(z, h - 30, 30 - h);
  for (const BoundingBox& b : staticSolids)
    if (x >= b.min.x - h && x <= b.max.x + h && z >= b.min.z - h && z <= b.max.z + h) {
      x = P.pos.x;
      z = P.pos.z;
      break;
    }
  Wr w = ActionOf(ActionKind::Drop);
  w.u8(id);
  w.f32(x);
  w.f32(P.pos.y + s.y / 2);
  w.f32(z);
  Act(w);
}

// Parts form a tree through parent, and one that still carries an installed part can't come off.
static bool HasInstalledChild(int j) {
  for (const Component& c : comps)
    if (c.installed && c.parent == j) return true;
  return false;
}

// A fastener of a part that is no longer installed is left alone. Partial turning is cleared
// either way, so the next turn starts from zero.
static void SetFastener(int j, int k, bool screwed) {
  if (!PartOk(j) || !comps[j].installed || k >= (int)comps[j].fast.size()) return;
  comps[j].fast[k].progress = 0;
  comps[j].fast[k].screwed = screwed;
}

static void RemovePart(int peer, int j) {
  if (!PartOk(j)) return;
  Component& c = comps[j];
  // True for a part with no fasteners as well, so such a part comes off directly.
  bool loose = std::none_of(c.fast.begin(), c.fast.end(), [](const Fastener& f) { return f.screwed; });
  if (!c.installed || !loose || HasInstalledChild(j)) {
    Notify(peer, "Эту деталь уже кто-то снял", MSG_WARN);
    return;
  }
  c.installed = false;
  c.removedOnce = true;
  // Lifting the cooler spoils the paste, and the Paste action is accepted only while the cooler is
  // off and the processor is in.
  if (c.id == CpuCooler && cpuPaste) {
    cpuPaste = false;
    Notify(peer, "Старая термопаста стёрлась — нанесите новую на процессор", Color{255, 200, 120, 255});
  }
  Give(peer, c.id);
  Notify(peer, "Снято: " + CompName(c), MSG_INFO);
}

static void InstallPart(int peer, int j) {
  if (!PartOk(j)) return;
  Component& c = comps[j];
  // A parent of -1 means the part rests on nothing else. On refusal the item goes back to the
  // actor, who has already let go of it.
  if (c.installed || (c.parent != -1 && !comps[c.parent].installed)) {
    Give(peer, c.id);
    Notify(peer, "Сюда уже поставили деталь", MSG_WARN);
    return;
  }
  c.installed = true;
  if (c.fast.empty()) {
    Notify(peer, std::string("Установлено: ") + ITEMS[c.id].name, MSG_GOOD);
    return;
  }
  // Fasteners start loose again, so the part can be removed until the first is tightened.
  for (Fastener& f : c.fast) {
    f.screwed = false;
    f.progress = 0;
  }
  Notify(peer, std::string("Установлено! Теперь закрутите: ") + FAST_PLURAL[c.fast[0].type], MSG_GOOD);
}

// Looks up the uid, not a position, because positions shift when an item is erased. If somebody
// else took the item first, nothing happens.
static void PickUp(int peer, int uid) {
  for (size_t i = 0; i < worldItems.size(); i++) {
    if (worldItems[i].uid != uid) continue;
    // Copied before the erase, after which this element is gone.
    int id = worldItems[i].id;
    worldItems.erase(worldItems.begin() + i);
    Give(peer, id);
    Notify(peer, std::string("Подобрано: ") + ITEMS[id].name, MSG_INFO);
    return;
  }
}

static void Drop(int peer, int id, Vector3 pos) {
  if (id < 1 || id >= ITEM_COUNT) return;
  if (peer != 0) {
    // A client's drop stays inside the room and cannot grow the world without bound.
    if ((int)worldItems.size() >= WORLD_ITEMS_MAX) return;
    Vector3 s = WorldSize(id);
    // Half the longer horizontal side: an item 4 long gets h = 2 and is kept between -28 and 28 on
    // x and z.
    float h = std::fmax(s.x, s.z) / 2;
    pos.x = Clamp(pos.x, h - 30, 30 - h);
    pos.z = Clamp(pos.z, h - 30, 30 - h);
    pos.y = Clamp(pos.y, 0, 24);
  }
  worldItems.push_back({nextUid++, id, pos});
}

// Any state but Off, booting included, is switched off by a press; starting requires the power
// supply.
static void PowerButton(int peer) {
  if (pc == PcState::Off) {
    if (Has(Psu)) {
      pc = PcState::Booting;
      pcT = 0;
      NotifyAll("Огромный компьютер включается...", MSG_INFO);
    } else {
      Notify(peer, "Ничего не происходит... Нет блока питания!", MSG_WARN);
    }
  } else {
    pc = PcState::Off;
    NotifyAll("Огромный компьютер выключен", MSG_WHITE);
  }
}

// With flip false the computer ends up off whatever its state. Index 0 is refused here, though
// Coffee accepts it.
static void DeskSwitch(int peer, int k, bool flip) {
  if (k < 1 || k >= DESKS) return;
  smallOn[k] = flip ? !smallOn[k] : false;
  Notify(peer, "Компьютер №" + std::to_string(k) + " " + (smallOn[k] ? "включён" : "выключен"), MSG_INFO);
}

static void Coffee(int peer, int k) {
  if (k < 0 || k >= DESKS) return;
  if (!cupFull[k]) {
    Notify(peer, "Кружка пустая — кофе скоро снова нальётся", Color{200, 200, 200, 255});
    return;
  }
  cupFull[k] = false;
  cupTimer[k] = 0;
  GiveEnergy(peer, 0.6f);
  Notify(peer, "Ммм, кофе! Энергия восстановлена", Color{230, 180, 120, 255});
}

// Restarting is reserved for peer 0; a client's request is ignored.
static void Restart(int peer) {
  if (peer != 0) return;
  ResetWorld();
  ResetLocal();
  // Every part is back in the computer: nobody carries one any more.
  for (NetPlayer& np : netPlayers) np.heldParts.clear();
  if (netMode == NetMode::Host) SendAll(std::string(1, (char)MsgKind::Restart));
  Toast("Игра начата заново", Color{255, 220, 120, 255});
}

// Foam hits every fire whose base lies inside the widening cone of the spray.
static void Spray(Vector3 origin, Vector3 dir) {
  // Without this, spraying where nothing burns would reach the end and announce a fire put out.
  if (fires.empty()) return;
  if (Vector3Length(dir) > 0) dir = Vector3Normalize(dir);
  for (Fire& f : fires) {
    Vector3 rel{f.pos.x - origin.x, f.pos.y + 0.3f - origin.y, f.pos.z - origin.z};
    // Distance along the spray to the point nearest the fire; negative means the fire is behind,
    // and the reach is 10.
    float t = Vector3DotProduct(dir, rel);
    if (t < 0 || t > 10) continue;
    float miss = Vector3Length(Vector3Subtract(rel, Vector3Scale(dir, t)));
    // At distance 5 a fire of size 1 is hit within 0.5 + 0.8 + 0.5 = 1.8 of the axis. It takes
    // about 20 hits to go out, and the target narrows as it shrinks.
    if (miss < 0.5f + 0.16f * t + 0.5f * f.size) f.size -= 0.05f;
  }
  fires.erase(std::remove_if(fires.begin(), fires.end(), [](const Fire& f) { return f.size <= 0.02f; }),
              fires.end());
  if (!fires.empty()) return;
  for (int h = 0; h < 3; h++) {
    heat[h] = 0;
    smellWarned[h] = false;
  }
  NotifyAll("Пожар потушен! Теперь выключите компьютер и поставьте недостающую деталь", MSG_GOOD);
}

static void TakeExtinguisher(int peer, int k) {
  if (k < 0 || k >= EXT_SLOTS) return;
  if (!extOnWall[k]) {
    Notify(peer, "Этот огнетушитель уже взяли", MSG_WARN);
    return;
  }
  extOnWall[k] = false;
  extTimer[k] = 0;
  Give(peer, Extinguisher);
}

static void HangExtinguisher(int peer, int k) {
  if (k < 0 || k >= EXT_SLOTS) return;
  if (extOnWall[k]) {  // somebody hung one here first: the item goes back
    Give(peer, Extinguisher);
    return;
  }
  extOnWall[k] = true;
  Notify(peer, "Огнетушитель повешен на место — его перезарядят", MSG_INFO);
}

static Vector3 ReadVec(Rd& rd) {
  // Separate declarators are evaluated in order; as arguments of one call, the reads could run in
  // any order and mix up the axes.
  float x = rd.f32(), y = rd.f32(), z = rd.f32();
  return {x, y, z};
}

void ApplyAction(int peer, Rd& rd) {
  if (rd.pos >= rd.buf->size()) return;
  int kind = rd.u8();
  if (kind < 1 || kind > ACTION_KINDS) return;
  // Every payload is read first; a short record changes nothing.
  int a = 0, b = 0;
  float v = 0;
  Vector3 p{}, d{};
  switch (kind) {
    case ActionKind::Unscrew:
    case ActionKind::Screw:
      a = rd.u8();
      b = rd.u8();
      break;
    case ActionKind::Dust:
      a = rd.u8();
      v = rd.f32();
      break;
    case ActionKind::PickUp: a = (int)rd.u32(); break;
    case ActionKind::Drop:
      a = rd.u8();
      p = ReadVec(rd);
      break;
    case ActionKind::Spray:
      p = ReadVec(rd);
      d = ReadVec(rd);
      break;
    case ActionKind::Remove:
    case ActionKind::Install:
    case ActionKind::DeskPower:
    case ActionKind::DeskOff:
    case ActionKind::Coffee:
    case ActionKind::TakeExtinguisher:
    case ActionKind::HangExtinguisher: a = rd.u8(); break;
    default: break;
  }
  if (rd.bad) return;
  switch (kind) {
    case ActionKind::Unscrew: SetFastener(a, b, false); break;
    case ActionKind::Screw: SetFastener(a, b, true); break;
    case ActionKind::Dust:
      if (PartOk(a)) comps[a].dust = std::fmin(comps[a].dust, Clamp(v, 0, 1));
      break;
    case ActionKind::Paste:
      if (Has(Cpu) && !Has(CpuCooler)) cpuPaste = true;
      break;
    case ActionKind::Remove: RemovePart(peer, a); break;
    case ActionKind::Install:
      // A client installs and drops only parts it holds: one that it never got would be answered
      // with a free copy, or make one in the world. A refused install gives the part back, which
      // records it again.
      if (peer != 0 && PartOk(a) && !PartLeftHands(peer, comps[a].id)) break;
      InstallPart(peer, a);
      break;
    case ActionKind::PickUp: PickUp(peer, a); break;
    case ActionKind::Drop:
      if (peer != 0 && !PartLeftHands(peer, a)) break;
      Drop(peer, a, p);
      break;
    case ActionKind::PcPower: PowerButton(peer); break;
    case ActionKind::PcOff:
      if (pc != PcState::Off) {
        pc = PcState::Off;
        NotifyAll("Огромный компьютер выключен", MSG_WHITE);
      }
      break;
    case ActionKind::DeskPower: DeskSwitch(peer, a, true); break;
    case ActionKind::DeskOff: DeskSwitch(peer, a, false); break;
    case ActionKind::Coffee: Coffee(peer, a); break;
    case ActionKind::Restart: Restart(peer); break;
    case ActionKind::Spray: Spray(p, d); break;
    case ActionKind::TakeExtinguisher: TakeExtinguisher(peer, a); break;
    case ActionKind::HangExtinguisher: HangExtinguisher(peer, a); break;
    default: break;
  }
}
