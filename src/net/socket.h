// The platform's IPv4 TCP sockets behind one small interface: Winsock on Windows, POSIX elsewhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace net {

// A socket handle; Winsock's SOCKET fits, and its INVALID_SOCKET is -1 as well.
using Socket = std::intptr_t;
constexpr Socket NO_SOCKET = -1;

// What SockSend and SockRecv return besides a byte count (0 from SockRecv: the peer closed).
constexpr int SOCK_AGAIN = -1;  // would block; try on a later poll
constexpr int SOCK_FAIL = -2;   // any other error

// How a non-blocking connect began.
namespace ConnectStart {
enum : int {
  Started = 0,  // connected at once or still in progress
  Refused = 1,  // refused at once (a closed local port); elsewhere that shows only later
  Failed = 2    // any other immediate error
};
}

// An IPv4 address and port, in host order.
struct SockAddr {
  std::uint32_t ip = 0;
  int port = 0;
};

bool SockStartup();  // the socket library, version 2.2 where there is one
void SockCleanup();
std::uint64_t MonoMs();  // milliseconds of a monotonic clock

Socket SockOpenTcp();
void SockClose(Socket s);
bool SockNonBlocking(Socket s);
void SockNoDelay(Socket s);
// Binds to every IPv4 interface on the port and listens.
bool SockListen(Socket s, int port, int backlog);
// One pending client, or NO_SOCKET; ip receives the peer's dotted address.
Socket SockAccept(Socket listener, std::string& ip);
// The first IPv4 stream address of a host name or dotted text.
bool SockResolve(const std::string& host, int port, SockAddr& out);
int SockConnect(Socket s, const SockAddr& to);  // a ConnectStart value
// A connect under way, checked without waiting: 1 connected, 0 still pending, -1 failed.
int SockConnectDone(Socket s);
int SockSend(Socket s, const char* data, int n);  // bytes sent, SOCK_AGAIN or SOCK_FAIL
int SockRecv(Socket s, char* buf, int n);         // bytes read, 0 closed, SOCK_AGAIN or SOCK_FAIL
void SockShutdownSend(Socket s);
// Blocking sockets for the internet probe: a TCP connect that waits at most a given time, time-outs
// on blocking sends and receives, and UDP datagrams (multicast sends included).
bool SockConnectWithin(Socket s, const SockAddr& to, int ms);  // the socket stays blocking
void SockSendTimeout(Socket s, int ms);
void SockRecvTimeout(Socket s, int ms);
bool SockLocalAddress(Socket s, std::string& ip);  // this end's dotted address
Socket SockOpenUdp();
int SockSendTo(Socket s, const char* data, int n, const SockAddr& to);  // bytes sent or SOCK_FAIL
// One datagram: bytes read, SOCK_AGAIN when the receive time-out passed, SOCK_FAIL.
int SockRecvFrom(Socket s, char* buf, int n, std::string& fromIp);
// The machine's IPv4 addresses as dotted text, as the system lists them (loopback included).
std::vector<std::string> SockLocalAddresses();

}  // namespace net
