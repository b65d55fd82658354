#include "runtime/RunTimeLog.h"

#include <QSet>

#include "calendar/CalendarTypes.h"

namespace zt {

namespace {

const QString kStart = QStringLiteral("S");
const QString kEnd = QStringLiteral("E");
const QString kMemo = QStringLiteral("M");

// Decimal digits only (no sign, no blanks inside), as a whole number that fits.
std::optional<qint64> parseDigits(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty() || s.size() > 18)
        return std::nullopt;
    qint64 n = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

}  // namespace

std::optional<qint32> ParseTimeOfDayMs(const QString &text)
{
    const std::optional<qint64> n = parseDigits(text);
    if (!n || *n >= kMsPerDay)
        return std::nullopt;
    return qint32(*n);
}

std::optional<qint64> ParseDayNumber(const QString &section)
{
    const std::optional<qint64> n = parseDigits(section);
    if (!n || *n < kFirstDayNumber || *n > kLastDayNumber)
        return std::nullopt;
    return n;
}

QString OneLineMemo(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : s) {
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return s;
}

QString DaySectionName(const IniFile &log, qint64 day)
{
    const QString plain = QString::number(day);
    for (const QString &name : log.sections()) {
        if (name == plain || ParseDayNumber(name) == day)
            return name;
    }
    return plain;
}

bool RecordRunTimeIn(IniFile &log, qint64 day, qint32 t, bool bTimer)
{
    return RecordRunTimeInSection(log, DaySectionName(log, day), t, bTimer);
}

bool RecordRunTimeInSection(IniFile &log, const QString &section, qint32 t, bool bTimer)
{
    bool changed = false;
    const std::optional<QString> stored = log.value(section, kStart);
    const std::optional<qint32> start = stored ? ParseTimeOfDayMs(*stored) : std::nullopt;
    // Compared as numbers: as text "9000000" would come after "30600000".
    if (!start || (!bTimer && t < *start))
        changed |= log.setValue(section, kStart, QString::number(t));
    changed |= log.setValue(section, kEnd, QString::number(t));
    return changed;
}

bool WriteDayMemoIn(IniFile &log, qint64 day, const QString &memo)
{
    const QString section = DaySectionName(log, day);
    // Clearing the memo of a day without one leaves the file alone.
    if (memo.isEmpty() && !log.contains(section, kMemo))
        return false;
    return log.setValue(section, kMemo, OneLineMemo(memo));
}

QList<RunTimeDay> RunTimeDays(const IniFile &log)
{
    QList<RunTimeDay> days;
    QSet<qint64> seen;
    for (const QString &name : log.sections()) {
        const std::optional<qint64> day = ParseDayNumber(name);
        if (!day || seen.contains(*day))
            continue;
        seen.insert(*day);
        RunTimeDay d;
        d.day = *day;
        if (const auto s = log.value(name, kStart))
            d.start = ParseTimeOfDayMs(*s);
        if (const auto e = log.value(name, kEnd))
            d.end = ParseTimeOfDayMs(*e);
        d.memo = OneLineMemo(log.value(name, kMemo, QString()));
        days << d;
    }
    return days;
}

qint64 DayNumberOf(const QDateTime &now)
{
    return DayNumberFromDate(now.date());
}

qint32 TimeOfDayOf(const QDateTime &now)
{
    return qint32(now.time().msecsSinceStartOfDay());
}

void RunTimeLog::SetFileName(const QString &path)
{
    if (path == msPath)
        return;
    msPath = path;
    mIni = IniFile();
    mbParsed = false;
    mnTickAt = -1;
    mnSectionDay = 0;
    mStamp = FileStamp();
    mbLoaded = false;
    mbPending = false;
}

void RunTimeLog::ensureParsed() const
{
    if (mbParsed)
        return;
    mIni = IniFile::fromBytes(mStamp.bytes);
    mbParsed = true;
}

bool RunTimeLog::Load()
{
    if (mbLoaded && mStamp.looksUnchanged(msPath)) {
        ensureParsed();
        return true;
    }
    const ReadResult r = readFile(msPath);
    if (!r.ok)
        return false;
    const FileStamp now = r.exists ? FileStamp::ofBytes(r.bytes, msPath) : FileStamp::missing();
    // Same bytes (only touched): keep the parsed file, and with it a change not written yet.
    if (mbLoaded && now == mStamp) {
        mStamp = now;
        ensureParsed();
        return true;
    }
    mIni = IniFile::fromBytes(r.bytes);
    mbParsed = true;
    mnTickAt = -1;
    mnSectionDay = 0;
    mStamp = now;
    mbLoaded = true;
    // Another program's version replaces ours; a change not written yet is made again by the
    // caller's edit over it.
    mbPending = false;
    return true;
}

WriteResult RunTimeLog::change(const std::function<bool(IniFile &)> &edit)
{
    mnTickAt = -1;
    // Twice at most: when another program replaces the file during the write, the edit is laid
    // over its version once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Load()) {
            const ReadResult r = readFile(msPath);
            WriteResult w;
            w.errorCode = r.errorCode;
            w.error = readFailureText(msPath, r);
            return w;
        }
        mbPending |= edit(mIni);
        if (!mbPending)
            return WriteResult{true, {}, 0, false};
        const QByteArray bytes = mIni.toBytes();
        const FileStamp seen = mStamp;
        WriteResult w = writeFileAtomic(msPath, bytes, [&] {
            return seen.looksUnchanged(msPath) || FileStamp::of(msPath) == seen;
        });
        if (w.ok) {
            mStamp = FileStamp::ofBytes(bytes, msPath);
            mbPending = false;
            ++mnWrites;
            return w;
        }
        if (!w.cancelled)
            return w;  // kept pending: the next call writes it
        // Read the other version and edit that.
        mbPending = false;
        mbLoaded = false;
    }
    WriteResult w;
    w.error = QStringLiteral("他のプログラムが書き込み中です");
    return w;
}

