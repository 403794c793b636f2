/*
 * Delivers keys one read at a time, splitting an extended key into a prefix and a scan code. getch
 * holds the scan in pendingScan for the next call, so a caller that sees the prefix must read
 * again. getline builds on getch and echoes to the console.
 */
#include "platform/keyboard.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/device.h"
#include "include/module_reset.h"

namespace kbd {
namespace {
// -1 means none; 0 would be a valid scan code.
int pendingScan = -1;

int readDeviceKey() {
  con::Device* d = con::device();
  if (!d) {
    std::fputs("vurnzem: a key was read with no device attached\n", stderr);
    std::abort();
  }
  // Shows pending screen changes before the wait for a key.
  d->present();
  return d->readKey();
}
}  // namespace

void reset() { pendingScan = -1; }

namespace {
const ResetRegistration registered{ResetLayer::platform, reset};
}  // namespace

int getch() {
  if (pendingScan >= 0) {
    int s = pendingScan;
    pendingScan = -1;
    return s;
  }
  int k = readDeviceKey();
  if (k >= con::EXTENDED) {
    pendingScan = (k - con::EXTENDED) & 0xFF;
    return EXTENDED_PREFIX;
  }
  return k & 0xFF;
}

bool kbhit() {
  // The second half of a split key counts as waiting.
  if (pendingScan >= 0) return true;
  con::Device* d = con::device();
  return d && d->keyWaiting();
}

// `dest` needs max + 1 characters, and is written only once the line is ended.
void getline(char* dest, std::size_t max) {
  std::string line;
  for (;;) {
    int k = getch();
    if (k == EXTENDED_PREFIX) {  // extended keys have no part in a typed line
      getch();
      continue;
    }
    if (k == ENTER || k == LINE_FEED) break;
    if (k == BACKSPACE || k == RUBOUT) {
      if (!line.empty()) {
        line.pop_back();
        con::putch('\b');
        con::putch(' ');
        con::putch('\b');
      }
      continue;
    }
    if (k < SPACE) continue;
    if (line.size() >= max) {
      con::beep();
      continue;
    }
    line.push_back(static_cast<char>(k));
    con::putch(k);
  }
  line.copy(dest, line.size());
  dest[line.size()] = '\0';
}

bool isAltScan(int scan) {
  return (scan >= ALT_Q && scan <= ALT_P) || (scan >= ALT_A && scan <= ALT_L) || (scan >= ALT_Z && scan <= ALT_M);
}

}  // namespace kbd
