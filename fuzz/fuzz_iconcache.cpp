// Feeds arbitrary bytes to the icon-theme cache reader, two ways. As a raw cache: the answer is
// "lacks", "has" or "cannot tell", never a crash or a hang, and "has" only when the name is in the
// file. As a list of names built into a well-formed cache: every listed name is found and a name
// not listed is not, whatever the bucket count and however the names collide.
#include "FuzzCommon.h"
#include "platform/IconThemeCache.h"
#include "fakes/IconCacheBuilder.h"

#include <QMap>

#include <cstdint>

using namespace zt::fakes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes = zt::fuzz::bytesOf(data, size);
    const int nameLength = uchar(bytes[0]) % 24;
    QByteArray name = bytes.mid(1, nameLength);
    name.replace('\0', 'x');
    const QByteArray rest = bytes.mid(1 + nameLength);

    const int raw = zt::IconThemeCaches::cacheHasIcon(rest, name);
    FUZZ_CHECK(raw == -1 || raw == 0 || raw == 1);
    if (raw == 1)
        FUZZ_CHECK(rest.contains(name + '\0'));

    QMap<QString, QList<int>> icons;
    for (QByteArray n : rest.split('\n')) {
        n.replace('\0', 'x');
        if (!n.isEmpty())
            icons.insert(QString::fromUtf8(n), {0});
    }
    const QByteArray cache = gtkCache({QStringLiteral("16x16/apps")}, icons, uchar(bytes[0]) % 7 + 1);
    for (auto it = icons.cbegin(); it != icons.cend(); ++it)
        FUZZ_CHECK(zt::IconThemeCaches::cacheHasIcon(cache, it.key().toUtf8()) == 1);
    const QString probe = QString::fromUtf8(name);
    if (!probe.isEmpty())
        FUZZ_CHECK(zt::IconThemeCaches::cacheHasIcon(cache, probe.toUtf8()) == (icons.contains(probe) ? 1 : 0));
    return 0;
}
