// The desktop's applications: their ids, and the system ones (My computer, Device manager and
// Notepad) whose texts are built apart from their drawing so that the rules run without a window.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"
#include "render/fonts.h"

// The desktop's six applications, in the order of its icons and tables.
namespace AppId {
enum : int { MyComputer = 0, DeviceManager, Notepad, Snake, Racing, TypingRace };
}
constexpr int APP_COUNT = 6;

struct DriveCard {
  const char* label;
  const char* size;
  float used;
  bool present;
};
// C: then D:; on the giant computer a drive is there only while it is installed.
std::vector<DriveCard> DriveCards(bool giant);
// "Свободно N% из SIZE".
std::string DriveFreeText(const DriveCard& d);

struct InfoLine {
  std::string text;
  bool red;
};
std::string MachineName(bool giant, int machine);
// The characteristics lines, top to bottom.
std::vector<InfoLine> Characteristics(bool giant);
// Every text of My computer in canvas units, as it is drawn over the drive cards and bars.
std::vector<PlacedText> MyComputerTexts(bool giant);

struct DeviceRow {
  int id;
  std::string name;
  std::string status;
  Color colour;
};
std::vector<DeviceRow> DeviceRows(bool giant);
// The processor temperature on the giant computer at time t.
float CpuTemperature(double t);
// The temperature line under the giant computer's devices; red while the processor is hot.
InfoLine TemperatureLine(double t);

constexpr int NOTE_LIMIT = 1500;  // bytes the Notepad still adds to
void NoteType(std::string& note, int codepoint);
void NoteEnter(std::string& note);
void NoteBackspace(std::string& note);

// Small-font text in canvas units, as every desktop window draws it.
void OsText(const std::string& t, float x, float y, float size, Color c);
// The open application's contents inside the window; note is the Notepad's shared text.
void DrawAppContents(int app, bool giant, const std::string& note);
// The Notepad's keyboard step on its text: this frame's characters, Enter, Backspace with repeat.
void NotepadTyping(std::string& note);
