// The network tests host on every interface, so they run only inside a private network namespace.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const char* ns = std::getenv("KV_NETNS");
  if (!ns || std::strcmp(ns, "1") != 0) {
    std::fprintf(stderr, "run these tests through tests/net/netns.sh (a private network namespace)\n");
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
