// The lit and model programs with their uniforms, the post-processing programs, detail textures,
// glow and vignette sprites, the key light's shadow map and the opening of the lit pass.
#include "render/lighting.h"
#include <cmath>
#include <cstdlib>
#include <string>
#include "core/actions.h"
#include "core/camera.h"
#include "core/furniture.h"
#include "core/items.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/sim.h"
#include "raymath.h"
#include "render/computer.h"
#include "render/itemmodels.h"
#include "render/models.h"
#include "render/players.h"
#include "render/prims.h"
#include "render/room.h"
#include "render/shaders.h"
#include "render/station.h"
#include "rlgl.h"

Shader litShader{}, modelShader{};
bool litReady = false;
bool modelReady = false;
Texture2D detailA{}, detailB{};
Texture2D vignetteTex{};
Texture2D glowTex{};
RenderTexture2D shadowRT{};
bool shadowReady = false;
Matrix lightVP{};
bool gRealShadows = false;

Shader ppBright{}, ppBlur{}, ppFinal{};
bool ppReady = false;
int locBlurDir = -1, locBloomTex = -1, locPpTime = -1;

// Each lit program comes in four variants by what it computes: the shadow lookup, the
// flashlight block, both or neither. A frame binds the one that matches its shadow map and
// flashlight, so a switched-off feature costs no fragment work. litShader and modelShader are
// the variants bound last.
static const int LIT_SHADOW = 1, LIT_FLASH = 2, LIT_VARIANTS = 4;
static Shader litVariants[LIT_VARIANTS]{}, modelVariants[LIT_VARIANTS]{};
static int sBound = -1;
// Set from the environment: always bind the variant that holds every block, to compare its
// pictures and frame cost with the others.
static bool sOneProgram = false;

// The per-frame uniforms of both lit programs, in the order SetLitUniforms takes them; the lit
// variants' locations are cached, the model program's looked up each frame.
static const int LIT_UNIFORM_COUNT = 13;
static const char* const LIT_UNIFORMS[LIT_UNIFORM_COUNT] = {
    "viewPos", "lightCount", "lightPos", "lightCol", "flashPos", "flashDir", "flashOn",
    "fogColor", "fogDensity", "lightVP", "keyDir", "keyCol", "useShadow"};
static int litLocs[LIT_VARIANTS][LIT_UNIFORM_COUNT];

static const int SHADOW_SIZE = 4096;
static const int UNIT_SHADOW = 10, UNIT_DETAIL_A = 11, UNIT_DETAIL_B = 12;
static const Vector3 FOG_COLOR{23 / 255.0f, 25 / 255.0f, 33 / 255.0f};
static const float FOG_DENSITY = 0.011f;
static const Vector3 KEY_DIR{0.330446f, -0.901217f, 0.280379f};
static const Vector3 KEY_COL{0.56f, 0.53f, 0.48f};

// A failed build comes back as id 0 or as the dependency's default program.
static bool Built(const Shader& s) { return s.id != 0 && s.id != rlGetShaderIdDefault(); }

static void SetSamplerUnits(Shader s) {
  int units[3] = {UNIT_SHADOW, UNIT_DETAIL_A, UNIT_DETAIL_B};
  const char* names[3] = {"shadowMap", "detailA", "detailB"};
  for (int i = 0; i < 3; i++) SetShaderValue(s, GetShaderLocation(s, names[i]), &units[i], SHADER_UNIFORM_INT);
}

Image DetailImage(const char* path) {
  if (FileExists(path)) {
    Image img = LoadImage(path);
    // A file that does not decode takes the same fallback as a missing one.
    if (img.data != nullptr && img.width > 0 && img.height > 0) return img;
    UnloadImage(img);
  }
  return GenImageColor(4, 4, Color{128, 128, 128, 255});
}

Texture2D LoadDetail(const char* path) {
  Image img = DetailImage(path);
  Texture2D t = LoadTextureFromImage(img);
  UnloadImage(img);
  GenTextureMipmaps(&t);
  SetTextureFilter(t, TEXTURE_FILTER_TRILINEAR);
  SetTextureWrap(t, TEXTURE_WRAP_REPEAT);
  return t;
}

