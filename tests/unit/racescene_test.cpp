// The race scene without a graphics card: the scenery hash, the mesh builder's shapes and
// shades, each map's ground layer in painting order, the scenery per theme, that nothing but
// the start gantry stands over the road, builds that repeat exactly, and the three models
// built once per map choice and released when the map changes.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>
#include "core/input.h"
#include "core/settings.h"
#include "desk/race.h"
#include "desk/racescene.h"
#include "raymath.h"

namespace {

class RaceSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRandomSeed(5);
    gSet.bright = 1;
    gMap = 0;
    trk = Track{};
  }
  void TearDown() override {
    gSet.bright = 1;
    gMap = 0;
    trk = Track{};
  }
  static void UseMap(int m) {
    gMap = m;
    trk = Track{};
    BuildTrack();
  }
};

Vector3 VertexAt(const Geo& g, int v) { return {g.pos[3 * v], g.pos[3 * v + 1], g.pos[3 * v + 2]}; }
Color ColourAt(const Geo& g, int v) { return {g.col[4 * v], g.col[4 * v + 1], g.col[4 * v + 2], g.col[4 * v + 3]}; }
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
Color Rgba(int r, int g, int b, int a = 255) {
  return {(unsigned char)r, (unsigned char)g, (unsigned char)b, (unsigned char)a};
}

TEST(RaceHashTest, SinglePrecisionValuesDifferFromDoublePrecision) {
  // Values of the single-precision formula; the double-precision one gives 0.18343 at 0.
  const struct {
    float n, want;
  } cases[] = {{0, 0.1123047f}, {1, 0.6875f}, {17, 0.109375f}, {1000, 0.5117188f}};
  for (auto c : cases) EXPECT_NEAR(RaceHash(c.n), c.want, 1e-6f) << c.n;
  double d = std::sin(0 * 12.9898 + 78.233) * 43758.547;
  EXPECT_GT(std::fabs(RaceHash(0) - (d - std::floor(d))), 0.05);
  for (int n = 0; n < 20000; n++) {
    float h = RaceHash(n);
    ASSERT_TRUE(h >= 0 && h < 1) << n;
    ASSERT_EQ(h, RaceHash(n));
  }
}

TEST_F(RaceSceneTest, BoxFacesTakeTheirShadesTimesTheBrightness) {
  // Face order top, bottom, +x, -x, +z, -z; each face is two triangles on its own plane.
  const struct {
    float bright;
    int want[6];
  } cases[] = {{1, {200, 90, 172, 136, 156, 120}}, {1.4f, {255, 126, 240, 190, 218, 168}}};
  const Vector3 c{1, 2, 3}, s{2, 4, 6};
  for (auto cs : cases) {
    gSet.bright = cs.bright;
    Geo g;
    g.Box(c, s, Rgba(200, 100, 0, 77));
    ASSERT_EQ(g.Vertices(), 36);
    const int axis[6] = {1, 1, 0, 0, 2, 2};
    const float side[6] = {1, -1, 1, -1, 1, -1};
    for (int f = 0; f < 6; f++)
      for (int v = 6 * f; v < 6 * f + 6; v++) {
        Vector3 p = VertexAt(g, v);
        float coord = axis[f] == 0 ? p.x : axis[f] == 1 ? p.y : p.z;
        float want = (axis[f] == 0 ? c.x : axis[f] == 1 ? c.y : c.z) +
                     side[f] * (axis[f] == 0 ? s.x : axis[f] == 1 ? s.y : s.z) / 2;
        EXPECT_FLOAT_EQ(coord, want) << "face " << f;
        Color k = ColourAt(g, v);
        EXPECT_EQ(k.r, cs.want[f]) << "face " << f << " bright " << cs.bright;
        EXPECT_EQ(k.b, 0);
        EXPECT_EQ(k.a, 77);
      }
  }
}

