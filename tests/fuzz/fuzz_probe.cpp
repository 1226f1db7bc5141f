// The internet probe's readers of what the network answers: a URL, an XML tag, the discovery
// answer's location and its rule, the web service's reply, and the router's description.
#include <cstdlib>
#include <string>
#include "fuzz_world.h"
#include "net/probe.h"

static void CheckUrl(const std::string& url) {
  std::string host, path;
  int port = -1;
  if (!net::ParseUrl(url, host, port, path)) return;
  FUZZ_CHECK(!host.empty());
  FUZZ_CHECK(port >= 1 && port <= 65535);
  FUZZ_CHECK(!path.empty() && path[0] == '/');
  FUZZ_CHECK((host + path).find_first_of("\r\n") == std::string::npos);
  // The port is the one written, never a wrapped one.
  size_t colon = url.find(':', url.find("://") + 3);
  size_t slash = url.find('/', url.find("://") + 3);
  if (colon != std::string::npos && colon < slash)
    FUZZ_CHECK(std::strtoll(url.c_str() + colon + 1, nullptr, 10) == port);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string s((const char*)data, size);
  CheckUrl(s);

  std::string control = net::Tag(s, "controlURL", 0);
  FUZZ_CHECK(control.size() <= s.size());
  FUZZ_CHECK(s.find(control) != std::string::npos);
  // A tag name taken from the bytes themselves, and a start past the end.
  size_t cut = size ? data[0] % (size + 1) : 0;
  net::Tag(s.substr(cut), s.substr(0, cut), size);
  net::Tag(s, s.substr(0, cut), cut);

  std::string location = net::SsdpLocation(s);
  FUZZ_CHECK(location.find("\r\n") == std::string::npos);
  CheckUrl(location);

  std::string ip = net::PublicAddress(s);
  FUZZ_CHECK(ip.empty() || (net::IsIpv4(ip) && ip.size() <= 15 && s.find(ip) != std::string::npos));

  net::UpnpRouter router;
  if (net::FindWanService(s, "10.0.0.1", 5000, router)) {
    // Always the machine the description came from, and a path that cannot break a request line.
    FUZZ_CHECK(router.host == "10.0.0.1" && router.port == 5000);
    FUZZ_CHECK(!router.path.empty() && router.path.find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(net::Lower(router.service).rfind("urn:", 0) == 0);
  }
  net::BehindCgnat(s.substr(0, cut), s.substr(cut));
  return 0;
}
