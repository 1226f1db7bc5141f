// The race maps and the sampled track both race games drive on, and the starting grid.
#pragma once
#include <vector>
#include "raylib.h"

struct RaceGame;

namespace RaceTheme {
enum : int { Valley = 0, Desert, Snow, City };
}

struct RaceMap {
  const char* name;
  std::vector<Vector2> pts;  // control points (x, z) in driving order; the loop closes
  int theme;                 // RaceTheme
  Color pal[8];              // ground chequer 0-1, verges 2-3, sky top/bottom 4-5, scenery 6-7
};
extern const RaceMap RACE_MAPS[4];
extern const Color RACE_TEAM[4];  // the four cars' colours, player first
extern int gMap;                  // the current map of both race games

struct Track {
  std::vector<Vector3> pts, tan, right;
  std::vector<float> cum;   // distance from sample 0
  std::vector<float> curv;  // turn between the tangents four samples behind and ahead
  float len = 0;            // closed length
  float min[2] = {0, 0};    // smallest x, z
  float max[2] = {0, 0};    // largest x, z
  std::vector<Vector4> deco;  // roadside spots (x, z, scale, kind)
};
extern Track trk;

// Builds trk from the current map when it has no samples.
void BuildTrack();
// Point, unit tangent and right vector at distance d along the closed track.
void TrackAt(float d, Vector3& pos, Vector3& tan, Vector3& right);
// The sample nearest to p among start - window .. start + window (wrapping).
int TrackNearest(Vector3 p, int start, int window);
// Sample k taken modulo the sample count (0 on an empty track): scenery placed past the end
// of a short track wraps round to its start.
int TrackWrap(int k);
// Puts g's four cars on the current map's grid.
void RaceGrid(RaceGame& g);
