// Sockets on Windows (Winsock 2.2) and on Linux (POSIX), behind socket.h; the only file that differs.
#include "net/socket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif
#include <cstring>

namespace net {

// Wraps the system's IPv4 socket calls so that callers see the same results on both platforms.
// Each side of the #ifdef supplies the same helpers for error tests, time-outs and connect checks,
// and the shared part at the end is written against them, so a helper changed on one side must
// keep its meaning on the other. There are two ways of use: non-blocking sockets whose connect is
// polled through SockConnectDone, and blocking ones connected by SockConnectWithin and bounded by
// time-outs. On Windows SockStartup must succeed before a socket is opened.
static void AddText(std::vector<std::string>& list, const void* sockaddrIn) {
  char text[64];
  const sockaddr_in* in = (const sockaddr_in*)sockaddrIn;
  if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) list.push_back(text);
}

#ifdef _WIN32

using RawSocket = SOCKET;
static int LastError() { return WSAGetLastError(); }
static bool WouldBlock(int e) { return e == WSAEWOULDBLOCK; }
static bool Interrupted(int e) { return e == WSAEINTR; }
static bool RefusedNow(int) { return false; }  // Winsock reports a refusal only later
static bool ConnectUnderWay(int e) { return e == WSAEWOULDBLOCK; }
static constexpr int SEND_FLAGS = 0;
static constexpr int SHUT_SEND = SD_SEND;

// Winsock counts successful startups, so each one needs its own SockCleanup.
bool SockStartup() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}
void SockCleanup() { WSACleanup(); }
std::uint64_t MonoMs() { return GetTickCount64(); }
void SockClose(Socket s) { closesocket((RawSocket)s); }

bool SockNonBlocking(Socket s) {
  u_long on = 1;
  return ioctlsocket((RawSocket)s, FIONBIO, &on) == 0;
}

// Never SO_REUSEADDR here: on Windows it lets another program take over a port in use. And ask
// for the address alone, so that no program binding it with address reuse can share it.
static void ClaimAddress(Socket s) {
  BOOL on = TRUE;
  setsockopt((RawSocket)s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, (const char*)&on, sizeof on);
}

// A select that fails or finds nothing reads as still pending, so the caller needs a time limit of
// its own, as ConnectState has.
int SockConnectDone(Socket s) {
  fd_set w, x;
  FD_ZERO(&w);
  FD_ZERO(&x);
  FD_SET((RawSocket)s, &w);
  FD_SET((RawSocket)s, &x);
  timeval zero{0, 0};
  if (select(0, nullptr, &w, &x, &zero) == SOCKET_ERROR) return 0;
  // Winsock reports a failed connect in the exception set, so that set is looked at before the
  // writable one.
  if (FD_ISSET((RawSocket)s, &x)) return -1;
  if (FD_ISSET((RawSocket)s, &w)) return 1;
  return 0;
}

// The probe's blocking calls. A receive time-out shows as WSAETIMEDOUT, and a datagram longer
// than the buffer as WSAEMSGSIZE with the buffer filled.
static bool TimedOut(int e) { return e == WSAETIMEDOUT || e == WSAEWOULDBLOCK; }
static bool Truncated(int e) { return e == WSAEMSGSIZE; }

// Undoes SockNonBlocking; the send and receive time-outs have an effect only on a blocking socket.
static bool Blocking(Socket s) {
  u_long off = 0;
  return ioctlsocket((RawSocket)s, FIONBIO, &off) == 0;
}

static bool WaitConnected(Socket s, int ms) {
  fd_set w, x;
  FD_ZERO(&w);
  FD_ZERO(&x);
  FD_SET((RawSocket)s, &w);
  FD_SET((RawSocket)s, &x);
  // The remainder goes into microseconds: 2500 ms becomes 2 s and 500000 us.
  timeval t{ms / 1000, (ms % 1000) * 1000};
  if (select(0, nullptr, &w, &x, &t) <= 0) return false;
  return !FD_ISSET((RawSocket)s, &x) && FD_ISSET((RawSocket)s, &w);
}

