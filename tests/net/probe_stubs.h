// Stand-ins for the internet the probe talks to, on the namespace's loopback: an HTTP server (the
// what-is-my-IP service, a router's description and control URL) and an SSDP responder.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// How a stub answers one request.
struct StubReply {
  std::string text;
  int delayMs = 0;       // wait this long first
  bool silent = false;   // never answer; hold the connection until the stub stops
  bool trickle = false;  // send the text a byte every 300 ms
};

// Sleeps in small steps so a stopping stub is never held up.
inline void StubNap(const std::atomic<bool>& stop, int ms) {
  for (int t = 0; t < ms && !stop; t += 10) usleep(10000);
}

// One connection at a time: reads the whole request (head and Content-Length body), records it,
// answers as the handler says and closes.
struct StubHttp {
  int fd = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  std::thread worker;
  std::mutex mu;
  std::vector<std::string> requests;
  std::function<StubReply(const std::string&)> handler;

  ~StubHttp() {
    stop = true;
    if (worker.joinable()) worker.join();
    if (fd >= 0) close(fd);
  }
  // Listens on every loopback address (so a request sent to 127.0.0.2 would show here too).
  bool Start(int wanted = 0) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((unsigned short)wanted);
    if (bind(fd, (sockaddr*)&a, sizeof a) != 0 || listen(fd, 16) != 0) return false;
    socklen_t len = sizeof a;
    getsockname(fd, (sockaddr*)&a, &len);
    port = ntohs(a.sin_port);
    worker = std::thread([this] { Run(); });
    return true;
  }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mu);
    return requests;
  }
  int CountHaving(const std::string& text) {
    int n = 0;
    for (const std::string& r : Requests()) n += r.find(text) != std::string::npos;
    return n;
  }

  void Run() {
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int c = accept(fd, nullptr, nullptr);
      if (c < 0) continue;
      std::string req = ReadRequest(c);
      {
        std::lock_guard<std::mutex> lock(mu);
        requests.push_back(req);
      }
      StubReply r = handler ? handler(req) : StubReply{"HTTP/1.1 404 Not Found\r\n\r\n"};
      StubNap(stop, r.delayMs);
      if (r.silent) {
        StubNap(stop, 15000);
      } else if (r.trickle) {
        for (std::size_t i = 0; i < r.text.size() && !stop; i++) {
          if (send(c, &r.text[i], 1, MSG_NOSIGNAL) != 1) break;
          StubNap(stop, 300);
        }
      } else if (!stop) {
        send(c, r.text.data(), r.text.size(), MSG_NOSIGNAL);
      }
      close(c);
    }
  }
  std::string ReadRequest(int c) {
    std::string got;
    char buf[4096];
    for (int i = 0; i < 500 && !stop; i++) {
      std::size_t head = got.find("\r\n\r\n");
      if (head != std::string::npos) {
        std::size_t want = 0;
        std::size_t cl = got.find("Content-Length: ");
        if (cl != std::string::npos && cl < head) want = std::strtoul(got.c_str() + cl + 16, nullptr, 10);
        if (got.size() >= head + 4 + want) break;
      }
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, (std::size_t)n);
    }
    return got;
  }
};

// Joins the discovery group on loopback, records each search and answers with the datagrams the
// handler gives (from port 1900, as a router does). With a stream, from the first search on it
// also sends the searcher stream(n) every streamMs, n = 0, 1, 2, ..., until it stops.
struct StubSsdp {
  int fd = -1;
  std::atomic<bool> stop{false};
  std::thread worker;
  std::mutex mu;
  std::vector<std::string> searches;
  std::function<std::vector<std::string>(const std::string&)> handler;
  std::function<std::string(int)> stream;  // under mu
  bool streamFresh = false;                 // under mu: wait for a new search before streaming
  int streamMs = 50;
  std::atomic<int> streamed{0};

  void SetStream(std::function<std::string(int)> s) {
    std::lock_guard<std::mutex> lock(mu);
    stream = std::move(s);
    streamFresh = true;
    streamed = 0;
  }

  ~StubSsdp() {
    stop = true;
    if (worker.joinable()) worker.join();
    if (fd >= 0) close(fd);
  }
  bool Start() {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(1900);
    if (bind(fd, (sockaddr*)&a, sizeof a) != 0) return false;
    ip_mreq m{};
    inet_pton(AF_INET, "239.255.255.250", &m.imr_multiaddr);
    inet_pton(AF_INET, "127.0.0.1", &m.imr_interface);
    if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0) return false;
    worker = std::thread([this] { Run(); });
    return true;
  }
  std::vector<std::string> Searches() {
    std::lock_guard<std::mutex> lock(mu);
    return searches;
  }
  void Run() {
    char buf[4096];
    sockaddr_in searcher{};
    bool searched = false;
    auto next = std::chrono::steady_clock::now();
    while (!stop) {
      std::function<std::string(int)> streamNow;
      {
        std::lock_guard<std::mutex> lock(mu);
        if (streamFresh) searched = false;
        streamFresh = false;
        streamNow = stream;
      }
      if (streamNow && searched && std::chrono::steady_clock::now() >= next) {
        std::string answer = streamNow(streamed++);
        sendto(fd, answer.data(), answer.size(), 0, (sockaddr*)&searcher, sizeof searcher);
        next += std::chrono::milliseconds(streamMs);
      }
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n = recvfrom(fd, buf, sizeof buf, 0, (sockaddr*)&from, &len);
      if (n < 0) continue;
      std::string msg(buf, (std::size_t)n);
      {
        std::lock_guard<std::mutex> lock(mu);
        searches.push_back(msg);
      }
      if (!searched) next = std::chrono::steady_clock::now();
      searched = true;
      searcher = from;
      if (!handler) continue;
      for (const std::string& answer : handler(msg))
        sendto(fd, answer.data(), answer.size(), 0, (sockaddr*)&from, len);
    }
  }
};
