/*
 * Walks the program through its menus in a tmux pane and reads back the files, screen and terminal
 * modes it leaves. Each key that answers a menu or prompt waits for that text to show first, as it
 * could otherwise reach the wrong screen. TypeDestination returns false for a missing step, while
 * QuitProgram records the gtest failure itself.
 */
#include "program_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string WaitFile(const std::string& path, const std::string& bytes) {
  // The program writes while the test reads on: poll rather than sleep.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string now = ReadFile(path);
  while (now != bytes && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    now = ReadFile(path);
  }
  return now;
}

// The count is cut to the row's length, so a row shorter than the text compares unequal.
bool Begins(const std::string& row, const std::string& text) { return row.compare(0, text.size(), text) == 0; }

bool Has(Tmux& t, const std::string& text) { return t.screen().find(text) != std::string::npos; }

namespace {

// The pane's terminal modes as stty shows them, each between blanks.
std::string PaneModes(Tmux& t) {
  std::string out;
  if (FILE* p = popen(("stty -a -F " + t.display("#{pane_tty}") + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  // With a blank on both sides, " echo " is found even at a line's end, while a switched-off
  // "-echo" does not match.
  for (char& c : out)
    if (c == '\n') c = ' ';
  return " " + out + " ";
}

}  // namespace

void ExpectTerminalRestored(Tmux& t) {
  EXPECT_EQ(t.display("#{alternate_on}"), "0");
  EXPECT_EQ(t.display("#{cursor_flag}"), "1");
  EXPECT_EQ(t.display("#{keypad_cursor_flag}"), "0");
  const std::string modes = PaneModes(t);
  for (const char* mode : {" icanon ", " echo ", " isig ", " icrnl "})
    EXPECT_NE(modes.find(mode), std::string::npos) << "mode" << mode << "not back:\n" << modes;
}

bool TypeDestination(Tmux& t, const std::string& hot, const std::string& destination) {
  t.keys("M-t");
  if (!t.waitFor("Export  ZEM")) return false;
  t.keys(hot);
  if (!t.waitFor("need a DESTINATION filename")) return false;
  t.text(destination);
  t.keys("Enter");
  return true;
}

void QuitProgram(Tmux& t, bool unsaved) {
  t.keys("M-l");
  // A failed ASSERT returns from this function only; the calling test runs on.
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  t.keys("q");
  if (unsaved) {
    ASSERT_TRUE(t.waitFor("Changes not saved")) << t.screen();
    t.keys("n");
  }
  ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM"));
  t.keys("y");
  // The status is -1 while the program still runs, so its end comes first.
  ASSERT_TRUE(t.waitExit());
  EXPECT_EQ(t.exitStatus(), 0);
}
