#include "calendar/LunarCalendar.h"

#include "calendar/LunarAstronomy.h"

#include <QStringList>

#include <cmath>
#include <cstdint>

namespace zt {

namespace {

const LunarMonthStart kGeneratedTable[] = {
#include "calendar/LunarMonthTable.inc"
};

// 2033–2034: two months hold two principal terms each, so the rule of one term per month cannot
// number them; this is the numbering Japanese almanacs settled on.
struct Fixed {
    int y, m, d, month;
    bool leap;
};
constexpr Fixed kFixed2033[] = {
    {2033, 8, 25, 8, false},  {2033, 9, 23, 9, false}, {2033, 10, 23, 10, false}, {2033, 11, 22, 11, false},
    {2033, 12, 22, 11, true}, {2034, 1, 20, 12, false}, {2034, 2, 19, 1, false},
};

// Month of the principal term at a longitude (a multiple of 30): 330 → 1, 0 → 2, ... 300 → 12.
int monthOfTerm(int longitude)
{
    return (longitude / 30 + 1) % 12 + 1;
}

double jdeOfDate(const QDate &d)
{
    return double(d.toJulianDay()) - 0.5;  // 0h of the day, near enough for a search start
}

void noteCloseCall(std::vector<LunarCloseCall> *calls, double limit, const QString &what, double jde)
{
    if (!calls)
        return;
    const double s = lunar::JdeToJstSecondsOfDay(jde);
    const QDate day = lunar::JdeToJstDate(jde);
    if (s < limit)
        calls->push_back({what, day, s});
    else if (86400.0 - s < limit)
        calls->push_back({what, day, s - 86400.0});
}

}  // namespace

std::vector<LunarMonthStart> ComputeLunarMonths(const QDate &from, const QDate &to, QString *error,
                                                std::vector<LunarCloseCall> *closeCalls, double closeSeconds)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::vector<LunarMonthStart>();
    };
    if (!from.isValid() || !to.isValid() || to < from || from.daysTo(to) > 200 * 366)
        return fail(QStringLiteral("bad range"));

    // Start well before `from` so the first month we keep has a known number.
    const double startJde = jdeOfDate(from.addDays(-400));
    const double endJde = jdeOfDate(to.addDays(70));

    // New-moon days.
    std::vector<QDate> starts;
    for (int k = lunar::LunationAtOrAfter(startJde);; ++k) {
        const double jde = lunar::NewMoonJDE(k);
        if (jde > endJde)
            break;
        noteCloseCall(closeCalls, closeSeconds, QStringLiteral("new moon"), jde);
        starts.push_back(lunar::JdeToJstDate(jde));
    }

    // Principal-term days with their month numbers.
    struct TermDay {
        QDate day;
        int month;
    };
    std::vector<TermDay> terms;
    {
        int lon = int(std::ceil(lunar::SunApparentLongitude(startJde) / 30.0)) * 30 % 360;
        double guess = startJde;
        for (;;) {
            const double now = lunar::SunApparentLongitude(guess);
            const double ahead = std::fmod(lon - now + 360.0, 360.0);
            const double jde = lunar::SolarLongitudeJDE(lon, guess + ahead * 365.2422 / 360.0);
            if (jde > endJde)
                break;
            noteCloseCall(closeCalls, closeSeconds, QStringLiteral("term %1").arg(lon), jde);
            terms.push_back({lunar::JdeToJstDate(jde), monthOfTerm(lon)});
            lon = (lon + 30) % 360;
            guess = jde + 1;
        }
    }

    // Number every complete month.
    std::vector<LunarMonthStart> months;
    size_t t = 0;
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const QDate first = starts[i];
        const QDate next = starts[i + 1];
        while (t < terms.size() && terms[t].day < first)
            ++t;
        std::vector<int> held;
        for (size_t u = t; u < terms.size() && terms[u].day < next; ++u)
            held.push_back(terms[u].month);

        LunarMonthStart m;
        m.first = first;
        const QDate fixedFrom(kFixed2033[0].y, kFixed2033[0].m, kFixed2033[0].d);
        const Fixed &lastFixed = kFixed2033[std::size(kFixed2033) - 1];
        const QDate fixedTo(lastFixed.y, lastFixed.m, lastFixed.d);
        if (first >= fixedFrom && first <= fixedTo) {
            const Fixed *hit = nullptr;
            for (const Fixed &f : kFixed2033) {
                if (QDate(f.y, f.m, f.d) == first)
                    hit = &f;
            }
            if (!hit)
                return fail(QStringLiteral("new moon day %1 is not one of the fixed 2033-2034 months")
                                .arg(first.toString(Qt::ISODate)));
            m.month = hit->month;
            m.leap = hit->leap;
        } else if (held.size() == 1) {
            m.month = held[0];
        } else if (held.empty()) {
            if (months.empty())
                continue;  // number unknown yet: the range starts early enough to drop it
            m.month = months.back().month;
            m.leap = true;
        } else {
            return fail(QStringLiteral("month from %1 holds %2 principal terms")
                            .arg(first.toString(Qt::ISODate))
                            .arg(held.size()));
        }
        if (!months.empty()) {
            const LunarMonthStart &prev = months.back();
            const bool ok = m.leap ? m.month == prev.month : m.month == prev.month % 12 + 1;
            if (!ok)
                return fail(QStringLiteral("month from %1 numbered %2 after %3")
                                .arg(first.toString(Qt::ISODate))
                                .arg(m.month)
                                .arg(prev.month));
        }
        months.push_back(m);
    }

    // Keep the months holding [from, to] and the one after.
    std::vector<LunarMonthStart> out;
    for (size_t i = 0; i + 1 < months.size(); ++i) {
        if (months[i + 1].first <= from)
            continue;
        out.push_back(months[i]);
        if (months[i + 1].first > to) {
            out.push_back(months[i + 1]);
            return out;
        }
    }
    return fail(QStringLiteral("range not covered"));
}

