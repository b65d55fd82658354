#pragma once
// A small INI engine that edits a file the way a person would: a write changes one line (or adds
// one), every other line is kept exactly as it was, so comments, unknown keys, odd spacing and the
// order of sections survive. Sections and keys match without regard to ASCII case, and the first
// occurrence of a section or of a key inside it wins.
//
// Values: a plain value is stored as it is ("key=value"). A value that could not survive a plain
// line (it holds CR or LF, begins or ends with a space or tab, or is wrapped in a pair of equal
// quote marks that a reader would strip) is stored between double quotes, with "%" written as
// "%25", CR as "%0D" and LF as "%0A". Readers strip the blanks around a value and one pair of
// enclosing quotes, as Windows' profile routines do, and undo the three escapes inside double
// quotes only, so every value written before this form existed still reads as it did.
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace zt {

class IniFile {
public:
    IniFile() = default;

    // Parses decoded text; lines may end with CR, LF or CR LF.
    static IniFile fromText(const QString &text);
    // Decodes the bytes (mark, else UTF-8, else code page 932) and parses them.
    static IniFile fromBytes(const QByteArray &bytes);

    // Reads the file. A missing file gives an empty one and true; an existing file that cannot be
    // read gives false (and the caller must not write over it).
    bool load(const QString &path, bool *existed = nullptr);
    // Writes the whole file atomically (CR LF line ends, see writeEncoding()).
    WriteResult save(const QString &path) const;

    QString toText() const;     // lines joined with CR LF
    QByteArray toBytes() const; // toText() in writeEncoding()

    // The encoding the file was read in, and the one it is written in: files with a byte-order mark
    // keep theirs; everything else (UTF-8, code page 932, new files) is written as UTF-8 without a
    // mark, which holds any text the program stores.
    TextEncoding readEncoding() const { return m_readEncoding; }
    TextEncoding writeEncoding() const;

    // The decoded value, or nothing when the section or the key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &def) const;
    bool contains(const QString &section, const QString &key) const;
    // The value text as it stands in the file (blanks around it stripped, nothing decoded).
    std::optional<QString> rawValue(const QString &section, const QString &key) const;

    // Replaces the first occurrence in place, or adds the key after the last line of its section
    // (the section at the end of the file). Returns false when the file already held exactly this.
    bool setValue(const QString &section, const QString &key, const QString &value);
    // Removes the first occurrence of the key; false when there was none.
    bool removeKey(const QString &section, const QString &key);
    // Removes the first section of that name with all its lines; false when there was none.
    bool removeSection(const QString &section);

    // Section names in file order (first occurrences only), keys of a section in file order.
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    const QStringList &lines() const { return m_lines; }

    // The stored form of a value and back (see the comment at the top).
    static QString encodeValue(const QString &value);
    static QString decodeValue(const QString &raw);

private:
    struct SectionInfo {
        qsizetype header = -1;  // line of "[name]"
        qsizetype end = -1;     // one past the section's last line
        QString name;           // as written in the file
    };
    void ensureIndex() const;
    const SectionInfo *findSection(const QString &section) const;
    qsizetype findKeyLine(const QString &section, const QString &key) const;

    QStringList m_lines;
    TextEncoding m_readEncoding = TextEncoding::Utf8;

    // Lazily built lookup: folded section name -> section, folded "section\nkey" -> line.
    mutable bool m_indexValid = false;
    mutable QList<SectionInfo> m_sections;
    mutable QHash<QString, qsizetype> m_sectionIndex;
    mutable QHash<QString, qsizetype> m_keyIndex;
};

}  // namespace zt
