#include "calendar/Diary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "app/FormatDateTime.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

namespace zt {

namespace {

QString dayKeyOf(const QDate &dt)
{
    return QString::asprintf("%.4d%.2d%.2d", dt.year(), dt.month(), dt.day());
}

// The editor's lines as the file holds them: each line ended by CR LF.
QString asFileText(const QString &text)
{
    return joinLinesCrLf(splitLines(text));
}

// Bytes that read back as the same text. Code page 932 bytes can happen to form valid UTF-8 (and
// would then be read as UTF-8); such text is written as UTF-8 with a mark instead.
QByteArray encodeReadBack(const QString &text, TextEncoding preferred)
{
    QByteArray bytes = encodeForWrite(text, preferred);
    if (decodeText(bytes).text != text)
        bytes = encodeText(text, TextEncoding::Utf8Bom);
    return bytes;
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
    AddDiaryFolder(FDiaryFolder);
}

void DiaryStore::AddDiaryFolder(const QString &sFolder)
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
        AddDiary(name.left(8));
    }
}

DiaryResult DiaryStore::ReadDiary(const QDate &dt)
{
    DiaryResult r;
    mdtDiaryRead = dt;
    mdtReadFailed = QDate();

    if (FDiaryTitle) {
        const QString rokuyou = mDayInfo.rokuyou ? mDayInfo.rokuyou(dt) : QString();
        const QString holiday = mDayInfo.holidayName ? mDayInfo.holidayName(dt) : QString();
        const qint32 colour = mDayInfo.dateColour ? mDayInfo.dateColour(dt) : 0;
        FDiaryTitle->setDiaryTitle(DiaryTitleText(FDiaryFormat, dt, rokuyou, holiday), colour);
    }

    if (FDiaryFolder.isEmpty() || !FDiaryMemo)
        return r;

    bool ok = false, exists = false;
    const QByteArray bytes = readFileBytes(DiaryFileName(FDiaryFolder, dt), &ok, &exists);
    if (exists && !ok) {
        // An empty editor here would delete the unread file on the next write.
        mdtReadFailed = dt;
        FDiaryMemo->setDiaryText(QString());
        FDiaryMemo->setDiaryReadOnly(true);
        r.status = DiaryStatus::Failed;
        r.error = QStringLiteral("日記ファイルを読み込めません: ") + DiaryFileName(FDiaryFolder, dt);
        return r;
    }
    FDiaryMemo->setDiaryText(exists ? splitLines(decodeText(bytes).text).join(u'\n') : QString());
    FDiaryMemo->setDiaryReadOnly(!IsDiaryWritableDate(dt));
    r.status = DiaryStatus::Read;
    return r;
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

    bool readOk = false, exists = false;
    const QByteArray old = readFileBytes(path, &readOk, &exists);
    const DecodedText oldText = decodeText(old);
    const bool same = exists && readOk && asFileText(oldText.text) == asFileText(text);

    if (!IsDiaryWritableDate(dt)) {
        if (same || (text.isEmpty() && !exists))
            return r;
        r.status = DiaryStatus::Refused;
        r.error = QStringLiteral("2000年より前の日記は保存できません。");
        return r;
    }

    if (text.isEmpty()) {
        if (exists && !QFile::remove(path)) {
            r.status = DiaryStatus::Failed;
            r.error = QStringLiteral("日記ファイルを削除できません: ") + path;
            return r;
        }
        DeleteDiary(key);
        r.status = DiaryStatus::Deleted;
        return r;
    }

    if (same) {
        AddDiary(key);
        r.status = DiaryStatus::Unchanged;
        return r;
    }

    // The root and the month folder are made on the first write.
    const QString folder = DiaryMonthFolder(FDiaryFolder, dt);
    if (!QDir().mkpath(folder)) {
        r.status = DiaryStatus::Failed;
        r.error = QStringLiteral("日記フォルダを作成できません: ") + folder;
        return r;
    }
    const TextEncoding encoding = exists && readOk ? oldText.encoding : TextEncoding::Cp932;
    const WriteResult w = writeFileAtomic(path, encodeReadBack(asFileText(text), encoding));
    if (!w.ok) {
        r.status = DiaryStatus::Failed;
        r.error = writeFailureText(path, w);
        return r;
    }
    AddDiary(key);
    r.status = DiaryStatus::Written;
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
