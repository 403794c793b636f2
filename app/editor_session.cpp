#include "app/editor_session.h"

#include "app/configure.h"
#include "app/zemuser.h"
#include "screen/screenio.h"

int EditorSession() {
  GetScreen();
  ClearScreen();
  LoadConfigure();
  UserZEM();
  SaveConfigure();
  ClearScreen();
  return 0;
}
