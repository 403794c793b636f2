// The device of a real terminal, through ncursesw: shows the virtual console
// (only the cells that changed since the last update), delivers keys decoded
// into the console's codes, and sounds the bell. The terminal is put back as
// it was on every way out: close(), exit() (an atexit hook), the end signals
// (noticed while waiting for a key) and a crash (terminal_signals.h).
#pragma once
#include <deque>
#include <functional>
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

  // The question asked before the too-small notice offers its leave key: may
  // the program end now, with nothing lost? The program knows, the device
  // does not. Without one the notice offers no way out. Set before open().
  void setMayEnd(std::function<bool()> mayEnd) { mayEnd_ = std::move(mayEnd); }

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
  // atexit hook closes the device): nothing is saved on a signal. A terminal
  // that has gone (its window closed while SIGHUP is ignored) ends it as a
  // hang-up would, with 128 + SIGHUP, instead of waiting forever. While the
  // terminal is too small keys are not taken, but the leave key (Q) throws
  // EndRequested when the program may end.
  int readKey() override;
  bool keyWaiting() override;
  void bell() override;

  // What the too-small notice says about leaving.
  enum class Leave {
    NotOffered,
    Offered,  // Q ends the program
    Unsaved,  // Q does not: changes would be lost
  };
  // The key that leaves from the notice.
  static bool isLeaveKey(int key) { return key == 'q' || key == 'Q'; }
  // The notice shown while the terminal is smaller than the console's
  // width x height, laid out for a cols x rows terminal: wrapped at blanks,
  // shortened when it would not fit, never wider or longer than the terminal.
  static std::vector<std::string> smallNotice(int width, int height, Leave leave, int cols, int rows);

 private:
  struct Input {
    bool ok = false;
    kbd::TermInput in;
  };
  Input readInput(int timeoutMs);
  void endOnSignal();
  void endWhenGone();
  void onResize();
  bool tooSmall() const;
  void showNotice();
  Leave leaveOffer() const;
  void leaveOnKey(int key) const;
  void setupColours();
  void bindKeys();
  int pairIndex(int fg, int bg) const;
  int pairFor(uint8_t attr, unsigned* extraAttrs) const;

  void* screen_ = nullptr;  // the curses SCREEN
  kbd::KeyBindings bindings_;
  std::deque<kbd::TermInput> pending_;  // read ahead (after an Esc, by keyWaiting)
  std::vector<Cell> shown_;             // what the terminal shows, to send only changes
  bool drawnAll_ = false;
  int colourMode_ = 0;                  // the pal::Scheme in use (platform/palette.h)
  int lastCursor_ = -1;                 // curs_set state sent last
  bool noticeShown_ = false;
  std::function<bool()> mayEnd_;
};

}  // namespace con
