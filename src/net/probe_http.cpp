// The probe's wire texts: plain HTTP exchanges, SOAP calls to the router, and reading URLs,
// XML elements, discovery answers and the public address out of what comes back.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include "net/probe.h"
#include "net/socket.h"

namespace net {

// Carries out one-shot HTTP exchanges and picks the useful pieces out of the text that comes back.
// SsdpLocation yields a URL that ParseUrl can split into what HttpRaw needs, and FindWanService
// turns a device description into the UpnpRouter that Soap posts to. Failure shows as an empty
// string or false, without a reason. The functions share no changing state and depend on one
// another only through their arguments. The table below is in order of preference, and in lower
// case because it is searched for in a lowered copy.
static const char* WAN_SERVICES[3] = {
    "urn:schemas-upnp-org:service:wanipconnection:2",
    "urn:schemas-upnp-org:service:wanipconnection:1",
    "urn:schemas-upnp-org:service:wanpppconnection:1",
};

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = (char)std::tolower((unsigned char)c);
  return out;
}

// The comparison comes first because the unsigned subtraction would wrap to a huge wait once the
// end has passed.
static int MsLeft(std::uint64_t end) {
  std::uint64_t now = MonoMs();
  return now >= end ? 0 : (int)(end - now);
}

// Returns whatever arrived before the peer closed, an error came or the deadline passed, headers
// included, so a non-empty reply may still be cut short.
std::string HttpRaw(const std::string& host, int port, const std::string& request, std::string* localIp) {
  SockAddr to;
  if (!SockResolve(host, port, to)) return {};
  Socket s = SockOpenTcp();
  if (s == NO_SOCKET) return {};
  // One deadline for the whole exchange, so a router that trickles bytes cannot hold us longer.
  std::uint64_t end = MonoMs() + HTTP_DEADLINE_MS;
  if (!SockConnectWithin(s, to, HTTP_DEADLINE_MS)) {
    SockClose(s);
    return {};
  }
  if (localIp) SockLocalAddress(s, *localIp);
  std::size_t sent = 0;
  while (sent < request.size()) {
    int left = MsLeft(end);
    // Leaving at 0 matters for the next call too: a socket time-out of 0 means no time-out, so the
    // send could block for ever.
    if (left <= 0) break;
    SockSendTimeout(s, left);
    int r = SockSend(s, request.data() + sent, (int)std::min<std::size_t>(request.size() - sent, 1 << 20));
    if (r <= 0) break;
    sent += (std::size_t)r;
  }
  std::string reply;
  // A request that went out only in part is not followed by a read, so the reply stays empty.
  if (sent == request.size()) {
    char buf[HTTP_CHUNK];
    // The size is tested before the read, so a reply can pass HTTP_REPLY_CAP by up to one chunk.
    while (reply.size() <= HTTP_REPLY_CAP) {
      int left = MsLeft(end);
      if (left <= 0) break;
      SockRecvTimeout(s, left);
      int r = SockRecv(s, buf, sizeof buf);
      if (r <= 0) break;
      reply.append(buf, (std::size_t)r);
    }
  }
  SockClose(s);
  return reply;
}

// The args text is pasted in as it stands, so the caller supplies finished XML elements. The
// service type has to be the same in the body's namespace and in the SOAPAction header.
std::string Soap(const UpnpRouter& router, const std::string& action, const std::string& args,
                 std::string* localIp) {
  std::string body =
      "<?xml version=\"1.0\"?>\r\n"
      "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:" +
      action + " xmlns:u=\"" + router.service + "\">" + args + "</u:" + action +
      "></s:Body></s:Envelope>\r\n";
  std::string port = std::to_string(router.port);
  std::string request = "POST " + router.path + " HTTP/1.0\r\n" +
                        "Host: " + router.host + ":" + port + "\r\n" +
                        "Content-Type: text/xml; charset=\"utf-8\"\r\n" +
                        "SOAPAction: \"" + router.service + "#" + action + "\"\r\n" +
                        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return HttpRaw(router.host, router.port, request, localIp);
}

// A line break inside a URL would end our request line early and start a header of the
// device's choosing.
static bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

