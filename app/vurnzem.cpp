/*
 * Runs the editor between loading and saving the configuration; an escaping exception skips the
 * save.
 */
#include "app/vurnzem.h"

#include "app/configure.h"
#include "app/zemuser.h"
#include "screen/screenio.h"

int VURNZEMmain() {
  GetScreen();
  ClearScreen();
  LoadConfigure();
  UserZEM();
  SaveConfigure();
  ClearScreen();
  return 0;
}
