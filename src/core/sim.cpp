// The giant computer's simulation: power states, the boot check, overheating hazards, fires that
// grow, spread and soot the parts, and the respawn of extinguishers, coffee and tools.
#include "core/sim.h"
#include <cmath>
#include "raymath.h"
#include "core/actions.h"
#include "core/items.h"
#include "core/toast.h"

// Advances the computer and its surroundings once per UpdateWorld call: power and boot first, then
// hazards and fires, then respawns. The steps communicate through pc, the installed parts and the
// fire list. Since fires come after the boot step, a boot that succeeds while something burns
// falls to Error within the same call. Diagnose decides both whether a boot succeeds and whether a
// running machine may keep running.
int pc = PcState::Off;
float pcT = 0;
std::string pcErr;
bool won = false;
float winBanner = 0;
std::vector<Fire> fires;
float heat[3];
bool smellWarned[3];
float spreadT = 0;
float fanAngle = 0;

// The three overheating hazards, in the order CPU, GPU, PSU.
static const int HAZARD_PART[3] = {Cpu, Gpu, Psu};
// Seconds of continuous hazard that take heat from 0 to 1.
static const float HAZARD_T[3] = {9, 25, 10};
static const char* const HAZARD_WARN[3] = {
  "Пахнет гарью! Процессор перегревается",
  "Пахнет гарью! Видеокарта перегревается — нет вентиляторов",
  "Из блока питания летят искры — нет материнской платы!",
};

// The order is the priority, as only the first fault is reported: with both cooler and paste
// absent, the cooler is named. An empty string means the machine can boot.
std::string Diagnose() {
  if (!Has(Motherboard)) return "Нет материнской платы";
  if (!Has(Cpu)) return "Процессор не найден";
  if (!Has(CpuCooler)) return "Перегрев процессора! Нет кулера";
  if (!cpuPaste) return "Перегрев процессора! Нет термопасты";
  if (!Has(Ram)) return "Не найдена оперативная память";
  if (!Has(Gpu)) return "Нет видеокарты";
  if (!Has(Ssd) && !Has(Hdd)) return "Загрузочный диск не найден";
  return {};
}

std::vector<std::pair<std::string, std::string>> Warnings() {
  std::vector<std::pair<std::string, std::string>> w;
  for (const Component& c : comps) {
    if (!c.installed) continue;
    for (const Fastener& f : c.fast)
      if (!f.screwed) {
        w.push_back({"Не закреплено", CompName(c)});
        // One loose fastener is enough, so a part is listed once however many are unscrewed.
        break;
      }
  }
  if (!Has(SideCover)) w.push_back({"Корпус открыт", "Снята боковая крышка"});
  if (!Has(Fan)) w.push_back({"Жарко!", "Нет корпусных вентиляторов"});
  // The mean covers removed parts too; an average of 0.4 is shown as 40%.
  float dust = 0;
  for (const Component& c : comps) dust += c.dust;
  if (!comps.empty()) dust /= (float)comps.size();
  if (dust > 0.15f) w.push_back({"Много пыли!", "Почистите кисточкой (" + std::to_string((int)(dust * 100)) + "%)"});
  if (!Has(WifiCard)) w.push_back({"Нет интернета", "Не найден Wi-Fi адаптер"});
  if (!Has(BiosBattery)) w.push_back({"Часы сбились", "Нет батарейки BIOS"});
  if (!Has(Ssd)) w.push_back({"Медленно", "Система загружена с HDD"});
  if (!Has(Hdd)) w.push_back({"Диск D: пропал", "Нет жёсткого диска"});
  return w;
}

bool AddFire(Vector3 pos) {
  // A fire closer than 1.5 absorbs the new one and is raised to at least 0.4. This comes before
  // the limit check, so it works even when the list is full. False means no fire was added, which
  // keeps callers from announcing it.
  for (Fire& f : fires)
    if (Vector3Distance(f.pos, pos) < 1.5f) {
      f.size = std::fmax(f.size, 0.4f);
      return false;
    }
  if ((int)fires.size() >= FIRES_MAX) return false;
  fires.push_back({pos, 0.3f});
  return true;
}

static bool HazardActive(int h) {
  switch (h) {
    case 0: return Has(Cpu) && (!Has(CpuCooler) || !cpuPaste);
    case 1: return Has(Gpu) && !Has(Fan);
    default: return Has(Psu) && !Has(Motherboard);
  }
}

static std::string FireText(int h) {
  if (h == 0) return Has(CpuCooler) ? "ПОЖАР! Процессор загорелся — нет термопасты" : "ПОЖАР! Процессор загорелся — нет кулера";
  if (h == 1) return "ПОЖАР! Видеокарта загорелась — нет вентиляторов";
  return "ПОЖАР! Загорелся блок питания";
}

// A hazard that has heated through sets a fire just outside its part's +x side.
static void Ignite(int h) {
  for (const Component& c : comps) {
    if (c.id != HAZARD_PART[h] || !c.installed) continue;
    Vector3 s = ITEMS[c.id].size;
    // Component positions are doubled here but sizes are not: with pos.x 1 and size.x 0.5 the fire
    // sits at x = 2 + 0.5 + 0.25 = 2.75.
    if (AddFire({2 * c.pos.x + s.x + 0.25f, 2 * c.pos.y + 0.4f * s.y, 2 * c.pos.z})) NotifyAll(FireText(h), MSG_FIRE);
    return;
  }
}

