/*
 * Gathers the running program's paths and judges from the start of its folder's path whether it
 * counts as installed; nothing is stored here between calls.
 */
#include "platform/DataFolderFacts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/NameCase.h"

namespace zt {

bool isInstalledLocation(const QString &programFolder)
{
    const QString clean = QDir::cleanPath(programFolder);
    for (const char *prefix : {"/usr", "/opt"}) {
        const QString p = QString::fromLatin1(prefix);
        // The added slash keeps a sibling such as /usrlocal from matching /usr; cleanPath has
        // already dropped a trailing slash and folded "..".
        if (clean == p || clean.startsWith(p + u'/'))
            return true;
    }
    return false;
}

DataFolderFacts currentDataFolderFacts()
{
    DataFolderFacts f;
    f.programFile = QCoreApplication::applicationFilePath();
    f.programFolder = QFileInfo(f.programFile).absolutePath();
    f.installed = isInstalledLocation(f.programFolder);
    const QString home = QDir::homePath();
    if (!home.isEmpty())
        f.userDataFolder = pathOnDisk(home + QStringLiteral("/.local/share"), QStringLiteral("Zetto"), EntryKind::Folder);
    return f;
}

}  // namespace zt
