// The baked race scene: the mesh builder, the scenery hash, and the three models of the
// current map (ground, solid scenery, glass) built once per map choice.
#pragma once
#include <vector>
#include "raylib.h"
#include "desk/racetrack.h"

// Collects coloured triangles under a current transform; boxes, cones and spheres are shaded
// by fixed light directions (and the brightness setting) as they are added.
struct Geo {
  std::vector<float> pos;          // x, y, z per vertex, transformed
  std::vector<unsigned char> col;  // r, g, b, a per vertex
  Matrix xf = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<Matrix> stack;

  void Tri(Vector3 a, Vector3 b, Vector3 c, Color col);  // as given, like Quad
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col);
  void Box(Vector3 centre, Vector3 size, Color col);
  void Cone(Vector3 base, float height, float r0, float r1, int segments, Color col);
  void Sphere(Vector3 c, float radius, int rings, int slices, Color col);
  void Push();
  void Pop();
  // Push, then local x along d, local z along (-d.z, 0, d.x), origin at o.
  void PushFrame(Vector3 o, Vector3 d);
  // Push, then turned by angle (radians) about y and moved to o.
  void PushTurn(Vector3 o, float angle);
  int Vertices() const { return (int)pos.size() / 3; }

 private:
  void Vertex(Vector3 p, Color c);
};

// The baked race scene; MapKeys drops it when the map changes.
extern bool raceBuilt;
extern Model raceGround, raceSolid, raceGlass;

extern const Color RACE_SHIRTS[7];

// The scenery's pseudo-random value 0..1, in single precision so every build agrees.
float RaceHash(float n);

// The three layers of the current track's scene, without touching the graphics card.
void FillRaceGround(Geo& g);
void FillRaceSolid(Geo& g);
void FillRaceGlass(Geo& g);
// Groups of the solid layer that differ per theme: the sun and clouds, the far ring of mesas,
// towers or mountains, the hills (FillRaceSolid skips them in the city), and the objects on
// the track's roadside spots.
void AddRaceSky(Geo& g, const RaceMap& map);
void AddRaceHorizon(Geo& g, const RaceMap& map);
void AddRaceHills(Geo& g, const RaceMap& map);
void AddRaceRoadside(Geo& g, const RaceMap& map);

// Builds raceGround, raceSolid and raceGlass for the current map unless they are built.
void BuildRaceScene();
// Unloads the three models when built; the map keys call it on a map change.
void ReleaseRaceScene();
// Left/right switch the map; true when it changed (the track is rebuilt at once and the old
// map's scene released).
bool MapKeys();

// How a built mesh reaches the graphics card and a model leaves it; the unit tests, which
// have no graphics context, swap in counters.
extern void (*raceUpload)(Mesh* mesh);
extern void (*raceUnload)(Model model);

// The x of each place along a grandstand row of the given length, in driving order.
std::vector<float> RaceStandPlaces(float length);
// The grandstand i's length along the track (its group frame sits at sample 8 + 8i).
float RaceStandLength(int i);
