// What the whole program shares: limits, table numbers and the blank value.
#pragma once
#include <cstdint>

// Lists (and the boxes they are drawn in) by number.
constexpr int DEFNLIST = 0;
constexpr int RTLIST = 1;
constexpr int ACROLIST = 2;
constexpr int FILELIST = 3;      // file chooser and the frame of the help pages
constexpr int OPTIONLIST = 4;    // transfer option list
constexpr int PICKLIST = 5;      // transfer pick lists
constexpr int CONVERTLIST = 6;   // acronym conversion list
constexpr int ALERTBOX = 7;      // alert boxes

// A numeric cell holding exactly this value is blank; an acronym with it as
// its null value has none.
constexpr double BLANKVALUE = 19753246.0;

constexpr int MAXLIBRARIES = 10;
constexpr int MAXDEFNS = 500;
constexpr int MAXRECTYPES = 1000;
constexpr int MAXACRONYMS = 2000;
constexpr int MAXRTPERDEFN = 100;
constexpr int MAXACROPERRT = 100;
