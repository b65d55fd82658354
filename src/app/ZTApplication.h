#pragma once
// The program object: owns the thirteen windows, wires them together through signals and tears them
// down in one place. Windows never reach each other through globals; what one window asks of
// another passes through here.
//
// Only the main window is built at start-up. Every other window is built the first time it is
// asked for (its accessor below), so start-up costs the main window alone. Work that must run from
// start-up whether or not a window was ever opened (the reminder loop, the run-time recorder, the
// backup clock, the balloon list) belongs in core objects owned here, never in hidden windows.
#include <QCoreApplication>
#include <QDate>
#include <QObject>
#include <QTimer>
#include <memory>

#include "platform/SecondsPeriod.h"
#include "platform/StartupNotices.h"

namespace zt {

class TfrmMemo;             // 1  "Zetto"        memo/ZTMain.h
class TfrmDateTime;         // 2  "PC起動実績"    runtime/ZTDateTime.h
class TfrmTerm;             // 3  "表示期間"      runtime/ZTTerm.h
class TfrmScheduleList;     // 4  "予定一覧"      schedule/ZTScheduleList.h
class TfrmSchedule;         // 5  "予定"          schedule/ZTSchedule.h
class TfrmHolidayList;      // 6  "休日一覧"      holiday/ZTHolidayList.h
class TfrmHoliday;          // 7  "休日"          holiday/ZTHoliday.h
class TfrmBalloonHint;      // 8  "バルーンヒント" balloon/ZTBalloonHint.h
class TfrmBalloonHintList;  // 9                  balloon/ZTBalloonHintList.h
class TfrmSearch;           // 10 "文字列検索"    memo/ZTSearch.h
class TfrmBackUpMemo;       // 11                 backup/ZTBackUpMemo.h
class TfrmEnv;              // 12 "環境設定"      settings_dialog/ZTEnv.h
class TfrmBackUpInfo;       // 13                 backup/ZTBackUpInfo.h
class BalloonHintBook;
class BackUpClock;
class BackUpEngine;
class IBoxOpener;
class RunTimeRecorder;
class QtMessageBoxes;

class ZettoApplication : public QObject {
    Q_OBJECT
public:
    // Start-up: the main window (which loads every file under the timer hold), then the timer hold
    // released and the hot key registered.
    ZettoApplication();
    // Shut-down: the secondary windows first, in the reverse order of their numbers, then the main
    // window.
    ~ZettoApplication() override;

    TfrmMemo &memo() const { return *mMemo; }
    // The daily balloon messages, loaded at start-up; the list window edits them and the
    // reminder loop asks them once a minute (ShowBalloonHint).
    BalloonHintBook &balloonHints() const { return *mBalloonHints; }
    // Notes when the program runs, from start-up to the end (the run-time report shows it).
    RunTimeRecorder &runTimeRecorder() const { return *mRecorder; }
    // The scheduled backups, from start-up to the end (the settings page shows and edits them).
    BackUpClock &backUpClock() const { return *mBackUpClock; }

    // The secondary windows, each built on first use.
    TfrmDateTime &dateTimeWindow();
    TfrmTerm &termDialog();
    TfrmScheduleList &scheduleList();
    TfrmSchedule &scheduleEditor();
    TfrmHolidayList &holidayList();
    TfrmHoliday &holidayEditor();
    TfrmBalloonHint &balloonHintEditor();
    TfrmBalloonHintList &balloonHintList();
    TfrmSearch &searchWindow();
    TfrmBackUpMemo &backUpMemoWindow();
    TfrmEnv &settingsDialog();
    TfrmBackUpInfo &backUpInfoDialog();

    // Problems found while starting are gathered (the main window's boxes that only inform, failed
    // settings and run-time log writes, the hot key's notice, a data folder that cannot be
    // written) until ShowStartupNotices, called once the main window was first shown: one box in
    // front of it, or one tray balloon when the program starts hidden.
    StartupNotices &startupNotices() { return mNotices; }
    void ShowStartupNotices();

    // Whether a secondary window was built yet (tests check that start-up builds none).
    int builtWindowCount() const;

    // Opens the schedule editor for a new record on this day (the calendar's double-click).
    void OpenScheduleEditor(const QDate &day);
    // The balloon time format (gsFormatHHNN) changed: the display times follow it, in the list
    // window too when it was built. The settings dialog calls this.
    void BalloonHintFormatChanged();

private:
    void wireMainWindow();
    void checkDataFoldersWritable();
    void warn(const QString &text);

    // Declared before the main window, which uses them to the end.
    StartupNotices mNotices;
    std::unique_ptr<QtMessageBoxes> mBoxes;
    std::unique_ptr<GatheringBoxes> mGatheringBoxes;
    std::unique_ptr<TfrmMemo> mMemo;
    std::unique_ptr<BalloonHintBook> mBalloonHints;
    std::unique_ptr<RunTimeRecorder> mRecorder;
    SecondsPeriod mRecorderPeriod;  // in the main window's seconds
    std::unique_ptr<BackUpEngine> mBackUpEngine;
    std::unique_ptr<IBoxOpener> mBackUpBoxes;
    std::unique_ptr<BackUpClock> mBackUpClock;
    SecondsPeriod mBackUpPeriod;
    std::unique_ptr<TfrmDateTime> mDateTime;
    std::unique_ptr<TfrmTerm> mTerm;
    std::unique_ptr<TfrmScheduleList> mScheduleList;
    std::unique_ptr<TfrmSchedule> mSchedule;
    std::unique_ptr<TfrmHolidayList> mHolidayList;
    std::unique_ptr<TfrmHoliday> mHoliday;
    std::unique_ptr<TfrmBalloonHint> mBalloonHint;
    std::unique_ptr<TfrmBalloonHintList> mBalloonHintList;
    std::unique_ptr<TfrmSearch> mSearch;
    std::unique_ptr<TfrmBackUpMemo> mBackUpMemo;
    std::unique_ptr<TfrmEnv> mEnv;
    std::unique_ptr<TfrmBackUpInfo> mBackUpInfo;
};

// The program's name and language, set once the application object exists: Qt's own texts in
// Japanese, and no display name (Qt would add it to every window title).
void SetUpProgramIdentity(QCoreApplication &app);

// Program main: single instance, the program object, the message loop. Returns the exit code.
int runZetto(int argc, char *argv[]);

}  // namespace zt
