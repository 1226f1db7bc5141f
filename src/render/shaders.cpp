// GLSL 330 sources: the lit program for the batch, its model variant, and the post-processing.
#include "render/shaders.h"
#include <cstring>

// Holds the shader text as strings and assembles the lit fragment program in the variants a caller
// asks for. The two vertex stages hand a world position, texture coordinate and vertex colour to
// the lit stage, which adds up ambient, key light, lamps and flashlight, tone-maps the sum and
// mixes in fog. The colour passes through unchanged because its alpha carries the surface code:
// 251 becomes material 254 - 251 = 3. All corners of a triangle therefore need the same code, or
// interpolation would yield others in between. The post-processing stages extract bright areas,
// blur them along dir and add them to the picture.
const char* const LIT_VS = R"(#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec4 vertexColor;
uniform mat4 mvp;
out vec3 fragPos;
out vec2 fragTexCoord;
out vec4 fragColor;
void main() {
  fragPos = vertexPosition;
  fragTexCoord = vertexTexCoord;
  fragColor = vertexColor;
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";

// Model vertices arrive in the model's own space, so matModel takes them to the world, where the
// lights and fog are computed; LIT_VS skips this and uses its positions as they are. The normal is
// extended with 0, so translation cannot affect it, and is normalised again because scaling
// changes its length. The fragNormal output is read only by the lit source built with
// MODEL_SHADER, so the two belong together.
const char* const MODEL_VS = R"(#version 330
in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;
in vec4 vertexColor;
uniform mat4 mvp;
uniform mat4 matModel;
uniform mat4 matNormal;
out vec3 fragPos;
out vec2 fragTexCoord;
out vec4 fragColor;
out vec3 fragNormal;
void main() {
  fragPos = vec3(matModel * vec4(vertexPosition, 1.0));
  fragTexCoord = vertexTexCoord;
  fragColor = vertexColor;
  fragNormal = normalize(vec3(matNormal * vec4(vertexNormal, 0.0)));
  gl_Position = mvp * vec4(vertexPosition, 1.0);
}
)";

// The batch has no normals: they come from screen-space derivatives of the world position, and
// the surface kind comes from the vertex alpha (254 emissive, 248..253 a material).
// NO_SHADOW_LOOKUP and NO_FLASHLIGHT leave out blocks whose result a uniform has switched off:
// software GL runs a masked branch for every fragment anyway.
const char* const LIT_FS = R"(#version 330
in vec3 fragPos;
in vec2 fragTexCoord;
in vec4 fragColor;
#ifdef MODEL_SHADER
in vec3 fragNormal;
#endif
uniform sampler2D texture0;
uniform sampler2D detailA;
uniform sampler2D detailB;
uniform sampler2D shadowMap;
uniform vec4 colDiffuse;
uniform vec3 viewPos;
uniform int lightCount;
uniform vec4 lightPos[20];
uniform vec3 lightCol[20];
uniform vec3 flashPos;
uniform vec3 flashDir;
uniform float flashOn;
uniform vec3 fogColor;
uniform float fogDensity;
uniform mat4 lightVP;
uniform vec3 keyDir;
uniform vec3 keyCol;
uniform int useShadow;
out vec4 finalColor;

// By material: none, floor, wood, metal, plaster, fabric, painted metal.
const float SCALE[7] = float[7](0.0, 0.30, 0.9, 1.5, 0.35, 2.4, 0.4);
const float CONTRAST[7] = float[7](0.0, 0.45, 1.0, 0.55, 0.35, 0.75, 0.16);
const float SHINE[7] = float[7](0.20, 0.45, 0.16, 0.95, 0.05, 0.03, 0.40);
const float POWER[7] = float[7](24.0, 72.0, 24.0, 56.0, 8.0, 6.0, 36.0);
const float BUMP[7] = float[7](0.0, 0.004, 0.012, 0.004, 0.008, 0.010, 0.002);

// Triplanar lookup of the material's channel: A holds floor, wood, metal; B plaster, fabric,
// painted metal.
float detail(int m, vec3 p, vec3 w) {
  float s = SCALE[m];
  vec4 t;
  if (m <= 3)
    t = texture(detailA, p.zy * s) * w.x + texture(detailA, p.xz * s) * w.y + texture(detailA, p.xy * s) * w.z;
  else
    t = texture(detailB, p.zy * s) * w.x + texture(detailB, p.xz * s) * w.y + texture(detailB, p.xy * s) * w.z;
  int ch = (m - 1) % 3;
  return ch == 0 ? t.r : (ch == 1 ? t.g : t.b);
}

