#include "app/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/configure.h"
#include "app/editor_session.h"
#include "app/version.h"
#include "cli/command_line.h"
#include "defn/library_file.h"
#include "lists/cell_editor.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/terminal_device.h"
#include "screen/alerts.h"
#include "screen/screenio.h"
#include "utils/zemutils.h"

namespace {

// The options, then the commands of the command line.
std::string Usage() {
  return std::string(
             "Usage: vurnzem [--help | --version | --keys]\n"
             "       vurnzem COMMAND [OPTIONS] ARGUMENTS...\n"
             "\n"
             "Full-screen editor of VURN-ZEM definition libraries and data transfers,\n"
             "working in the current directory.\n"
             "\n"
             "  --help     show this text\n"
             "  --version  show the version\n"
             "  --keys     key check: show the codes each key gives (Esc twice ends)\n"
             "\n"
             "Commands, without the screen (\"vurnzem COMMAND --help\" lists every option):\n") +
         cli::CommandsHelp();
}

// Runs one full-screen session on the terminal. `mayEnd` tells the
// too-small notice whether its leave key may end the program; taking it
// leaves `run` with EndRequested and ends the session with status 0.
int onTerminal(int (*run)(), std::function<bool()> mayEnd) {
  con::TerminalDevice terminal;
  terminal.setMayEnd(std::move(mayEnd));
  std::string error;
  if (!terminal.open(error)) {
    std::fprintf(stderr, "vurnzem: %s\n", error.c_str());
    return 1;
  }
  con::setDevice(&terminal);
  // On the screen, running out of memory is an alert before the end.
  SetOutOfMemoryReport(AlertOutOfMemory);
  int status = 0;
  try {
    status = run();
  } catch (const con::EndRequested&) {
    // Left from the too-small notice: the last screen is a cleared one, as
    // at any end.
    con::window(1, 1, con::width(), con::height());
    con::textattr(7);
    con::clrscr();
    con::setCursorVisible(true);
    status = 0;
  }
  // The last screen goes out before the terminal is given back: after a
  // resize some terminals keep the alternate screen's cells on the normal
  // one, and the program's last screen is a cleared one.
  terminal.present();
  con::setDevice(nullptr);
  terminal.close();
  return status;
}

// The editor. Left from the too-small notice (only ever with nothing
// unsaved), the steps of a normal end after the editor follow: the
// configuration file is written and the screen cleared. A write that the key
// interrupted is dropped, not committed.
int runEditor() {
  try {
    return EditorSession();
  } catch (const con::EndRequested&) {
  }
  stream.abandon();
  sourceStream.abandon();
  destStream.abandon();
  SaveConfigure();  // Q again on the notice over a message here still leaves
  ClearScreen();
  return 0;
}

// Writes one of the texts asked for on the command line; a failed write
// (a full disk, a closed output) is said on standard error.
int printText(const char* text, const char* what) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  const int err = errno;
  std::fprintf(stderr, "vurnzem: cannot write the %s: %s\n", what, std::strerror(err));
  return 1;
}

// What the key check shows for a key: the text for a console key.
std::string keyLabel(int key) {
  if (key < con::EXTENDED && key > kbd::SPACE && key != kbd::RUBOUT) return std::string(1, static_cast<char>(key));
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
    if (first == kbd::EXTENDED_PREFIX) key = con::EXTENDED + kbd::getch();
    if (key == kbd::ESC && lastWasEsc) break;
    lastWasEsc = key == kbd::ESC;
    if (count++ > 0) {
      con::putch('\r');
      con::putch('\n');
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
  // A command works on files alone: no screen is started and the terminal is
  // left as it is.
  if (argc > 1 && cli::IsCommand(argv[1]))
    return cli::RunCommand(std::vector<std::string>(argv + 1, argv + argc), cli::StandardIo());
  // Nothing is lost by ending while nothing is unsaved; the key check holds
  // nothing at all.
  if (argc <= 1) return onTerminal(runEditor, [] { return saved != 0; });
  std::string arg = argv[1];
  if (argc == 2 && arg == "--help") return printText(Usage().c_str(), "help text");
  if (argc == 2 && arg == "--version")
    return printText((std::string("vurnzem ") + VURNZEM_VERSION + "\n").c_str(), "version");
  if (argc == 2 && arg == "--keys") return onTerminal(keyCheck, [] { return true; });
  std::fprintf(stderr, "vurnzem: unknown argument \"%s\"\n", argc == 2 ? arg.c_str() : argv[argc - 1]);
  std::fputs(Usage().c_str(), stderr);
  return 2;
}
