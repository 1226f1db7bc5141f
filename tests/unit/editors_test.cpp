// The editors' typing: the notebook's byte limit with multi-byte letters, the board marked for
// redrawing, the E that opens an editor never typed, and both texts kept through resets.
#include <gtest/gtest.h>
#include <string>
#include "rules_fixture.h"
#include "ui/editors.h"

// Feeds scripted letters and keys to the two text editors and checks the globals they share:
// notebookText, boardText, boardDirty and screen. The typing tests queue one frame of input with
// Frame, then call NotebookTyping or BoardTyping, which take that input and return whether the
// text changed. SetUp empties both texts by hand after the fixture's own setup, because ResetWorld
// and ResetLocal keep them and one test's text would otherwise reach the next.
class Editors : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    notebookText.clear();
    boardText.clear();
    boardDirty = false;
  }
  // One frame's input: the typed codepoints and the keys pressed.
  static void Frame(std::initializer_list<int> chars, std::initializer_list<int> keys = {}) {
    ScriptNextFrame();
    int n = 0;
    for (int c : chars) gScript.chars[n++] = c;
    // The zero ends the queue, so codepoints left behind it by an earlier, longer frame are not
    // read.
    gScript.chars[n] = 0;
    for (int k : keys) gScript.pressed[k] = true;
  }
};

TEST_F(Editors, TheNotebookStopsAtItsByteLimit) {
  const int ZHE = 0x436;  // ж, two bytes
  struct Step {
    const char* what;
    std::initializer_list<int> chars, keys;
    size_t wantSize;
    bool wantChanged;
  } steps[] = {
      {"a two-byte letter at one byte below the limit is taken whole", {ZHE, 'x', ZHE}, {}, 2501, true},
      {"past the limit nothing is taken, Enter included", {'y'}, {KEY_ENTER}, 2501, false},
      {"Backspace removes the whole letter", {}, {KEY_BACKSPACE}, 2499, true},
      {"below the limit Enter is a line feed", {}, {KEY_ENTER}, 2500, true},
      {"at the limit exactly nothing more", {ZHE}, {}, 2500, false},
  };
  // Starts at 2499 bytes. The limit is tested before a letter is added, so the first ж brings
  // 2501, and x and the second ж are refused. The later steps build on the same text, so their
  // order matters.
  notebookText.assign(NOTEBOOK_LIMIT - 1, 'a');
  for (const Step& s : steps) {
    Frame(s.chars, s.keys);
    EXPECT_EQ(NotebookTyping(), s.wantChanged) << s.what;
    EXPECT_EQ(notebookText.size(), s.wantSize) << s.what;
  }
  EXPECT_EQ(notebookText.substr(2499), "\n");
  EXPECT_FALSE(boardDirty) << "the notebook never touches the board";
}

TEST_F(Editors, TheBoardIsMarkedForRedrawingWhenItChanges) {
  Frame({});
  EXPECT_FALSE(BoardTyping());
  EXPECT_FALSE(boardDirty) << "a frame without typing leaves the picture alone";
  Frame({0x41C, 0x415, 0x41B}, {KEY_ENTER});  // МЕЛ and a line feed
  EXPECT_TRUE(BoardTyping());
  EXPECT_EQ(boardText, "МЕЛ\n");
  EXPECT_TRUE(boardDirty);
  // Lowered by hand so that the next check proves ClearBoard raised it, not the typing before.
  boardDirty = false;
  ClearBoard();
  EXPECT_EQ(boardText, "");
  EXPECT_TRUE(boardDirty);
  boardDirty = false;
  ClearBoard();
  EXPECT_TRUE(boardDirty) << "erasing an empty board still redraws it";
}

TEST_F(Editors, TheKeyThatOpensAnEditorIsNotTyped) {
  struct Case {
    Screen editor;
    Screen frameScreen;
    std::string want;
  } cases[] = {
      {Screen::Notebook, Screen::Playing, ""},
      {Screen::Notebook, Screen::Notebook, "e"},
      {Screen::Chalkboard, Screen::Playing, ""},
      {Screen::Chalkboard, Screen::Chalkboard, "e"},
  };
  for (const Case& c : cases) {
    notebookText.clear();
    boardText.clear();
    screen = c.editor;
    Frame({'e'});
    // When the frame began on another screen, the editor was opened during it and the waiting e is
    // thrown away. When it began in the same editor, the e is real typing and stays.
    EditorsBeginFrame(c.frameScreen);
    if (c.editor == Screen::Notebook) {
      NotebookTyping();
      EXPECT_EQ(notebookText, c.want) << (int)c.frameScreen;
    } else {
      BoardTyping();
      EXPECT_EQ(boardText, c.want) << (int)c.frameScreen;
    }
  }
  // Play drains nothing: the characters belong to whoever reads them.
  screen = Screen::Playing;
  Frame({'q'});
  EditorsBeginFrame(Screen::Playing);
  // The last pass of the loop emptied notebookText and typed on the board, so q must stand alone.
  NotebookTyping();
  EXPECT_EQ(notebookText, "q");
}

TEST_F(Editors, BothTextsOutliveTheResets) {
  notebookText = "тетрадь";
  boardText = "доска";
  ResetWorld();
  ResetLocal();
  EXPECT_EQ(notebookText, "тетрадь");
  EXPECT_EQ(boardText, "доска");
}
