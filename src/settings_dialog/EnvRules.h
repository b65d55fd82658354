#pragma once
// What the settings dialog knows apart from its widgets: the item lists of its drop-down lists,
// the ranges and fallbacks of its spin boxes, the rules of the sound rows, the calendar colour
// buttons, the week-number label and the version text.
#include <QString>
#include <QStringList>

#include "calendar/KWCalendarCore.h"

namespace zt {

// ---- Item lists ----
const QStringList &DateFormatItems();         // 挿入日付 (36)
const QStringList &DateTimeFormatItems();     // 挿入日時 (74)
const QStringList &MonthFormatItems();        // 年月のフォーマット (16)
const QStringList &BalloonHintFormatItems();  // 時間のフォーマット (20)
const QStringList &GradationItems();          // 上から下, 左から右, 無し
// The index of the item equal to the text, or -1 (a format written into the file by hand).
int ItemIndexOf(const QStringList &items, const QString &text);

// ---- Spin boxes ----
// A value read from the settings file is shown as `fallback` when it lies outside min ... max
// (the calendar's own rules) or clamped into the range (the box's limits). `empty` is what the
// box takes when it is left with no text in it; -1: the box keeps its previous value.
struct SpinRule {
    int nMin;
    int nMax;
    int nFallback;  // -1: clamp into the range instead
    int nEmpty;     // -1: the previous value
};
int LoadSpinValue(const SpinRule &rule, int nStored);

constexpr SpinRule kShowCountRule{1, 30, -1, 1};
constexpr SpinRule kPauseSecondsRule{1, 3, 1, 1};
constexpr SpinRule kWeekNoRule{1, 7, 3, 3};
constexpr SpinRule kWeekNoMonthRule{1, 12, 1, -1};
constexpr SpinRule kWeekNoDayRule{1, 31, 1, -1};
constexpr SpinRule kOffsetXRule{0, 10, 5, 0};
constexpr SpinRule kOffsetYRule{0, 10, 2, 0};
constexpr SpinRule kAlarmRule{0, 360, -1, -1};

// Gradation kind as the main window keeps it: 0 ... 3, anything else 0 (3 draws top to bottom
// but selects no item).
int CorrectGradationType(int nStored);
TKWGradationType GradationDirectionOf(int nType);

// "ISO規格値" (3), "USA規格値" (1), "オリジナル値" (any other minimum).
QString WeekNoLabel(int nMin);

// The separator's length label: the character count followed by " Byte".
QString SeparatorLengthText(const QString &sSeparator);

// ---- Sound rows ----
struct WaveRow {
    const char *edit;    // txtWav01 ...
    const char *browse;  // cmdRefWav01 ...
    const char *play;    // cmdPlayWav01 ...
    const char *caption;
    int nSetting;
    const char *title;   // the file dialog's title
};
// The seven rows, in the order of the pages (six on 予定, the last on バルーンヒント).
const QList<WaveRow> &WaveRows();
// The file dialog starts on the field's file when it exists, else on no name; cancelling stores
// what the dialog started on (so a file that is gone is cleared).
QString WaveDialogStartName(const QString &sFieldText);
enum class WavePlay { Nothing, Play, Missing };
WavePlay WavePlayDecision(const QString &sFieldText);
QString WaveMissingText(const QString &sFieldText);
// A folder of system sounds, where the file dialog starts.
QString MediaFolderName();

// ---- Calendar colour buttons ----
struct ColorButtonRow {
    const char *name;     // cmdColor00 ...
    const char *caption;
    int nSetting;
    qint32 (KWCalendarCore::*get)() const;
    void (KWCalendarCore::*set)(qint32);
};
const QList<ColorButtonRow> &CalendarColorButtons();
// The question of cmdColor01 (Yes: choose a colour, No: no month background, Cancel: nothing).
QString MonthBackgroundQuestion();

// ---- Version page ----
// "Ver." followed by the four parts of the program's version.
QString VersionText();
// The maker's page, opened by the version page's button.
QString MakerPageUrl();

}  // namespace zt
