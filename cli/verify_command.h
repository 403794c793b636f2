// `vurnzem verify`: checks data files against a definition, as Transfer /
// Verify data does on the screen, and reports each faulty record and the
// counts of the run.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/inputs.h"

namespace cli {

extern const CommandEntry VERIFY_COMMAND;

struct VerifyOptions {
  DefinitionChoice definition;
  std::vector<std::string> data;  // "-" for standard input
  bool json = false;
  long long maxErrors = -1;  // the most faulty records listed; -1 for all
  bool quiet = false;        // no progress
  int jobs = 0;              // threads checking a regular file; 0 for one per core
};

// The run itself, once the options are read: the exit status (EXIT_PASS,
// EXIT_FAULTY, EXIT_TROUBLE).
int RunVerify(const VerifyOptions& options, const Io& io);

}  // namespace cli
