/*
 * Turns holiday rule lines into a table from day key to holiday name. The constructor feeds the
 * built-in lines and then the caller's lines through AddHolidayRule, which works out one date per
 * year and passes it to AddHoliday, followed by a substitute day where one is due. AddHoliday
 * settles clashes by what the day already holds, so the order in which lines arrive is part of the
 * result.
 */
#pragma once
// The holiday expansion as the program first did it: every rule expanded over every year of its
// range into one table, in rule order. Slow (lines x years) but plain; kept here only as the oracle
// that the year-at-a-time table must agree with, for every rule form.
#include "calendar/CalendarTypes.h"
#include "calendar/Holidays.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace zt::reference {

class ExpandedHolidays {
public:
    // Built-in rules with substitute holidays, then the given lines without.
    explicit ExpandedHolidays(const QStringList &userLines = {})
    {
        const QStringList &lines = HolidayTable::DefaultHolidayLines();
        for (int i = 0; i < lines.size(); ++i)
            AddHolidayRule(lines[i], true);
        // Coming last, a caller's line cannot replace an ordinary built-in name on the same day,
        // but it does push a substitute aside.
        for (const QString &line : userLines)
            AddHolidayRule(line, false);
    }

    // "key=name" for every day, in key order.
    QStringList dump() const
    {
        std::vector<std::pair<QString, QString>> all(m_names.keyValueBegin(), m_names.keyValueEnd());
        std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return CompareKeys(a.first, b.first) < 0; });
        QStringList out;
        for (const auto &[key, name] : all)
            out << key + u'=' + name;
        return out;
    }

    const QHash<QString, QString> &names() const { return m_names; }

    // The first field is "0101" for month 1, day 1, or "01w2" for the second Monday of month 1;
    // then come first year, last year and name. A line with too few fields or a bad number adds
    // nothing.
    void AddHolidayRule(const QString &sLine, bool bFurikae)
    {
        if (sLine.startsWith(QLatin1Char('/')))
            return;
        const QStringList fields = sLine.split(QLatin1Char(','));
        if (fields.size() < 4)
            return;
        const QString &f1 = fields[0];
        if (f1.size() < 4)
            return;
        qint64 month = 0, day = 0, nth = 0, first = 0, last = 0;
        if (!parseNumber(QStringView(f1).mid(0, 2), month))
            return;
        if (f1[2] == QLatin1Char('w')) {
            const QChar c = f1[3];
            if (c < QLatin1Char('1') || c > QLatin1Char('9'))
                return;
            nth = c.unicode() - '0';
            if (month < 1 || month > 12)
                return;
        } else if (!parseNumber(QStringView(f1).mid(2, 2), day)) {
            return;
        }
        if (!parseNumber(fields[1], first) || !parseNumber(fields[2], last))
            return;
        // The clamp bounds the loop below; a first year after the last still adds nothing.
        first = std::clamp<qint64>(first, 1, 9999);
        last = std::clamp<qint64>(last, 1, 9999);
        const QString &name = fields[3];
        for (int y = int(first); y <= int(last); ++y) {
            // nth is 1 to 9 for the w form and stays 0 otherwise, so it also tells the two forms
            // apart.
            const int d = nth != 0 ? HolidayTable::GetNthMonday(y, int(month), int(nth)) : int(day);
            AddHoliday(YYYYMMDDtoKey(y, int(month), d), name, y, int(month), d);
            if (bFurikae && HolidayTable::IsFurikae(y, int(month), d)) {
                const QDate next = QDate(y, int(month), d).addDays(1);
                AddHoliday(YYYYMMDDtoKey(next), QStringLiteral("振替休日"), next.year(), next.month(), next.day());
            }
        }
    }

private:
    static bool parseNumber(QStringView s, qint64 &out)
    {
        s = s.trimmed();
        if (s.isEmpty())
            return false;
        bool ok = false;
        out = s.toLongLong(&ok);
        return ok;
    }

    // An ordinary name already on the day stays. A substitute there gives way and, from 2007 on,
    // moves to the next day under the same rules: with one on 20090504, adding that day's own
    // holiday pushes it to 20090505, and adding a holiday there pushes it to 20090506. Before 2007
    // the displaced substitute is dropped.
    void AddHoliday(const QString &sKey, const QString &sName, int nYYYY, int nMM, int nDD)
    {
        QString key = sKey;
        QString name = sName;
        QDate day(nYYYY, nMM, nDD);
        int year = nYYYY;
        for (;;) {
            auto it = m_names.find(key);
            if (it == m_names.end()) {
                m_names.insert(key, name);
                return;
            }
            if (!it->startsWith(QStringLiteral("振替")))
                return;
            const QString displaced = *it;
            *it = name;
            if (year < 2007 || !day.isValid())
                return;
            day = day.addDays(1);
            year = day.year();
            key = YYYYMMDDtoKey(day);
            name = displaced;
        }
    }

    QHash<QString, QString> m_names;
};

}  // namespace zt::reference
