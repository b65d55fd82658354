#pragma once
// A data folder with a backup root for the backup tests: the engine's sources point into it, the
// memos come from a function the test fills, and folders of backups can be laid down by name.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include "TempDataFolder.h"
#include "backup/BackUpEngine.h"

namespace zt::test {

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct BackUpFixture : TempDataFolder {
    QHash<int, QByteArray> memos;   // memo n's bytes (missing: "memo<n+1>\r\n")
    QSet<int> unreadableMemos;      // memos whose text is not known
    QStringList tabNames;           // empty: the settings' names

    explicit BackUpFixture(const QByteArray &ini = QByteArray()) : TempDataFolder(ini) {}

    QString root() const { return path(QStringLiteral("BackUp")); }

    BackUpSources sources()
    {
        BackUpSources s;
        s.root = root();
        s.scheduleFile = [] { return GetFileNameSchedule(false); };
        s.holidayFile = [] { return GetFileNameHoliday(false); };
        s.memoFile = [](int n) { return GetFileNameMemo(n, false); };
        s.memoBytes = [this](int n, QByteArray *b) {
            if (unreadableMemos.contains(n))
                return false;
            *b = memos.value(n, QByteArray("memo") + QByteArray::number(n + 1) + "\r\n");
            return true;
        };
        s.tabName = [this](int n) {
            return tabNames.isEmpty() ? ReadSettingString(REG_ShowTabName + n) : tabNames.value(n);
        };
        return s;
    }

    // A backup folder by name, holding a marker file (and memo n for each n given).
    void makeBackUp(const QString &name, const QList<int> &memoNumbers = {}) const
    {
        writeBytes(root() + u'/' + name + QStringLiteral("/marker"), "x");
        for (int n : memoNumbers) {
            const QString file = QFileInfo(GetFileNameMemo(n, false)).fileName();
            writeBytes(root() + u'/' + name + u'/' + file, QByteArray("backup memo ") + QByteArray::number(n + 1));
        }
    }

    QStringList entries() const
    {
        QStringList l = QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
        l.sort();
        return l;
    }
};

}  // namespace zt::test
