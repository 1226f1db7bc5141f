// Post-processing (bright pass, quarter-size blur, final grade with bloom, vignette and grain),
// the glow billboards of lamps and screens, and the drawing of fire, smoke, sparks and foam.
#include "render/post.h"
#include <cmath>
#include "core/actions.h"
#include "core/firefx.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/sim.h"
#include "raymath.h"
#include "render/computer.h"
#include "render/lighting.h"
#include "render/prims.h"
#include "rlgl.h"

// Turns the finished window picture into the graded one and draws additive and alpha-blended
// billboards for light, fire and smoke. PostProcess copies the window into ppScene, runs it
// through the quarter-size ppA and ppB, and draws both results back over the window. The targets
// persist between frames and are remade when the render size changes. DrawGlows and DrawFireFX
// draw camera-facing billboards with depth writes off, flushing the batch around each state change
// because queued vertices are drawn with whatever state holds at the flush.
static RenderTexture2D ppScene{}, ppA{}, ppB{};
static int ppW = 0, ppH = 0;

static RenderTexture2D BilinearTarget(int w, int h) {
  RenderTexture2D rt = LoadRenderTexture(w, h);
  SetTextureFilter(rt.texture, TEXTURE_FILTER_BILINEAR);
  return rt;
}

// A ppW of 0 means nothing has been allocated yet, so the first call skips the unloading. The
// quarter sizes use integer division: 1920x1080 gives 480x270. PostProcess turns away sizes under
// 8, so neither side can reach 0.
static void EnsureTargets(int w, int h) {
  if (w == ppW && h == ppH) return;
  if (ppW != 0) {
    UnloadRenderTexture(ppScene);
    UnloadRenderTexture(ppA);
    UnloadRenderTexture(ppB);
  }
  ppScene = BilinearTarget(w, h);
  ppA = BilinearTarget(w / 4, h / 4);
  ppB = BilinearTarget(w / 4, h / 4);
  ppW = w;
  ppH = h;
}

// Draws the whole source over the whole target; render textures are stored bottom-up, so the
// source is read flipped.
static void Blit(const RenderTexture2D& src, float dw, float dh) {
  Rectangle from{0, 0, (float)src.texture.width, -(float)src.texture.height};
  DrawTexturePro(src.texture, from, Rectangle{0, 0, dw, dh}, Vector2{0, 0}, 0, WHITE);
}

// Stretches src over dst through s. The two must be different targets, since a texture cannot be
// reliably read while it is being drawn into.
static void Pass(const RenderTexture2D& src, const RenderTexture2D& dst, Shader s, bool clear = false) {
  BeginTextureMode(dst);
  if (clear) ClearBackground(BLACK);
  BeginShaderMode(s);
  Blit(src, (float)dst.texture.width, (float)dst.texture.height);
  EndShaderMode();
  EndTextureMode();
}

// Returns false before touching anything, so the plain frame stays on the window; true means the
// graded picture has replaced it.
bool PostProcess() {
  int w = GetRenderWidth(), h = GetRenderHeight();
  if (!gSet.niceGfx || !litReady || !ppReady || w < 8 || h < 8) return false;
  EnsureTargets(w, h);

  // Geometry still queued in the batch has to reach the window before the copy, or it would be
  // missing from ppScene.
  rlDrawRenderBatchActive();
  rlBindFramebuffer(RL_READ_FRAMEBUFFER, 0);
  rlBindFramebuffer(RL_DRAW_FRAMEBUFFER, ppScene.id);
  rlBlitFramebuffer(0, 0, w, h, 0, 0, w, h, 0x00004000);  // the colour buffer
  rlDisableFramebuffer();

  Pass(ppScene, ppA, ppBright, true);
  // Each round blurs sideways into ppB and then vertically back into ppA, so the result always
  // ends in ppA, where the final pass reads it. The second round doubles the step from 1 to 2,
  // widening the blur.
  for (int s = 1; s <= 2; s++) {
    Vector2 across{(float)s, 0}, down{0, (float)s};
    SetShaderValue(ppBlur, locBlurDir, &across, SHADER_UNIFORM_VEC2);
    Pass(ppA, ppB, ppBlur);
    SetShaderValue(ppBlur, locBlurDir, &down, SHADER_UNIFORM_VEC2);
    Pass(ppB, ppA, ppBlur);
  }

  BeginShaderMode(ppFinal);
  // The extra texture is bound only for the next batch flush, and BeginShaderMode flushes, so this
  // has to come after it and before the Blit.
  SetShaderValueTexture(ppFinal, locBloomTex, ppA.texture);
  float t = (float)gTime;
  SetShaderValue(ppFinal, locPpTime, &t, SHADER_UNIFORM_FLOAT);
  // ppScene is sized in render pixels, but drawing to the window uses screen units; the two differ
  // on a high-DPI display.
  Blit(ppScene, (float)GetScreenWidth(), (float)GetScreenHeight());
  EndShaderMode();
  return true;
}

