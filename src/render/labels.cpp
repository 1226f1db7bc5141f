// The label textures baked once at start-up: case and part labels, posters, signs, drawer labels,
// station numbers and the race billboards.
#include "render/labels.h"
#include <cstdio>
#include "core/furniture.h"
#include "render/prims.h"

// Turns fixed texts into GPU textures at start-up, so that drawing code can reuse them instead of
// laying out text again. The globals begin as zeroed handles and become usable once the two bake
// functions have filled them through MakeLabel. Both need a live graphics context and should run
// once, because assigning over a handle does not free the old texture.
RenderTexture2D lblCase{}, lblPsu{}, lblGpu{}, lblHdd{}, lblSsd{}, lblCpu{}, lblMb{};
RenderTexture2D lblPoster1{}, lblPoster2{}, lblBench{}, lblShelf{}, lblExit{}, lblExt{};
RenderTexture2D lblBox[4]{};
// Thirteen slots let a station number index directly, without subtracting one; slot 0 keeps its
// zero id.
RenderTexture2D lblNum[13]{};
RenderTexture2D lblRace[6]{};

static Color Rgb(unsigned char r, unsigned char g, unsigned char b) { return Color{r, g, b, 255}; }

void BakeLabels() {
  // Zero alpha leaves only the lettering visible, so the surface behind the label shows through.
  const Color clear{0, 0, 0, 0};
  lblCase = MakeLabel("MEGA PC", 256, 64, clear, Rgb(220, 225, 235), 44);
  lblPsu = MakeLabel("MEGA POWER\n850 Вт  80+ GOLD", 256, 128, Rgb(230, 190, 40), Rgb(30, 30, 30), 34);
  lblGpu = MakeLabel("MEGAFORCE  RTX 9090", 512, 40, clear, Rgb(230, 230, 235), 30);
  lblHdd = MakeLabel("MegaDisk\n2 ТБ  7200 об/мин", 256, 128, Rgb(235, 238, 242), Rgb(30, 70, 150), 30);
  lblSsd = MakeLabel("SSD 512 ГБ", 192, 64, Rgb(40, 40, 48), Rgb(220, 220, 230), 30);
  lblCpu = MakeLabel("MegaCore\ni9\n4.5 ГГц", 128, 128, Rgb(200, 200, 205), Rgb(40, 40, 50), 26);
  lblMb = MakeLabel("MEGA-BOARD Z990", 512, 64, clear, Rgb(230, 230, 235), 44);
  lblPoster1 = MakeLabel("МАСТЕРСКАЯ\nKelvadra", 512, 256, Rgb(40, 90, 170), Rgb(255, 255, 255), 44);
  lblPoster2 = MakeLabel("ВНИМАНИЕ!\nПеред разборкой\nвыключи питание", 512, 256, Rgb(220, 170, 30),
                         Rgb(30, 30, 30), 44);
  lblBench = MakeLabel("ИНСТРУМЕНТЫ", 512, 100, Rgb(60, 45, 30), Rgb(255, 220, 150), 64);
  lblShelf = MakeLabel("ЗАПЧАСТИ", 512, 90, Rgb(60, 65, 75), Rgb(255, 255, 255), 60);
  lblExit = MakeLabel("ВЫХОД", 256, 92, Rgb(20, 140, 60), Rgb(255, 255, 255), 64);
  lblExt = MakeLabel("ОГНЕТУШИТЕЛЬ", 512, 128, Rgb(200, 30, 30), Rgb(255, 255, 255), 60);
  // The slot follows the index in BOX_NAMES, so reordering those names moves the drawer texts with
  // them.
  for (int k = 0; k < 4; k++) lblBox[k] = MakeLabel(BOX_NAMES[k], 256, 96, Rgb(236, 226, 196), Rgb(60, 45, 30), 46);
  // Station 0, the workshop desk, has no number plate.
  for (int i = 1; i <= 12; i++) {
    // The longest text, "№12", takes 6 bytes in UTF-8: three for the sign, two digits and the
    // terminator.
    char num[16];
    std::snprintf(num, sizeof num, "№%d", i);
    lblNum[i] = MakeLabel(num, 128, 52, Rgb(30, 30, 36), Rgb(255, 220, 120), 40);
  }
}

// Slots 0 and 1 are long strips 1024 pixels wide; slots 2 to 5 share a 4:1 shape (512 by 128).
void BakeRaceBillboards() {
  const Color white = Rgb(255, 255, 255);
  lblRace[0] = MakeLabel("МЕГА ГРАН-ПРИ", 1024, 96, Rgb(200, 30, 30), white, 76);
  lblRace[1] = MakeLabel("ПИТ-ЛЕЙН — БОКСЫ КОМАНД", 1024, 136, Rgb(30, 32, 40), Rgb(255, 220, 100), 68);
  lblRace[2] = MakeLabel("MegaOS", 512, 128, Rgb(30, 80, 160), white, 90);
  lblRace[3] = MakeLabel("MegaCore i9", 512, 128, Rgb(240, 240, 245), Rgb(30, 40, 60), 80);
  lblRace[4] = MakeLabel("MEGAFORCE RTX", 512, 128, Rgb(20, 20, 24), Rgb(120, 230, 80), 72);
  lblRace[5] = MakeLabel("ЗУББИКИ РЕЙСИНГ", 512, 128, Rgb(250, 190, 30), Rgb(30, 30, 30), 64);
}
