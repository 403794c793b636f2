#include "app/editor_session.h"

#include "app/configure.h"
#include "app/zemuser.h"
#include "include/module_reset.h"
#include "screen/screenio.h"

int EditorSession() {
  // Every module from its start values, as in a fresh process.
  ResetAll();
  GetScreen();
  ClearScreen();
  LoadConfigure();
  UserZEM();
  SaveConfigure();
  ClearScreen();
  return 0;
}
