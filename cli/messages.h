// How the command line words what it writes: faults of the engine on
// standard error in the screen's own words, and texts of a data file quoted
// so that no byte of them can act on a terminal.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "store/fault.h"

namespace cli {

// A fault's two texts as one line: the message, then its second line after a
// blank (none when the message ends in one): "Cannot open file X.ZEM".
std::string FaultLine(const Fault& fault);

// Writes a fault on `err`: "FILE:LINE: text second" for a fault of a line of
// `file`, "vurnzem: text second" for one of the file as a whole.
void WriteFault(std::FILE* err, std::string_view file, const Fault& fault);

// The text in double quotes, control characters (line ends, Esc, NUL, DEL),
// the quote and the backslash written as escapes (\x1b, \", \\); every other
// byte as it stands.
std::string Quoted(std::string_view text);

}  // namespace cli
