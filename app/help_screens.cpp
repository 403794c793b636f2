#include "app/help_screens.h"

#include <algorithm>
#include <span>
#include <string>

#include "app/version.h"
#include "platform/console.h"
#include "screen/print.h"
#include "screen/screenio.h"

namespace {

constexpr int TEXT = 0;    // black
constexpr int PAPER = 15;  // shows as light grey
constexpr int KEY = 4;     // red

// The texts, one row a line; an empty row is a blank row. A row as wide as
// the window (76 columns) goes on to the next row by itself.

constexpr const char* vurnRows[] = {
    "This data format is designed to facilitate the exchange of data between",
    "computing facilities.  At least two files are sent.  The first file is",
    "the definition (.DFN) file, which describes the structure as well as",
    "the content of the other files(s).",
    "",
    "A DFN describes each possible record structure as a record type (RT).  The",
    "label of an RT is the first 4 characters of each data record (there is",
    "none for a null RT).  For each RT a set of acronyms describes the format,",
    "the null value, the unit, the full name and comments for each field.",
};

constexpr const char* libRows[] = {
    "You are allowed to have multiple sets of Definitions.  These are called",
    "Libraries.  As each Library is loaded into VURN-ZEM it is given an index,",
    "starting with 0.  This index is shown in the 'lib' column of the",
    "definition table.",
    "",
    "Definitions can be added to a specific Library by changing the 'lib' value",
    "as required before saving.  If you want to put all the loaded definitions",
    "into one Library, use the menu option Library/SaveAs and answer Yes to the",
    "question whether all definitions should be saved in this Library,",
    "irrespective of their original source Library.",
    "",
    "If you use option Library/Save, VURN-ZEM will save all definitions back to",
    "the Library with the 'lib' index of the ACTIVE definition.",
};

constexpr const char* defnRows[] = {
    "Each data file is composed of a set of records of one or more formats.",
    "Each record format is described by a Record-Type of the definition.",
    "Note that ONLY ONE definition describes ALL RECORDS of the file.",
    "",
    "In data exchange, you send/receive a 'DFN' file as well as the data.",
    "VURN-ZEM creates and reads these files during data exchange, and can also",
    "make and get them independantly of data exchange.",
    "",
    "The 'description' field in the definition table is for clarification only.",
    "It is stored in the Library, but it is not shown anywhere else.",
};

constexpr const char* rtRows[] = {
    "A Record-Type is a label for a data record.  It is always 4 characters long.",
    "It is normally written in upper case, and it is placed at the beginning",
    "of each data record.  A label shorter than 4 characters is left-justified",
    "and blank-filled to 4 characters.",
    "",
    "One Record-Type in a definition can be defined as 'missing' or 'null'.  This",
    "is done by leaving the 'RT' entry blank.  VURN-ZEM then places '<>' in the",
    "empty RT column to show that this Record-Type is the null one.",
    "",
    "You are not allowed to have duplicate RT labels in the same definition.",
    "",
    "Each RT is described in detail by the ACRONYMS.  The Acronyms should not be",
    "duplicated within an RT, but they often are duplicated in different RTs.",
    "",
    "The 'description' field in the RT table is for clarification only.  It is",
    "stored in the Library, but it is not shown anywhere else.",
};

constexpr const char* acroRows[] = {
    "These describe the logical pieces of a record.  The ACRONYM label is from",
    "1 to 8 characters long and is not part of the data record.  It is used as",
    "a reference key to each piece of data and to its control parameters.",
    "",
    "The FORMAT is written in simple FORTRAN code, only one format per entry.",
    "Thus a format such as \"2X,F12.3\" is not allowed.  It must be split into",
    "two acronyms, for example",
    "  'DUMMY with format A2'   and   'INFO with format F12.3'",
    "or simply 'INFO with format F14.3' if the 2X are blanks.",
    "",
    "The NULL entry defines the data value used when the data are missing.",
    "The UNIT entry gives the unit in which the data are measured.",
    "The NAME entry is the full name of the data, which the acronym abbreviates.",
    "The COMMENT entry holds any further remarks about the data.",
    "",
    "All table entries for acronyms are written to any definition (.DFN) file",
    "that is created, as well as being saved in the Library.",
};

// The first heading stands where the cursor starts (column 4); the others
// are indented to it by their own blanks.
constexpr const char* transRows[] = {
    "DISPLAY DATA",
    "Is used to look at a data file.  Usually this will be done in order to",
    "construct a definition for a file whose format is not yet described.  The",
    "active definition can be used against the data to check them both.",
    "",
    "   VERIFY DATA",
    "Is used to verify that data files obey the format of the active definition.",
    "A record that fails the check is displayed with an indication of the",
    "probable discrepency[s].",
    "",
    "   EXPORT ZEM",
    "Is used to create VURN-ZEM (.ZEM) files.  It uses the active definition.",
    "Several source files can be merged if they fit the record types of the",
    "export definition.  A definition (.DFN) file is created as well.",
    "",
    "   IMPORT ZEM",
    "Is used to create data files from VURN-ZEM (.ZEM) files.  The data can be",
    "selected in another order and format than in the source, and not all the",
    "data need be selected, either by acronyms or by records.",
};

struct Page {
  const char* title;
  int row, column;  // where the first text row starts
  std::span<const char* const> rows;
};

constexpr Page vurnPage{"VURN - ZEM", 5, 1, vurnRows};
constexpr Page libPage{"LIBRARIES", 3, 1, libRows};
constexpr Page defnPage{"DEFINITIONS", 3, 1, defnRows};
constexpr Page rtPage{"RECORD TYPES", 3, 1, rtRows};
constexpr Page acroPage{"ACRONYMS", 3, 1, acroRows};
constexpr Page transPage{"DATA TRANSFERS", 3, 4, transRows};

// The key tables of the Editing page. A key text may end in a line feed,
// which leaves a blank row after its own.
struct KeyRow {
  const char* description;
  const char* key;
};

constexpr KeyRow movementKeys[] = {
    {"right one window", "Ctrl+right_arrow"}, {" left one window", "Ctrl+left_arrow"},
    {"right one column", "tab"},              {" left one column", "shift_tab"},
    {"   up one row", "up_arrow"},            {" down one row", "down_arrow"},
    {"   up one screen", "Page_up"},          {" down one screen", "Page_down"},
    {"   first row", "Home"},                 {"    last row", "End"},
    {"Insert a row", "Ins"},                  {"Delete a row", "Del"},
};

constexpr KeyRow editingKeys[] = {
    {"insert/overwrite mode", "Ins"},
    {"right one character", "right_arrow"},
    {" left one character", "left_arrow"},
    {"first character", "Home"},
    {" last character", "End"},
    {"delete active character", "Del"},
    {"delete previous character", "Backspace\n"},
    {"  cuT a row", "Ctrl + T"},
    {" Copy a row", "Ctrl + C"},
    {"Paste onto row", "Ctrl + P"},
};

// The keys of the acronym lists of Export and Import.
constexpr KeyRow acronymKeys[] = {
    {"   cuT-out an acronym (leave empty = null)", "T"},
    {"   Paste over (replace) an acronymn from cut/del", "P"},
    {"   Delete = cut then scroll others up", "D or Del"},
    {"   Insert = add null by scroll others down", "I or Ins"},
};

struct KeyTable {
  int left;             // the table's window: from this screen column to the page's right edge
  int row;              // window row of the heading
  const char* heading;  // with its line end
  int keyColumn;        // window column of the keys
  std::span<const KeyRow> keys;
};

// The first two side by side, the third across the page below both.
constexpr KeyTable editTables[] = {
    {3, 3, "Movement keys\n\n\r", 19, movementKeys},
    {41, 3, "Editing keys\n\n\r", 27, editingKeys},
    {3, 18, "Acronym export/import editing keys\n\r", 50, acronymKeys},
};

int WindowWidth() {
  text_info w;
  con::gettextinfo(&w);
  return w.winright - w.winleft + 1;
}

void Title(const char* title) {
  SetTextColour(TEXT, PAPER);
  PrintCharWindow('C', 1, TEXT, PAPER, title);
}

// One text row and its line end. A row that filled the window to its right
// edge has wrapped there already and takes no line end of its own.
void WriteRow(const char* text) {
  con::cputs(text);
  if (text[0] == '\0' || con::wherex() != 1) con::cputs("\n\r");
}

void WritePage(const Page& page) {
  Title(page.title);
  con::gotoxy(page.column, page.row);
  for (const char* row : page.rows) WriteRow(row);
}

void WriteKeyTable(const KeyTable& table) {
  con::window(table.left, 2, screenRight - 2, screenBottom - 1);
  con::gotoxy(1, table.row);
  con::cputs(table.heading);
  for (const KeyRow& k : table.keys) PutPair(table.keyColumn, k.description, k.key);
}

}  // namespace

