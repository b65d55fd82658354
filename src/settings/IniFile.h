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
//
// Bytes: every line the program did not change is written back exactly as it was read (its bytes,
// its encoding, its line end), so a file nobody edited is never changed and a line in another
// encoding is never spoiled. A file with a byte-order mark is read and extended in that encoding.
// Without a mark each line is detected on its own (the codec's rule, see platform/TextCodec.h): a
// line that decides alone (UTF-8 with a three-byte sequence, or valid in only one of UTF-8 and code
// page 932) is read so; the others (two-byte UTF-8 that is valid code page 932 as well, like ﾃｽﾄｱ)
// follow the file's main encoding: the encoding most lines that decided alone are in, or the
// codec's rule over the other lines when no line decided. A UTF-8 line whose text code page 932
// cannot hold (an emoji) does not count, since a write puts such a line in UTF-8 whatever the file
// is in: new lines never tip the count. Only when nothing else decides do those lines make the
// file UTF-8. A UTF-8 file with one line in code page 932 therefore reads every line right. A line valid in neither reads in the one that leaves fewer
// bytes undecoded (the main encoding on a tie), so a line a write adds never changes how it reads.
// Changed and new lines are written in the main encoding with CR LF (a file of ASCII only, or a new
// file, takes UTF-8 without a mark). When that encoding cannot hold a new line, or the file would
// read back otherwise (a new line of two-byte UTF-8 among lines that do not decide), the whole file
// becomes UTF-8 with a mark, every line's text kept: a mark makes every line read as UTF-8, so
// lines of another encoding cannot keep their bytes then. But a stand-in of an ASCII byte (the
// second byte of a code page 932 pair without a character) would read as that character under a
// mark: then the file keeps its bytes and has no mark, and the lines code page 932 cannot hold are
// written in UTF-8, if each then decides alone and every line reads back as it was.
//
// UTF-16 with an odd byte count: the stray last byte reads back only as the file's last byte, so
// what is added at the end of the file goes before the line that holds it (a key just before that
// line, a new section before that line's section). Only when that line is a section header, or
// stands before every section, is the byte split off as a line of its own that stays last: the
// line then no longer ends in its stand-in, the one text this engine changes unasked (else the
// added value, put after the stray byte, would read back shifted by a byte, or not at all).
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace zt {

class IniFile {
public:
    IniFile() = default;

    // Parses decoded text; lines may end with CR, LF or CR LF.
    static IniFile fromText(const QString &text);
    // Decodes the bytes (see the top) and parses them.
    static IniFile fromBytes(const QByteArray &bytes);

    // Reads the file. A missing file gives an empty one and true; an existing file that cannot be
    // read gives false (and the caller must not write over it).
    bool load(const QString &path, bool *existed = nullptr);
    // Writes the whole file atomically (CR LF line ends, see writeEncoding()).
    WriteResult save(const QString &path) const;

    QString toText() const;     // lines joined with CR LF
    // The file's bytes: unchanged lines as read, changed and new ones encoded (see the top).
    // Once a form was checked to read back, edits of ASCII lines to ASCII lines (a log's time
    // stamp every few seconds) skip the check: such lines decide no encoding and read the same in
    // every one, so the checked form still holds.
    QByteArray toBytes() const;
    // The same bytes, always checked (the fuzz oracle compares the two).
    QByteArray toBytesChecked() const;

    // The main encoding (see the top): the mark's, or that of most lines without one (UTF-8 for a
    // file of ASCII only). New and changed lines are written in writeEncoding(), which is the same.
    TextEncoding readEncoding() const { return m_readEncoding; }
    TextEncoding writeEncoding() const { return m_readEncoding; }
    // Some bytes of the file could not be decoded (they are kept, as stand-ins, see TextCodec.h).
    bool hadInvalidBytes() const { return m_hadInvalidBytes; }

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

    // Where the value of a key stands in toBytes(), when the key's line is one this file wrote
    // (changed or added: in the main form, ended by CR LF), holds ASCII only and the main
    // encoding writes ASCII as itself: its byte offset and length. False otherwise. A writer that
    // only ever puts other ASCII digits there may patch those bytes instead of keeping the
    // parsed file.
    bool writtenValueSpan(const QString &section, const QString &key, qsizetype *at, qsizetype *length) const;

    // The stored form of a value and back (see the comment at the top).
    static QString encodeValue(const QString &value);
    static QString decodeValue(const QString &raw);

private:
    struct SectionInfo {
        qsizetype header = -1;  // line of "[name]"
        qsizetype end = -1;     // one past the section's last line
        QString name;           // as written in the file
        mutable bool keysIndexed = false;  // its keys are in m_keyIndex
    };
    void ensureIndex() const;
    void indexKeys(const SectionInfo &s) const;
    const SectionInfo *findSection(const QString &section) const;
    qsizetype findKeyLine(const QString &section, const QString &key) const;

    enum Break : quint8 { NoBreak, Lf, Cr, CrLf };
    // Where a line added at the end of the file goes: the line count, but for a stray byte (see the
    // top). May split that byte off as a line of its own.
    qsizetype endOfFile(bool newSection);
    void insertLine(qsizetype at, const QString &text);
    void removeLines(qsizetype at, qsizetype count);
    // Changed and new lines in the main encoding; or those it cannot hold in UTF-8 (for a file
    // without a mark, whose lines are read one by one); or every line in UTF-8 with a mark.
    enum class Form { Main, Utf8WhereNeeded, WholeUtf8Bom };
    // ends: where each line's bytes end in the result (Form::Main only).
    QByteArray composeBytes(Form form, bool *lossless, QList<qsizetype> *ends = nullptr) const;
    // The cached main-form bytes brought up to date by encoding again only the lines changed in
    // place since; false when a line cannot be encoded (the caller composes the whole file).
    bool refreshComposed() const;
    void forgetComposed() const
    {
        m_composedValid = false;
        m_changedLines.clear();
    }
    bool readsBackAsWritten(const QByteArray &bytes) const;

    // An edit that may change how the other lines read: the next toBytes checks its form again.
    void editTouches(QStringView text)
    {
        m_asciiEditsOnly = m_asciiEditsOnly && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    }

    QStringList m_lines;
    QByteArray m_source;         // the bytes read, never changed: unchanged lines point into them
    QList<QByteArray> m_raw;     // per line: the bytes as read, break included; null once changed
    QList<Break> m_breaks;       // per line: the break as read (CR LF for changed and new lines)
    QByteArray m_mark;           // the byte-order mark as read
    TextEncoding m_readEncoding = TextEncoding::Utf8;
    bool m_hadInvalidBytes = false;

    // The main form was checked to read back, and every edit since replaced, added or removed
    // ASCII lines only.
    mutable bool m_mainFormChecked = false;
    mutable bool m_asciiEditsOnly = true;

    // The main-form bytes as last composed, and where each line's bytes end in them: a log that
    // moves one time stamp every few seconds then costs the encoding of that line, not of the
    // whole file. Valid while no line was added or removed; lines changed in place since are
    // listed.
    mutable QByteArray m_composed;
    mutable QList<qsizetype> m_composedEnds;
    mutable bool m_composedValid = false;
    mutable QList<qsizetype> m_changedLines;

    // Lazily built lookup: folded section name -> section, folded "section\nkey" -> line (the keys
    // of the sections looked into so far).
    mutable bool m_indexValid = false;
    mutable QList<SectionInfo> m_sections;
    mutable QHash<QString, qsizetype> m_sectionIndex;
    mutable QHash<QString, qsizetype> m_keyIndex;
};

}  // namespace zt
