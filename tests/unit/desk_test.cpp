// The desk computers' desktop: click routing, window stacking, the start menu, the clock, the
// giant computer's warning cards, the boot checklist, the device rows and temperatures, and the
// Notepad's typing.
#include <gtest/gtest.h>
#include "core/clock.h"
#include "desk/apps.h"
#include "desk/monitor.h"
#include "desk/os.h"
#include "rules_fixture.h"

namespace {

// One row holds the desktop before the event, the mouse, and the desktop expected after it. For
// the app and the hovered icon, -1 means none.
struct ClickCase {
  const char* what;
  int app;
  bool startOpen;
  Vector2 mouse;
  bool click;
  int wantApp;
  bool wantOpen;
  int wantHoverIcon;
  OsAct wantAct;
};

TEST(DeskClick, RoutingTable) {
  // Menu rows start at y 286 and repeat every 48, so 286 + 48 * 2 + 10 = 392 is 10 pixels into row
  // 2. Rows 0 to 5 open the app of that number, 6 stands up and 7 powers off. A click at y 330 is
  // 44 pixels into row 0's step, in the gap before row 1 at 334.
  const ClickCase cases[] = {
      {"icon opens", -1, false, {60, 20}, true, 0, false, 0, OsAct::None},
      {"icon replaces the open window", 2, false, {60, 300}, true, 3, false, 3, OsAct::None},
      {"hover without click only highlights", -1, false, {60, 120}, false, -1, false, 1, OsAct::None},
      {"icon beside an open window still opens", 0, false, {60, 500}, true, 5, false, 5, OsAct::None},
      {"close button closes", 1, false, {940, 60}, true, -1, false, -1, OsAct::None},
      {"click inside the window keeps it", 1, false, {500, 300}, true, 1, false, -1, OsAct::None},
      {"taskbar click opens no icon", -1, false, {400, 700}, true, -1, false, -1, OsAct::None},
      {"start button opens the menu", -1, false, {50, 700}, true, -1, true, -1, OsAct::None},
      {"start button closes the menu", 2, true, {50, 700}, true, 2, false, -1, OsAct::None},
      {"over the menu no icon highlights", -1, true, {60, 400}, false, -1, true, -1, OsAct::None},
      {"menu header click leaves it open", -1, true, {60, 250}, true, -1, true, -1, OsAct::None},
      {"click between rows leaves it open", -1, true, {60, 330}, true, -1, true, -1, OsAct::None},
      {"click outside closes and opens the icon below", -1, true, {60, 20}, true, 0, false, 0, OsAct::None},
      {"click on the taskbar beside Start closes the menu", -1, true, {600, 700}, true, -1, false, -1, OsAct::None},
      {"menu row opens an app over another", 0, true, {100, 286 + 48 * 2 + 10}, true, 2, false, -1, OsAct::None},
      {"menu row 5", -1, true, {100, 286 + 48 * 5 + 10}, true, 5, false, -1, OsAct::None},
      {"stand up keeps the app", 4, true, {100, 286 + 48 * 6 + 10}, true, 4, false, -1, OsAct::StandUp},
      {"power off", -1, true, {100, 286 + 48 * 7 + 10}, true, -1, false, -1, OsAct::PowerOff},
      {"row hover without click does nothing", 1, true, {100, 286 + 48 * 7 + 10}, false, 1, true, -1, OsAct::None},
  };
  for (const ClickCase& c : cases) {
    OsState s;
    s.app = c.app;
    s.startOpen = c.startOpen;
    // The call changes s in place, while the hover and the action come back in the frame. Each row
    // has a fresh OsState, so no row depends on the one before.
    OsFrame f = RouteOsClick(s, c.mouse, c.click);
    EXPECT_EQ(s.app, c.wantApp) << c.what;
    EXPECT_EQ(s.startOpen, c.wantOpen) << c.what;
    EXPECT_EQ(f.hoverIcon, c.wantHoverIcon) << c.what;
    EXPECT_EQ(f.act, c.wantAct) << c.what;
  }
}

TEST(DeskClick, ClosedWindowIsNotDrawnThatFrame) {
  OsState s;
  s.app = 2;
  OsFrame f = RouteOsClick(s, {940, 60}, true);
  EXPECT_TRUE(f.closed);
  // The state already says -1 by now, so the frame is the only place that still tells which window
  // was closed.
  EXPECT_EQ(f.closedApp, 2);
  EXPECT_EQ(s.app, -1);
}

TEST(DeskClick, InitialStateAndClock) {
  OsState s;
  EXPECT_EQ(s.app, -1);
  // The size is in bytes, and Cyrillic letters take two each, so this is not the number of
  // characters.
  EXPECT_EQ(s.note.size(), 107u);
  EXPECT_EQ(s.foodX, 10);
  EXPECT_TRUE(s.over);
  LocalTime now{7, 5, 0};
  EXPECT_EQ(OsClockText(false, false, 0.7, now), "07:05");  // a class desk has no battery to miss
  EXPECT_EQ(OsClockText(true, true, 0.7, now), "07:05");
  // Without its battery the giant computer has lost the time and blinks 00:00. The two moments lie
  // on either side of the switch at 12.6 s: shown just before it, blank just after.
  EXPECT_EQ(OsClockText(true, false, 12.59, now), "00:00");
  EXPECT_EQ(OsClockText(true, false, 12.61, now), "");
}

class DeskRules : public RulesTest {};

TEST_F(DeskRules, SittingDownClosesTheStartMenuAndKeepsTheApp) {
  P.energy = 1;
  smallOn[3] = true;
  os.app = AppId::Notepad;
  os.startOpen = true;
  SitDown(3);
  EXPECT_EQ(screen, Screen::Desk);
  EXPECT_EQ(osMachine, 3);
  EXPECT_FALSE(os.startOpen);
  EXPECT_EQ(os.app, AppId::Notepad);
  // os is a global shared by the tests, so the window is closed again for those that follow.
  os.app = -1;
}

TEST_F(DeskRules, TheWarningCardsAreTheFirstEightWarnings) {
  using Cards = std::vector<std::pair<std::string, std::string>>;
  // The fresh world warns of its dust alone.
  Cards dust = Warnings();
  ASSERT_EQ(dust.size(), 1u);
  EXPECT_EQ(dust[0].first, "Много пыли!");
  EXPECT_EQ(WarningCards(), dust);
  // Eight loose parts come before the dust: the ninth warning gets no card.
  int loose = 0;
  // Parts without fasteners are passed over, as they cannot come loose. One open fastener is
  // enough to make a part count as loose.
  for (Component& c : comps)
    if (loose < 8 && c.installed && !c.fast.empty()) {
      c.fast[0].screwed = false;
      loose++;
    }
  // With fewer than eight fastened parts in the world, the counts below would prove nothing about
  // the limit.
  ASSERT_EQ(loose, 8);
  Cards all = Warnings();
  ASSERT_EQ(all.size(), 9u);
  // The dust warning stood alone before and is now pushed to index 8, the first place beyond the
  // cards.
  EXPECT_EQ(all[8], dust[0]);
  EXPECT_EQ(WarningCards().size(), 8u) << "eight cards at most";
  EXPECT_EQ(WarningCards(), Cards(all.begin(), all.begin() + 8)) << "the first eight warnings, in order";
}

TEST_F(DeskRules, PowerOffSwitchesTheSeatedMachineOffAndStandsUp) {
  // Two machines are on, so that switching off 4 can be seen to leave 5 alone.
  smallOn[4] = smallOn[5] = true;
  screen = Screen::Desk;
  ApplyOsAct(OsAct::PowerOff, 4);
  EXPECT_FALSE(smallOn[4]);
  EXPECT_TRUE(smallOn[5]);
  EXPECT_EQ(screen, Screen::Playing);

  // Machine 0 is the giant computer: its power is kept in pc and not in smallOn.
  pc = PcState::Running;
  screen = Screen::Desk;
  ApplyOsAct(OsAct::PowerOff, 0);
  EXPECT_EQ(pc, PcState::Off);
  EXPECT_TRUE(smallOn[5]);
  EXPECT_EQ(screen, Screen::Playing);

  screen = Screen::Desk;
  ApplyOsAct(OsAct::StandUp, 5);
  EXPECT_TRUE(smallOn[5]);
  EXPECT_EQ(screen, Screen::Playing);
}

TEST_F(DeskRules, TypedCharactersGoToTheNotepadOnlyWhileItIsOpen) {
  std::string before = os.note;
  os.app = -1;
  gScript.chars[0] = 0x44F;  // я
  UpdateOS(0.016f);
  ScriptNextFrame();
  EXPECT_EQ(os.note, before);
  os.app = AppId::Notepad;
  // The letter is typed again on purpose. The note must gain a single я, so the one typed while
  // the Notepad was closed may not be kept and delivered late.
  gScript.chars[0] = 0x44F;
  gScript.chars[1] = 'a';
  UpdateOS(0.016f);
  ScriptNextFrame();
  EXPECT_EQ(os.note, before + "яa");
  os.app = -1;
  os.note = before;
}

// Gives the index of the first component with this id, so for parts that exist several times, such
// as memory, only the first is reached. Callers use the result as an index unchecked, so the part
// must be in the world.
static int Part(int id) {
  for (int i = 0; i < (int)comps.size(); i++)
    if (comps[i].id == id) return i;
  return -1;
}

TEST_F(DeskRules, BootChecklistThresholdsAndFailures) {
  // Line k, counted from 0, appears once t is past 0.3 + 0.4 * k: the first after 0.3, the second
  // after 0.7, the seventh and last after 0.3 + 0.4 * 6 = 2.7. At exactly 0.3 there is still none.
  const struct {
    float t;
    size_t lines;
  } times[] = {{0.3f, 0}, {0.31f, 1}, {0.7f, 1}, {0.71f, 2}, {2.69f, 6}, {2.71f, 7}, {5.0f, 7}};
  for (auto c : times) EXPECT_EQ(BootChecklist(c.t).size(), c.lines) << c.t;

  std::vector<BootLine> all = BootChecklist(3);
  for (const BootLine& l : all) EXPECT_TRUE(l.ok) << l.text;
  EXPECT_EQ(all[2].text, "Память ......................... 32 ГБ");

  Remove(Part(ItemId::Cpu));
  Remove(Part(ItemId::Ssd));
  // One stick of four goes: 32 - 8 = 24 GB. Memory only counts as missing when no stick is left,
  // which the loop further down brings about.
  Remove(Part(ItemId::Ram));
  all = BootChecklist(3);
  EXPECT_EQ(all[1].text, "Процессор ..................... НЕ НАЙДЕН");
  EXPECT_FALSE(all[1].ok);
  EXPECT_EQ(all[2].text, "Память ......................... 24 ГБ");
  EXPECT_EQ(all[5].text, "Диск C: (SSD) ............... НЕТ");
  // The last line stays good although the processor and the disk above it have failed.
  EXPECT_TRUE(all[6].ok);
  for (Component& c : comps)
    if (c.id == ItemId::Ram) c.installed = false;
  EXPECT_EQ(BootChecklist(3)[2].text, "Память ......................... НЕ НАЙДЕНА");
  EXPECT_EQ(std::string(BIOS_BANNER).size(), 24u);
}

TEST_F(DeskRules, DeviceRowsFromTheGiantComputer) {
  int cover = Part(ItemId::SideCover), battery = Part(ItemId::BiosBattery), cpu = Part(ItemId::Cpu);
  comps[cover].fast[0].screwed = false;
  Remove(battery);
  std::vector<DeviceRow> rows = DeviceRows(true);
  // A removed part keeps its row and its index: it is only marked as not installed, so rows and
  // comps can be read with the same index.
  ASSERT_EQ(rows.size(), comps.size());
  EXPECT_EQ(rows[cover].status, "Не закреплено");
  EXPECT_EQ(rows[battery].status, "Не найдено");
  EXPECT_EQ(rows[cpu].status, "Работает");  // no fasteners of its own
  int ram = Part(ItemId::Ram);
  // Parts that occur more than once are numbered from 1 in their names.
  EXPECT_EQ(rows[ram].name, std::string(ITEMS[ItemId::Ram].name) + " №1");

  // The small computers have a fixed list of ten rows. What was loosened or removed above belongs
  // to the giant computer and must not show here.
  std::vector<DeviceRow> small = DeviceRows(false);
  ASSERT_EQ(small.size(), 10u);
  for (const DeviceRow& r : small) EXPECT_EQ(r.status, "Работает");
  EXPECT_EQ(small[9].name, ITEMS[ItemId::Fan].name);
}

TEST_F(DeskRules, TemperaturesFollowFansAndDust) {
  // The two extremes are measured: no dust with all three fans gives 36 degrees, full dust with no
  // fan 79. The red mark must differ between them.
  for (Component& c : comps) c.dust = 0;
  InfoLine cool = TemperatureLine(0);
  EXPECT_NEAR(CpuTemperature(0), 36, 0.01);
  EXPECT_FALSE(cool.red);
  EXPECT_EQ(cool.text, "Процессор: 36 °C    Видеокарта: 45 °C    Вентиляторы: 3 × 1200 об/мин");
  for (Component& c : comps) {
    c.dust = 1;
    if (c.id == ItemId::Fan) c.installed = false;
  }
  EXPECT_NEAR(CpuTemperature(0), 79, 0.01);
  EXPECT_TRUE(TemperatureLine(0).red);
}

TEST_F(DeskRules, MyComputerDrivesAndLines) {
  Remove(Part(ItemId::Ssd));
  Remove(Part(ItemId::WifiCard));
  std::vector<DriveCard> d = DriveCards(true);
  EXPECT_FALSE(d[0].present);
  EXPECT_TRUE(d[1].present);
  // The free space is still worded for the drive that is missing; only its present flag changes.
  EXPECT_EQ(DriveFreeText(d[0]), "Свободно 37% из 512 ГБ");
  EXPECT_EQ(DriveFreeText(d[1]), "Свободно 59% из 2 ТБ");
  // A small computer's drives do not depend on the parts of the giant one.
  EXPECT_TRUE(DriveCards(false)[0].present);
  std::vector<InfoLine> l = Characteristics(true);
  EXPECT_EQ(l[1].text, "Оперативная память: 32 ГБ (4 из 4 планок)");
  EXPECT_EQ(l[3].text, "Сеть: Wi-Fi адаптер не найден");
  EXPECT_TRUE(l[3].red);
  EXPECT_FALSE(Characteristics(false)[3].red);
  EXPECT_EQ(MachineName(false, 7), "Маленький компьютер №7");
}

TEST(DeskNotepad, ByteLimitWithMultiByteText) {
  std::string n(1500, 'a');
  // The limit is tested before the character is added: at exactly 1500 bytes one more is accepted
  // whole, and beyond that both typing and Enter do nothing.
  NoteType(n, 0x416);  // Ж: two bytes past the limit
  EXPECT_EQ(n.size(), 1502u);
  NoteType(n, 'b');
  NoteEnter(n);
  EXPECT_EQ(n.size(), 1502u);
  // Both bytes of the letter must go together; removing one would leave half a UTF-8 character at
  // the end of the note.
  NoteBackspace(n);
  EXPECT_EQ(n, std::string(1500, 'a'));
  NoteEnter(n);
  EXPECT_EQ(n.size(), 1501u);
  n.assign(1500, 'a');
  NoteType(n, 0x1F600);  // four bytes: the most a character may overshoot
  EXPECT_EQ(n.size(), 1504u);
  NoteBackspace(n);
  EXPECT_EQ(n.size(), 1500u);

  std::string e;
  NoteBackspace(e);
  EXPECT_TRUE(e.empty());
  NoteType(e, 0xD800);  // a lone surrogate is no character
  EXPECT_TRUE(e.empty());
}

}  // namespace
