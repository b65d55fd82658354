#pragma once
// The program's thirteen windows, each created once at start-up in this order and kept for the
// whole run. Other windows reach them through these pointers (null until created).

namespace zt {

class TfrmMemo;             // 1  "Zetto"                 memo/ZTMain.h
class TfrmDateTime;         // 2  "PC起動実績"             runtime/ZTDateTime.h
class TfrmTerm;             // 3  "表示期間"               runtime/ZTTerm.h
class TfrmScheduleList;     // 4  "予定一覧"               schedule/ZTScheduleList.h
class TfrmSchedule;         // 5  "予定"                   schedule/ZTSchedule.h
class TfrmHolidayList;      // 6  "休日一覧"               holiday/ZTHolidayList.h
class TfrmHoliday;          // 7  "休日"                   holiday/ZTHoliday.h
class TfrmBalloonHint;      // 8  "バルーンヒント"          balloon/ZTBalloonHint.h
class TfrmBalloonHintList;  // 9                           balloon/ZTBalloonHintList.h
class TfrmSearch;           // 10 "文字列検索"             memo/ZTSearch.h
class TfrmBackUpMemo;       // 11                          backup/ZTBackUpMemo.h
class TfrmEnv;              // 12 "環境設定"               settings_dialog/ZTEnv.h
class TfrmBackUpInfo;       // 13                          backup/ZTBackUpInfo.h

extern TfrmMemo *frmMemo;
extern TfrmDateTime *frmDateTime;
extern TfrmTerm *frmTerm;
extern TfrmScheduleList *frmScheduleList;
extern TfrmSchedule *frmSchedule;
extern TfrmHolidayList *frmHolidayList;
extern TfrmHoliday *frmHoliday;
extern TfrmBalloonHint *frmBalloonHint;
extern TfrmBalloonHintList *frmBalloonHintList;
extern TfrmSearch *frmSearch;
extern TfrmBackUpMemo *frmBackUpMemo;
extern TfrmEnv *frmEnv;
extern TfrmBackUpInfo *frmBackUpInfo;

}  // namespace zt
