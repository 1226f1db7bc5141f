// The racing game's rules: the race record and its states, the player's car on and off the
// road, walls, skid marks and puffs, laps, the opponents, standings, records, chase camera.
#include <algorithm>
#include <cmath>
#include "core/input.h"
#include "desk/race.h"
#include "desk/racescene.h"
#include "raymath.h"

// Steps one race, held in race, over the track in trk. UpdateRace first makes sure the grid
// belongs to the current map and handles the menu and result keys; then it advances the countdown
// or the cars, the player before the opponents, and finally place, puffs and camera. The player
// has a real velocity and is matched to the nearest track sample after moving, whereas opponents
// advance a distance along the track and derive their position from it. RaceProgress brings both
// to one scale for ranking.
RaceGame race;
// Kept outside RaceGame, so ResetRace does not wipe the records.
float gRaceBestLap[4] = {0, 0, 0, 0};
float gRaceBest[4] = {0, 0, 0, 0};
const char* const RACER_NAMES[4] = {"Вы", "Синий", "Жёлтый", "Зелёный"};

static const int SKID_MAX = 700;
static const float ROAD_HALF = 7.8f;  // beyond this the car is off the road
// The limit for the car's centre; between ROAD_HALF and this it drives on the slower ground.
static const float WALL = 12.2f;

// Gives the short way round: from yaw 3.0 to -3.0 the difference -6.0 becomes about 0.28.
static float WrapPi(float a) {
  while (a > PI) a -= 2 * PI;
  while (a < -PI) a += 2 * PI;
  return a;
}

static Vector3 Forward(float yaw) { return Vector3{-sinf(yaw), 0, -cosf(yaw)}; }

// Also clears ready, camInit and map, so RaceGrid has to follow before the race is stepped.
static void ResetRace() { race = RaceGame{}; }

static void StoreSkid(RaceGame& g, Skid s) {
  if ((int)g.skids.size() < SKID_MAX) {
    g.skids.push_back(s);
  } else {
    // Once full, skidHead marks the oldest entry, which is overwritten; it keeps counting and is
    // reduced only by the modulo.
    g.skids[g.skidHead % SKID_MAX] = s;
    g.skidHead++;
  }
}

static void AddPuff(RaceGame& g, Vector3 l, Vector3 r, bool dust) {
  Vector3 at = GetRandomValue(0, 1) ? r : l;
  at.y += 0.3f;
  g.puffs.push_back(RacePuff{at, 0, dust});
}

