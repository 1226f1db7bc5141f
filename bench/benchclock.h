// The benchmarks' clocks: wall time, this thread's CPU time, and sleeping to a frame's start.
#pragma once
#include <time.h>
#include <unistd.h>

inline double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}
inline double CpuNow() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}
inline void SleepUntil(double t) {
  double d = t - Now();
  if (d > 0) usleep((useconds_t)(d * 1e6));
}
