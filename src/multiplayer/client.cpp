// The client's frame: connecting and the hello, the host's messages applied in arrival order, and
// the player state sent to the host.
#include "multiplayer/driver.h"
#include <algorithm>
#include "core/actions.h"
#include "core/furniture.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/toast.h"
#include "multiplayer/hostjoin.h"
#include "multiplayer/protocol.h"
#include "multiplayer/world.h"

float connectTimer = 0;

static const Color COL_LOST{255, 120, 100, 255};

struct PowerToast {
  int bit;
  const char* text;
  Color color;
};
// Gained powers are told in this order.
static const PowerToast POWER_TOASTS[4] = {
    {Power::Energy, "Админ дал вам суперсилу: бесконечная энергия!", {255, 150, 90, 255}},
    {Power::Flight, "Админ дал вам суперсилу: полёт! Два раза пробел", {120, 190, 255, 255}},
    {Power::Speed, "Админ дал вам суперсилу: скорость!", {220, 120, 220, 255}},
    {Power::Tools, "Админ дал вам все инструменты!", {130, 230, 130, 255}},
};

// The online game is over while playing: back to a fresh solo world in the main menu, where the
// player reads why for the toast's whole time.
static void BackToMenu(const std::string& why) {
  ResetWorld();
  ResetLocal();
  SetScreen(Screen::MainMenu);
  ToastThroughReset(why, COL_LOST);
}

static void ApplyPowers(int mask) {
  int gained = mask & ~myPowers, lost = myPowers & ~mask;
  myPowers = mask;
  for (const PowerToast& t : POWER_TOASTS) {
    if (!(gained & t.bit)) continue;
    if (t.bit == Power::Tools) GiveAdminTools();
    Toast(t.text, t.color);
  }
  if (lost) Toast("Админ забрал часть суперсил", Color{200, 200, 210, 255});
  if (lost & Power::Flight) P.flying = false;
}

static void Teleported(Vector3 pos) {
  P.pos = pos;
  P.vel = {0, 0, 0};
  P.vy = 0;
  P.seat = -1;
  if (screen == Screen::Desk) SetScreen(Screen::Playing);
}

bool ClientEvent(const net::Event& e) {
  if (e.type == net::Event::Disconnected) {
    bool connecting = screen == Screen::Connecting;
    LeaveOnline();
    if (connecting) {
      if (netError.empty()) netError = "Сервер закрыл соединение";
      SetScreen(Screen::JoinSetup);
    } else {
      BackToMenu(netError.empty() ? "Соединение с сервером потеряно" : netError);
      netError.clear();
    }
    return false;
  }
  if (e.type != net::Event::Data || e.data.empty()) return true;
  Rd r(e.data, 1);
  switch ((unsigned char)e.data[0]) {
    case MsgKind::Welcome:
      myId = ReadWelcome(r);
      ResetLocal();
      SetScreen(Screen::Playing);
      Toast("Вы подключились к серверу! Привет, " + gName, Color{120, 255, 140, 255});
      break;
    case MsgKind::Reject: {
      std::string reason = ReadReject(r);
      bool connecting = screen == Screen::Connecting;
      LeaveOnline();
      if (connecting) {
        netError = reason;
        SetScreen(Screen::JoinSetup);
      } else {
        BackToMenu(reason);
      }
      return false;
    }
    case MsgKind::Players: ReadPlayers(r); break;
    case MsgKind::World: ReadWorld(r); break;
    case MsgKind::GiveItem: {
      int item = ReadGiveItem(r);
      // A full inventory: the host puts it on the floor at our feet.
      if (item && !AddItem(item)) DropItemNet(item, P.pos.x, P.pos.z);
      break;
    }
    case MsgKind::GiveEnergy:
      // Energy is a share of the bar whatever the host says.
      P.energy = std::clamp(P.energy + ReadGiveEnergy(r), 0.0f, 1.0f);
      break;
    case MsgKind::Notice: {
      std::string text;
      Color c{255, 255, 255, 255};
      ReadNotice(r, text, c);
      Toast(text, c);
      break;
    }
    case MsgKind::Restart:
      ResetLocal();
      Toast("Админ начал игру заново", Color{255, 220, 120, 255});
      break;
    case MsgKind::Powers: ApplyPowers(ReadPowers(r)); break;
    case MsgKind::Teleport: {
      Vector3 pos;
      if (ReadTeleport(r, pos)) Teleported(pos);
      break;
    }
    default: break;
  }
  return true;
}

void ClientFrame(float dt) {
  if (screen == Screen::Connecting) {
    int s = net::ConnectState();
    if (s == 1 && !helloSent) {
      Hello h;
      h.name = gName;
      h.skin = gSkin;
      h.password = fJoinPass.text;
      h.token = gToken;
      net::SendServer(HelloMessage(h));
      helloSent = true;
    }
    connectTimer += dt;
    // Ten seconds from the join, the wait for the welcome included.
    if (s == -1 || connectTimer > CONNECT_LIMIT) {
      LeaveOnline();
      netError = "Не удалось подключиться. Проверьте IP-адрес, порт и что сервер запущен";
      SetScreen(Screen::JoinSetup);
      return;
    }
  }
  for (const net::Event& e : net::Poll())
    if (!ClientEvent(e)) break;  // the game ended: the rest of the frame's news is stale
  if (screen == Screen::Connecting || netMode != NetMode::Client) return;
  if (SendDue(sendPT, dt, STATE_PERIOD)) net::SendServer(StateMessage());
}
