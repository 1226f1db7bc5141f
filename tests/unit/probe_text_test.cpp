// The internet probe's text rules: URLs, XML elements, discovery answers, the public address,
// the router's description, CGNAT, and the status rows with their colours.
#include <gtest/gtest.h>
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "net/probe.h"

// Feeds literal strings to the probe's parsing and decision functions and compares what comes
// back, with no socket opened by the tests themselves. Most tests walk a table of rows and print
// the row's input on failure. Failure rows also pin the output arguments, since a refused input
// may still leave values behind. The tests need no order among themselves; the last one sets the
// globals it depends on before calling InternetStatus.
TEST(ProbeText, ParseUrl) {
  struct Row {
    const char* url;
    bool ok;
    const char* host;
    // The port is expected even where ok is false: 80 when the URL names none, 0 when it is not a
    // number, and 70000 as read when it is too large. A caller must therefore check the return
    // value before using the port.
    int port;
    const char* path;
  } rows[] = {
      {"http://192.168.1.1:5000/rootDesc.xml", true, "192.168.1.1", 5000, "/rootDesc.xml"},
      {"http://192.168.1.1/a/b?c=d", true, "192.168.1.1", 80, "/a/b?c=d"},
      {"http://router", true, "router", 80, "/"},
      {"http://10.0.0.1:49152", true, "10.0.0.1", 49152, "/"},
      {"http://:80/x", false, "", 80, "/x"},
      {"http://10.0.0.1:0/x", false, "10.0.0.1", 0, "/x"},
      {"http://10.0.0.1:abc/x", false, "10.0.0.1", 0, "/x"},
      {"http://10.0.0.1:70000/x", false, "10.0.0.1", 70000, "/x"},  // would wrap to another port
      // A line break would end the request line that carries the path.
      {"http://10.0.0.1/a\r\nX-Evil: 1", false, "", -1, ""},
      {"http://10.0.0.1/a\nb", false, "", -1, ""},
      {"http://10.0.0.1\r:80/", false, "", -1, ""},
  };
  // The outputs start as empty strings and -1, so the line break rows, which expect exactly those
  // values, show that such a URL is refused before anything is written. The other refused rows
  // expect their parts filled in.
  for (const Row& r : rows) {
    std::string host, path;
    int port = -1;
    EXPECT_EQ(net::ParseUrl(r.url, host, port, path), r.ok) << r.url;
    EXPECT_EQ(host, r.host) << r.url;
    EXPECT_EQ(port, r.port) << r.url;
    EXPECT_EQ(path, r.path) << r.url;
  }
  // Numbers past what an int holds are refused, not wrapped round to port 80.
  std::string host = "h", path = "p";
  // The two ports below are 2^32 + 80 and 2^64 + 80, so cutting either to 32 bits would give 80, a
  // valid port. Only the refusal is checked here, not what the outputs hold afterwards.
  int port = 7;
  for (const char* url : {"http://10.0.0.1:4294967376/x", "http://10.0.0.1:18446744073709551696/x"})
    EXPECT_FALSE(net::ParseUrl(url, host, port, path)) << url;
  // Without a scheme nothing is touched.
  host = "h", path = "p";
  // Set again because the calls above may have changed it. Joining the three outputs into "hp7"
  // then checks all of them in one comparison.
  port = 7;
  EXPECT_FALSE(net::ParseUrl("192.168.1.1:80/x", host, port, path));
  EXPECT_EQ(host + path + std::to_string(port), "hp7");
}

