/*
 * Looks a command word up in a fixed table, reads its arguments with CLI11 and runs it, giving
 * back the exit status. RunCommand makes a fresh command object, lets it declare its options,
 * parses, asks it for faults in the arguments as a whole, and only then runs it. Help and usage
 * errors take their usage lines from the table's strings, not from the declared options.
 */
#include "cli/command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>

#include "cli/command.h"
#include "cli/export_command.h"
#include "cli/extract_command.h"
#include "cli/verify_command.h"

namespace cli {

namespace {

// Every command, in the order --help lists them.
const CommandEntry* const COMMANDS[] = {&VERIFY_COMMAND, &EXPORT_COMMAND, &IMPORT_COMMAND, &EXTRACT_COMMAND};

const CommandEntry* Find(std::string_view name) {
  for (const CommandEntry* c : COMMANDS)
    if (name == c->name) return c;
  return nullptr;
}

// "Usage: vurnzem NAME FORM" for each form, the later ones under the first.
std::string UsageLines(const CommandEntry& c) {
  std::string out;
  std::istringstream forms(c.usage);
  std::string form;
  const std::string head = std::string("vurnzem ") + c.name + " ";
  while (std::getline(forms, form)) {
    // The padding is as wide as "Usage: " (7 characters), so the forms line up.
    out += out.empty() ? "Usage: " : "       ";
    out += head + form + "\n";
  }
  return out;
}

// The help of a command with its own usage lines in place of the one CLI11
// would make from the options.
class Formatter : public CLI::Formatter {
 public:
  // Only a reference is kept, so the entry must outlive the formatter; the entries of COMMANDS
  // last as long as the program.
  explicit Formatter(const CommandEntry& c) : entry_(c) {}
  std::string make_usage(const CLI::App*, std::string) const override { return UsageLines(entry_); }

 private:
  const CommandEntry& entry_;
};

int UsageError(const CommandEntry& c, const std::string& message, const Io& io) {
  std::fprintf(io.err, "vurnzem %s: %s\n%sRun \"vurnzem %s --help\" for every option.\n", c.name, message.c_str(),
               UsageLines(c).c_str(), c.name);
  return EXIT_TROUBLE;
}

}  // namespace

Io StandardIo() {
  Io io;
  io.errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  return io;
}

bool IsCommand(std::string_view word) { return Find(word) != nullptr; }

int RunCommand(const std::vector<std::string>& args, const Io& io) {
  const CommandEntry* entry = args.empty() ? nullptr : Find(args[0]);
  if (!entry) {
    std::fprintf(io.err, "vurnzem: unknown command \"%s\"\n", args.empty() ? "" : args[0].c_str());
    return EXIT_TROUBLE;
  }
  std::unique_ptr<Command> command = entry->make();
  CLI::App app(entry->summary, std::string("vurnzem ") + entry->name);
  app.set_help_flag("-h,--help", "list every option, and do nothing else");
  app.formatter(std::make_shared<Formatter>(*entry));
  app.get_formatter()->column_width(26);
  command->declare(app);

  // CLI11 reads argv as main gets it: the first word is the program's name.
  std::vector<const char*> argv;
  // The pointers borrow the strings of args, which must stay unchanged until the parse is done.
  for (const std::string& a : args) argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    const std::string help = app.help();
    // The flush makes a failed write show here, while it can still change the exit status.
    if (std::fputs(help.c_str(), io.out) >= 0 && std::fflush(io.out) == 0) return EXIT_PASS;
    // Saved first, because the fprintf below may change errno.
    const int err = errno;
    std::fprintf(io.err, "vurnzem: cannot write the help text: %s\n", std::strerror(err));
    return EXIT_TROUBLE;
  } catch (const CLI::ParseError& e) {
    return UsageError(*entry, e.what(), io);
  }
  // Asked after the parse, when the command's members hold the values given.
  const std::string fault = command->usageFault();
  if (!fault.empty()) return UsageError(*entry, fault, io);
  return command->run(io);
}

std::string CommandsHelp() {
  std::string out;
  for (const CommandEntry* c : COMMANDS) {
    // Only the first form is listed; for export the --lib form appears in the command's own help.
    std::istringstream forms(c->usage);
    std::string first;
    std::getline(forms, first);
    out += std::string("  vurnzem ") + c->name + " " + first + "\n      " + c->summary + "\n";
  }
  return out;
}

}  // namespace cli
