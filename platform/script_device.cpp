/*
 * Supplies queued keys to the console and reads its cells back as UTF-8 text.
 */
#include "platform/script_device.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace con {

int ScriptDevice::readKey() {
  if (keys.empty()) throw OutOfKeys();
  int k = keys.front();
  keys.pop_front();
  return k;
}

ScriptDevice& ScriptDevice::type(std::string_view text) {
  // Unsigned, so bytes above 127 do not become negative keys.
  for (unsigned char c : text) keys.push_back(c);
  return *this;
}

std::string screenText(int x, int y, int length) {
  std::string out;
  // At width 80, x 79 with length 5 gives two characters, columns 79 and 80.
  for (int i = 0; i < length && x + i <= width(); ++i) appendUtf8(out, cp437ToUnicode(charAt(x + i, y)));
  return out;
}

std::string screenRow(int y) { return screenText(1, y, width()); }

int screenAttr(int x, int y) { return attrAt(x, y); }

ScriptSession::ScriptSession(int width, int height) {
  reset(width, height);
  kbd::reset();
  setDevice(&device);
}

// Detaches the device before the member itself is destroyed.
ScriptSession::~ScriptSession() { setDevice(nullptr); }

}  // namespace con
