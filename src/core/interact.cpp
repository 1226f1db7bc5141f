// The interaction step: targeting, the hint lines, and work on the giant computer's fasteners,
// parts, empty places and power button, predicted locally and raised as world actions.
#include "core/interact.h"
#include <cmath>
#include "core/actions.h"
#include "core/furniture.h"
#include "core/input.h"
#include "core/player.h"
#include "core/sim.h"
#include "core/target.h"
#include "core/toast.h"

// Runs one frame of aiming and working: UpdateInteraction clears the per-frame state, finds the
// target and hands it to the rule function for its kind. Those rules fill the two hint lines and,
// when the right button or key is down, change local state and raise an action with the part's
// index in comps. CommonEnd then runs last, because it relies on activeComp, activeFast and
// working as the rules left them. Fastener progress lives in the fasteners themselves, so it
// carries over between frames.
std::string hint, hint2;
bool working = false;
float workProgress = 0;
int activeComp = -1, activeFast = -1;
float workT = 0;
float toolSpin = 0;
bool toldInside = false;
// Time brushed since the last Dust action; one counter serves all parts.
static float dustSend = 0;

static int Held() { return inv[sel].id; }

static int ScrewedCount(const Component& c) {
  int n = 0;
  for (const Fastener& f : c.fast) n += f.screwed ? 1 : 0;
  return n;
}

// Holding a button on a fastener: progress at the tool's speed, and at 1 the fastener turns.
static void WorkFastener(float dt, int a, int b, bool tazler, bool unscrew) {
  Fastener& f = comps[a].fast[b];
  int t = f.type;
  working = true;
  activeComp = a;
  activeFast = b;
  // Progress counts seconds of holding: one second turns a fastener with its own tool, two with
  // Tazler, since dt is halved.
  f.progress += tazler ? dt / 2 : dt;
  workProgress = f.progress;
  if (f.progress < 1) return;
  f.screwed = !unscrew;
  // Starts the next turn of this fastener from zero instead of finishing at once.
  f.progress = 0;
  // Unscrewing puts the fastener in the pocket and screwing takes one out. FastenerRules checks
  // for at least one before screwing, which keeps the count from going negative.
  fastCount[t] += unscrew ? 1 : -1;
  Wr w = ActionOf(unscrew ? ActionKind::Unscrew : ActionKind::Screw);
  w.u8(a);
  w.u8(b);
  Act(w);
  std::string n = std::to_string(fastCount[t]);
  if (unscrew)
    Toast(std::string("Откручено! ") + FAST_PLURAL[t] + " в кармане: " + n, MSG_WHITE);
  else
    Toast(std::string("Закручено! ") + FAST_PLURAL[t] + " осталось: " + n, MSG_WHITE);
}

static void FastenerRules(float dt, int a, int b) {
  const Fastener& f = comps[a].fast[b];
  int t = f.type;
  int need = FAST_TOOL[t];
  std::string tool = ITEMS[need].name;
  int held = Held();
  if (held != need && held != Tazler) {
    hint = "Нужен инструмент: " + tool + " или Тазлер";
    if (!f.screwed) hint2 = std::string("Здесь не хватает: ") + FAST_ACC[t];
    return;
  }
  bool tazler = held == Tazler;
  if (tazler) hint2 = "Тазлер работает медленнее, чем " + tool;
  if (f.screwed) {
    hint = std::string("[ЛКМ — держать] Открутить ") + FAST_ACC[t];
    if (MouseDown(MOUSE_BUTTON_LEFT)) WorkFastener(dt, a, b, tazler, true);
  } else if (fastCount[t] < 1) {
    hint = std::string("Нет крепежа: ") + FAST_PLURAL[t];
  } else {
    hint = std::string("[ПКМ — держать] Закрутить ") + FAST_ACC[t];
    if (MouseDown(MOUSE_BUTTON_RIGHT)) WorkFastener(dt, a, b, tazler, false);
  }
}