TEST_F(RaceSceneTest, ConesAndSpheresShadeEachFacetAndEmptyShapesAddNothing) {
  Geo g;
  g.Cone({0, 0, 0}, 2, 1, 0, 0, WHITE);
  g.Cone({0, 0, 0}, 2, 1, 0, -3, WHITE);
  g.Sphere({0, 0, 0}, 1, 0, 8, WHITE);
  g.Sphere({0, 0, 0}, 1, 8, 0, WHITE);
  EXPECT_EQ(g.Vertices(), 0);

  // A four-sided pyramid: the first facet faces 45 degrees, shaded by cos(pi/4 + 0.8).
  g.Cone({5, 1, 0}, 2, 1, 0, 4, Rgba(100, 200, 250, 9));
  ASSERT_EQ(g.Vertices(), 4 * 6);
  float shade = (cosf(PI / 4 + 0.8f) * 0.5f + 0.5f) * 0.4f + 0.6f;
  EXPECT_EQ(ColourAt(g, 0).r, (int)(100 * shade));
  EXPECT_EQ(ColourAt(g, 0).a, 9);
  EXPECT_FLOAT_EQ(VertexAt(g, 0).x, 6);  // bottom point at angle 0
  EXPECT_FLOAT_EQ(VertexAt(g, 2).y, 3);  // apex
  EXPECT_NEAR(VertexAt(g, 2).x, 5, 1e-6);

  // A sphere of two rings and four slices: its first facet's normal is (1, 2, 1)/sqrt 6,
  // shade 0.06 * 0.816 + 0.38 * 0.353 + 0.62 = 0.803.
  Geo s;
  gSet.bright = 1.2f;
  s.Sphere({0, 0, 0}, 2, 2, 4, Rgba(200, 100, 50, 60));
  ASSERT_EQ(s.Vertices(), 2 * 4 * 6);
  EXPECT_EQ(ColourAt(s, 0).r, 192);  // 200 * 0.803 * 1.2
  EXPECT_EQ(ColourAt(s, 0).a, 60);
  for (int v = 0; v < s.Vertices(); v++) ASSERT_NEAR(Vector3Length(VertexAt(s, v)), 2, 1e-5);
}

