#include "calendar/Diary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "app/FormatDateTime.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/TextCodec.h"

namespace zt {

namespace {

QString dayKeyOf(const QDate &dt)
{
    return QString::asprintf("%.4d%.2d%.2d", dt.year(), dt.month(), dt.day());
}

// The bytes of the editor's text as the day's file: every line ends with CR LF (the last one too,
// unless the file was written without a final break by another program). The file's own bytes
// when its lines are the editor's lines (whatever its line ends), else the edit laid over them.
QByteArray diaryBytes(const KnownFile &file, const QString &text)
{
    const QStringList lines = splitLines(text);
    QString fileText;
    if (file.stamp.exists) {
        fileText = decodeText(file.bytes).text;
        if (splitLines(fileText) == lines)
            return file.bytes;
    }
    QString out = joinLinesCrLf(lines);
    if (!fileText.isEmpty() && !fileText.endsWith(u'\n') && !fileText.endsWith(u'\r'))
        out.chop(2);
    return bytesForText(file.stamp.exists ? file.bytes : QByteArray(), out, TextEncoding::Cp932);
}

}  // namespace

QString DiaryTitleText(const QString &sFormat, const QDate &dt, const QString &sRokuyou,
                       const QString &sHoliday)
{
    QString title = QStringLiteral("【日記】") + FormatDateTime(sFormat, dt);
    if (!sRokuyou.isEmpty())
        title += QStringLiteral(" [") + sRokuyou + QStringLiteral("] ") + sHoliday;
    else
        title += u' ' + sHoliday;
    return title;
}

QString DiaryMonthFolder(const QString &sRoot, const QDate &dt)
{
    return sRoot + u'/' + QString::asprintf("%.4d%.2d", dt.year(), dt.month());
}

QString DiaryFileName(const QString &sRoot, const QDate &dt)
{
    return DiaryMonthFolder(sRoot, dt) + u'/' + dayKeyOf(dt) + QStringLiteral(".txt");
}

bool IsDiaryWritableDate(const QDate &dt)
{
    return dt.isValid() && dt.year() >= 2000;
}

void DiaryStore::SetDiaryFolder(const QString &s)
{
    FDiaryFolder = s;
    InitDiary();
}

void DiaryStore::InitDiary()
{
    if (FDiaryFolder.isEmpty() || !QFileInfo(FDiaryFolder).isDir())
        return;
    ClearDiarys();
    mbScanPending = false;
    mScannedMonths.clear();
    AddDiaryFolder(FDiaryFolder);
}

void DiaryStore::SetDiaryFolderDeferred(const QString &s)
{
    FDiaryFolder = s;
    if (FDiaryFolder.isEmpty() || !QFileInfo(FDiaryFolder).isDir())
        return;
    ClearDiarys();
    mScannedMonths.clear();
    mbScanPending = true;
}

bool DiaryStore::CompleteDiaryScan()
{
    if (!mbScanPending)
        return false;
    mbScanPending = false;
    mScannedMonths.clear();
    const qsizetype before = mDiarys.size();
    AddDiaryFolder(FDiaryFolder);
    return mDiarys.size() != before;
}

int DiaryStore::dayNumber(const QString &sKey)
{
    if (sKey.size() != 8)
        return -1;
    int n = 0;
    for (const QChar c : sKey) {
        if (c < u'0' || c > u'9')
            return -1;
        n = 10 * n + (c.unicode() - u'0');
    }
    return n;
}

bool DiaryStore::IsDiary(const QString &sKey) const
{
    const int n = dayNumber(sKey);
    return n >= 0 && isDiary(n);
}

bool DiaryStore::IsDiary(int nYYYY, int nMM, int nDD) const
{
    if (nYYYY < 0 || nYYYY > 9999 || nMM < 0 || nMM > 99 || nDD < 0 || nDD > 99)
        return false;
    return isDiary(nYYYY * 10000 + nMM * 100 + nDD);
}

bool DiaryStore::isDiary(int nDay) const
{
    if (mbScanPending) {
        const int month = nDay / 100;
        if (!mScannedMonths.contains(month)) {
            mScannedMonths.insert(month);
            const QString folder = FDiaryFolder + u'/' + QString::asprintf("%.6d", month);
            if (QFileInfo(folder).isDir())
                scanInto(mDiarys, folder);
        }
    }
    return mDiarys.contains(nDay);
}

void DiaryStore::scanInto(QSet<int> &marks, const QString &sFolder)
{
    // Without FollowSymlinks the walk never enters a linked folder, so a link back up the tree
    // cannot make it endless.
    QDirIterator it(sFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.size() != 12 || QStringView(name).mid(8) != QLatin1String(".txt"))
            continue;
        bool okY = false, okM = false, okD = false;
        const int y = QStringView(name).mid(0, 4).toInt(&okY);
        const int m = QStringView(name).mid(4, 2).toInt(&okM);
        const int d = QStringView(name).mid(6, 2).toInt(&okD);
        bool digits = true;
        for (int i = 0; i < 8; ++i)
            digits = digits && name.at(i).isDigit() && name.at(i).unicode() < 128;
        if (!digits || !okY || !okM || !okD || y < 1 || !QDate::isValid(y, m, d))
            continue;
        marks.insert(y * 10000 + m * 100 + d);
    }
}