static void BrushRules(float dt, int a) {
  Component& c = comps[a];
  std::string name = CompName(c);
  // Dust of 0.01 or less counts as none, the same limit at which brushing snaps it to 0 below.
  if (c.dust <= 0.01f) {
    hint = name + ": пыли нет, всё чисто";
    return;
  }
  hint = "[ЛКМ — держать] Смахнуть пыль (" + std::to_string((int)(c.dust * 100 + 0.5f)) + "%)";
  if (!MouseDown(MOUSE_BUTTON_LEFT)) return;
  working = true;
  // Half of full dust goes per second, so a part at 0.8 takes about 1.6 seconds.
  c.dust = std::fmax(c.dust - 0.5f * dt, 0.0f);
  if (c.dust <= 0.01f) {
    c.dust = 0;
    Toast(name + " — чисто!", Color{160, 240, 255, 255});
  } else {
    dustSend += dt;
    // While brushing goes on, dust is sent only about ten times a second. The branch for a
    // finished part skips this wait, so the final 0 is sent at once.
    if (dustSend <= 0.1f) return;
    dustSend = 0;
  }
  Wr w = ActionOf(ActionKind::Dust);
  w.u8(a);
  w.f32(c.dust);
  Act(w);
}

static void Paste() {
  bool endless = PowerOn(Power::Tools);
  if (Has(CpuCooler)) {
    hint = "Сначала снимите кулер";
  } else if (cpuPaste) {
    hint = "Термопаста уже нанесена";
  } else if (pasteLeft >= 1 || endless) {
    hint = "[E] Нанести термопасту";
    hint2 = endless ? "Термопаста не кончается (суперсила)" : "В тюбике осталось на " + std::to_string(pasteLeft) + " раз";
    if (!KeyPressed(KEY_E)) return;
    cpuPaste = true;
    // With the endless power the tube keeps its count, so the remaining uses are still there if
    // the power goes off.
    if (!endless) pasteLeft--;
    Act(ActionOf(ActionKind::Paste));
    Toast("Термопаста нанесена! Можно ставить кулер", Color{120, 255, 140, 255});
  } else {
    hint = "Тюбик пустой!";
  }
}

static void TakeOut(int a) {
  const Component& c = comps[a];
  std::string name = CompName(c);
  int n = ScrewedCount(c);
  if (n > 0) {
    hint = name + ": открутите крепёж (осталось " + std::to_string(n) + ")";
    // Reading fast[0] is valid here because n > 0 means the part has at least one fastener;
    // AddComp gives all fasteners of a part the same type.
    hint2 = std::string("Нужен инструмент: ") + ITEMS[FAST_TOOL[c.fast[0].type]].name;
    return;
  }
  // A part that still carries another stays put: the motherboard waits for the processor, and the
  // processor for its cooler.
  for (const Component& o : comps)
    if (o.installed && o.parent == a) {
      hint = name + ": сначала снимите «" + CompName(o) + "»";
      return;
    }
  if (c.id == BiosBattery && Held() != Tweezers) {
    hint = "Батарейка очень маленькая — возьмите Пинцет";
    return;
  }
  hint = "[E] Снять: " + name;
  if (!KeyPressed(KEY_E)) return;
  // Room is checked before the action is raised, so a full inventory leaves the part installed.
  if (!HasRoom(c.id)) {
    Toast("Инвентарь полон!", MSG_BAD);
    return;
  }
  bool cover = c.id == SideCover;
  ActOn(ActionKind::Remove, a);
  if (cover && !toldInside) {
    toldInside = true;
    Toast("Крышка снята! Поднимитесь по ступенькам и зайдите внутрь", Color{255, 220, 120, 255});
  }
}

// The reading depends only on the part's id and on whether the computer is on; dust and fasteners
// play no role.
std::string MultimeterReading(const Component& c) {
  bool on = pc != PcState::Off;
  switch (c.id) {
    case SideCover: return "Мультиметр: это просто крышка, тока нет";
    case Motherboard: return on ? "Мультиметр: 3.3 В / 5 В / 12 В — все линии в норме" : "Мультиметр: плата исправна";
    case Cpu: return on ? "Мультиметр: 1.2 В — процессор работает" : "Мультиметр: процессор исправен";
    case Ram: return on ? "Мультиметр: 1.35 В — память работает" : "Мультиметр: планка исправна";
    case Gpu: return on ? "Мультиметр: 12.0 В — видеокарта получает питание" : "Мультиметр: видеокарта исправна";
    case Psu: return on ? "Мультиметр: 12.1 В — блок питания исправен" : "Мультиметр: 0 В — компьютер выключен";
    case BiosBattery: return "Мультиметр: 3.0 В — батарейка заряжена";
    default: return on ? "Мультиметр: 12 В — деталь работает" : "Мультиметр: деталь исправна";
  }
}

