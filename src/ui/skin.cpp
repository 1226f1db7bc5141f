// The skin screen (eight cards, arrows, a turning preview) and the name screen, through which
// every game starts and the pause menu changes the character.
#include "ui/skin.h"
#include <cmath>
#include "rlgl.h"
#include "core/input.h"
#include "core/items.h"
#include "core/screen.h"
#include "core/settings.h"
#include "render/fonts.h"
#include "render/lighting.h"
#include "render/prims.h"
#include "render/skins.h"
#include "render/zubbik.h"
#include "ui/textinput.h"
#include "ui/widgets.h"


// Runs the skin and name screens, each call drawing one frame and reading its input in the same
// pass. DrawSkinScreen changes gSkin and moves screen forward or back; DrawNameScreen edits gName
// and reports confirmation through its result, leaving the next step to its caller. Both show the
// chosen creature through DrawPreview, which supplies a camera to DrawCreatureOnDisc. That
// function changes global lighting and pose settings, so it puts them back before returning.
void DrawCreatureOnDisc(const Camera3D& cam, int skinNo, ItemId held, float turnDeg, bool powerRing) {
  const Skin& skin = SkinAt(skinNo);
  BeginMode3D(cam);
  // The preview stands at the world's origin, inside the giant computer's footprint: the
  // shadow map would darken it with the case, so it is lit without it.
  bool realShadows = gRealShadows;
  gRealShadows = false;
  BeginLit(cam, false);
  DrawCylinderEx(Vector3{0, -0.15f, 0}, Vector3{0, 0, 0}, 1, 1, 40, Mul(Color{50, 55, 70, 255}, 1));
  DrawCylinderWiresEx(Vector3{0, 0, 0}, Vector3{0, 0.01f, 0}, 1, 1, 40, Mul(skin.body, 1));
  if (powerRing) DrawCylinderWiresEx(Vector3{0, 0.02f, 0}, Vector3{0, 0.03f, 0}, 1.1f, 1.1f, 40, Color{255, 90, 60, 254});
  // The pose globals overridden next are shared state, so they are captured first and handed back
  // after the draw; an override placed above this line would be captured with them.
  ZubbikSteer steer = CaptureSteer();
  gZubbikFull = true;
  gSitPose = false;
  gNailGun = false;
  gZubbikAngry = 0;
  // Keeps the rotation to the creature: the disc is drawn before it, and the pop stops the turn
  // from reaching later drawing.
  rlPushMatrix();
  rlRotatef(turnDeg, 0, 1, 0);
  DrawZubbik(skinNo, 4 * std::sin(2 * (float)gTime), held, 0, false);
  rlPopMatrix();
  RestoreSteer(steer);
  // The shader has to end here, or the flat interface drawn next would go through it as well.
  // Clearing the flag records that it is no longer active.
  if (gShaderOn) {
    EndShaderMode();
    gShaderOn = false;
  }
  gRealShadows = realShadows;
  EndMode3D();
}

void DrawPreview() {
  Camera3D cam{};
  cam.position = Vector3{0, 1.6f, 5.5f};
  cam.target = Vector3{0, 0.9f, 0};
  cam.up = Vector3{0, 1, 0};
  cam.fovy = 45;
  cam.projection = CAMERA_PERSPECTIVE;
  // The sine swings the creature 50 degrees to either side in about 7.9 s, so it never turns its
  // back.
  DrawCreatureOnDisc(cam, gSkin, Hand, 50 * std::sin(0.8f * (float)gTime), false);
}

static void Title(const char* text, float cx, float h) {
  TxtShadow(text, cx - TxtWidth(text, 48) / 2, 0.04f * h, 48, Color{255, 220, 100, 255});
}

// In C++ the remainder of a negative number is negative, hence the added count: with eight skins,
// stepping back from 0 gives -1, then 7.
static void StepSkin(int by) { gSkin = ((gSkin + by) % SKIN_COUNT + SKIN_COUNT) % SKIN_COUNT; }

