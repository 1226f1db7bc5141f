// The entry point: start-up in its fixed order, the frame loop with the screen machine, shut-down.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "raylib.h"
#include "raymath.h"
#include "core/actions.h"
#include "core/camera.h"
#include "core/firefx.h"
#include "core/furniture.h"
#include "core/input.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/level.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/sim.h"
#include "core/sound.h"
#include "core/target.h"
#include "core/toast.h"
#include "desk/monitor.h"
#include "desk/os.h"
#include "desk/race.h"
#include "desk/snake.h"
#include "main/logo.h"
#include "main/menus.h"
#include "main/screens.h"
#include "multiplayer/admin.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "net/transport.h"
#include "render/computer.h"
#include "render/fonts.h"
#include "render/hand.h"
#include "render/itemmodels.h"
#include "render/labels.h"
#include "render/lighting.h"
#include "render/models.h"
#include "render/players.h"
#include "render/post.h"
#include "render/prims.h"
#include "render/room.h"
#include "render/station.h"
#include "render/targets.h"
#include "ui/editors.h"
#include "ui/hud.h"
#include "ui/inventory.h"
#include "ui/objectives.h"
#include "ui/skin.h"

// Centre of the wall screen's casing. Its 0.5 depth puts the front face at z -29.5; Draw3DPass
// places the picture at -29.49, just in front, so the two surfaces do not flicker.
static const Vector3 WALL_MON{0, 12, -29.75f};

// With KELVADRA_TICKS set, every frame prints one line for the window tests to count frames
// and game time by, and online to see the other players move.
static bool sTickLog = false;
// Test hook: KELVADRA_DESK=N seats the player at desk N (0 the workshop desk, with the giant
// computer running) after half a second of play; KELVADRA_NO_GPU=1 takes its graphics card out.
static int sDeskHook = -1;
static bool sNoGpuHook = false;

// Counts frames spent in play while the hook is pending and acts on the 30th. It runs at the top
// of Frame, before frameScreen is taken, so the rest of that frame already sees the new screen.
static void SeatFromEnvironment() {
  static int playFrames = 0;
  if (sDeskHook < 0 || screen != Screen::Playing) return;
  if (++playFrames < 30) return;  // the test first sees play begin
  int k = sDeskHook;
  // Cleared before sitting down, so the hook fires once and a player who stands up is not seated
  // again.
  sDeskHook = -1;
  if (sNoGpuHook)
    for (Component& c : comps)
      if (c.id == ItemId::Gpu) c.installed = false;
  // The machine is switched on before the player sits, because DeskRules runs later in the same
  // frame and stands up anyone whose computer has no power.
  if (k == 0)
    pc = PcState::Running;
  else if (k < DESKS)
    smallOn[k] = true;
  SitDown(k);
}
static long sFrame = 0;

// Needs an open window, since it creates GPU objects. Bilinear filtering smooths the picture where
// it is drawn at another size.
static RenderTexture2D MakeTarget(int w, int h) {
  RenderTexture2D rt = LoadRenderTexture(w, h);
  SetTextureFilter(rt.texture, TEXTURE_FILTER_BILINEAR);
  return rt;
}

// False when no window could be made; nothing may touch the GPU then.
static bool OpenWindow() {
  // raylib reads these flags while creating the window, so they must be set before InitWindow.
  SetConfigFlags(FLAG_WINDOW_RESIZABLE | FLAG_VSYNC_HINT | FLAG_MSAA_4X_HINT);
  InitWindow(1280, 720, "Kelvadra");
  if (!IsWindowReady()) return false;
  // Escape would otherwise close the program, while here it opens the pause menu and leaves
  // screens.
  SetExitKey(0);
  return true;
}

