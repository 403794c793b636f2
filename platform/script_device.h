// The device of the tests: keys come from a queue, bells are counted and the
// screen is read back as text and attributes. Running out of keys is an
// error (an exception the test sees), never a hang.
#pragma once
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/device.h"

namespace con {

struct OutOfKeys : std::runtime_error {
  OutOfKeys() : std::runtime_error("script device: the test ran out of keys") {}
};

class ScriptDevice : public Device {
 public:
  void present() override { ++presents; }
  int readKey() override;
  bool keyWaiting() override { return !keys.empty(); }
  void bell() override { ++bells; }

  // Queues keys: a plain key, an extended key by scan code, or a text typed
  // key by key.
  ScriptDevice& key(int k) { keys.push_back(k & 0xFF); return *this; }
  ScriptDevice& ext(int scan) { keys.push_back(EXTENDED + scan); return *this; }
  ScriptDevice& type(std::string_view text);

  std::deque<int> keys;
  int bells = 0;
  int presents = 0;
};

// Screen rows read back, in screen coordinates: the characters as UTF-8
// (code page 437 drawn as Unicode), or a range of columns of a row.
std::string screenRow(int y);
std::string screenText(int x, int y, int length);
// The attribute of one cell.
int screenAttr(int x, int y);

// Installs a fresh script device over a reset 80 x 25 console for the scope
// of a test, and takes it away afterwards.
class ScriptSession {
 public:
  ScriptSession(int width = 80, int height = 25);
  ~ScriptSession();
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;
  ScriptDevice device;
};

}  // namespace con