TEST_F(RaceSceneTest, GroupFramesRunAlongTheirDirectionAndPopBack) {
  Geo g;
  g.Pop();  // nothing saved: harmless
  const Vector3 d = Vector3Normalize({3, 0, 4});
  g.PushFrame({10, 0, 20}, d);
  g.PushTurn({0, 1, 0}, PI / 2);  // nested: a quarter turn, then up 1, inside the first frame
  g.Quad({1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, WHITE);
  g.Pop();
  g.Quad({1, 0, 0}, {0, 0, 1}, {0, 2, 0}, {0, 0, 0}, WHITE);
  g.Pop();
  g.Quad({1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, WHITE);
  EXPECT_TRUE(g.stack.empty());
  const Vector3 right{-d.z, 0, d.x};
  auto near = [](Vector3 a, Vector3 b) { return Vector3Distance(a, b) < 1e-4f; };
  // Turned a quarter about y, local x runs along -z of the frame: -right.
  EXPECT_TRUE(near(VertexAt(g, 0), Vector3Add({10, 1, 20}, Vector3Negate(right))));
  EXPECT_TRUE(near(VertexAt(g, 1), Vector3Add({10, 1, 20}, d)));
  EXPECT_TRUE(near(VertexAt(g, 6), Vector3Add({10, 0, 20}, d)));
  EXPECT_TRUE(near(VertexAt(g, 7), Vector3Add({10, 0, 20}, right)));
  EXPECT_TRUE(near(VertexAt(g, 8), {10, 2, 20}));
  EXPECT_TRUE(near(VertexAt(g, 12), {1, 0, 0}));
}

TEST_F(RaceSceneTest, EachMapsGroundIsPaintedChequerVergesRoadLinesShadowsInThatOrder) {
  for (int m = 0; m < 4; m++) {
    UseMap(m);
    const RaceMap& map = RACE_MAPS[m];
    const int n = (int)trk.pts.size();
    int kerbs = 0, bends = 0;
    for (float c : trk.curv) kerbs += c > 0.07f, bends += c > 0.14f;
    ASSERT_GT(bends, 0);
    const bool city = map.theme == RaceTheme::City;
    const int shadows = city ? 0 : (int)trk.deco.size();
    Geo g;
    FillRaceGround(g);
    // 1152 chequer triangles, 12 a sample and 4 more with kerbs, 40 start squares, 8 grid marks.
    ASSERT_EQ(g.Vertices(), 3 * (1152 + 12 * n + 4 * kerbs + 40 + 8 + 10 * shadows)) << m;
    for (int v = 0; v < 1152 * 3; v++) {
      Color c = ColourAt(g, v);
      ASSERT_TRUE(Same(c, map.pal[0]) || Same(c, map.pal[1])) << m << " " << v;
      ASSERT_EQ(VertexAt(g, v).y, 0);
    }
    // The chequer reaches past the track's bounds all round.
    EXPECT_LE(VertexAt(g, 0).x, trk.min[0] - 300);
    EXPECT_GE(VertexAt(g, 1152 * 3 - 1).z, trk.max[1] + 300);
    for (int k = 0; k < n; k++) {
      Color want = trk.curv[k] > 0.14f ? map.pal[3] : map.pal[2];
      ASSERT_TRUE(Same(ColourAt(g, 1152 * 3 + 12 * k), want)) << m << " verge " << k;
      ASSERT_TRUE(Same(ColourAt(g, 1152 * 3 + 12 * k + 6), want)) << m << " verge " << k;
    }
    const int last = g.Vertices() - 30 * shadows;
    for (int v = last; v < g.Vertices(); v++) ASSERT_TRUE(Same(ColourAt(g, v), Rgba(0, 0, 0, 60))) << m;
    if (!city) {
      ASSERT_GT(shadows, 0);
      const Vector4 d = trk.deco[0];
      EXPECT_NEAR(Vector3Distance(VertexAt(g, last), {d.x + 1, 0, d.y - 1}), 0, 1e-3);
      EXPECT_NEAR(Vector3Distance(VertexAt(g, last + 1), {d.x + 1, 0, d.y - 1}), 2.4f * d.z, 1e-3);
    }
    EXPECT_FALSE(Same(ColourAt(g, last - 1), Rgba(0, 0, 0, 60)));
  }
}

TEST_F(RaceSceneTest, BrightnessIsBakedIntoThePaintWhenTheGroundIsBuilt) {
  UseMap(2);  // snow: a chequer of 232, 238, 246
  const struct {
    float bright;
    int r, b;
  } cases[] = {{1.4f, 255, 255}, {1, 222, 240}, {0.6f, 133, 144}};
  for (auto c : cases) {
    gSet.bright = c.bright;
    Geo g;
    FillRaceGround(g);
    Color first = ColourAt(g, 0);  // tile (-12, -12): even, the palette's second colour
    EXPECT_EQ(first.r, c.r) << c.bright;
    EXPECT_EQ(first.b, c.b) << c.bright;
    EXPECT_EQ(first.a, 255);
  }
}

TEST_F(RaceSceneTest, SkyHorizonAndHillsFollowTheMapTheme) {
  // Sphere triangles: 2 per ring and slice; cone triangles: 2 per segment; box: 12.
  const struct {
    int map, clouds, horizonTriangles, hills;
  } cases[] = {
      {0, 16, 28 * (28 + 28), 22},  // valley: mountains with snow caps
      {1, 5, 28 * (24 + 24), 22},   // desert: mesas with caps
      {2, 22, 28 * (28 + 28), 22},  // snow
      {3, 16, 84 * 12, 0},          // city: three towers per item, no hills
  };
  for (auto c : cases) {
    UseMap(c.map);
    const RaceMap& map = RACE_MAPS[c.map];
    Geo sky, ring, hills, solid;
    AddRaceSky(sky, map);
    AddRaceHorizon(ring, map);
    AddRaceHills(hills, map);
    EXPECT_EQ(sky.Vertices(), 3 * (2 * 10 * 14 + c.clouds * 5 * 2 * 6 * 10)) << c.map;
    EXPECT_EQ(ring.Vertices(), 3 * c.horizonTriangles) << c.map;
    FillRaceSolid(solid);
    // The solid layer opens with the sky, the ring, then the hills unless in the city.
    int at = sky.Vertices() + ring.Vertices();
    ASSERT_GE(solid.Vertices(), at + hills.Vertices());
    for (int v = 0; v < at + (c.hills ? hills.Vertices() : 0); v++) {
      const Geo& src = v < sky.Vertices() ? sky : v < at ? ring : hills;
      int w = v < sky.Vertices() ? v : v < at ? v - sky.Vertices() : v - at;
      ASSERT_EQ(Vector3Distance(VertexAt(solid, v), VertexAt(src, w)), 0) << c.map << " " << v;
    }
    if (!c.hills) {
      EXPECT_NE(Vector3Distance(VertexAt(solid, at), VertexAt(hills, 0)), 0);
    }
    // Every far object stands at least 300 m from the scene's centre.
    const float cx = (trk.min[0] + trk.max[0]) / 2, cz = (trk.min[1] + trk.max[1]) / 2;
    for (int v = 0; v < ring.Vertices(); v++) {
      Vector3 p = VertexAt(ring, v);
      ASSERT_GT(hypotf(p.x - cx, p.z - cz), 300) << c.map;
    }
  }
}

TEST_F(RaceSceneTest, RoadsideObjectsTakeTheShapeOfTheirThemeAndKind) {
  UseMap(0);
  // Triangles of one object: cone 2 a segment, sphere 2 a ring and slice, box 12.
  const int conifer = 14 + 3 * 18, broadleaf = 14 + 3 * 108, snowTree = 14 + 3 * (18 + 18);
  const int cactus = 16 + 64 + 2 * (12 + 14 + 56), rock = 80;
  const struct {
    int map, kind, triangles;
  } cases[] = {{0, 0, conifer}, {0, 1, conifer}, {0, 2, broadleaf}, {2, 0, snowTree}, {2, 2, snowTree},
               {1, 0, cactus},  {1, 1, cactus},  {1, 2, rock}};
  for (auto c : cases) {
    trk.deco = {Vector4{40, -30, 1.2f, (float)c.kind}};
    Geo g;
    AddRaceRoadside(g, RACE_MAPS[c.map]);
    EXPECT_EQ(g.Vertices(), 3 * c.triangles) << c.map << " kind " << c.kind;
  }
  // A city building's look comes from |7x + 13z|: mirrored spots get the same building.
  Geo a, b;
  trk.deco = {Vector4{30, 50, 1, 0}};
  AddRaceRoadside(a, RACE_MAPS[3]);
  trk.deco = {Vector4{-30, -50, 1, 0}};
  AddRaceRoadside(b, RACE_MAPS[3]);
  ASSERT_EQ(a.Vertices(), b.Vertices());
  ASSERT_GT(a.Vertices(), 3 * 3 * 12);  // block, at least one window band, roof slab
  for (int v = 0; v < a.Vertices(); v++) {
    ASSERT_EQ(VertexAt(a, v).y, VertexAt(b, v).y);
    ASSERT_TRUE(Same(ColourAt(a, v), ColourAt(b, v)));
  }
}

TEST_F(RaceSceneTest, NothingButTheStartGantryStandsOverTheRoad) {
  for (int m = 0; m < 4; m++) {
    UseMap(m);
    Geo solid, glass;
    FillRaceSolid(solid);
    FillRaceGlass(glass);
    // The samples in cells of 8 m, so each vertex looks only at the cells around it.
    const float cell = 8;
    auto key = [&](float x, float z) { return (long)floorf(x / cell) * 100000 + (long)floorf(z / cell); };
    std::multimap<long, Vector3> cells;
    for (Vector3 p : trk.pts) cells.insert({key(p.x, p.z), p});
    int checked = 0;
    for (const Geo* g : {&solid, &glass})
      for (int v = 0; v < g->Vertices(); v++) {
        Vector3 p = VertexAt(*g, v);
        if (p.y > 6.3f) continue;  // the gantry's beam and light housings span the road
        for (int dx = -1; dx <= 1; dx++)
          for (int dz = -1; dz <= 1; dz++) {
            auto range = cells.equal_range(key(p.x + dx * cell, p.z + dz * cell));
            for (auto it = range.first; it != range.second; ++it)
              ASSERT_GT(hypotf(p.x - it->second.x, p.z - it->second.z), 7.5f) << "map " << m << " vertex " << v;
          }
        checked++;
      }
    EXPECT_GT(checked, 10000);
  }
}

TEST_F(RaceSceneTest, ScenesRepeatExactlyAndOnlyTheRoadsideSpotsVary) {
  auto build = [](int seed, bool noSpots, Geo out[3]) {
    SetRandomSeed(seed);
    trk = Track{};
    BuildTrack();
    if (noSpots) trk.deco.clear();
    FillRaceGround(out[0]);
    FillRaceSolid(out[1]);
    FillRaceGlass(out[2]);
  };
  auto same = [](const Geo& a, const Geo& b) { return a.pos == b.pos && a.col == b.col; };
  for (int m = 0; m < 4; m++) {
    gMap = m;
    Geo a[3], b[3], c[3], d[3];
    build(21, false, a);
    build(21, false, b);
    build(22, true, c);
    build(23, true, d);
    for (int i = 0; i < 3; i++) {
      EXPECT_TRUE(same(a[i], b[i])) << m << " layer " << i;
      EXPECT_TRUE(same(c[i], d[i])) << m << " layer " << i;
    }
    EXPECT_FALSE(same(a[1], c[1])) << m;  // the roadside objects are in the solid layer
    EXPECT_TRUE(same(a[2], c[2])) << m;
  }
}

// The upload seam: each mesh "uploaded" is remembered by its vertex memory until unloaded.
std::set<const float*> gLive;
int gUploads = 0;
void CountUpload(Mesh* m) {
  gUploads++;
  gLive.insert(m->vertices);
}
void CountUnload(Model model) {
  for (int i = 0; i < model.meshCount; i++) EXPECT_EQ(gLive.erase(model.meshes[i].vertices), 1u);
  UnloadModel(model);  // nothing reached a graphics card: this frees the memory only
}

class RaceModelsTest : public RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    gScripted = true;
    gScript = ScriptInput{};
    raceUpload = CountUpload;
    raceUnload = CountUnload;
    gLive.clear();
    gUploads = 0;
    SetTraceLogLevel(LOG_WARNING);
  }
  void TearDown() override {
    ReleaseRaceScene();
    raceUpload = origUpload;
    raceUnload = origUnload;
    gScripted = false;
    SetTraceLogLevel(LOG_INFO);
    RaceSceneTest::TearDown();
  }
  void (*origUpload)(Mesh*) = raceUpload;
  void (*origUnload)(Model) = raceUnload;
};

