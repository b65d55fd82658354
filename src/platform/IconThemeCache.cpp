#include "platform/IconThemeCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>

namespace zt {

namespace {

// The cache's numbers are big-endian; an offset past the end reads as 0 and marks the file bad.
struct CacheReader {
    const QByteArray &data;
    bool ok = true;

    quint32 read16(quint32 at)
    {
        if (qsizetype(at) + 2 > data.size()) {
            ok = false;
            return 0;
        }
        const auto *p = reinterpret_cast<const uchar *>(data.constData()) + at;
        return quint32(p[0]) << 8 | p[1];
    }
    quint32 read32(quint32 at)
    {
        if (qsizetype(at) + 4 > data.size()) {
            ok = false;
            return 0;
        }
        const auto *p = reinterpret_cast<const uchar *>(data.constData()) + at;
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    }
    // The nul-terminated string at an offset, or null when it runs off the end.
    const char *string(quint32 at)
    {
        if (qsizetype(at) >= data.size() || !std::memchr(data.constData() + at, 0, size_t(data.size() - at))) {
            ok = false;
            return nullptr;
        }
        return data.constData() + at;
    }
};

// The hash the cache's table is built with (GTK's icon_name_hash, on signed chars).
quint32 iconNameHash(const QByteArray &name)
{
    const auto *p = reinterpret_cast<const signed char *>(name.constData());
    quint32 h = quint32(*p);
    if (h) {
        for (p += 1; *p != '\0'; ++p)
            h = (h << 5) - h + quint32(*p);
    }
    return h;
}

// The name and each shorter name a lookup falls back to, cut at its last '-'.
QStringList fallbackNames(const QString &name)
{
    QStringList names;
    QString n = name;
    for (;;) {
        names << n;
        const qsizetype dash = n.lastIndexOf(u'-');
        if (dash < 0)
            break;
        n.truncate(dash);
    }
    return names;
}

}  // namespace

IconThemeCaches::IconThemeCaches(const IconThemePlaces &places) : mPlaces(places)
{
    // The fallback folders' files by name without their last suffix, read once.
    for (const QString &path : places.fallbackPaths) {
        const QStringList files = QDir(path).entryList(QDir::Files | QDir::System);
        for (const QString &f : files) {
            const qsizetype dot = f.lastIndexOf(u'.');
            if (dot > 0)
                mLooseFiles.insert(f.left(dot));
        }
    }
    if (places.themeName.isEmpty()) {
        mbCovered = false;
        return;
    }
    // The theme and what it inherits, in the order of the lookup; the fallback theme and hicolor
    // are where every lookup ends.
    QStringList queue{places.themeName};
    bool bLastAdded = false;
    for (;;) {
        if (queue.isEmpty()) {
            if (bLastAdded)
                break;
            bLastAdded = true;
            queue << places.fallbackThemeName << QStringLiteral("hicolor");
            continue;
        }
        const QString theme = queue.takeFirst().trimmed();
        if (theme.isEmpty() || mThemes.contains(theme))
            continue;
        mThemes << theme;
        bool bIndexRead = false;
        for (const QString &path : places.searchPaths) {
            const QString dir = QDir(path).path() + u'/' + theme;
            if (!QFileInfo(dir).isDir())
                continue;
            if (!loadCache(dir))
                mbCovered = false;
            if (!bIndexRead && QFileInfo::exists(dir + QStringLiteral("/index.theme"))) {
                bIndexRead = true;
                queue << inheritedThemes(dir + QStringLiteral("/index.theme"));
            }
        }
        if (!mbCovered)
            return;
    }
}

bool IconThemeCaches::loadCache(const QString &themeDir)
{
    // Trusted as a lookup trusts it: the cache is not older than the theme's folder nor than any
    // folder it lists (a folder changes whenever an icon is added to it or taken away).
    const QFileInfo info(themeDir + QStringLiteral("/icon-theme.cache"));
    if (!themeDir.startsWith(u'/') || !info.isFile())
        return false;
    const QDateTime cacheTime = info.lastModified();
    if (cacheTime < QFileInfo(themeDir).lastModified())
        return false;
    Cache c;
    c.file = std::make_shared<QFile>(info.absoluteFilePath());
    if (!c.file->open(QIODevice::ReadOnly))
        return false;
    const qint64 size = c.file->size();
    if (size <= 0 || size > std::numeric_limits<int>::max())
        return false;
    if (const uchar *p = c.file->map(0, size))
        c.data = QByteArray::fromRawData(reinterpret_cast<const char *>(p), qsizetype(size));
    else
        c.data = c.file->readAll();
    CacheReader r{c.data};
    if (r.read16(0) != 1)
        return false;
    const quint32 dirList = r.read32(8);
    const quint32 dirCount = r.read32(dirList);
    if (!r.ok || dirCount > 100000)
        return false;
    for (quint32 i = 0; i < dirCount; ++i) {
        const char *name = r.string(r.read32(dirList + 4 + 4 * i));
        if (!r.ok)
            return false;
        const QFileInfo sub(themeDir + u'/' + QString::fromUtf8(name));
        if (sub.exists() && cacheTime < sub.lastModified())
            return false;
    }
    mCaches << c;
    return true;
}

QStringList IconThemeCaches::inheritedThemes(const QString &indexFile)
{
    // Only the "Inherits" key of the [Icon Theme] group, which comes first in the file.
    QFile f(indexFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool bInGroup = false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.startsWith('[')) {
            if (bInGroup)
                break;
            bInGroup = line == "[Icon Theme]";
            continue;
        }
        if (bInGroup && line.startsWith("Inherits")) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0 && line.left(eq).trimmed() == "Inherits")
                return QString::fromUtf8(line.mid(eq + 1)).split(u',', Qt::SkipEmptyParts);
        }
    }
    return {};
}

int IconThemeCaches::cacheHasIcon(const QByteArray &cache, const QByteArray &iconName)
{
    if (iconName.isEmpty())
        return 0;
    CacheReader r{cache};
    const quint32 hashTable = r.read32(4);
    const quint32 buckets = r.read32(hashTable);
    if (!r.ok || buckets == 0)
        return -1;
    // Each bucket is a chain of icons (next icon, name, image list), ended by an offset of ~0.
    constexpr quint32 kNone = 0xFFFFFFFFu;
    quint32 icon = r.read32(hashTable + 4 + 4 * (iconNameHash(iconName) % buckets));
    for (int guard = 0; icon != kNone && icon != 0 && guard < 100000; ++guard) {
        const char *name = r.string(r.read32(icon + 4));
        if (!r.ok)
            return -1;
        if (iconName == name)
            return 1;
        icon = r.read32(icon);
        if (!r.ok)
            return -1;
    }
    return (icon == kNone || icon == 0) ? 0 : -1;
}

bool IconThemeCaches::surelyLacks(const QString &iconName) const
{
    if (!mbCovered || iconName.isEmpty())
        return false;
    for (const QString &name : fallbackNames(iconName)) {
        const QByteArray utf8 = name.toUtf8();
        for (const Cache &c : mCaches) {
            if (cacheHasIcon(c.data, utf8) != 0)
                return false;
        }
        // A loose file of that name in a fallback folder, of any kind.
        if (mLooseFiles.contains(name))
            return false;
    }
    return true;
}

}  // namespace zt