// Winsock takes its time-outs as DWORD milliseconds.
static void Timeout(Socket s, int option, int ms) {
  DWORD v = (DWORD)ms;
  setsockopt((RawSocket)s, SOL_SOCKET, option, (const char*)&v, sizeof v);
}

std::vector<std::string> SockLocalAddresses() {
  std::vector<std::string> list;
  char name[256];
  // Winsock has no getifaddrs, so the machine's own name is resolved instead. A failure here or in
  // the lookup gives an empty list.
  if (gethostname(name, sizeof name) != 0) return list;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0) return list;
  for (addrinfo* a = res; a; a = a->ai_next) AddText(list, a->ai_addr);
  freeaddrinfo(res);
  return list;
}

#else

using RawSocket = int;
static int LastError() { return errno; }
static bool WouldBlock(int e) { return e == EAGAIN || e == EWOULDBLOCK; }
static bool Interrupted(int e) { return e == EINTR; }
// On loopback a closed port may refuse before connect returns.
static bool RefusedNow(int e) { return e == ECONNREFUSED; }
// EINTR: the connect goes on in the background, as with EINPROGRESS.
static bool ConnectUnderWay(int e) { return e == EINPROGRESS || e == EINTR; }
// A write to a peer that has gone must come back as an error, not as SIGPIPE.
static constexpr int SEND_FLAGS = MSG_NOSIGNAL;
static constexpr int SHUT_SEND = SHUT_WR;

bool SockStartup() { return true; }
void SockCleanup() {}

std::uint64_t MonoMs() {
  // The monotonic clock does not jump when the wall clock is set, which the deadlines rely on. 5 s
  // and 250000000 ns give 5250 ms.
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (std::uint64_t)t.tv_sec * 1000u + (std::uint64_t)t.tv_nsec / 1000000u;
}

void SockClose(Socket s) { close((RawSocket)s); }