DiaryResult DiaryStore::ReadDiary(const QDate &dt)
{
    DiaryResult r;
    mdtDiaryRead = dt;
    mdtReadFailed = QDate();
    mShown = KnownFile();

    if (FDiaryTitle) {
        const QString rokuyou = mDayInfo.rokuyou ? mDayInfo.rokuyou(dt) : QString();
        const QString holiday = mDayInfo.holidayName ? mDayInfo.holidayName(dt) : QString();
        const qint32 colour = mDayInfo.dateColour ? mDayInfo.dateColour(dt) : 0;
        FDiaryTitle->setDiaryTitleKeepingEnd(DiaryTitleText(FDiaryFormat, dt, rokuyou, holiday), colour, holiday);
    }

    if (FDiaryFolder.isEmpty() || !FDiaryMemo)
        return r;

    const QString path = DiaryFileName(FDiaryFolder, dt);
    KnownFile file;
    bool exists = false;
    if (!file.load(path, &exists)) {
        // An empty editor here would delete the unread file on the next write.
        mdtReadFailed = dt;
        FDiaryMemo->setDiaryText(QString());
        FDiaryMemo->setDiaryReadOnly(true);
        r.status = DiaryStatus::Failed;
        r.error = QStringLiteral("日記ファイルを読み込めません: ") + path;
        return r;
    }
    mShown = file;
    const DecodedText d = decodeText(file.bytes);
    if (d.hadInvalidBytes)
        mNotices.undecodable(path);
    QString shown;
    if (exists) {
        const QStringList lines = splitLines(d.text);
        shown = lines.join(u'\n');
        // An empty last line needs a break of its own, or it would be gone from the editor's text
        // and the next save would drop it from the file.
        if (!lines.isEmpty() && lines.last().isEmpty())
            shown += u'\n';
    }
    FDiaryMemo->setDiaryText(shown);
    FDiaryMemo->setDiaryReadOnly(!IsDiaryWritableDate(dt));
    r.status = DiaryStatus::Read;
    return r;
}

bool DiaryStore::IsDiaryEdited() const
{
    if (!FDiaryMemo || !mShown.known)
        return false;
    const QString text = FDiaryMemo->diaryText();
    if (!mShown.stamp.exists)
        return !text.isEmpty();
    return text.isEmpty() || diaryBytes(mShown, text) != mShown.bytes;
}

DiaryResult DiaryStore::ReloadIfChangedOutside()
{
    DiaryResult r;
    if (FDiaryFolder.isEmpty() || !FDiaryMemo || !mdtDiaryRead.isValid() || !mShown.known
        || mdtDiaryRead == mdtReadFailed)
        return r;
    const bool edited = IsDiaryEdited();
    const OutsideLook look = lookOutside(mShown);
    if (look.state == OutsideLook::Same || look.state == OutsideLook::Unreadable)
        return r;
    if (look.state == OutsideLook::Deleted) {
        // The editor keeps its text; the next write makes the file again when there is any.
        mShown = KnownFile{mShown.path, {}, FileStamp::missing(), true};
        if (FDiaryMemo->diaryText().isEmpty())
            DeleteDiary(dayKeyOf(mdtDiaryRead));
        return r;
    }
    if (!edited) {
        const QString key = dayKeyOf(mdtDiaryRead);
        r = ReadDiary(mdtDiaryRead);
        if (mShown.stamp.exists)
            AddDiary(key);
        else
            DeleteDiary(key);
        return r;
    }
    // Changed on both sides: the editor's text is written, the other version kept.
    return WriteDiary(mdtDiaryRead);
}

