#pragma once
// REG_AutoStart together with the autostart entry (platform/Autostart.h). The entry decides what
// the session does, so it is changed first and the setting follows it; the settings dialog and
// the tray menu both go through here.
#include <QString>

namespace zt {

// Whether the session starts Zetto. The stored setting is brought in line with the entry (a
// desktop tool may have removed or switched it off); nothing is written when they agree.
bool ReadAutoStart();

// Writes or removes the entry for the running program, then stores the setting. On failure the
// setting keeps the entry's state and error holds the reason in Japanese.
bool WriteAutoStart(bool bOn, QString *error);
// The same for another program file.
bool WriteAutoStartFor(const QString &program, bool bOn, QString *error);

}  // namespace zt
