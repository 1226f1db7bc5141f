// The machine's own addresses, read from the private namespace the tests run in.
#include <cstdlib>
#include "netfix.h"

static bool Ip(const std::string& args) { return std::system(("ip " + args + " 2>/dev/null").c_str()) == 0; }

TEST(LocalAddresses, LoopbackIsLeftOutAndAnAddressListedTwiceComesOnce) {
  EXPECT_TRUE(net::LocalAddresses().empty());  // only loopback so far
  const char* added[] = {"10.9.8.7/32", "10.9.8.7/24", "127.0.0.2/8", "10.1.2.3/32"};
  for (const char* a : added) ASSERT_TRUE(Ip(std::string("addr add ") + a + " dev lo")) << a;
  std::vector<std::string> list = net::LocalAddresses();
  for (const char* a : added) Ip(std::string("addr del ") + a + " dev lo");
  EXPECT_EQ(list, (std::vector<std::string>{"10.9.8.7", "10.1.2.3"}));
  EXPECT_TRUE(net::LocalAddresses().empty());
}
