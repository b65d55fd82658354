// zetto-calendar FROM TO [--holidays FILE] [--weeknomin N] [--schedules FILE [--minutes]]
//
// One line per day from FROM to TO (yyyy-mm-dd), tab-separated: the date, the holiday name (empty
// if none), the rokuyō in kanji, and the standard week number of the week holding the day as the
// day's month block labels it (the week of the Sunday on or before the day, counted in the day's
// year, with WeekNoMin N, default 3).
// With --schedules FILE a fifth column follows: the day's schedule lines of that schedule file
// (month-end days against the holidays above), joined with " | ".
// With --minutes the day lines give way to one line per minute of the range that has a start or an
// alarm answer, tab-separated: "yyyy-mm-dd hh:nn", the start-minute answer (name, open flag, URL)
// and the alarm-minute answer (name, alarm minutes, start time), as the reminder asks them.
#include "calendar/CalendarNames.h"
#include "calendar/Holidays.h"
#include "calendar/Schedules.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

using namespace zt;

namespace {

int usage()
{
    std::fputs("usage: zetto-calendar FROM TO [--holidays FILE] [--weeknomin N]"
               " [--schedules FILE [--minutes]]\n"
               "       FROM, TO: yyyy-mm-dd; N: 1 ... 7 (default 3)\n",
               stderr);
    return 2;
}

// Every minute of the day that has a start or an alarm answer.
void appendMinutes(QByteArray &out, const ScheduleStore &schedules, const QDate &d)
{
    const QByteArray day = d.toString(Qt::ISODate).toUtf8();
    const QString prefix = d.toString(QStringLiteral("yyyyMMdd"));
    for (int minute = 0; minute < 1440; ++minute) {
        const QString key = prefix + QString::asprintf("%.2d%.2d", minute / 60, minute % 60);
        int nOpen = 0, nAlarm = 0;
        QString sURL, sHHNN;
        const QString name = schedules.GetScheduleName(key, nOpen, sURL);
        const QString alarmName = schedules.GetScheduleNameAlarm(key, nAlarm, sHHNN);
        // A found alarm always sets the start time; a start answer shows in any of its fields.
        if (name.isEmpty() && nOpen == 0 && sURL.isEmpty() && sHHNN.isEmpty())
            continue;
        out += day;
        out += QString::asprintf(" %.2d:%.2d\t", minute / 60, minute % 60).toUtf8();
        out += name.toUtf8() + '\t' + QByteArray::number(nOpen) + '\t' + sURL.toUtf8() + '\t';
        out += alarmName.toUtf8() + '\t' + QByteArray::number(nAlarm) + '\t' + sHHNN.toUtf8();
        out += '\n';
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QStringList positional;
    QString holidayFile;
    QString scheduleFile;
    int weekNoMin = 3;
    bool minutes = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--holidays") && i + 1 < args.size()) {
            holidayFile = args[++i];
        } else if (a == QLatin1String("--schedules") && i + 1 < args.size()) {
            scheduleFile = args[++i];
        } else if (a == QLatin1String("--minutes")) {
            minutes = true;
        } else if (a == QLatin1String("--weeknomin") && i + 1 < args.size()) {
            bool ok = false;
            weekNoMin = args[++i].toInt(&ok);
            if (!ok || weekNoMin < 1 || weekNoMin > 7)
                return usage();
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2 || (minutes && scheduleFile.isEmpty()))
        return usage();
    const QDate from = QDate::fromString(positional[0], Qt::ISODate);
    const QDate to = QDate::fromString(positional[1], Qt::ISODate);
    if (!from.isValid() || !to.isValid() || to < from)
        return usage();

    HolidayTable holidays;
    if (!holidayFile.isEmpty() && !holidays.LoadHolidayFile(holidayFile)) {
        std::fprintf(stderr, "zetto-calendar: cannot read %s\n", qPrintable(holidayFile));
        return 1;
    }

    ScheduleStore schedules;
    schedules.SetHolidayPredicate([&holidays](const QDate &d) { return holidays.IsHoliday(d); });
    if (!scheduleFile.isEmpty()
        && (!QFileInfo(scheduleFile).isFile() || !schedules.LoadScheduleFile(scheduleFile))) {
        std::fprintf(stderr, "zetto-calendar: cannot read %s\n", qPrintable(scheduleFile));
        return 1;
    }

    QByteArray out;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (minutes) {
            appendMinutes(out, schedules, d);
        } else {
            out += d.toString(Qt::ISODate).toUtf8();
            out += '\t';
            out += holidays.GetHolidayName(d).toUtf8();
            out += '\t';
            out += RokuyouOf(d, true).toUtf8();
            out += '\t';
            out += QByteArray::number(StandardWeekNoOfDay(d, d.year(), weekNoMin));
            if (!scheduleFile.isEmpty()) {
                out += '\t';
                out += splitLines(schedules.GetScheduleList(d.year(), d.month(), d.day()))
                           .join(QStringLiteral(" | "))
                           .toUtf8();
            }
            out += '\n';
        }
        if (out.size() > (1 << 16)) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
