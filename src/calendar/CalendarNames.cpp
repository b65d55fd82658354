/*
 * Supplies the calendar's names and week numbers from plain indexes and dates. Name lookups answer
 * an index out of range with dashes instead of failing. The standard week count works from the
 * Sunday that starts a week and the year it is counted in, while GetWeekNoFrom counts from a start
 * day of the caller's choice.
 */
#include "calendar/CalendarNames.h"

#include "calendar/CalendarTypes.h"
#include "calendar/LunarCalendar.h"

#include <algorithm>

namespace zt {

namespace {

const char16_t *const kRokuyouKanji[] = {u"先勝", u"友引", u"先負", u"仏滅", u"大安", u"赤口"};
const char16_t *const kRokuyouKana[] = {u"せんしょう", u"ともびき", u"さきまけ", u"ぶつめつ", u"たいあん", u"じゃっこう"};

const char16_t *const kMonthKanji[] = {u"睦月", u"如月", u"弥生", u"卯月", u"皐月", u"水無月",
                                       u"文月", u"葉月", u"長月", u"神無月", u"霜月", u"師走"};
const char16_t *const kMonthKana[] = {u"むつき", u"きさらぎ", u"やよい", u"うつき", u"さつき", u"みなづき",
                                      u"ふつき", u"はつき", u"ながつき", u"かんなづき", u"しもつき", u"しわす"};

const char16_t *const kWeekJapanese[] = {u"日曜", u"月曜", u"火曜", u"水曜", u"木曜", u"金曜", u"土曜"};
const char *const kWeekEnglish[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A day of a month, clamped to the month's length.
QDate clampedDate(int y, int m, int d)
{
    m = std::clamp(m, 1, 12);
    d = std::clamp(d, 1, DaysInMonth(y, m));
    return QDate(y, m, d);
}

}  // namespace

QString RokuyouName(int nIndex, bool bKanji)
{
    // Shared texts: every painted cell asks, so no new string each time.
    static const struct Names {
        QString kanji[7], kana[7];
        Names()
        {
            for (int i = 0; i < 6; ++i) {
                kanji[i] = QString::fromUtf16(kRokuyouKanji[i]);
                kana[i] = QString::fromUtf16(kRokuyouKana[i]);
            }
            kanji[6] = kana[6] = QStringLiteral("----");
        }
    } names;
    // Out-of-range indexes share the seventh entry, which holds the dashes.
    if (nIndex < 0 || nIndex > 5)
        nIndex = 6;
    return bKanji ? names.kanji[nIndex] : names.kana[nIndex];
}

QString RokuyouOf(const QDate &d, bool bKanji)
{
    return RokuyouName(RokuyouIndex(d), bKanji);
}

QString GetMonthName(int nMonth, bool bKanji)
{
    if (nMonth < 1 || nMonth > 12)
        return QStringLiteral("----");
    return QString::fromUtf16(bKanji ? kMonthKanji[nMonth - 1] : kMonthKana[nMonth - 1]);
}

QString WeekdayName(int nWeek, bool bJapanese, bool bShort)
{
    QString name;
    if (nWeek < 0 || nWeek > 6)
        name = bJapanese ? QStringLiteral("----") : QStringLiteral("------");
    else
        name = bJapanese ? QString::fromUtf16(kWeekJapanese[nWeek]) : QString::fromLatin1(kWeekEnglish[nWeek]);
    if (bShort)
        return (nWeek < 0 || nWeek > 6) ? QStringLiteral("--") : name.left(bJapanese ? 1 : 2);
    return name;
}

// Take Sunday, December 31, 2023 counted in 2024. With a minimum of 4 days, (-1 + 14 - 4) / 7 = 1,
// so it starts week 1. With a minimum of 7, (-1 + 14 - 7) / 7 = 0, and the count is redone in
// 2023: (364 + 7) / 7 = 53.
int StandardWeekNo(const QDate &sunday, int nYYYY, int nWeekNoMin)
{
    const int minDays = std::clamp(nWeekNoMin, 1, 7);
    // Whole-day differences; the sum is never negative for a Sunday within a week of the year,
    // and a non-positive result falls back to the year before in any case.
    auto weeks = [&](int year) {
        const qint64 diff = QDate(year, 1, 1).daysTo(sunday) + 14 - minDays;
        return int(diff / 7);  // truncating, as the week count has always been taken
    };
    int w = weeks(nYYYY);
    if (w <= 0)
        w = weeks(nYYYY - 1);
    return w;
}

int StandardWeekNoOfDay(const QDate &day, int nYYYY, int nWeekNoMin)
{
    const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
    return StandardWeekNo(sunday, nYYYY, nWeekNoMin);
}

int GetWeekNoFrom(int nYYYYStart, int nMMStart, int nDDStart, int nYYYY, int nMM, int nDD)
{
    const QDate day(nYYYY, nMM, nDD);
    // An impossible date gives 0, a number no real week gets.
    if (!day.isValid())
        return 0;
    QDate start = clampedDate(nYYYYStart, nMMStart, nDDStart);
    // A start later in the year than the day belongs to the year before: for March 15, 2024 and a
    // start of April 1, counting begins on April 1, 2023. The day is clamped afresh, as February
    // 29 does not exist in each year.
    if (start > day)
        start = clampedDate(nYYYYStart - 1, nMMStart, nDDStart);
    const qint64 n = start.daysTo(day);
    // Adding the start's weekday aligns the count to Sundays. From Monday, April 1, 2024 (weekday
    // 2), Saturday the 6th gives (5 + 2 + 6) / 7 = 1 and Sunday the 7th gives (6 + 2 + 6) / 7 = 2.
    return int((n + DayOfWeekSun1(start) + 6) / 7);
}

}  // namespace zt
