// Optional model files for furniture and hand tools: finding, loading, normalising and drawing
// them; a drawer whose model is missing draws its own primitive version.
#pragma once
#include <string>
#include "raylib.h"

struct MdlEntry {
  const char* key;      // models/<key>.glb|.gltf|.obj
  const char* altName;  // models/polyhaven/<altName>/<altName>.gltf
  const char* desc;     // what the row is for; never shown
  bool itemAxis;        // a hand tool: centred, its length turned onto Z
  Model model;          // transform replaced by the normalising one
  bool ok;              // a model with meshes and extent on every axis
  float size[3];        // furniture: x, y, z extents; tools: middle, shortest, longest
};

constexpr int MDL_COUNT = 16;
extern MdlEntry MDL[MDL_COUNT];

// Row numbers of MDL.
namespace Mdl {
enum : int {
  Chair = 0, Plant, Trash, Crate, DeskLamp, Box, Vice, ToolChest, Toolbox, Screwdriver, Wrench,
  Multimeter, Flashlight, PlasticCrate, SchoolDesk, SchoolChair
};
}

// The file row i would load: the first candidate that exists, or "" when none does.
std::string ModelFile(int i);

// What normalising does to a model whose measured box is `box`: the transform that follows the
// model's own (translation, then for tools the axis turn) and the extents afterwards.
struct MdlFit {
  Matrix transform;
  float size[3];
};
MdlFit FitModel(BoundingBox box, bool itemAxis);

// What the dependency's OBJ reader holds, kept below its own limits: it copies each line into a
// 4096-byte buffer on its stack (asserting fewer than 4095 bytes) and cuts a face into triangles
// in 16 slots (asserting 3 x corners < 16; past 7 corners it writes over them).
constexpr int OBJ_LINE_MAX = 4000;    // bytes of a line, its LF or CR LF not counted
constexpr int OBJ_FACE_CORNERS = 5;

// Whether the reader reads an OBJ text as it stands and every face index points into its lists
// of positions, texture coordinates and normals (negative ones counting back from the entries
// before the face). Refused: a CR without an LF after it, a line longer than OBJ_LINE_MAX, a face
// of more than OBJ_FACE_CORNERS corners, an index past an int, a corner ending in a slash. why,
// when given, says what was refused.
bool ObjIndicesOk(const char* text, const char** why = nullptr);

void LoadModels();
// Every loaded model gets the lit model program or the default one, per the settings.
void ApplyModelPrograms();

// Each returns false, drawing nothing, when row i has no model.
// Standing on the floor at pos, scaled to `height`, turned yawDeg about +Y.
bool DrawMdl(int i, Vector3 pos, float height, float yawDeg);
// A hand tool at the current origin, scaled to `length` along Z.
bool DrawMdlItem(int i, float length);
// Standing on the floor at pos, stretched to fill `box` (full extents).
bool DrawMdlBox(int i, Vector3 pos, Vector3 box);
