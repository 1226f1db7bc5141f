// The monitor pictures: the giant computer's screen (off, no signal, the boot checklist, the
// error page, the desktop) into screenRT, and the class desks' desktop into smallRT.
#include "desk/monitor.h"
#include <cmath>
#include <cstdio>
#include "core/actions.h"
#include "core/furniture.h"
#include "core/items.h"
#include "core/screen.h"
#include "core/sim.h"
#include "desk/apps.h"
#include "desk/os.h"
#include "render/fonts.h"
#include "render/targets.h"

// Paints up to two offscreen pictures per call, both laid out as 640 x 360. GiantPicture picks the
// first by a fixed precedence: power, then the graphics card, then the boot, error or desktop
// state. The boot list is rebuilt each time from the installed parts and the elapsed boot time.
// Both desktops go through DrawOS with input off, so painting a monitor never clicks anything.
const char* const BIOS_BANNER = "MegaBIOS v6.0   (c) 2026";

std::vector<BootLine> BootChecklist(float pcT) {
  int ram = 0;
  for (const Component& c : comps)
    if (c.id == ItemId::Ram && c.installed) ram++;
  char mem[96];
  // Each installed Ram part counts as 8 ГБ, so two give 16 ГБ; with none, the table below picks
  // its other text.
  std::snprintf(mem, sizeof mem, "Память ......................... %d ГБ", 8 * ram);
  bool cpu = Has(ItemId::Cpu), cooler = Has(ItemId::CpuCooler), ssd = Has(ItemId::Ssd), hdd = Has(ItemId::Hdd);
  // The graphics line can be fixed at OK because GiantPicture reaches the boot screen only with a
  // Gpu in place.
  BootLine all[7] = {
      {"Материнская плата ....... OK", true},
      {cpu ? "Процессор ..................... OK" : "Процессор ..................... НЕ НАЙДЕН", cpu},
      {ram > 0 ? std::string(mem) : "Память ......................... НЕ НАЙДЕНА", ram > 0},
      {cooler ? "Кулер ............................. OK" : "Кулер ............................. НЕ НАЙДЕН", cooler},
      {"Видеокарта ................... OK", true},
      {ssd ? "Диск C: (SSD) ............... OK" : "Диск C: (SSD) ............... НЕТ", ssd},
      {hdd ? "Диск D: (HDD) ............... OK" : "Диск D: (HDD) ............... НЕТ", hdd},
  };
  std::vector<BootLine> shown;
  // Line i appears once pcT passes 0.3 + 0.4 * i: at 1.0 two lines show, and the seventh comes
  // after 2.7, before the bar fills at 3.2.
  for (int i = 0; i < 7; i++)
    if (pcT > 0.3f + 0.4f * i) shown.push_back(all[i]);
  return shown;
}

static void GiantPicture(float t) {
  if (pc == PcState::Off) {
    DrawRectangleGradientV(0, 0, 640, 360, Color{22, 24, 30, 255}, Color{5, 5, 8, 255});
    return;
  }
  // Tested ahead of the state, so without the card boot, error and desktop are all hidden.
  if (!Has(ItemId::Gpu)) {
    ClearBackground(BLACK);
    float y = 150 + 40 * std::sin(t);
    DrawRectangleRoundedLinesEx(Rectangle{210, y, 220, 56}, 0.2f, 6, 2, Color{160, 160, 160, 255});
    TxtCenter("Нет сигнала", 320, y + 12, 28, Color{200, 200, 200, 255});
    return;
  }
  const Color grey{200, 200, 200, 255};
  if (pc == PcState::Booting) {
    ClearBackground(BLACK);
    OsText(BIOS_BANNER, 20, 14, 24, grey);
    std::vector<BootLine> lines = BootChecklist(pcT);
    for (int i = 0; i < (int)lines.size(); i++)
      OsText(lines[i].text, 20, 56 + 32.0f * i, 22, lines[i].ok ? grey : Color{230, 41, 55, 255});
    DrawRectangleRec(Rectangle{20, 318, 600, 14}, Color{40, 40, 40, 255});
    DrawRectangleRec(Rectangle{20, 318, 600 * std::fmin(pcT / 3.2f, 1.0f), 14}, Color{80, 160, 255, 255});
  } else if (pc == PcState::Error) {
    ClearBackground(Color{20, 60, 160, 255});
    DrawTextEx(fontBig, ":(", Vector2{40, 30}, 90, 0.5f, WHITE);
    OsText("На компьютере возникла проблема", 40, 140, 28, WHITE);
    OsText(pcErr, 40, 185, 24, Color{255, 230, 150, 255});
    OsText("Выключите компьютер и исправьте ошибку.", 40, 300, 22, Color{220, 230, 255, 255});
  } else {
    DrawOS(Rectangle{0, 0, 640, 360}, false, screen == Screen::Desk && osMachine == 0, true);
  }
}

void RenderMonitor(float t) {
  BeginTextureMode(screenRT);
  GiantPicture(t);
  EndTextureMode();
  bool anyOn = false;
  // Index 0 is the giant computer, so the scan starts at 1. One shared picture serves every class
  // desk; with none on, smallRT is left as it was.
  for (int k = 1; k < DESKS; k++) anyOn = anyOn || smallOn[k];
  if (!anyOn) return;
  BeginTextureMode(smallRT);
  DrawOS(Rectangle{0, 0, 640, 360}, false, false, false);
  EndTextureMode();
}
