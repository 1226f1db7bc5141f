// The internet probe against stub routers and a stub address service on loopback: what it
// publishes for each kind of router, the exact wire texts, and leaving while it still runs.
#include <gtest/gtest.h>
#include <cstdlib>
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "net/probe.h"
#include "net/transport.h"
#include "probe_stubs.h"

namespace {

// The type a description lists must come back unchanged in the SOAPAction header and in the
// xmlns:u attribute, so the rows in CASES use the same constants for what is offered and what is
// expected.
const char* IP1 = "urn:schemas-upnp-org:service:WANIPConnection:1";
const char* IP2 = "urn:schemas-upnp-org:service:WANIPConnection:2";
const char* PPP1 = "urn:schemas-upnp-org:service:WANPPPConnection:1";
const int PORT = 27015;

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty, since an empty string matches at every
// position and the loop would not end.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Takes what lies between the first # and the next quote. In a SOAP request that is the end of the
// SOAPAction header, which comes before the body: "...WANIPConnection:1#AddPortMapping" gives
// AddPortMapping. A request without a # gives an empty string, which is how Router tells a plain
// request from an action.
std::string ActionOf(const std::string& request) {
  std::size_t at = request.find('#');
  std::size_t end = request.find('"', at);
  return at == std::string::npos ? "" : request.substr(at + 1, end - at - 1);
}

// The request the router must get for one SOAP action, written out in full.
std::string SoapRequest(const std::string& path, int port, const std::string& service,
                        const std::string& action, const std::string& args) {
  // The body is put together first because its size, closing line break included, goes into
  // Content-Length. The tests compare whole requests, so attribute order and line breaks count
  // too.
  std::string body = "<?xml version=\"1.0\"?>\r\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                     "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:" + action +
                     " xmlns:u=\"" + service + "\">" + args + "</u:" + action + "></s:Body></s:Envelope>\r\n";
  return "POST " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nContent-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction: \"" + service + "#" + action +
         "\"\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Search(const std::string& target) {
  return "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 2\r\nST: " + target +
         "\r\n\r\n";
}

// The order is part of the check: search number i is compared with TARGETS[i % 4], so a second
// pass starts over with the first target at index 4.
const std::vector<std::string> TARGETS = {
    "urn:schemas-upnp-org:device:InternetGatewayDevice:1", "urn:schemas-upnp-org:device:InternetGatewayDevice:2",
    "urn:schemas-upnp-org:service:WANIPConnection:1", "upnp:rootdevice"};

// One service entry of the stub's device description. An empty control string still produces a
// controlURL element, only with nothing in it.
struct Service {
  const char* type;
  const char* control;  // "{ctl}" stands for the second server's port, "{router}" for the router's
};

// One row of the table: the stub's behaviour first, then what must be published and asked for.
// CASES fills it by position, so a field added or moved here has to be added or moved in each row.
struct RouterCase {
  const char* name;
  const char* header;   // how the answer writes LOCATION; empty: no answer at all
  const char* host;     // the location's host
  std::vector<Service> services;
  // Both failures carry the same SOAP fault. "500" sends it under an error status and "200err"
  // under a 200 status, so the second one can only be noticed by reading the body.
  const char* add;      // the AddPortMapping answer: "ok", "500" or "200err"
  const char* wanIp;
  const char* publicIp;  // empty: the address service is down
  // What the probe must make of it (always on the router that answered: the second server, which
  // an absolute control URL may name, is never asked).
  bool found;
  const char* path;
  const char* service;
  // open says that the router accepted the mapping, not that friends can get in: the CGNAT rows
  // expect both flags to be true, and there the mapping must still be removed on leaving.
  bool open, cgnat;
  const char* line1;
  const char* line2;
};

// These texts are compared in full with what InternetStatus returns. The last two repeat the value
// of PORT and the addresses that SetUp puts into hostIps, so they have to change together.
const char* OPEN = "Порт открыт сам — друзья могут заходить!";
const char* CLOSED = "Роутер не открыл порт сам (выключен UPnP).";
const char* CGNAT = "Провайдер не пускает входящие подключения (CGNAT).";
const char* HINT = "Играйте через VPN или через сервис туннелей.";
const char* NO_IP = "Не удалось узнать адрес. Есть ли интернет?";
const char* BY_HAND_LOCAL = "Откройте TCP-порт 27015 на роутере для 127.0.0.1";
const char* BY_HAND_HOST = "Откройте TCP-порт 27015 на роутере для 192.0.2.7, 198.51.100.3";

const RouterCase CASES[] = {
    {"CapitalHeadersAndSlashedPath", "LOCATION", "127.0.0.1", {{IP1, "/ctl/IPConn"}}, "ok", "85.1.2.3",
     "85.1.2.3", true, "/ctl/IPConn", IP1, true, false, OPEN, ""},
    {"LowerHeaderAndPathWithoutSlash", "location", "127.0.0.1", {{IP2, "ctl/IP2"}}, "ok", "85.1.2.3", "85.1.2.3",
     true, "/ctl/IP2", IP2, true, false, OPEN, ""},
    {"OwnAbsoluteControlUrl", "Location", "127.0.0.1", {{PPP1, "http://127.0.0.1:{router}/abs/ppp"}}, "ok",
     "85.1.2.3", "85.1.2.3", true, "/abs/ppp", PPP1, true, false, OPEN, ""},
    {"AbsoluteControlUrlOnAnotherPortMapsOnTheRouter", "Location", "127.0.0.1",
     {{PPP1, "http://127.0.0.1:{ctl}/abs/ppp"}}, "ok", "85.1.2.3", "85.1.2.3", true, "/abs/ppp", PPP1, true,
     false, OPEN, ""},
    {"AbsoluteControlUrlOnAnotherMachineMapsOnTheRouter", "Location", "127.0.0.1",
     {{PPP1, "http://127.0.0.2:{router}/abs/ppp"}}, "ok", "85.1.2.3", "85.1.2.3", true, "/abs/ppp", PPP1, true,
     false, OPEN, ""},
    {"ControlUrlWithALineBreakIsPassedOver", "LOCATION", "127.0.0.1", {{IP1, "/ctl\r\nX-Evil: 1"}, {PPP1, "/ppp"}},
     "ok", "85.1.2.3", "85.1.2.3", true, "/ppp", PPP1, true, false, OPEN, ""},
    {"IpServiceBeatsPppListedFirst", "LOCATION", "127.0.0.1", {{PPP1, "/ppp"}, {IP1, "/ip"}}, "ok", "85.1.2.3",
     "85.1.2.3", true, "/ip", IP1, true, false, OPEN, ""},
    {"ServiceWithoutControlUrlIsPassed", "LOCATION", "127.0.0.1", {{IP2, ""}, {IP1, "/ip"}}, "ok", "85.1.2.3",
     "85.1.2.3", true, "/ip", IP1, true, false, OPEN, ""},
    {"MappingRefusedWithErrorCode", "LOCATION", "127.0.0.1", {{IP1, "/ctl"}}, "500", "85.1.2.3", "85.1.2.3", true,
     "/ctl", IP1, false, false, CLOSED, BY_HAND_LOCAL},
    {"MappingSaysOkButHoldsErrorCode", "LOCATION", "127.0.0.1", {{IP1, "/ctl"}}, "200err", "85.1.2.3",
     "85.1.2.3", true, "/ctl", IP1, false, false, CLOSED, BY_HAND_LOCAL},
    {"RouterOnTen", "LOCATION", "127.0.0.1", {{IP1, "/ctl"}}, "ok", "10.20.30.40", "10.20.30.40", true, "/ctl",
     IP1, true, true, CGNAT, HINT},
    {"RouterOnSharedSpace", "LOCATION", "127.0.0.1", {{IP1, "/ctl"}}, "ok", "100.64.0.1", "100.64.0.1", true,
     "/ctl", IP1, true, true, CGNAT, HINT},
    {"RouterOn172_16", "LOCATION", "127.0.0.1", {{IP1, "/ctl"}}, "ok", "172.16.5.5", "172.16.5.5", true, "/ctl",
     IP1, true, true, CGNAT, HINT},
    {"RouterOn192_168", "LOCATION", "127.0.0.1", {{IP1, "/ctl"}}, "ok", "192.168.1.1", "192.168.1.1", true,
     "/ctl", IP1, true, true, CGNAT, HINT},
    {"PublicAddressDiffers", "LOCATION", "127.0.0.1", {{IP1, "/ctl"}}, "ok", "85.1.2.3", "85.1.2.4", true, "/ctl",
     IP1, true, true, CGNAT, HINT},
    {"NoPublicAddressEvenWhenMapped", "LOCATION", "127.0.0.1", {{IP1, "/ctl"}}, "ok", "85.1.2.3", "", true, "/ctl",
     IP1, true, false, NO_IP, ""},
    {"NoAnswerAtAll", "", "127.0.0.1", {{IP1, "/ctl"}}, "ok", "85.1.2.3", "85.1.2.3", false, "", "", false, false,
     CLOSED, BY_HAND_HOST},
    {"LocationOnAnotherHost", "LOCATION", "127.0.0.2", {{IP1, "/ctl"}}, "ok", "85.1.2.3", "85.1.2.3", false, "", "",
     false, false, CLOSED, BY_HAND_HOST},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RouterCase. Failures then show the row's name instead of its raw bytes.
void PrintTo(const RouterCase& c, std::ostream* os) { *os << c.name; }

// A stub address service, a stub router (discovery, description, control) and a second server
// that an absolute control URL may name and that must never be asked.
struct ProbeTest : ::testing::Test {
  // The stubs' threads run handlers that read the fields below. Those fields are destroyed before
  // the stubs that join the threads, so the probe must have stopped asking by the end of TearDown.
  StubHttp ipService, router, ctl;
  StubSsdp ssdp;
  std::string descPath = "/RootDesc.xml";
  std::string description;
  std::string wanIp = "85.1.2.3";
  std::string publicIp = "85.1.2.3";
  std::string add = "ok";
  // The request that waits before its answer: the first one holding holdKey after holdSkip others.
  std::string holdKey;
  int holdSkip = 0;
  std::atomic<int> holdSeen{0};
  // Atomic because a test turns it on while the router's thread is already serving.
  std::atomic<bool> trickle{false};
  std::vector<std::string> answers;  // what the responder sends per search

  // The address service gets its handler here but is not started: each test starts it on port 80
  // itself, so a row can leave it down. The environment variable has to be set before the probe
  // starts for the lookup to go to loopback.
  void SetUp() override {
    setenv("KV_IP_SERVICE", "127.0.0.1", 1);
    serverPort = PORT;
    hostIps = "192.0.2.7, 198.51.100.3";
    ASSERT_TRUE(net::Startup());
    ASSERT_TRUE(router.Start());
    ASSERT_TRUE(ctl.Start());
    // publicIp is read when a request arrives, not when the handler is set, so a test can still
    // change it after SetUp.
    ipService.handler = [this](const std::string& req) {
      return StubReply{"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + publicIp + "\r\n", Hold(req)};
    };
    // The second server would answer just as the router does. A probe that wrongly followed a
    // control URL there would therefore succeed, and be caught by the requests recorded in ctl.
    auto control = [this](const std::string& req) { return Router(req); };
    router.handler = control;
    ctl.handler = control;
    ssdp.handler = [this](const std::string&) { return answers; };
    ASSERT_TRUE(ssdp.Start());
    // Comes after both servers have started, because the description and the location contain the
    // ports they were given.
    UseRouter("LOCATION", "127.0.0.1", {{IP1, "/ctl/IPConn"}});
  }
  // Stopping comes first so that the wait is for a worker already told to leave. One still running
  // after 12 seconds fails the test instead of reaching into the next one's stubs.
  void TearDown() override {
    net::StopInternet();
    EXPECT_TRUE(net::EndInternet(12000));
  }

  // Replaces the whole description and the discovery answer, so a test may call it again over the
  // default from SetUp, as long as the probe has not started yet.
  void UseRouter(const std::string& header, const std::string& host, const std::vector<Service>& services) {
    description = "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device>"
                  "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType><serviceList>";
    for (const Service& s : services)
      description += std::string("<service><serviceType>") + s.type + "</serviceType><serviceId>id</serviceId>" +
                     (*s.control ? "<controlURL>" + ControlUrl(s.control) + "</controlURL>"
                                 : std::string("<controlURL></controlURL>")) +
                     "</service>";
    description += "</serviceList></device></root>";
    answers.clear();
    // An empty header leaves the answer list empty and the responder silent. Otherwise two spaces
    // and a tab stand before the address, so the probe has to skip mixed blanks as well as accept
    // any letter case in the header name.
    if (!header.empty())
      answers.push_back("HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nST: upnp:rootdevice\r\n" + header +
                        ":  \thttp://" + host + ":" + std::to_string(router.port) + descPath + "\r\nSERVER: x\r\n\r\n");
  }

  std::string ControlUrl(const std::string& url) {
    return Replace(Replace(url, "{ctl}", std::to_string(ctl.port)), "{router}", std::to_string(router.port));
  }

  // Returns the delay in milliseconds for this request. Only requests holding the key are counted:
  // with holdSkip 1 the first match sees 0 and goes straight through, the second sees 1 and waits
  // 800 ms, and later ones pass again.
  int Hold(const std::string& req) {
    if (holdKey.empty() || req.find(holdKey) == std::string::npos) return 0;
    return holdSeen++ == holdSkip ? 800 : 0;
  }

  StubReply Router(const std::string& req) {
    StubReply r;
    r.trickle = trickle;
    // The space after the path makes the match exact. Any other GET, such as /desc3.xml from the
    // discovery stream, has no action and falls through to the 404 below.
    if (req.rfind("GET " + descPath + " ", 0) == 0) {
      r.text = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n" + description;
      r.delayMs = Hold(req);
      return r;
    }
    std::string action = ActionOf(req);
    if (req.rfind("POST ", 0) != 0 || action.empty()) {
      r.text = "HTTP/1.1 404 Not Found\r\n\r\n";
    } else if (action == "GetExternalIPAddress") {
      r.text = "HTTP/1.1 200 OK\r\n\r\n<s:Envelope><s:Body><u:GetExternalIPAddressResponse><NewExternalIPAddress>" +
               wanIp + "</NewExternalIPAddress></u:GetExternalIPAddressResponse></s:Body></s:Envelope>";
    } else if (action == "AddPortMapping" && add != "ok") {
      r.text = std::string(add == "500" ? "HTTP/1.1 500 Internal Server Error" : "HTTP/1.1 200 OK") +
               "\r\n\r\n<s:Envelope><s:Body><s:Fault><detail><UPnPError><errorCode>718</errorCode>"
               "</UPnPError></detail></s:Fault></s:Body></s:Envelope>";
    } else {
      // Serves an accepted AddPortMapping and DeletePortMapping alike, with the action's name put
      // into the response element. Deleting succeeds here even when add is set to a failure.
      r.text = "HTTP/1.1 200 OK\r\n\r\n<s:Envelope><s:Body><u:" + action + "Response/></s:Body></s:Envelope>";
    }
    r.delayMs = Hold(req);
    return r;
  }

  // Polls the published result the way the game's frames would, a bounded number of times.
  net::InternetInfo WaitDone() {
    net::InternetInfo got;
    // Gives up after about 20 seconds and returns the last record read, so callers must check its
    // state before trusting the other fields.
    for (int i = 0; i < 2000; i++) {
      got = net::GetInternetInfo();
      if (got.state == (int)net::ProbeState::Done) break;
      usleep(10000);
    }
    return got;
  }
  // Tests the condition before the first sleep and gives up after about 20 seconds. The condition
  // runs on the test's thread while the stubs keep working, so it should read only locked copies
  // or atomics.
  bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; i++) {
      if (done()) return true;
      usleep(10000);
    }
    return false;
  }
  // Compares the whole action name from the header, so text in a request's body cannot add to the
  // count.
  int Actions(StubHttp& s, const std::string& action) {
    int n = 0;
    for (const std::string& r : s.Requests()) n += ActionOf(r) == action;
    return n;
  }
  // The external and internal ports are the same, and the client is the address this machine uses
  // towards the router. The order of the elements matters because the request is compared as one
  // string.
  std::string AddArgs(const std::string& local) {
    std::string p = std::to_string(PORT);
    return "<NewRemoteHost></NewRemoteHost><NewExternalPort>" + p +
           "</NewExternalPort><NewProtocol>TCP</NewProtocol><NewInternalPort>" + p +
           "</NewInternalPort><NewInternalClient>" + local +
           "</NewInternalClient><NewEnabled>1</NewEnabled><NewPortMappingDescription>Kelvadra"
           "</NewPortMappingDescription><NewLeaseDuration>0</NewLeaseDuration>";
  }
  // A mapping is named for removal by remote host, external port and protocol, so these three must
  // match what AddArgs sent.
  std::string DeleteArgs() {
    return "<NewRemoteHost></NewRemoteHost><NewExternalPort>" + std::to_string(PORT) +
           "</NewExternalPort><NewProtocol>TCP</NewProtocol>";
  }
};

// Each row runs on a fresh fixture, so the counts of searches and requests start from zero.
struct RouterTable : ProbeTest, ::testing::WithParamInterface<RouterCase> {};

TEST_P(RouterTable, PublishesTheRecordAndStatusLines) {
  const RouterCase& c = GetParam();
  UseRouter(c.header, c.host, c.services);
  wanIp = c.wanIp;
  publicIp = c.publicIp;
  add = c.add;
  // With an empty publicIp nothing listens on port 80, so the address lookup finds no server.
  if (*c.publicIp) {
    ASSERT_TRUE(ipService.Start(80));
  }

  net::StartInternet(PORT);
  std::string l1, l2;
  Color col;
  // Read straight after the start, before any result can be waited for: the player must see the
  // checking line at once.
  InternetStatus(net::GetInternetInfo(), l1, l2, col);
  EXPECT_EQ(l1, "Проверяем интернет и роутер...");

  net::InternetInfo got = WaitDone();
  ASSERT_EQ(got.state, (int)net::ProbeState::Done);
  EXPECT_EQ(got.portOpen, c.open);
  EXPECT_EQ(got.cgnat, c.cgnat);
  EXPECT_EQ(got.externalIp, c.publicIp);
  // routerIp is the WAN address the router reported, not the address it was reached at. Without an
  // accepted router both this and localIp stay empty.
  EXPECT_EQ(got.routerIp, c.found ? c.wanIp : "");
  EXPECT_EQ(got.localIp, c.found ? "127.0.0.1" : "");
  InternetStatus(got, l1, l2, col);
  EXPECT_EQ(l1, c.line1);
  EXPECT_EQ(l2, c.line2);

  if (*c.publicIp) {
    ASSERT_EQ(ipService.Requests().size(), 1u);
    EXPECT_EQ(ipService.Requests()[0], "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  }
  // One pass of the four searches when it was answered, two when it was not.
  std::vector<std::string> searches = ssdp.Searches();
  // An answer whose location is on another host counts as none: that row gets a datagram back and
  // still expects the second pass, 8 searches instead of 4.
  ASSERT_EQ(searches.size(), c.found ? 4u : 8u);
  for (std::size_t i = 0; i < searches.size(); i++) EXPECT_EQ(searches[i], Search(TARGETS[i % 4])) << i;

  std::vector<std::string> onRouter = router.Requests();
  if (!c.found) {
    // A location on another host is never fetched, not even from this machine's other addresses.
    EXPECT_TRUE(onRouter.empty());
    EXPECT_TRUE(ctl.Requests().empty());
    return;
  }
  ASSERT_FALSE(onRouter.empty());
  EXPECT_EQ(onRouter[0], "GET /RootDesc.xml HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(router.port) + "\r\n\r\n");
  EXPECT_TRUE(ctl.Requests().empty()) << "a port the description names is never asked";
  StubHttp& control = router;
  // The first request is the fetch of the description. Without it three actions must remain, in
  // this order: the WAN address, the mapping, then the WAN address again.
  std::vector<std::string> soap = control.Requests();
  soap.erase(soap.begin());
  ASSERT_EQ(soap.size(), 3u);
  EXPECT_EQ(soap[0], SoapRequest(c.path, control.port, c.service, "GetExternalIPAddress", ""));
  EXPECT_EQ(soap[1], SoapRequest(c.path, control.port, c.service, "AddPortMapping", AddArgs("127.0.0.1")));
  EXPECT_EQ(soap[2], SoapRequest(c.path, control.port, c.service, "GetExternalIPAddress", ""));

  // Leaving removes a mapping that was made, once, and nothing otherwise.
  net::StopInternet();
  // Stopping clears the published result at once. The second stop is there to show that a mapping
  // already removed is not removed twice.
  EXPECT_EQ(net::GetInternetInfo().state, (int)net::ProbeState::Idle);
  net::StopInternet();
  // Requests returns a copy, so the list is fetched again to see the removal. No wait is needed
  // before counting, as the removal is expected to be sent before StopInternet returns.
  soap = control.Requests();
  if (c.open) {
    ASSERT_EQ(Actions(control, "DeletePortMapping"), 1);
    EXPECT_EQ(soap.back(), SoapRequest(c.path, control.port, c.service, "DeletePortMapping", DeleteArgs()));
  } else {
    EXPECT_EQ(Actions(control, "DeletePortMapping"), 0);
  }
}

// The name function replaces the numeric suffix, so a single row can be picked with a filter
// ending in, say, /RouterOnTen.
INSTANTIATE_TEST_SUITE_P(Probe, RouterTable, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<RouterCase>& i) { return std::string(i.param.name); });

// Leaving while the probe waits on each of its exchanges: nothing is published afterwards, and no
// mapping stays on the router (removed once, by whoever knew of it).
TEST_F(ProbeTest, LeavingAtEachStepPublishesNothingAndLeavesNoMapping) {
  // key and skip choose the request to hold, and the numbers are what that round alone must add.
  // Leaving at the address service expects no searches, since that lookup comes before discovery.
  // The last row skips one match because the WAN address is first asked before the mapping.
  struct Row {
    const char* key;
    int skip;
    bool onIpService;
    int searches, adds, deletes, wanAsks;
  } rows[] = {
      {"GET / HTTP/1.0", 0, true, 0, 0, 0, 0},          // the address service
      {"GET /RootDesc.xml", 0, false, 4, 0, 0, 0},      // the description
      {"#AddPortMapping", 0, false, 4, 1, 1, 1},        // the router maps after hosting ended
      {"#GetExternalIPAddress", 1, false, 4, 1, 1, 2},  // the WAN address, after the mapping
  };
  ASSERT_TRUE(ipService.Start(80));
  for (const Row& r : rows) {
    holdKey = r.key;
    holdSkip = r.skip;
    // The stubs live through all the rows, so the hold counter is reset and the totals so far are
    // noted. The checks below compare differences.
    holdSeen = 0;
    StubHttp& held = r.onIpService ? ipService : router;
    std::size_t searches = ssdp.Searches().size();
    int adds = Actions(router, "AddPortMapping"), deletes = Actions(router, "DeletePortMapping"),
        asks = Actions(router, "GetExternalIPAddress");
    int before = held.CountHaving(r.key);
    net::StartInternet(PORT);
    // A stub records a request before it delays the answer, so once the count is reached the probe
    // is still waiting and the stop lands inside the 800 ms.
    ASSERT_TRUE(WaitFor([&] { return held.CountHaving(r.key) == before + r.skip + 1; })) << r.key;
    net::StopInternet();
    // The counts are compared only after the worker has ended, because it may still have to remove
    // a mapping it learned of after the stop.
    ASSERT_TRUE(net::EndInternet(12000)) << r.key;
    EXPECT_EQ(net::GetInternetInfo().state, (int)net::ProbeState::Idle) << r.key;
    EXPECT_EQ(net::mappedPort, 0) << r.key;
    EXPECT_EQ((int)(ssdp.Searches().size() - searches), r.searches) << r.key;
    EXPECT_EQ(Actions(router, "AddPortMapping") - adds, r.adds) << r.key;
    EXPECT_EQ(Actions(router, "DeletePortMapping") - deletes, r.deletes) << r.key;
    EXPECT_EQ(Actions(router, "GetExternalIPAddress") - asks, r.wanAsks) << r.key;
  }
}

// The first answer is held for 600 ms while hosting stops and starts again, so two workers
// overlap. Each run is given its own address, which shows whose result was published.
TEST_F(ProbeTest, HostingAgainRightAwayGetsOnlyItsOwnResult) {
  std::atomic<int> asked{0};
  ipService.handler = [&](const std::string&) {
    bool first = asked++ == 0;
    return StubReply{std::string("HTTP/1.1 200 OK\r\n\r\n") + (first ? "203.0.113.1" : "203.0.113.2"),
                     first ? 600 : 0};
  };
  publicIp = wanIp = "203.0.113.2";
  ASSERT_TRUE(ipService.Start(80));
  net::StartInternet(PORT);
  // The second start must not come before the first worker's request is at the service, or the two
  // answers could go to the wrong runs.
  ASSERT_TRUE(WaitFor([&] { return asked == 1; }));
  net::StopInternet();
  net::StartInternet(PORT);
  net::InternetInfo got = WaitDone();
  ASSERT_EQ(got.state, (int)net::ProbeState::Done);
  EXPECT_EQ(got.externalIp, "203.0.113.2");
  EXPECT_TRUE(got.portOpen);
  // The first worker ends without publishing or mapping.
  ASSERT_TRUE(net::EndInternet(12000));
  // Checked again after all workers have ended, since a late result from the first would replace
  // the right one only now. One mapping and four searches show that the first worker stopped after
  // its address lookup.
  EXPECT_EQ(net::GetInternetInfo().externalIp, "203.0.113.2");
  EXPECT_EQ(Actions(router, "AddPortMapping"), 1);
  EXPECT_EQ(ssdp.Searches().size(), 4u);
}

// A device that answers discovery every 50 ms, without end, ends neither the probe's discovery
// nor its list: discovery stops at its deadline (or with eight locations) and the probe finishes.
TEST_F(ProbeTest, AStreamOfDiscoveryAnswersEndsAtTheDeadline) {
  struct Row {
    const char* what;
    bool distinct;     // each answer names a new location, else always the router's description
    int fetched;       // descriptions the probe asked for
    bool open;
  } rows[] = {
      {"a new location every time", true, 8, false},
      {"the router's location over and over", false, 1, true},
  };
  ASSERT_TRUE(ipService.Start(80));
  // The ordinary reply to a search is switched off, so only the stream answers.
  answers.clear();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::string base = "http://127.0.0.1:" + std::to_string(router.port);
    std::string own = descPath;
    // The values are captured by copy because the function runs on the responder's thread.
    // SetStream also restarts its numbering and makes it wait for a new search, so the second row
    // cannot be sent to the first row's socket.
    ssdp.SetStream([distinct = r.distinct, base, own](int n) {
      // The numbered paths start at /desc0.xml and the router answers each of them with 404. That
      // row therefore ends with eight fetches and no open port.
      std::string path = distinct ? "/desc" + std::to_string(n) + ".xml" : own;
      return "HTTP/1.1 200 OK\r\nST: upnp:rootdevice\r\nLOCATION: " + base + path + "\r\n\r\n";
    });
    // Only description fetches are counted: the actions sent to the router are POST requests.
    int before = router.CountHaving("GET /");
    std::size_t searches = ssdp.Searches().size();
    net::StartInternet(PORT);
    net::InternetInfo got = WaitDone();
    ASSERT_EQ(got.state, (int)net::ProbeState::Done) << "still checking while the answers go on";
    EXPECT_EQ(got.portOpen, r.open);
    EXPECT_EQ(router.CountHaving("GET /") - before, r.fetched);
    EXPECT_EQ(ssdp.Searches().size() - searches, 4u) << "one pass: it was answered";
    net::StopInternet();
    ASSERT_TRUE(net::EndInternet(12000));
    ssdp.SetStream(nullptr);
  }
}

// A router that answers a byte at a time holds the window no longer than the exchange's deadline.
TEST_F(ProbeTest, RemovingTheMappingFromATricklingRouterEndsByTheDeadline) {
  ASSERT_TRUE(ipService.Start(80));
  net::StartInternet(PORT);
  // There must be a mapping to remove, and the slow answers are turned on only after it was made.
  // Earlier they would slow down the probe itself.
  ASSERT_TRUE(WaitDone().portOpen);
  trickle = true;
  auto t0 = std::chrono::steady_clock::now();
  net::StopInternet();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(Actions(router, "DeletePortMapping"), 1);
  // The full answer to the removal is 91 bytes, about 27 seconds at one byte every 300 ms. Staying
  // under 6 seconds shows that the deadline covers the whole exchange, not each read.
  EXPECT_LT(ms, 6000);
}

// At exit the socket library goes only after a worker on the wire has given up, and it sends
// nothing more.
TEST_F(ProbeTest, ShutdownWaitsForTheWorkerAndStopsIt) {
  // A silent reply holds the connection for up to 15 seconds, so the worker is still waiting on
  // its first exchange when Shutdown is called.
  ipService.handler = [](const std::string&) { return StubReply{"", 0, true}; };
  ASSERT_TRUE(ipService.Start(80));
  net::StartInternet(PORT);
  ASSERT_TRUE(WaitFor([&] { return ipService.Requests().size() == 1; }));
  net::Shutdown();
  // A wait of zero succeeds only if the worker has already ended, which shows that Shutdown itself
  // did the waiting.
  EXPECT_TRUE(net::EndInternet(0));
  EXPECT_TRUE(ssdp.Searches().empty());
  EXPECT_EQ(net::GetInternetInfo().state, (int)net::ProbeState::Checking);  // never published
  // Starts the library again because TearDown still calls into the probe.
  ASSERT_TRUE(net::Startup());
}

}  // namespace
