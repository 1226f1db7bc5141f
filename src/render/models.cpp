// Optional models from the models folder: the table of sixteen rows, loading with normalising,
// the per-frame program choice and the three ways of drawing a model.
#include "render/models.h"
#include <algorithm>
#include <climits>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "core/settings.h"
#include "raymath.h"
#include "render/lighting.h"
#include "rlgl.h"

MdlEntry MDL[MDL_COUNT] = {
  {"chair", "modern_arm_chair_01", "кресло у компьютеров", false, {}, false, {0, 0, 0}},
  {"plant", "potted_plant_02", "растение в горшке", false, {}, false, {0, 0, 0}},
  {"trash", "metal_trash_can", "урна", false, {}, false, {0, 0, 0}},
  {"crate", "wooden_crate_01", "деревянный ящик (для прыжков)", false, {}, false, {0, 0, 0}},
  {"desk_lamp", "desk_lamp_arm_01", "настольная лампа", false, {}, false, {0, 0, 0}},
  {"box", "cardboard_box_01", "картонная коробка на стеллаже", false, {}, false, {0, 0, 0}},
  {"vice", "bench_vice_01", "тиски на верстаке", false, {}, false, {0, 0, 0}},
  {"tool_chest", "metal_tool_chest", "шкаф для инструментов", false, {}, false, {0, 0, 0}},
  {"toolbox", "metal_toolbox", "ящик с инструментами на столах", false, {}, false, {0, 0, 0}},
  {"screwdriver", "screwdriver", "отвёртка", true, {}, false, {0, 0, 0}},
  {"wrench", "combination_wrench", "гаечный ключ", true, {}, false, {0, 0, 0}},
  {"multimeter", "retro_multimeter", "мультиметр", true, {}, false, {0, 0, 0}},
  {"flashlight", "vintage_flashlight", "фонарик", true, {}, false, {0, 0, 0}},
  {"plastic_crate", "plastic_crate_01", "пластиковый ящик", false, {}, false, {0, 0, 0}},
  {"school_desk", "SchoolDesk_01", "школьная парта", false, {}, false, {0, 0, 0}},
  {"school_chair", "SchoolChair_01", "стул у парты", false, {}, false, {0, 0, 0}},
};

std::string ModelFile(int i) {
  if (i < 0 || i >= MDL_COUNT) return "";
  static const char* const EXTS[3] = {".glb", ".gltf", ".obj"};
  for (const char* ext : EXTS) {
    std::string path = std::string("models/") + MDL[i].key + ext;
    if (FileExists(path.c_str())) return path;
  }
  std::string alt = std::string("models/polyhaven/") + MDL[i].altName + "/" + MDL[i].altName + ".gltf";
  if (FileExists(alt.c_str())) return alt;
  return "";
}

