#include "program_steps.h"

#include <gtest/gtest.h>

#include <chrono>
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

bool Begins(const std::string& row, const std::string& text) { return row.compare(0, text.size(), text) == 0; }

bool Has(Tmux& t, const std::string& text) { return t.screen().find(text) != std::string::npos; }

void QuitProgram(Tmux& t, bool unsaved) {
  t.keys("M-l");
  ASSERT_TRUE(t.waitFor("│ Quit       Q │"));
  t.keys("q");
  if (unsaved) {
    ASSERT_TRUE(t.waitFor("Changes not saved")) << t.screen();
    t.keys("n");
  }
  ASSERT_TRUE(t.waitFor("Do you really wish to quit from VURN-ZEM"));
  t.keys("y");
  ASSERT_TRUE(t.waitExit());
  EXPECT_EQ(t.exitStatus(), 0);
}
