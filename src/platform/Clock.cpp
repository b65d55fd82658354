/*
 * Holds the program-wide clock pointer, which setClock redirects without taking ownership.
 */
#include "platform/Clock.h"

namespace zt {

namespace {
SystemClock gSystemClock;
IClock *gClock = &gSystemClock;
}  // namespace

IClock &clock() { return *gClock; }
void setClock(IClock *c) { gClock = c ? c : &gSystemClock; }

}  // namespace zt
