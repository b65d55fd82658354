#pragma once

namespace zt {
// Program main: single instance, the thirteen windows, the message loop. Returns the exit code.
int runZetto(int argc, char *argv[]);
}
