/*
 * Drives the text console and the keyboard through a scripted session and checks the cursor,
 * attributes, cells and bell count that result. Each test builds its own ScriptSession before its
 * first console call. Keys are queued on the session's device and read back through kbd; what was
 * drawn is read back through screenText and screenAttr.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace con;

TEST(Console, WindowRequestThatDoesNotFitIsIgnored) {
  ScriptSession s;
  window(10, 5, 20, 8);
  window(70, 1, 81, 3);  // past the right edge
  window(5, 5, 4, 8);    // inverted
  text_info ti;
  gettextinfo(&ti);
  EXPECT_EQ(ti.winleft, 10);
  EXPECT_EQ(ti.wintop, 5);
  EXPECT_EQ(ti.winright, 20);
  EXPECT_EQ(ti.winbottom, 8);
  EXPECT_EQ(ti.screenwidth, 80);
  EXPECT_EQ(ti.screenheight, 25);
}

TEST(Console, CursorMoveOutsideWindowIsIgnored) {
  ScriptSession s;
  window(10, 5, 20, 8);
  // The window is 11 columns by 4 rows, so column 12, row 5 and column 0 each fall outside and
  // leave the cursor at (3, 2). On the screen that is 10 + 3 - 1 = 12 and 5 + 2 - 1 = 6.
  gotoxy(3, 2);
  gotoxy(12, 1);
  gotoxy(1, 5);
  gotoxy(0, 1);
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(wherey(), 2);
  EXPECT_EQ(screenCursorX(), 12);
  EXPECT_EQ(screenCursorY(), 6);
}

TEST(Console, ColourRules) {
  ScriptSession s;
  textattr(0);
  // The sum is 0x9F; bit 0x10 belongs to the background and is dropped, giving 0x8F.
  textcolor(15 + 128 + 16);  // low four bits and blink kept
  EXPECT_EQ(attribute(), 0x8F);
  textbackground(15);  // low three bits only
  EXPECT_EQ(attribute(), 0x8F | 0x70);
  textbackground(8);
  EXPECT_EQ(attribute(), 0x8F);
}

TEST(Console, ControlCharactersWrapAndScroll) {
  ScriptSession s;
  window(1, 1, 5, 2);
  cputs("abcde");  // fills row 1 and wraps
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 2);
  cputs("fg\rX");
  EXPECT_EQ(screenText(1, 2, 5), "Xg   ");
  // The second backspace finds the cursor already in column 1 and stays there, so Y replaces X.
  cputs("\b\bY");
  EXPECT_EQ(screenText(1, 2, 5), "Yg   ");
  cputs("\n");  // down from the last row scrolls
  EXPECT_EQ(screenText(1, 1, 5), "Yg   ");
  EXPECT_EQ(screenText(1, 2, 5), "     ");
  // A line feed keeps the column: Y had left the cursor in column 2.
  EXPECT_EQ(wherex(), 2);
  cputs("\a");
  EXPECT_EQ(s.device.bells, 1);
  EXPECT_EQ(screenText(6, 1, 3), "   ");  // nothing outside the window
}

TEST(Console, ClearEndOfLineAndSaveRestore) {
  ScriptSession s;
  cputs("hello world");
  gotoxy(6, 1);
  textattr(0x1F);
  clreol();
  EXPECT_EQ(screenText(1, 1, 11), "hello      ");
  EXPECT_EQ(screenAttr(6, 1), 0x1F);
  EXPECT_EQ(screenAttr(5, 1), 7);
  Cell save[6];
  ASSERT_TRUE(gettext(1, 1, 3, 2, save));
  window(1, 1, 80, 25);
  clrscr();
  ASSERT_TRUE(puttext(1, 1, 3, 2, save));
  EXPECT_EQ(screenText(1, 1, 3), "hel");
  EXPECT_FALSE(gettext(79, 1, 81, 1, save));
}

TEST(Keyboard, ExtendedKeysComeAsZeroThenScan) {
  ScriptSession s;
  s.device.ext(kbd::UP).key('a');
  EXPECT_TRUE(kbd::kbhit());
  EXPECT_EQ(kbd::getch(), 0);
  EXPECT_TRUE(kbd::kbhit());
  EXPECT_EQ(kbd::getch(), 72);
  EXPECT_EQ(kbd::getch(), 'a');
  EXPECT_FALSE(kbd::kbhit());
  EXPECT_THROW(kbd::getch(), OutOfKeys);
}

TEST(Keyboard, TypedLineEchoesAndEdits) {
  ScriptSession s;
  s.device.type("abx").key(8).type("c").ext(kbd::LEFT).key(13);
  char line[80];
  kbd::getline(line, 79);
  EXPECT_STREQ(line, "abc");
  EXPECT_EQ(screenText(1, 1, 4), "abc ");
  s.device.type("12345").key(13);
  kbd::getline(line, 3);
  // The limit counts characters without the terminator; 4 and 5 do not fit.
  EXPECT_STREQ(line, "123");
  EXPECT_EQ(s.device.bells, 2);
}
