#include "app/configure.h"

#include <string>

#include "defn/library_file.h"
#include "lists/cell_editor.h"
#include "lists/file_chooser.h"
#include "files/text_file.h"
#include "screen/alerts.h"

void LoadConfigure() {
  // Read at start with no working directory set: the current directory.
  // Opened on the stream directly, not through OpenFile: whatever keeps the
  // file from being read (missing, or not a regular file, such as a FIFO
  // that would hang the start) is passed over without a message.
  if (!stream.open(CONFIGFILE, fio::Mode::Read, workpath.view())) return;
  int value = 0;
  // Kept as 0 or 1, the two values the Options menu itself sets.
  if (stream.readInt(value)) wrap = value != 0 ? 1 : 0;
  stream.close();
}

void SaveConfigure() {
  // A configuration name standing for something else than a regular file (a
  // link to /dev/null, a FIFO) is the user's way of keeping no settings:
  // left alone, without a message at every end.
  if (fio::kindOf(CONFIGFILE, workpath.view()) == fio::Kind::Other) return;
  // Action 2: replaced without a question; OpenFile reports a file that
  // cannot be created.
  if (!OpenFile(CONFIGFILE, "w", 2, ' ')) return;
  stream.print("%i", wrap);
  const std::string path = stream.path();
  // The new file replaces the old one only when it was written whole; a
  // failed write must not pass for a saved setting.
  if (!stream.close()) alert('A', "Cannot write file ", path.c_str());
}
