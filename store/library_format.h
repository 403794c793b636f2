// The library file (".LIB"), the program's own store of definitions with
// their record types and acronyms: the text a save writes, loading a file
// into the store, and writing one. Faults come back as values.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "store/fault.h"

// The kinds of what a load or a save tells.
constexpr int LIBRARY_NEW = 1;          // no file of that name: a new library
constexpr int LIBRARY_EMPTY = 2;        // an empty file
constexpr int LIBRARY_TOO_LARGE = 3;    // more than the store can take: nothing loaded
constexpr int LIBRARY_DAMAGED = 4;      // read as far as it is sound
constexpr int LIBRARY_NOT_REGULAR = 5;  // a FIFO, a device, a folder: left alone
constexpr int LIBRARY_NOT_WRITTEN = 6;  // cannot be opened or written

// Puts this module's state back to its start values.
void LibraryFormatReset();

// What loading a library did: whether it took the library index, and what
// the user is to be told, in order.
struct LibraryLoad {
  bool taken = false;
  Faults notes;
};
// Loads `fileName` (taken relative to `base` unless it holds a "/") into the
// store under library index `index` (the next one, maxLibraries), which it
// takes unless the file is no regular file or holds more than the store can
// take. A missing or empty file takes the index as a new library. A damaged
// file is read as far as it is sound. The caller has set sourceName[index].
LibraryLoad LoadLibraryFile(int index, const std::string& fileName, std::string_view base);

// Writes library index `L` (every definition, taken into L, when `all`) as
// `name` + ".LIB", replacing an old file only once the new one is written
// whole. On success the index takes the name, and `saved` becomes 1 unless
// another index is left unwritten; on failure the store is left as it was
// and the fault says why.
std::optional<Fault> WriteLibraryFile(int L, bool all, const std::string& name, std::string_view base);

// The first library index other than `written` that holds definitions or
// records its file lacks: changed since the file was loaded or last written,
// or an index of no library file at all (a definition moved in the "lib"
// column to an index no library has). None when every file is up to date.
std::optional<int> UnwrittenLibrary(int written);

// The text of library `L`'s file as a save writes it (lines ended by "\n";
// the file layer writes CR LF). Numbers the records it holds through their
// `order` fields; does not drop or move records between libraries.
std::string LibraryText(int L);

// A text as the library writer puts it on a line of its own: cut at a NUL
// byte, a line break inside it made a blank, and a text the loader would
// take for the end of a section ("END DEFN", "END RT") with its blanks made
// "_". Definition names read from a library get the same guard.
std::string LibraryLine(std::string_view text);