static Texture2D RadialSprite(int size, float density, Color inner, Color outer) {
  Image img = GenImageGradientRadial(size, size, density, inner, outer);
  Texture2D t = LoadTextureFromImage(img);
  UnloadImage(img);
  SetTextureFilter(t, TEXTURE_FILTER_BILINEAR);
  return t;
}

static void MakeShadowTarget() {
  shadowRT.id = rlLoadFramebuffer();
  if (shadowRT.id == 0) return;
  // Only the depth is drawn; the colour size tells the texture mode its viewport.
  shadowRT.texture.width = SHADOW_SIZE;
  shadowRT.texture.height = SHADOW_SIZE;
  shadowRT.depth.id = rlLoadTextureDepth(SHADOW_SIZE, SHADOW_SIZE, false);
  shadowRT.depth.width = SHADOW_SIZE;
  shadowRT.depth.height = SHADOW_SIZE;
  shadowRT.depth.mipmaps = 1;
  shadowRT.depth.format = 19;  // depth component, as the dependency's own depth textures
  rlFramebufferAttach(shadowRT.id, shadowRT.depth.id, RL_ATTACHMENT_DEPTH, RL_ATTACHMENT_TEXTURE2D, 0);
  shadowReady = shadowRT.depth.id != 0 && rlFramebufferComplete(shadowRT.id);
  rlDisableFramebuffer();
}

void InitGraphics() {
  ppBright = LoadShaderFromMemory(nullptr, PP_BRIGHT_FS);
  ppBlur = LoadShaderFromMemory(nullptr, PP_BLUR_FS);
  ppFinal = LoadShaderFromMemory(nullptr, PP_FINAL_FS);
  ppReady = Built(ppBright) && Built(ppBlur) && Built(ppFinal);
  if (ppReady) {
    locBlurDir = GetShaderLocation(ppBlur, "dir");
    locBloomTex = GetShaderLocation(ppFinal, "bloomTex");
    locPpTime = GetShaderLocation(ppFinal, "time");
  }

  sOneProgram = std::getenv("KELVADRA_ONE_LIT_PROGRAM") != nullptr;
  litReady = true;
  for (int v = 0; v < LIT_VARIANTS; v++) {
    std::string fs = LitFragmentSource(false, v & LIT_SHADOW, v & LIT_FLASH);
    litVariants[v] = LoadShaderFromMemory(LIT_VS, fs.c_str());
    litReady = litReady && Built(litVariants[v]);
  }
  if (litReady) {
    for (int v = 0; v < LIT_VARIANTS; v++) {
      for (int i = 0; i < LIT_UNIFORM_COUNT; i++) litLocs[v][i] = GetShaderLocation(litVariants[v], LIT_UNIFORMS[i]);
      SetSamplerUnits(litVariants[v]);
    }
    modelReady = true;
    for (int v = 0; v < LIT_VARIANTS; v++) {
      std::string fs = LitFragmentSource(true, v & LIT_SHADOW, v & LIT_FLASH);
      modelVariants[v] = LoadShaderFromMemory(MODEL_VS, fs.c_str());
      modelReady = modelReady && Built(modelVariants[v]);
    }
    if (modelReady)
      for (Shader& m : modelVariants) SetSamplerUnits(m);
  }
  litShader = litVariants[LIT_SHADOW | LIT_FLASH];
  modelShader = modelVariants[LIT_SHADOW | LIT_FLASH];

  detailA = LoadDetail("textures/detail_a.png");
  detailB = LoadDetail("textures/detail_b.png");
  vignetteTex = RadialSprite(256, 0.3f, Color{0, 0, 0, 0}, Color{0, 0, 0, 200});
  glowTex = RadialSprite(128, 0.0f, Color{255, 255, 255, 255}, Color{255, 255, 255, 0});
  MakeShadowTarget();
}

