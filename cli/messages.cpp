#include "cli/messages.h"

namespace cli {

std::string FaultLine(const Fault& fault) {
  std::string line = fault.text;
  if (!fault.second.empty()) {
    if (!line.empty() && line.back() != ' ') line += ' ';
    line += fault.second;
  }
  return line;
}

void WriteFault(std::FILE* err, std::string_view file, const Fault& fault) {
  // A fault may quote a line of the file: its control characters (an escape
  // sequence, a NUL) are written as escapes, never sent to the terminal.
  std::string line;
  for (const char ch : FaultLine(fault)) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      line += "\\x";
      line += hex[c >> 4];
      line += hex[c & 15];
    } else {
      line += ch;
    }
  }
  if (fault.line > 0)
    std::fprintf(err, "%.*s:%d: %s\n", static_cast<int>(file.size()), file.data(), fault.line, line.c_str());
  else
    std::fprintf(err, "vurnzem: %s\n", line.c_str());
}

std::string Quoted(std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

}  // namespace cli