bool SockNonBlocking(Socket s) {
  // The present flags are read first so that setting O_NONBLOCK leaves the others as they were.
  int flags = fcntl((RawSocket)s, F_GETFL, 0);
  return flags >= 0 && fcntl((RawSocket)s, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Linux refuses to bind a port that old connections hold in TIME_WAIT unless asked; it never lets
// another socket share a listening port this way.
static void ClaimAddress(Socket s) {
  int on = 1;
  setsockopt((RawSocket)s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

// A refused connect shows as writable too: SO_ERROR tells it from a connected one.
int SockConnectDone(Socket s) {
  pollfd p{(RawSocket)s, POLLOUT, 0};
  int r;
  do r = poll(&p, 1, 0);
  while (r < 0 && errno == EINTR);
  // Nothing ready, or a poll that failed, reads as still pending; giving up is left to the
  // caller's time limit.
  if (r <= 0) return 0;
  int err = 0;
  socklen_t len = sizeof err;
  if (getsockopt((RawSocket)s, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return -1;
  if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return -1;
  return (p.revents & POLLOUT) ? 1 : 0;
}

// The probe's blocking calls: a receive time-out shows as EAGAIN; a longer datagram is cut silently.
static bool TimedOut(int e) { return WouldBlock(e); }
static bool Truncated(int) { return false; }

static bool Blocking(Socket s) {
  int flags = fcntl((RawSocket)s, F_GETFL, 0);
  return flags >= 0 && fcntl((RawSocket)s, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

static bool WaitConnected(Socket s, int ms) {
  // The end is fixed once, so a wait restarted after a signal gets only the time that remains and
  // interruptions cannot stretch it.
  std::uint64_t end = MonoMs() + (std::uint64_t)ms;
  for (;;) {
    std::uint64_t now = MonoMs();
    pollfd p{(RawSocket)s, POLLOUT, 0};
    int r = poll(&p, 1, now >= end ? 0 : (int)(end - now));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    int err = 0;
    socklen_t len = sizeof err;
    // A failed connect also makes the socket writable, so the poll result alone does not prove
    // success.
    if (getsockopt((RawSocket)s, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return false;
    return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
  }
}

// Linux takes its time-outs as a timeval.
static void Timeout(Socket s, int option, int ms) {
  timeval t{ms / 1000, (ms % 1000) * 1000};
  setsockopt((RawSocket)s, SOL_SOCKET, option, &t, sizeof t);
}

// The host name resolves only to 127.0.1.1 on Debian; the interfaces know the real addresses.
std::vector<std::string> SockLocalAddresses() {
  std::vector<std::string> list;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return list;
  for (ifaddrs* a = all; a; a = a->ifa_next) {
    // An interface may have no address at all, so the pointer is tested before its family is read.
    if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET && (a->ifa_flags & IFF_UP))
      AddText(list, a->ifa_addr);
  }
  freeifaddrs(all);
  return list;
}

#endif

// What both sides share: the Berkeley calls themselves.

static sockaddr_in Address(std::uint32_t ip, int port) {
  // SockAddr holds host order while the system wants network order, so outgoing addresses pass
  // through here and SockResolve converts the other way.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(ip);
  a.sin_port = htons((unsigned short)port);
  return a;
}

static Socket OpenSocket(int type, int protocol) {
  RawSocket s = socket(AF_INET, type, protocol);
#ifdef _WIN32
  // SOCKET is unsigned, so the test for a negative value used on the other side would never be
  // true here.
  if (s == INVALID_SOCKET) return NO_SOCKET;
#else
  if (s < 0) return NO_SOCKET;
#endif
  return (Socket)s;
}

Socket SockOpenTcp() { return OpenSocket(SOCK_STREAM, IPPROTO_TCP); }

// Turns off Nagle's algorithm, so small writes are not held back while earlier data waits for its
// acknowledgement.
void SockNoDelay(Socket s) {
  int on = 1;
  setsockopt((RawSocket)s, IPPROTO_TCP, TCP_NODELAY, (const char*)&on, sizeof on);
}

bool SockListen(Socket s, int port, int backlog) {
  ClaimAddress(s);  // before bind, where it counts
  sockaddr_in a = Address(INADDR_ANY, port);
  if (bind((RawSocket)s, (const sockaddr*)&a, sizeof a) != 0) return false;
  return listen((RawSocket)s, backlog) == 0;
}

// An interrupted accept is retried; another error gives NO_SOCKET just as an empty queue does,
// which ends the accept loop in Poll until its next call. The listener must be non-blocking, or
// this waits for a client.
Socket SockAccept(Socket listener, std::string& ip) {
  for (;;) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    RawSocket c = accept((RawSocket)listener, (sockaddr*)&a, &len);
#ifdef _WIN32
    bool bad = c == INVALID_SOCKET;
#else
    bool bad = c < 0;
#endif
    if (bad) {
      if (Interrupted(LastError())) continue;
      return NO_SOCKET;
    }
    char text[64];
    ip = inet_ntop(AF_INET, &a.sin_addr, text, sizeof text) ? text : "";
    return (Socket)c;
  }
}

// The lookup blocks until the resolver answers, and no time limit applies to it. On false, out is
// left untouched.
bool SockResolve(const std::string& host, int port, SockAddr& out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0) return false;
  if (!res) return false;
  const sockaddr_in* in = (const sockaddr_in*)res->ai_addr;
  // Both values are copied out before freeaddrinfo releases the memory that in points to.
  out.ip = ntohl(in->sin_addr.s_addr);
  out.port = ntohs(in->sin_port);
  freeaddrinfo(res);
  return true;
}

int SockConnect(Socket s, const SockAddr& to) {
  sockaddr_in a = Address(to.ip, to.port);
  if (connect((RawSocket)s, (const sockaddr*)&a, sizeof a) == 0) return ConnectStart::Started;
  // The error code is fetched at once, since a later system call could overwrite it.
  int e = LastError();
  if (ConnectUnderWay(e)) return ConnectStart::Started;
  if (RefusedNow(e)) return ConnectStart::Refused;
  return ConnectStart::Failed;
}

int SockSend(Socket s, const char* data, int n) {
  for (;;) {
    auto r = send((RawSocket)s, data, n, SEND_FLAGS);
    if (r > 0) return (int)r;
    // A send that took nothing is reported as SOCK_AGAIN, so 0 is never returned and a caller's
    // loop cannot spin on it.
    if (r == 0) return SOCK_AGAIN;
    int e = LastError();
    if (Interrupted(e)) continue;
    return WouldBlock(e) ? SOCK_AGAIN : SOCK_FAIL;
  }
}

int SockRecv(Socket s, char* buf, int n) {
  for (;;) {
    auto r = recv((RawSocket)s, buf, n, 0);
    // A result of 0 is passed through because it means the peer closed, not that there is nothing
    // to read yet.
    if (r >= 0) return (int)r;
    int e = LastError();
    if (Interrupted(e)) continue;
    return WouldBlock(e) ? SOCK_AGAIN : SOCK_FAIL;
  }
}

void SockShutdownSend(Socket s) { shutdown((RawSocket)s, SHUT_SEND); }

// The socket is made non-blocking so that connect returns at once and the wait can be limited,
// then set back to blocking. On false it stays open and may still be non-blocking; closing it is
// the caller's part, as HttpRaw does.
bool SockConnectWithin(Socket s, const SockAddr& to, int ms) {
  if (!SockNonBlocking(s)) return false;
  sockaddr_in a = Address(to.ip, to.port);
  // LastError runs directly after the failed connect, while its code is still current.
  bool ok = connect((RawSocket)s, (const sockaddr*)&a, sizeof a) == 0 ||
            (ConnectUnderWay(LastError()) && WaitConnected(s, ms));
  return ok && Blocking(s);
}

// A value of 0 switches the time-out off on both systems, so a caller with no time left must stop
// instead of passing it.
void SockSendTimeout(Socket s, int ms) { Timeout(s, SO_SNDTIMEO, ms); }
void SockRecvTimeout(Socket s, int ms) { Timeout(s, SO_RCVTIMEO, ms); }

// After a connect this is the address of the interface the route chose, which on a machine with
// several tells the one facing that peer. On false, ip keeps its old value.
bool SockLocalAddress(Socket s, std::string& ip) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname((RawSocket)s, (sockaddr*)&a, &len) != 0) return false;
  char text[64];
  if (!inet_ntop(AF_INET, &a.sin_addr, text, sizeof text)) return false;
  ip = text;
  return true;
}

Socket SockOpenUdp() { return OpenSocket(SOCK_DGRAM, IPPROTO_UDP); }

// Just an interrupted call is retried; a would-block or time-out also ends as SOCK_FAIL here,
// unlike in SockSend.
int SockSendTo(Socket s, const char* data, int n, const SockAddr& to) {
  sockaddr_in a = Address(to.ip, to.port);
  for (;;) {
    auto r = sendto((RawSocket)s, data, n, SEND_FLAGS, (const sockaddr*)&a, sizeof a);
    if (r >= 0) return (int)r;
    if (!Interrupted(LastError())) return SOCK_FAIL;
  }
}

int SockRecvFrom(Socket s, char* buf, int n, std::string& fromIp) {
  for (;;) {
    sockaddr_in a{};
    // The length is both input and output, so it is set afresh for each retry.
    socklen_t len = sizeof a;
    auto r = recvfrom((RawSocket)s, buf, n, 0, (sockaddr*)&a, &len);
    int e = r < 0 ? LastError() : 0;
    if (r >= 0 || Truncated(e)) {
      char text[64];
      fromIp = inet_ntop(AF_INET, &a.sin_addr, text, sizeof text) ? text : "";
      // A datagram too long for the buffer gives n on both systems: Winsock reports an error with
      // the buffer full, Linux returns the cut length. So n may mean that the end was lost.
      return r >= 0 ? (int)r : n;
    }
    if (Interrupted(e)) continue;
    return TimedOut(e) ? SOCK_AGAIN : SOCK_FAIL;
  }
}

}  // namespace net
