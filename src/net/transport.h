// The TCP transport: non-blocking host and client exchanging length-prefixed frames.
#pragma once
#include <string>
#include <vector>

namespace net {

struct Event {
  int type;  // EventType
  int peer;
  std::string data;
};
namespace EventType {
enum : int { Data = 0, Connected = 1, Disconnected = 2 };
}

bool Startup();
void Shutdown();
bool Host(int port, std::string& error);
bool Connect(const std::string& host, int port, std::string& error);
int ConnectState();
void Send(int peer, const std::string& payload);
void SendServer(const std::string& payload);
void Kick(int peer);
void Close();
std::vector<Event> Poll();
std::string PeerIp(int peer);
std::vector<std::string> LocalAddresses();

}  // namespace net
