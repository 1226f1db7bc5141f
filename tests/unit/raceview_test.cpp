// The racing window's texts and layout without a window: times, the results table and where
// the minimap puts track points.
#include <gtest/gtest.h>
#include "desk/race.h"

namespace {

TEST(RaceViewTest, TimesRoundBeforeTheMinutesSplit) {
  struct Case {
    float t;
    const char* text;
  } cases[] = {
      {0, "0:00.00"},        {83.456f, "1:23.46"}, {59.995f, "0:59.99"},  // 59.995f is 59.99499...
      {59.996f, "1:00.00"},  {59.999f, "1:00.00"}, {60.0f, "1:00.00"},
      {119.996f, "2:00.00"}, {600.004f, "10:00.00"}, {-3, "0:00.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(RaceTimeText(c.t), c.text) << c.t;
  EXPECT_EQ(RaceRecordText(0), "—");
  EXPECT_EQ(RaceRecordText(-1), "—");
  EXPECT_EQ(RaceRecordText(71.5f), "1:11.50");
}

TEST(RaceViewTest, ResultsByFinishTimeThenProgress) {
  gMap = 0;
  trk = Track{};
  BuildTrack();
  race = RaceGame{};
  race.state = RaceState::Finished;
  // Finishes a few thousandths apart across the minute: the table keeps the true order even
  // where two times read alike.
  race.cars[2].finished = true;
  race.cars[2].finishTime = 59.996f;
  race.cars[0].finished = true;
  race.cars[0].finishTime = 59.998f;
  race.cars[3].finished = true;
  race.cars[3].finishTime = 59.994f;
  race.cars[1].dist = 2.9f * trk.len;  // still driving
  RaceResultRow rows[4];
  RaceResults(rows);
  const int order[4] = {3, 2, 0, 1};
  const char* times[4] = {"0:59.99", "1:00.00", "1:00.00", "ещё едет"};
  for (int r = 0; r < 4; r++) {
    EXPECT_EQ(rows[r].car, order[r]) << r;
    EXPECT_EQ(rows[r].time, times[r]) << r;
    EXPECT_EQ(rows[r].name, std::to_string(r + 1) + ". " + RACER_NAMES[order[r]]) << r;
  }
  race = RaceGame{};
  trk = Track{};
}

TEST(RaceViewTest, MinimapKeepsProportionsCentredWithMargin) {
  trk = Track{};
  trk.min[0] = -100;
  trk.min[1] = 50;
  trk.max[0] = 300;
  trk.max[1] = 150;  // 400 x 100
  struct Case {
    Rectangle r;
    Vector2 lo, hi;  // where min and max land
  } cases[] = {
      // The HUD's map: width limits, k = (176 - 24) / 400 = 0.38; 38 tall, centred vertically.
      {{748, 146, 176, 150}, {760, 202}, {912, 240}},
      // Wide: height limits, k = 1; 400 wide, centred horizontally.
      {{0, 0, 1000, 124}, {300, 12}, {700, 112}},
  };
  for (const Case& c : cases) {
    Vector2 a = RaceMinimapPoint(c.r, trk.min[0], trk.min[1]), b = RaceMinimapPoint(c.r, trk.max[0], trk.max[1]);
    EXPECT_NEAR(a.x, c.lo.x, 1e-3f);
    EXPECT_NEAR(a.y, c.lo.y, 1e-3f);
    EXPECT_NEAR(b.x, c.hi.x, 1e-3f);
    EXPECT_NEAR(b.y, c.hi.y, 1e-3f);
  }
  // z goes down and x right: the middle of the track lands in the middle of the rectangle.
  Vector2 m = RaceMinimapPoint({10, 20, 200, 100}, 100, 100);
  EXPECT_NEAR(m.x, 110, 1e-3f);
  EXPECT_NEAR(m.y, 70, 1e-3f);
  Vector2 q = RaceMinimapPoint({10, 20, 200, 100}, 100, 120);
  EXPECT_GT(q.y, m.y);
  trk = Track{};
}

}  // namespace