std::string TazlerReading(const Component& c) {
  std::string s = "Тазлер: ";
  s += pc != PcState::Off ? "питание есть" : "питания нет";
  s += ", пыль " + std::to_string((int)(100 * c.dust)) + "%";
  s += ", крепёж " + std::to_string(ScrewedCount(c)) + "/" + std::to_string((int)c.fast.size());
  if (c.id == Cpu) s += cpuPaste ? ", термопаста есть" : ", НЕТ ТЕРМОПАСТЫ";
  return s;
}

static void PartRules(float dt, int a) {
  int held = Held();
  if (held == Brush) {
    BrushRules(dt, a);
    return;
  }
  if (comps[a].id == Cpu && held == ThermalPaste)
    Paste();
  else
    TakeOut(a);
  // Set after Paste or TakeOut, so the reading replaces any information line they wrote.
  if (held == Multimeter) hint2 = MultimeterReading(comps[a]);
  if (held == Tazler) hint2 = TazlerReading(comps[a]);
}

static void InstallSlotRules(int a) {
  const Component& c = comps[a];
  hint = std::string("[E] Установить: ") + ITEMS[c.id].name;
  if (c.id == CpuCooler && !cpuPaste) hint2 = "Внимание: на процессоре нет термопасты!";
  if (!KeyPressed(KEY_E)) return;
  // Takes one from the selected slot without comparing ids, so an InstallSlot target must match
  // the held part. A stack of 4 RAM sticks becomes 3; the last one resets the whole slot,
  // including its charge.
  Slot& s = inv[sel];
  if (--s.count <= 0) s = EMPTY_SLOT;
  ActOn(ActionKind::Install, a);
}

static void HeldPartHint() {
  int held = Held();
  // Relies on the computer parts being contiguous in ItemId, from SideCover to BiosBattery.
  if (held < SideCover || held > BiosBattery) return;
  // One free place is enough, but its parent must be installed: a cooler has no place while the
  // processor is out.
  for (const Component& c : comps)
    if (c.id == held && !c.installed && (c.parent == -1 || comps[c.parent].installed)) {
      hint2 = "Зелёная рамка — место для этой детали";
      return;
    }
  hint2 = "Сначала установите то, на чём держится эта деталь";
}

static void CommonEnd(float dt) {
  if (onLadder && hint.empty()) hint2 = "W / S — лезть по лестнице, A / D — сойти, Пробел — спрыгнуть";
  for (int j = 0; j < (int)comps.size(); j++)
    for (int k = 0; k < (int)comps[j].fast.size(); k++) {
      // The fastener being worked on keeps its progress; the others lose 3 per second, so one
      // released at 0.6 is back to 0 after 0.2 seconds.
      if (j == activeComp && k == activeFast) continue;
      Fastener& f = comps[j].fast[k];
      f.progress = std::fmax(f.progress - 3 * dt, 0.0f);
    }
  if (working) {
    workT += dt;
    // One and a half turns per second, wrapped so that the angle stays below 360.
    toolSpin = std::fmod(toolSpin + 540 * dt, 360.0f);
  }
  HotbarAndDrop();
}

void UpdateInteraction(float dt, Ray view, float reach) {
  working = false;
  hint.clear();
  hint2.clear();
  activeComp = activeFast = -1;
  workProgress = 0;
  target = FindTarget(view, reach);
  if (P.seat >= 0) {
    SchoolSeatRules();
    // A seated player skips the held item, the target rules and CommonEnd, so fastener progress
    // does not fall back and HotbarAndDrop is not called from here.
    return;
  }
  HeldItemStep(dt, view);
  switch (target.kind) {
    case TargetKind::Fastener: FastenerRules(dt, target.a, target.b); break;
    case TargetKind::Part: PartRules(dt, target.a); break;
    case TargetKind::InstallSlot: InstallSlotRules(target.a); break;
    case TargetKind::PcPowerButton:
      hint = pc != PcState::Off ? "[E] Выключить огромный компьютер" : "[E] Включить огромный компьютер";
      if (KeyPressed(KEY_E)) Act(ActionOf(ActionKind::PcPower));
      break;
    case TargetKind::None: HeldPartHint(); break;
    default: FurnitureRules(); break;
  }
  CommonEnd(dt);
}
