#include "backup/BackUpEngine.h"

#include <QDir>
#include <QFileInfo>

#include "app/FormatDateTime.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/NameCase.h"
#include "platform/TextCodec.h"
#include "settings/ZTIniFile.h"

namespace zt {

namespace {

const QString kOnDemandSuffix = QStringLiteral("_Zetto");
const QString kTabNameFile = QStringLiteral("TabName.txt");
// A backup being made: ".NAME.zt-partial", renamed to NAME when complete.
const QString kUnfinishedSuffix = QStringLiteral(".zt-partial");
constexpr int kStampLength = 15;  // yyyymmdd_hhnnss

int digits(QStringView s)
{
    int n = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// "yyyymmdd_hhnnss" with a real date and time; ASCII digits only (full-width digits are digits to
// a regular expression, not to a backup name).
std::optional<QDateTime> stampMoment(QStringView s)
{
    if (s.size() != kStampLength || s[8] != u'_')
        return std::nullopt;
    const int y = digits(s.mid(0, 4)), mo = digits(s.mid(4, 2)), d = digits(s.mid(6, 2));
    const int h = digits(s.mid(9, 2)), mi = digits(s.mid(11, 2)), sec = digits(s.mid(13, 2));
    if (y < 1 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
        return std::nullopt;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(h, mi, sec));
}

QString stampText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

// Sunday 1 .. Saturday 7.
int weekday1(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

QString joinPath(const QString &folder, const QString &name) { return folder + u'/' + name; }

}  // namespace

// ---- Folder names ----

QString BackUpFolderName(const QDateTime &t, BackUpKind kind)
{
    if (kind == BackUpKind::OnDemand)
        return stampText(t) + kOnDemandSuffix;
    return t.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral("00");
}

bool IsAutoBackUpName(const QString &name)
{
    return name.size() == kStampLength && name.endsWith(QStringLiteral("00")) && stampMoment(name).has_value();
}

bool IsOnDemandBackUpName(const QString &name)
{
    return name.size() == kStampLength + kOnDemandSuffix.size() && name.endsWith(kOnDemandSuffix)
        && stampMoment(QStringView(name).left(kStampLength)).has_value();
}

std::optional<QDateTime> BackUpNameMoment(const QString &name)
{
    if (!IsBackUpName(name))
        return std::nullopt;
    return stampMoment(QStringView(name).left(kStampLength));
}

// ---- Schedule ----

BackUpSchedule LoadBackUpSettings()
{
    BackUpSchedule s;
    const auto inRange = [](qint32 v, int lo, int hi, int fallback) { return v < lo || v > hi ? fallback : int(v); };
    s.nOffset = inRange(ReadSettingInteger(REG_BackUpOffset), 0, 2, 1);
    s.nWeek = inRange(ReadSettingInteger(REG_BackUpWeek), 0, 6, 0);
    s.nDay = inRange(ReadSettingInteger(REG_BackUpDay), 0, 27, 1);
    s.nTime = inRange(ReadSettingInteger(REG_BackUpTime), 0, 47, 24);
    const qint32 stored = ReadSettingInteger(REG_BackUpMax);
    s.nMax = int(qBound<qint32>(5, stored, 99));
    // The spin box shows the corrected count; the file must say the same.
    if (s.nMax != stored)
        WriteSettingInteger(REG_BackUpMax, s.nMax);
    return s;
}

QString BackUpTimeText(int nTime)
{
    nTime = qBound(0, nTime, 47);
    return QStringLiteral("%1:%2").arg(nTime / 2, 2, 10, QChar(u'0')).arg(nTime % 2 * 30, 2, 10, QChar(u'0'));
}

bool IsBackUpTime(const QDateTime &t, const BackUpSchedule &s)
{
    if (t.toString(QStringLiteral("HH:mm")) != BackUpTimeText(s.nTime))
        return false;
    switch (s.nOffset) {
    case 0: return true;
    case 2: return t.date().day() == s.nDay + 1;
    default: return weekday1(t.date()) == s.nWeek + 1;
    }
}

QDateTime BackUpMissedThreshold(const QDateTime &t, const BackUpSchedule &s)
{
    const QDate today = t.date();
    switch (s.nOffset) {
    case 0: return t.addDays(-1);
    case 2: {
        // The last scheduled day: this month's when it is behind us, else last month's (the
        // scheduled day itself looks back a full month, as the weekly rule looks back a week).
        const int m = s.nDay + 1;
        if (m < today.day())
            return QDateTime(QDate(today.year(), today.month(), m), t.time());
        const QDate prev = today.addMonths(-1);
        return QDateTime(QDate(prev.year(), prev.month(), m), t.time());
    }
    default: {
        const int d = weekday1(today), w = s.nWeek + 1;
        return t.addDays(w < d ? -(d - w) : -(7 - (w - d)));
    }
    }
}

bool IsBackUpMissed(const QDateTime &t, const BackUpSchedule &s, const QStringList &autoNames)
{
    QString newest;
    for (const QString &n : autoNames) {
        if (IsAutoBackUpName(n) && n > newest)
            newest = n;
    }
    if (newest.isEmpty())
        return true;
    return !(stampText(BackUpMissedThreshold(t, s)) < newest);
}

QString BackUpAgeText(const QDateTime &moment, const QDateTime &now)
{
    const qint64 days = moment.secsTo(now) / 86400;
    const QString age = days <= 0 ? QStringLiteral("24時間以内") : QString::number(days) + QStringLiteral("日前");
    return age + QStringLiteral("のBackUp [") + FormatDateTime(QStringLiteral("yyyy/mm/dd(aaa) hh:nn:ss"), moment)
        + u']';
}

// ---- Tab names ----

QStringList DefaultBackUpTabCaptions()
{
    QStringList l;
    for (int i = 1; i <= kBackUpMemoCount; ++i)
        l << QStringLiteral("メモ") + QString::number(i);
    return l;
}

QByteArray TabNamesFileBytes(const QStringList &names)
{
    QStringList lines;
    for (int i = 0; i < kBackUpMemoCount; ++i) {
        QString n = names.value(i);
        for (QChar &c : n) {
            // A stand-in for a CR or LF byte is written as that byte: it would split the line too.
            if (c == u'\r' || c == u'\n' || c == standInFor('\r') || c == standInFor('\n'))
                c = u' ';
        }
        lines << n;
    }
    // Code page 932 as the other data files, unless the bytes would read back as other text (a
    // name the code page lacks, or one whose bytes look like UTF-8): then UTF-8 with a mark, or
    // UTF-16 for a name only it holds (a lone surrogate read from a UTF-16 file).
    const QString text = joinLinesCrLf(lines);
    for (TextEncoding e : {TextEncoding::Cp932, TextEncoding::Utf8Bom, TextEncoding::Utf16LE}) {
        bool lossless = true;
        const QByteArray bytes = encodeText(text, e, &lossless);
        if (lossless && decodeText(bytes).text == text)
            return bytes;
    }
    return encodeText(text, TextEncoding::Utf8Bom);
}

QStringList ParseTabNames(const QByteArray &bytes, const QStringList &defaults)
{
    const QStringList lines = splitLines(decodeText(bytes).text);
    QStringList names;
    for (int i = 0; i < kBackUpMemoCount; ++i)
        names << (i < lines.size() ? lines[i] : defaults.value(i));
    return names;
}

// ---- The engine ----

BackUpEngine::BackUpEngine(BackUpSources sources) : m_src(std::move(sources)) {}

QString BackUpEngine::folderPath(const QString &name) const { return joinPath(m_src.root, name); }

bool BackUpEngine::ensureFolder(const QString &folder) const
{
    // A link or a file under the name is not ours to write into.
    const QFileInfo fi(folder);
    if (fi.isSymLink())
        return false;
    if (fi.exists())
        return fi.isDir();
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

BackUpResult BackUpEngine::SaveBackUpData(int nMode, int nMax)
{
    BackUpResult r;
    r.name = BackUpFolderName(clock().now(), nMode == 1 ? BackUpKind::OnDemand : BackUpKind::Automatic);
    r.folder = folderPath(r.name);
    const QString folderFailure =
        QStringLiteral("データバックアップフォルダの作成失敗\r\n作成フォルダ名 = ") + QDir::toNativeSeparators(r.folder);
    // A new backup is made in a hidden folder and takes its name only when every file is in it:
    // a backup cut short by a crash never passes for a whole one (nor pushes one out). A second
    // backup of the same minute writes into the existing folder, file by file.
    removeUnfinished();
    const bool fresh = !QFileInfo::exists(r.folder) && !QFileInfo(r.folder).isSymLink();
    const QString work = fresh ? folderPath(u'.' + r.name + kUnfinishedSuffix) : r.folder;
    if (!ensureFolder(work)) {
        r.failures << folderFailure;
        return r;
    }
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        if (!ensureFolder(work)) {
            if (!r.failures.contains(folderFailure))
                r.failures << folderFailure;
            return;
        }
        const WriteResult w = writeFileAtomic(joinPath(work, name), bytes);
        if (!w.ok)
            r.failures << writeFailureText(joinPath(r.folder, name), w);
    };
    // The schedule and holiday files byte for byte: a copy holds what the file holds, whatever
    // its encoding. A file that is not there is backed up as the empty file it stands for.
    for (const QString &source : {m_src.scheduleFile ? m_src.scheduleFile() : QString(),
                                  m_src.holidayFile ? m_src.holidayFile() : QString()}) {
        if (source.isEmpty())
            continue;
        const ReadResult in = readFile(source);
        if (!in.ok) {
            r.failures << readFailureText(source, in);
            continue;
        }
        write(QFileInfo(source).fileName(), in.bytes);
    }
    for (int n = 0; n < kBackUpMemoCount; ++n) {
        QByteArray bytes;
        if (!m_src.memoBytes || !m_src.memoBytes(n, &bytes)) {
            r.failures << QStringLiteral("メモ%1 の内容が読み込めていないため、バックアップできません。\r\n%2")
                              .arg(n + 1)
                              .arg(QDir::toNativeSeparators(m_src.memoFile ? m_src.memoFile(n) : MemoFileName(n)));
            continue;
        }
        write(MemoFileName(n), bytes);
    }
    QStringList names;
    for (int n = 0; n < kBackUpMemoCount; ++n)
        names << (m_src.tabName ? m_src.tabName(n) : QString());
    write(kTabNameFile, TabNamesFileBytes(names));
    // What was copied is kept under the backup's name even when something failed (it was told).
    if (fresh && !QDir().rename(work, r.folder) && !r.failures.contains(folderFailure))
        r.failures << folderFailure;

    // An incomplete backup must not push a complete one out.
    if (r.ok())
        r.rotated = DelBackUpDataAuto(nMax, r.name);
    return r;
}

QStringList BackUpEngine::validNames(bool autoOnly) const
{
    QStringList names;
    const QDir dir(m_src.root);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &fi : entries) {
        if (fi.isSymLink() || !fi.isDir())
            continue;
        const QString n = fi.fileName();
        if (autoOnly ? IsAutoBackUpName(n) : IsBackUpName(n))
            names << n;
    }
    names.sort();
    return names;
}

QStringList BackUpEngine::AutoBackUpNames() const { return validNames(true); }

QStringList BackUpEngine::BackUpNames() const
{
    QStringList names = validNames(false);
    std::reverse(names.begin(), names.end());
    return names;
}

QStringList BackUpEngine::DelBackUpDataAuto(int nMax, const QString &sKeep)
{
    const QStringList names = AutoBackUpNames();
    const int excess = int(names.size()) - qMax(1, nMax);
    QStringList removed;
    int toGo = excess;
    for (const QString &n : names) {
        if (toGo <= 0)
            break;
        if (n == sKeep)
            continue;
        --toGo;
        if (DelBackUpData(folderPath(n)))
            removed << n;
    }
    return removed;
}

void BackUpEngine::removeUnfinished() const
{
    const QFileInfoList entries = QDir(m_src.root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &fi : entries) {
        const QString n = fi.fileName();
        if (n.startsWith(u'.') && n.endsWith(kUnfinishedSuffix)
            && IsBackUpName(n.mid(1, n.size() - 1 - kUnfinishedSuffix.size())))
            removeFolder(fi.absoluteFilePath());
    }
}

bool BackUpEngine::DelBackUpData(const QString &sFolder)
{
    const QFileInfo fi(sFolder);
    if (fi.isSymLink() || !fi.isDir() || !IsBackUpName(fi.fileName()))
        return false;
    if (QFileInfo(fi.absolutePath()).canonicalFilePath() != QFileInfo(m_src.root).canonicalFilePath())
        return false;
    return removeFolder(sFolder);
}

bool BackUpEngine::removeFolder(const QString &sFolder)
{
    // Files only (a link is removed, never what it points to); a sub-folder keeps the folder.
    const QFileInfoList entries =
        QDir(sFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &e : entries) {
        if (e.isDir() && !e.isSymLink())
            continue;
        QFile::remove(e.absoluteFilePath());
    }
    QDir().rmdir(sFolder);
    return !QFileInfo::exists(sFolder) && !QFileInfo(sFolder).isSymLink();
}

bool BackUpEngine::IsBackUpMissed(const QDateTime &t, const BackUpSchedule &s) const
{
    return zt::IsBackUpMissed(t, s, AutoBackUpNames());
}

QString BackUpEngine::MemoFileName(int n) const
{
    return m_src.memoFile ? QFileInfo(m_src.memoFile(n)).fileName() : QString();
}

QString BackUpEngine::BackUpMemoFile(const QString &name, int n) const
{
    // A backup made on Windows names the memos after Zetto.exe.
    return pathOnDisk(folderPath(name), MemoFileName(n), EntryKind::File);
}

QStringList BackUpEngine::ReadTabNames(const QString &name, const QStringList &defaults) const
{
    const ReadResult in = readFile(pathOnDisk(folderPath(name), kTabNameFile, EntryKind::File));
    if (!in.exists || !in.ok)
        return defaults.mid(0, kBackUpMemoCount);
    return ParseTabNames(in.bytes, defaults);
}

}  // namespace zt
