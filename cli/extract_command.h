// `vurnzem extract`: the fields of each record of data files as CSV or JSON
// Lines, typed by a definition.
#pragma once
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/inputs.h"

namespace cli {

extern const CommandEntry EXTRACT_COMMAND;

struct ExtractOptions {
  DefinitionChoice definition;
  std::vector<std::string> data;  // "-" for standard input
  std::string format = "csv";     // "csv" or "jsonl"
  std::string out = "-";          // "-" for standard output
  bool quiet = false;
};

// EXIT_PASS when every record was extracted, EXIT_FAULTY when a faulty record
// was left out, EXIT_TROUBLE for a file that cannot be read or an output that
// cannot be written (a named output is then left as it was).
int RunExtract(const ExtractOptions& options, const Io& io);

}  // namespace cli