// The window comes first because textures, fonts and render targets need its OpenGL context; a
// failure there returns before anything else is touched. Settings are loaded before the fullscreen
// flag is read, and the world is built before it is reset.
static bool StartUp() {
  if (!OpenWindow()) return false;
  Image logo = LoadImageFromMemory(".png", ICON_PNG, ICON_PNG_SIZE);
  logoTex = LoadTextureFromImage(logo);
  // The pixels have been uploaded to the GPU by now, so the copy in main memory can go.
  UnloadImage(logo);
  SetTextureFilter(logoTex, TEXTURE_FILTER_BILINEAR);
  SetTargetFPS(144);
  LoadSettings();
  if (gSet.fullscreen) ToggleBorderlessWindowed();
  LoadFonts();
  screenRT = MakeTarget(640, 360);
  BakeLabels();
  smallRT = MakeTarget(640, 360);
  boardRT = MakeTarget(1280, 435);
  // Twice the 728 x 448 at which the typing window draws it, so the picture stays sharp when the
  // desktop is scaled up.
  snake3dRT = MakeTarget(1456, 896);
  BakeRaceBillboards();
  net::Startup();
  InitGraphics();
  InitAudioDevice();
  // Remembered because a machine may have no sound device; ShutDown closes the device just when
  // this is true.
  audioOk = IsAudioDeviceReady();
  MakeSounds();
  LoadModels();
  playerRT = MakeTarget(280, 360);
  LoadHostKey();
  BuildLevel();
  LoadProfile();
  EnsureToken();
  LoadBans();
  ResetWorld();
  ResetLocal();
  return true;
}

// Undoes start-up from the outside in: the session ends while the network still works, the sound
// is freed before its device closes, and the render targets go before CloseWindow destroys the
// OpenGL context.
static void ShutDown() {
  LeaveOnline();
  net::Shutdown();
  UnloadRenderTexture(screenRT);
  UnloadRenderTexture(smallRT);
  if (exitShotReady) UnloadSound(exitShot);
  if (audioOk) CloseAudioDevice();
  CloseWindow();
}

// Closing the inventory puts an item held on the mouse back; nothing is lost.
static void CloseInventory() {
  ReturnCursorStack();
  SetScreen(Screen::Playing);
}

static void PlayingInput(float dt) {
  UpdatePlayer(dt);
  if (KeyPressed(KEY_V) || KeyPressed(KEY_F5)) {
    thirdPerson = !thirdPerson;
    // Reset on each switch, in both directions. CameraAndInteraction adds this same distance to
    // the reach, so the two stay in step.
    tpDist = 0.5f;
  }
  if (KeyPressed(KEY_B)) ToggleSuper();
  // One chain, so a single frame opens at most one screen: P wins over Escape, and Escape over Tab
  // or I. For a client P ends the chain too, with just a message.
  if (KeyPressed(KEY_P)) {
    if (netMode == NetMode::Client) {
      Toast("Панель админа есть только у админа сервера", Color{200, 200, 210, 255});
    } else {
      screen = Screen::AdminPanel;
      CaptureCursor(false);
    }
  } else if (KeyPressed(KEY_ESCAPE)) {
    screen = Screen::Pause;
    CaptureCursor(false);
  } else if (KeyPressed(KEY_TAB) || KeyPressed(KEY_I)) {
    screen = Screen::Inventory;
    CaptureCursor(false);
  }
}

// The switch reads screen once, so a key that changes it is not handled again by the new screen:
// the Escape that opens the pause menu does not also close it in the same frame.
static void ScreenInput(float dt) {
  switch (screen) {
    case Screen::Playing: PlayingInput(dt); break;
    case Screen::Inventory:
      if (KeyPressed(KEY_ESCAPE) || KeyPressed(KEY_TAB) || KeyPressed(KEY_I)) CloseInventory();
      break;
    case Screen::Pause:
      if (KeyPressed(KEY_ESCAPE)) SetScreen(Screen::Playing);
      break;
    case Screen::Desk:
      UpdateOS(dt);
      if (KeyPressed(KEY_ESCAPE)) SetScreen(Screen::Playing);
      break;
    default: break;
  }
}

// A host simulates on every screen, because other players go on while it is in a menu. Offline,
// the world stands still in the pause menu. A client does not run UpdateWorld and just advances
// the boot timer here.
static void WorldTick(float dt) {
  if (netMode == NetMode::Host) {
    UpdateWorld(dt);
  } else if (netMode == NetMode::Offline) {
    // Play, inventory and desk are judged by the screen at the frame's start, so the frame that
    // opens the pause menu still ticks the world once and the one that closes it does not. The
    // main menu is judged by the current screen.
    if (frameScreen == Screen::Playing || frameScreen == Screen::Inventory || frameScreen == Screen::Desk ||
        screen == Screen::MainMenu)
      UpdateWorld(dt);
  } else if (pc == PcState::Booting) {
    pcT += dt;
  }
}

