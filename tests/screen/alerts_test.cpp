#include "platform/keyboard.h"
#include "support/screen_recorder.h"
#include "screen_fixture.h"

using con::screenText;

namespace {

// Keeps what the screen showed when the first key was read, so a test can
// look at a box that is gone again by the time the call returns.
class PeekDevice : public testkit::ScreenRecorder {
 public:
  // Columns x .. x + n - 1 of row y as shown.
  std::string shown(int x, int y, int n) const {
    return testkit::Columns(testkit::ShotRow(shots.at(0), y), x, n);
  }
  int cx = 1, cy = 1, attr = -1;  // one cell whose attribute is kept

 protected:
  void record() override {
    if (!shots.empty()) return;
    ScreenRecorder::record();
    attr = con::attrAt(cx, cy);
  }
};

// Whether the first screen kept shows the text.
bool Shows(const PeekDevice& peek, const std::string& text) {
  return !peek.shots.empty() && peek.shots[0].find(text) != std::string::npos;
}

class AlertTest : public ScreenTest {
 protected:
  AlertTest() { con::setDevice(&peek); }
  PeekDevice peek;
};

}  // namespace

TEST_F(AlertTest, MessageBoxIsCentredAndAnyKeyRestoresTheScreen) {
  FillPattern();
  con::window(5, 3, 60, 20);
  con::textattr(0x1E);
  const auto before = Snapshot();
  peek.cx = 40;
  peek.cy = 12;
  peek.key('x');
  EXPECT_STREQ(alert('A', "Select a Definition !", ""), "X");
  std::string line;
  for (int i = 0; i < 23; ++i) line += "─";
  EXPECT_EQ(peek.shown(27, 11, 25), "┌" + line + "┐");
  EXPECT_EQ(peek.shown(27, 12, 25), "│ Select a Definition ! │");
  EXPECT_EQ(peek.shown(27, 13, 1), "└");
  EXPECT_EQ(peek.shown(51, 13, 1), "┘");
  EXPECT_EQ(peek.attr, 0x70);  // black on light grey
  EXPECT_EQ(Snapshot(), before);
  const text_info ti = Info();
  EXPECT_EQ(ti.winleft, 5);
  EXPECT_EQ(ti.wintop, 3);
  EXPECT_EQ(ti.winright, 60);
  EXPECT_EQ(ti.winbottom, 20);
  EXPECT_EQ(ti.attribute, 0x1E);
  EXPECT_EQ(alertOn, 0);
}

TEST_F(AlertTest, ExtendedKeyAnswersWithItsScanCode) {
  peek.ext(kbd::DEL);
  EXPECT_EQ(alert('A', "note", "")[0], kbd::DEL);
  peek.key(27);
  EXPECT_EQ(alert('A', "note", "")[0], 27);
}

TEST_F(AlertTest, YesNoQuestion) {
  const std::string question(40, 'q');
  peek.key('y');
  EXPECT_EQ(alertYesNo(question.c_str(), "Yes/No"), 1);
  EXPECT_EQ(peek.shown(17, 10, 1), "┌");
  EXPECT_EQ(peek.shown(60, 14, 1), "┘");
  EXPECT_EQ(peek.shown(19, 11, 40), question);
  EXPECT_EQ(peek.shown(35, 13, 8), " Yes/No ");
  EXPECT_EQ(peek.shown(17, 15, 1), screenText(17, 15, 1));  // below the box, as before

  struct Case {
    int key;
    bool extended;
    int answer;
  } cases[] = {{'Y', false, 1}, {'N', false, 0}, {'n', false, 0}, {27, false, 0},
               {kbd::UP, true, 0}, {'Y', true, 0}};  // Shift+F6's scan code is 'Y'
  for (const Case& c : cases) {
    if (c.extended) peek.ext(c.key); else peek.key(c.key);
    EXPECT_EQ(alertYesNo("Delete ?", "Yes/No"), c.answer) << "key " << c.key << " ext " << c.extended;
  }
}

