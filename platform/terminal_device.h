// The device of a real terminal, through ncursesw: shows the virtual console
// (only the cells that changed since the last update), delivers keys decoded
// into the console's codes, and sounds the bell. The terminal is put back as
// it was on every way out: close(), exit() (an atexit hook), the end signals
// (noticed while waiting for a key) and a crash (terminal_signals.h).
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/device.h"
#include "platform/key_decoder.h"

namespace con {

class TerminalDevice : public Device {
 public:
  TerminalDevice() = default;
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  // Takes over the terminal on standard input and output. False, with the
  // reason in `error` (no "vurnzem:" in front), when they are not a terminal,
  // no UTF-8 locale can be had or the terminal type is unknown.
  bool open(std::string& error);
  // Gives the terminal back; harmless when not open.
  void close();
  bool isOpen() const { return screen_ != nullptr; }

  void present() override;
  // Blocks for a key. When an end signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
  // arrives meanwhile, ends the program with status 128 + the signal (the
  // atexit hook closes the device): nothing is saved on a signal.
  int readKey() override;
  bool keyWaiting() override;
  void bell() override;

  // The notice shown while the terminal is smaller than the console.
  static std::string smallNotice(int width, int height);

 private:
  struct Input {
    bool ok = false;
    kbd::TermInput in;
  };
  Input readInput(int timeoutMs);
  void endOnSignal();
  void onResize();
  bool tooSmall() const;
  void showNotice();
  void setupColours();
  void bindKeys();
  int pairIndex(int fg, int bg) const;
  int pairFor(uint8_t attr, unsigned* extraAttrs) const;

  void* screen_ = nullptr;  // the curses SCREEN
  kbd::KeyBindings bindings_;
  std::deque<kbd::TermInput> pending_;  // read ahead (after an Esc, by keyWaiting)
  std::vector<Cell> shown_;             // what the terminal shows, to send only changes
  bool drawnAll_ = false;
  int colourMode_ = 0;                  // 0 none, 8 eight colours + bold, 16 sixteen colours
  int lastCursor_ = -1;                 // curs_set state sent last
  bool noticeShown_ = false;
};

}  // namespace con
