#pragma once
// The one-page diary per day: one text file per day under the diary root
// (root/yyyymm/yyyymmdd.txt), the table of days that have one, and the reading and writing rules
// of the diary editor. The editor and the title panel are widgets; the diary reaches them through
// the two small interfaces below so its rules are tested without a window.
//
// Also the run-time overlay table of the calendar (never filled in this program, but its texts are
// part of the hint).
#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>

#include "platform/FileStamp.h"

namespace zt {

// The multi-line editor that shows the selected day's diary.
class IDiaryMemo {
public:
    virtual ~IDiaryMemo() = default;
    // The editor's text, lines separated by '\n'.
    virtual QString diaryText() const = 0;
    virtual void setDiaryText(const QString &text) = 0;
    // Days that cannot be saved (before 2000, or whose file could not be read) are shown
    // read-only, so nothing is typed that would be lost.
    virtual void setDiaryReadOnly(bool readOnly) = 0;
};

// The panel above the editor.
class IDiaryTitle {
public:
    virtual ~IDiaryTitle() = default;
    // colour: 0x00BBGGRR, or 0xFF0000nn for system colour nn.
    virtual void setDiaryTitle(const QString &text, qint32 colour) = 0;
    // The same, naming the end of the text that must stay readable when the panel is narrow (the
    // holiday name). Panels that never shorten their text take the plain call.
    virtual void setDiaryTitleKeepingEnd(const QString &text, qint32 colour, const QString &sKeepEnd)
    {
        Q_UNUSED(sKeepEnd);
        setDiaryTitle(text, colour);
    }
};

// What the title needs from the calendar.
struct DiaryDayInfo {
    std::function<QString(const QDate &)> rokuyou;      // empty when rokuyō names are off
    std::function<QString(const QDate &)> holidayName;  // empty on ordinary days
    std::function<qint32(const QDate &)> dateColour;    // holiday / Sunday / Saturday / weekday
};

enum class DiaryStatus {
    Nothing,    // no folder or no editor: nothing to do
    Read,       // the editor shows the day
    Unchanged,  // the file already holds the editor's text
    Written,
    Deleted,    // empty text: the file and the mark are gone
    Refused,    // the day cannot be saved (before 2000); the text was not stored
    Failed,     // a folder or file could not be made, written, read or deleted
};

struct DiaryResult {
    DiaryStatus status = DiaryStatus::Nothing;
    QString error;  // for the message shown to the user when !ok()
    bool ok() const { return status != DiaryStatus::Refused && status != DiaryStatus::Failed; }
};

// "【日記】" + the date in the format + " [" + rokuyō + "] " + holiday (or " " + holiday when the
// rokuyō name is empty).
QString DiaryTitleText(const QString &sFormat, const QDate &dt, const QString &sRokuyou,
                       const QString &sHoliday);
QString DiaryMonthFolder(const QString &sRoot, const QDate &dt);
QString DiaryFileName(const QString &sRoot, const QDate &dt);
// Days before January 2000 are never written.
bool IsDiaryWritableDate(const QDate &dt);

class DiaryStore {
public:
    void SetDayInfo(DiaryDayInfo info) { mDayInfo = std::move(info); }
    void SetDiaryMemo(IDiaryMemo *memo) { FDiaryMemo = memo; }
    IDiaryMemo *DiaryMemo() const { return FDiaryMemo; }
    void SetDiaryTitle(IDiaryTitle *title) { FDiaryTitle = title; }
    IDiaryTitle *DiaryTitle() const { return FDiaryTitle; }
    void SetDiaryFormat(const QString &s) { FDiaryFormat = s; }
    const QString &DiaryFormat() const { return FDiaryFormat; }

    // Stores the root and rescans it (InitDiary).
    void SetDiaryFolder(const QString &s);
    const QString &DiaryFolder() const { return FDiaryFolder; }
    // With an existing root: forgets the marks and scans the root. Otherwise changes nothing.
    void InitDiary();
    // Start-up's form of SetDiaryFolder: with an existing root, forgets the marks and scans only
    // what is asked: the month folder root/yyyymm the first time a day of that month is asked
    // (IsDiary), the whole root at CompleteDiaryScan. Years of diaries then cost the months shown
    // until the program has time for the rest.
    void SetDiaryFolderDeferred(const QString &s);
    // Scans the whole root when a deferred scan is pending. True when that found marks the month
    // folders had not shown (diaries kept elsewhere under the root): the caller repaints.
    bool CompleteDiaryScan();
    bool DiaryScanPending() const { return mbScanPending; }
    // Adds a mark for every yyyymmdd.txt under the folder, at any depth. Symbolic links are not
    // followed; names that are not a date are skipped.
    void AddDiaryFolder(const QString &sFolder) { scanInto(mDiarys, sFolder); }