static void AddLight(LightList& L, Vector3 p, float falloff, Vector3 c) {
  if (L.count >= MAX_LIGHTS) return;
  L.pos[L.count] = Vector4{p.x, p.y, p.z, falloff};
  L.col[L.count] = c;
  L.count++;
}

static Vector3 Unit(Color c) { return Vector3{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f}; }

LightList FrameLights() {
  LightList L;
  for (float x : LAMP_XZ)
    for (float z : LAMP_XZ) AddLight(L, {x, 23.5f, z}, 0.0025f, {0.22f, 0.21f, 0.18f});
  if (pc != PcState::Off) {
    Vector3 caseCol = Unit(pc == PcState::Error ? Color{255, 40, 30, 255} : CaseHue());
    AddLight(L, {1, 8.8f, 0}, 0.02f, caseCol);
    AddLight(L, {10, 1.27f, -21.65f}, 0.9f, {0.25f, 0.4f, 0.65f});
  }
  if (gMenuShow) {
    AddLight(L, {13.5f, 3.2f, 6}, 0.06f, {0.75f, 0.72f, 0.68f});
    AddLight(L, {9.4f, 2.4f, 3}, 0.12f, {0.1f, 0.45f, 0.9f});
  }
  for (int k = 0; k < 3 && k < (int)fires.size(); k++) {
    const Fire& fr = fires[k];
    float f = (float)((0.15 * std::sin(3 * k + 23 * gTime) + 0.85 + 0.08 * std::sin(k + 41 * gTime)) *
                      std::fmin(fr.size, 1.0f));
    AddLight(L, Vector3Add(fr.pos, {0, 0.9f, 0}), 0.03f, {2.2f * f, 0.924f * f, 0.22f * f});
  }
  for (int i = 1; i < DESKS; i++)
    if (smallOn[i]) AddLight(L, Vector3Add(StationMonitor(i), {0, 0.6f, 0}), 0.9f, {0.25f, 0.4f, 0.65f});
  return L;
}

// Makes variant v the bound lit and model program; models take the new one at once.
static void BindLitVariant(int v) {
  if (sOneProgram) v = LIT_SHADOW | LIT_FLASH;
  litShader = litVariants[v];
  modelShader = modelVariants[v];
  if (v != sBound) ApplyModelPrograms();
  sBound = v;
}

// Runs one caster of the shadow pass and checks that it put the drawing state back.
template <typename F>
static void Caster(const char* who, F draw) {
  DrawerState before = CaptureDrawerState();
  draw();
  DrawerLeftClean(before, who);
}

void RenderShadowMap(bool drawPlayers) {
  static int calls = 0;
  if (!gSet.niceGfx || !gSet.shadows || !litReady) {
    gRealShadows = false;
    return;
  }
  gRealShadows = shadowReady;
  if (!shadowReady) return;
  int taken = calls++;
  // Once a map exists it is redrawn on every second call.
  if (taken % 2 == 1 && lightVP.m15 != 0) return;

  Camera3D light{};
  light.position = Vector3Scale(KEY_DIR, -70);
  light.target = Vector3{0, 0, 0};
  light.up = Vector3{0, 0, 1};
  light.fovy = 72;
  light.projection = CAMERA_ORTHOGRAPHIC;

  double nearPlane = rlGetCullDistanceNear(), farPlane = rlGetCullDistanceFar();
  rlSetClipPlanes(1, 160);
  if (modelReady) {
    // Models drawn into the map must not read it: the variant without the lookup.
    BindLitVariant(0);
    int off = 0;
    SetShaderValue(modelShader, GetShaderLocation(modelShader, "useShadow"), &off, SHADER_UNIFORM_INT);
  }
  // The map must not be bound for reading while it is written.
  rlActiveTextureSlot(UNIT_SHADOW);
  rlEnableTexture(detailA.id);
  rlActiveTextureSlot(0);

  BeginTextureMode(shadowRT);
  ClearBackground(WHITE);
  BeginMode3D(light);
  lightVP = MatrixMultiply(rlGetMatrixModelview(), rlGetMatrixProjection());
  Caster("DrawRoom", [] { DrawRoom(true); });
  for (int i = 0; i <= 12; i++) Caster("DrawStation", [i] { DrawStation(i); });
  Caster("DrawClassroom", [] { DrawClassroom(true); });
  Caster("DrawComputer", [] { DrawComputer(); });
  Caster("DrawWorldItems", [] { DrawWorldItems(); });
  if (drawPlayers) {
    Caster("DrawPlayerModel", [] { DrawPlayerModel(); });
    Caster("DrawNetPlayers", [] { DrawNetPlayers(0); });
  }
  EndMode3D();
  EndTextureMode();
  rlSetClipPlanes(nearPlane, farPlane);
}

