#pragma once
// What the main window's parts share: the program-wide state of the main-window unit, the stored
// colours and fonts, the window's keys and stored rectangle, and the dialog seam.
#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

#include "memo/RefFiles.h"
#include "settings/ZTIniFile.h"

class QLabel;
class QWidget;

namespace zt {

// ---- Program-wide state of the main-window unit (the settings dialog changes it too) ----
extern QString gsFormatDate;       // REG_EnvFormatDate, "yyyy/mm/dd(aaa)" when empty
extern QString gsFormatDateTime;   // REG_EnvFormatDateTime, "yyyy/mm/dd(aaa) hh:nn:ss" when empty
extern QString gsFormatHHNN;       // REG_BalloonHintHHNN, "hh:nn" when empty
extern QString gsSeparationMark;   // REG_EnvSeparationMark
extern bool gbSeparationBefore;    // REG_EnvSeparationBefor = 1
extern bool gbSeparationAfter;     // REG_EnvSeparationAfter = 1
extern qint32 gnScheduleOldColor;  // REG_ScheduleOldColor
extern bool gbMultiLineMemo;       // REG_MultiLineMemo = 1
extern bool gbWordWrapMemo;        // REG_WordWrapMemo = 1
extern QString gsCalendarMonthFormat;  // REG_CalendarMonthFormat (calendar pane)
extern int gnGradationType;            // REG_CalendarGradationType, 0 ... 3 (calendar pane)
// The three formats above from the settings; an empty stored format reads as the default.
void ReadFormatSettings();

// ---- Colours and fonts as the settings file keeps them ----
// 0x00BBGGRR, or 0xFF0000nn for system colour nn (mapped to the desktop palette).
QColor ColorFromValue(qint32 nColor);
qint32 ColorToValue(const QColor &color);
// The stored font as a QFont. A Windows face that is not installed ("ＭＳ ゴシック") is replaced by
// an installed face of the same kind (fixed-pitch CJK gothic, proportional gothic, mincho) at the
// stored size; the stored name itself is never changed by this.
QFont FontFromSpec(const FontSpec &fontSpec);
// A dialog's choice back into the stored form. When the chosen family is the face that stood in
// for the preset's name, the preset's stored name is kept.
FontSpec SpecFromFont(const QFont &font, qint32 nColor, const FontSpec &preset);
// The width a status panel needs for its present text in its present font, and at least
// nDesignedWidth.
int StatusPanelWidth(const QLabel &panel, int nDesignedWidth);

// ---- Keyboard of the window ----
enum class MainKeyAction {
    None,
    CalendarPrevMonth,  // Alt+PageUp
    CalendarNextMonth,  // Alt+PageDown
    PrevTab,            // Ctrl+PageUp
    NextTab,            // Ctrl+PageDown
    MoveMemoPrev,       // Ctrl+Shift+PageUp, Ctrl+Alt+PageUp
    MoveMemoNext,       // Ctrl+Shift+PageDown, Ctrl+Alt+PageDown
    CalendarToday,      // Alt+Home
};
// The modifier set must match exactly (keypad state does not count as a modifier).
MainKeyAction MainKeyActionFor(int nKey, Qt::KeyboardModifiers mods);

// ---- Stored window rectangle ----
// The rectangle to use, or nothing when the stored one is to be ignored: top or left at 0 or
// below, a size that is not positive, or a top-left corner on no current screen (a monitor that
// is gone would put the title bar out of reach).
std::optional<QRect> StoredWindowRect(int nTop, int nLeft, int nHeight, int nWidth,
                                      const QList<QRect> &screens);

// ---- Dialogs the window asks, behind a seam so tests script them ----
class IMainDialogs {
public:
    virtual ~IMainDialogs() = default;
    // Save dialog for text files; empty when cancelled. The window asks about overwriting itself.
    virtual QString saveTextFileName(QWidget *parent) = 0;
    // Input box: returns the default when cancelled.
    virtual QString inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                             const QString &sDefault) = 0;
    virtual bool chooseFont(QWidget *parent, QFont &font) = 0;
    virtual bool chooseColor(QWidget *parent, QColor &color) = 0;
    // Open dialog for a text file (a reference file); empty when cancelled.
    virtual QString openTextFileName(QWidget * /*parent*/) { return QString(); }
};

}  // namespace zt