// Integer division dims each channel, 200 becoming 50. Alpha 254 is the value DrawBox also gives
// glowing faces.
static Color HueQuarter() {
  Color c = CaseHue();
  return Color{(unsigned char)(c.r / 4), (unsigned char)(c.g / 4), (unsigned char)(c.b / 4), 254};
}

static void Glow(const Camera3D& cam, Vector3 at, float size, Color c) { DrawBillboard(cam, glowTex, at, size, c); }

void DrawGlows(const Camera3D& camera) {
  if (!gShaderOn) return;
  rlDrawRenderBatchActive();
  // Only depth writing is turned off: nearer geometry still hides a glow, but overlapping glows do
  // not cut into each other.
  rlDisableDepthMask();
  BeginBlendMode(BLEND_ADDITIVE);
  for (float x : LAMP_XZ)
    for (float z : LAMP_XZ) Glow(camera, {x, 23.65f, z}, 6.5f, Color{70, 64, 52, 254});
  if (pc != PcState::Off) {
    Glow(camera, {0, 12, -28.55f}, 32, Color{18, 30, 60, 254});
    Glow(camera, {10, 1.27f, -22.15f}, 2.4f, Color{40, 70, 120, 254});
    Glow(camera, {3.8f, 8.8f, -8.2f}, 7, pc == PcState::Error ? Color{63, 10, 7, 254} : HueQuarter());
  }
  for (int i = 1; i < DESKS; i++)
    if (smallOn[i]) Glow(camera, Vector3Add(StationMonitor(i), {0, 0, 0.1f}), 2.4f, Color{40, 70, 120, 254});
  EndBlendMode();
  rlDrawRenderBatchActive();
  rlEnableDepthMask();
}

// The clamp comes before the cast because converting an out-of-range float to unsigned char is
// undefined.
static unsigned char Byte(float v) { return (unsigned char)Clamp(v, 0, 255); }

void DrawFireFX(const Camera3D& camera) {
  if (parts.empty() && fires.empty()) return;
  rlDrawRenderBatchActive();
  rlDisableDepthMask();

  // Smoke and foam blend normally; their alphas stay below the material codes, so they are lit.
  BeginBlendMode(BLEND_ALPHA);
  for (const Particle& p : parts) {
    // t runs from 0 at birth to 1 at the end of life; a particle without a positive life counts as
    // finished, which also avoids dividing by zero.
    float t = p.life > 0 ? p.age / p.life : 1;
    if (p.kind == ParticleKind::Smoke) {
      // Smoke fades in and out, peaking at alpha 135 or so at t 0.5, while its size grows from 1
      // to 4.5 times p.size.
      Color c{45, 44, 46, Byte((float)(int)(std::sin(PI * t) * 150 * 0.9f))};
      Glow(camera, p.pos, (1 + 3.5f * t) * p.size, c);
    } else if (p.kind == ParticleKind::Foam) {
      // Foam starts dense and thins ever faster: alpha 230 at t 0, 172 at t 0.5, 0 at t 1.
      Color c{245, 248, 255, Byte((float)(int)((1 - t * t) * 230))};
      Glow(camera, p.pos, (1 + 1.5f * t) * p.size, c);
    }
  }
  EndBlendMode();

  rlDrawRenderBatchActive();
  BeginBlendMode(BLEND_ADDITIVE);
  for (const Fire& fr : fires) {
    float f = std::fmin(fr.size, 1.0f);
    // Swings between 0.62 and 1.08. The position is part of the phase, so fires in different
    // places do not pulse together.
    float flicker = (float)(0.15 * std::sin(23 * gTime + fr.pos.x) + 0.85 + 0.08 * std::sin(41 * gTime + fr.pos.z));
    Color c{(unsigned char)(int)(150 * f), (unsigned char)(int)(60 * f), (unsigned char)(int)(10 * f), 254};
    Glow(camera, Vector3Add(fr.pos, {0, 0.5f, 0}), flicker * (3 * f + 2.5f), c);
  }
  for (const Particle& p : parts) {
    float t = p.life > 0 ? p.age / p.life : 1;
    if (p.kind == ParticleKind::Flame) {
      // Two ramps that meet at orange when t is 0.3. At t 0.65 the second is halfway, giving red
      // 172, which the fade of 0.35 below brings down to 60; additive blending makes that
      // darkening a fade-out.
      Color c = t < 0.3f ? ColorLerp(Color{255, 235, 150, 255}, Color{255, 140, 30, 255}, t / 0.3f)
                         : ColorLerp(Color{255, 140, 30, 255}, Color{90, 15, 5, 255}, (t - 0.3f) / 0.7f);
      float fade = 1 - t;
      Color col{Byte(c.r * fade), Byte(c.g * fade), Byte(c.b * fade), 254};
      Glow(camera, p.pos, ((1 - t) * 0.7f + 0.5f) * p.size, col);
    } else if (p.kind == ParticleKind::Spark) {
      Glow(camera, p.pos, 0.09f, Color{255, 200, 90, 254});
    }
  }
  EndBlendMode();
  rlDrawRenderBatchActive();
  rlEnableDepthMask();
}
