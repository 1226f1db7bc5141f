// The four race maps, the track sampled from the current map's control points, its lookups and
// the starting grid.
#include "desk/racetrack.h"
#include <algorithm>
#include <cmath>
#include "desk/race.h"
#include "raymath.h"

// Samples the current map's control points into a closed loop kept in trk, which the scenery and
// the starting grid both read. BuildTrack fills positions first, then directions, running
// distances and bounds, then bend angles, and finally the roadside spots, as each stage needs the
// ones before. It runs only while trk is empty, so a map change must clear trk first. TrackAt
// turns a distance into a place on the loop, TrackNearest turns a place into a sample, and
// RaceGrid uses both to set up the four cars.
static Color Pal(int r, int g, int b) { return Color{(unsigned char)r, (unsigned char)g, (unsigned char)b, 255}; }

// Points are x and z pairs before scaling. Palette entries 0 and 1 colour the chequer, 2 the
// verge, 3 the verge in bends, 6 the horizon and 7 the hills. MapKeys counts on exactly four maps.
const RaceMap RACE_MAPS[4] = {
    {"Зелёная долина",
     {{0, 0}, {60, 0}, {110, 10}, {140, 45}, {130, 90}, {95, 105}, {70, 85}, {40, 95}, {20, 130},
      {-30, 140}, {-80, 120}, {-100, 80}, {-85, 40}, {-50, 20}},
     RaceTheme::Valley,
     {Pal(84, 148, 66), Pal(92, 158, 72), Pal(104, 168, 82), Pal(196, 180, 140), Pal(70, 130, 210),
      Pal(205, 225, 242), Pal(112, 130, 160), Pal(78, 128, 72)}},
    {"Пустыня",
     {{0, 0}, {70, 0}, {120, 15}, {140, 60}, {115, 100}, {60, 95}, {30, 120}, {-20, 125}, {-60, 100},
      {-75, 55}, {-55, 15}},
     RaceTheme::Desert,
     {Pal(214, 180, 122), Pal(206, 171, 112), Pal(226, 196, 142), Pal(196, 150, 100), Pal(80, 150, 230),
      Pal(245, 220, 175), Pal(186, 104, 66), Pal(222, 186, 126)}},
    {"Снежные горы",
     {{0, 0}, {55, 0}, {100, -15}, {140, 5}, {150, 50}, {120, 85}, {80, 70}, {50, 90}, {10, 110},
      {-40, 100}, {-70, 65}, {-60, 25}, {-35, 8}},
     RaceTheme::Snow,
     {Pal(232, 238, 246), Pal(222, 230, 240), Pal(244, 247, 252), Pal(196, 206, 222), Pal(110, 150, 205),
      Pal(222, 230, 242), Pal(140, 156, 184), Pal(226, 232, 242)}},
    {"Город",
     {{0, 0}, {60, 0}, {100, 0}, {120, 20}, {120, 60}, {100, 80}, {60, 80}, {50, 100}, {30, 120},
      {-10, 120}, {-30, 100}, {-30, 40}, {-20, 10}},
     RaceTheme::City,
     {Pal(118, 122, 128), Pal(110, 114, 120), Pal(150, 152, 158), Pal(150, 152, 158), Pal(90, 150, 220),
      Pal(212, 226, 240), Pal(128, 138, 158), Color{0, 0, 0, 0}}},
};

const Color RACE_TEAM[4] = {Pal(225, 40, 40), Pal(40, 110, 235), Pal(250, 190, 30), Pal(40, 175, 90)};

int gMap = 0;
Track trk;

// Stands, pits and boards sit at fixed sample numbers, so another value here would move them along
// the track.
static const int SAMPLES_PER_POINT = 40;

