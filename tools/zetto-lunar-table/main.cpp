// Writes the table of lunar month starts that the rokuyō are read from.
//
//   zetto-lunar-table                 the table source (redirect to src/calendar/LunarMonthTable.inc)
//   zetto-lunar-table --close SECS    also lists, on stderr, new moons and principal terms that fall
//                                     within SECS seconds of a JST midnight
//   zetto-lunar-table --events        new moons and principal terms of 2000-2040 as
//                                     "kind<TAB>JDE<TAB>UT (ISO)<TAB>JST day", for cross-checking
#include "calendar/LunarAstronomy.h"
#include "calendar/LunarCalendar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <cstdio>

using namespace zt;

namespace {

QString utText(double jde)
{
    const double jd = lunar::JdeToJdUT(jde);
    const qint64 ms = qint64(std::llround((jd - 2440587.5) * 86400000.0));
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

void printEvents()
{
    const double from = QDate(2000, 1, 1).toJulianDay() - 0.5;
    const double to = QDate(2041, 1, 1).toJulianDay() - 0.5;
    for (int k = lunar::LunationAtOrAfter(from);; ++k) {
        const double jde = lunar::NewMoonJDE(k);
        if (jde > to)
            break;
        std::printf("newmoon\t%.6f\t%s\t%s\n", jde, qPrintable(utText(jde)),
                    qPrintable(lunar::JdeToJstDate(jde).toString(Qt::ISODate)));
    }
    double guess = from;
    for (int i = 0; i < 12 * 41 + 2; ++i) {
        const int lon = (270 + 30 * i) % 360;  // the first term of 2000 after Jan 1 is 300
        const double jde = lunar::SolarLongitudeJDE(lon, guess);
        guess = jde + 30.44;
        if (jde < from || jde > to)
            continue;
        std::printf("term%d\t%.6f\t%s\t%s\n", lon, jde, qPrintable(utText(jde)),
                    qPrintable(lunar::JdeToJstDate(jde).toString(Qt::ISODate)));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--events")) {
        printEvents();
        return 0;
    }
    double closeSeconds = 0;
    if (args.value(0) == QLatin1String("--close"))
        closeSeconds = args.value(1).toDouble();

    QString error;
    std::vector<LunarCloseCall> calls;
    const auto months = ComputeLunarMonths(RokuyouFirstDay(), RokuyouLastDay(), &error, &calls, closeSeconds);
    if (months.empty()) {
        std::fprintf(stderr, "zetto-lunar-table: %s\n", qPrintable(error));
        return 1;
    }
    for (const LunarCloseCall &c : calls) {
        std::fprintf(stderr, "%s\t%s\t%+.0f s from midnight\n", qPrintable(c.what),
                     qPrintable(c.jstDate.toString(Qt::ISODate)), c.secondsFromMidnight);
    }
    std::fputs(qPrintable(LunarMonthTableSource(months)), stdout);
    return 0;
}
