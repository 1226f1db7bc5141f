// The admin's rules over joined players: powers, call, go to, refill, kick, ban and unban.
#include "multiplayer/moderation.h"
#include <algorithm>
#include <cmath>
#include "core/peers.h"
#include "core/player.h"
#include "core/toast.h"
#include "multiplayer/protocol.h"
#include "net/transport.h"

// Carries out the admin's decisions by messaging the players concerned, moving the local player
// and editing the ban list, which is saved after a change. Kick and ban look their player up by id
// through AdminTarget, so they do nothing unless this machine hosts and that player has joined.
// Functions that take a NetPlayer leave that check to their caller.
const char* const POWER_NAMES[4] = {"Энергия", "Полёт", "Инструменты", "Скорость"};
const int POWER_BITS[4] = {Power::Energy, Power::Flight, Power::Tools, Power::Speed};
const Color POWER_COLS[4] = {{230, 110, 40, 255}, {60, 130, 230, 255}, {50, 165, 85, 255}, {200, 70, 200, 255}};
const char* const POWER_DESC[4] = {"Энергия никогда не кончается", "Двойной пробел — взлететь",
                                   "Сразу все инструменты и вечная термопаста", "Бегает почти в 2 раза быстрее"};

const char* const TXT_KICKED = "Админ выгнал вас с сервера";
const char* const TXT_BAN_SENT = "Админ забанил вас на этом сервере";

static const Color COL_MOVE{140, 220, 255, 255};
static const Color COL_ENERGY{230, 180, 120, 255};

std::vector<NetPlayer*> ListedPlayers() {
  std::vector<NetPlayer*> list;
  if (netMode != NetMode::Host) return list;
  for (NetPlayer& p : netPlayers)
    if (p.joined) list.push_back(&p);
  return list;
}

NetPlayer* AdminTarget(int id) {
  if (netMode != NetMode::Host) return nullptr;
  NetPlayer* np = FindPlayer(id);
  return np && np->joined ? np : nullptr;
}

void TogglePower(NetPlayer& np, int j) {
  if (j >= 0 && j < 4) SetPowers(np, np.powers ^ POWER_BITS[j]);
}

void SetPowersAll(int mask) {
  for (NetPlayer* p : ListedPlayers()) SetPowers(*p, mask);
}

void TickConfirm(float& timer, float dt) { timer = std::max(timer - dt, 0.0f); }

bool ConfirmClick(float& timer) {
  // With the timer at 0 the first click sets it to 3.0; a click one second later finds 2.0 left
  // and confirms. Clearing it makes the next click arm again.
  if (timer > 0) {
    timer = 0;
    return true;
  }
  timer = CONFIRM_SECONDS;
  return false;
}

void CallPlayer(NetPlayer& np) {
  // At yaw 0 the sine is 0 and the cosine 1, so the spot lies 1.5 units along +z from the admin.
  Vector3 at{P.pos.x + 1.5f * std::sin(P.yaw), P.pos.y + 0.05f, P.pos.z + 1.5f * std::cos(P.yaw)};
  net::Send(np.id, TeleportMessage(at));
  Notify(np.id, "Админ позвал вас к себе", COL_MOVE);
  Toast(np.name + " теперь рядом с вами", COL_MOVE);
}

void GoToPlayer(const NetPlayer& np) {
  P.pos = {np.pos.x + 1.5f * std::sin(np.yaw), np.pos.y, np.pos.z + 1.5f * std::cos(np.yaw)};
  // Speed from before the move must not carry on at the new spot.
  P.vel = {0, 0, 0};
  P.vy = 0;
  P.seat = -1;
  Toast("Вы переместились к игроку " + np.name, COL_MOVE);
}

void RefillPlayer(NetPlayer& np) {
  GiveEnergy(np.id, 1);
  Notify(np.id, "Админ восстановил вам энергию!", COL_ENERGY);
  Toast("Энергия игрока " + np.name + " восстановлена", COL_ENERGY);
}

bool KickPlayer(int id) {
  NetPlayer* np = AdminTarget(id);
  if (!np) return false;
  // The reason goes out first, while there is still a connection to carry it.
  net::Send(id, RejectMessage(TXT_KICKED));
  net::Kick(id);
  Toast(np->name + " выгнан с сервера", Color{255, 150, 120, 255});
  return true;
}

bool AddBan(const Ban& b) {
  // A ban with a token is compared by token alone, so two players behind one address can each be
  // banned.
  for (const Ban& x : bans)
    if (b.token.empty() ? x.ip == b.ip : x.token == b.token) return false;
  bans.push_back(b);
  return true;
}

bool BanPlayer(int id) {
  NetPlayer* np = AdminTarget(id);
  if (!np) return false;
  // A ban already on the list leaves the file alone, but the player is still told and removed.
  if (AddBan({np->token, np->ip, np->name})) SaveBans();
  net::Send(id, RejectMessage(TXT_BAN_SENT));
  net::Kick(id);
  NotifyAll(np->name + " забанен админом", Color{255, 120, 100, 255});
  return true;
}

bool LiftBan(size_t i) {
  if (i >= bans.size()) return false;
  Toast(bans[i].name + " разбанен — снова может заходить", Color{120, 230, 130, 255});
  bans.erase(bans.begin() + (std::ptrdiff_t)i);
  SaveBans();
  return true;
}