static void DrawSkinCards(float w, float h) {
  float y = 0.84f * h;
  Vector2 m = GetMousePosition();
  for (int i = 0; i < SKIN_COUNT; i++) {
    const Skin& s = SKINS[i];
    // Eight 88 px cards at a pitch of 96 span 7 * 96 + 88 = 760 px, the width used to centre the
    // row.
    float xi = (w - 760) / 2 + 96.0f * i;
    Rectangle r{xi, y, 88, 84};
    bool hot = CheckCollisionPointRec(m, r);
    bool chosen = i == gSkin;
    Color fill = chosen ? Color{70, 80, 110, 255} : hot ? Color{45, 50, 66, 240} : Color{30, 34, 46, 230};
    DrawRectangleRounded(r, 0.15f, 6, fill);
    if (chosen)
      DrawRectangleRoundedLinesEx(r, 0.15f, 6, 3, Color{255, 210, 80, 255});
    else
      DrawRectangleRoundedLinesEx(r, 0.15f, 6, 1, Color{80, 86, 100, 255});
    int fx = (int)(xi + 44), fy = (int)y;
    DrawCircle(fx, fy + 42, 17, s.body);
    DrawCircle(fx, fy + 24, 12, Color{255, 214, 180, 255});
    DrawCircle(fx, fy + 14, 8, s.hair);
    TxtCenter(s.name, xi + 44, y + 60, 18, WHITE);
    if (hot && MousePressed(MOUSE_BUTTON_LEFT)) gSkin = i;
  }
}

void DrawSkinScreen() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight(), cx = w / 2;
  DrawUiBackground(w, h);
  DrawPreview();
  Title("Выберите своего зуббика", cx, h);
  const Skin& skin = SkinAt(gSkin);
  TxtCenter(skin.name, cx, 0.71f * h, 40, WHITE);
  TxtCenter(skin.desc, cx, 0.71f * h + 46, 22, Color{200, 210, 230, 255});

  bool prev = Button(Rectangle{cx - 300, 0.38f * h, 64, 64}, "<");
  bool next = Button(Rectangle{cx + 236, 0.38f * h, 64, 64}, ">");
  if (prev || KeyPressed(KEY_LEFT) || KeyPressed(KEY_A)) StepSkin(-1);
  if (next || KeyPressed(KEY_RIGHT) || KeyPressed(KEY_D)) StepSkin(1);
  DrawSkinCards(w, h);

  float y = h - 80;
  // The return makes Back win when Enter is pressed in the same frame.
  if (Button(Rectangle{30, y, 180, 56}, "Назад") || KeyPressed(KEY_ESCAPE)) {
    screen = skinFromPause ? Screen::Pause : Screen::MainMenu;
    return;
  }
  if (Button(Rectangle{w - 210, y, 180, 56}, "Далее") || KeyPressed(KEY_ENTER) || KeyPressed(KEY_KP_ENTER)) {
    // A and D step through the skins here and also count as typed characters; without draining
    // them they would turn up in the name field.
    DrainTypedChars();
    screen = Screen::NameEntry;
  }
}

// Strips trailing spaces only; leading and inner ones stay. A name that is empty or all spaces
// falls back to the skin's name.
std::string ConfirmedName(const std::string& typed, int skin) {
  std::string name = typed;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) name = SkinAt(skin).name;
  return name;
}

// Edits a copy and writes it back each frame, so gName holds the raw input while typing, including
// trailing spaces.
void TypeName() {
  Field typed{gName, false, false, NAME_LEN_MAX};
  EditField(typed);
  gName = typed.text;
}

bool DrawNameScreen() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight(), cx = w / 2, yb = 0.72f * h;
  DrawUiBackground(w, h);
  DrawPreview();
  Title("Как зовут твоего зуббика?", cx, h);

  // Comes before the box is drawn, so a typed letter shows in the same frame.
  TypeName();

  Rectangle box{cx - 260, yb, 520, 64};
  DrawRectangleRounded(box, 0.2f, 8, Color{20, 24, 34, 240});
  DrawRectangleRoundedLinesEx(box, 0.2f, 8, 2, Color{255, 220, 100, 255});
  if (!gName.empty()) {
    TxtCenter(gName, cx, yb + 14, 32, WHITE);
    // The text is centred, so its right end is half its width from cx; the caret stands 4 px
    // beyond and is lit for the first half of each second.
    if (std::fmod(gTime, 1.0) < 0.5) DrawRectangle((int)(cx + TxtWidth(gName, 32) / 2 + 4), (int)yb + 16, 3, 32, WHITE);
  } else {
    TxtCenter("Напишите имя...", cx, yb + 14, 32, Color{120, 125, 140, 255});
  }
  const Skin& skin = SkinAt(gSkin);
  TxtCenter(std::string("Зуббик: ") + skin.name + "     Enter — продолжить", cx, yb + 78, 22,
            Color{200, 210, 230, 255});

  float y = h - 80;
  if (Button(Rectangle{30, y, 180, 56}, "Назад") || KeyPressed(KEY_ESCAPE)) {
    screen = Screen::SkinSelect;
    return false;
  }
  // True only in the frame of the confirming press. The name isn't tidied here, and an empty one
  // doesn't hold the player back.
  return Button(Rectangle{w - 250, y, 220, 56}, skinFromPause ? "Готово" : "Начать игру") || KeyPressed(KEY_ENTER) ||
         KeyPressed(KEY_KP_ENTER);
}
