// My computer, Device manager and Notepad: their texts, drawing and the Notepad's typing.
#include "desk/apps.h"
#include <cmath>
#include <cstdio>
#include "core/furniture.h"
#include "core/input.h"
#include "core/items.h"
#include "core/screen.h"
#include "desk/race.h"
#include "desk/snake.h"
#include "desk/typing.h"
#include "render/fonts.h"
#include "ui/inventory.h"

// Builds the contents of the desktop's programs as plain data first, then draws them, so the texts
// can be had without drawing. With giant set, the answers come from comps and Has; otherwise fixed
// values describe a small computer with everything in place. DrawAppContents picks the drawing by
// app and passes the games a fixed window area. The Notepad's text belongs to the caller:
// NotepadTyping edits it and DrawNotepad only reads it.
static const Color TXT_DARK{30, 30, 40, 255};
static const Color TXT_GREY{110, 115, 130, 255};
static const Color TXT_RED{200, 60, 50, 255};

static std::string Fmt(const char* f, int a, int b = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// The two drives keep this order, since the drawing below reads entries 0 and 1 and pairs them
// with DRIVE_X.
std::vector<DriveCard> DriveCards(bool giant) {
  return {{"Локальный диск (C:)", "512 ГБ", 0.63f, !giant || Has(ItemId::Ssd)},
          {"Данные (D:)", "2 ТБ", 0.41f, !giant || Has(ItemId::Hdd)}};
}

std::string DriveFreeText(const DriveCard& d) {
  char buf[96];
  // The free share is cut to a whole percent: used 0.63 gives 37, used 0.41 gives 59.
  std::snprintf(buf, sizeof buf, "Свободно %d%% из %s", (int)((1 - d.used) * 100), d.size);
  return buf;
}

std::string MachineName(bool giant, int machine) {
  return giant ? "Огромный компьютер мастерской" : Fmt("Маленький компьютер №%d", machine);
}

static int Installed(int id) {
  int n = 0;
  for (const Component& c : comps)
    if (c.id == id && c.installed) n++;
  return n;
}

std::vector<InfoLine> Characteristics(bool giant) {
  // Each installed stick counts as 8 ГБ, so 3 sticks read 24; a small computer has a fixed 4
  // sticks and 3 fans.
  int ram = giant ? Installed(ItemId::Ram) : 4;
  int fans = giant ? Installed(ItemId::Fan) : 3;
  bool wifi = !giant || Has(ItemId::WifiCard);
  return {{"Процессор: MegaCore i9 — 8 ядер, 4.5 ГГц", false},
          {Fmt("Оперативная память: %d ГБ (%d из 4 планок)", 8 * ram, ram), false},
          {"Видеокарта: MegaForce RTX 9090", false},
          {wifi ? "Сеть: Wi-Fi подключён — интернет есть" : "Сеть: Wi-Fi адаптер не найден", !wifi},
          {Fmt("Вентиляторы: %d из 3", fans), false},
          {"Блок питания: 850 Вт, 80+ Gold", false}};
}

static const int CLASS_DEVICES[10] = {ItemId::Motherboard, ItemId::Cpu, ItemId::CpuCooler, ItemId::Ram,
                                      ItemId::Gpu,         ItemId::Ssd, ItemId::Hdd,       ItemId::WifiCard,
                                      ItemId::Psu,         ItemId::Fan};
static const Color WORKS{30, 150, 60, 255};

std::vector<DeviceRow> DeviceRows(bool giant) {
  std::vector<DeviceRow> rows;
  if (!giant) {
    for (int id : CLASS_DEVICES) rows.push_back({id, ITEMS[id].name, "Работает", WORKS});
    return rows;
  }
  for (const Component& c : comps) {
    // The tests run from worst to best: absent, then fitted with a fastener still loose, then
    // working. A part without fasteners passes as soon as it is installed, as 0 < 0 is false.
    int screwed = 0;
    for (const Fastener& f : c.fast) screwed += f.screwed ? 1 : 0;
    if (!c.installed)
      rows.push_back({c.id, CompName(c), "Не найдено", Color{200, 60, 50, 255}});
    else if (screwed < (int)c.fast.size())
      rows.push_back({c.id, CompName(c), "Не закреплено", Color{200, 130, 0, 255}});
    else
      rows.push_back({c.id, CompName(c), "Работает", WORKS});
  }
  return rows;
}

float CpuTemperature(double t) {
  float dust = 0;
  for (const Component& c : comps) dust += c.dust;
  if (!comps.empty()) dust /= (float)comps.size();
  int fans = Installed(ItemId::Fan);
  // Each fan takes off 6 degrees and the average dust adds 25 times its value: 2 fans and dust 0.4
  // give 54 - 12 + 10 = 52, swaying by 1.5 either way.
  return 54 - 6.0f * fans + 25 * dust + 1.5f * (float)std::sin(t);
}

InfoLine TemperatureLine(double t) {
  float T = CpuTemperature(t);
  char buf[192];
  std::snprintf(buf, sizeof buf, "Процессор: %.0f °C    Видеокарта: %.0f °C    Вентиляторы: %d × 1200 об/мин", T,
                T + 9, Installed(ItemId::Fan));
  // Only the processor decides the red, on the unrounded value: 45.3 prints as 45 and is red.
  // Without dust, one fan (about 48) is red and two (about 42) are not.
  return {buf, T > 45};
}

// Expects a code point NoteType has already checked. Ж, 0x416, becomes 0xD0 0x96: the upper bits
// go in the lead byte, then six bits in each following byte.
static void AppendUtf8(std::string& s, int cp) {
  if (cp < 0x80) {
    s += (char)cp;
  } else if (cp < 0x800) {
    s += (char)(0xC0 | cp >> 6);
    s += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += (char)(0xE0 | cp >> 12);
    s += (char)(0x80 | (cp >> 6 & 0x3F));
    s += (char)(0x80 | (cp & 0x3F));
  } else {
    s += (char)(0xF0 | cp >> 18);
    s += (char)(0x80 | (cp >> 12 & 0x3F));
    s += (char)(0x80 | (cp >> 6 & 0x3F));
    s += (char)(0x80 | (cp & 0x3F));
  }
}

void NoteType(std::string& note, int cp) {
  // Codepoints outside Unicode, and surrogates, are no characters.
  if (cp <= 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
  // The size is tested before the append, so a note of exactly NOTE_LIMIT bytes still takes one
  // more character.
  if (note.size() <= NOTE_LIMIT) AppendUtf8(note, cp);
}

void NoteEnter(std::string& note) {
  if (note.size() <= NOTE_LIMIT) note += '\n';
}

// Pops the continuation bytes, then the lead byte, so a whole character goes and not half of one;
// Ж loses 2 bytes. An empty note is left alone.
void NoteBackspace(std::string& note) {
  while (!note.empty() && ((unsigned char)note.back() & 0xC0) == 0x80) note.pop_back();
  if (!note.empty()) note.pop_back();
}

void NotepadTyping(std::string& note) {
  // Empties the queue until it gives 0, so letters typed within one frame all arrive; Enter is
  // applied after them.
  for (int cp = CharPressed(); cp != 0; cp = CharPressed()) NoteType(note, cp);
  if (KeyPressed(KEY_ENTER)) NoteEnter(note);
  if (KeyPressed(KEY_BACKSPACE) || KeyPressedRepeat(KEY_BACKSPACE)) NoteBackspace(note);
}


static const float DRIVE_X[2] = {194, 574};

std::vector<PlacedText> MyComputerTexts(bool giant) {
  std::vector<PlacedText> t;
  t.push_back({"Устройства и диски", 194, 100, 26, TXT_DARK});
  std::vector<DriveCard> drives = DriveCards(giant);
  for (int i = 0; i < 2; i++) {
    const DriveCard& d = drives[i];
    const float x = DRIVE_X[i];
    t.push_back({d.label, x + 84, 156, 20, d.present ? TXT_DARK : TXT_GREY});
    if (d.present)
      t.push_back({DriveFreeText(d), x + 84, 208, 17, TXT_GREY});
    else
      t.push_back({"Диск не подключён", x + 84, 194, 18, TXT_RED});
  }
  t.push_back({"Характеристики", 194, 280, 26, TXT_DARK});
  // On the heading's line, its foot level with the heading's: the lines below reach past x 574.
  t.push_back({MachineName(giant, osMachine), 574, 285, 20, TXT_GREY});
  std::vector<InfoLine> lines = Characteristics(giant);
  for (int i = 0; i < (int)lines.size(); i++)
    t.push_back({lines[i].text, 194, 324 + 32.0f * i, 20, lines[i].red ? TXT_RED : TXT_DARK});
  return t;
}

static void DrawMyComputer(bool giant) {
  std::vector<DriveCard> drives = DriveCards(giant);
  for (int i = 0; i < 2; i++) {
    const DriveCard& d = drives[i];
    const float x = DRIVE_X[i];
    DrawRectangleRounded(Rectangle{x, 144, 360, 100}, 0.1f, 4, Color{232, 236, 244, 255});
    DrawRectangleRounded(Rectangle{x + 14, 166, 56, 40}, 0.15f, 4,
                         d.present ? Color{120, 130, 150, 255} : Color{190, 190, 195, 255});
    // The bar is drawn for a present drive only: otherwise the red text at y 194 would lie across
    // it. At 0.63 used, 157.5 of the 250 pixels are filled.
    if (d.present) {
      DrawRectangleRec(Rectangle{x + 84, 188, 250, 14}, Color{210, 214, 222, 255});
      DrawRectangleRec(Rectangle{x + 84, 188, 250 * d.used, 14}, Color{40, 120, 220, 255});
    }
  }
  for (const PlacedText& t : MyComputerTexts(giant)) OsText(t.text, t.x, t.y, t.size, t.color);
}

static void DrawDeviceManager(bool giant) {
  OsText("Устройство", 194, 100, 20, TXT_GREY);
  OsText("Состояние", 674, 100, 20, TXT_GREY);
  std::vector<DeviceRow> rows = DeviceRows(giant);
  for (int k = 0; k < (int)rows.size(); k++) {
    float y = 130 + 25.0f * k;
    DrawItemIcon(rows[k].id, Rectangle{194, y - 2, 24, 24});
    OsText(rows[k].name, 228, y, 18, TXT_DARK);
    DrawCircleV(Vector2{664, y + 11}, 6, rows[k].colour);
    OsText(rows[k].status, 678, y, 18, rows[k].colour);
  }
  // The footer follows the row count: ten rows end at 130 + 250 = 380.
  float yEnd = 130 + 25.0f * rows.size();
  if (giant) {
    DrawLineV(Vector2{194, yEnd + 4}, Vector2{946, yEnd + 4}, Color{200, 204, 212, 255});
    InfoLine t = TemperatureLine(gTime);
    OsText(t.text, 194, yEnd + 12, 18, t.red ? TXT_RED : TXT_DARK);
  } else {
    OsText("Маленький компьютер в полном порядке!", 194, yEnd + 16, 20, TXT_DARK);
  }
}

static void DrawNotepad(const std::string& note) {
  DrawRectangleRec(Rectangle{180, 92, 780, 538}, WHITE);
  // The last argument is true in the first half of each second: gTime 12.3 gives true, 12.7 false.
  DrawWrapped(note, 192, 102, 756, 22, TXT_DARK, std::fmod(gTime, 1.0) < 0.5);
}

void DrawAppContents(int app, bool giant, const std::string& note) {
  switch (app) {
    case AppId::MyComputer: DrawMyComputer(giant); break;
    case AppId::DeviceManager: DrawDeviceManager(giant); break;
    case AppId::Notepad: DrawNotepad(note); break;
    case AppId::Snake: DrawSnakeWindow(Rectangle{170, 82, 800, 558}); break;
    case AppId::Racing: DrawRaceWindow(Rectangle{170, 82, 800, 558}); break;
    case AppId::TypingRace: DrawTypingWindow(Rectangle{170, 82, 800, 558}); break;
    default: break;
  }
}
