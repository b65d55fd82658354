#pragma once
// A data folder of its own for a test: the program file, the path functions and the settings store
// point into a temporary folder, and "now" is a fixed time (Wednesday 2024-05-15 12:00).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/DataLocations.h"
#include "fakes/FakeClock.h"
#include "platform/Clock.h"
#include "settings/ZTIniFile.h"

namespace zt {

struct TempDataFolder {
    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2024, 5, 15), QTime(12, 0))};

    // ini: the settings file's content to start with (none: no file).
    explicit TempDataFolder(const QByteArray &ini = QByteArray())
    {
        DataFolderFacts f;
        f.programFolder = dir.path();
        f.programFile = dir.path() + QStringLiteral("/zetto");
        f.installed = false;
        setDataFolderFacts(f);
        gbUseProgramFolder = true;
        const QString iniPath = path(QStringLiteral("zetto.ini"));
        if (!ini.isEmpty()) {
            QFile file(iniPath);
            if (file.open(QIODevice::WriteOnly))
                file.write(ini);
        }
        SetSettingsFileName(iniPath);
        setClock(&clock);
    }
    ~TempDataFolder() { setClock(nullptr); }

    QString path(const QString &name) const { return dir.path() + u'/' + name; }
};

}  // namespace zt