// The player's car for one frame: input, physics, walls, skids and puffs, laps.
static void DrivePlayer(float dt) {
  Racer& c = race.cars[0];
  const int n = (int)trk.pts.size();
  float throttle = 0, brake = 0, input = 0;
  bool handbrake = false;
  if (race.state == RaceState::Racing && !c.finished) {
    throttle = (KeyDown(KEY_W) || KeyDown(KEY_UP)) ? 1.0f : 0.0f;
    brake = (KeyDown(KEY_S) || KeyDown(KEY_DOWN)) ? 1.0f : 0.0f;
    input = (float)((KeyDown(KEY_A) || KeyDown(KEY_LEFT)) - (KeyDown(KEY_D) || KeyDown(KEY_RIGHT)));
    handbrake = KeyDown(KEY_SPACE);
  } else {
    brake = 0.4f;
  }

  // Measured at last frame's sample, before the car moves; the surface found here sets speed
  // limit, drag and grip for the whole step.
  float off = fabsf(Vector3DotProduct(Vector3Subtract(c.pos, trk.pts[c.seg]), trk.right[c.seg]));
  bool onRoad = off <= ROAD_HALF;
  Vector3 f = Forward(c.yaw);
  float fwd = Vector3DotProduct(c.vel, f);
  Vector3 side = Vector3Subtract(c.vel, Vector3Scale(f, fwd));
  float top = onRoad ? 61.0f : 24.0f;
  float drag = onRoad ? 0.12f : 1.42f;
  float grip = onRoad ? 9.0f : 3.5f;

  // Thrust fades to nothing at top, and drag settles the car lower: full throttle holds about 47
  // on the road, where 24 * (1 - v / 61) equals 0.12 * v, and about 10 off it.
  fwd += 24 * throttle * (1 - fwd / top) * dt;
  // The brake key doubles as reverse: above 0.5 it slows hard, below that it pushes gently
  // backwards, down to -12.
  if (brake > 0) {
    if (fwd > 0.5f)
      fwd -= 45 * brake * dt;
    else
      fwd = std::max(fwd - 14 * brake * dt, -12.0f);
  }
  fwd -= (drag + (handbrake ? 0.9f : 0.0f)) * fwd * dt;
  bool stopped = throttle == 0 && brake == 0 && fabsf(fwd) < 0.3f;
  if (stopped) fwd = 0;
  c.braking = brake > 0 && fwd > 1;
  // The factor is capped at 1 so that a long frame reaches the input without overshooting it.
  c.steer += std::min(7 * dt, 1.0f) * (input - c.steer);
  if (!stopped) {
    // Turning needs motion: at speed 3 the car turns at half strength, from 6 at full, and in
    // reverse the sign flips.
    float k = Clamp(fwd / 6, -1, 1);
    if (handbrake) {
      c.yaw += 2.6f * k * c.steer * dt;
      grip = 1.2f;
    } else {
      // The turn rate falls with speed from 1.9 to 1.0, reached at 63.
      c.yaw += (1.9f - std::min(fabsf(fwd) / 70, 0.9f)) * k * c.steer * dt;
    }
  }

  Vector3 v = Vector3Add(Vector3Scale(f, fwd), side);
  Vector3 f2 = Forward(c.yaw);
  // The velocity is split again along the new heading, so turning converts forward speed into
  // sideways slide. Grip then shrinks only the slide: 9 at dt 0.02 keeps 0.82 of it, and the
  // handbrake's 1.2 keeps 0.976.
  float fwd2 = Vector3DotProduct(v, f2);
  float keep = std::max(1 - grip * dt, 0.0f);
  Vector3 slide = Vector3Scale(Vector3Subtract(v, Vector3Scale(f2, fwd2)), keep);
  c.vel = Vector3Add(Vector3Scale(f2, fwd2), slide);
  c.pos = Vector3Add(c.pos, Vector3Scale(c.vel, dt));
  c.wheelSpin += fwd2 * dt / 0.4f;
  c.speed = fwd2;

  const int oldSeg = c.seg;
  c.seg = TrackNearest(c.pos, c.seg, 40);
  float lat = Vector3DotProduct(Vector3Subtract(c.pos, trk.pts[c.seg]), trk.right[c.seg]);
  if (fabsf(lat) > WALL) {
    Vector3 nrm = Vector3Scale(trk.right[c.seg], lat > 0 ? 1.0f : -1.0f);
    // Puts the car back on the limit, then handles only outward speed. With vn = 10 the shake is
    // 0.3, and the outward speed becomes -5, then -3.75 after the general loss.
    c.pos = Vector3Subtract(c.pos, Vector3Scale(nrm, fabsf(lat) - WALL));
    float vn = Vector3DotProduct(c.vel, nrm);
    if (vn > 0) {
      race.shake = std::min(0.03f * vn, 0.5f);
      c.vel = Vector3Scale(Vector3Subtract(c.vel, Vector3Scale(nrm, 1.5f * vn)), 0.75f);
    }
  }

  // Skid marks from the rear wheels, and tyre smoke or dust.
  bool skid = onRoad && (Vector3Length(slide) > 4.5f || (c.braking && fwd2 > 18));
  Vector3 right2{cosf(c.yaw), 0, -sinf(c.yaw)};
  Vector3 rear = Vector3Subtract(c.pos, Vector3Scale(f2, 1.25f));
  Vector3 L = Vector3Subtract(rear, Vector3Scale(right2, 0.86f));
  Vector3 R = Vector3Add(rear, Vector3Scale(right2, 0.86f));
  if (skid) {
    // The first skidding frame only stores the wheel positions. Later marks start where the last
    // ended and are added once the left wheel has moved more than 0.6, which keeps the ring from
    // filling with tiny pieces.
    if (race.wasSkid) {
      if (Vector3Distance(race.lastL, L) > 0.6f) {
        StoreSkid(race, Skid{race.lastL, L});
        StoreSkid(race, Skid{race.lastR, R});
        race.lastL = L;
        race.lastR = R;
      }
    } else {
      race.lastL = L;
      race.lastR = R;
    }
    if (GetRandomValue(0, 2) == 0) AddPuff(race, L, R, false);
  }
  race.wasSkid = skid;
  if (!onRoad && fabsf(fwd2) > 8 && GetRandomValue(0, 2) == 0) AddPuff(race, L, R, true);

  // Laps: the start line lies between the last quarter and the first.
  const int newSeg = c.seg;
  // lapArmed is cleared at each counted crossing, so a further forward crossing needs rearming, by
  // passing the middle of the track or by backing over the line.
  if (oldSeg > 3 * n / 4 && newSeg < n / 4 && c.lapArmed) {
    c.lapArmed = false;
    c.lap++;
    // The first crossing only starts the lap clock, so the run up from the grid is not a lap. The
    // finish therefore comes at the fourth crossing.
    if (c.lap == 1) {
      race.lapStart = race.time;
    } else {
      race.lastLap = race.time - race.lapStart;
      race.lapStart = race.time;
      race.lapT = 3;
      float& best = gRaceBestLap[gMap];
      if (best == 0 || best > race.lastLap) best = race.lastLap;
    }
    // A car that has finished keeps its time if it crosses again.
    if (c.lap > 3 && !c.finished) {
      c.finished = true;
      c.finishTime = race.time;
      race.state = RaceState::Finished;
      float& best = gRaceBest[gMap];
      if (best == 0 || best > race.time) best = race.time;
    }
  } else if (oldSeg < n / 4 && newSeg > 3 * n / 4) {
    c.lap--;
    c.lapArmed = true;
  }
  // With 100 samples this covers 41 to 59, about half a lap from the line.
  if (newSeg > 2 * n / 5 && newSeg < 3 * n / 5) c.lapArmed = true;
}

