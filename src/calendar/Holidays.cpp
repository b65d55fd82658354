#include "calendar/Holidays.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/Clock.h"

namespace zt {

namespace {

const QString kFurikaeName = QStringLiteral("振替休日");

struct EquinoxRule {
    const char *mmdd;
    int first, last;
};

// Equinox days and the citizen's holidays between two holidays, year by year as announced.
constexpr EquinoxRule kVernal[] = {
    {"0321", 1950, 1959}, {"0320", 1960, 1960}, {"0321", 1961, 1963}, {"0320", 1964, 1964},
    {"0321", 1965, 1967}, {"0320", 1968, 1968}, {"0321", 1969, 1971}, {"0320", 1972, 1972},
    {"0321", 1973, 1975}, {"0320", 1976, 1976}, {"0321", 1977, 1979}, {"0320", 1980, 1980},
    {"0321", 1981, 1983}, {"0320", 1984, 1984}, {"0321", 1985, 1987}, {"0320", 1988, 1988},
    {"0321", 1989, 1991}, {"0320", 1992, 1993}, {"0321", 1994, 1995}, {"0320", 1996, 1997},
    {"0321", 1998, 1999}, {"0320", 2000, 2001}, {"0321", 2002, 2003}, {"0320", 2004, 2005},
    {"0321", 2006, 2007}, {"0320", 2008, 2009}, {"0321", 2010, 2011}, {"0320", 2012, 2013},
    {"0321", 2014, 2015}, {"0320", 2016, 2017}, {"0321", 2018, 2019}, {"0320", 2020, 2021},
    {"0321", 2022, 2023}, {"0320", 2024, 2026}, {"0321", 2027, 2027}, {"0320", 2028, 2030},
    {"0321", 2031, 2031}, {"0320", 2032, 2034}, {"0321", 2035, 2035}, {"0320", 2036, 2038},
    {"0321", 2039, 2039}, {"0320", 2040, 2042}, {"0321", 2043, 2043}, {"0320", 2044, 2046},
    {"0321", 2047, 2047}, {"0320", 2048, 2050}, {"0321", 2051, 2051}, {"0320", 2052, 2054},
    {"0321", 2055, 2055}, {"0320", 2056, 2095}, {"0319", 2096, 2096}, {"0320", 2097, 2100},
    {"0321", 2101, 2103}, {"0320", 2104, 2104},
};
constexpr EquinoxRule kAutumnal[] = {
    {"0923", 1950, 1950}, {"0924", 1951, 1951}, {"0923", 1952, 1954}, {"0924", 1955, 1955},
    {"0923", 1956, 1958}, {"0924", 1959, 1959}, {"0923", 1960, 1962}, {"0924", 1963, 1963},
    {"0923", 1964, 1966}, {"0924", 1967, 1967}, {"0923", 1968, 1970}, {"0924", 1971, 1971},
    {"0923", 1972, 1974}, {"0924", 1975, 1975}, {"0923", 1976, 1978}, {"0924", 1979, 1979},
    {"0923", 1980, 2011}, {"0922", 2012, 2012}, {"0923", 2013, 2015}, {"0922", 2016, 2016},
    {"0923", 2017, 2019}, {"0922", 2020, 2020}, {"0923", 2021, 2023}, {"0922", 2024, 2024},
    {"0923", 2025, 2027}, {"0922", 2028, 2028}, {"0923", 2029, 2031}, {"0922", 2032, 2032},
    {"0923", 2033, 2035}, {"0922", 2036, 2036}, {"0923", 2037, 2039}, {"0922", 2040, 2040},
    {"0923", 2041, 2043}, {"0922", 2044, 2045}, {"0923", 2046, 2047}, {"0922", 2048, 2049},
    {"0923", 2050, 2051}, {"0922", 2052, 2053}, {"0923", 2054, 2055}, {"0922", 2056, 2057},
    {"0923", 2058, 2059}, {"0922", 2060, 2061}, {"0923", 2062, 2063}, {"0922", 2064, 2065},
    {"0923", 2066, 2067}, {"0922", 2068, 2069}, {"0923", 2070, 2071}, {"0922", 2072, 2073},
    {"0923", 2074, 2075}, {"0922", 2076, 2078}, {"0923", 2079, 2079}, {"0922", 2080, 2082},
    {"0923", 2083, 2083}, {"0922", 2084, 2086}, {"0923", 2087, 2087}, {"0922", 2088, 2090},
    {"0923", 2091, 2091}, {"0922", 2092, 2094}, {"0923", 2095, 2095}, {"0922", 2096, 2098},
    {"0923", 2099, 2102}, {"0924", 2103, 2103}, {"0923", 2104, 2106},
};
constexpr EquinoxRule kCitizens[] = {
    {"0922", 2009, 2009}, {"0922", 2015, 2015}, {"0922", 2026, 2026}, {"0921", 2032, 2032},
    {"0922", 2037, 2037}, {"0922", 2043, 2043}, {"0921", 2049, 2049}, {"0922", 2054, 2054},
    {"0921", 2060, 2060}, {"0922", 2071, 2071}, {"0921", 2077, 2077}, {"0921", 2088, 2088},
    {"0921", 2094, 2094}, {"0922", 2099, 2099},
};

QStringList buildDefaultLines()
{
    QStringList lines = {
        QStringLiteral("//  1973以降祝日が日曜日と重なるときに月曜日を休日とする"),
        QStringLiteral("0101,1948,2100,元日"),
        QStringLiteral("0115,1948,1999,成人の日"),
        QStringLiteral("01w2,2000,2100,成人の日"),
        QStringLiteral("0211,1966,2100,建国記念の日"),
        QStringLiteral("0429,1948,1988,天皇誕生日"),
        QStringLiteral("0429,1989,2006,みどりの日"),
        QStringLiteral("0429,2007,2100,昭和の日"),
        QStringLiteral("0503,1948,2100,憲法記念日"),
        QStringLiteral("0504,1985,2006,国民の休日"),
        QStringLiteral("0504,2007,2100,みどりの日"),
        QStringLiteral("0505,1948,2100,こどもの日"),
        QStringLiteral("0720,1996,2000,海の日"),
        QStringLiteral("07w3,2001,2019,海の日"),
        QStringLiteral("0915,1966,2000,敬老の日"),
        QStringLiteral("09w3,2001,2100,敬老の日"),
        QStringLiteral("0923,2004,2004,秋分の日"),
        QStringLiteral("1010,1966,1999,体育の日"),
        QStringLiteral("10w2,2000,2019,体育の日"),
        QStringLiteral("1103,1948,2100,文化の日"),
        QStringLiteral("1123,1948,2100,勤労感謝の日"),
        QStringLiteral("1223,1989,2018,天皇誕生日"),
        QStringLiteral("0410,1959,1959,皇太子・明仁親王の結婚の儀"),
        QStringLiteral("0224,1989,1989,昭和天皇の大喪の礼"),
        QStringLiteral("1112,1990,1990,即位礼正殿の儀"),
        QStringLiteral("0609,1993,1993,皇太子・徳仁親王の結婚の儀"),
        QStringLiteral("0501,2019,2019,天皇の即位"),
        QStringLiteral("1022,2019,2019,即位礼正殿の儀"),
        QStringLiteral("0223,2020,2100,天皇誕生日"),
        QStringLiteral("0811,2016,2019,山の日"),
        QStringLiteral("0810,2020,2020,山の日"),
        QStringLiteral("0808,2021,2021,山の日"),
        QStringLiteral("0811,2022,2100,山の日"),
        QStringLiteral("0723,2020,2020,海の日"),
        QStringLiteral("0722,2021,2021,海の日"),
        QStringLiteral("07w3,2022,2100,海の日"),
        QStringLiteral("0724,2020,2020,スポーツの日"),
        QStringLiteral("0723,2021,2021,スポーツの日"),
        QStringLiteral("10w2,2022,2100,スポーツの日"),
    };
    auto append = [&lines](const auto &rules, const QString &name) {
        for (const EquinoxRule &r : rules)
            lines << QStringLiteral("%1,%2,%3,%4").arg(QLatin1String(r.mmdd)).arg(r.first).arg(r.last).arg(name);
    };
    append(kVernal, QStringLiteral("春分の日"));
    append(kAutumnal, QStringLiteral("秋分の日"));
    append(kCitizens, QStringLiteral("国民の休日"));
    return lines;
}

// A decimal number of the rule syntax; surrounding blanks are allowed.
bool parseNumber(QStringView s, qint64 &out)
{
    s = s.trimmed();
    if (s.isEmpty())
        return false;
    bool ok = false;
    out = s.toLongLong(&ok);
    return ok;
}

}  // namespace

namespace {

constexpr int kNoName = -1;
constexpr int kFurikaeId = -2;  // the name "振替休日"
// Before this year a substitute holiday that gives way is dropped; from it on it moves to the next day.
constexpr int kFirstMovingYear = 2007;

bool startsWithFurikae(const QString &name)
{
    return name.startsWith(QStringLiteral("振替"));
}

constexpr int kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Day of the year (0-based) of a real date, or -1 when the date does not exist.
int dayOfYear(bool leap, int month, int day)
{
    if (month < 1 || month > 12 || day < 1)
        return -1;
    const int extra = leap && month == 2 ? 1 : 0;
    if (day > kMonthDays[month - 1] + extra)
        return -1;
    return kMonthStart[month - 1] + (leap && month > 2 ? 1 : 0) + day - 1;
}

// The moment of one expansion step in rule order: every year of a rule before the next rule, and
// in each year the day itself before its substitute day.
qint64 momentOf(int rule, int year, int substitute)
{
    return (qint64(rule) << 16) | (qint64(year) << 1) | substitute;
}

// A key's year: keys are "yyyy" + month + day, the month and day two digits each ("%.2d", so three
// characters when negative); only a real date can lie beyond the year 9999. *digits receives the
// key's value when it is all digits (0 otherwise).
int yearOfKey(const QString &key, qint64 *digits)
{
    qint64 value = 0;
    bool allDigits = key.size() >= 8 && key.size() <= 12;
    for (QChar c : key) {
        if (c < u'0' || c > u'9') {
            allDigits = false;
            break;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    *digits = allDigits ? value : 0;
    if (allDigits)
        return int(value / 10000);
    bool ok = false;
    const int y = QStringView(key).left(4).toInt(&ok);
    return ok ? y : 0;
}

}  // namespace

struct HolidayTable::Rule {
    int month = 0;
    int day = 0;
    int nth = 0;  // not 0: the nth Monday of the month
    int first = 0, last = 0;
    QString name;
    bool furikae = false;        // gets substitute holidays when it falls on a Sunday
    bool givesWay = false;       // its name begins with 振替

    int dayIn(int y) const { return nth != 0 ? GetNthMonday(y, month, nth) : day; }
};

// A chain of substitute holidays that ran past the 31st of December: the name it carries on into
// the 1st of January, and the moment (in rule order) of the step that set it going.
struct HolidayTable::Carry {
    qint64 moment;
    int name;
};

struct HolidayTable::Year {
    std::array<int, 366> days;     // name id by day of the year
    QHash<QString, int> oddDays;   // keys of days that do not exist, such as "20240230"
    std::vector<Carry> carriesOut;
};

HolidayTable::HolidayTable()
{
    SetDefaultHolidays();
}

HolidayTable::~HolidayTable() = default;

const QStringList &HolidayTable::DefaultHolidayLines()
{
    static const QStringList lines = buildDefaultLines();
    return lines;
}

void HolidayTable::rulesChanged()
{
    mYears.clear();
    mAll.reset();
}

void HolidayTable::ClearHolidays()
{
    mRules.clear();
    mChainRules.clear();
    rulesChanged();
}

void HolidayTable::SetDefaultHolidays()
{
    const QStringList &lines = DefaultHolidayLines();
    for (int i = 0; i < lines.size(); ++i)
        AddHolidayRule(i, lines[i], true);
}

bool HolidayTable::LoadHolidayFile(const QString &sFileName)
{
    ClearHolidays();
    SetDefaultHolidays();
    const ReadResult read = readFile(sFileName);
    msReadError = read.ok ? QString() : read.error;
    if (!read.exists || !read.ok) {
        // Missing: remembered, so one made by another program before a save is kept.
        if (read.ok && (sFileName == mFile.path || !mFile.known))
            mFile = KnownFile{sFileName, {}, FileStamp::missing(), true};
        return false;
    }
    KnownFile file;
    file.path = sFileName;
    file.remember(read.bytes);
    const DecodedText decoded = decodeText(read.bytes);
    if (decoded.hadInvalidBytes)
        mNotices.undecodable(sFileName);
    mFile = file;
    msFileNameHoliday = sFileName;
    msHolidayDatas = splitLines(decoded.text);
    mFileEncoding = decoded.encoding;
    mRules.reserve(mRules.size() + size_t(msHolidayDatas.size()));
    for (int i = 0; i < msHolidayDatas.size(); ++i)
        AddHolidayRule(i, msHolidayDatas[i], false);
    return true;
}

WriteResult HolidayTable::SaveHolidayFile()
{
    if (msFileNameHoliday.isEmpty())
        return WriteResult{true, QString()};
    std::stable_sort(msHolidayDatas.begin(), msHolidayDatas.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    if (mFile.path != msFileNameHoliday || !mFile.known)
        mFile = KnownFile{msFileNameHoliday, {}, FileStamp::missing(), true};
    TextEncoding used = mFileEncoding;
    const QByteArray bytes = bytesForLines(mFile.bytes, msHolidayDatas, mFileEncoding, &used);
    // A file another program changed since it was read is kept beside ours.
    const GuardedWrite g = writeGuarded(mFile, bytes, clock().now());
    if (!g.outsideCopy.isEmpty())
        mNotices.kept(msFileNameHoliday, g.outsideCopy);
    if (g.write.ok)
        mFileEncoding = used;
    return g.write;
}

void HolidayTable::AddHolidayRule(int nLine, const QString &sLine, bool bFurikae)
{
    Q_UNUSED(nLine);
    if (sLine.startsWith(QLatin1Char('/')))
        return;
    // Fields split at every comma; text after a fourth comma is ignored.
    QStringView fields[4];
    qsizetype from = 0;
    for (int f = 0; f < 4; ++f) {
        const qsizetype comma = sLine.indexOf(QLatin1Char(','), from);
        if (comma < 0 && f < 3)
            return;
        fields[f] = QStringView(sLine).mid(from, (comma < 0 ? sLine.size() : comma) - from);
        from = comma + 1;
    }
    const QStringView f1 = fields[0];
    if (f1.size() < 4)
        return;
    qint64 month = 0, day = 0, nth = 0, first = 0, last = 0;
    if (!parseNumber(f1.mid(0, 2), month))
        return;
    if (f1[2] == QLatin1Char('w')) {
        const QChar c = f1[3];
        if (c < QLatin1Char('1') || c > QLatin1Char('9'))
            return;  // "w0" or no digit: no day is meant
        nth = c.unicode() - '0';
        if (month < 1 || month > 12)
            return;
    } else if (!parseNumber(f1.mid(2, 2), day)) {
        return;
    }
    if (!parseNumber(fields[1], first) || !parseNumber(fields[2], last))
        return;
    // Hand-edited ranges such as 1 ... 2147483647 stay within the years a calendar shows.
    first = std::clamp<qint64>(first, 1, 9999);
    last = std::clamp<qint64>(last, 1, 9999);
    if (last < first)
        return;
    Rule r;
    r.month = int(month);
    r.day = int(day);
    r.nth = int(nth);
    r.first = int(first);
    r.last = int(last);
    r.name = fields[3].toString();
    r.furikae = bFurikae;
    r.givesWay = startsWithFurikae(r.name);
    if (r.furikae || r.givesWay)
        mChainRules.push_back(int(mRules.size()));
    mRules.push_back(std::move(r));
    rulesChanged();
}

const QString &HolidayTable::nameOf(int id) const
{
    static const QString none;
    if (id == kFurikaeId)
        return kFurikaeName;
    return id >= 0 ? mRules[size_t(id)].name : none;
}

// The latest year before nYYYY (from 2007 on) in which a chain of substitute holidays can start, or
// 0: a year in which some rule can put a name beginning with 振替 on a day.
int HolidayTable::latestChainStartBefore(int nYYYY) const
{
    int latest = 0;
    for (int i : mChainRules) {
        const Rule &r = mRules[size_t(i)];
        // A substitute day of the 31st of December lies in the next year.
        const int last = std::min(r.last + (r.furikae ? 1 : 0), nYYYY - 1);
        if (last >= std::max(r.first, kFirstMovingYear))
            latest = std::max(latest, last);
    }
    return latest;
}

const HolidayTable::Year &HolidayTable::year(int nYYYY) const
{
    auto it = mYears.find(nYYYY);
    if (it != mYears.end())
        return *it->second;
    // The earlier years whose chains may reach this one, worked out first, earliest first.
    std::vector<int> before;
    for (int y = nYYYY;;) {
        y = latestChainStartBefore(y);
        if (y == 0 || mYears.count(y))
            break;
        before.push_back(y);
    }
    for (auto b = before.rbegin(); b != before.rend(); ++b)
        workOut(*b);
    workOut(nYYYY);
    return *mYears.at(nYYYY);
}

// The years from the latest one where a chain can start up to nYYYY - 1 are known: hands the chains
// that reach the 1st of January of nYYYY on through the years between (which start none of their
// own), then expands nYYYY.
void HolidayTable::workOut(int nYYYY) const
{
    std::vector<Carry> incoming;
    if (const int start = latestChainStartBefore(nYYYY); start != 0) {
        incoming = mYears.at(start)->carriesOut;
        for (int y = start + 1; y < nYYYY && !incoming.empty(); ++y) {
            auto it = mYears.find(y);
            if (it == mYears.end())
                it = mYears.emplace(y, expand(y, incoming)).first;
            incoming = it->second->carriesOut;
        }
    }
    mYears[nYYYY] = expand(nYYYY, incoming);
}

// Every rule's step for one year, in rule order, with the chains that ran in from the year before
// taken at their moments.
std::unique_ptr<HolidayTable::Year> HolidayTable::expand(int X, const std::vector<Carry> &incoming) const
{
    auto result = std::make_unique<Year>();
    Year &yr = *result;
    yr.days.fill(kNoName);
    const bool leap = QDate::isLeapYear(X);
    const int daysInYear = leap ? 366 : 365;
    const bool moving = X >= kFirstMovingYear;
    auto givesWay = [this](int id) { return id == kFurikaeId || (id >= 0 && mRules[size_t(id)].givesWay); };

    // Puts a name on a day. A substitute holiday there gives way and, from 2007, moves to the next
    // day, and on while that day holds one too; past the 31st of December it goes to the next year.
    auto put = [&](int doy, int name, qint64 moment) {
        for (;;) {
            int &current = yr.days[size_t(doy)];
            if (current == kNoName) {
                current = name;
                return;
            }
            if (!givesWay(current))
                return;  // the earlier name stays
            const int displaced = current;
            current = name;
            if (!moving)
                return;
            name = displaced;
            if (++doy == daysInYear) {
                yr.carriesOut.push_back({moment, name});
                return;
            }
        }
    };
    // A day that does not exist keeps its key; nothing moves on from it.
    auto putOdd = [&](int month, int day, int name) {
        const QString key = YYYYMMDDtoKey(X, month, day);
        auto it = yr.oddDays.find(key);
        if (it == yr.oddDays.end())
            yr.oddDays.insert(key, name);
        else if (givesWay(*it))
            *it = name;
    };
    size_t nextCarry = 0;
    auto carriesBefore = [&](qint64 moment) {
        for (; nextCarry < incoming.size() && incoming[nextCarry].moment < moment; ++nextCarry)
            put(0, incoming[nextCarry].name, incoming[nextCarry].moment);
    };

    const int jan1 = QDate(X, 1, 1).dayOfWeek();  // Monday 1 ... Sunday 7
    auto isSunday = [jan1](int doy) { return (jan1 - 1 + doy) % 7 == 6; };
    const bool substitutes = X >= 1973;
    // A Sunday the 31st of December last year gives a substitute holiday on the 1st of January.
    const bool lastYearEndsOnSunday = X - 1 >= 1973 && QDate(X - 1, 12, 31).dayOfWeek() == 7;

    for (size_t i = 0; i < mRules.size(); ++i) {
        const Rule &r = mRules[i];
        if (r.furikae && lastYearEndsOnSunday && r.month == 12 && r.first <= X - 1 && X - 1 <= r.last
            && r.dayIn(X - 1) == 31) {
            const qint64 moment = momentOf(int(i), X - 1, 1);
            carriesBefore(moment);
            put(0, kFurikaeId, moment);
        }
        if (X < r.first || X > r.last)
            continue;
        const int day = r.dayIn(X);
        const qint64 moment = momentOf(int(i), X, 0);
        carriesBefore(moment);
        const int doy = dayOfYear(leap, r.month, day);
        if (doy < 0) {
            putOdd(r.month, day, int(i));
            continue;
        }
        put(doy, int(i), moment);
        if (r.furikae && substitutes && isSunday(doy) && doy + 1 < daysInYear)
            put(doy + 1, kFurikaeId, momentOf(int(i), X, 1));
    }
    carriesBefore(std::numeric_limits<qint64>::max());
    return result;
}

int HolidayTable::nameIdOf(const QString &sKey) const
{
    qint64 digits = 0;
    const int y = yearOfKey(sKey, &digits);
    if (y < 1)
        return kNoName;
    if (digits != 0) {
        const QDate d(y, int(digits / 100 % 100), int(digits % 100));
        // Written as YYYYMMDDtoKey writes it: four digits of year at least, no leading zero beyond.
        const bool canonical = sKey.size() == 8 || sKey[0] != u'0';
        if (d.isValid())
            return canonical ? nameIdOf(d) : kNoName;
    }
    return year(y).oddDays.value(sKey, kNoName);
}

int HolidayTable::nameIdOf(const QDate &d) const
{
    if (!d.isValid())
        return kNoName;
    // The year once: the calendar asks for every day it draws.
    const int y = d.year();
    if (y < 1)
        return kNoName;
    return year(y).days[size_t(d.toJulianDay() - QDate(y, 1, 1).toJulianDay())];
}

bool HolidayTable::IsHoliday(const QString &sKey) const
{
    return nameIdOf(sKey) != kNoName;
}

bool HolidayTable::IsHoliday(const QDate &d) const
{
    return nameIdOf(d) != kNoName;
}

QString HolidayTable::GetHolidayName(const QDate &d) const
{
    return nameOf(nameIdOf(d));
}

QString HolidayTable::GetHolidayName(const QString &sKey) const
{
    return nameOf(nameIdOf(sKey));
}

QList<std::pair<QString, QString>> HolidayTable::YearHolidays(int nYYYY) const
{
    QList<std::pair<QString, QString>> out;
    if (nYYYY < 1)
        return out;
    const Year &data = year(nYYYY);
    QDate d(nYYYY, 1, 1);
    for (int i = 0; i < d.daysInYear(); ++i) {
        if (data.days[size_t(i)] != kNoName)
            out.append({YYYYMMDDtoKey(d.addDays(i)), nameOf(data.days[size_t(i)])});
    }
    for (auto it = data.oddDays.cbegin(); it != data.oddDays.cend(); ++it)
        out.append({it.key(), nameOf(it.value())});
    std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return CompareKeys(a.first, b.first) < 0; });
    return out;
}

const LookupTable<THolidayRecord> &HolidayTable::Holidays() const
{
    if (mAll)
        return *mAll;
    mAll = std::make_unique<LookupTable<THolidayRecord>>(Duplicates::Ignore);
    int lastYear = 0;
    for (const Rule &r : mRules)
        lastYear = std::max(lastYear, r.last + (r.furikae ? 1 : 0));  // a substitute of the 31st
    // Chains may run on past the last rule's year.
    for (int y = 1; y <= lastYear || (y > 1 && !year(y - 1).carriesOut.empty()); ++y) {
        for (auto &[key, name] : YearHolidays(y))
            mAll->AppendUnsorted(key, std::make_unique<THolidayRecord>(THolidayRecord{name}));
    }
    mAll->Sort();
    return *mAll;
}

int HolidayTable::GetNthMonday(int nYYYY, int nMM, int nN)
{
    const int w = QDate(nYYYY, nMM, 1).dayOfWeek();  // Monday 1 ... Sunday 7
    const int firstMonday = w == 7 ? 2 : (w == 1 ? 1 : 9 - w);
    return firstMonday + 7 * (nN - 1);
}

bool HolidayTable::IsFurikae(int nYYYY, int nMM, int nDD)
{
    const QDate d(nYYYY, nMM, nDD);
    return nYYYY >= 1973 && d.isValid() && d.dayOfWeek() == 7;
}

}  // namespace zt