static void Hazards(float dt) {
  bool active[3];
  for (int h = 0; h < 3; h++) active[h] = HazardActive(h);
  for (int h = 0; h < 3; h++) {
    if (pc != PcState::Off && active[h]) {
      // For the CPU the warning comes after about 4 seconds (0.45 * 9) and the fire after 9.
      heat[h] += dt / HAZARD_T[h];
      if (heat[h] > 0.45f && !smellWarned[h]) {
        smellWarned[h] = true;
        NotifyAll(HAZARD_WARN[h], Color{255, 170, 80, 255});
      }
      if (heat[h] >= 1) {
        // Heating restarts from zero, so a hazard left in place ignites again after another full
        // period, without a second smell warning.
        heat[h] = 0;
        Ignite(h);
      }
    } else {
      heat[h] = std::fmax(0.0f, heat[h] - dt / 10);
      // The warning is rearmed only once the part has cooled completely, which takes up to 10
      // seconds.
      if (heat[h] == 0) smellWarned[h] = false;
    }
  }
}

static void Spread(float dt) {
  float interval = pc != PcState::Off ? 7.0f : 14.0f;
  if (spreadT + dt <= interval) {
    spreadT += dt;
    return;
  }
  spreadT = 0;
  // A copy, because AddFire may grow the vector and move its elements. The index range needs at
  // least one fire, which UpdateFires ensures before calling.
  Fire from = fires[GetRandomValue(0, (int)fires.size() - 1)];
  // A pick that is still too small uses up the interval. With power on, a new fire needs about 7
  // seconds to grow from 0.3 past 0.8.
  if (from.size <= 0.8f) return;
  float dx = GetRandomValue(-5, 5) / 10.0f;
  float dy = GetRandomValue(-8, 12) / 10.0f;
  float dz = GetRandomValue(-20, 20) / 10.0f;
  Vector3 at{Clamp(from.pos.x + dx, -2, 3.6f), Clamp(from.pos.y + dy, 1.4f, 15.5f), Clamp(from.pos.z + dz, -7.4f, 7.4f)};
  // Spots within 1.5 of a fire add nothing: an offset of (0.5, 1.2, 0.7) is only about 1.48 away.
  if (AddFire(at) && fires.size() == 4) NotifyAll("Огонь распространяется! Нужны огнетушители со стен!", MSG_FIRE);
}

void UpdateFires(float dt) {
  Hazards(dt);
  if (fires.empty()) {
    spreadT = 0;
    return;
  }
  // A booting machine is left alone here until it reaches Running.
  if (pc == PcState::Running) {
    pc = PcState::Error;
    pcErr = "ПОЖАР! Выключите питание и потушите огонь";
  }
  float rate = pc != PcState::Off ? 0.07f : 0.025f;
  for (Fire& f : fires) f.size = std::fmin(f.size + rate * dt, 1.2f);
  Spread(dt);
  for (Component& c : comps) {
    if (!c.installed || c.id == SideCover) continue;
    Vector3 centre = Vector3Scale(c.pos, 2);
    for (const Fire& f : fires)
      if (Vector3Distance(f.pos, centre) < 2.5f) c.dust = std::fmin(c.dust + dt * 0.02f * f.size, 1.0f);
  }
}

static bool EveryPartRemovedOnce() {
  for (const Component& c : comps)
    if (!c.removedOnce) return false;
  return true;
}

static void PowerAndBoot(float dt) {
  if (pc == PcState::Off) return;
  pcT += dt;
  // Checked ahead of the boot and crash rules, so pulling the power supply switches the machine
  // off from any powered state instead of reporting an error.
  if (!Has(Psu)) {
    pc = PcState::Off;
    NotifyAll("Компьютер обесточен — вынут блок питания!", MSG_BAD);
    return;
  }
  if (pc == PcState::Booting && pcT > 3.2f) {
    std::string r = Diagnose();
    if (!r.empty()) {
      pc = PcState::Error;
      pcErr = r;
      NotifyAll("Ошибка: " + r, MSG_BAD);
    } else {
      pc = PcState::Running;
      // The win is granted once, and its banner takes the place of the ordinary success notice.
      if (!won && EveryPartRemovedOnce()) {
        won = true;
        winBanner = 6;
      } else {
        NotifyAll("Компьютер работает! Сядьте за монитор на столе.", Color{120, 255, 140, 255});
      }
    }
  }
  if (pc == PcState::Running) {
    // Diagnosed on every running frame, so removing a required part stops the machine at once.
    std::string r = Diagnose();
    if (r.empty()) return;
    pc = PcState::Error;
    pcErr = "Критический сбой! " + r;
    NotifyAll("Сбой! Нельзя вынимать детали из работающего компьютера", MSG_BAD);
  }
}

static void Respawns(float dt) {
  for (int k = 0; k < EXT_SLOTS; k++) {
    if (extOnWall[k]) continue;
    extTimer[k] += dt;
    if (extTimer[k] > 30) extOnWall[k] = true;
  }
  for (int k = 0; k < DESKS; k++) {
    if (cupFull[k]) continue;
    cupTimer[k] += dt;
    if (cupTimer[k] > 20) cupFull[k] = true;
  }
  for (ToolSpawn& s : bench) {
    bool lying = false;
    for (const WorldItem& it : worldItems)
      if (it.id == s.id && Vector3Distance(it.pos, s.pos) <= 0.3f) lying = true;
    if (lying) {
      s.timer = 0;
    } else if (s.timer + dt > 15) {
      s.timer = 0;
      worldItems.push_back({nextUid++, s.id, s.pos});
    } else {
      s.timer += dt;
    }
  }
}

void UpdateWorld(float dt) {
  PowerAndBoot(dt);
  UpdateFires(dt);
  Respawns(dt);
}
