#pragma once
// Program-wide state shared by the windows (one instance each).

namespace zt {

// While true the periodic timer handlers (reminder tick, recorder, backup clock, schedule editor
// clock) return at once. Set while the main window is being created and again at the real close.
extern bool gbTimerHold;
// Set by the tray menu's exit command: lets the main window's close proceed.
extern bool gbExitRequested;
// Set when the desktop session ends (commitDataRequest, SIGTERM, SIGHUP): lets the close proceed.
extern bool gbSessionEnding;

}  // namespace zt