#ifndef NO_SHADOW_LOOKUP
float shadowAt(vec3 p, vec3 n) {
  vec4 lp = lightVP * vec4(p + 0.04 * n, 1.0);
  vec3 c = lp.xyz / lp.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
  float lit = 0.0;
  for (int i = -1; i <= 1; i++)
    for (int j = -1; j <= 1; j++) {
      float stored = texture(shadowMap, c.xy + vec2(float(i), float(j)) * texel * 1.3).r;
      if (!(c.z - 0.00025 > stored)) lit += 1.0;
    }
  return lit / 9.0;
}
#endif

vec3 aces(vec3 x) {
  return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
  vec4 texel = texture(texture0, fragTexCoord);
  vec4 base = texel * fragColor * colDiffuse;
  float dist = distance(viewPos, fragPos);
  float fd = dist * fogDensity;
  float fog = 1.0 - exp(-fd * fd);
  int code = int(fragColor.a * 255.0 + 0.5);
  if (code == 254) {
    finalColor = vec4(mix(base.rgb * 1.08, fogColor, fog * 0.4), texel.a * colDiffuse.a);
    return;
  }
  int m = (code >= 248 && code <= 253) ? 254 - code : 0;
  float alpha = m > 0 ? texel.a * colDiffuse.a : base.a;
  vec3 V = normalize(viewPos - fragPos);
  vec3 dpx = dFdx(fragPos);
  vec3 dpy = dFdy(fragPos);
#ifdef MODEL_SHADER
  vec3 N0 = normalize(fragNormal);
  if (alpha < 0.4) discard;
#else
  vec3 cr = cross(dpx, dpy);
  vec3 N0 = dot(cr, cr) > 1e-14 ? normalize(cr) : V;
#endif
  if (dot(N0, V) < 0.0) N0 = -N0;
  vec3 N = N0;
  bool floorFrag = fragPos.y < 0.004 && N0.y > 0.9;
  vec3 albedo = base.rgb;
  float shine = SHINE[m];
  float power = POWER[m];
  if (m > 0) {
    vec3 w = pow(abs(N0), vec3(4.0));
    w /= (w.x + w.y + w.z);
    float h = detail(m, fragPos, w);
    albedo *= clamp(1.0 + (h - 0.5) * 2.0 * CONTRAST[m], 0.3, 1.8);
    shine *= clamp(0.6 + 0.8 * h, 0.0, 1.6);
    // Relief from the detail's screen-space gradient, without tangents.
    vec3 r1 = cross(dpy, N0);
    vec3 r2 = cross(N0, dpx);
    float det = dot(dpx, r1);
    if (abs(det) > 1e-12) {
      vec3 grad = sign(det) * (dFdx(h) * r1 + dFdy(h) * r2) * BUMP[m];
      N = normalize(abs(det) * N0 - grad);
    }
  }
  if (floorFrag) {
    vec2 g = abs(fract(fragPos.xz * 0.5) - 0.5);
    albedo *= mix(1.0, 0.5, smoothstep(0.484, 0.494, max(g.x, g.y)));
  }
  float ao = floorFrag ? 1.0 : mix(0.7, 1.0, smoothstep(0.0, 1.2, fragPos.y));
  vec3 light = mix(vec3(0.22, 0.22, 0.26), vec3(0.46, 0.47, 0.53), N.y * 0.5 + 0.5) * ao;
  vec3 specular = vec3(0.0);

  vec3 L0 = -keyDir;
#ifdef NO_SHADOW_LOOKUP
  float sh = 1.0;
#else
  float sh = useShadow == 1 ? shadowAt(fragPos, N0) : 1.0;
#endif
  light += keyCol * max(dot(N, L0), 0.0) * sh;
  specular += keyCol * pow(max(dot(N, normalize(L0 + V)), 0.0), power) * shine * sh;

  for (int i = 0; i < 20; i++) {
    if (i >= lightCount) break;
    vec3 L = lightPos[i].xyz - fragPos;
    float d2 = dot(L, L);
    L = L / sqrt(d2);
    float att = 1.0 / (1.0 + lightPos[i].w * d2);
    light += lightCol[i] * max(dot(N, L), 0.0) * att;
    specular += lightCol[i] * pow(max(dot(N, normalize(L + V)), 0.0), power) * att * shine;
  }

#ifndef NO_FLASHLIGHT
  if (flashOn > 0.5) {
    vec3 L = flashPos - fragPos;
    float d = length(L);
    L = L / d;
    float cone = smoothstep(0.88, 0.97, dot(-L, flashDir));
    float a = cone / (1.0 + 0.07 * d * d);
    vec3 fc = vec3(1.0, 0.95, 0.82);
    light += fc * max(dot(N, L), 0.0) * a * 5.0;
    specular += fc * pow(max(dot(N, normalize(L + V)), 0.0), power) * a * shine * 3.0;
  }
#endif

  vec3 col = aces(albedo * light * 0.95 + specular);
  finalColor = vec4(mix(col, fogColor, fog), alpha);
}
)";

