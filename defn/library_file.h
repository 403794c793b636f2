// Library files (".LIB"), the program's own store of definitions with their
// record types and acronyms, and the one way every file is opened: relative
// to the working directory, on one of three global streams.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "files/text_file.h"
#include "store/library_format.h"

// The three file streams: library, definition and configuration files; the
// transfers' input; the transfers' output. A stream opened for writing
// replaces its file only when it is closed with success (close() returns
// true), so an unfinished write never destroys the file it replaces.
extern fio::TextFile stream;
extern fio::TextFile sourceStream;
extern fio::TextFile destStream;

// Puts this module's state back to its start values: the streams are closed
// without committing a write in progress.
void LibraryFileReset();
// Closes the three streams (a write in progress is committed).
void CloseFileStreams();

// Opens `path` on the stream chosen by `useFile` ('D' destStream, 'S'
// sourceStream, anything else stream), taken relative to workpath unless it
// holds a "/". `RWaccess` holding a 'w' opens for writing, anything else for
// reading. `action` below 2 asks before writing over an existing file;
// `action` not 0 reports a file that cannot be opened. Returns 1 when opened.
int OpenFile(const char* path, const char* RWaccess, int action, char useFile);
// The questions before `path` (relative to workpath) is opened: a FIFO, a
// device or a folder is refused with a message; with `askBeforeReplacing`,
// an existing file is replaced only when the user answers yes. True when the
// open may go on.
bool MayOpen(const std::string& path, bool askBeforeReplacing);

// Empties the whole store, asking first when it holds unsaved changes.
// False when the user chose to keep the changes (nothing was emptied).
bool DiscardAll();

// Loads a library under the next library index: 'n' by a typed name, 'g'
// chosen in the file chooser, 'i' the same at program start (silent when
// there is no library to choose).
void GetLib(char form);

// Writes library index `source` to its file; a negative `source` writes every
// definition into library 0. `comment` is the title of the name prompt; a
// leading blank forces the prompt. Returns 1 when the file was written whole,
// 0 otherwise (cancelled, or a failure already reported). A name typed at
// the prompt becomes the index's name only once its file is written, and a
// failed save leaves the store as it was. `saved` becomes 1 only when no
// other index is left unwritten (UnwrittenLibrary).
int SaveLib(int source, const char* comment);


// Reads the next line of `stream` into `acro` (a field of `len` bytes), cut
// to len - 1 characters; at the end of the file the field is left as it was.
void ReadAcro(char* acro, int len);

// Asks for the working directory and sets workpath.
void SetWorkPath();
