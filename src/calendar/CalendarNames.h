#pragma once
// Calendar vocabulary computed from a date alone: rokuyō, old month names, weekday names and week
// numbers.
#include <QDate>
#include <QString>

namespace zt {

// Rokuyō name of an index 0 (先勝) ... 5 (赤口); 6 and anything else give "----".
QString RokuyouName(int nIndex, bool bKanji);
// Rokuyō name of a day: "----" outside 2001-01-01 ... 2039-12-31.
QString RokuyouOf(const QDate &d, bool bKanji);

// Old month name of month 1 ... 12 ("睦月" ... "師走" / "むつき" ...); "----" otherwise.
QString GetMonthName(int nMonth, bool bKanji);

// Weekday name of 0 = Sunday ... 6 = Saturday: "日曜" / "Sunday". The short form is the first
// character of the Japanese name and the first two of the English one. Other numbers give the
// dash text ("----" / "------", short "--").
QString WeekdayName(int nWeek, bool bJapanese, bool bShort);

// Standard week number of the Sunday-to-Saturday week starting on sunday, counted in year nYYYY:
// week 1 is the first week holding at least nWeekNoMin (1 ... 7) days of the year; days before it
// belong to the last week of the year before.
int StandardWeekNo(const QDate &sunday, int nYYYY, int nWeekNoMin);
// The week number a month block of year nYYYY shows for the week holding the day: the week of the
// Sunday on or before the day, counted in nYYYY.
int StandardWeekNoOfDay(const QDate &day, int nYYYY, int nWeekNoMin);

// Week number counted from a start day (month/day of the start year, or of the year before when
// that lies after the labelled day). Week 1 is the (possibly partial) Sunday-to-Saturday week that
// holds the start. A start day past the month's end (April 31) counts as the month's last day.
int GetWeekNoFrom(int nYYYYStart, int nMMStart, int nDDStart, int nYYYY, int nMM, int nDD);

}  // namespace zt
