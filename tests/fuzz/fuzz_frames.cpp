// The transport's frame reassembly: the bytes arrive on a client's connection to its host in
// chunks of every size, and the frames it delivers must be exactly those the stream holds, in
// order, up to a length past the limit, which drops the connection.
#include <sys/socket.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "fuzz_world.h"
#include "net/transport.h"

static std::vector<std::string> Expected(const std::string& s, bool& tooLong) {
  std::vector<std::string> frames;
  tooLong = false;
  size_t at = 0;
  while (s.size() - at >= 4) {
    const unsigned char* p = (const unsigned char*)s.data() + at;
    uint32_t len = p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
    if (len > net::MAX_FRAME) {
      tooLong = true;
      break;
    }
    if (s.size() - at - 4 < len) break;
    frames.push_back(s.substr(at + 4, len));
    at += 4 + len;
  }
  return frames;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte seeds the chunk sizes; the rest is the stream.
  uint32_t rng = data[0] * 2654435761u + 1;
  std::string stream((const char*)data + 1, size - 1);
  int fds[2];
  FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0);
  FUZZ_CHECK(net::SockNonBlocking(fds[0]));
  net::server = net::Conn{};
  net::server.sock = fds[0];
  net::isClient = true;
  net::cstate = 1;

  std::vector<std::string> got;
  bool dropped = false;
  auto poll = [&] {
    for (const net::Event& e : net::Poll()) {
      FUZZ_CHECK(!dropped);
      if (e.type == net::Event::Data) got.push_back(e.data);
      else if (e.type == net::Event::Disconnected) dropped = true;
    }
  };
  size_t at = 0;
  while (at < stream.size() && !dropped) {
    rng = rng * 1103515245u + 12345u;
    size_t n = 1 + (rng >> 16) % 64;
    if (n > stream.size() - at) n = stream.size() - at;
    FUZZ_CHECK(send(fds[1], stream.data() + at, n, MSG_NOSIGNAL) == (ssize_t)n);
    at += n;
    poll();
  }
  bool tooLong = false;
  std::vector<std::string> want = Expected(stream, tooLong);
  FUZZ_CHECK(dropped == tooLong);
  // The host hangs up: what is left is a cut frame, never delivered.
  close(fds[1]);
  if (!dropped) poll();
  FUZZ_CHECK(dropped);
  FUZZ_CHECK(got == want);
  FUZZ_CHECK(!net::isClient && net::server.sock == net::NO_SOCKET);
  return 0;
}
