// Build-time benchmark of the race scene: for each map, the time to bake its ground, solid and
// glass layers and, when a display is there (a hidden window gives a graphics context), to
// upload them as the three models; prints the median of several builds and the sizes. Not a
// test: nothing passes or fails on a figure.
//
//   build/kelvadra_racebench [builds per map]     (default 9)
#include <time.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "desk/racescene.h"

static double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

static void NoUpload(Mesh*) {}

int main(int argc, char** argv) {
  const int builds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
  SetTraceLogLevel(LOG_WARNING);
  bool gpu = false;
  const char* display = getenv("DISPLAY");
  if (display != nullptr && display[0] != 0) {
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(320, 200, "race scene bench");
    gpu = IsWindowReady();
  }
  if (!gpu) raceUpload = NoUpload;  // no graphics context: the meshes stay in memory only
  printf("race scene build, median of %d, %s\n", builds, gpu ? "with upload" : "without upload (no display)");
  for (int m = 0; m < 4; m++) {
    std::vector<double> ms;
    for (int b = 0; b < builds; b++) {
      ReleaseRaceScene();
      gMap = m;
      trk = Track{};
      BuildTrack();  // the track is the rules' part; only the scene is timed
      double t0 = Now();
      BuildRaceScene();
      ms.push_back((Now() - t0) * 1000);
    }
    std::sort(ms.begin(), ms.end());
    printf("map %d %7.2f ms   vertices: ground %6d  solid %6d  glass %5d   roadside %3zu   %s\n", m,
           ms[ms.size() / 2], raceGround.meshes[0].vertexCount, raceSolid.meshes[0].vertexCount,
           raceGlass.meshes[0].vertexCount, trk.deco.size(), RACE_MAPS[m].name);
  }
  ReleaseRaceScene();
  if (gpu) CloseWindow();
  return 0;
}
