#pragma once

namespace zt {

// A period counted in the main window's one-second ticks: due on every nth tick, so that work
// done every few seconds or minutes needs no timer (and no wake) of its own.
struct SecondsPeriod {
    int seconds = 1;
    int counted = 0;
    bool tick()
    {
        if (++counted < seconds)
            return false;
        counted = 0;
        return true;
    }
};

}  // namespace zt
