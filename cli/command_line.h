// The command line: commands that run the program's engine on files without
// a screen ("vurnzem verify ..."). The program's main hands it every command
// line whose first word names a command; nothing here draws, reads a key or
// touches the terminal's modes.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit statuses: every record passed (or the command did what it was asked);
// some record failed; bad usage, or a file that could not be read or written.
constexpr int EXIT_PASS = 0;
constexpr int EXIT_FAULTY = 1;
constexpr int EXIT_TROUBLE = 2;

// Where a command reads and writes: the report on `out`, faults and progress
// on `err`, "-" read from the descriptor `in`. Progress is shown only when
// `errIsTerminal`.
struct Io {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  int in = 0;
  bool errIsTerminal = false;
};
// The process's own: standard output, error and input, and whether standard
// error is a terminal.
Io StandardIo();

// True when `word` is the name of a command.
bool IsCommand(std::string_view word);

// Runs the command `args[0]` with the arguments after it; returns the exit
// status. Usage errors are told on `io.err` with a short usage and give
// EXIT_TROUBLE; "--help" anywhere among the arguments prints the command's
// help on `io.out`.
int RunCommand(const std::vector<std::string>& args, const Io& io);

// The commands as the program's --help lists them: one line each, its usage
// then what it does, each ended by "\n".
std::string CommandsHelp();

}  // namespace cli