TEST(ProbeText, Tag) {
  const std::string xml = "<a><controlURL>/first</controlURL><CONTROLURL attr=\"1\">/Second</CONTROLURL>"
                          "<NewExternalIPAddress>85.1.2.3</NewExternalIPAddress><open>x";
  struct Row {
    const char* name;
    // Byte offset where the search begins. The first controlURL tag opens at 3, so starting from 5
    // skips it and finds the second; 1000 lies past the end of the text and must give an empty
    // result rather than an exception.
    std::size_t from;
    const char* text;
  } rows[] = {
      {"controlURL", 0, "/first"},
      {"controlurl", 0, "/first"},
      {"controlURL", 5, "/Second"},  // attributes skipped, own case kept
      {"NewExternalIPAddress", 0, "85.1.2.3"},
      {"NewExternal", 0, "85.1.2.3"},  // a longer name with the same start matches as well
      {"open", 0, ""},         // never closed
      {"missing", 0, ""},
      {"controlURL", 1000, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(net::Tag(xml, r.name, r.from), r.text) << r.name << " " << r.from;
  // C3 89 is a capital É in UTF-8. Only ASCII letters are lowered, so multi-byte characters keep
  // their bytes and the text keeps its length.
  EXPECT_EQ(net::Lower("AbC\xC3\x89z"), "abc\xC3\x89z");  // bytes above 127 pass through
}

TEST(ProbeText, PublicAddress) {
  // Ends with the blank line that separates headers from body. The address is looked for only
  // after it, which is why a bare address with no head gives nothing.
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
  struct Row {
    std::string reply;
    std::string ip;
  } rows[] = {
      {head + "85.1.2.3\r\n", "85.1.2.3"},
      {head + "85.1.2.3 \t\n", "85.1.2.3"},
      {head + "0.0.0.0", "0.0.0.0"},
      {head + "255.255.255.255", "255.255.255.255"},
      {head + "no address here", ""},
      // Only a whole IPv4 address counts: anything else with a dot in it is not shown.
      {head + "Ваш адрес: 85.1.2.3", ""},
      {head + "<html>85.1.2.3</html>", ""},
      {head + "85.1.2.3\r\nX", ""},
      {head + " 85.1.2.3", ""},
      {head + "85.1.2", ""},
      {head + "85.1.2.3.4", ""},
      {head + "85.1.2.", ""},
      {head + ".1.2.3", ""},
      {head + "85..2.3", ""},
      {head + "256.1.2.3", ""},
      {head + "85.1.2.1000", ""},
      {head + "085.1.2.3", ""},
      {head + "85.1.2.3a", ""},
      {head + "+85.1.2.3", ""},
      {head + "2001:db8::1", ""},
      {head + std::string(44, '1') + ".", ""},
      {"85.1.2.3", ""},                                  // no head
      {"HTTP/1.1 500 Oops\r\n\r\n1.2.3.4", "1.2.3.4"},  // the status line plays no part
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(net::PublicAddress(r.reply), r.ip) << r.reply;
}

TEST(ProbeText, SsdpLocation) {
  // The header name matches in either case, while the URL keeps its own, because paths can be
  // case-sensitive.
  EXPECT_EQ(net::SsdpLocation("HTTP/1.1 200 OK\r\nLOCATION: http://10.0.0.1:80/Root.xml\r\nST: x\r\n\r\n"),
            "http://10.0.0.1:80/Root.xml");
  // Spaces and tabs before the value are skipped, and with no line end the value runs to the end
  // of the reply.
  EXPECT_EQ(net::SsdpLocation("HTTP/1.1 200 OK\r\nlocation:\t  http://a/B"), "http://a/B");
  EXPECT_EQ(net::SsdpLocation("HTTP/1.1 200 OK\r\nST: x\r\n\r\n"), "");
}

TEST(ProbeText, FindWanService) {
  auto desc = [](const std::string& services) {
    return "<root><device><serviceList>" + services + "</serviceList></device></root>";
  };
  auto svc = [](const std::string& type, const std::string& url) {
    return "<service><serviceType>" + type + "</serviceType><controlURL>" + url + "</controlURL></service>";
  };
  // A WANIPConnection service wins over a WANPPPConnection one even when listed after it, and the
  // type matches in any case but is returned as written. A relative path such as ctl/IP gains its
  // leading slash. Other service types are ignored.
  struct Row {
    std::string description;
    bool found;
    const char* host;
    int port;
    const char* path;
    const char* service;
  } rows[] = {
      {desc(svc("urn:schemas-upnp-org:service:WANIPConnection:1", "/ctl/IP")), true, "10.0.0.1", 5000, "/ctl/IP",
       "urn:schemas-upnp-org:service:WANIPConnection:1"},
      {desc(svc("urn:schemas-upnp-org:service:WANIPConnection:1", "ctl/IP")), true, "10.0.0.1", 5000, "/ctl/IP",
       "urn:schemas-upnp-org:service:WANIPConnection:1"},
      // An absolute control URL counts for its path only: its own host and port, another machine or
      // another port of the same one all go to the machine that gave the description.
      {desc(svc("urn:schemas-upnp-org:service:WANPPPConnection:1", "http://10.0.0.1:5000/own")), true,
       "10.0.0.1", 5000, "/own", "urn:schemas-upnp-org:service:WANPPPConnection:1"},
      {desc(svc("urn:schemas-upnp-org:service:WANPPPConnection:1", "http://10.0.0.2:6000/p")), true, "10.0.0.1",
       5000, "/p", "urn:schemas-upnp-org:service:WANPPPConnection:1"},
      {desc(svc("urn:schemas-upnp-org:service:WANPPPConnection:1", "http://10.0.0.1:6000/p")), true, "10.0.0.1",
       5000, "/p", "urn:schemas-upnp-org:service:WANPPPConnection:1"},
      {desc(svc("urn:schemas-upnp-org:service:WANPPPConnection:1", "http://10.0.0.2/")), true, "10.0.0.1",
       5000, "/", "urn:schemas-upnp-org:service:WANPPPConnection:1"},
      // A control URL with a line break is passed over like an empty one.
      {desc(svc("urn:schemas-upnp-org:service:WANIPConnection:1", "/ctl\r\nX-Evil: 1") +
            svc("urn:schemas-upnp-org:service:WANPPPConnection:1", "/ppp")),
       true, "10.0.0.1", 5000, "/ppp", "urn:schemas-upnp-org:service:WANPPPConnection:1"},
      {desc(svc("urn:schemas-upnp-org:service:WANIPConnection:1", "http://10.0.0.1:5000/a\nb")), false, "", 0,
       "", ""},
      {desc(svc("urn:schemas-upnp-org:service:WANIPConnection:1", "http\r//odd")), false, "", 0, "", ""},
      {desc(svc("urn:schemas-upnp-org:service:WANPPPConnection:1", "http//odd")), true, "10.0.0.1", 5000,
       "http//odd", "urn:schemas-upnp-org:service:WANPPPConnection:1"},
      {desc(svc("urn:schemas-upnp-org:service:WANPPPConnection:1", "/ppp") +
            svc("urn:schemas-upnp-org:service:WANIPConnection:1", "/ip") +
            svc("URN:SCHEMAS-UPNP-ORG:SERVICE:WANIPCONNECTION:2", "/ip2")),
       true, "10.0.0.1", 5000, "/ip2", "URN:SCHEMAS-UPNP-ORG:SERVICE:WANIPCONNECTION:2"},
      {desc(svc("urn:schemas-upnp-org:service:WANIPConnection:2", "") +
            svc("urn:schemas-upnp-org:service:WANPPPConnection:1", "/ppp")),
       true, "10.0.0.1", 5000, "/ppp", "urn:schemas-upnp-org:service:WANPPPConnection:1"},
      {desc(svc("urn:schemas-upnp-org:service:Layer3Forwarding:1", "/l3")), false, "", 0, "", ""},
      {"", false, "", 0, "", ""},
  };
  for (const Row& r : rows) {
    // A fresh router for each row, so the rows that find nothing can expect empty strings and port
    // 0: a failed search leaves no half-filled result.
    net::UpnpRouter router;
    // The address and port here stand for where the description came from, and each found row must
    // return them whatever its control URL says.
    EXPECT_EQ(net::FindWanService(r.description, "10.0.0.1", 5000, router), r.found) << r.description;
    EXPECT_EQ(router.host, r.host) << r.description;
    EXPECT_EQ(router.port, r.port) << r.description;
    EXPECT_EQ(router.path, r.path) << r.description;
    EXPECT_EQ(router.service, r.service) << r.description;
  }
}

TEST(ProbeText, Cgnat) {
  struct Row {
    const char* router;
    const char* pub;
    bool cgnat;
  } rows[] = {
      {"10.1.2.3", "", true},         {"100.72.1.5", "", true},      {"100.64.0.0", "", true},
      {"100.127.9.9", "", true},      {"100.128.0.1", "", false},    {"100.63.0.1", "", false},
      {"172.16.0.1", "", true},       {"172.31.0.1", "", true},      {"172.32.0.1", "", false},
      {"172.15.0.1", "", false},      {"192.168.0.1", "", true},     {"192.169.0.1", "", false},
      {"85.1.2.3", "85.1.2.4", true}, {"85.1.2.3", "85.1.2.3", false}, {"", "85.1.2.3", false},
      {"garbage", "", false},         {"garbage", "85.1.2.3", true}, {"10", "", false},
  };
  for (const Row& r : rows) EXPECT_EQ(net::BehindCgnat(r.router, r.pub), r.cgnat) << r.router << " " << r.pub;
}

TEST(ProbeText, StatusRowsTakeTheFirstMatch) {
  // Both globals show up in the closed-port advice: the port always, and the host's address list
  // only when the probe has no local address, as in the last row.
  serverPort = 7777;
  hostIps = "192.168.0.10, 10.0.0.4";
  auto make = [](int state, bool open, bool cgnat, const char* ext, const char* local) {
    net::InternetInfo i;
    i.state = state;
    i.portOpen = open;
    i.cgnat = cgnat;
    i.externalIp = ext;
    i.localIp = local;
    return i;
  };
  const int DONE = (int)net::ProbeState::Done;
  // The rows follow the order of precedence: still checking, no external address, CGNAT, port
  // open, port closed. Early rows also set flags that belong to later cases, so swapping two
  // checks would fail here; the fourth row, for instance, has both cgnat and portOpen set.
  struct Row {
    net::InternetInfo info;
    const char* line1;
    const char* line2;
    Color col;
  } rows[] = {
      {make(0, true, true, "1.2.3.4", ""), "Проверяем интернет и роутер...", "", {170, 175, 190, 255}},
      {make(1, false, false, "", ""), "Проверяем интернет и роутер...", "", {170, 175, 190, 255}},
      {make(DONE, true, true, "", ""), "Не удалось узнать адрес. Есть ли интернет?", "", {255, 110, 100, 255}},
      {make(DONE, true, true, "1.2.3.4", ""), "Провайдер не пускает входящие подключения (CGNAT).",
       "Играйте через VPN или через сервис туннелей.", {255, 180, 80, 255}},
      {make(DONE, true, false, "1.2.3.4", ""), "Порт открыт сам — друзья могут заходить!", "", {120, 230, 130, 255}},
      {make(DONE, false, false, "1.2.3.4", "192.168.0.10"), "Роутер не открыл порт сам (выключен UPnP).",
       "Откройте TCP-порт 7777 на роутере для 192.168.0.10", {255, 180, 80, 255}},
      {make(DONE, false, false, "1.2.3.4", ""), "Роутер не открыл порт сам (выключен UPnP).",
       "Откройте TCP-порт 7777 на роутере для 192.168.0.10, 10.0.0.4", {255, 180, 80, 255}},
  };
  for (const Row& r : rows) {
    // The second line starts as "stale" so that rows expecting an empty one prove it is cleared,
    // not just left alone.
    std::string l1, l2 = "stale";
    Color col{0, 0, 0, 0};
    InternetStatus(r.info, l1, l2, col);
    EXPECT_EQ(l1, r.line1);
    EXPECT_EQ(l2, r.line2) << r.line1;
    // Colour channels are unsigned char, which gtest would print as characters; as int a failure
    // shows numbers.
    EXPECT_EQ((int)col.r, (int)r.col.r) << r.line1;
    EXPECT_EQ((int)col.g, (int)r.col.g) << r.line1;
    EXPECT_EQ((int)col.b, (int)r.col.b) << r.line1;
    EXPECT_EQ((int)col.a, 255) << r.line1;
  }
}
