#include "settings/ZTIniFile.h"

#include "settings/IniFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace zt {

namespace {

// What identifies one state of the file on disk. Every write replaces the file by renaming a new
// one over it, so the inode changes with each write; size and nanosecond times catch editors that
// rewrite in place.
struct FileStamp {
    bool exists = false;
    qint64 dev = 0, ino = 0, size = 0, mtimeNs = 0, ctimeNs = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    FileStamp s;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = qint64(st.st_dev);
    s.ino = qint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
#else
    const QFileInfo fi(path);
    if (!fi.exists())
        return s;
    s.exists = true;
    s.size = fi.size();
    s.mtimeNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

// The parsed settings files, shared by every store of this process. The stamp check before each
// use makes a change by another store, another process or an editor visible at once.
struct CachedFile {
    bool loaded = false;
    bool readable = true;  // false: the file exists but could not be read; never write over it
    FileStamp stamp;
    QByteArray bytes;      // the file as last read or written
    IniFile ini;
    bool invalidBytesTold = false;  // the user was told this run that some bytes cannot be read
};

QHash<QString, CachedFile> &fileCache()
{
    static QHash<QString, CachedFile> cache;
    return cache;
}

// File times advance in clock ticks of a few milliseconds, so a file rewritten in place within the
// same tick keeps its stamp. While the stamp is that young, compare the bytes as well.
bool stampIsRecent(const FileStamp &s)
{
    constexpr qint64 kRacyMs = 2000;
    return s.exists && s.mtimeNs / 1000000 > QDateTime::currentMSecsSinceEpoch() - kRacyMs;
}

CachedFile &currentFile(const QString &path)
{
    CachedFile &c = fileCache()[path];
    // Stamp first, then read: a change in between only causes one more read later.
    const FileStamp now = stampOf(path);
    if (c.loaded && c.stamp == now && !stampIsRecent(now))
        return c;
    bool ok = false;
    const QByteArray bytes = readFileBytes(path, &ok);
    if (c.loaded && ok && c.readable && bytes == c.bytes) {
        c.stamp = now;
        return c;
    }
    c.loaded = true;
    c.readable = ok;
    c.stamp = now;
    c.bytes = ok ? bytes : QByteArray();
    c.ini = ok ? IniFile::fromBytes(bytes) : IniFile();
    return c;
}

std::function<void()> &writeHookForTest()
{
    static std::function<void()> hook;
    return hook;
}

QString cutText(const QString &s)
{
    if (s.size() <= kSettingTextMax)
        return s;
    qsizetype n = kSettingTextMax;
    if (s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

}  // namespace

qint32 SettingTextToInteger(const QString &text, qint32 nDefault)
{
    QString s = text.trimmed();
    if (s.size() > 2 && s.at(0) == u'0' && (s.at(1) == u'x' || s.at(1) == u'X'))
        s.replace(0, 2, QStringLiteral("$"));
    if (s.isEmpty())
        return nDefault;
    if (s.at(0) == u'$') {
        if (s.size() == 1)
            return nDefault;
        quint64 v = 0;
        for (qsizetype i = 1; i < s.size(); ++i) {
            const char16_t c = s.at(i).unicode();
            int d;
            if (c >= u'0' && c <= u'9')
                d = c - u'0';
            else if (c >= u'a' && c <= u'f')
                d = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                d = c - u'A' + 10;
            else
                return nDefault;
            v = v * 16 + quint64(d);
            if (v > 0xFFFFFFFFull)
                return nDefault;
        }
        return qint32(quint32(v));  // a 32-bit pattern: colours such as $FF000005 are negative
    }
    qsizetype i = 0;
    bool negative = false;
    if (s.at(0) == u'+' || s.at(0) == u'-') {
        negative = s.at(0) == u'-';
        i = 1;
    }
    if (i >= s.size())
        return nDefault;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return nDefault;
        v = v * 10 + (c - u'0');
        if (v > 2147483648LL)
            return nDefault;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return nDefault;
    return qint32(v);
}

class SettingsStorePrivate {
public:
    static const IniFile *readable(const SettingsStore &s)
    {
        if (s.m_fileName.isEmpty())
            return nullptr;
        CachedFile &c = currentFile(s.m_fileName);
        tellInvalidBytes(s, c);
        return c.readable ? &c.ini : nullptr;
    }

    // Once per file and run: the bytes are kept as they are, but the user should know why a value
    // shows odd characters.
    static void tellInvalidBytes(const SettingsStore &s, CachedFile &c)
    {
        if (c.invalidBytesTold || !c.readable || !c.ini.hadInvalidBytes())
            return;
        c.invalidBytesTold = true;
        report(s, QStringLiteral("「%1」に読み取れない文字があります。元のバイトは保存時にそのまま残します。")
                      .arg(QFileInfo(s.m_fileName).fileName()));
    }

    static void report(const SettingsStore &s, const QString &message)
    {
        if (s.m_reporter)
            s.m_reporter(message);
        else
            qWarning().noquote() << message;
    }

    // One write of one or more keys of a section, as a single atomic replacement of the file. The
    // edit is laid over the file as it is on disk now, and the file is checked once more just
    // before the new one replaces it: a value another program wrote meanwhile is never put back
    // to its old value. A file that keeps changing under us is tried a few times.
    static bool write(SettingsStore &s, const QString &section,
                      const QList<std::pair<QString, QString>> &values)
    {
        if (s.m_fileName.isEmpty()) {
            qWarning("settings: write before the settings file was named");
            return false;
        }
        for (int attempt = 0; attempt < 5; ++attempt) {
            CachedFile &c = currentFile(s.m_fileName);
            tellInvalidBytes(s, c);
            if (!c.readable) {
                WriteResult unreadable;
                unreadable.errorCode = readFile(s.m_fileName).errorCode;
                unreadable.error = QStringLiteral("読み取れないファイルの上には書きません");
                return failed(s, unreadable);
            }
            IniFile next = c.ini;
            bool changed = false;
            for (const auto &[key, value] : values)
                changed |= next.setValue(section, key, value);
            // The file already holds these values: nothing to write. This neither starts nor ends
            // a run of failures, so a read-only folder is still reported once for a whole shut-down.
            if (!changed)
                return true;
            const QByteArray bytes = next.toBytes();
            const QByteArray based = c.bytes;
            const bool existed = c.stamp.exists;
            const auto unchangedOnDisk = [&] {
                if (writeHookForTest())
                    writeHookForTest()();
                bool ok = false, exists = false;
                const QByteArray now = readFileBytes(s.m_fileName, &ok, &exists);
                return ok && exists == existed && now == based;
            };
            const WriteResult r = writeFileAtomic(s.m_fileName, bytes, unchangedOnDisk);
            if (r.cancelled) {
                c.loaded = false;  // read it again and lay the edit over what is there now
                continue;
            }
            if (!r)
                return failed(s, r);
            c.ini = IniFile::fromBytes(bytes);
            c.bytes = bytes;
            c.stamp = stampOf(s.m_fileName);
            s.m_failing = false;
            return true;
        }
        WriteResult busy;
        busy.cancelled = true;
        return failed(s, busy);
    }

    static bool failed(SettingsStore &s, const WriteResult &r)
    {
        if (!s.m_failing) {
            s.m_failing = true;
            report(s, writeFailureText(s.m_fileName, r));
        }
        return false;
    }
};

void SettingsStore::SetSettingsFileName(const QString &fileName)
{
    m_fileName = fileName;
    m_failing = false;
}

QString SettingsStore::ReadSettingString(int nNo)
{
    SettingDef def;
    if (!LookupSetting(nNo, def) || def.nKind != skString)
        return QString();
    const IniFile *ini = SettingsStorePrivate::readable(*this);
    if (!ini)
        return def.sDefault;
    return cutText(ini->value(def.sSection, def.sKey).value_or(def.sDefault));
}

qint32 SettingsStore::ReadSettingInteger(int nNo)
{
    SettingDef def;
    if (!LookupSetting(nNo, def) || def.nKind != skInteger)
        return 0;
    const IniFile *ini = SettingsStorePrivate::readable(*this);
    if (!ini)
        return def.nDefault;
    return SettingTextToInteger(ini->value(def.sSection, def.sKey, QString()), def.nDefault);
}

bool SettingsStore::ReadSettingFont(int nNo, FontSpec &font)
{
    SettingDef def;
    if (!LookupSetting(nNo, def) || def.nKind != skFont)
        return false;
    const IniFile *ini = SettingsStorePrivate::readable(*this);
    if (!ini)
        return true;
    const QString &sec = def.sSection;
    font.color = SettingTextToInteger(ini->value(sec, QStringLiteral("Color"), QString()), font.color);
    font.name = cutText(ini->value(sec, QStringLiteral("Name")).value_or(font.name));
    font.size = SettingTextToInteger(ini->value(sec, QStringLiteral("Size"), QString()), font.size);
    font.style = SettingTextToInteger(ini->value(sec, QStringLiteral("Style"), QString()), font.style) & 0xF;
    return true;
}

bool SettingsStore::WriteSettingString(int nNo, const QString &s)
{
    SettingDef def;
    if (!LookupSetting(nNo, def) || def.nKind != skString)
        return false;
    return SettingsStorePrivate::write(*this, def.sSection, {{def.sKey, s}});
}

bool SettingsStore::WriteSettingInteger(int nNo, qint32 n)
{
    SettingDef def;
    if (!LookupSetting(nNo, def) || def.nKind != skInteger)
        return false;
    return SettingsStorePrivate::write(*this, def.sSection, {{def.sKey, QString::number(n)}});
}

bool SettingsStore::WriteSettingFont(int nNo, const FontSpec &font)
{
    SettingDef def;
    if (!LookupSetting(nNo, def) || def.nKind != skFont)
        return false;
    return SettingsStorePrivate::write(*this, def.sSection,
                                       {{QStringLiteral("Color"), QString::number(font.color)},
                                        {QStringLiteral("Name"), font.name},
                                        {QStringLiteral("Size"), QString::number(font.size)},
                                        {QStringLiteral("Style"), QString::number(font.style & 0xF)}});
}

void setSettingsWriteHookForTest(std::function<void()> hook)
{
    writeHookForTest() = std::move(hook);
}

SettingsStore &settings()
{
    static SettingsStore store;
    return store;
}

}  // namespace zt
