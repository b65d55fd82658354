#pragma once
// The Japanese lunisolar calendar (kyūreki) as far as the rokuyō need it.
//
// Rules: days are reckoned in Japan Standard Time; a month begins on the day holding the instant of
// the new moon; a month holding one principal solar term (the Sun's apparent longitude a multiple
// of 30°) takes that term's number (330° → 1, 0° → 2, ... 270° → 11, 300° → 12); a month holding
// none is a leap month repeating the number before it. Around 2033–2034, where two months hold two
// terms each, the months are numbered by the fixed choice that Japanese almanacs publish (see
// kFixed2033 in LunarCalendar.cpp).
//
// The calendar reads a table of month starts generated from the astronomy (LunarMonthTable.inc,
// written by tools/zetto-lunar-table); a test regenerates it and compares.
#include <QDate>
#include <QString>

#include <vector>

namespace zt {

struct LunarMonthStart {
    QDate first;     // first day of the month (JST)
    int month = 0;   // 1 ... 12
    bool leap = false;
    bool operator==(const LunarMonthStart &) const = default;
};

// An instant close to a JST midnight, found while computing; for the generator's report.
struct LunarCloseCall {
    QString what;     // "new moon" or "term 330" etc.
    QDate jstDate;    // the day it falls on
    double secondsFromMidnight = 0;  // signed: negative = before the midnight that starts jstDate+1
};

// Months computed from the astronomy: every month that holds a day of [from, to], plus the month
// after the last one (its first day ends the range). Empty with *error set when the rules cannot
// number a month (a month with two terms outside the fixed period, or numbering that does not
// advance by one).
std::vector<LunarMonthStart> ComputeLunarMonths(const QDate &from, const QDate &to, QString *error = nullptr,
                                                std::vector<LunarCloseCall> *closeCalls = nullptr,
                                                double closeSeconds = 0);

// C++ source text of a generated table (the content of LunarMonthTable.inc).
QString LunarMonthTableSource(const std::vector<LunarMonthStart> &months);

// The generated table compiled into the program.
const std::vector<LunarMonthStart> &LunarMonthTable();

// The days the rokuyō are given for.
inline QDate RokuyouFirstDay() { return QDate(2001, 1, 1); }
inline QDate RokuyouLastDay() { return QDate(2039, 12, 31); }

// Lunar month and day of a date of the table's range; false outside it.
bool LunarDateOf(const QDate &d, int &month, int &day, bool &leap);

// Rokuyō index 0 (先勝) ... 5 (赤口) of a day from 2001-01-01 to 2039-12-31, 6 outside. A table
// lookup: cheap enough for every painted cell.
int RokuyouIndex(const QDate &d);

}  // namespace zt
