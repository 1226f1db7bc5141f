// The typing race: its texts, the typing rules, the speed and progress of each car, places.
#include "desk/typing.h"
#include <algorithm>
#include <cmath>
#include "core/input.h"
#include "desk/racescene.h"
#include "raymath.h"

TypingGame typing;
// Best typing rate on each map, in characters per minute; 0 until a race is finished there.
float gTypeBest[4] = {0, 0, 0, 0};
// Sideways offset of each car from the track's centre line, positive to the right. The four lanes
// are 3.5 apart, and the player has the inner right one.
const float TYPE_LANE[4] = {1.75f, -5.25f, -1.75f, 5.25f};

// TypeLoad has the lengths of this table and the Russian one written in as 3 and 6, so adding a
// text means changing it too.
const char* const TYPE_TEXTS_EN[3] = {
    "The quick brown fox jumps over the lazy dog. Practice every day and your fingers will "
    "learn to fly over the keyboard.",
    "Zubbies live inside machines and repair them when nobody is watching. A good master "
    "always keeps the screws in a box.",
    "To build a computer, install the processor first, then the memory, the graphics card and "
    "the drives. Connect the power last.",
};

const char* const TYPE_TEXTS_RU[6] = {
    "Зуббики живут внутри приборов и чинят их, пока никто не видит. Главное правило зуббиков: "
    "люди не должны узнать, кто чинит их технику.",
    "Чтобы собрать компьютер, сначала ставят процессор и кулер, потом оперативную память, "
    "видеокарту и диски. В конце подключают блок питания.",
    "Не забудь нанести термопасту на процессор, иначе он быстро перегреется. Тонкий ровный "
    "слой работает лучше, чем толстый.",
    "Мастер взял отвёртку, открутил четыре винта и снял боковую крышку. Внутри было много "
    "пыли, и вентилятор крутился с трудом.",
    "Кто быстро печатает, тот быстрее всех доезжает до финиша. Смотри на текст, а не на "
    "клавиатуру, и пальцы сами найдут нужные буквы.",
    "Огромный компьютер мастерской работает только тогда, когда все детали на месте и каждый "
    "винт закручен до конца.",
};

// Stores the text as code points, so one index is one letter even where UTF-8 uses two bytes.
void TypeLoad() {
  const int k = typing.english ? 3 : 6;
  int r = GetRandomValue(0, k - 1);
  // Steps to the next text instead of repeating the last one, wrapping at the end: a second 5 out
  // of 6 becomes 0.
  if (r == typing.lastText) r = (r + 1) % k;
  typing.lastText = r;
  const char* s = typing.english ? TYPE_TEXTS_EN[r] : TYPE_TEXTS_RU[r];
  typing.text.clear();
  for (int i = 0; s[i] != 0;) {
    int step = 0;
    typing.text.push_back(GetCodepointNext(s + i, &step));
    // Moves on at least one byte, so the loop ends even if the decoder reports no length.
    i += std::max(step, 1);
  }
}

// Clears the whole race but carries over the text, the language and the last choice. Without start
// it does not begin a countdown.
void TypeReset(bool start) {
  std::vector<int> text = typing.text;
  const bool english = typing.english;
  const int lastText = typing.lastText;
  typing = TypingGame{};
  typing.text = text;
  typing.english = english;
  typing.lastText = lastText;
  if (typing.text.empty()) TypeLoad();
  RaceGame& g = typing.race;
  RaceGrid(g);
  const int seg = trk.pts.empty() ? 0 : TrackNearest(trk.pts[0], 0, (int)trk.pts.size() / 2);
  for (Racer& c : g.cars) {
    // All cars wait 6 units before the start line; TypePlace then turns dist and seg into
    // positions. A step of 0 sets them without turning the wheels.
    c.dist = -6;
    c.seg = seg;
  }
  TypePlace(0);
  // Rivals' typing rates in characters per minute, each range faster than the one before. At 120,
  // a text of 120 letters takes about a minute.
  typing.aiCpm[1] = GetRandomValue(110, 140);
  typing.aiCpm[2] = GetRandomValue(170, 210);
  typing.aiCpm[3] = GetRandomValue(240, 290);
  if (start) {
    g.state = RaceState::Countdown;
    g.countdown = 3;
  }
}

