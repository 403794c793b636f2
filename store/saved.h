// Whether the store holds changes that no library file has yet.
#pragma once

// 1 while the store holds no unsaved change; every stored edit clears it and
// a save that leaves nothing unwritten sets it.
extern int saved;