static void AnimateWorld(float dt) {
  // 900 degrees per second; wrapping at 360 keeps the angle small, so float precision does not
  // fade over a long session.
  if (pc != PcState::Off) fanAngle = std::fmod(fanAngle + 900 * dt, 360.0f);
  for (int k = 0; k < 20; k++) {
    float to = boxWantOpen[k] ? 1.0f : 0.0f;
    float step = 2.5f * dt;
    float v = boxOpen[k];
    // Moves towards the goal by at most one step without passing it: at 0.95 with a step of 0.1
    // the lid stops at 1. A full swing takes 1 / 2.5 = 0.4 seconds.
    v = v < to ? std::fmin(v + step, to) : std::fmax(v - step, to);
    boxOpen[k] = Clamp(v, 0, 1);
  }
}

static void TickTimers(float dt) {
  TickToasts(dt);
  winBanner = std::fmax(winBanner - dt, 0.0f);
  heldNameT = std::fmax(heldNameT - dt, 0.0f);
  switchAnim = std::fmax(switchAnim - 5 * dt, 0.0f);
}

// Settings and controls can be opened from two places. backScreen tells which, so they keep the
// orbiting view behind them from the main menu and the player's view from the pause menu.
static bool UsesMenuCamera() {
  return screen == Screen::MainMenu ||
         ((screen == Screen::Settings || screen == Screen::Controls) && backScreen == Screen::MainMenu);
}

// Run whenever play is not on screen, so that the last target, hints and work progress do not
// linger behind a menu.
static void ClearInteraction() {
  target = Target{TargetKind::None, -1, -1};
  hint.clear();
  hint2.clear();
  workProgress = 0;
  working = false;
}

static Camera3D CameraAndInteraction(float dt, bool menuCam) {
  if (menuCam) {
    ClearInteraction();
    return MenuCamera(dt);
  }
  Camera3D cam = thirdPerson ? ThirdPersonCamera(dt) : PlayerCamera();
  if (screen != Screen::Playing) {
    ClearInteraction();
  } else if (thirdPerson) {
    // The ray starts at the camera behind the player, so the reach grows by that distance: with
    // tpDist 4 it is 12 units, against 8 in first person.
    Ray ray{cam.position, Vector3Normalize(Vector3Subtract(cam.target, cam.position))};
    UpdateInteraction(dt, ray, tpDist + 8);
  } else {
    UpdateInteraction(dt, Ray{cam.position, Forward3()}, 8);
  }
  return cam;
}

// Draws into textures, so it runs before BeginDrawing starts the window's own frame. The race
// follows the desktop's open app, and the board's flag is true for the first half of each second
// while the chalkboard is open, which makes it blink.
static void OffscreenPictures(bool menuCam) {
  RenderSnake3D();
  if (os.app == AppId::Racing)
    RenderRace3D(race);
  else if (os.app == AppId::TypingRace)
    RenderRace3D(typing.race);
  RenderBoard(screen == Screen::Chalkboard && std::fmod(gTime, 1.0) < 0.5);
  RenderMonitor((float)gTime);
  // Full-window screens skip the 3D pass, so the shadow map would go unused there.
  if (!IsFullWindow(screen)) RenderShadowMap(!menuCam);
}

// The frame's pointer on the desk overlay's coffee button, decided before the desktop's click.
static bool sOverCoffee = false;

static void DrawFullWindowScreen() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  switch (screen) {
    case Screen::Desk: {
      ClearBackground(BLACK);
      Rectangle area = DeskArea(w, h);
      // The overlay's coffee button lies over the desktop: a click on it is not the desktop's.
      sOverCoffee = CoffeeTakesClick(GetMousePosition(), w, area, os.app >= 0);
      // The desktop gets clicks just when the coffee button does not claim them. The answer is
      // kept so that DrawDeskOverlay, later in this frame, acts on the same decision.
      DrawOS(area, !sOverCoffee, false, osMachine == 0);
      break;
    }
    case Screen::SkinSelect: DrawSkinScreen(); break;
    case Screen::NameEntry:
      if (DrawNameScreen()) ConfirmName();
      break;
    case Screen::HostSetup: DrawHostScreen(); break;
    case Screen::JoinSetup: DrawJoinScreen(); break;
    case Screen::Connecting: DrawConnectingScreen(); break;
    default: break;
  }
}

// Flat drawing that projects world points through cam, so it belongs after EndMode3D. The player's
// own tag appears in third person alone, and a crouching player's tag sits lower, at 1.9 instead
// of 2.7.
static void DrawNameTags(const Camera3D& cam) {
  if (thirdPerson)
    DrawNameTag(Vector3Add(P.pos, {0, P.crouch ? 1.9f : 2.7f, 0}), gName, gSkin, netMode == NetMode::Host, cam,
                myPowers != 0);
  for (const NetPlayer& np : netPlayers) {
    if (!NetPlayerShown(np)) continue;
    Vector3 at = Vector3Add(np.drawPos, {0, (np.flags & PFlag::Crouch) ? 1.9f : 2.7f, 0});
    DrawNameTag(at, np.name, np.skin, (np.flags & PFlag::Admin) != 0, cam, (np.flags & PFlag::Powers) != 0);
  }
}

