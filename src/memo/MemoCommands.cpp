/*
 * Works out the texts, sizes, addresses and file contents behind the memo commands, holding no
 * state and showing nothing: messages go back to the caller as strings. The calculator search asks
 * the launcher it is given, and the two file functions go through the platform's read and write
 * helpers. AppendTextToFile leaves a missing or empty file to WriteTextFile and otherwise joins
 * new bytes to the old ones.
 */
#include "memo/MemoCommands.h"

#include "app/FormatDateTime.h"
#include "platform/UrlRules.h"

namespace zt {

namespace {

// '\n', CR LF, lone CR and U+2029 become CR LF.
QString withCrLf(const QString &text)
{
    QString out;
    // Room for the added CRs: 1600 characters reserve 1700, enough for 100 lone breaks before the
    // string has to grow.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == u'\r') {
            // Skips the LF of a pair, which would otherwise come out as a second break.
            if (k + 1 < text.size() && text[k + 1] == u'\n')
                ++k;
            out += QStringLiteral("\r\n");
        } else if (c == u'\n' || c == QChar(0x2029)) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

bool allAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        // char may be signed, and a byte such as 0x82 would then compare as negative and pass for
        // ASCII.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

QString NoSelectionMessage() { return QStringLiteral("選択文字列がありません"); }

// Steps by 1 below 12 and by 2 below 28, then jumps to 36, 48 and 72: 11 gives 12, 12 gives 14, 28
// gives 36.
int FontSizeBigger(int size)
{
    if (size < 12)
        return size + 1;
    if (size < 28)
        return size + 2;
    if (size < 36)
        return 36;
    if (size < 48)
        return 48;
    if (size < 72)
        return 72;
    return size;
}

// Not an exact inverse of FontSizeBigger for sizes off its steps: 13 gives 11, and 100 gives 48
// just as 72 does. The lowest step is 9 to 8, where it stops.
int FontSizeSmaller(int size)
{
    if (size < 9)
        return size;
    if (size <= 12)
        return size - 1;
    if (size <= 28)
        return size - 2;
    if (size <= 36)
        return 28;
    if (size <= 48)
        return 36;
    return 48;
}

QString DateTimeLine(const QString &format, const QDateTime &now)
{
    return FormatDateTime(format, now) + u'\n';
}

QString SeparatorText(const QString &mark, bool before, bool after)
{
    return (before ? QStringLiteral("\n") : QString()) + mark + (after ? QStringLiteral("\n") : QString());
}

QString EndInsertionText(const QString &memoText, const QString &text)
{
    if (!memoText.isEmpty() && !memoText.endsWith(u'\n'))
        return u'\n' + text;
    return text;
}

QString MemoStatusText(int nCurrentMemo, const QString &tabCaption)
{
    return QString::number(nCurrentMemo + 1) + QStringLiteral(" 番目のメモを表示中 [") + tabCaption
        + u']';
}

QString UrlToOpen(const QString &selection, const QString &caretLine)
{
    if (!selection.isEmpty())
        return WebUrlOrEmpty(selection);
    // Without a selection only a line that plainly is an https address qualifies.
    if (!caretLine.startsWith(QLatin1StringView("https://"), Qt::CaseSensitive))
        return {};
    return WebUrlOrEmpty(caretLine);
}

QStringList CalculatorPrograms()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QString FindCalculator(IProgramLauncher &launcher)
{
    for (const QString &name : CalculatorPrograms()) {
        const QString path = launcher.find(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString NoCalculatorMessage()
{
    // The names come from the list that FindCalculator searches, so message and search stay in
    // step.
    return QStringLiteral("電卓プログラムが見つかりません。\r\n(") + CalculatorPrograms().join(QStringLiteral(", "))
        + QStringLiteral(" のいずれかをインストールしてください)");
}

FileOutputResult WriteTextFile(const QString &path, const QString &text, TextEncoding preferred)
{
    FileOutputResult r;
    // r.used receives the encoding really chosen, which may differ from preferred, and is set even
    // if the write then fails.
    const QByteArray bytes = encodeForWrite(withCrLf(text), preferred, &r.used);
    const WriteResult w = writeFileAtomic(path, bytes);
    r.ok = w.ok;
    if (!w.ok)
        r.error = writeFailureText(path, w);
    return r;
}

FileOutputResult AppendTextToFile(const QString &path, const QString &text, TextEncoding preferred)
{
    const ReadResult in = readFile(path);
    const QByteArray &old = in.bytes;
    // An existing file that could not be read must not come this way, or its content would be
    // replaced; it is refused below. The '\n' added here becomes CR LF in WriteTextFile.
    if (!in.exists || (in.ok && old.isEmpty()))
        return WriteTextFile(path, text + u'\n', preferred);
    FileOutputResult r;
    if (!in.ok) {
        r.error = readFailureText(path, in);
        return r;
    }
    const DecodedText d = decodeText(old);
    TextEncoding enc = d.encoding;
    // A lone CR at the end also counts as a break. A file "a" given "b" becomes "a", CR LF, "b",
    // CR LF.
    const bool needsBreak = !d.text.isEmpty() && !d.text.endsWith(u'\n') && !d.text.endsWith(u'\r');
    const QString added = (needsBreak ? QStringLiteral("\r\n") : QString()) + withCrLf(text)
        + QStringLiteral("\r\n");
    // Checked before anything is written, so a refusal leaves the file untouched.
    if (!canEncode(added, enc)) {
        // A file of plain ASCII is also UTF-8: UTF-8 bytes keep it readable as one encoding.
        if (enc == TextEncoding::Cp932 && allAscii(old)) {
            enc = TextEncoding::Utf8;
        } else {
            r.error = QStringLiteral("選択文字列に、ファイルの文字コード(%1)で表せない文字があります。\r\n"
                                     "ファイル出力を中止しました。")
                          .arg(QString::fromLatin1(encodingName(enc)));
            return r;
        }
    }
    QByteArray bytes = encodeText(added, enc);
    bytes.remove(0, byteOrderMark(enc).size());  // the file already has its mark
    r.used = enc;
    // The old bytes are joined as read, not encoded again from d.text, so even bytes that did not
    // decode stay unchanged.
    const WriteResult w = writeFileAtomic(path, old + bytes);
    r.ok = w.ok;
    if (!w.ok)
        r.error = writeFailureText(path, w);
    return r;
}

}  // namespace zt
