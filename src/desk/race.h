// The racing game's records and rules (cars, laps, standings, records, chase camera), the
// typing race's record, and the race view.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"
#include "desk/racetrack.h"

namespace RaceState {
enum : int { Menu = 0, Countdown, Racing, Finished };
}

struct Racer {
  Vector3 pos{};
  Vector3 vel{};       // the player's car only
  float yaw = 0;       // forward is (-sin yaw, 0, -cos yaw)
  float steer = 0;     // -1..1, positive turns left
  float wheelSpin = 0;
  float speed = 0;     // signed, along the forward direction
  float dist = 0;      // opponents: distance along the track
  float lane = 0;      // opponents: offset from the centre line, right positive
  float laneTarget = 0;
  float topSpeed = 0;
  int lap = 0;
  int seg = 0;         // nearest track sample
  bool lapArmed = true;
  bool finished = false;
  bool braking = false;
  float finishTime = 0;
  Color color{};
};

struct Skid {
  Vector3 a, b;
};

struct RacePuff {
  Vector3 pos;
  float age;
  bool dust;
};

struct RaceGame {
  int state = RaceState::Menu;
  float time = 0;       // race clock from the start signal
  float countdown = 0;
  float goT = 0;        // start banner left
  Racer cars[4];        // 0 the player
  bool ready = false;   // grid placed for map
  bool camInit = false;
  int place = 1;
  int map = -1;
  float lastLap = 0;
  float lapStart = 0;
  float lapT = 0;       // lap-time banner left
  float shake = 0;
  float camYaw = 0;
  Vector3 camPos{}, camTarget{};
  std::vector<Skid> skids;  // a ring of 700 once full
  int skidHead = 0;
  Vector3 lastL{}, lastR{};
  bool wasSkid = false;
  std::vector<RacePuff> puffs;
};
extern RaceGame race;

// Per-map records while the program runs (0 none).
extern float gRaceBestLap[4];
extern float gRaceBest[4];
extern const char* const RACER_NAMES[4];

// One frame of the racing game on race.
void UpdateRace(float dt);
// Counts g's start lamps down; at zero the race is on and the start signal shows for 2 s.
void StepRaceCountdown(RaceGame& g, float dt);
// Moves g's chase camera behind its car 0.
void RaceCamera(RaceGame& g, float dt);
// How far race.cars[i] has come; a finished car gives 1e7 - its finish time.
float RaceProgress(int i);
// > 0 when car a stands ahead of car b, 0 when level: finished cars first by the earlier
// finish, the others by progress.
int RaceCompare(const Racer& a, float progA, const Racer& b, float progB);
// race's car indices from first to last place; level cars keep the lower index first.
void RaceStandings(int order[4]);
// The player's car drives against the track faster than 4 m/s during the race.
bool RaceWrongWay();

// The typing race's record: the race it drives, then the typing (desk/typing.h has its rules).
struct TypingGame {
  RaceGame race;
  std::vector<int> text;        // codepoints
  int typed = 0;                // right codepoints so far (the cursor)
  int errors = 0;
  int wrongCp = 0;              // the last wrong key, 0 after a right one
  float errT = 0;               // error flash left
  float elapsed = 0;            // since the start signal
  std::vector<float> keyTimes;  // right keys of the last 3 s
  float cpm = 0;
  int aiCpm[4] = {0, 0, 0, 0};  // computer typists 1-3
  bool english = false;
  int lastText = -1;            // one index for both languages
};
extern TypingGame typing;

// Draws g's view into snake3dRT; builds the scene and places the grid when missing.
void RenderRace3D(RaceGame& g);
// Where the track point (x, z) lands on a minimap drawn into r: proportions kept, centred, at
// least 12 units of margin, z down.
Vector2 RaceMinimapPoint(Rectangle r, float x, float z);
// The current track and g's four cars as a map in r, in the current 2D coordinates.
void DrawRaceMinimap(const RaceGame& g, Rectangle r);
// "m:ss.hh", rounded to hundredths before the minutes are split off.
std::string RaceTimeText(float t);
// A stored record as a time, or "—" when there is none.
std::string RaceRecordText(float t);
// One row of the results table: the car, its name with its rank, and its finish time or
// "ещё едет" while it still drives.
struct RaceResultRow {
  int car;
  std::string name;
  std::string time;
};
// The results table of race, first place first (finished cars by time, then by progress).
void RaceResults(RaceResultRow rows[4]);
// The racing window's contents (info line, view, HUD, title screen, results) for race, drawn
// into the window's content area below its title bar (800 x 558 on the desktop's canvas).
void DrawRaceWindow(Rectangle content);