// Opponents feel no forces: dist, lane and speed are their state, while position and yaw are read
// off the track. It runs after DrivePlayer, so contact is tested against the player's new
// position.
static void DriveOpponent(int i, float dt) {
  Racer& c = race.cars[i];
  Racer& me = race.cars[0];
  Vector3 p, t, r, t6, t38;
  TrackAt(c.dist + 6, p, t6, r);
  TrackAt(c.dist + 38, p, t38, r);
  // The angle between the track's directions 6 and 38 units ahead measures the coming bend: 0.4
  // rad gives 0.58 of topSpeed, and from about 0.55 rad the floor of 0.42 holds. The clamp
  // protects acosf from rounding just beyond 1.
  float a = acosf(Clamp(Vector3DotProduct(t6, t38), -1, 1));
  float target = c.finished ? 14.0f : std::max(0.42f, 1 - 1.05f * a) * c.topSpeed;
  // Keeps the field together: with the player 50 units ahead the opponent aims 6% faster, and the
  // bounds are 10% slower and 12% faster.
  float factor = Clamp(1 + 0.0012f * (RaceProgress(0) - c.dist), 0.9f, 1.12f);
  float desired = factor * target;

  TrackAt(c.dist, p, t, r);
  for (int j = 0; j < 4; j++) {
    if (j == i) continue;
    const Racer& o = race.cars[j];
    Vector3 d = Vector3Subtract(o.pos, c.pos);
    float ahead = Vector3DotProduct(d, t);
    float across = Vector3DotProduct(d, r);
    if (ahead > 0 && ahead < 16 && fabsf(across) < 2.6f && o.speed < c.speed + 2) {
      // Pass on the side away from the car ahead.
      c.laneTarget = Clamp(across > 0 ? c.lane - 3.6f : c.lane + 3.6f, -5.4f, 5.4f);
      // Close behind, it matches the other car's speed while the lane change is still under way.
      if (ahead < 7) desired = std::min(desired, o.speed);
    }
  }
  c.braking = c.speed - 1 > desired;
  c.speed += Clamp(desired - c.speed, -30 * dt, 13 * dt);
  float advance = c.speed * dt;
  c.dist += advance;
  c.lane += Clamp(c.laneTarget - c.lane, -3 * dt, 3 * dt);

  TrackAt(c.dist, p, t, r);
  c.pos = Vector3Add(p, Vector3Scale(r, c.lane));
  float yaw = atan2f(-t.x, -t.z);
  float dy = WrapPi(yaw - c.yaw);
  // The steering here follows the turn already made and does not influence the path; dt = 0 would
  // divide by zero.
  if (dt > 0) c.steer += std::min(5 * dt, 1.0f) * (Clamp(dy / dt * 0.7f, -1, 1) - c.steer);
  c.wheelSpin += advance / 0.4f;
  c.yaw = yaw;
  c.lap = (int)floorf(c.dist / trk.len) + 1;
  c.seg = TrackNearest(c.pos, c.seg, 40);
  if (!c.finished && c.dist >= 3 * trk.len) {
    c.finished = true;
    c.finishTime = race.time;
  }

  // Contact with the player's car.
  float dx = me.pos.x - c.pos.x, dz = me.pos.z - c.pos.z;
  float s = sqrtf(dx * dx + dz * dz);
  // Nearly coincident centres give no usable direction and are skipped. At distance 2.0 the player
  // is pushed 0.4 away, and closing speed turns into 0.3 of itself outwards; the opponent only
  // slows a little and shifts its lane.
  if (s > 0.01f && s < 2.4f) {
    Vector3 nrm{dx / s, 0, dz / s};
    float push = 2.4f - s;
    me.pos = Vector3Add(me.pos, Vector3Scale(nrm, push));
    float vn = Vector3DotProduct(me.vel, nrm);
    if (vn < 0) me.vel = Vector3Subtract(me.vel, Vector3Scale(nrm, 1.3f * vn));
    c.speed *= 0.97f;
    c.lane = Clamp(c.lane - Vector3DotProduct(nrm, r) * push * 0.5f, -7, 7);
    race.shake = std::max(race.shake, 0.15f);
  }
}

