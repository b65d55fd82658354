#pragma once
// Facts about where the program lives, the Linux counterparts of the Windows known folders.
#include <QString>

namespace zt {

struct DataFolderFacts {
    QString programFile;     // full path of the running program file
    QString programFolder;   // its folder, no trailing separator
    bool installed = false;  // the program lies under /usr or /opt: data goes to the user folder
    QString userDataFolder;  // ~/.local/share/Zetto, or a folder of that name in another case (empty when unknown)
};

// Facts of the running process.
DataFolderFacts currentDataFolderFacts();

// Is a program folder an installed location (under /usr or /opt)?
bool isInstalledLocation(const QString &programFolder);

}  // namespace zt
