// The table editor: set-up, the key loop that runs every command, and its end.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

// Runs the editor until the user quits.
void UserZEM();

// The key of one pass of the loop. A queued key (`exitkey`, 0 for none) is
// taken first: its low byte is the key and its high byte stays queued, so a
// queued extended key comes out as 0 and then its scan code. Without one,
// the keyboard is read.
uint8_t TakeKey(kbd::QueuedKey& exitkey);
// The scan code after a 0: the queued rest when there is one, otherwise the
// keyboard's second code.
uint8_t TakeScan(kbd::QueuedKey& exitkey);
