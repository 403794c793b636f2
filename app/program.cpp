#include "app/program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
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
#include "platform/palette.h"
#include "platform/terminal_device.h"
#include "platform/terminal_size.h"
#include "screen/alerts.h"
#include "screen/screenio.h"
#include "transfer/transfer_files.h"
#include "utils/zemutils.h"

namespace {

// The options, then the commands of the command line.
std::string Usage() {
  return std::string(
             "Usage: vurnzem [--colours MODE] [--whole-terminal] [--keys]\n"
             "       vurnzem -h | --help | --version\n"
             "       vurnzem COMMAND [OPTIONS] ARGUMENTS...\n"
             "\n"
             "Full-screen editor of VURN-ZEM definition libraries and data transfers,\n"
             "working in the current directory.\n"
             "\n"
             "  -h, --help        show this text\n"
             "  --version         show the version\n"
             "  --keys            key check: show the codes each key gives (Esc twice ends)\n"
             "  --colours MODE    how the screen's colours are shown: classic (the default:\n"
             "                    the palette the screens were drawn for, on terminals of\n"
             "                    256 colours or more; elsewhere as terminal), terminal\n"
             "                    (the terminal's own 16 or 8 colours) or mono (no colour:\n"
             "                    bold, underline and reverse video); NO_COLOR set and not\n"
             "                    empty makes mono the default\n"
             "  --whole-terminal  Display data and Verify data use the whole terminal\n"
             "                    when it is larger than 80 x 25, and follow its size;\n"
             "                    the tables keep 80 x 25\n"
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

namespace {

// The options of the full-screen program.
struct ScreenOptions {
  std::optional<pal::Mode> colours;
  bool wholeTerminal = false;
  bool keys = false;
};

// Takes the options after the program's name; false, with the fault and the
// usage said on standard error, for anything else.
bool ParseScreenOptions(int argc, char** argv, ScreenOptions& options) {
  auto refuse = [](const std::string& why) {
    std::fprintf(stderr, "vurnzem: %s\n", why.c_str());
    std::fputs(Usage().c_str(), stderr);
    return false;
  };
  constexpr std::string_view COLOURS = "--colours";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keys") {
      options.keys = true;
    } else if (arg == "--whole-terminal") {
      options.wholeTerminal = true;
    } else if (arg == COLOURS || arg.starts_with(std::string(COLOURS) + "=")) {
      std::string mode;
      if (arg != COLOURS)
        mode = arg.substr(COLOURS.size() + 1);
      else if (i + 1 < argc)
        mode = argv[++i];
      else
        return refuse("--colours needs a mode: classic, terminal or mono");
      options.colours = pal::ParseMode(mode);
      if (!options.colours) return refuse("unknown colour mode \"" + mode + "\": classic, terminal or mono");
    } else if (arg == "--help" || arg == "-h" || arg == "--version") {
      return refuse("\"" + arg + "\" takes no other argument");
    } else {
      return refuse("unknown argument \"" + arg + "\"");
    }
  }
  return true;
}

// The terminal's size for the transfers that use the whole of it.
ScreenSize TerminalArea() {
  int cols = 0, rows = 0;
  if (!con::terminalSize(cols, rows)) return {};
  return {cols, rows};
}

int runProgram(int argc, char** argv) {
  // A command works on files alone: no screen is started and the terminal is
  // left as it is.
  if (argc > 1 && cli::IsCommand(argv[1]))
    return cli::RunCommand(std::vector<std::string>(argv + 1, argv + argc), cli::StandardIo());
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
    return printText(Usage().c_str(), "help text");
  if (argc == 2 && std::string(argv[1]) == "--version")
    return printText((std::string("vurnzem ") + VURNZEM_VERSION + "\n").c_str(), "version");
  ScreenOptions options;
  if (!ParseScreenOptions(argc, argv, options)) return 2;
  pal::SetRunMode(pal::ChooseMode(options.colours, std::getenv("NO_COLOR")));
  UseWholeTerminal(options.wholeTerminal ? std::function<ScreenSize()>(TerminalArea) : nullptr, true);
  // Nothing is lost by ending while nothing is unsaved; the key check holds
  // nothing at all.
  if (options.keys) return onTerminal(keyCheck, [] { return true; });
  return onTerminal(runEditor, [] { return saved != 0; });
}

}  // namespace

int vurnzemMain(int argc, char** argv) {
  // Running out of memory anywhere, in a command or on the screen, ends as
  // CheckRAM ends it: the message and status 3, never an abort.
  CatchOutOfMemory();
  try {
    return runProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}
