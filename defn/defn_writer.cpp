#include "defn/defn_writer.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "defn/library_file.h"
#include "files/text_file.h"
#include "lists/file_chooser.h"
#include "screen/alerts.h"
#include "utils/validation.h"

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
    const Fault f = DefnFaultNotice(*fault);
    alert('A', f.text.c_str(), f.second.c_str());
    return 0;
  }
  const std::string name =
      (defnNumb >= 0 ? std::string(DefnActive->defn.c_str()) : ExportDefnName(exportName)) + ".DFN";
  if (!MayOpen(name, true)) return 0;
  if (const auto fault = WriteDefnFile(*DefnActive, name, workpath.view())) {
    alert('A', fault->text.c_str(), fault->second.c_str());
    return 0;
  }
  return 1;
}
