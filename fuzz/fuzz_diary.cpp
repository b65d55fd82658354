// Feeds arbitrary bytes to the diary: the first bytes name a file for the folder scan, the rest are
// one day's diary file. Besides not crashing: the scan marks a day exactly when the name is eight
// ASCII digits of a real date and ".txt"; the day's text is written back unchanged when it was not
// edited (once the codec is lossless: byte for byte), and an edit reads back as the edited text.
#include "fakes/FakeDiaryMemo.h"
#include "FuzzCommon.h"
#include "calendar/Diary.h"

namespace {

bool isDiaryName(const QString &name)
{
    if (name.size() != 12 || !name.endsWith(QStringLiteral(".txt")))
        return false;
    for (int i = 0; i < 8; ++i) {
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    }
    const int y = name.left(4).toInt(), m = name.mid(4, 2).toInt(), d = name.mid(6, 2).toInt();
    return y >= 1 && QDate(y, m, d).isValid();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt::fuzz;
    const size_t nameLen = std::min<size_t>(size, 12);
    QString name = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(nameLen));
    name.replace(u'/', u'_').replace(QChar(0), u'_');
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QStringLiteral("_");
    const QByteArray content = bytesOf(data + nameLen, size - nameLen);

    QDir root(scratch().filePath(QStringLiteral("diary")));
    root.removeRecursively();
    FUZZ_CHECK(root.mkpath(QStringLiteral("scan")) && root.mkpath(QStringLiteral("202412")));
    // Latin-1 names go to the file system as UTF-8 and come back the same.
    writeRaw(root.filePath(QStringLiteral("scan/") + name), QByteArray("x"));

    const QDate day(2024, 12, 15);
    const QString dayFile = zt::DiaryFileName(root.path(), day);
    writeRaw(dayFile, content);

    zt::DiaryStore store;
    zt::FakeDiaryMemo memo;
    store.SetDiaryMemo(&memo);
    store.SetDiaryFolder(root.path());
    FUZZ_CHECK(store.IsDiary(QStringLiteral("20241215")));
    const QString key = name.left(8);
    FUZZ_CHECK(store.IsDiary(key) == (isDiaryName(name) || key == QStringLiteral("20241215")));
    FUZZ_CHECK(store.DiaryCount() == (isDiaryName(name) && key != QStringLiteral("20241215") ? 2 : 1));

    FUZZ_CHECK(store.ReadDiary(day).status == zt::DiaryStatus::Read);
    const QString text = memo.text;
    const zt::DiaryResult unedited = store.WriteDiary(day);
    FUZZ_CHECK(unedited.ok());
    if constexpr (kLosslessCodec)
        FUZZ_CHECK(readRaw(dayFile) == content);

    memo.text = text + QStringLiteral("\n追記");
    FUZZ_CHECK(store.WriteDiary(day).status == zt::DiaryStatus::Written);
    zt::FakeDiaryMemo back;
    zt::DiaryStore again;
    again.SetDiaryMemo(&back);
    again.SetDiaryFolder(root.path());
    FUZZ_CHECK(again.ReadDiary(day).status == zt::DiaryStatus::Read);
    FUZZ_CHECK(isOddUtf16(content) || back.text == memo.text || looseStandIns(back.text) == looseStandIns(memo.text));
    return 0;
}
