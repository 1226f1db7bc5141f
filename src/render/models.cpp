// Optional models from the models folder: the table of sixteen rows, loading with normalising,
// the per-frame program choice and the three ways of drawing a model.
#include "render/models.h"
#include <algorithm>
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
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r')) at++;
    const char* w = at;
    while (at < end && *at != ' ' && *at != '\t' && *at != '\r') at++;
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

// An index of one face corner: positive counts from the list's start (up to its full length),
// negative back from the entries read so far; 0 and anything not a number are wrong.
static bool IndexOk(const std::string& part, long sofar, long total) {
  if (part.empty()) return true;  // "1//3": no texture coordinate
  char* end = nullptr;
  long v = std::strtol(part.c_str(), &end, 10);
  if (end == part.c_str() || *end != '\0') return false;
  if (v > 0) return v <= total;
  return v < 0 && -v <= sofar;
}

bool ObjIndicesOk(const char* text) {
  if (text == nullptr) return false;
  const char* textEnd = text + std::strlen(text);
  long total[3] = {0, 0, 0};  // positions, texture coordinates, normals
  for (int pass = 0; pass < 2; pass++) {
    long sofar[3] = {0, 0, 0};
    for (const char* line = text; line < textEnd;) {
      const char* eol = std::strchr(line, '\n');
      if (eol == nullptr) eol = textEnd;
      const char* at = line;
      line = eol + 1;
      int list = Keyword(at, eol, "v") ? 0 : Keyword(at, eol, "vt") ? 1 : Keyword(at, eol, "vn") ? 2 : -1;
      if (list >= 0) {
        sofar[list]++;
        continue;
      }
      if (pass == 0 || !Keyword(at, eol, "f")) continue;
      std::vector<std::string> w = Words(at, eol);
      for (size_t k = 1; k < w.size(); k++) {
        std::string parts[3];
        int n = 0;
        for (char ch : w[k]) {
          if (ch == '/') {
            if (++n > 2) return false;
          } else {
            parts[n] += ch;
          }
        }
        if (parts[0].empty()) return false;
        for (int j = 0; j < 3; j++)
          if (!IndexOk(parts[j], sofar[j], total[j])) return false;
      }
    }
    if (pass == 0)
      for (int j = 0; j < 3; j++) total[j] = sofar[j];
  }
  return true;
}

// The dependency's OBJ reader trusts every face index; a file that fails the check is refused.
static bool ObjFileOk(const std::string& path) {
  if (!IsFileExtension(path.c_str(), ".obj")) return true;
  char* text = LoadFileText(path.c_str());
  bool ok = ObjIndicesOk(text);
  if (text != nullptr) UnloadFileText(text);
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