// The per-frame values shared by both lit programs.
struct LitUniforms {
  LightList lights;
  Vector3 view, flashPos, flashDir;
  float flashOn;
  int useShadow;
};

// locs in the order of LIT_UNIFORMS.
static void SetLitUniforms(Shader s, const LitUniforms& u, const int* locs) {
  SetShaderValue(s, locs[0], &u.view, SHADER_UNIFORM_VEC3);
  SetShaderValue(s, locs[1], &u.lights.count, SHADER_UNIFORM_INT);
  if (u.lights.count > 0) {
    SetShaderValueV(s, locs[2], u.lights.pos, SHADER_UNIFORM_VEC4, u.lights.count);
    SetShaderValueV(s, locs[3], u.lights.col, SHADER_UNIFORM_VEC3, u.lights.count);
  }
  SetShaderValue(s, locs[4], &u.flashPos, SHADER_UNIFORM_VEC3);
  SetShaderValue(s, locs[5], &u.flashDir, SHADER_UNIFORM_VEC3);
  SetShaderValue(s, locs[6], &u.flashOn, SHADER_UNIFORM_FLOAT);
  SetShaderValue(s, locs[7], &FOG_COLOR, SHADER_UNIFORM_VEC3);
  SetShaderValue(s, locs[8], &FOG_DENSITY, SHADER_UNIFORM_FLOAT);
  SetShaderValueMatrix(s, locs[9], lightVP);
  SetShaderValue(s, locs[10], &KEY_DIR, SHADER_UNIFORM_VEC3);
  SetShaderValue(s, locs[11], &KEY_COL, SHADER_UNIFORM_VEC3);
  SetShaderValue(s, locs[12], &u.useShadow, SHADER_UNIFORM_INT);
}

void BeginLit(const Camera3D& camera, bool playerLight) {
  if (!gSet.niceGfx || !litReady) return;
  LitUniforms u;
  u.lights = FrameLights();
  u.view = camera.position;
  u.flashOn = (playerLight && inv[sel].id == Flashlight && flashOn) ? 1.0f : 0.0f;
  u.flashPos = thirdPerson ? Vector3Add(P.pos, {0, P.eyeHeight + 0.1f, 0}) : camera.position;
  u.flashDir = Forward3();
  u.useShadow = gRealShadows ? 1 : 0;

  BindLitVariant((u.useShadow == 1 ? LIT_SHADOW : 0) | (u.flashOn > 0.5f ? LIT_FLASH : 0));
  SetLitUniforms(litShader, u, litLocs[sBound]);
  if (modelReady) {
    int locs[LIT_UNIFORM_COUNT];
    for (int i = 0; i < LIT_UNIFORM_COUNT; i++) locs[i] = GetShaderLocation(modelShader, LIT_UNIFORMS[i]);
    SetLitUniforms(modelShader, u, locs);
  }

  BeginShaderMode(litShader);
  rlActiveTextureSlot(UNIT_SHADOW);
  rlEnableTexture(gRealShadows ? shadowRT.depth.id : detailA.id);
  rlActiveTextureSlot(UNIT_DETAIL_A);
  rlEnableTexture(detailA.id);
  rlActiveTextureSlot(UNIT_DETAIL_B);
  rlEnableTexture(detailB.id);
  rlActiveTextureSlot(0);
  gShaderOn = true;
}
