// Feeds arbitrary bytes to the holiday rule reader. Besides not crashing or hanging: every day the
// rules put in the table is a real date of the years 1 ... 9999 with an eight-digit key, and the
// keys stay in order.
#include "calendar/Holidays.h"
#include "platform/TextCodec.h"

#include <QDate>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, int line = __builtin_LINE())
{
    if (!ok) {
        fprintf(stderr, "fuzz_holiday.cpp:%d: check failed\n", line);
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = zt::splitLines(zt::decodeText(bytes).text);
    zt::HolidayTable table;
    // A long year range on every line is legal but slow; a few lines keep the runs fast.
    const int n = std::min<int>(int(lines.size()), 8);
    for (int i = 0; i < n; ++i)
        table.AddHolidayRule(i, lines[i], true);
    const auto &t = table.Holidays();
    t.Sort();
    QString previous;
    for (qsizetype i = 0; i < t.Count(); ++i) {
        const QString &key = t.KeyAt(i);
        check(key.size() == 8);
        const QDate d = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
        check(d.isValid() && d.year() >= 1 && d.year() <= 9999);
        check(previous.isEmpty() || QString::compare(previous, key, Qt::CaseInsensitive) < 0);
        previous = key;
    }
    return 0;
}