static void Draw3DPass(const Camera3D& cam, bool menuCam, float dt) {
  bool litPath = gSet.niceGfx && litReady;
  const Slot& held = inv[sel];
  // Without the lit path the flashlight casts no real light, so holding it switched on brightens
  // the scene by 12% instead. The value goes back to 1 after the pass so that later drawing is
  // unaffected.
  gBoost = (!menuCam && held.id == Flashlight && flashOn && !litPath) ? 1.12f : 1.0f;
  if (litPath) ClearBackground(Color{23, 25, 33, 255});
  BeginMode3D(cam);
  gMenuShow = menuCam;
  // Settings and controls can show the menu scene too; clearing the hover there stops it from
  // keeping a button that is no longer on screen.
  if (screen != Screen::MainMenu) gMenuHover = -1;
  BeginLit(cam, screen == Screen::Playing && !menuCam);
  DrawRoom(false);
  for (int i = 0; i <= 12; i++) DrawStation(i);
  DrawClassroom(false);
  DrawBox(WALL_MON, {26, 14.6f, 0.5f}, Color{20, 20, 24, 255});
  DrawBox({0, 4.5f, -29.65f}, {4, 0.4f, 0.3f}, Color{30, 30, 34, 255});
  DrawLabel(screenRT, {0, 12.1f, -29.49f}, {0, 0, 1}, 25, 14.06f, true);
  DrawComputer();
  DrawWorldItems();
  if (menuCam) {
    DrawMenuZubbik(cam);
    DrawHighlights(screen == Screen::Playing);
    DrawGlows(cam);
    DrawFireFX(cam);
  } else {
    if (thirdPerson) DrawPlayerModel();
    DrawNetPlayers(dt);
    DrawHighlights(screen == Screen::Playing);
    DrawGlows(cam);
    DrawFireFX(cam);
    if (!thirdPerson) DrawHeldItem(cam.position);
  }
  // A shader still active here is ended before the 3D mode closes, or the flat drawing that
  // follows would go through it.
  if (gShaderOn) {
    EndShaderMode();
    gShaderOn = false;
  }
  EndMode3D();
  gBoost = 1;
  // PostProcess comes first in the test so that it runs on every path. Where it returns false, the
  // lit path gets a plain vignette, drawn 10% past each edge: a 1280-wide window gets a quad from
  // -128 with width 1536.
  if (!PostProcess() && litPath) {
    float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
    DrawTexturePro(vignetteTex, {0, 0, 256, 256}, {-0.1f * w, -0.1f * h, 1.2f * w, 1.2f * h}, {0, 0}, 0, WHITE);
  }
  // Tags come after post-processing, so its effects do not touch their text.
  if (!menuCam) DrawNameTags(cam);
}

// Play and the inventory draw the toasts under their objectives, the desk overlay its newest
// one; every other screen shows them over itself in the same place.
static bool DrawsOwnToasts(Screen s) { return s == Screen::Playing || s == Screen::Inventory || s == Screen::Desk; }

static void Draw2DLayer() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  Screen drawn = screen;  // a screen may switch away while it draws
  switch (screen) {
    case Screen::MainMenu: DrawMainMenu(); break;
    case Screen::Pause: DrawPauseMenu(); break;
    case Screen::Playing: DrawHud(); break;
    case Screen::Settings:
      DrawRectangle(0, 0, (int)w, (int)h, Color{0, 0, 0, 140});
      DrawSettingsScreen();
      break;
    case Screen::Controls:
      DrawRectangle(0, 0, (int)w, (int)h, Color{0, 0, 0, 140});
      DrawHelpScreen();
      break;
    case Screen::Inventory:
      DrawObjectives();
      DrawInventoryScreen();
      break;
    case Screen::Desk: DrawDeskOverlay(sOverCoffee); break;
    case Screen::AdminPanel: DrawAdminPanel(); break;
    case Screen::Bans: DrawBansScreen(); break;
    case Screen::PlayerPanel: DrawPlayerPanel(); break;
    case Screen::Notebook: DrawNotebookScreen(); break;
    case Screen::Chalkboard: DrawBoardScreen(); break;
    default: break;
  }
  // Uses the screen that was drawn, not the current one: choosing "Продолжить" in the pause menu
  // switches to play during the draw, and testing the new screen would lose the toasts for a
  // frame.
  if (!DrawsOwnToasts(drawn)) DrawToasts();
  if (gSet.showFps) TxtShadow(TextFormat("FPS: %d", GetFPS()), w - 110, h - 34, 22, Color{120, 255, 120, 255});
}

