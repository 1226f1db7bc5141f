// The benchmarks' host start: only inside a private network namespace (the scripts set KV_NETNS),
// then the game's transport listening on the port.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "net/transport.h"

// False, with the reason on stderr, when the host may not or could not start; SCRIPT names the
// script that runs the bench in its namespace.
inline bool StartBenchHost(int port, const char* script) {
  const char* ns = std::getenv("KV_NETNS");
  if (!ns || std::strcmp(ns, "1") != 0) {
    std::fprintf(stderr, "host only inside a private network namespace (%s)\n", script);
    return false;
  }
  std::string error;
  if (!net::Host(port, error)) {
    std::fprintf(stderr, "host: %s\n", error.c_str());
    return false;
  }
  return true;
}
