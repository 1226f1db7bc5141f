// The benchmarks' own memory, read from /proc.
#pragma once
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// This process's memory: "VmRSS" now or "VmHWM" at its peak, in KiB; -1 when it cannot be read.
inline long MemKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return -1;
}