DiaryResult DiaryStore::WriteDiary(const QDate &dt)
{
    DiaryResult r;
    if (FDiaryFolder.isEmpty() || !FDiaryMemo || !dt.isValid())
        return r;
    if (dt == mdtReadFailed)
        return r;  // the editor never held this day's text

    const QString text = FDiaryMemo->diaryText();
    const QString path = DiaryFileName(FDiaryFolder, dt);
    const QString key = dayKeyOf(dt);

    // What the editor's text is laid over: the day as it was read, or (for another day) as it is.
    KnownFile file = mShown;
    if (dt != mdtDiaryRead || !file.known) {
        if (!file.load(path)) {
            r.status = DiaryStatus::Failed;
            r.error = QStringLiteral("日記ファイルを読み込めません: ") + path;
            return r;
        }
    }
    const QByteArray bytes = text.isEmpty() ? QByteArray() : diaryBytes(file, text);
    const bool same = text.isEmpty() ? !file.stamp.exists : (file.stamp.exists && bytes == file.bytes);

    if (!IsDiaryWritableDate(dt)) {
        if (same)
            return r;
        r.status = DiaryStatus::Refused;
        r.error = QStringLiteral("2000年より前の日記は保存できません。");
        return r;
    }

    if (same) {
        // Nothing typed since the day was read or written: the file is not touched (a version
        // another program wrote since is taken in by ReloadIfChangedOutside).
        if (file.stamp.exists)
            AddDiary(key);
        r.status = DiaryStatus::Unchanged;
        return r;
    }

    if (text.isEmpty()) {
        // The user emptied the diary: the file goes, unless another program changed it since;
        // then its version is kept beside it.
        const OutsideLook look = lookOutside(file);
        if (look.state == OutsideLook::Changed) {
            const QString copy = outsideCopyName(path, clock().now());
            const WriteResult c = writeFileAtomic(copy, look.bytes);
            if (!c.ok) {
                r.status = DiaryStatus::Failed;
                r.error = writeFailureText(copy, c);
                return r;
            }
            mNotices.kept(path, copy);
        }
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            r.status = DiaryStatus::Failed;
            r.error = QStringLiteral("日記ファイルを削除できません: ") + path;
            return r;
        }
        DeleteDiary(key);
        if (dt == mdtDiaryRead)
            mShown = KnownFile{path, {}, FileStamp::missing(), true};
        r.status = DiaryStatus::Deleted;
        return r;
    }

    // The root and the month folder are made on the first write.
    const QString folder = DiaryMonthFolder(FDiaryFolder, dt);
    if (!QDir().mkpath(folder)) {
        r.status = DiaryStatus::Failed;
        r.error = QStringLiteral("日記フォルダを作成できません: ") + folder;
        return r;
    }
    const GuardedWrite g = writeGuarded(file, bytes, clock().now());
    if (!g.outsideCopy.isEmpty())
        mNotices.kept(path, g.outsideCopy);
    if (!g.write.ok) {
        r.status = DiaryStatus::Failed;
        r.error = writeFailureText(path, g.write);
        return r;
    }
    if (dt == mdtDiaryRead)
        mShown = file;
    AddDiary(key);
    r.status = g.written ? DiaryStatus::Written : DiaryStatus::Unchanged;
    return r;
}

DiaryResult DiaryStore::UpdateDiary()
{
    return WriteDiary(mdtDiaryRead);
}

DiaryResult DiaryStore::ChangeDiaryDate(const QDate &dt)
{
    if (mdtDiaryRead.isValid()) {
        const DiaryResult w = WriteDiary(mdtDiaryRead);
        if (w.status == DiaryStatus::Failed)
            return w;
        if (w.status == DiaryStatus::Refused) {
            ReadDiary(dt);
            return w;
        }
    }
    return ReadDiary(dt);
}

int PcRunTimeTable::GetPcRunTimeNN(int nYYYY, int nMM, int nDD) const
{
    return mPcRunTimes.value(QString::asprintf("%.4d%.2d%.2d", nYYYY, nMM, nDD), 0);
}

QString PcRunTimeTable::GetPcRunInfoString(const QString &sKey) const
{
    const int n = mPcRunTimes.value(sKey, 0);
    if (n != 0)
        return QStringLiteral("PC稼動時間=") + QString::number(n) + QStringLiteral("分間");
    return QStringLiteral("PC稼動時間=未起動");
}

}  // namespace zt