// State first, picture second: network, solids, input, world, animation and timers, then the
// camera, the offscreen textures and the window. Drawing also handles button clicks, so screen can
// change during it, and the next frame picks that up.
static void Frame() {
  // A stall of two seconds counts as 0.05, so movement and timers do not leap after a hitch.
  float dt = std::fmin(GetFrameTime(), 0.05f);
  gTime += dt;
  // A negative exitTime means that no exit is running. The flag lets the shot sound once although
  // the condition stays true, at the same 0.65 seconds where DrawExitFade begins its flash.
  if (exitTime >= 0) {
    exitTime += dt;
    if (exitTime >= 0.65f && !exitShotPlayed) {
      exitShotPlayed = true;
      if (exitShotReady) PlayNamed(exitShot, "exit");
    }
  }
  SeatFromEnvironment();
  // Taken before the network and input steps, which may switch the screen; WorldTick and the
  // editors use it to know where the frame began.
  frameScreen = screen;
  NetUpdate(dt);
  RebuildSolids();
  ScreenInput(dt);
  WorldTick(dt);
  // Cleared before the fire effects update, so leaving play in the middle of a spray ends it in
  // this frame.
  if (screen != Screen::Playing) spraying = false;
  UpdateFireFX(dt, screen == Screen::Playing);
  AnimateWorld(dt);
  // Refilled before DeskRules, so unlimited energy cannot run out at a desk. A client's own
  // superOn does not count; it needs the Energy power.
  if ((netMode != NetMode::Client && superOn) || (myPowers & Power::Energy)) P.energy = 1;
  if (screen == Screen::Desk) DeskRules(dt);
  TickTimers(dt);
  bool menuCam = UsesMenuCamera();
  Camera3D cam = CameraAndInteraction(dt, menuCam);
  ApplyModelPrograms();
  OffscreenPictures(menuCam);
  EditorsBeginFrame(frameScreen);
  BeginDrawing();
  ClearBackground(Color{30, 32, 38, 255});
  if (IsFullWindow(screen))
    DrawFullWindowScreen();
  else
    Draw3DPass(cam, menuCam, dt);
  Draw2DLayer();
  DrawExitFade();
  EndDrawing();
  if (sTickLog) {
    std::printf("tick %ld %.4f %d", ++sFrame, gTime, (int)screen);
    // Online, then each other player shown and where: p<id>:<x>:<z>.
    for (const NetPlayer& np : netPlayers)
      if (NetPlayerShown(np)) std::printf(" p%d:%.2f:%.2f", np.id, np.pos.x, np.pos.z);
    std::printf("\n");
    // Output to a pipe is buffered, so each line is flushed for a reader that follows the game
    // live.
    std::fflush(stdout);
  }
}

int main() {
  // The variable's presence is what counts; even an empty value turns the log on.
  sTickLog = std::getenv("KELVADRA_TICKS") != nullptr;
  gSoundLog = sTickLog;
  if (!StartUp()) {
    std::fprintf(stderr, "no display / OpenGL 3.3 not available\n");
    return 1;
  }
  OpenScreenFromEnvironment();  // test hook; unset for players
  // Test hook: KELVADRA_BOARD seeds the chalkboard's text for the window tests.
  if (const char* board = std::getenv("KELVADRA_BOARD")) boardText = board;
  // Text that is not a number gives 0 and so seats the player at the workshop desk; a negative
  // number leaves the hook off.
  if (const char* desk = std::getenv("KELVADRA_DESK")) sDeskHook = std::atoi(desk);
  sNoGpuHook = std::getenv("KELVADRA_NO_GPU") != nullptr;
  bool closing = WindowShouldClose();
  // quitGame, raised by a drawing step such as DrawExitFade, ends the loop after the whole frame
  // is done, so ShutDown does not run in the middle of drawing.
  while (!closing && !quitGame) {
    Frame();
    closing = WindowShouldClose();
  }
  ShutDown();
  return 0;
}
