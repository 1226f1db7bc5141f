// The client's whole frame: whatever a host sends arrives on the client's connection (the near
// end of a socket pair) and goes through the client's half of NetUpdate on a fixture world, with
// every kind of message, several in one poll, frames in between. The first byte sets the start:
// bit 0 still connecting, bit 1 seated at a desk computer, bit 2 a full inventory. Then records:
// a control byte (bit 7: run a frame after this message; bits 0-5: the frame's time step) and a
// u16 length, then that many bytes of one message.
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/input.h"
#include "core/screen.h"
#include "core/settings.h"
#include "fuzz_world.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "multiplayer/protocol.h"

static int hostEnd = -1;

static void ClientWorld(bool connecting, bool desk, bool full) {
  SetRandomSeed(7);
  gScripted = true;
  net::Close();
  netMode = NetMode::Client;
  myId = connecting ? 0 : 2;
  myPowers = 0;
  superOn = false;
  netPlayers.clear();
  nextUid = 1;
  ResetWorld();
  ResetLocal();
  for (Slot& s : inv) s = full ? Slot{Wrench, 1, 1.0f} : EMPTY_SLOT;
  cursorSlot = EMPTY_SLOT;
  toasts.clear();
  gName = "Гость";
  gToken = "FUZZ-TOKEN-0001";
  fJoinPass.text = "secret";
  helloSent = false;
  connectTimer = 0;
  sendPT = 0;
  netError.clear();
  SetScreen(connecting ? Screen::Connecting : desk ? Screen::Desk : Screen::Playing);
  int fds[2];
  FUZZ_CHECK(socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0);
  FUZZ_CHECK(net::SockNonBlocking(fds[0]) && net::SockNonBlocking(fds[1]));
  net::server.sock = fds[0];
  net::isClient = true;
  net::cstate = 1;
  hostEnd = fds[1];
}

// What the client sent, cut into frames as the host's transport would.
struct Sent {
  std::string in;
  int hellos = 0;
  int statesBeforeWelcome = 0;
};

static void ReadSent(Sent& s, bool welcomed) {
  char buf[65536];
  ssize_t n;
  while ((n = recv(hostEnd, buf, sizeof buf, 0)) > 0) s.in.append(buf, (size_t)n);
  size_t at = 0;
  while (s.in.size() - at >= 4) {
    const unsigned char* p = (const unsigned char*)s.in.data() + at;
    uint32_t len = p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
    FUZZ_CHECK(len >= 1 && len <= net::MAX_FRAME);
    if (s.in.size() - at - 4 < len) break;
    int kind = p[4];
    // A client only ever says hello, sends its state and asks for world actions.
    FUZZ_CHECK(kind == MsgKind::Hello || kind == MsgKind::State || kind == MsgKind::Action);
    if (kind == MsgKind::Hello) s.hellos++;
    if (kind == MsgKind::State && !welcomed) s.statesBeforeWelcome++;
    at += 4 + len;
  }
  s.in.erase(0, at);
}

static void CheckClient() {
  CheckWorld(65535, 255);
  FUZZ_CHECK(myPowers >= 0 && myPowers <= 15);
  FUZZ_CHECK(P.seat >= -1 && P.seat < 12);
  FUZZ_CHECK(toasts.size() <= (size_t)TOAST_MAX);
  if (netMode == NetMode::Offline) {
    // Every way out has left the online game whole.
    FUZZ_CHECK(!net::isClient && net::server.sock == net::NO_SOCKET);
    FUZZ_CHECK(netPlayers.empty() && myId == 0 && myPowers == 0 && !helloSent);
    FUZZ_CHECK(screen == Screen::JoinSetup || screen == Screen::MainMenu);
    // Left during the game: the main menu tells why in red.
    if (screen == Screen::MainMenu)
      FUZZ_CHECK(!toasts.empty() && toasts.back().color.r == 255 && toasts.back().color.g == 120);
    return;
  }
  FUZZ_CHECK(netMode == NetMode::Client);
  FUZZ_CHECK(screen == Screen::Connecting || screen == Screen::Playing || screen == Screen::Desk);
  for (const NetPlayer& np : netPlayers) {
    FUZZ_CHECK(std::count_if(netPlayers.begin(), netPlayers.end(), [&](const NetPlayer& o) { return o.id == np.id; }) == 1);
    FUZZ_CHECK(np.name.size() <= NAME_MAX_BYTES);
    FUZZ_CHECK(np.skin >= 0 && np.skin <= 7);
    FUZZ_CHECK(np.held >= 0 && np.held < ITEM_COUNT);
    FUZZ_CHECK(Finite(np.pos) && Finite(np.drawPos) && std::isfinite(np.yaw));
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  bool connecting = data[0] & 1;
  ClientWorld(connecting, data[0] & 2, data[0] & 4);
  Sent sent;
  bool welcomed = !connecting;
  size_t at = 1;
  std::string pending;  // this poll's frames, written at once (many tiny writes fill a socket)
  while (at + 3 <= size && netMode == NetMode::Client) {
    int ctrl = data[at];
    size_t len = data[at + 1] | (size_t)data[at + 2] << 8;
    at += 3;
    len = std::min(len, size - at);
    for (int i = 0; i < 4; i++) pending += (char)((len >> (8 * i)) & 0xFF);
    pending.append((const char*)data + at, len);
    at += len;
    if (!(ctrl & 0x80) && at + 3 <= size) continue;
    FUZZ_CHECK(send(hostEnd, pending.data(), pending.size(), MSG_NOSIGNAL) == (ssize_t)pending.size());
    pending.clear();
    float dt = ((ctrl & 63) + 1) * (0.05f / 64);
    bool wasConnecting = screen == Screen::Connecting;
    NetUpdate(dt);
    if (wasConnecting && screen == Screen::Playing) welcomed = true;
    ReadSent(sent, welcomed);
    CheckClient();
    FUZZ_CHECK(sent.hellos == (connecting ? 1 : 0));
    FUZZ_CHECK(sent.statesBeforeWelcome == 0);
  }
  if (netMode == NetMode::Client) {
    // The host hangs up: the next frame leaves the online game.
    close(hostEnd);
    hostEnd = -1;
    NetUpdate(0.01f);
    FUZZ_CHECK(netMode == NetMode::Offline);
    CheckClient();
  } else {
    close(hostEnd);
    hostEnd = -1;
  }
  net::Close();
  return 0;
}