// Averages four diagonal neighbours, then scales the colour by how bright its strongest channel
// is: nothing passes up to a peak of 0.6, half at 0.775 and everything from 0.95. Using the peak
// instead of luminance lets saturated light bloom too, since pure blue has a peak of 1 but a
// luminance of only about 0.11.
const char* const PP_BRIGHT_FS = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
out vec4 finalColor;
void main() {
  vec2 t = 1.0 / vec2(textureSize(texture0, 0));
  vec3 c = (texture(texture0, fragTexCoord + vec2(-1.0, -1.0) * t).rgb +
            texture(texture0, fragTexCoord + vec2(1.0, -1.0) * t).rgb +
            texture(texture0, fragTexCoord + vec2(-1.0, 1.0) * t).rgb +
            texture(texture0, fragTexCoord + vec2(1.0, 1.0) * t).rgb) * 0.25;
  float peak = max(c.r, max(c.g, c.b));
  finalColor = vec4(c * smoothstep(0.6, 0.95, peak), 1.0);
}
)";

// Five taps on linear filtering stand for a nine-tap Gaussian.
const char* const PP_BLUR_FS = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform vec2 dir;
out vec4 finalColor;
void main() {
  vec2 step = dir / vec2(textureSize(texture0, 0));
  vec3 c = texture(texture0, fragTexCoord).rgb * 0.2270270;
  c += texture(texture0, fragTexCoord + step * 1.3846154).rgb * 0.3162162;
  c += texture(texture0, fragTexCoord - step * 1.3846154).rgb * 0.3162162;
  c += texture(texture0, fragTexCoord + step * 3.2307692).rgb * 0.0702703;
  c += texture(texture0, fragTexCoord - step * 3.2307692).rgb * 0.0702703;
  finalColor = vec4(c, 1.0);
}
)";

const char* const PP_FINAL_FS = R"(#version 330
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
uniform sampler2D bloomTex;
uniform float time;
out vec4 finalColor;
void main() {
  vec2 uv = fragTexCoord;
  vec3 c = texture(texture0, uv).rgb + 0.9 * texture(bloomTex, uv).rgb;
  float l = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(l), c, 1.14);
  c = (c - 0.5) * 1.07 + 0.5;
  c *= mix(vec3(0.95, 1.0, 1.07), vec3(1.05, 1.0, 0.94), smoothstep(0.15, 0.85, l));
  // Darker toward the rim; written as 1 - smoothstep because a reversed edge pair is undefined.
  vec2 d = (uv - 0.5) * vec2(1.0, 0.82);
  c *= mix(0.68, 1.0, 1.0 - smoothstep(0.22, 0.78, length(d)));
  float n = fract(sin(dot(floor(uv * 900.0) + fract(time * 7.13) * 91.7, vec2(12.9898, 78.233))) * 43758.5453);
  c += (n - 0.5) * 0.022;
  finalColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Builds one of eight variants by putting defines ahead of the shared body. Passing true for
// shadowLookup or flashlight only keeps the block in; at run time useShadow must still be 1 and
// flashOn above 0.5 for it to act. A uniform used only in a block left out may be dropped by the
// GLSL compiler, so looking up its location can give -1.
std::string LitFragmentSource(bool model, bool shadowLookup, bool flashlight) {
  // Finds the end of the body's own #version line so that it can be skipped: GLSL wants that
  // directive before the defines, and only once. This relies on the raw string starting with
  // #version directly after its parenthesis; a blank line there would leave a second directive
  // further down.
  const char* body = std::strchr(LIT_FS, '\n');
  std::string s = "#version 330\n";
  // Switches the normal from screen-space derivatives to the interpolated fragNormal and discards
  // fragments whose alpha is below 0.4, which gives cut-out textures hard edges.
  if (model) s += "#define MODEL_SHADER\n";
  // Without the lookup the key light counts as fully unshadowed, the same result as useShadow at
  // 0.
  if (!shadowLookup) s += "#define NO_SHADOW_LOOKUP\n";
  if (!flashlight) s += "#define NO_FLASHLIGHT\n";
  // body points at the line feed itself, hence the step of one. If no line feed were found, the
  // whole text would be appended.
  return s + (body ? body + 1 : LIT_FS);
}