QString LunarMonthTableSource(const std::vector<LunarMonthStart> &months)
{
    QStringList lines;
    lines << QStringLiteral("// Generated by tools/zetto-lunar-table from the astronomy in LunarAstronomy.cpp.")
          << QStringLiteral("// Do not edit: regenerate with  build/bin/zetto-lunar-table > src/calendar/LunarMonthTable.inc")
          << QStringLiteral("// {first day, month, leap}; the last entry only ends the range.");
    for (const LunarMonthStart &m : months) {
        lines << QString::asprintf("{QDate(%d, %d, %d), %d, %s},", m.first.year(), m.first.month(), m.first.day(),
                                   m.month, m.leap ? "true" : "false");
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

const std::vector<LunarMonthStart> &LunarMonthTable()
{
    static const std::vector<LunarMonthStart> table(std::begin(kGeneratedTable), std::end(kGeneratedTable));
    return table;
}

bool LunarDateOf(const QDate &d, int &month, int &day, bool &leap)
{
    const auto &table = LunarMonthTable();
    if (table.size() < 2 || !d.isValid() || d < table.front().first || d >= table.back().first)
        return false;
    // Last month start on or before d.
    auto it = std::upper_bound(table.begin(), table.end() - 1, d,
                               [](const QDate &x, const LunarMonthStart &m) { return x < m.first; });
    const LunarMonthStart &m = *(it - 1);
    month = m.month;
    leap = m.leap;
    day = int(m.first.daysTo(d)) + 1;
    return true;
}

namespace {

// One byte per day of the rokuyō range, built once from the month table.
struct RokuyouDays {
    std::vector<std::uint8_t> index;
    qint64 firstJd = 0;
    RokuyouDays()
    {
        firstJd = RokuyouFirstDay().toJulianDay();
        const qint64 n = RokuyouFirstDay().daysTo(RokuyouLastDay()) + 1;
        index.assign(size_t(n), 6);
        for (qint64 i = 0; i < n; ++i) {
            int month, day;
            bool leap;
            if (LunarDateOf(QDate::fromJulianDay(firstJd + i), month, day, leap))
                index[size_t(i)] = std::uint8_t((month + day - 2) % 6);
        }
    }
};

}  // namespace

int RokuyouIndex(const QDate &d)
{
    static const RokuyouDays days;
    if (!d.isValid())
        return 6;
    const qint64 i = d.toJulianDay() - days.firstJd;
    if (i < 0 || i >= qint64(days.index.size()))
        return 6;
    return days.index[size_t(i)];
}

}  // namespace zt
