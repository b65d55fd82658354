#pragma once
// An icon-theme.cache built in memory, laid out as the desktop's cache writer lays it out, for the
// cache reader's tests and its fuzz target.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zt::fakes {

inline void put32(QByteArray &b, quint32 at, quint32 v)
{
    b[at] = char(v >> 24);
    b[at + 1] = char(v >> 16);
    b[at + 2] = char(v >> 8);
    b[at + 3] = char(v);
}

inline quint32 gtkHash(const QByteArray &name)
{
    const auto *p = reinterpret_cast<const signed char *>(name.constData());
    quint32 h = quint32(*p);
    for (++p; *p; ++p)
        h = (h << 5) - h + quint32(*p);
    return h;
}

// An icon-theme.cache as gtk-update-icon-cache lays it out: header, hash table of icon chains,
// image lists, directory list, strings.
inline QByteArray gtkCache(const QStringList &dirs, const QMap<QString, QList<int>> &icons, quint32 buckets)
{
    QByteArray b(12, '\0');
    b[1] = 1;  // major version 1
    const quint32 hashAt = quint32(b.size());
    put32(b, 4, hashAt);
    // Empty buckets and the ends of chains are ~0.
    b.append(QByteArray(int(4 + 4 * buckets), '\xff'));
    put32(b, hashAt, buckets);
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        const quint32 iconAt = quint32(b.size());
        b.append(QByteArray(12, '\0'));
        const quint32 listAt = quint32(b.size());
        b.append(QByteArray(int(4 + 8 * it.value().size()), '\0'));
        put32(b, listAt, quint32(it.value().size()));
        for (int k = 0; k < it.value().size(); ++k) {
            b[listAt + 4 + 8 * k] = char(it.value()[k] >> 8);
            b[listAt + 5 + 8 * k] = char(it.value()[k]);
        }
        const quint32 nameAt = quint32(b.size());
        b.append(name).append('\0');
        // Chained in front of what the bucket held.
        const quint32 slot = hashAt + 4 + 4 * (gtkHash(name) % buckets);
        const auto *s = reinterpret_cast<const uchar *>(b.constData()) + slot;
        put32(b, iconAt, quint32(s[0]) << 24 | quint32(s[1]) << 16 | quint32(s[2]) << 8 | s[3]);
        put32(b, iconAt + 4, nameAt);
        put32(b, iconAt + 8, listAt);
        put32(b, slot, iconAt);
    }
    const quint32 dirListAt = quint32(b.size());
    put32(b, 8, dirListAt);
    b.append(QByteArray(int(4 + 4 * dirs.size()), '\0'));
    put32(b, dirListAt, quint32(dirs.size()));
    for (int i = 0; i < dirs.size(); ++i) {
        put32(b, dirListAt + 4 + 4 * i, quint32(b.size()));
        b.append(dirs[i].toUtf8()).append('\0');
    }
    return b;
}

}  // namespace zt::fakes
