#include "app/program.h"

#include <cstdio>
#include <string>

#include "app/vurnzem.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/terminal_device.h"

namespace {

const char* const usage =
    "Usage: vurnzem [--help | --version | --keys]\n"
    "\n"
    "Full-screen editor of VURN-ZEM definition libraries and data transfers,\n"
    "working in the current directory.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "  --keys     key check: show the codes each key gives (Esc twice ends)\n";

// Runs one full-screen session on the terminal.
int onTerminal(int (*run)()) {
  con::TerminalDevice terminal;
  std::string error;
  if (!terminal.open(error)) {
    std::fprintf(stderr, "vurnzem: %s\n", error.c_str());
    return 1;
  }
  con::setDevice(&terminal);
  int status = run();
  // The last screen goes out before the terminal is given back: after a
  // resize some terminals keep the alternate screen's cells on the normal
  // one, and the program's last screen is a cleared one.
  terminal.present();
  con::setDevice(nullptr);
  terminal.close();
  return status;
}

// What the key check shows for a key: the text for a console key.
std::string keyLabel(int key) {
  if (key < con::EXTENDED && key > 32 && key != 127) return std::string(1, static_cast<char>(key));
  return kbd::keyName(key);
}

}  // namespace

int keyCheck() {
  con::textattr(7);
  con::window(1, 1, con::width(), con::height());
  con::clrscr();
  con::setCursorVisible(false);
  con::textattr(0x1F);  // white on blue: shows at once whether colours come out right
  con::clreol();
  con::cputs(" VURN-ZEM key check");
  con::textattr(7);
  con::gotoxy(1, 2);
  con::cputs(" Each key shows the codes the program receives. Esc twice in a row ends.");
  con::window(1, 4, con::width(), con::height());
  int count = 0;
  bool lastWasEsc = false;
  for (;;) {
    int first = kbd::getch();
    int key = first;
    if (first == 0) key = con::EXTENDED + kbd::getch();
    if (key == 27 && lastWasEsc) break;
    lastWasEsc = key == 27;
    if (count++ > 0) {
      con::putch(13);
      con::putch(10);
    }
    if (key >= con::EXTENDED)
      con::cprintf("#%d  0 %d  (", count, key - con::EXTENDED);
    else
      con::cprintf("#%d  %d  (", count, key);
    con::cputs(keyLabel(key).c_str());
    con::putch(')');
  }
  con::window(1, 1, con::width(), con::height());
  con::textattr(7);
  con::clrscr();
  con::setCursorVisible(true);
  return 0;
}

int vurnzemMain(int argc, char** argv) {
  if (argc <= 1) return onTerminal(VURNZEMmain);
  std::string arg = argv[1];
  if (argc == 2 && arg == "--help") {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    std::puts("vurnzem 2.0");
    return 0;
  }
  if (argc == 2 && arg == "--keys") return onTerminal(keyCheck);
  std::fprintf(stderr, "vurnzem: unknown argument \"%s\"\n", argc == 2 ? arg.c_str() : argv[argc - 1]);
  std::fputs(usage, stderr);
  return 2;
}
