/*
 * Turns dates, times and numbers into text by format patterns, with Japanese era, weekday and
 * AM/PM names built in. The date functions put a fixed date in place of an invalid one and hand
 * the pattern to a fresh Formatter, which walks it once from left to right, adding the text for a
 * run of equal letters and copying what it does not know. Two pieces of state link the letters:
 * the last letter seen decides between month and minutes, and a 12-hour flag, once set, holds for
 * the rest of that call. FormatFloat is separate and shares none of this.
 */
#include "app/FormatDateTime.h"

#include <cmath>

namespace zt {

namespace {

// Japanese eras from their first days. Meiji counts from 1868-10-23, the day the era name was
// proclaimed; earlier dates have no era (see eraOf). The abbreviated form ("g") is the era's first
// character, as Japanese calendars and forms abbreviate it (令, 平, 昭, 大, 明); the full form ("gg") is
// the whole name.
struct Era {
    int year, month, day;
    const char16_t *name;
    const char16_t *abbr;
};

// Newest first, because eraOf takes the first entry that has begun; a new era goes at the top.
constexpr Era kEras[] = {
    {2019, 5, 1, u"令和", u"令"},
    {1989, 1, 8, u"平成", u"平"},
    {1926, 12, 25, u"昭和", u"昭"},
    {1912, 7, 30, u"大正", u"大"},
    {1868, 10, 23, u"明治", u"明"},
};

// The era holding the date, or nullptr before the first one. Such dates format with an empty era
// name and the Gregorian year as era year, so nothing is invented for them.
const Era *eraOf(const QDate &d)
{
    // For 2019-04-30 the 2019-05-01 entry has not begun yet, so the next one, 平成, is returned.
    for (const Era &e : kEras) {
        if (d >= QDate(e.year, e.month, e.day))
            return &e;
    }
    return nullptr;
}

// Both name tables start with Sunday to match weekdayIndex, where Qt's 7 for Sunday becomes 0.
const char16_t *const kShortDayNames[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
const char16_t *const kLongDayNames[] = {u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                         u"木曜日", u"金曜日", u"土曜日"};

// Sunday 0 ... Saturday 6.
int weekdayIndex(const QDate &d) { return d.dayOfWeek() % 7; }

QString number(qint64 n, int minDigits)
{
    // minDigits only pads and never cuts: 5 with two digits is "05", 12 with one digit is "12".
    return QStringLiteral("%1").arg(n, minDigits, 10, QLatin1Char('0'));
}

bool startsWithCI(const QString &s, qsizetype pos, QLatin1StringView what)
{
    return pos + what.size() <= s.size()
        && QStringView(s).mid(pos, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Serves one call only: m_12hour is not reset, so a reused object would carry it into the next
// pattern.
class Formatter {
public:
    Formatter(const QDate &date, const QTime &time) : m_date(date), m_time(time) {}

    QString run(const QString &format, int depth = 0)
    {
        QString out;
        // Nested short/long date formats (ddddd, dddddd) cannot recurse further than one level.
        if (depth > 2)
            return out;
        QChar lastToken;  // last letter seen, upper case; "m" after "h" means minutes
        qsizetype i = 0;
        const qsizetype n = format.size();
        // Measures the run of one letter in either case, starting at i, and moves i behind it. The
        // argument must be upper case. The result is at least 1, so the main loop always advances.
        auto count = [&](QChar c) {
            qsizetype k = i + 1;
            while (k < n && format[k].toUpper() == c)
                ++k;
            const int c2 = int(k - i);
            i = k;
            return c2;
        };
        while (i < n) {
            const QChar starter = format[i];
            QChar token = starter;
            // Only ASCII letters are folded, so Japanese text in a pattern reaches the default
            // branch and is copied.
            if (token.unicode() >= 'a' && token.unicode() <= 'z')
                token = QChar(token.unicode() - 32);
            if (token.unicode() >= 'A' && token.unicode() <= 'Z') {
                // Separators do not touch lastToken, so in "hh:mm" the m still follows h and means
                // minutes. lastToken then becomes N, so a further m is a month again: "m/d h:m"
                // uses both meanings.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            switch (token.unicode()) {
            case 'Y': {
                const int c = count(starter.toUpper());
                // One or two letters give 24 for 2024 and 05 for 2005; three or more give the full
                // year.
                out += c <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
                break;
            }
            case 'G': {
                const int c = count(u'G');
                if (const Era *e = eraOf(m_date))
                    out += QString::fromUtf16(c == 1 ? e->abbr : e->name);
                break;
            }
            case 'E': {
                const int c = count(u'E');
                const Era *e = eraOf(m_date);
                // The era's first year is 1: 2024 gives 2024 - 2019 + 1 = 6, and April 2019 still
                // gives 2019 - 1989 + 1 = 31.
                const int y = e ? m_date.year() - e->year + 1 : m_date.year();
                out += number(y, c == 1 ? 1 : 2);
                break;
            }
            case 'M': {
                const int c = count(u'M');
                if (c <= 2)
                    out += number(m_date.month(), c);
                else
                    out += QString::number(m_date.month()) + QChar(u'月');
                break;
            }
            case 'D': {
                const int c = count(u'D');
                // The number of letters picks the form. For Wednesday 2024-05-05 + 10 days, that
                // is 2024-05-15, "d" gives 15, "ddd" gives 水, "dddd" gives 水曜日 and "ddddd" gives
                // 2024/05/15. The nested run has its own lastToken, so the outer pattern's month
                // or minute choice is not disturbed.
                if (c <= 2)
                    out += number(m_date.day(), c);
                else if (c == 3)
                    out += QString::fromUtf16(kShortDayNames[weekdayIndex(m_date)]);
                else if (c == 4)
                    out += QString::fromUtf16(kLongDayNames[weekdayIndex(m_date)]);
                else if (c == 5)
                    out += run(QStringLiteral("yyyy/mm/dd"), depth + 1);
                else
                    out += run(QStringLiteral("yyyy年m月d日"), depth + 1);
                break;
            }
            case 'H': {
                const int c = count(starter.toUpper());
                // The marker usually stands behind the hour, so the pattern is searched ahead;
                // count has already moved i past this hour, which would otherwise end the search
                // at once. At 15:05 "h:nn AM/PM" gives "3:05 PM".
                if (!m_12hour)
                    m_12hour = markerAhead(format, i);
                int h = m_time.hour();
                if (m_12hour) {
                    // Midnight shows as 12 and 13 to 23 as 1 to 11; noon stays 12.
                    if (h == 0)
                        h = 12;
                    else if (h > 12)
                        h -= 12;
                }
                out += number(h, c >= 2 ? 2 : 1);
                break;
            }
            case 'N': {
                // Counts by the letter as written: minutes may be spelled with m, and counting N
                // there would stop after one letter.
                const int c = count(starter.toUpper());
                out += number(m_time.minute(), c >= 2 ? 2 : 1);
                break;
            }
            case 'S': {
                const int c = count(u'S');
                out += number(m_time.second(), c >= 2 ? 2 : 1);
                break;
            }
            case 'Z': {
                const int c = count(u'Z');
                // Milliseconds are padded, not rounded: 7 gives "7", "07" or "007" for one to
                // three letters, and 123 stays whole even with one.
                out += number(m_time.msec(), c >= 3 ? 3 : c);
                break;
            }
            case 'A':
                appendA(format, i, out);
                break;
            case '"':
            case '\'': {
                // Quoted text is copied without its quotes.
                qsizetype k = i + 1;
                // Only the same quote character closes the text, so the other kind may stand
                // inside. Without a closing quote the rest of the pattern is copied and the loop
                // ends.
                while (k < n && format[k] != starter)
                    ++k;
                out += format.mid(i + 1, k - i - 1);
                i = k < n ? k + 1 : k;
                break;
            }
            default:
                // "/" and ":" are the Japanese date and time separators themselves.
                out += starter;
                ++i;
                break;
            }
        }
        return out;
    }

private:
    // Does an AM/PM marker follow before the next hour token (outside quotes)?
    static bool markerAhead(const QString &format, qsizetype pos)
    {
        bool quoted = false;
        for (qsizetype p = pos; p < format.size(); ++p) {
            const QChar ch = format[p];
            if (ch == u'"' || ch == u'\'') {
                quoted = !quoted;
            } else if (!quoted && (ch == u'h' || ch == u'H')) {
                // A marker beyond another hour belongs to that hour, not to this one.
                return false;
            } else if (!quoted && (ch == u'a' || ch == u'A')) {
                return startsWithCI(format, p, QLatin1StringView("AM/PM"))
                    || startsWithCI(format, p, QLatin1StringView("A/P"))
                    || startsWithCI(format, p, QLatin1StringView("AMPM"));
            }
        }
        return false;
    }

    void appendA(const QString &format, qsizetype &i, QString &out)
    {
        const bool pm = m_time.hour() >= 12;
        // The afternoon half starts three characters in, behind "AM/"; in "A/P" below it starts
        // two in.
        if (startsWithCI(format, i, QLatin1StringView("AM/PM"))) {
            // The marker keeps the case the format wrote it in.
            out += format.mid(pm ? i + 3 : i, 2);
            i += 5;
            // Set here for hours that come after the marker, as in "ampm h", where no search ahead
            // would find it.
            m_12hour = true;
        } else if (startsWithCI(format, i, QLatin1StringView("A/P"))) {
            out += format.mid(pm ? i + 2 : i, 1);
            i += 3;
            m_12hour = true;
        } else if (startsWithCI(format, i, QLatin1StringView("AMPM"))) {
            out += pm ? QString::fromUtf16(u"午後") : QString::fromUtf16(u"午前");
            i += 4;
            m_12hour = true;
        } else if (startsWithCI(format, i, QLatin1StringView("AAAA"))) {
            // Tested before the three-letter form, which would otherwise take three letters and
            // leave the fourth as plain text.
            out += QString::fromUtf16(kLongDayNames[weekdayIndex(m_date)]);
            i += 4;
        } else if (startsWithCI(format, i, QLatin1StringView("AAA"))) {
            out += QString::fromUtf16(kShortDayNames[weekdayIndex(m_date)]);
            i += 3;
        } else {
            // A lone "a" or "aa" has no meaning and is copied letter by letter.
            out += format[i];
            ++i;
        }
    }

    QDate m_date;
    QTime m_time;
    bool m_12hour = false;
};

}  // namespace

QString FormatDateTime(const QString &format, const QDateTime &dt)
{
    // An invalid value is the zero date-time, 1899-12-30 00:00.
    const QDate d = dt.isValid() ? dt.date() : QDate(1899, 12, 30);
    const QTime t = dt.isValid() ? dt.time() : QTime(0, 0);
    return Formatter(d, t).run(format);
}

QString FormatDateTime(const QString &format, const QDate &date)
{
    // Time letters in the pattern show midnight.
    return Formatter(date.isValid() ? date : QDate(1899, 12, 30), QTime(0, 0)).run(format);
}

QString FormatFloat(const QString &pattern, double value)
{
    // Pattern: optional literal prefix, digit placeholders "#"/"0" with "," for grouping and an
    // optional "." with decimals, optional literal suffix. Rounds half away from zero.
    qsizetype first = -1, last = -1;
    // Finds the first unbroken run of placeholder characters; any later run is part of the suffix.
    // In "¥#,##0円" the run is "#,##0".
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const QChar c = pattern[k];
        if (c == u'#' || c == u'0' || c == u',' || c == u'.') {
            if (first < 0)
                first = k;
            last = k;
        } else if (first >= 0) {
            break;
        }
    }
    // A pattern without placeholders, or a value that is infinite or not a number, gives back the
    // pattern itself.
    if (first < 0 || !std::isfinite(value))
        return pattern;
    const QString prefix = pattern.left(first);
    const QString body = pattern.mid(first, last - first + 1);
    const QString suffix = pattern.mid(last + 1);
    const qsizetype dot = body.indexOf(u'.');
    const QString intPart = dot < 0 ? body : body.left(dot);
    const QString fracPart = dot < 0 ? QString() : body.mid(dot + 1);
    // The place of the comma does not matter: one anywhere before the point groups all digits by
    // three.
    const bool group = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = int(fracPart.count(u'0') + fracPart.count(u'#'));

    const bool negative = value < 0;
    // Works on a whole number of the smallest decimal: with "#,##0.0#", 1234.5 becomes 123450, is
    // split into "1234" and "50", and ends as "1,234.5". Taking the absolute value first makes
    // -2.5 round like 2.5, to 3.
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, maxFrac));
    QString digits = QString::number(scaled, 'f', 0);
    // At least one digit must remain for the integer part: 0.05 with two decimals is "5", padded
    // to "005" and split into "0" and "05".
    while (digits.size() <= maxFrac)
        digits.prepend(u'0');
    QString intDigits = digits.left(digits.size() - maxFrac);
    QString fracDigits = digits.right(maxFrac);
    // Only decimals asked for with "#" may vanish; those asked for with "0" stay.
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    // Leading zeros beyond the required minimum go.
    while (intDigits.size() > minInt && intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    if (group) {
        // Going from right to left keeps the remaining positions valid, and stopping above 0
        // avoids a leading comma: "123456" becomes "123,456".
        for (qsizetype k = intDigits.size() - 3; k > 0; k -= 3)
            intDigits.insert(k, u',');
    }
    QString result = intDigits;
    // The point appears only with decimals behind it, so "0.##" shows 3 as "3". With no "0" before
    // the point, "#.##" shows 0.5 as ".5", and zero as nothing at all.
    if (!fracDigits.isEmpty())
        result += u'.' + fracDigits;
    bool allZero = true;
    for (QChar c : result)
        allZero = allZero && (c == u'0' || c == u',' || c == u'.');
    // A negative value that rounds to zero loses its sign: -0.004 with "0.00" gives "0.00".
    if (negative && !allZero)
        result.prepend(u'-');
    return prefix + result + suffix;
}

}  // namespace zt
