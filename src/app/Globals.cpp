/*
 * Gives the shared flags their one storage, each starting false.
 */
#include "app/Globals.h"

namespace zt {
bool gbTimerHold = false;
bool gbExitRequested = false;
bool gbSessionEnding = false;
}  // namespace zt
