// Runs the table editor on the script device, in a folder, on a string of
// keys, and records the whole screen each time a key is read: the screens
// the curses reference then draws, so that both programs change the same
// cells of the terminal.
//
//   bench_screen_record DIR KEYS OUT
//
// KEYS holds one letter a key (bench/screen_shots.h): E Enter, D Down, U Up,
// N PgDn, P PgUp, Q Library / Quit / Yes. The editor starts in DIR as the
// program does (the configuration read, the libraries of DIR offered) on an
// 80 x 25 console.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/editor_session.h"
#include "bench/screen_shots.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/script_device.h"

namespace {

class RecordingDevice : public con::ScriptDevice {
 public:
  int readKey() override {
    bench::Shot shot;
    shot.cursorX = con::screenCursorX();
    shot.cursorY = con::screenCursorY();
    shot.cursorVisible = con::cursorVisible();
    for (int y = 1; y <= con::height(); ++y)
      for (int x = 1; x <= con::width(); ++x) shot.cells.push_back(con::makeCell(con::charAt(x, y), con::attrAt(x, y)));
    shots.shots.push_back(std::move(shot));
    return ScriptDevice::readKey();
  }
  bench::Shots shots;
};

bool QueueKeys(con::ScriptDevice& dev, const std::string& keys) {
  for (char k : keys) {
    switch (k) {
      case 'E': dev.key(kbd::ENTER); break;
      case 'D': dev.ext(kbd::DOWN); break;
      case 'U': dev.ext(kbd::UP); break;
      case 'N': dev.ext(kbd::PGDN); break;
      case 'P': dev.ext(kbd::PGUP); break;
      case 'Q': dev.ext(kbd::ALT_L).key('q').key('y'); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_screen_record DIR KEYS OUT\n");
    return 2;
  }
  const std::string out = std::filesystem::absolute(argv[3]).string();
  if (::chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  con::reset(80, 25);
  kbd::reset();
  RecordingDevice dev;
  if (!QueueKeys(dev, argv[2])) {
    std::fprintf(stderr, "bench_screen_record: unknown key letter in %s\n", argv[2]);
    return 2;
  }
  con::setDevice(&dev);
  try {
    EditorSession();
  } catch (const con::OutOfKeys&) {
    std::fprintf(stderr, "bench_screen_record: the keys ran out before the editor ended\n");
    return 1;
  }
  con::setDevice(nullptr);
  dev.shots.width = con::width();
  dev.shots.height = con::height();
  if (!bench::WriteShots(out, dev.shots)) {
    std::perror(out.c_str());
    return 1;
  }
  std::printf("%zu screens\n", dev.shots.shots.size());
  return 0;
}
