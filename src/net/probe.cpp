// The internet probe. Until the probe is built it stays idle and reports nothing.
#include "net/probe.h"

namespace net {

void StartInternet(int) {}
void StopInternet() {}
InternetInfo GetInternetInfo() { return {}; }

}  // namespace net

void InternetStatus(const net::InternetInfo&, std::string& line1, std::string& line2, Color& col) {
  line1.clear();
  line2.clear();
  col = {255, 255, 255, 255};
}
