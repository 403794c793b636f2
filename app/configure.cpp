#include "app/configure.h"

#include <string>

#include "defn/library_file.h"
#include "lists/cell_editor.h"
#include "screen/boxes.h"

void LoadConfigure() {
  // Read at start with no working directory set: the current directory.
  if (!OpenFile(CONFIGFILE, "r", 0, ' ')) return;
  int value = 0;
  // Kept as 0 or 1, the two values the Options menu itself sets.
  if (stream.readInt(value)) wrap = value != 0 ? 1 : 0;
  stream.close();
}

void SaveConfigure() {
  // Action 2: replaced without a question; OpenFile reports a file that
  // cannot be created.
  if (!OpenFile(CONFIGFILE, "w", 2, ' ')) return;
  stream.print("%i", wrap);
  const std::string path = stream.path();
  // The new file replaces the old one only when it was written whole; a
  // failed write must not pass for a saved setting.
  if (!stream.close()) alert('A', "Cannot write file ", path.c_str());
}