void PutPair(int column, const char* description, const char* key) {
  con::cputs(description);
  con::gotoxy(column, con::wherey());
  SetTextColour(KEY, PAPER);
  con::cputs(key);
  SetTextColour(TEXT, PAPER);
  con::cputs("\n\r");
}

void HelpVURN() {
  Title(vurnPage.title);
  // The version from column 66, or further left when a longer one would
  // not end on the title's row.
  const std::string version = std::string("version ") + VURNZEM_VERSION;
  const int column = std::max(1, std::min(66, WindowWidth() - static_cast<int>(version.size()) + 1));
  con::gotoxy(column, 1);
  con::cputs(version.c_str());
  PrintCharWindow('C', 2, TEXT, PAPER, "The Brasklet");
  PrintCharWindow('C', 3, TEXT, PAPER, "Zemlark");
  con::gotoxy(vurnPage.column, vurnPage.row);
  for (const char* row : vurnPage.rows) WriteRow(row);
}

void HelpLib() { WritePage(libPage); }
void HelpDefn() { WritePage(defnPage); }
void HelpRT() { WritePage(rtPage); }
void HelpAcro() { WritePage(acroPage); }
void HelpTrans() { WritePage(transPage); }

void HelpEdit() {
  Title("EDITING");
  // The last table is drawn in the page's own window, so the page ends in
  // the window it was given.
  for (const KeyTable& table : editTables) WriteKeyTable(table);
}
