// The screen's cells, for comparing the screen before and after a call.
#pragma once
#include <vector>

#include "platform/console.h"

namespace testkit {

// Every cell of the screen.
std::vector<con::Cell> Snapshot();
// Fills the screen with a pattern of characters and colours that a faulty
// restore cannot reproduce by accident.
void FillPattern();

}  // namespace testkit
