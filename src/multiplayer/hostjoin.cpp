// The host key file and the host and join forms: their checks, starting the server or the
// connection, and the forms themselves.
#include "multiplayer/hostjoin.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/input.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/textfile.h"
#include "core/toast.h"
#include "multiplayer/driver.h"
#include "net/probe.h"
#include "net/transport.h"
#include "render/fonts.h"
#include "ui/widgets.h"

#ifndef KV_HOST_KEY
#error "KV_HOST_KEY is set by the build"
#endif

std::string hostIps;
std::string netError;
const char* const HOST_KEY_FILE = "host_key.cfg";
const char* const DEFAULT_HOST_KEY = KV_HOST_KEY;

Field fMaster{"", true, false, 32};
Field fServerPass{"", false, false, 24};
Field fHostPort{"7777", false, true, 5};
Field fJoinIp{"", false, false, 60};
Field fJoinPort{"7777", false, true, 5};
Field fJoinPass{"", true, false, 24};

std::string LoadHostKey() {
  FILE* f = std::fopen(HOST_KEY_FILE, "rb");
  if (!f) {
    // A file that is there but unreadable keeps its key: only a missing one is created.
    if (errno != ENOENT) return DEFAULT_HOST_KEY;
    // A fresh installation gets the file; one that cannot be written just means the default.
    f = std::fopen(HOST_KEY_FILE, "wb");
    if (f) {
      std::fprintf(f, "%s\n", DEFAULT_HOST_KEY);
      std::fclose(f);
    }
    return DEFAULT_HOST_KEY;
  }
  SkipBom(f);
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

// One row of a form: where its field stands and what it says.
struct FormRow {
  float dy;   // below the panel's top
  bool wide;  // the panel's inner width, else 200 px
  const char* label;
  const char* placeholder;
  Field* field;
};
static const FormRow HOST_ROWS[3] = {
    {120, true, "Пароль создателя сервера", "Без него сервер создать нельзя", &fMaster},
    {220, true, "Придумайте пароль для входа на сервер", "Этот пароль вы скажете друзьям", &fServerPass},
    {320, false, "Порт", "7777", &fHostPort},
};
static const FormRow JOIN_ROWS[3] = {
    {120, true, "IP-адрес сервера", "Например 95.12.34.56:7777", &fJoinIp},
    {220, false, "Порт", "7777", &fJoinPort},
    {320, true, "Пароль сервера", "Пароль, который придумал админ", &fJoinPass},
};
static const Color NOTE_COL{200, 210, 230, 255};
static const Color ERROR_COL{255, 110, 100, 255};
static constexpr float FORM_WIDTH = 660;

// A note beside the fields, from the fields' left edge and the panel's top.
struct FormNote {
  float dx, dy;
  const char* text;
};
static const FormNote HOST_NOTES[] = {
    {230, 322, "Вы будете админом: полёт (двойной пробел),"},
    {230, 344, "все инструменты и бесконечная энергия."},
    {0, 390, "На сервере может быть до 12 игроков."},
};
static const FormNote JOIN_NOTES[] = {
    {230, 222, "IP-адрес, порт и пароль"},
    {230, 244, "скажет админ сервера."},
};

template <size_t N>
static FormLayout LayOutForm(float height, const std::string& error, const FormNote (&notes)[N]) {
  FormLayout f;
  const float inner = FORM_WIDTH - 80;
  std::vector<PlacedText> lines;
  float grow = error.empty() ? 0 : PlaceWrapped(lines, error, 0, 0, inner, 20, ERROR_COL, true);
  f.panel = PanelRect(FORM_WIDTH, height + grow);
  const float x0 = f.panel.x + 40;
  for (const FormNote& n : notes) f.texts.push_back({n.text, x0 + n.dx, f.panel.y + n.dy, 18, NOTE_COL});
  for (PlacedText& l : lines) {
    l.x += f.panel.x + FORM_WIDTH / 2;
    l.y += f.panel.y + height - 110;
    f.texts.push_back(l);
  }
  f.buttonsY = f.panel.y + f.panel.height - 72;
  return f;
}

FormLayout HostFormLayout(const std::string& error) { return LayOutForm(580, error, HOST_NOTES); }
FormLayout JoinFormLayout(const std::string& error) { return LayOutForm(560, error, JOIN_NOTES); }

// What both forms share: the backdrop, focus and typing, the three fields, the texts of its layout
// and the two buttons; act is set when the form's action is asked for.
static void DrawForm(const FormLayout& f, const char* title, const FormRow (&rows)[3], const char* action,
                     bool& act) {
  act = false;
  DrawUiBackground((float)GetScreenWidth(), (float)GetScreenHeight());
  Rectangle P = Panel(f.panel.width, f.panel.height, title);
  if (focusField < 0 || focusField > 2) focusField = 0;
  if (KeyPressed(KEY_TAB)) focusField = (focusField + 1) % 3;
  EditField(*rows[focusField].field);
  float x0 = P.x + 40, wf = P.width - 80;
  for (int i = 0; i < 3; i++)
    DrawField(i, Rectangle{x0, P.y + rows[i].dy, rows[i].wide ? wf : 200, 50}, rows[i].label, *rows[i].field,
              rows[i].placeholder);
  DrawPlaced(f.texts);
  float y = f.buttonsY;
  bool back = Button(Rectangle{x0, y, 200, 54}, "Назад");
  bool go = Button(Rectangle{x0 + wf - 260, y, 260, 54}, action);
  if (back || KeyPressed(KEY_ESCAPE)) {
    SetScreen(Screen::MainMenu);
    netError.clear();
    return;
  }
  act = go || KeyPressed(KEY_ENTER);
}

void DrawHostScreen() {
  bool act;
  DrawForm(HostFormLayout(netError), "Создать сервер", HOST_ROWS, "Создать сервер", act);
  if (act) CreateServer(fMaster.text, fServerPass.text, fHostPort.text);
}

void DrawJoinScreen() {
  bool act;
  DrawForm(JoinFormLayout(netError), "Присоединиться к серверу", JOIN_ROWS, "Подключиться", act);
  if (act) JoinServer(fJoinIp.text, fJoinPort.text);
}
