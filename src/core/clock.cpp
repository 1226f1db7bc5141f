// Local time of day from the platform (localtime_r on Linux, localtime_s on Windows).
#include "core/clock.h"
#include <ctime>

bool gClockPin = false;
LocalTime gClockPinned{0, 0, 0};

LocalTime LocalClock() {
  if (gClockPin) return gClockPinned;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &now);
#else
  localtime_r(&now, &tm);
#endif
  return {tm.tm_hour, tm.tm_min, tm.tm_sec};
}