static void AddRoadsideSpots(bool city) {
  const int n = (int)trk.pts.size();
  const int step = city ? 5 : 3;
  const float clear = city ? 25.3f : 17.3f;
  const float base = city ? 27.3f : 19.3f;
  const float clear2 = clear * clear;
  for (int k = 0; k < n; k += step) {
    for (int s = -1; s <= 1; s += 2) {
      // The distance is drawn in steps of 0.1 up to 30 beyond base. base is 2 more than clear, so
      // a spot is not rejected by its own sample.
      float d = GetRandomValue(0, 300) / 10.0f + base;
      // The scenery keeps back from the start line.
      if (k <= 43 && d < 43.3f) continue;
      Vector3 c = Vector3Add(trk.pts[k], Vector3Scale(trk.right[k], s * d));
      bool ok = true;
      // Checks the whole loop, since a spot beside one stretch may land on another. Every second
      // sample is enough to find a near one.
      for (int e = 0; e < n && ok; e += 2)
        if (Vector3DistanceSqr(c, trk.pts[e]) < clear2) ok = false;
      if (ok && city)
        for (const Vector4& o : trk.deco) {
          float dx = c.x - o.x, dz = c.z - o.y;
          // 289 is 17 squared: city buildings keep their centres at least 17 apart.
          if (dx * dx + dz * dz < 289.0f) {
            ok = false;
            break;
          }
        }
      if (!ok) continue;
      float scale = GetRandomValue(80, 150) / 100.0f;
      float kind = (float)GetRandomValue(0, 2);
      trk.deco.push_back(Vector4{c.x, c.z, scale, kind});
    }
  }
}

void BuildTrack() {
  if (!trk.pts.empty()) return;
  const RaceMap& map = RACE_MAPS[gMap];
  const int m = (int)map.pts.size();
  if (m == 0) return;
  auto P = [&](int i) {
    // The double modulo wraps negative indices as well: with 14 points, -1 becomes 13, which
    // closes the loop.
    Vector2 v = map.pts[((i % m) + m) % m];
    return Vector3{v.x, 0, v.y};
  };
  for (int i = 0; i < m; i++) {
    Vector3 p0 = P(i - 1), p1 = P(i), p2 = P(i + 1), p3 = P(i + 2);
    for (int j = 0; j < SAMPLES_PER_POINT; j++) {
      float t = j / (float)SAMPLES_PER_POINT;
      float t2 = t * t, t3 = t2 * t;
      auto axis = [&](float a0, float a1, float a2, float a3) {
        // A Catmull-Rom curve through the control points. At t = 0 only 2 * a1 is left, which the
        // 0.5 halves, and 1.2 enlarges the map: (60, 0) becomes (72, 0).
        float v = 2 * a1 + (a2 - a0) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 + (-a0 + 3 * a1 - 3 * a2 + a3) * t3;
        return 1.2f * 0.5f * v;
      };
      trk.pts.push_back(Vector3{axis(p0.x, p1.x, p2.x, p3.x), 0, axis(p0.z, p1.z, p2.z, p3.z)});
    }
  }
  const int n = (int)trk.pts.size();
  trk.tan.resize(n);
  trk.right.resize(n);
  trk.cum.resize(n);
  trk.curv.resize(n);
  trk.min[0] = trk.min[1] = 1e9f;
  trk.max[0] = trk.max[1] = -1e9f;
  for (int k = 0; k < n; k++) {
    Vector3 t = Vector3Subtract(trk.pts[(k + 1) % n], trk.pts[(k - 1 + n) % n]);
    float l = Vector3Length(t);
    if (l != 0) t = Vector3Scale(t, 1.0f / l);
    trk.tan[k] = t;
    // Heading along +x gives a right vector along +z.
    trk.right[k] = Vector3{-t.z, 0, t.x};
    trk.cum[k] = k == 0 ? 0 : trk.cum[k - 1] + Vector3Distance(trk.pts[k], trk.pts[k - 1]);
    trk.min[0] = std::min(trk.min[0], trk.pts[k].x);
    trk.min[1] = std::min(trk.min[1], trk.pts[k].z);
    trk.max[0] = std::max(trk.max[0], trk.pts[k].x);
    trk.max[1] = std::max(trk.max[1], trk.pts[k].z);
  }
  // Adds the closing stretch from the last sample back to the first, which cum does not contain.
  trk.len = trk.cum[n - 1] + Vector3Distance(trk.pts[0], trk.pts[n - 1]);
  for (int k = 0; k < n; k++) {
    float d = Vector3DotProduct(trk.tan[(k - 4 + n) % n], trk.tan[(k + 4) % n]);
    // Rounding can push the dot product just past 1, where acosf would give NaN, hence the clamp.
    trk.curv[k] = acosf(Clamp(d, -1.0f, 1.0f));
  }
  AddRoadsideSpots(map.theme == RaceTheme::City);
}