void TypePlace(float dt) {
  for (int i = 0; i < 4; i++) {
    Racer& c = typing.race.cars[i];
    Vector3 p, t, r;
    TrackAt(c.dist, p, t, r);
    c.pos = Vector3Add(p, Vector3Scale(r, TYPE_LANE[i]));
    const float yaw = atan2f(-t.x, -t.z);
    // Brought into -PI to PI so that crossing the seam is a small turn: from 3.1 to -3.1 is +0.08,
    // not -6.2.
    float d = yaw - c.yaw;
    while (d > PI) d -= 2 * PI;
    while (d < -PI) d += 2 * PI;
    if (dt > 0) {
      // The front wheels follow the turning rate and reach full lock at about 1.43 radians a
      // second. With dt of 0 there is no rate to divide out.
      const float h = std::clamp(0.7f * d / dt, -1.0f, 1.0f);
      c.steer += (h - c.steer) * std::min(5 * dt, 1.0f);
    }
    c.yaw = yaw;
    // Distance over the wheel radius of 0.4, as drawn by DrawWheels, gives the roll in radians.
    c.wheelSpin += c.speed * dt / 0.4f;
    c.seg = TrackNearest(c.pos, c.seg, 40);
  }
}

// A typed ё stands only for ё, but е may stand for ё (and Е for Ё).
static bool TypedRight(int c, int e) {
  if (e == 1105) return c == 1105 || c == 1077;
  if (e == 1025) return c == 1025 || c == 1045;
  return c == e;
}

