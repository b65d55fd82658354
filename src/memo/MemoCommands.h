#pragma once
// Pure rules behind the memo editing commands of the main window. Texts use '\n' line breaks, as
// the memo store and the editors do.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/AtomicFile.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"

namespace zt {

// The information shown when a command has no text to work on.
QString NoSelectionMessage();  // "選択文字列がありません"

// ---- Font size buttons ----
constexpr int kDefaultMemoFontSize = 9;
// The next size up / down from the current one (points); the same size when there is no step
// (bigger at 72 and above, smaller below 9).
int FontSizeBigger(int size);
int FontSizeSmaller(int size);

// ---- Texts inserted into a memo ----
// The current date-time in the format followed by a line break (caret and last-line insertion).
QString DateTimeLine(const QString &format, const QDateTime &now);
// Separator: (break if before) + mark + (break if after).
QString SeparatorText(const QString &mark, bool before, bool after);
// What to append at the very end of the memo to add text as a new last line: a line break first
// when the memo is not empty and does not end with one, then the text (which brings its own break).
QString EndInsertionText(const QString &memoText, const QString &text);
// Status panel text: "<n> 番目のメモを表示中 [<caption>]".
QString MemoStatusText(int nCurrentMemo, const QString &tabCaption);

// ---- Open URL ----
// With a selection (non-empty): the selection trimmed; it must be one line. Without one: the
// caret's whole line, which must begin with "https://". Either way only an http or https URL with
// a host passes, cut to 1023 characters. Returns the URL to open, or an empty string when the
// command must refuse (show NoSelectionMessage()).
QString UrlToOpen(const QString &selection, const QString &caretLine);

// ---- Calculator ----
// The calculators tried in order; the first found on the PATH is started without arguments.
QStringList CalculatorPrograms();
// The program path to start, or empty when none is installed.
QString FindCalculator(IProgramLauncher &launcher);
QString NoCalculatorMessage();

// ---- File output ----
struct FileOutputResult {
    bool ok = false;
    QString error;  // for the message box
    TextEncoding used = TextEncoding::Cp932;
};
// Writes text (with CR LF breaks) as the file's whole content in the preferred encoding, or UTF-8
// with a mark when that encoding cannot hold it.
FileOutputResult WriteTextFile(const QString &path, const QString &text, TextEncoding preferred);
// Adds text as new last line(s) of an existing file: its bytes stay as they are; appended are a
// line break if the file does not end with one, then the text and CR LF, in the file's encoding.
// Refused (nothing written) when that encoding cannot hold the text. A missing or empty file is
// written as by WriteTextFile with the preferred encoding.
FileOutputResult AppendTextToFile(const QString &path, const QString &text, TextEncoding preferred);

}  // namespace zt
