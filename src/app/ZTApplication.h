#pragma once
// The program object: owns the thirteen windows, creates them in the order the program needs,
// wires them together through signals and tears them down in one place. Windows never reach each
// other through globals; what one window asks of another passes through here.
#include <QDate>
#include <QObject>
#include <memory>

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

class ZettoApplication : public QObject {
    Q_OBJECT
public:
    // Start-up: every window in order, the timer hold released after the tenth, the hot key
    // registered after the twelfth.
    ZettoApplication();
    // Shut-down: windows go in the reverse order of their creation.
    ~ZettoApplication() override;

    TfrmMemo &memo() const { return *mMemo; }
    TfrmSchedule &scheduleEditor() const { return *mSchedule; }

    // Opens the schedule editor for a new record on this day (the calendar's double-click).
    void OpenScheduleEditor(const QDate &day);

private:
    void wireMainWindow();

    std::unique_ptr<TfrmMemo> mMemo;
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

// Program main: single instance, the program object, the message loop. Returns the exit code.
int runZetto(int argc, char *argv[]);

}  // namespace zt
