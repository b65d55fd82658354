// Feeds arbitrary bytes to the settings store as zetto.ini. Besides not crashing: every setting of
// the catalog reads as its kind allows (texts cut to the limit but never inside a surrogate pair,
// font styles of four bits), the memo positions restored from the file always lie inside their
// memo's text, and a value written reads back exactly while every other setting keeps its value.
#include "FuzzCommon.h"
#include "memo/MemoStore.h"
#include "settings/ZTIniFile.h"

namespace {

class StoreSettings : public zt::IMemoSettings {
public:
    explicit StoreSettings(zt::SettingsStore &s) : m(s) {}
    qint32 readInteger(int n) override { return m.ReadSettingInteger(n); }
    QString readString(int n) override { return m.ReadSettingString(n); }
    bool readFont(int n, zt::FontSpec &f) override { return m.ReadSettingFont(n, f); }
    bool writeInteger(int n, qint32 v) override { return m.WriteSettingInteger(n, v); }
    bool writeString(int n, const QString &s) override { return m.WriteSettingString(n, s); }
    bool writeFont(int n, const zt::FontSpec &f) override { return m.WriteSettingFont(n, f); }

private:
    zt::SettingsStore &m;
};

struct Snapshot {
    QList<qint32> ints;
    QStringList strings;
    QList<zt::FontSpec> fonts;
    bool operator==(const Snapshot &) const = default;
};

constexpr int kLastSetting = 460;  // past the end of the catalog: those numbers read as nothing

Snapshot readAll(zt::SettingsStore &store, int skip)
{
    Snapshot s;
    for (int n = -1; n <= kLastSetting; ++n) {
        zt::SettingDef def;
        const bool known = zt::LookupSetting(n, def);
        if (n == skip)
            continue;
        s.ints << store.ReadSettingInteger(n);
        const QString text = store.ReadSettingString(n);
        FUZZ_CHECK(text.size() <= zt::kSettingTextMax);
        FUZZ_CHECK(text.isEmpty() || !text.back().isHighSurrogate());
        FUZZ_CHECK(known || text.isEmpty());
        s.strings << text;
        zt::FontSpec f;
        const bool isFont = store.ReadSettingFont(n, f);
        FUZZ_CHECK(isFont == (known && def.nKind == zt::skFont));
        FUZZ_CHECK(f.style >= 0 && f.style <= 15);
        FUZZ_CHECK(f.name.size() <= zt::kSettingTextMax);
        s.fonts << f;
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt::fuzz;
    const QByteArray bytes = bytesOf(data, size);
    const QString path = scratch().filePath(QStringLiteral("zetto.ini"));
    writeRaw(path, bytes);
    makeOld(path);
    zt::SettingsStore store(path);
    const Snapshot before = readAll(store, -2);

    // Positions: memos of a few shapes (empty, one line, CR LF counted twice, a surrogate pair).
    {
        StoreSettings adapter(store);
        zt::MemoStore memos(&adapter);
        const QStringList shapes = {QString(), QStringLiteral("a"), QStringLiteral("ab\ncd\n\nef"),
                                    QStringLiteral("😀x\n"), QString(300, u'z')};
        for (int i = 0; i < zt::kMemoSlots; ++i)
            memos.setText(i, shapes[i % shapes.size()]);
        memos.RestoreMemoPositions();
        for (int i = 0; i < zt::kMemoSlots; ++i) {
            const zt::MemoPosition p = memos.position(i);
            const qsizetype len = memos.text(i).size();
            FUZZ_CHECK(p.firstLine >= 0 && p.selStart >= 0 && p.selLength >= 0);
            FUZZ_CHECK(p.selStart + qint64(p.selLength) <= len);
        }
    }

    // One write of each kind, chosen by the input, reads back; nothing else changes.
    const int pick = size ? int(data[0]) + int(data[size - 1]) * 2 : 0;
    const int n = 1 + pick % 453;
    zt::SettingDef def;
    if (!zt::LookupSetting(n, def))
        return 0;
    const QString value = QString::fromUtf8(bytes.right(40));
    bool wrote = false;
    if (def.nKind == zt::skInteger) {
        const qint32 v = size >= 4 ? qint32(quint32(data[0]) << 24 | quint32(data[1]) << 16
                                            | quint32(data[2]) << 8 | data[3])
                                   : -1;
        wrote = store.WriteSettingInteger(n, v);
        FUZZ_CHECK(!wrote || store.ReadSettingInteger(n) == v);
    } else if (def.nKind == zt::skString) {
        wrote = store.WriteSettingString(n, value);
        FUZZ_CHECK(!wrote || store.ReadSettingString(n) == value.left(zt::kSettingTextMax)
                   || value.size() > zt::kSettingTextMax);
    } else if (def.nKind == zt::skFont) {
        zt::FontSpec f{qint32(pick * 7919), value, pick % 72, pick % 16};
        wrote = store.WriteSettingFont(n, f);
        zt::FontSpec back;
        FUZZ_CHECK(!wrote || (store.ReadSettingFont(n, back) && back == f));
    }
    if (wrote) {
        makeOld(path);
        const Snapshot after = readAll(store, n);
        Snapshot beforeSkip = before;
        const int index = n + 1;  // readAll starts at -1
        beforeSkip.ints.removeAt(index);
        beforeSkip.strings.removeAt(index);
        beforeSkip.fonts.removeAt(index);
        FUZZ_CHECK(after == beforeSkip);
    }
    return 0;
}
