// The internet probe: public address, the router's port mapping, CGNAT, and the status lines.
#pragma once
#include <cstdint>
#include <mutex>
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

// Where the router takes its control requests.
struct UpnpRouter {
  std::string host;
  int port = 0;
  std::string path;
  std::string service;  // the WAN connection's service type, in the router's own case
};

constexpr int HTTP_DEADLINE_MS = 4000;  // one exchange, connect included
constexpr int HTTP_CHUNK = 8192;
constexpr std::size_t HTTP_REPLY_CAP = 1048575;
constexpr int SSDP_WAIT_MS = 1500;
// Discovery ends this long after its first search whatever keeps answering, with at most this
// many locations to try.
constexpr int SSDP_DEADLINE_MS = 2 * SSDP_WAIT_MS;
constexpr std::size_t SSDP_LOCATIONS_MAX = 8;
constexpr int SSDP_DATAGRAM = 2047;
// At exit a worker still on the wire gets this long to notice it is cancelled and finish.
constexpr int PROBE_EXIT_WAIT_MS = 5000;

// Shared with the worker under imu. These live in objects that are never freed, so a worker
// still running at exit never touches a destroyed static.
extern InternetInfo& info;
extern std::mutex& imu;
extern int mappedPort;  // the port the current probe mapped on the router, 0 none
// The router endpoint of that mapping, which StopInternet uses to remove it.
extern std::string& upnpHost;
extern int upnpPort;
extern std::string& upnpPath;
extern std::string& upnpService;

void StartInternet(int port);
void StopInternet();
InternetInfo GetInternetInfo();
// Cancels every running worker (it publishes and maps nothing more) and waits up to ms for them
// to end; true when none is left. The transport's shut-down calls it before the socket library goes.
bool EndInternet(int ms);

// The worker: gen is its probe's number, ipService the what-is-my-IP host name.
void InternetWorker(int port, std::uint64_t gen, std::string ipService);

// One HTTP exchange within HTTP_DEADLINE_MS; the raw reply, empty on failure. localIp, when given,
// receives this end's address on the connection.
std::string HttpRaw(const std::string& host, int port, const std::string& request, std::string* localIp);
// One SOAP action at the router; the raw reply.
std::string Soap(const UpnpRouter& router, const std::string& action, const std::string& args,
                 std::string* localIp);
// False, touching nothing, for a URL without "://" or with CR or LF in it.
bool ParseUrl(const std::string& url, std::string& host, int& port, std::string& path);
std::string Tag(const std::string& xml, const std::string& name, std::size_t from);
std::string Lower(const std::string& s);
// Whether the text is a whole dotted IPv4 address.
bool IsIpv4(const std::string& text);
// The public address in the web service's reply, or empty when its body is not one IPv4 address.
std::string PublicAddress(const std::string& reply);
// The LOCATION header of a discovery answer, or empty.
std::string SsdpLocation(const std::string& datagram);
// The router's control endpoint from its device description, fetched from host:port: always that
// host and port, with the control URL's path; a control URL holding CR or LF is passed over.
bool FindWanService(const std::string& description, const std::string& host, int port, UpnpRouter& router);
// Whether the router's WAN address (and its difference from the public one) shows CGNAT.
bool BehindCgnat(const std::string& routerIp, const std::string& publicIp);

}  // namespace net

// The two status lines and their colour for a probe result. Defined by the multiplayer layer,
// which knows the server's port and the host's addresses.
void InternetStatus(const net::InternetInfo& info, std::string& line1, std::string& line2, Color& col);