MdlFit FitModel(BoundingBox box, bool itemAxis) {
  // A transformed box may come back with its corners swapped; measure it either way round.
  Vector3 lo = Vector3Min(box.min, box.max), hi = Vector3Max(box.min, box.max);
  float e[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  MdlFit fit{};
  if (!itemAxis) {
    fit.transform = MatrixTranslate(-(lo.x + hi.x) / 2, -lo.y, -(lo.z + hi.z) / 2);
    for (int k = 0; k < 3; k++) fit.size[k] = e[k];
    return fit;
  }
  Matrix move = MatrixTranslate(-(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2, -(lo.z + hi.z) / 2);
  int ord[3] = {0, 1, 2};  // shortest, middle, longest; equal extents keep their axis order
  std::stable_sort(ord, ord + 3, [&](int a, int b) { return e[a] < e[b]; });
  int rowAxis[3] = {ord[1], ord[0], ord[2]};  // new X, Y, Z take these old axes
  float r[3][3] = {};
  for (int row = 0; row < 3; row++) r[row][rowAxis[row]] = 1;
  float det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
              r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
  if (det < 0)  // an odd permutation would mirror the model: flip new X to keep it a rotation
    for (int c = 0; c < 3; c++) r[0][c] = -r[0][c];
  Matrix turn = MatrixIdentity();
  turn.m0 = r[0][0], turn.m4 = r[0][1], turn.m8 = r[0][2];
  turn.m1 = r[1][0], turn.m5 = r[1][1], turn.m9 = r[1][2];
  turn.m2 = r[2][0], turn.m6 = r[2][1], turn.m10 = r[2][2];
  fit.transform = MatrixMultiply(move, turn);
  fit.size[0] = e[ord[1]];
  fit.size[1] = e[ord[0]];
  fit.size[2] = e[ord[2]];
  return fit;
}

// The words of one OBJ line, line end excluded.
static std::vector<std::string> Words(const char* at, const char* end) {
  std::vector<std::string> words;
  while (at < end) {
    while (at < end && (*at == ' ' || *at == '\t')) at++;
    const char* w = at;
    while (at < end && *at != ' ' && *at != '\t') at++;
    if (at > w) words.emplace_back(w, at);
  }
  return words;
}

// Whether a line starts (after blanks) with this keyword and a blank: the only form the loader
// reads as an entry, so the counts here match its lists.
static bool Keyword(const char* line, const char* end, const char* key) {
  while (line < end && (*line == ' ' || *line == '\t')) line++;
  size_t n = std::strlen(key);
  return (size_t)(end - line) > n && std::strncmp(line, key, n) == 0 && (line[n] == ' ' || line[n] == '\t');
}

// An index of a face corner as the loader's own atoi reads it: a sign and digits; a value past
// an int would overflow it, so it is no index.
static bool IndexValue(const std::string& part, long& v) {
  size_t k = part.empty() || (part[0] != '+' && part[0] != '-') ? 0 : 1;
  if (k == part.size()) return false;
  long long m = 0;  // 64 bits everywhere: a long is 32 on Windows, and ten digits must not wrap
  for (; k < part.size(); k++) {
    if (part[k] < '0' || part[k] > '9') return false;
    m = m * 10 + (part[k] - '0');
    if (m > INT_MAX) return false;
  }
  v = (long)(part[0] == '-' ? -m : m);
  return true;
}

// An index of one face corner: positive counts from the list's start (up to its full length),
// negative back from the entries read so far; 0 and anything not a number are wrong.
static bool IndexOk(const std::string& part, long sofar, long total) {
  long v = 0;
  if (!IndexValue(part, v)) return false;
  if (v > 0) return v <= total;
  return v < 0 && -v <= sofar;
}

// Whether a face corner ("v", "v/vt", "v//vn" or "v/vt/vn") points into the lists. An empty part
// after a slash would read as index 0 of its list, which may be empty; only the texture
// coordinate of "v//vn" may be left out.
static bool CornerOk(const std::string& corner, const long sofar[3], const long total[3]) {
  std::string parts[3];
  int n = 0;
  for (char ch : corner) {
    if (ch == '/') {
      if (++n > 2) return false;
    } else {
      parts[n] += ch;
    }
  }
  for (int j = 0; j <= n; j++) {
    if (parts[j].empty() && j == 1 && n == 2) continue;
    if (!IndexOk(parts[j], sofar[j], total[j])) return false;
  }
  return true;
}

static_assert(OBJ_LINE_MAX < 4095, "a line must fit the loader's buffer with its terminator");
static_assert(3 * (OBJ_FACE_CORNERS - 2) < 16, "a face's triangles must fit the loader's slots");

bool ObjIndicesOk(const char* text, const char** why) {
  const char* dummy = nullptr;
  const char*& reason = why != nullptr ? *why : dummy;
  reason = nullptr;
  if (text == nullptr) {
    reason = "no text";
    return false;
  }
  const char* textEnd = text + std::strlen(text);
  long total[3] = {0, 0, 0};  // positions, texture coordinates, normals
  for (int pass = 0; pass < 2; pass++) {
    long sofar[3] = {0, 0, 0};
    for (const char* line = text; line < textEnd;) {
      const char* eol = std::strchr(line, '\n');
      if (eol == nullptr) eol = textEnd;
      const char* at = line;
      line = eol + 1;
      // The loader drops the CR of a CR LF; a CR alone ends a line for it and not for this
      // check, and two in a row make it count a line's length below zero.
      const char* end = eol > at && eol[-1] == '\r' && *eol == '\n' ? eol - 1 : eol;
      if (std::memchr(at, '\r', end - at) != nullptr) {
        reason = "a carriage return without a line feed";
        return false;
      }
      if (end - at > OBJ_LINE_MAX) {
        reason = "a line longer than the loader holds";
        return false;
      }
      int list = Keyword(at, end, "v") ? 0 : Keyword(at, end, "vt") ? 1 : Keyword(at, end, "vn") ? 2 : -1;
      if (list >= 0) {
        sofar[list]++;
        continue;
      }
      if (pass == 0 || !Keyword(at, end, "f")) continue;
      std::vector<std::string> w = Words(at, end);
      if ((int)w.size() - 1 > OBJ_FACE_CORNERS) {
        reason = "a face of more corners than the loader takes";
        return false;
      }
      for (size_t k = 1; k < w.size(); k++)
        if (!CornerOk(w[k], sofar, total)) {
          reason = "a face index outside its list";
          return false;
        }
    }
    if (pass == 0)
      for (int j = 0; j < 3; j++) total[j] = sofar[j];
  }
  return true;
}

// The dependency's OBJ reader trusts every face index and line; a file that fails the check is
// refused.
static bool ObjFileOk(const std::string& path) {
  if (!IsFileExtension(path.c_str(), ".obj")) return true;
  char* text = LoadFileText(path.c_str());
  const char* why = nullptr;
  bool ok = ObjIndicesOk(text, &why);
  if (text != nullptr) UnloadFileText(text);
  if (!ok) TraceLog(LOG_WARNING, "MODEL: [%s] refused: %s", path.c_str(), why);
  return ok;
}

static void MipmapTextures(Model& m) {
  for (int k = 0; k < m.materialCount; k++) {
    if (m.materials[k].maps == nullptr) continue;
    Texture2D& tex = m.materials[k].maps[MATERIAL_MAP_ALBEDO].texture;
    if (tex.id == 0 || tex.id == rlGetTextureIdDefault() || tex.mipmaps > 1) continue;
    GenTextureMipmaps(&tex);
    SetTextureFilter(tex, TEXTURE_FILTER_TRILINEAR);
  }
}

void LoadModels() {
  for (int i = 0; i < MDL_COUNT; i++) {
    MdlEntry& row = MDL[i];
    row.ok = false;
    std::string path = ModelFile(i);
    if (path.empty() || !ObjFileOk(path)) continue;
    // Only the first file found is tried: a broken one leaves the row to the primitive fallback.
    Model m = LoadModel(path.c_str());
    if (m.meshCount <= 0 || m.meshes == nullptr) {
      UnloadModel(m);
      continue;
    }
    MipmapTextures(m);
    MdlFit fit = FitModel(GetModelBoundingBox(m), row.itemAxis);
    m.transform = MatrixMultiply(m.transform, fit.transform);
    row.model = m;
    for (int k = 0; k < 3; k++) row.size[k] = fit.size[k];
    row.ok = row.size[0] > 0 && row.size[1] > 0 && row.size[2] > 0;
  }
}

void ApplyModelPrograms() {
  bool lit = gSet.niceGfx && litReady && modelReady;
  Shader plain{rlGetShaderIdDefault(), rlGetShaderLocsDefault()};
  for (MdlEntry& row : MDL) {
    if (!row.ok) continue;
    for (int k = 0; k < row.model.materialCount; k++) row.model.materials[k].shader = lit ? modelShader : plain;
  }
}

static bool Usable(int i) { return i >= 0 && i < MDL_COUNT && MDL[i].ok; }

bool DrawMdl(int i, Vector3 pos, float height, float yawDeg) {
  if (!Usable(i)) return false;
  float s = height / MDL[i].size[1];
  DrawModelEx(MDL[i].model, pos, {0, 1, 0}, yawDeg, {s, s, s}, WHITE);
  return true;
}

bool DrawMdlItem(int i, float length) {
  if (!Usable(i)) return false;
  float s = length / MDL[i].size[2];
  DrawModelEx(MDL[i].model, {0, 0, 0}, {0, 1, 0}, 0, {s, s, s}, WHITE);
  return true;
}

bool DrawMdlBox(int i, Vector3 pos, Vector3 box) {
  if (!Usable(i)) return false;
  const float* sz = MDL[i].size;
  DrawModelEx(MDL[i].model, pos, {0, 1, 0}, 0, {box.x / sz[0], box.y / sz[1], box.z / sz[2]}, WHITE);
  return true;
}
