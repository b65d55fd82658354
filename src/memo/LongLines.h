#pragma once
// A line of some megabytes is laid out again as a whole at every change of it, which makes each
// typed key cost seconds. The memo editor therefore shows such a line as several consecutive
// blocks ("chunks"); the breaks between them are soft: they are no part of the memo's text. These
// are the rules for where a line is cut, how the editor's text is joined again, and how a
// position or a line number of the memo maps to the editor's and back. Qt6::Core only.
#include <QList>
#include <QString>
#include <QStringView>

namespace zt::LongLines {

// A line longer than this is shown in chunks; a shorter one is left whole.
inline constexpr qsizetype kSplitAbove = 4096;
// The most characters a chunk holds when a line is cut.
inline constexpr qsizetype kChunk = 512;

// Where a line of `line.size()` characters is cut into chunks of at most `chunk` characters:
// the offsets of the cuts, ascending, each strictly inside the line. A cut never falls between
// the two halves of a surrogate pair (that chunk is one shorter). A line of at most `splitAbove`
// characters is not cut at all.
QList<qsizetype> cutsOf(QStringView line, qsizetype splitAbove = kSplitAbove, qsizetype chunk = kChunk);

// The lines of a text as Qt's text cursor breaks it into blocks when it inserts it: at '\n',
// "\r\n", '\r', U+2029 and Qt's frame marks. Views into `text`; one more line than breaks.
QList<QStringView> blockLines(QStringView text);

// The editor's text for a memo text: the lines joined with '\n', a long line cut into chunks
// that are joined with '\n' too; softBlocks are the (ascending) numbers of the blocks that
// begin after a soft break.
struct Display {
    QString text;
    QList<int> softBlocks;
};
Display displayOf(QStringView memoText, qsizetype splitAbove = kSplitAbove, qsizetype chunk = kChunk);

// The memo text back from the editor's text: `editorText` with the characters at the ascending
// positions `softBreaks` (the separators of soft breaks) left out.
QString withoutSoftBreaks(QStringView editorText, const QList<int> &softBreaks);

// Positions. softBreaks: ascending editor positions of the soft separators. An editor position
// right before or right after a soft separator is the same memo position; a memo position there
// maps to the end of the earlier chunk.
int memoPosition(int editorPos, const QList<int> &softBreaks);
int editorPosition(int memoPos, const QList<int> &softBreaks);

// Line numbers. softBlocks: ascending numbers of the editor blocks that begin after a soft
// break. A block is part of the memo line its first chunk begins; a memo line maps to the block
// of its first chunk.
int memoLine(int editorBlock, const QList<int> &softBlocks);
int editorBlock(int memoLine, const QList<int> &softBlocks);

}  // namespace zt::LongLines
