#include "defn/defn_writer.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "defn/library_file.h"
#include "lists/list_values.h"
#include "screen/boxes.h"
#include "utils/validation.h"

namespace {

// The header every line of a block starts with, up to and including the
// blank after its ";".
std::string Header(int n, const char* label) {
  return "DEFN " + std::to_string(n) + " ST=RECD,RT=" + label + "; ";
}

std::string AcronymLine(int n, const char* label, const ACRONYM& a) {
  std::string line = Header(n, label);
  line += a.acronym.c_str();
  line += ": ";
  line += a.format.c_str();
  line += ": ";
  // The separator is a blank until the first attribute is out, then a comma.
  char sep = ' ';
  if (!a.unit.empty()) {
    line += " UNIT=";
    line += a.unit.c_str();
    sep = ',';
  }
  if (a.null != BLANKVALUE) {
    line += sep;
    line += " NULL=" + DefnNullText(a.null);
    sep = ',';
  }
  if (!a.name.empty()) {
    line += sep;
    line += " NAME=";
    line += a.name.c_str();
    sep = ',';
  }
  if (!a.comment.empty()) {
    line += sep;
    line += ' ';
    line += a.comment.c_str();
  }
  line += '\n';
  return line;
}

}  // namespace

std::string DefnNullText(double null) {
  // Fixed point writes every digit of the integer part: size the buffer for
  // the value rather than guessing.
  int n = std::snprintf(nullptr, 0, "%.*f", 6, null);
  if (n < 0) return "0";
  std::vector<char> text(static_cast<size_t>(n) + 1);
  std::snprintf(text.data(), text.size(), "%.*f", 6, null);
  TrimZero(text.data());
  std::string out(text.data());
  // A tiny negative value rounds to "-0"; it means 0.
  if (out == "-0") out = "0";
  return out;
}

std::string DefnBlockText(const RECTYPE& rectype) {
  std::string out;
  int n = 1;
  const char* label = rectype.rt.c_str();
  if (rectype.rt == "<>") {
    label = "";
  } else {
    out += Header(n++, label) + "RT: A4\n";
  }
  for (int i = 0; i < rectype.Aused && i < MAXACROPERRT; ++i) {
    const int slot = rectype.Aid[i];
    if (slot < 0 || slot >= maxAcronym || !Acronym_ptr[slot]) continue;
    out += AcronymLine(n++, label, *Acronym_ptr[slot]);
  }
  out += Header(n, label) + "END DEFN\n";
  return out;
}

std::string DefnFileText(const DEFN& defn) {
  std::string out;
  for (int i = 0; i < defn.RTused && i < MAXRTPERDEFN; ++i) {
    const int slot = defn.RTid[i];
    if (slot < 0 || slot >= maxRecType || !RT_ptr[slot]) continue;
    out += DefnBlockText(*RT_ptr[slot]);
  }
  return out;
}

namespace {

bool HoldsSeparator(std::string_view text) { return text.find_first_of(",;") != std::string_view::npos; }

}  // namespace

std::optional<DefnFault> DefnFileFault(const DEFN& defn) {
  for (int i = 0; i < defn.RTused && i < MAXRTPERDEFN; ++i) {
    const int slot = defn.RTid[i];
    if (slot < 0 || slot >= maxRecType || !RT_ptr[slot]) continue;
    const RECTYPE& r = *RT_ptr[slot];
    const std::string label(r.rt.view());
    if (HoldsSeparator(label)) return DefnFault{label, "", "label"};
    for (int j = 0; j < r.Aused && j < MAXACROPERRT; ++j) {
      const int a = r.Aid[j];
      if (a < 0 || a >= maxAcronym || !Acronym_ptr[a]) continue;
      const ACRONYM& c = *Acronym_ptr[a];
      const std::pair<const char*, std::string_view> fields[] = {
          {"acronym", c.acronym.view()}, {"format", c.format.view()},   {"unit", c.unit.view()},
          {"name", c.name.view()},       {"comment", c.comment.view()},
      };
      for (const auto& [field, text] : fields)
        if (HoldsSeparator(text)) return DefnFault{label, std::string(c.acronym.view()), field};
    }
  }
  return std::nullopt;
}

namespace {

// The export's destination as a definition file name: its own folder kept,
// the base name made a file name and cut at its first ".".
std::string ExportDefnName(const char* exportName) {
  const std::string dest = exportName ? exportName : "";
  const size_t slash = dest.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : dest.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? dest : dest.substr(slash + 1);
  return folder + ValidateDOSfileName(base.c_str(), '.');
}

}  // namespace

int MakeDefn(int defnNumb, const char* exportName) {
  if (defnNumb >= 0) LocateActiveDefn(defnNumb);
  if (DefnActive == nullptr) {
    alert('A', "Select a Definition !", "");
    return 0;
  }
  // Written, such a text would be read back as another field or a fault;
  // the file stays as it was and the user learns which field to mend.
  if (const auto fault = DefnFileFault(*DefnActive)) {
    const std::string where = fault->field == "label"
                                  ? "label of record type " + fault->recordType
                                  : fault->field + " of acronym " + fault->acronym + " (record type " +
                                        fault->recordType + ")";
    alert('A', "Definition file not written : \",\" or \";\" in the", where.c_str());
    return 0;
  }
  const std::string name =
      (defnNumb >= 0 ? std::string(DefnActive->defn.c_str()) : ExportDefnName(exportName)) + ".DFN";
  if (!OpenFile(name.c_str(), "w", 1, ' ')) return 0;
  stream.write(DefnFileText(*DefnActive));
  // Written beside the old file and put in its place only when whole, so a
  // full disk leaves the old file as it was, and says so.
  const std::string path = stream.path();
  if (!stream.close()) {
    alert('A', "Definition file not written : ", path.c_str());
    return 0;
  }
  return 1;
}