TEST_F(AlertTest, LeftOnScreenUntilCleared) {
  FillPattern();
  const auto before = Snapshot();
  // No keys are queued: reading one would throw.
  EXPECT_STREQ(alert('L', "Press Esc for none", "Alt+U to type in a filename"), "");
  EXPECT_EQ(alertOn, 1);
  EXPECT_EQ(screenText(48, 10, 1), "┌");
  EXPECT_EQ(screenText(78, 14, 1), "┘");
  EXPECT_EQ(screenText(49, 13, 29), " Alt+U to type in a filename ");
  EXPECT_NE(screenText(79, 12, 1), "│");
  const text_info ti = Info();
  EXPECT_EQ(ti.winleft, 49);
  EXPECT_EQ(ti.winright, 77);
  EXPECT_EQ(ti.wintop, 11);
  EXPECT_EQ(ti.winbottom, 13);
  EXPECT_EQ(ti.attribute, 0x70);

  alertClear();
  EXPECT_EQ(alertOn, 0);
  EXPECT_EQ(Snapshot(), before);
  PrintCharScreen('L', 12, 15, 0, "drawn since");
  const auto later = Snapshot();
  alertClear();  // nothing left to clear
  EXPECT_EQ(Snapshot(), later);
}

TEST_F(AlertTest, BoxLeftOnScreenSurvivesAnotherAlert) {
  FillPattern();
  const auto before = Snapshot();
  alert('L', "Press Esc for none", "Alt+U to type in a filename");
  const auto withHint = Snapshot();
  peek.key('x');
  alert('A', "A much longer message that covers the hint box", "");
  EXPECT_EQ(Snapshot(), withHint);
  EXPECT_EQ(alertOn, 1);
  alertClear();
  EXPECT_EQ(Snapshot(), before);

  alert('L', "first hint", "");
  alert('L', "second", "");  // the first is taken away before the second is shown
  alertClear();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(AlertTest, TypedLineAfterCentredPrompt) {
  FillPattern();
  const auto before = Snapshot();
  const char* prompt = "Please enter your working directory : ";  // 38 characters
  peek.type("/tmp/da").key(8).type("ata\r");
  EXPECT_STREQ(alert('S', "", prompt), "/tmp/data");
  // 38 + 15 room + 4 = 57 wide, left column (80 - 57 - 1) / 2 = 11, 3 rows.
  EXPECT_EQ(peek.shown(11, 11, 1), "┌");
  EXPECT_EQ(peek.shown(11, 12, 57), "│ " + std::string(prompt) + std::string(16, ' ') + "│");
  EXPECT_EQ(peek.shown(11, 13, 1), "└");
  EXPECT_EQ(Snapshot(), before);

  const std::string tooLong(90, 'w');
  peek.shots.clear();
  peek.type(tooLong).key(13);
  EXPECT_EQ(std::string(alert('S', "Enter the required filename", "")), std::string(79, 'w'));
}

TEST_F(AlertTest, LongNoteWrapsInAFullWidthBox) {
  const std::string note(120, 'n');
  peek.key(' ');
  alert('A', note.c_str(), "");
  // 4 rows: (25 - 4) / 2 = 10 to 13, columns 1 to 80.
  EXPECT_EQ(peek.shown(1, 10, 1), "┌");
  EXPECT_EQ(peek.shown(80, 13, 1), "┘");
  EXPECT_EQ(peek.shown(1, 11, 80), "│ " + std::string(77, 'n') + "│");
  EXPECT_EQ(peek.shown(1, 12, 80), "│" + std::string(43, 'n') + std::string(35, ' ') + "│");
}

TEST_F(AlertTest, SecondNoteTwoRowsBelowAFirstNoteThatFillsItsRow) {
  // 77 characters from interior column 2 fill the 78-column row exactly.
  const std::string note(77, 'a');
  peek.key('n');
  alertYesNo(note.c_str(), "Yes/No");
  // 6 rows: (25 - 6) / 2 = 9 to 14, columns 1 to 80.
  EXPECT_EQ(peek.shown(1, 9, 1), "┌");
  EXPECT_EQ(peek.shown(2, 10, 78), " " + note);
  EXPECT_EQ(peek.shown(2, 11, 78), std::string(78, ' '));
  EXPECT_EQ(peek.shown(37, 12, 8), " Yes/No ");
  EXPECT_EQ(peek.shown(2, 13, 78), std::string(78, ' '));
}

// Whatever the lengths, both notes are shown whole (up to the 380 kept) and
// the box never scrolls its own text away.
TEST_F(AlertTest, NotesOfAnyLengthFitTheirBox) {
  const int lengths[] = {0, 1, 40, 75, 76, 77, 78, 152, 153, 154, 155, 230, 304, 379, 380, 450};
  for (char type : {'A', 'S'})
    for (int n1 : lengths)
      for (int n2 : {0, 6, 76, 77, 155, 380}) {
        if (type == 'A' && n1 == 0 && n2 == 0) continue;
        SCOPED_TRACE("type " + std::string(1, type) + " note1 " + std::to_string(n1) + " note2 " +
                     std::to_string(n2));
        FillPattern();
        const auto before = Snapshot();
        peek.shots.clear();
        peek.key(13);
        alert(type, std::string(n1, 'a').c_str(), std::string(n2, 'b').c_str());
        ASSERT_FALSE(peek.shots.empty());
        std::string inside;
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int y = 1; y <= 25 && !bottom; ++y)
          for (int x = 1; x <= 80; ++x) {
            const std::string c = peek.shown(x, y, 1);
            if (c == "┌") top = y, left = x;
            if (c == "┘") bottom = y, right = x;
          }
        ASSERT_TRUE(top && bottom);
        for (int y = top + 1; y < bottom; ++y)
          for (char c : peek.shown(left + 1, y, right - left - 1))
            if (c != ' ') inside += c;
        EXPECT_EQ(inside, std::string(std::min(n1, 380), 'a') + std::string(std::min(n2, 380), 'b'));
        EXPECT_EQ(Snapshot(), before);
      }
}

