// Feeds arbitrary bytes to a reference slot as its file, with stored positions taken from the
// first twelve bytes. Besides not crashing: the file is never written, every line of the file is
// in the text (one line break per line end, whatever its kind), the stored position lands inside
// the text, and a position saved for the text comes back as it was.
#include "FuzzCommon.h"
#include "memo/RefFiles.h"

#include <QHash>
#include <cstring>

namespace {

class MapSettings : public zt::IMemoSettings {
public:
    QHash<int, qint32> ints;
    QHash<int, QString> strings;
    qint32 readInteger(int nNo) override { return ints.value(nNo, 0); }
    QString readString(int nNo) override { return strings.value(nNo); }
    bool readFont(int, zt::FontSpec &) override { return true; }
    bool writeInteger(int nNo, qint32 n) override { return ints.insert(nNo, n), true; }
    bool writeString(int nNo, const QString &s) override { return strings.insert(nNo, s), true; }
    bool writeFont(int, const zt::FontSpec &) override { return true; }
};

qint32 int32At(const uint8_t *data, size_t size, size_t k)
{
    qint32 v = 0;
    if (size >= (k + 1) * 4)
        memcpy(&v, data + k * 4, 4);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt;
    using namespace zt::fuzz;
    const qint32 first = int32At(data, size, 0), start = int32At(data, size, 1), length = int32At(data, size, 2);
    const size_t skip = size >= 12 ? 12 : size;
    const QByteArray bytes = bytesOf(data + skip, size - skip);
    const QString path = scratch().filePath(QStringLiteral("reference.txt"));
    writeRaw(path, bytes);

    MapSettings settings;
    settings.strings[REG_RefFileName01 + 3] = path;
    settings.ints[REG_RefScrollPos + 3] = first;
    settings.ints[REG_RefSelStart + 3] = start;
    settings.ints[REG_RefSelLength + 3] = length;
    RefFileSet files(&settings);
    files.ReadStoredNames();
    FUZZ_CHECK(files.isOpen(3));
    const RefFileText r = files.Open(3, path);
    FUZZ_CHECK(r.ok);
    FUZZ_CHECK(readRaw(path) == bytes);

    // Every line is kept: the decoded file's line ends, each one break.
    const QString decoded = decodeText(bytes).text;
    FUZZ_CHECK(!r.text.contains(u'\r') && !r.text.contains(QChar(0x2029)));
    qsizetype breaks = 0;
    for (qsizetype k = 0; k < decoded.size(); ++k) {
        const QChar c = decoded[k];
        if (c == u'\n' || c == QChar(0x2029) || (c == u'\r' && (k + 1 >= decoded.size() || decoded[k + 1] != u'\n')))
            ++breaks;
    }
    FUZZ_CHECK(r.text.count(u'\n') == breaks);
    FUZZ_CHECK(r.text.size() == decoded.size() - decoded.count(QStringLiteral("\r\n")));

    const MemoPosition p = files.StoredPosition(3, r.text);
    FUZZ_CHECK(p.firstLine >= 0 && p.firstLine <= r.text.size());
    FUZZ_CHECK(p.selStart >= 0 && p.selLength >= 0 && p.selStart + p.selLength <= r.text.size());

    // Saved and read back: the same position.
    files.SavePosition(3, r.text, p);
    FUZZ_CHECK(files.StoredPosition(3, r.text) == p);
    return 0;
}
