// The internet probe's worker and its hand-over to the main thread: public address, router
// discovery, the port mapping and its removal, CGNAT, and the published result.
#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <thread>
#include <vector>
#include "net/probe.h"
#include "net/socket.h"
#include "net/transport.h"

#ifndef KV_IP_SERVICE_HOST
#define KV_IP_SERVICE_HOST "api.ipify.org"
#endif

namespace net {

InternetInfo& info = *new InternetInfo;
std::mutex& imu = *new std::mutex;
int mappedPort = 0;
std::string& upnpHost = *new std::string;
int upnpPort = 0;
std::string& upnpPath = *new std::string;
std::string& upnpService = *new std::string;

// Under imu: the current probe's number (a worker with another one is stale: it publishes and
// maps nothing), and how many workers still run.
static std::uint64_t probeGen = 0;
static int probeWorkers = 0;
static std::condition_variable& probeEnded = *new std::condition_variable;
// Workers take turns at mapping, so a stale worker's removal of its late mapping never lands
// after a newer worker mapped the same port.
static std::mutex& mapMu = *new std::mutex;

static const char* SEARCH_TARGETS[4] = {
    "urn:schemas-upnp-org:device:InternetGatewayDevice:1",
    "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
    "urn:schemas-upnp-org:service:WANIPConnection:1",
    "upnp:rootdevice",
};
static const SockAddr SSDP_GROUP{0xEFFFFFFAu, 1900};  // 239.255.255.250

static bool Current(std::uint64_t gen) {
  std::lock_guard<std::mutex> lock(imu);
  return gen == probeGen;
}

static std::string DeleteArgs(int port) {
  return "<NewRemoteHost></NewRemoteHost><NewExternalPort>" + std::to_string(port) +
         "</NewExternalPort><NewProtocol>TCP</NewProtocol>";
}

// The discovery answers' locations, each once. An answer counts only when its location's host is
// the address it came from, so a stray answer cannot send the probe to another machine. A device
// that never stops answering cannot hold the probe past the deadline or grow the list past its cap.
static std::vector<std::string> Discover(std::uint64_t gen) {
  std::vector<std::string> found;
  Socket s = SockOpenUdp();
  if (s == NO_SOCKET) return found;
  std::uint64_t end = MonoMs() + SSDP_DEADLINE_MS;
  for (int pass = 0; pass < 2 && found.empty() && Current(gen) && MonoMs() < end; pass++) {
    for (const char* target : SEARCH_TARGETS) {
      std::string msg = std::string("M-SEARCH * HTTP/1.1\r\n") + "HOST: 239.255.255.250:1900\r\n" +
                        "MAN: \"ssdp:discover\"\r\n" + "MX: 2\r\n" + "ST: " + target + "\r\n\r\n";
      SockSendTo(s, msg.data(), (int)msg.size(), SSDP_GROUP);
    }
    char buf[SSDP_DATAGRAM];
    std::string from;
    while (found.size() < SSDP_LOCATIONS_MAX) {
      std::uint64_t now = MonoMs();
      if (now >= end) break;
      // Never 0: that would mean no time-out at all.
      SockRecvTimeout(s, (int)std::min<std::uint64_t>(SSDP_WAIT_MS, end - now));
      int n = SockRecvFrom(s, buf, sizeof buf, from);
      if (n < 0 || !Current(gen)) break;
      std::string location = SsdpLocation(std::string(buf, (std::size_t)n));
      std::string host, path;
      int port = 0;
      if (location.empty() || !ParseUrl(location, host, port, path) || host != from) continue;
      bool seen = false;
      for (const std::string& l : found) seen = seen || l == location;
      if (!seen) found.push_back(location);
    }
  }
  SockClose(s);
  return found;
}

static bool FindRouter(std::uint64_t gen, const std::vector<std::string>& locations, UpnpRouter& router) {
  for (const std::string& location : locations) {
    if (!Current(gen)) return false;
    std::string host, path;
    int port = 0;
    if (!ParseUrl(location, host, port, path)) continue;
    std::string request =
        "GET " + path + " HTTP/1.0\r\nHost: " + host + ":" + std::to_string(port) + "\r\n\r\n";
    std::string desc = HttpRaw(host, port, request, nullptr);
    if (FindWanService(desc, host, port, router)) return true;
  }
  return false;
}

// Asks the router to forward the port; true when it did and this probe is still current.
static bool MapPort(std::uint64_t gen, const UpnpRouter& router, int port, const std::string& localIp) {
  std::lock_guard<std::mutex> turn(mapMu);
  if (!Current(gen)) return false;
  std::string p = std::to_string(port);
  std::string reply = Soap(router, "AddPortMapping",
                           "<NewRemoteHost></NewRemoteHost><NewExternalPort>" + p +
                               "</NewExternalPort><NewProtocol>TCP</NewProtocol><NewInternalPort>" + p +
                               "</NewInternalPort><NewInternalClient>" + localIp +
                               "</NewInternalClient><NewEnabled>1</NewEnabled>"
                               "<NewPortMappingDescription>Kelvadra</NewPortMappingDescription>"
                               "<NewLeaseDuration>0</NewLeaseDuration>",
                           nullptr);
  if (reply.find(" 200 ") == std::string::npos || Lower(reply).find("errorcode") != std::string::npos)
    return false;
  {
    std::lock_guard<std::mutex> lock(imu);
    if (gen == probeGen) {
      mappedPort = port;
      upnpHost = router.host;
      upnpPort = router.port;
      upnpPath = router.path;
      upnpService = router.service;
      return true;
    }
  }
  // Hosting ended while the router was answering: nobody else knows of this mapping.
  Soap(router, "DeletePortMapping", DeleteArgs(port), nullptr);
  return false;
}

static void Probe(int port, std::uint64_t gen, const std::string& ipService) {
  if (!Current(gen)) return;
  InternetInfo result;
  result.state = (int)ProbeState::Done;
  result.externalIp = PublicAddress(
      HttpRaw(ipService, 80, "GET / HTTP/1.0\r\nHost: " + ipService + "\r\n\r\n", nullptr));

  UpnpRouter router;
  if (!Current(gen) || !FindRouter(gen, Discover(gen), router)) {
    std::lock_guard<std::mutex> lock(imu);
    if (gen == probeGen) info = result;
    return;
  }
  if (!Current(gen)) return;
  Soap(router, "GetExternalIPAddress", "", &result.localIp);
  result.portOpen = MapPort(gen, router, port, result.localIp);
  if (!Current(gen)) return;
  result.routerIp = Tag(Soap(router, "GetExternalIPAddress", "", nullptr), "NewExternalIPAddress", 0);
  result.cgnat = BehindCgnat(result.routerIp, result.externalIp);

  std::lock_guard<std::mutex> lock(imu);
  if (gen == probeGen) info = result;
}

void InternetWorker(int port, std::uint64_t gen, std::string ipService) {
  Probe(port, gen, ipService);
  std::lock_guard<std::mutex> lock(imu);
  probeWorkers--;
  probeEnded.notify_all();
}

// The web service's host name: the build's setting, unless the environment names another.
static std::string IpServiceHost() {
  const char* env = std::getenv("KV_IP_SERVICE");
  return env && *env ? env : KV_IP_SERVICE_HOST;
}

void StartInternet(int port) {
  if (!Startup()) return;
  std::uint64_t gen;
  {
    std::lock_guard<std::mutex> lock(imu);
    gen = ++probeGen;
    info = InternetInfo{};
    info.state = (int)ProbeState::Checking;
    probeWorkers++;
  }
  std::thread(InternetWorker, port, gen, IpServiceHost()).detach();
}

void StopInternet() {
  int port;
  UpnpRouter router;
  {
    std::lock_guard<std::mutex> lock(imu);
    probeGen++;
    port = mappedPort;
    mappedPort = 0;
    router = {upnpHost, upnpPort, upnpPath, upnpService};
    upnpHost.clear();
    upnpPort = 0;
    upnpPath.clear();
    upnpService.clear();
    info = InternetInfo{};
  }
  if (port > 0 && !router.host.empty()) Soap(router, "DeletePortMapping", DeleteArgs(port), nullptr);
}

InternetInfo GetInternetInfo() {
  std::lock_guard<std::mutex> lock(imu);
  return info;
}

bool EndInternet(int ms) {
  std::unique_lock<std::mutex> lock(imu);
  probeGen++;
  return probeEnded.wait_for(lock, std::chrono::milliseconds(ms), [] { return probeWorkers == 0; });
}

}  // namespace net
