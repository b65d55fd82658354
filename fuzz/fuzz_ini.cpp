// Feeds arbitrary bytes to the INI engine as a settings file. Besides not crashing, one edit must
// read back exactly after a rewrite and leave every other value and section as it was. Once the
// codec is lossless, an unedited file gives back its own bytes and an edit that adds a section
// keeps every byte of the file before it.
#include "FuzzCommon.h"
#include "settings/IniFile.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = zt::fuzz::bytesOf(data, size);
    const zt::IniFile ini = zt::IniFile::fromBytes(bytes);
    const QString section = QStringLiteral("Fuzz");
    const QString key = QStringLiteral("Key");

    const QStringList sections = ini.sections();
    QList<std::pair<QString, QString>> before;  // (section + '\n' + key, value) of the other keys
    for (const QString &s : sections) {
        for (const QString &k : ini.keys(s)) {
            if (s.compare(section, Qt::CaseInsensitive) == 0 && k.compare(key, Qt::CaseInsensitive) == 0)
                continue;
            before.append({s + u'\n' + k, ini.value(s, k).value_or(QString())});
        }
    }

    // The value is taken from the input too, so line breaks, quotes and blanks all show up.
    const QString value = QString::fromUtf8(bytes.right(48));
    zt::IniFile edited = ini;
    edited.setValue(section, key, value);
    const QByteArray editedBytes = edited.toBytes();
    const zt::IniFile back = zt::IniFile::fromBytes(editedBytes);
    {
        // ASCII edits of a file just read skip the read-back check: they must give the bytes
        // the check gives.
        zt::IniFile fresh = ini;
        fresh.setValue(section, QStringLiteral("Stamp"), QString::number(size));
        if (!sections.isEmpty() && !ini.keys(sections.first()).isEmpty())
            fresh.setValue(sections.first(), ini.keys(sections.first()).first(), QStringLiteral("2"));
        FUZZ_CHECK(fresh.toBytes() == fresh.toBytesChecked());
    }
    {
        // Later edits of ASCII lines skip the read-back check (a log's time stamps): they must
        // give the bytes the check gives, over the file's own lines too.
        zt::IniFile later = edited;
        later.setValue(section, QStringLiteral("Stamp"), QString::number(size));
        FUZZ_CHECK(later.toBytes() == later.toBytesChecked());
        for (const QString &s : sections) {
            const QStringList keys = ini.keys(s);
            if (!keys.isEmpty())
                later.setValue(s, keys.first(), QStringLiteral("1"));
        }
        FUZZ_CHECK(later.toBytes() == later.toBytesChecked());
    }

    if (zt::fuzz::isOddUtf16(bytes))
        return 0;
    // A private-use character of the stand-in range in a new value is written as the byte it
    // stands for (the codec's rule), so such a value is only required to be there.
    const bool standInsInValue = std::any_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.unicode() >= 0xF700 && c.unicode() <= 0xF7FF;
    });
    FUZZ_CHECK(standInsInValue ? back.value(section, key).has_value()
                               : back.value(section, key) == std::optional<QString>(value));
    const bool hadSection = ini.sections().contains(section, Qt::CaseInsensitive);
    FUZZ_CHECK(back.sections().size() == sections.size() + (hadSection ? 0 : 1));
    for (const auto &[where, v] : before) {
        const qsizetype nl = where.indexOf(u'\n');
        std::optional<QString> got = back.value(where.left(nl), where.mid(nl + 1));
        // The same trade-off reaches section and key names: find them by their loose form.
        const auto loose = [](const QString &a, const QString &b) {
            return zt::fuzz::looseStandIns(a).compare(zt::fuzz::looseStandIns(b), Qt::CaseInsensitive) == 0;
        };
        for (const QString &s : back.sections()) {
            for (const QString &k : back.keys(s)) {
                if (!got && loose(s, where.left(nl)) && loose(k, where.mid(nl + 1)))
                    got = back.value(s, k);
            }
        }
        // When no mixed form reads back, the whole file becomes UTF-8 with a mark, where a kept
        // stand-in of an ASCII byte reads as that character (the codec's trade-off); every other
        // value reads as it did.
        const bool asciiStandInRead = got && zt::fuzz::looseStandIns(*got) == zt::fuzz::looseStandIns(v);
        FUZZ_CHECK(got == std::optional<QString>(v) || asciiStandInRead);
    }

    if constexpr (zt::fuzz::kLosslessCodec) {
        FUZZ_CHECK(ini.toBytes() == bytes);
        const QByteArray mark("\xEF\xBB\xBF");
        // (A value the file's encoding cannot hold turns the whole file into UTF-8 with a mark.)
        if (!hadSection && (bytes.startsWith(mark) || !editedBytes.startsWith(mark))) {
            // The new section goes at the end: every whole line before it keeps its bytes.
            const qsizetype lastBreak = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
            FUZZ_CHECK(editedBytes.startsWith(bytes.left(lastBreak + 1)));
        }
    }
    return 0;
}