void TrackAt(float d, Vector3& pos, Vector3& tan, Vector3& right) {
  const int n = (int)trk.pts.size();
  if (n == 0 || !(trk.len > 0)) {
    pos = tan = right = Vector3{0, 0, 0};
    return;
  }
  d = fmodf(d, trk.len);
  // fmodf keeps the sign, so -7 becomes len - 7, seven units before the start line.
  if (d < 0) d += trk.len;
  // Finds the first sample beyond d and steps back one: with cum 0, 2, 5 and d = 3 it gives 1.
  int i = (int)(std::upper_bound(trk.cum.begin(), trk.cum.end(), d) - trk.cum.begin()) - 1;
  i = std::clamp(i, 0, n - 1);
  int j = (i + 1) % n;
  // On the last segment j wraps to 0, whose cum is 0, so the segment's end has to be the full
  // length.
  float end = j == 0 ? trk.len : trk.cum[j];
  float span = end - trk.cum[i];
  float u = span > 0 ? (d - trk.cum[i]) / span : 0;
  pos = Vector3Lerp(trk.pts[i], trk.pts[j], u);
  Vector3 t = Vector3Lerp(trk.tan[i], trk.tan[j], u);
  float l = Vector3Length(t);
  if (l != 0) t = Vector3Scale(t, 1.0f / l);
  tan = t;
  right = Vector3{-t.z, 0, t.x};
}

int TrackNearest(Vector3 p, int start, int window) {
  const int n = (int)trk.pts.size();
  if (window < 0 || n == 0) return start;
  float best = 1e18f;
  int bestI = start;
  for (int i = start - window; i <= start + window; i++) {
    int k = ((i % n) + n) % n;
    float d = Vector3DistanceSqr(trk.pts[k], p);
    // The strict comparison keeps the first of equally near samples, and a window longer than the
    // loop only repeats some.
    if (d < best) {
      best = d;
      bestI = k;
    }
  }
  return bestI;
}

int TrackWrap(int k) {
  const int n = (int)trk.pts.size();
  return n == 0 ? 0 : ((k % n) + n) % n;
}

void RaceGrid(RaceGame& g) {
  BuildTrack();
  static const float gd[4] = {-17, -7, -7, -17};
  static const float go[4] = {3, -3, 3, -3};
  // Half the loop either way from sample 0 covers all samples, so the first search cannot miss the
  // nearest one.
  const int half = (int)trk.pts.size() / 2;
  for (int i = 0; i < 4; i++) {
    Vector3 p, t, r;
    TrackAt(gd[i], p, t, r);
    Racer c{};
    c.pos = Vector3Add(p, Vector3Scale(r, go[i]));
    // Yaw 0 faces -z; a car heading along +x gets a quarter turn, -90 degrees.
    c.yaw = atan2f(-t.x, -t.z);
    // Stays negative, unlike the wrapped distance inside TrackAt, so a car starts behind the line
    // and not almost a lap ahead.
    c.dist = gd[i];
    c.lane = c.laneTarget = go[i];
    c.topSpeed = 47 + 2.3f * i;
    c.seg = TrackNearest(c.pos, 0, half);
    c.lapArmed = true;
    c.color = RACE_TEAM[i];
    g.cars[i] = c;
  }
  g.ready = true;
  g.camInit = false;
  g.map = gMap;
}
