// The TCP transport. Filled by the transport issue.
#include "net/transport.h"

namespace net {
bool Startup() { return true; }
void Shutdown() {}
bool Host(int, std::string&) { return false; }
bool Connect(const std::string&, int, std::string&) { return false; }
int ConnectState() { return -1; }
void Send(int, const std::string&) {}
void SendServer(const std::string&) {}
void Kick(int) {}
void Close() {}
std::vector<Event> Poll() { return {}; }
std::string PeerIp(int) { return {}; }
std::vector<std::string> LocalAddresses() { return {}; }
}  // namespace net
