// The local time of day, the one platform clock the game shows (wall clock, taskbar).
#pragma once

struct LocalTime {
  int hour, minute, second;
};
LocalTime LocalClock();
// Tests pin the clock: while set, LocalClock returns gClockPinned.
extern bool gClockPin;
extern LocalTime gClockPinned;