float RaceProgress(int i) {
  const Racer& c = race.cars[i];
  // Puts any finished car above every driving one. Floats this large step by whole units, so
  // RaceCompare uses finishTime itself between two finished cars.
  if (c.finished) return 1e7f - c.finishTime;
  if (i != 0) return c.dist;
  if (trk.cum.empty()) return 0;
  // Before the first crossing lap is 0, so a car just short of the line gets a small negative
  // progress.
  return (c.lap - 1) * trk.len + trk.cum[std::clamp(c.seg, 0, (int)trk.cum.size() - 1)];
}

int RaceCompare(const Racer& a, float progA, const Racer& b, float progB) {
  if (a.finished != b.finished) return a.finished ? 1 : -1;
  if (a.finished) return a.finishTime < b.finishTime ? 1 : a.finishTime > b.finishTime ? -1 : 0;
  return progA > progB ? 1 : progA < progB ? -1 : 0;
}

static int CompareCars(int a, int b) {
  return RaceCompare(race.cars[a], RaceProgress(a), race.cars[b], RaceProgress(b));
}

void RaceStandings(int order[4]) {
  for (int i = 0; i < 4; i++) order[i] = i;
  std::stable_sort(order, order + 4, [](int a, int b) { return CompareCars(a, b) > 0; });
}

bool RaceWrongWay() {
  const Racer& c = race.cars[0];
  if (race.state != RaceState::Racing || trk.tan.empty()) return false;
  return Vector3DotProduct(c.vel, trk.tan[std::clamp(c.seg, 0, (int)trk.tan.size() - 1)]) < -4;
}

void RaceCamera(RaceGame& g, float dt) {
  const Racer& c = g.cars[0];
  // The first call takes the car's yaw outright, so the view does not swing in from 0.
  if (!g.camInit) {
    g.camInit = true;
    g.camYaw = c.yaw;
  }
  g.camYaw += std::min(5 * dt, 1.0f) * WrapPi(c.yaw - g.camYaw);
  float s = sinf(g.camYaw), co = cosf(g.camYaw);
  // Forward is (-sin, -cos), so adding places the camera 8 units behind and subtracting aims it 4
  // ahead.
  g.camPos = Vector3{c.pos.x + 8 * s, c.pos.y + 3.1f, c.pos.z + 8 * co};
  g.camTarget = Vector3{c.pos.x - 4 * s, c.pos.y + 1.1f, c.pos.z - 4 * co};
}

void StepRaceCountdown(RaceGame& g, float dt) {
  g.countdown -= dt;
  if (g.countdown <= 0) {
    g.state = RaceState::Racing;
    g.goT = 2;
  }
}

void UpdateRace(float dt) {
  if (!race.ready) {
    RaceGrid(race);
  } else if (race.map != gMap) {
    ResetRace();
    RaceGrid(race);
  }
  // The car code indexes the track samples without checking, so it must not run on an empty track.
  if (trk.pts.empty()) return;

  if (race.state == RaceState::Menu || race.state == RaceState::Finished) {
    if (MapKeys()) {
      ResetRace();
      RaceGrid(race);
      return;
    }
    // Space is also the handbrake, so after a race only Enter starts the next one.
    if (KeyPressed(KEY_ENTER) || (race.state == RaceState::Menu && KeyPressed(KEY_SPACE))) {
      ResetRace();
      RaceGrid(race);
      race.state = RaceState::Countdown;
      race.countdown = 3;
      return;
    }
    // A finished race continues below: the clock runs on and the remaining opponents can still
    // finish.
    if (race.state == RaceState::Menu) return;
  }
  // When the countdown ends here, the cars already move in this same call.
  if (race.state == RaceState::Countdown) StepRaceCountdown(race, dt);
  race.goT = std::max(race.goT - dt, 0.0f);
  race.lapT = std::max(race.lapT - dt, 0.0f);
  race.shake = std::max(race.shake - dt, 0.0f);

  if (race.state != RaceState::Countdown) {
    race.time += dt;
    DrivePlayer(dt);
    for (int i = 1; i < 4; i++) DriveOpponent(i, dt);
  }

  // One plus the cars strictly ahead, so a level opponent does not push the player down.
  race.place = 1;
  for (int i = 1; i < 4; i++)
    if (CompareCars(i, 0) > 0) race.place++;

  for (RacePuff& p : race.puffs) p.age += dt;
  race.puffs.erase(std::remove_if(race.puffs.begin(), race.puffs.end(), [](const RacePuff& p) { return p.age > 1.2f; }),
                   race.puffs.end());
  RaceCamera(race, dt);
}
