#include "app/configure.h"

// The edit-field setting is read and written here once the cell editor's
// setting is in place; until then a run starts and ends with no file.
void LoadConfigure() {}

void SaveConfigure() {}
