/*
 * Keeps the stored autostart setting equal to the real autostart entry, with writes changing the
 * entry first.
 */
#include "settings/AutoStartSetting.h"

#include <QCoreApplication>

#include "platform/Autostart.h"
#include "settings/ZTIniFile.h"

namespace zt {

bool ReadAutoStart()
{
    const bool bOn = autostartEnabled();
    if ((ReadSettingInteger(REG_AutoStart) != 0) != bOn)
        WriteSettingInteger(REG_AutoStart, bOn ? 1 : 0);
    return bOn;
}

bool WriteAutoStart(bool bOn, QString *error)
{
    return WriteAutoStartFor(QCoreApplication::applicationFilePath(), bOn, error);
}

bool WriteAutoStartFor(const QString &program, bool bOn, QString *error)
{
    const bool bDone = setAutostartFor(program, bOn, error);
    // Runs after a failure too, so the setting is taken from the entry, not from bOn.
    ReadAutoStart();
    return bDone;
}

}  // namespace zt
