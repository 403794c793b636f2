// A script device that keeps what the screen showed at each key read, so a
// test can look at an alert or question that is gone by the time the call
// returns.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/script_device.h"

namespace testkit {

// The whole screen as text, one row a line, each row ending in "\n".
std::string ScreenShot();
// Row y (from 1) of a shot; empty when the shot has no such row.
std::string ShotRow(const std::string& shot, int y);
// Columns x .. x + n - 1 of a row of UTF-8 text.
std::string Columns(const std::string& row, int x, int n);
// The text without its leading and trailing blanks.
std::string Trim(const std::string& text);
// Whether the text stands on one row of the screen as it is now.
bool OnScreen(const std::string& text);

class ScreenRecorder : public con::ScriptDevice {
 public:
  // Unanswered reads beyond this many in a row are taken for a loop.
  static constexpr int kLoopGuard = 5000;

  // Without an answer, an empty queue throws con::OutOfKeys as the plain
  // script device does; with one, that key is given instead.
  ScreenRecorder() = default;
  explicit ScreenRecorder(int answer) : answer_(answer) {}

  int readKey() override;

  // Whether any shot holds the text.
  bool shown(const std::string& text) const;
  // How many shots hold the text, a shot the same as the last one counted
  // counting once (the same box seen over several reads).
  int count(const std::string& text) const;

  std::vector<std::string> shots;

 protected:
  // What is kept at each read: by default the whole screen.
  virtual void record() { shots.push_back(ScreenShot()); }

 private:
  std::optional<int> answer_;
  int unanswered_ = 0;
};

}  // namespace testkit
