#include "calendar/Holidays.h"

#include <algorithm>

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

HolidayTable::HolidayTable()
{
    SetDefaultHolidays();
}

const QStringList &HolidayTable::DefaultHolidayLines()
{
    static const QStringList lines = buildDefaultLines();
    return lines;
}

void HolidayTable::ClearHolidays()
{
    mIndex.clear();
    mHolidays.Clear();
}

void HolidayTable::SetDefaultHolidays()
{
    mIndex.reserve(mIndex.size() + 4096);  // the built-in rules give about 2,500 days
    mHolidays.Reserve(4096);
    const QStringList &lines = DefaultHolidayLines();
    for (int i = 0; i < lines.size(); ++i)
        AddHolidayRule(i, lines[i], true);
}

bool HolidayTable::LoadHolidayFile(const QString &sFileName)
{
    ClearHolidays();
    SetDefaultHolidays();
    KnownFile file;
    bool exists = false;
    const bool ok = file.load(sFileName, &exists);
    if (!exists || !ok) {
        if (ok && (sFileName == mFile.path || !mFile.known))
            mFile = file;  // missing: one made by another program before a save is kept
        mHolidays.Sort();
        return false;
    }
    const DecodedText decoded = decodeText(file.bytes);
    if (decoded.hadInvalidBytes && !mToldUndecodable.contains(sFileName)) {
        mToldUndecodable << sFileName;
        mNotices << undecodableBytesMessage(sFileName);
    }
    mFile = file;
    msFileNameHoliday = sFileName;
    msHolidayDatas = splitLines(decoded.text);
    mFileEncoding = decoded.encoding;
    for (int i = 0; i < msHolidayDatas.size(); ++i)
        AddHolidayRule(i, msHolidayDatas[i], false);
    mHolidays.Sort();
    return true;
}

bool HolidayTable::IsHolidayFileChangedOutside()
{
    if (!mFile.known)
        return false;
    const OutsideLook look = lookOutside(mFile);
    return look.state == OutsideLook::Changed || look.state == OutsideLook::Deleted;
}

QStringList HolidayTable::TakeNotices()
{
    QStringList n;
    n.swap(mNotices);
    return n;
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
    const QByteArray bytes = bytesForText(mFile.bytes, joinLinesCrLf(msHolidayDatas), mFileEncoding, &used);
    // A file another program changed since it was read is kept beside ours.
    const GuardedWrite g = writeGuarded(mFile, bytes, clock().now());
    if (!g.outsideCopy.isEmpty())
        mNotices << outsideKeptMessage(msFileNameHoliday, g.outsideCopy);
    if (g.write.ok)
        mFileEncoding = used;
    return g.write;
}

bool HolidayTable::IsHoliday(const QString &sKey) const
{
    return find(sKey) != nullptr;
}

QString HolidayTable::GetHolidayName(const QString &sKey) const
{
    const THolidayRecord *r = find(sKey);
    return r ? r->sName : QString();
}

void HolidayTable::add(const QString &sKey, const QString &sName)
{
    auto rec = std::make_unique<THolidayRecord>(THolidayRecord{sName});
    mIndex.insert(sKey, rec.get());
    // Keys are unique here (checked through mIndex), so one sort at the end of a load places them.
    mHolidays.AppendUnsorted(sKey, std::move(rec));
}

void HolidayTable::AddHoliday(const QString &sKey, const QString &sName, int nYYYY, int nMM, int nDD)
{
    // A substitute holiday that gives way moves on to the next day (from 2007), and on again while
    // that day holds a substitute holiday too; walked as a loop so a long chain cannot overflow the
    // stack.
    QString key = sKey;
    QString name = sName;
    QDate day(nYYYY, nMM, nDD);
    int year = nYYYY;
    for (;;) {
        THolidayRecord *rec = find(key);
        if (!rec) {
            add(key, name);
            return;
        }
        if (!rec->sName.startsWith(QStringLiteral("振替")))
            return;  // the earlier name stays
        const QString displaced = rec->sName;
        rec->sName = name;
        if (year < 2007 || !day.isValid())
            return;
        day = day.addDays(1);
        year = day.year();
        key = YYYYMMDDtoKey(day);
        name = displaced;
    }
}

void HolidayTable::AddHolidayRule(int nLine, const QString &sLine, bool bFurikae)
{
    Q_UNUSED(nLine);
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
            return;  // "w0" or no digit: no day is meant
        nth = c.unicode() - '0';
        if (month < 1 || month > 12)
            return;
    } else if (!parseNumber(QStringView(f1).mid(2, 2), day)) {
        return;
    }
    if (!parseNumber(fields[1], first) || !parseNumber(fields[2], last))
        return;
    // Hand-edited ranges such as 1 ... 2147483647 must not freeze the program.
    first = std::clamp<qint64>(first, 1, 9999);
    last = std::clamp<qint64>(last, 1, 9999);
    const QString &name = fields[3];

    for (int y = int(first); y <= int(last); ++y) {
        const int d = nth != 0 ? GetNthMonday(y, int(month), int(nth)) : int(day);
        AddHoliday(YYYYMMDDtoKey(y, int(month), d), name, y, int(month), d);
        if (bFurikae && IsFurikae(y, int(month), d)) {
            const QDate next = QDate(y, int(month), d).addDays(1);
            AddHoliday(YYYYMMDDtoKey(next), kFurikaeName, next.year(), next.month(), next.day());
        }
    }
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