bool ParseUrl(const std::string& url, std::string& host, int& port, std::string& path) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos || HasLineBreak(url)) return false;
  std::string rest = url.substr(scheme + 3);
  std::size_t slash = rest.find('/');
  std::string hostPort = rest.substr(0, slash);
  path = slash == std::string::npos ? "/" : rest.substr(slash);
  std::size_t colon = hostPort.find(':');
  if (colon == std::string::npos) {
    host = hostPort;
    port = 80;
    return !host.empty();
  }
  host = hostPort.substr(0, colon);
  // Read wide and held within int, so a long number cannot wrap into a valid port.
  long n = std::strtol(hostPort.c_str() + colon + 1, nullptr, 10);
  port = (int)std::clamp<long>(n, INT_MIN, INT_MAX);
  // A port past 65535 would wrap to another one on the wire.
  return !host.empty() && port > 0 && port <= 65535;
}

// Positions found in the lowered copy fit the original because Lower keeps the length, so the
// content keeps its case. The name is matched as a prefix: an opening tag with attributes is
// found, and so is a longer name that begins the same.
std::string Tag(const std::string& xml, const std::string& name, std::size_t from) {
  std::string lx = Lower(xml), ln = Lower(name);
  std::size_t open = lx.find("<" + ln, from);
  if (open == std::string::npos) return {};
  std::size_t gt = lx.find('>', open);
  if (gt == std::string::npos) return {};
  std::size_t close = lx.find("</" + ln, gt + 1);
  if (close == std::string::npos) return {};
  return xml.substr(gt + 1, close - gt - 1);
}

// Four decimal numbers 0..255 and three dots, nothing else; a leading zero is refused, since some
// readers take it for octal.
bool IsIpv4(const std::string& text) {
  std::size_t at = 0;
  for (int part = 0; part < 4; part++) {
    if (part > 0 && (at >= text.size() || text[at++] != '.')) return false;
    std::size_t start = at;
    int value = 0;
    while (at < text.size() && at - start < 3 && std::isdigit((unsigned char)text[at]))
      value = value * 10 + (text[at++] - '0');
    std::size_t digits = at - start;
    if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) return false;
  }
  return at == text.size();
}

std::string PublicAddress(const std::string& reply) {
  std::size_t head = reply.find("\r\n\r\n");
  if (head == std::string::npos) return {};
  std::string body = reply.substr(head + 4);
  while (!body.empty() && std::isspace((unsigned char)body.back())) body.pop_back();
  // Whatever else the service says is not shown as the address to give out.
  return IsIpv4(body) ? body : std::string();
}

std::string SsdpLocation(const std::string& datagram) {
  std::size_t at = Lower(datagram).find("location:");
  if (at == std::string::npos) return {};
  // Steps over the 9 characters of the header name and its colon.
  at += 9;
  std::size_t end = datagram.find("\r\n", at);
  std::string value = datagram.substr(at, end == std::string::npos ? std::string::npos : end - at);
  std::size_t first = value.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : value.substr(first);
}

bool FindWanService(const std::string& description, const std::string& host, int port, UpnpRouter& router) {
  std::string lower = Lower(description);
  for (const char* type : WAN_SERVICES) {
    std::string key = std::string("<servicetype>") + type;
    std::size_t at = lower.find(key);
    if (at == std::string::npos) continue;
    std::string control = Tag(description, "controlURL", at);
    if (control.empty() || HasLineBreak(control)) continue;
    // The control requests go where the description came from: an absolute URL naming another
    // machine or port must not turn the mapping (and what it tells the host) elsewhere, so only
    // its path counts.
    router.host = host;
    router.port = port;
    if (control.rfind("http", 0) == 0) {
      std::string h, p;
      int n = 0;
      router.path = ParseUrl(control, h, n, p) ? p : control;
    } else {
      router.path = control[0] == '/' ? control : "/" + control;
    }
    router.service = description.substr(at + 13, std::string(type).size());
    return true;
  }
  return false;
}

bool BehindCgnat(const std::string& routerIp, const std::string& publicIp) {
  if (routerIp.empty()) return false;
  int a = 0, b = 0;
  if (std::sscanf(routerIp.c_str(), "%d.%d", &a, &b) == 2) {
    // A router address starting 172.20 or 100.72 falls inside these ranges and settles the matter
    // without a publicIp.
    if (a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168) ||
        (a == 100 && b >= 64 && b <= 127))
      return true;
  }
  // An unknown publicIp proves nothing and gives false.
  return !publicIp.empty() && publicIp != routerIp;
}

}  // namespace net