TEST_F(RaceModelsTest, EveryMapChoiceBuildsThreeModelsOnceAndReleasesThePrevious) {
  int uploads = 0;
  for (int round = 0; round < 2; round++)
    for (int step = 0; step < 4; step++) {
      BuildRaceScene();
      BuildRaceScene();  // already built: nothing more
      uploads += 3;
      ASSERT_TRUE(raceBuilt);
      ASSERT_EQ(gUploads, uploads);
      ASSERT_EQ(gLive.size(), 3u);
      Geo want[3];
      FillRaceGround(want[0]);
      FillRaceSolid(want[1]);
      FillRaceGlass(want[2]);
      const Model* models[3] = {&raceGround, &raceSolid, &raceGlass};
      for (int i = 0; i < 3; i++) {
        const Mesh& mesh = models[i]->meshes[0];
        ASSERT_EQ(models[i]->meshCount, 1);
        EXPECT_EQ(gLive.count(mesh.vertices), 1u);
        ASSERT_EQ(mesh.vertexCount, want[i].Vertices()) << "map " << gMap << " layer " << i;
        EXPECT_EQ(mesh.triangleCount * 3, mesh.vertexCount);
        ASSERT_NE(mesh.colors, nullptr);
        EXPECT_EQ(std::memcmp(mesh.vertices, want[i].pos.data(), want[i].pos.size() * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(mesh.colors, want[i].col.data(), want[i].col.size()), 0);
      }
      // The next map: the three models of this one go at once.
      gScript.pressed[KEY_RIGHT] = true;
      ASSERT_TRUE(MapKeys());
      ScriptNextFrame();
      EXPECT_FALSE(raceBuilt);
      EXPECT_TRUE(gLive.empty());
      EXPECT_EQ(gMap, (step + 1) % 4);
    }
  // A change with nothing built releases nothing.
  gScript.pressed[KEY_LEFT] = true;
  EXPECT_TRUE(MapKeys());
  EXPECT_EQ(gUploads, uploads);
}

}  // namespace
