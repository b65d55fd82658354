// Feeds arbitrary bytes to the holiday reader as Holiday.dat, through LoadHolidayFile. Besides not
// crashing or hanging: every line is kept, the built-in holidays stay, and every well-formed rule
// puts a holiday on its day in its first and last year. The rules check neither that the day exists
// (0230 or 8529 are legal, they simply never show) nor anything else beyond the syntax, so neither
// does this.
#include "FuzzCommon.h"
#include "calendar/Holidays.h"

#include <QRegularExpression>

namespace {

QString keyOf(int y, int m, int d) { return QString::asprintf("%04d%02d%02d", y, m, d); }

// Well-formed by construction: two-digit month, day or "wN", plain year numbers in range.
void checkRule(const zt::HolidayTable &t, const QString &line)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d\\d)(\\d\\d|w[1-9]),(\\d{1,4}),(\\d{1,4}),"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return;
    const int month = m.captured(1).toInt();
    const int first = m.captured(3).toInt();
    const int last = m.captured(4).toInt();
    if (first < 1 || last > 9999 || first > last)
        return;
    const bool nth = m.captured(2).startsWith(u'w');
    if (nth && (month < 1 || month > 12))
        return;
    for (const int y : {first, last}) {
        const int day = nth ? zt::HolidayTable::GetNthMonday(y, month, m.captured(2).mid(1).toInt())
                            : m.captured(2).toInt();
        FUZZ_CHECK(t.IsHoliday(keyOf(y, month, day)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zt::fuzz;
    const QByteArray bytes = bytesOf(data, size);
    const QString path = scratch().filePath(QStringLiteral("Holiday.dat"));
    writeRaw(path, bytes);

    zt::HolidayTable table;
    FUZZ_CHECK(table.LoadHolidayFile(path));
    const QStringList lines = zt::splitLines(zt::decodeText(bytes).text);
    FUZZ_CHECK(table.HolidayDatas() == lines);
    FUZZ_CHECK(table.GetHolidayName(QStringLiteral("20240101")) == QStringLiteral("元日"));
    FUZZ_CHECK(table.GetHolidayName(QStringLiteral("20241104")) == QStringLiteral("振替休日")
               || table.IsHoliday(QStringLiteral("20241104")));
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), 64); ++i)
        checkRule(table, lines[i]);

    // Saving sorts the lines; a file already in order keeps its bytes once the codec is lossless.
    QStringList sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    FUZZ_CHECK(table.SaveHolidayFile().ok);
    if (isOddUtf16(bytes))
        return 0;
    if constexpr (kLosslessCodec) {
        if (sorted == lines)
            FUZZ_CHECK(readRaw(path) == bytes);
    }
    zt::HolidayTable again;
    FUZZ_CHECK(again.LoadHolidayFile(path));
    FUZZ_CHECK(again.HolidayDatas() == sorted);
    return 0;
}
