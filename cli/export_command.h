// `vurnzem export` and `vurnzem import`: the data files copied into one
// destination file as Transfer / Export and Import do on the screen, with the
// same five options; an export writes the destination's definition file too.
#pragma once
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/inputs.h"

namespace cli {

extern const CommandEntry EXPORT_COMMAND;
extern const CommandEntry IMPORT_COMMAND;

struct TransferOptions {
  bool exporting = true;          // export: ".ZEM" added to a name without a point, and OUT.DFN written
  DefinitionChoice definition;    // the destination's definition
  std::string out;                // "-" for standard output
  std::vector<std::string> data;  // "-" for standard input
  std::string add;                // ADD: the label put before each record; empty for none
  bool remove = false;            // REMOVE the label
  bool verifyLength = false;      // VERIFY record length
  bool verifyFormats = false;     // VERIFY formats (and the length)
  DefinitionChoice convert;       // CONVERT: the source definition; none when both file and library are empty
  std::string map;                // CONVERT: the mapping file, or empty
  bool quiet = false;
};

// The destination file's name: an export's OUT without a point in its own
// name gets ".ZEM".
std::string DestinationName(const std::string& out, bool exporting);

// The run, once the options are read: EXIT_PASS when every record was written
// as it came, EXIT_FAULTY when any had a reason, EXIT_TROUBLE for bad usage
// found on the way, a file that cannot be read or a destination that cannot
// be written (the destination is then left as it was).
int RunTransfer(const TransferOptions& options, const Io& io);

}  // namespace cli
