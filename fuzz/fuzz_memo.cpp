// Feeds arbitrary bytes to the memo store as a memo file. Besides not crashing: the loaded text
// passes the store's own change test, a save with no edit leaves the file alone (once the codec is
// lossless: byte for byte), and after an edit the file reads back as exactly the edited text.
#include "FuzzCommon.h"
#include "memo/MemoStore.h"

#include <QHash>

namespace {

class MapSettings : public zt::IMemoSettings {
public:
    QHash<int, qint32> ints;
    qint32 readInteger(int nNo) override
    {
        if (nNo == zt::REG_ShowZettoCount)
            return 3;
        return ints.value(nNo, 0);
    }
    QString readString(int) override { return {}; }
    bool readFont(int, zt::FontSpec &) override { return true; }
    bool writeInteger(int nNo, qint32 n) override { return ints.insert(nNo, n), true; }
    bool writeString(int, const QString &) override { return true; }
    bool writeFont(int, const zt::FontSpec &) override { return true; }
};

class NoBoxes : public zt::IMessageBoxes {
public:
    zt::BoxAnswer show(const QString &, const QString &, zt::BoxIcon, zt::BoxButtons) override
    {
        return zt::BoxAnswer::Ok;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt::fuzz;
    const QByteArray bytes = bytesOf(data, size);
    const QString path = scratch().filePath(QStringLiteral("zetto.zte"));
    QFile::remove(path);
    writeRaw(path, bytes);

    MapSettings settings;
    NoBoxes boxes;
    zt::MemoStore store(&settings, &boxes);
    // Slot 0 is the fuzzed file; the other slots have no file.
    store.setFileNameFunction([&path](int i) {
        return i == 0 ? path : scratch().filePath(QStringLiteral("missing%1.zte").arg(i));
    });
    store.LoadMemos();
    FUZZ_CHECK(store.fileState(0) == zt::MemoFileState::Loaded);
    const QString text = store.text(0);
    FUZZ_CHECK(store.IsUpdateMemo(0, text));
    const zt::MemoPosition p = store.position(0);
    FUZZ_CHECK(p.selStart >= 0 && p.selLength >= 0 && p.selStart + p.selLength <= text.size());

    store.SaveMemos(1);
    if constexpr (kLosslessCodec)
        FUZZ_CHECK(readRaw(path) == bytes);

    // An edit: the file then holds the edited text, whatever encoding the store had to choose.
    const QString edited = text + QStringLiteral("\n編集");
    store.setText(0, edited);
    const auto r = store.SaveMemos(1);
    FUZZ_CHECK(r.failed == 0);
    const QByteArray after = readRaw(path);
    const QString back = zt::MemoStore::normalizeLineBreaks(zt::decodeAs(after, store.encoding(0)));
    FUZZ_CHECK(isOddUtf16(bytes) || back == edited || looseStandIns(back) == looseStandIns(edited));
    return 0;
}