void UpdateTyping(float dt) {
  TypingGame& t = typing;
  // TypeReset assigns into the same global, so these references stay valid after it.
  RaceGame& g = t.race;
  if (!g.ready || t.text.empty() || g.map != gMap) {
    if (trk.pts.empty()) BuildTrack();
    TypeReset(false);
  }
  const int n = (int)t.text.size();
  if (g.state == RaceState::Menu || g.state == RaceState::Finished) {
    // Characters typed outside the race are thrown away, or they would count as the first letters
    // after the start.
    DrainTypedChars();
    if (MapKeys()) {
      TypeReset(false);
      return;
    }
    if (KeyPressed(KEY_TAB)) {
      t.english = !t.english;
      TypeLoad();
      if (g.state == RaceState::Finished) TypeReset(false);
    }
    if (KeyPressed(KEY_ENTER)) {
      // A rematch gets a new text, while a start from the menu keeps the one already loaded.
      if (g.state == RaceState::Finished) TypeLoad();
      TypeReset(true);
      return;
    }
    // The finished state goes on below, so that the rivals still under way complete the course.
    if (g.state == RaceState::Menu) return;
  } else if (g.state == RaceState::Countdown) {
    DrainTypedChars();
    StepRaceCountdown(g, dt);
  }
  g.goT = std::max(g.goT - dt, 0.0f);
  g.shake = std::max(g.shake - dt, 0.0f);
  t.errT = std::max(t.errT - dt, 0.0f);
  if (g.state == RaceState::Racing || g.state == RaceState::Finished) t.elapsed += dt;

  if (g.state == RaceState::Racing) {
    // A wrong character does not advance typed, so the same letter must be typed again. Several
    // keys in one frame are all handled.
    for (int c = CharPressed(); c != 0 && t.typed < n; c = CharPressed()) {
      if (TypedRight(c, t.text[t.typed])) {
        t.typed++;
        t.keyTimes.push_back(t.elapsed);
        t.wrongCp = 0;
      } else {
        t.errors++;
        t.wrongCp = c;
        t.errT = 0.8f;
        g.shake = 0.12f;
      }
    }
    if (t.typed >= n) {
      DrainTypedChars();  // keys after the last letter count for nothing
      Racer& me = g.cars[0];
      me.finished = true;
      me.finishTime = t.elapsed;
      g.state = RaceState::Finished;
      // Average over the whole text: 120 letters in 40 s is 180. The time counts as at least 1 s.
      gTypeBest[gMap] = std::max(gTypeBest[gMap], n / std::max(t.elapsed, 1.0f) * 60);
    }
  }

  size_t old = 0;
  while (old < t.keyTimes.size() && t.keyTimes[old] < t.elapsed - 3) old++;
  // Times are in ascending order, so the entries older than 3 s are all at the front.
  t.keyTimes.erase(t.keyTimes.begin(), t.keyTimes.begin() + old);
  if (g.cars[0].finished) {
    t.cpm = n / std::max(g.cars[0].finishTime, 1.0f) * 60;
  } else {
    // The window grows with the race from 1 to 3 s, so the first keys do not give a huge rate: 6
    // keys after 2 s read 180.
    const float w = t.elapsed > 1 ? std::min(t.elapsed, 3.0f) : 1.0f;
    t.cpm = t.keyTimes.size() / w * 60;
  }

  // The course runs from -6 to 3 units past the line, hence 9 more than a lap. Each letter is
  // worth s / q of it.
  const float s = trk.len + 9;
  const float q = (float)std::max(n, 1);
  const float u = std::min(4 * dt, 1.0f);
  float before[4];
  for (int i = 0; i < 4; i++) before[i] = g.cars[i].dist;
  Racer& me = g.cars[0];
  const float goal = t.typed * s / q - 6;
  // Moves at the faster of two speeds, one closing the gap to the goal and one matching the typing
  // rate. The next line stops the car at the goal, so it cannot run ahead of the letters typed.
  me.dist += std::max(1.2f * (goal - me.dist), t.cpm / 60 * s / q) * dt;
  me.dist = std::min(me.dist, goal);
  if (g.state == RaceState::Racing || g.state == RaceState::Finished) {
    for (int i = 1; i < 4; i++) {
      Racer& c = g.cars[i];
      // Letters typed so far, swaying by up to 8% with a different phase for each car: 120 a
      // minute after 30 s gives 60, give or take 4.8.
      const float m = t.aiCpm[i] / 60.0f * t.elapsed * (1 + 0.08f * sinf(2 * i + 0.6f * t.elapsed));
      c.dist = std::min(m / q, 1.0f) * s - 6;
      if (!c.finished && m >= n) {
        c.finished = true;
        c.finishTime = t.elapsed;
      }
    }
  }
  for (int i = 0; i < 4; i++) {
    Racer& c = g.cars[i];
    const float target = dt > 0 ? (c.dist - before[i]) / dt : 0;
    // Must be compared before speed is smoothed below: a car brakes when its real speed is over
    // 0.5 lower than the shown one.
    c.braking = target < c.speed - 0.5f;
    c.speed += (target - c.speed) * u;
  }

  // Runs after distances and speeds are settled, since it reads both; the camera follows the new
  // positions.
  TypePlace(dt);
  g.place = 1;
  for (int i = 1; i < 4; i++)
    if (RaceCompare(g.cars[i], g.cars[i].dist, me, me.dist) > 0) g.place++;
  RaceCamera(g, dt);
}

void TypeStandings(int order[4]) {
  for (int i = 0; i < 4; i++) order[i] = i;
  const Racer* cars = typing.race.cars;
  // RaceCompare is positive when its first car is ahead. The stable sort leaves tied cars in index
  // order, the player first.
  std::stable_sort(order, order + 4, [cars](int a, int b) {
    return RaceCompare(cars[a], cars[a].dist, cars[b], cars[b].dist) > 0;
  });
}