WriteResult RunTimeLog::RecordRunTime(const QDateTime &now, bool bTimer)
{
    const qint64 day = DayNumberOf(now);
    const qint32 t = TimeOfDayOf(now);
    if (bTimer && mnTickAt >= 0 && mnTickDay == day && !mbPending && mStamp.looksUnchanged(msPath)) {
        const WriteResult w = tick(t);
        if (w.ok)
            return w;
        // Not written: the long way below reads the file again and keeps the change pending.
    }
    const WriteResult w =
        change([&](IniFile &log) { return RecordRunTimeInSection(log, sectionOf(day), t, bTimer); });
    if (w.ok)
        settleTick(day);
    return w;
}

WriteResult RunTimeLog::tick(qint32 t)
{
    // The day's S reads as a time (settleTick saw it, and the file did not change since), so a
    // tick only moves E: the same bytes the parsed file would compose.
    const QByteArray digits = QByteArray::number(t);
    if (QByteArrayView(mStamp.bytes).sliced(mnTickAt, mnTickLength) == QByteArrayView(digits))
        return WriteResult{true, {}, 0, false};
    // Put together at its exact size: an edited copy of the known bytes would get room to grow,
    // kept for the whole run beside years of log.
    const QByteArrayView known(mStamp.bytes);
    QByteArray bytes;
    bytes.reserve(known.size() - mnTickLength + digits.size());
    bytes.append(known.first(mnTickAt)).append(digits).append(known.sliced(mnTickAt + mnTickLength));
    const FileStamp seen = mStamp;
    WriteResult w = writeFileAtomic(msPath, bytes, [&] {
        return seen.looksUnchanged(msPath) || FileStamp::of(msPath) == seen;
    });
    if (!w.ok) {
        mnTickAt = -1;
        return w;
    }
    mStamp = FileStamp::ofBytes(bytes, msPath);
    mnTickLength = digits.size();
    ++mnWrites;
    return w;
}

void RunTimeLog::settleTick(qint64 day)
{
    if (!mbParsed || mbPending || !mStamp.exists)
        return;
    const QString section = sectionOf(day);
    const std::optional<QString> start = mIni.value(section, kStart);
    qsizetype at = 0, length = 0;
    if (!start || !ParseTimeOfDayMs(*start) || !mIni.writtenValueSpan(section, kEnd, &at, &length))
        return;
    if (mIni.toBytes() != mStamp.bytes)
        return;
    mnTickAt = at;
    mnTickLength = length;
    mnTickDay = day;
    // Years of days parsed line by line cost many times the file's bytes; the ticks need none of
    // them, and anything else parses the bytes again.
    mIni = IniFile();
    mbParsed = false;
    // The bytes were composed by appending: no room left over from growing.
    mStamp.bytes.squeeze();
}

QString RunTimeLog::sectionOf(qint64 day)
{
    if (mnSectionDay != day || msSection.isEmpty()) {
        msSection = DaySectionName(mIni, day);
        mnSectionDay = day;
    }
    return msSection;
}

WriteResult RunTimeLog::WriteDayMemo(qint64 day, const QString &memo)
{
    return change([&](IniFile &log) { return WriteDayMemoIn(log, day, memo); });
}

}  // namespace zt
