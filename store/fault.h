// What a reader, a writer or the store has to tell the user, as a value. The
// screen side shows each as an alert with its two texts, in the order given;
// a program without a screen writes them to standard error.
#pragma once
#include <string>
#include <vector>

struct Fault {
  int line = 0;        // the line of the file it concerns; 0 when none
  int kind = 0;        // what it is, for the caller that counts or tests it
  std::string text;    // the message, as the user reads it
  std::string second;  // its second line (a path, the line of the file, a limit)
};
using Faults = std::vector<Fault>;