    bool IsDiary(const QString &sKey) const;
    // The same for the day given by its parts, without building its key (the calendar asks for
    // every day it shows on every paint).
    bool IsDiary(int nYYYY, int nMM, int nDD) const;
    // The marks found so far (with a deferred scan pending, those of the months asked).
    qsizetype DiaryCount() const { return mDiarys.size(); }

    // Shows the day: the title, and the day's text in the editor.
    DiaryResult ReadDiary(const QDate &dt);
    // Stores the editor's text as the day's diary. A failure leaves the file, the mark and the
    // editor as they were.
    DiaryResult WriteDiary(const QDate &dt);
    // Writes the day whose text the editor shows.
    DiaryResult UpdateDiary();
    // Moving to another day: writes the shown day and reads dt. When the write fails the editor
    // keeps its text and still belongs to the old day, so nothing typed is lost and the next
    // UpdateDiary tries again.
    DiaryResult ChangeDiaryDate(const QDate &dt);

    // The day whose diary the editor shows; null before the first read.
    QDate DiaryReadDate() const { return mdtDiaryRead; }

    // The shown day's file changed by another program: with no edit in the editor since it was
    // read or written, the editor takes the new text (Read); with an edit, the editor's text is
    // written and the other version kept beside it (Written, with a notice). Nothing when the
    // file is as last seen.
    DiaryResult ReloadIfChangedOutside();
    // Has the editor's text changed since the shown day was read or written?
    bool IsDiaryEdited() const;
    // Messages for the user gathered since the last call (files kept beside a diary, undecodable
    // bytes); each is handed out once.
    QStringList TakeNotices() { return mNotices.take(); }

private:
    // The marks are kept as the numbers yyyymmdd: a look-up then hashes an int, not a string.
    static void scanInto(QSet<int> &marks, const QString &sFolder);
    // yyyymmdd of an eight-digit key; -1 for anything else.
    static int dayNumber(const QString &sKey);
    void AddDiary(const QString &sKey)
    {
        if (const int n = dayNumber(sKey); n >= 0)
            mDiarys.insert(n);
    }
    void DeleteDiary(const QString &sKey) { mDiarys.remove(dayNumber(sKey)); }
    bool isDiary(int nDay) const;
    void ClearDiarys() { mDiarys.clear(); }

    DiaryDayInfo mDayInfo;
    IDiaryMemo *FDiaryMemo = nullptr;
    IDiaryTitle *FDiaryTitle = nullptr;
    QString FDiaryFormat = QStringLiteral("yyyy/mm/dd(aaa)");
    QString FDiaryFolder;
    // Filled as months are asked while a deferred scan is pending, hence mutable.
    mutable QSet<int> mDiarys;
    mutable QSet<int> mScannedMonths;  // yyyymm folders scanned while the scan is pending
    bool mbScanPending = false;
    QDate mdtDiaryRead;
    QDate mdtReadFailed;  // the shown day whose file exists but could not be read
    KnownFile mShown;     // the shown day's file as last read or written
    FileNotices mNotices;
};

// The run-time overlay: minutes the computer ran per day. Nothing in this program fills it.
class PcRunTimeTable {
public:
    void SetPcRunTime(const QString &sKey, int nMinutes) { mPcRunTimes.insert(sKey, nMinutes); }
    void ClearPcRunTimes() { mPcRunTimes.clear(); }
    bool IsPcRunTime(const QString &sKey) const { return mPcRunTimes.contains(sKey); }
    int GetPcRunTimeNN(int nYYYY, int nMM, int nDD) const;
    // "PC稼動時間=" + minutes + "分間", or "PC稼動時間=未起動" for a day without minutes.
    QString GetPcRunInfoString(const QString &sKey) const;

private:
    QMap<QString, int> mPcRunTimes;
};

}  // namespace zt
