// The commands' common frame: each command declares its options on a parser
// of its own and runs once they are read. A new command is one class and one
// row of the table in command_line.cpp.
#pragma once
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/command_line.h"

namespace cli {

class Command {
 public:
  virtual ~Command() = default;
  // Declares the options and positional arguments on `app`, which is named
  // "vurnzem NAME" and has --help already.
  virtual void declare(CLI::App& app) = 0;
  // After a parse that CLI11 accepted: what is still wrong with the
  // arguments as a whole (a missing DATA, two ways of naming one thing), or
  // empty when they can be run.
  virtual std::string usageFault() const { return {}; }
  // Does the work; returns the exit status.
  virtual int run(const Io& io) = 0;
};

// One row of the table of commands.
struct CommandEntry {
  const char* name;
  const char* summary;  // what it does, one line
  // The forms of its command line after "vurnzem NAME ", one per line,
  // without "Usage:"; the first is the one --help of the program lists.
  const char* usage;
  std::unique_ptr<Command> (*make)();
};

}  // namespace cli
