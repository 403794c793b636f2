// The configuration file "VURNZEM.INI": the one setting kept between runs,
// the cell editor's edit-field mode (`wrap`).
#pragma once

// The configuration file's name; it carries no directory, so it is found in
// the working directory of the moment.
inline constexpr const char* CONFIGFILE = "VURNZEM.INI";

// Reads the first integer of the file into `wrap` (any non-zero value is wrap
// mode, kept as 1). A missing or unreadable file, one that is not a regular
// file, or one holding no number, leaves `wrap` as it was, without a message.
void LoadConfigure();
// Writes `wrap` into the file, replacing it without a question. A file that
// cannot be created or written is reported; the old file is then kept. A
// name that stands for something other than a regular file is left alone.
void SaveConfigure();
