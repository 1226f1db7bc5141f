// The internet probe: public address, the router's port mapping, CGNAT, and the status lines.
#pragma once
#include <string>
#include "raylib.h"

namespace net {

enum class ProbeState : int { Idle = 0, Checking = 1, Done = 2 };

struct InternetInfo {
  int state = (int)ProbeState::Idle;
  bool portOpen = false;
  bool cgnat = false;
  std::string externalIp;
  std::string routerIp;
  std::string localIp;
};

void StartInternet(int port);
void StopInternet();
InternetInfo GetInternetInfo();

}  // namespace net

// The two status lines and their colour for a probe result.
void InternetStatus(const net::InternetInfo& info, std::string& line1, std::string& line2, Color& col);
