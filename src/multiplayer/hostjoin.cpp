// The host key file and the host and join forms: their checks, starting the server or the
// connection, and the forms themselves.
#include "multiplayer/hostjoin.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/toast.h"
#include "multiplayer/driver.h"
#include "net/probe.h"
#include "net/transport.h"

#ifndef KV_HOST_KEY
#error "KV_HOST_KEY is set by the build"
#endif

std::string hostIps;
std::string netError;
const char* const HOST_KEY_FILE = "host_key.cfg";
const char* const DEFAULT_HOST_KEY = KV_HOST_KEY;

static std::string joinPass;

std::string& JoinPassword() { return joinPass; }

std::string LoadHostKey() {
  FILE* f = std::fopen(HOST_KEY_FILE, "rb");
  if (!f) {
    // A fresh installation gets the file; one that cannot be written just means the default.
    f = std::fopen(HOST_KEY_FILE, "wb");
    if (f) {
      std::fprintf(f, "%s\n", DEFAULT_HOST_KEY);
      std::fclose(f);
    }
    return DEFAULT_HOST_KEY;
  }
  char line[128] = {0};
  std::string key;
  if (std::fgets(line, sizeof line, f)) key.assign(line, std::strlen(line));
  std::fclose(f);
  // The line ends where fgets stopped: its line feed, or 127 bytes.
  size_t lf = key.find('\n');
  if (lf != std::string::npos) key.resize(lf);
  while (!key.empty() && (key.back() == '\r' || key.back() == '\n' || key.back() == ' ')) key.pop_back();
  return key.empty() ? std::string(DEFAULT_HOST_KEY) : key;
}

long PortValue(const std::string& text) {
  errno = 0;
  long v = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v > 65535) return -1;
  return v;
}

bool CreateServer(const std::string& master, const std::string& password, const std::string& portText) {
  // Read again on every attempt, so an edited file counts at once.
  if (master != LoadHostKey()) {
    netError = "Неверный пароль создателя сервера";
    return false;
  }
  if (password.empty()) {
    netError = "Придумайте пароль, по которому друзья будут входить";
    return false;
  }
  long port = PortValue(portText);
  if (port < 1024 || port > 65535) {
    netError = "Порт должен быть от 1024 до 65535";
    return false;
  }
  std::string error;
  if (!net::Host((int)port, error)) {
    netError = error;
    return false;
  }
  netMode = NetMode::Host;
  myId = 0;
  serverPassword = password;
  superOn = true;
  serverPort = (int)port;
  netPlayers.clear();
  netError.clear();
  hostIps.clear();
  for (const std::string& a : net::LocalAddresses()) hostIps += (hostIps.empty() ? "" : ", ") + a;
  if (hostIps.empty()) hostIps = "127.0.0.1";
  ResetWorld();
  ResetLocal();
  SetScreen(Screen::Playing);
  net::StartInternet((int)port);
  internetAnnounced = false;
  const Color gold{255, 220, 120, 255};
  Toast("Сервер создан! Вы — админ (красная кнопка B — суперсилы)", gold);
  Toast("IP для друзей: " + hostIps + "   порт " + std::to_string(port), gold);
  return true;
}

bool JoinServer(std::string& address, std::string& portText) {
  if (address.empty()) {
    netError = "Введите IP-адрес сервера";
    return false;
  }
  size_t colon = address.find(':');
  if (colon != std::string::npos && address.find(':', colon + 1) == std::string::npos) {
    portText = address.substr(colon + 1);
    address.resize(colon);
  }
  long port = PortValue(portText);
  if (port < 1 || port > 65535) {
    netError = "Неверный порт";
    return false;
  }
  std::string error;
  if (!net::Connect(address, (int)port, error)) {
    netError = error;
    return false;
  }
  netMode = NetMode::Client;
  helloSent = false;
  connectTimer = 0;
  netError.clear();
  lastIp = address;
  SaveProfile();
  SetScreen(Screen::Connecting);
  return true;
}

void DrawHostScreen() {}
void DrawJoinScreen() {}
