// Feeds arbitrary bytes to the backup readers: as a backup folder name (what the user or another
// program may put into the backup root) and as TabName.txt. Besides not crashing or hanging: a
// name counts as a backup only when it is exactly the name a backup of its moment gets, of one
// kind only; TabName.txt always gives 30 names, keeps each of its first 30 lines, and the names
// written again read back the same.
#include "FuzzCommon.h"
#include "backup/BackUpEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt;
    using namespace zt::fuzz;
    const QByteArray bytes = bytesOf(data, size);

    for (const QString &name : {QString::fromUtf8(bytes), QString::fromLatin1(bytes.left(40))}) {
        const bool isAuto = IsAutoBackUpName(name), isOnDemand = IsOnDemandBackUpName(name);
        FUZZ_CHECK(!(isAuto && isOnDemand));
        const std::optional<QDateTime> moment = BackUpNameMoment(name);
        FUZZ_CHECK(moment.has_value() == (isAuto || isOnDemand));
        if (moment)
            FUZZ_CHECK(BackUpFolderName(*moment, isAuto ? BackUpKind::Automatic : BackUpKind::OnDemand) == name);
    }

    const QStringList defaults = DefaultBackUpTabCaptions();
    const QStringList names = ParseTabNames(bytes, defaults);
    FUZZ_CHECK(names.size() == kBackUpMemoCount);
    const QStringList lines = splitLines(decodeText(bytes).text);
    for (int i = 0; i < kBackUpMemoCount; ++i) {
        FUZZ_CHECK(names[i] == (i < lines.size() ? lines[i] : defaults[i]));
        FUZZ_CHECK(!names[i].contains(u'\r') && !names[i].contains(u'\n'));
    }
    const QStringList again = ParseTabNames(TabNamesFileBytes(names), {});
    FUZZ_CHECK(again.size() == kBackUpMemoCount);
    // Lone surrogates (from UTF-16) need UTF-16, where a stand-in byte cannot be written in place:
    // names holding both can only come from a file no person wrote, and are not held to this.
    bool lone = false, standIns = false;
    for (const QString &n : names) {
        for (qsizetype k = 0; k < n.size(); ++k) {
            const QChar c = n[k];
            standIns = standIns || isStandIn(c);
            if (c.isHighSurrogate() && k + 1 < n.size() && n[k + 1].isLowSurrogate())
                ++k;
            else if (c.isSurrogate())
                lone = true;
        }
    }
    if (!(lone && standIns)) {
        for (int i = 0; i < kBackUpMemoCount; ++i)
            FUZZ_CHECK(writtenTextSurvives(again[i], names[i]));
    }
    return 0;
}
