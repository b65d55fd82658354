#include "memo/LongLines.h"

#include <algorithm>

namespace zt::LongLines {

QList<qsizetype> cutsOf(QStringView line, qsizetype splitAbove, qsizetype chunk)
{
    QList<qsizetype> cuts;
    const qsizetype n = line.size();
    if (n <= splitAbove || chunk < 2)
        return cuts;
    qsizetype at = 0;
    while (n - at > chunk) {
        qsizetype cut = at + chunk;
        if (line[cut].isLowSurrogate() && line[cut - 1].isHighSurrogate())
            --cut;
        cuts.append(cut);
        at = cut;
    }
    return cuts;
}

namespace {
bool isBlockBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0)
           || c == QChar(0xfdd1);
}
}  // namespace

QList<QStringView> blockLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!isBlockBreak(c))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

Display displayOf(QStringView memoText, qsizetype splitAbove, qsizetype chunk)
{
    Display d;
    if (memoText.size() <= splitAbove) {
        d.text = memoText.toString();
        return d;
    }
    const QList<QStringView> lines = blockLines(memoText);
    bool anyLong = false;
    for (QStringView l : lines)
        anyLong = anyLong || l.size() > splitAbove;
    if (!anyLong) {
        d.text = memoText.toString();
        return d;
    }
    d.text.reserve(memoText.size() + memoText.size() / qMax<qsizetype>(chunk, 1) + 1);
    int block = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            d.text += u'\n';
            ++block;
        }
        const QStringView l = lines[i];
        qsizetype at = 0;
        for (qsizetype cut : cutsOf(l, splitAbove, chunk)) {
            d.text += l.mid(at, cut - at);
            d.text += u'\n';
            d.softBlocks.append(++block);
            at = cut;
        }
        d.text += l.mid(at);
    }
    return d;
}

QString withoutSoftBreaks(QStringView editorText, const QList<int> &softBreaks)
{
    if (softBreaks.isEmpty())
        return editorText.toString();
    QString out;
    out.reserve(editorText.size() - softBreaks.size());
    qsizetype at = 0;
    for (int p : softBreaks) {
        if (p < at || p >= editorText.size())
            continue;
        out += editorText.mid(at, p - at);
        at = p + 1;
    }
    out += editorText.mid(at);
    return out;
}

int memoPosition(int editorPos, const QList<int> &softBreaks)
{
    // Separators before the position, a separator right at it included when the position is
    // after it.
    const auto before = std::lower_bound(softBreaks.begin(), softBreaks.end(), editorPos);
    return editorPos - int(before - softBreaks.begin());
}

namespace {

// How many entries i of the ascending list have list[i] - i - shift below value. list[i] - i is
// ascending too, so this is a binary search.
int countBelow(const QList<int> &list, int shift, int value)
{
    int lo = 0, hi = int(list.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (list[mid] - mid - shift < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

}  // namespace

int editorPosition(int memoPos, const QList<int> &softBreaks)
{
    // The i-th soft separator sits at memo position softBreaks[i] - i; every one at a memo
    // position below memoPos lies before it in the editor.
    return memoPos + countBelow(softBreaks, 0, memoPos);
}

int memoLine(int editorBlock, const QList<int> &softBlocks)
{
    const auto upto = std::upper_bound(softBlocks.begin(), softBlocks.end(), editorBlock);
    return editorBlock - int(upto - softBlocks.begin());
}

int editorBlock(int memoLine, const QList<int> &softBlocks)
{
    // The i-th soft block continues memo line softBlocks[i] - i - 1; every one continuing a line
    // before memoLine lies before that line's first block.
    return memoLine + countBelow(softBlocks, 1, memoLine);
}

}  // namespace zt::LongLines
