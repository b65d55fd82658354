/*
 * Tries the exact name first and scans the folder only when nothing bears it; the full-path
 * overload splits at the last slash and calls the other.
 */
#include "platform/NameCase.h"

#include <QDir>
#include <QFileInfo>

namespace zt {

QString pathOnDisk(const QString &folder, const QString &name, EntryKind kind)
{
    const QString exact = folder + u'/' + name;
    // exists() follows links and is false for a dangling one, so isSymLink() keeps that name as
    // taken.
    if (name.isEmpty() || QFileInfo::exists(exact) || QFileInfo(exact).isSymLink())
        return exact;
    const QDir::Filters filters = (kind == EntryKind::File ? QDir::Files : QDir::Dirs) | QDir::Hidden
                                  | QDir::NoDotAndDotDot;
    QString found;
    const QStringList entries = QDir(folder).entryList(filters, QDir::Unsorted);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // A second match, such as a.ini after A.ini for A.INI, settles nothing.
        if (!found.isEmpty())
            return exact;
        found = entry;
    }
    return found.isEmpty() ? exact : folder + u'/' + found;
}

QString pathOnDisk(const QString &path, EntryKind kind)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return path;
    return pathOnDisk(path.left(slash), path.mid(slash + 1), kind);
}

}  // namespace zt