// Text from a file cannot move the cursor inside the box or ring: bell,
// backspace, carriage return and line feed show as blanks, wherever they
// stand in the note.
TEST_F(AlertTest, ControlCharactersFromFilesShowAsBlanks) {
  peek.key(' ');
  alert('A', "DEFN;RT=\a\bA\rB\nC", "NAME\b\b\aX");
  ASSERT_EQ(peek.shots.size(), 1u);
  EXPECT_TRUE(Shows(peek, "│ DEFN;RT=  A B C │")) << peek.shots[0];
  EXPECT_TRUE(Shows(peek, "NAME   X")) << peek.shots[0];
  EXPECT_EQ(peek.bells, 0);

  peek.shots.clear();
  peek.key(' ');
  alert('A', "ends ringing\a", "from\ra file\a");
  EXPECT_TRUE(Shows(peek, "ends ringing")) << peek.shots[0];
  EXPECT_TRUE(Shows(peek, "from a file")) << peek.shots[0];
  EXPECT_EQ(peek.bells, 0);
}

// The cursor goes back where it stood in the window the caller had, so the
// terminal's cursor stays on the row being worked on.
TEST_F(AlertTest, CursorGoesBackWhereItStood) {
  for (char type : {'A', 'C', 'S'}) {
    SCOPED_TRACE(std::string(1, type));
    con::window(10, 12, 50, 22);
    con::gotoxy(7, 3);
    peek.key(type == 'S' ? 13 : 'n');
    alert(type, "Do you actually want to", "DELETE the WHOLE LINE ?");
    EXPECT_EQ(con::wherex(), 7);
    EXPECT_EQ(con::wherey(), 3);
    EXPECT_EQ(con::screenCursorX(), 16);
    EXPECT_EQ(con::screenCursorY(), 14);
  }
}
