/*
 * Turns the console into text, cuts rows and columns out of it, and keeps a shot for each key
 * read. The shot is taken before the key is handed over, so a box which that key closes is still
 * there for shown and count to find.
 */
#include "support/screen_recorder.h"

#include "platform/console.h"

namespace testkit {

std::string ScreenShot() {
  std::string shot;
  for (int y = 1; y <= con::height(); ++y) shot += con::screenRow(y) + "\n";
  return shot;
}

std::string ShotRow(const std::string& shot, int y) {
  size_t start = 0;
  for (int row = 1; row < y; ++row) {
    start = shot.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const size_t end = shot.find('\n', start);
  // For the row just past the last, start equals the size and substr gives an empty string.
  return shot.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Columns(const std::string& row, int x, int n) {
  std::string out;
  size_t i = 0;
  for (int col = 1; col < x + n && i < row.size(); ++col) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(row[i]);
    // The lead byte gives the character's length: one starting with 0xE2 moves i by 3 but col by
    // 1.
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (col >= x) out += row.substr(i, len);
    i += len;
  }
  return out;
}

bool OnScreen(const std::string& text) {
  for (int y = 1; y <= con::height(); ++y)
    if (con::screenRow(y).find(text) != std::string::npos) return true;
  return false;
}

int ScreenRecorder::readKey() {
  record();
  if (!keys.empty() || !answer_) {
    // A scripted key ends the run; the 5001st default answer in a row throws.
    unanswered_ = 0;
    return ScriptDevice::readKey();
  }
  // A loop that keeps reading is a fault, not a hang.
  if (++unanswered_ > kLoopGuard) throw con::OutOfKeys();
  return *answer_;
}

bool ScreenRecorder::shown(const std::string& text) const { return count(text) > 0; }

int ScreenRecorder::count(const std::string& text) const {
  int n = 0;
  const std::string* last = nullptr;
  // Shots A, B, A that all hold the text count 3; A, one without it, A count 1, as last stays A.
  for (const std::string& s : shots)
    if (s.find(text) != std::string::npos && (!last || s != *last)) {
      ++n;
      last = &s;
    }
  return n;
}

}  // namespace testkit
