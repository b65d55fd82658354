#pragma once
// The program's date-time format language. Every format setting and fixed format goes through it:
// yyyy year; m/mm month (minutes right after an hour); d/dd day; aaa/aaaa Japanese weekday name
// (月 / 月曜日); g/gg era name and e/ee year of the Japanese era; h/hh hour; n/nn minute; s/ss
// second; zzz milliseconds; AM/PM, am/pm, A/P, AMPM switch to the 12-hour clock; "/" and ":" are the
// date and time separators; other characters are copied.
#include <QDateTime>
#include <QString>

namespace zt {

QString FormatDateTime(const QString &format, const QDateTime &dt);
QString FormatDateTime(const QString &format, const QDate &date);

// The number patterns used by the program ("#,##0": thousands grouped with commas).
QString FormatFloat(const QString &pattern, double value);

}  // namespace zt
