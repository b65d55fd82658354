/*
 * Builds the calendar column (tool bar, calendar, diary title and editor, popup menu) and keeps
 * the day-information panel, which is handed in, up to date. Buttons, menu items and mouse signals
 * act on KWCalendar1; where the day or its data may have changed, UpdateDayInfo then renews the
 * panel and the status texts. The calendar reads and writes the diary through the editor's
 * interface, and the pane turns its results and notices into message boxes. Lists, the schedule
 * editor and text insertion are requested by signals. SetDayInfoPanel must come before whatever
 * shows day information, SetDataFiles before the loads and InitCalendarDiary.
 */
#include "memo/CalendarPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/FormatDateTime.h"
#include "calendar/Diary.h"
#include "calendar/KWCalendar.h"
#include "memo/ZTMainShared.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FontFallback.h"
#include "platform/PlainTextFill.h"
#include "platform/TextCodec.h"
#include "schedule/ScheduleEditorLogic.h"

namespace zt {

// This value and the next hold until ApplyCalendarSettings replaces both with the stored settings.
QString gsCalendarMonthFormat = QStringLiteral("yyyy/mm");
int gnGradationType = 0;

namespace {

// The diary editor under the calendar; the calendar's diary reads and writes it.
class TDiaryMemo : public QPlainTextEdit, public IDiaryMemo {
public:
    explicit TDiaryMemo(QWidget *parent) : QPlainTextEdit(parent) {}

    QString diaryText() const override
    {
        // The raw text keeps no-break spaces and line separators as typed.
        QString s = document()->toRawText();
        // Qt joins the paragraphs of the raw text with U+2029. Only that character becomes a
        // newline, so two paragraphs "a" and "b" give "a\nb".
        s.replace(QChar::ParagraphSeparator, u'\n');
        return s;
    }
    void setDiaryText(const QString &text) override { setPlainText(text); }
    void setDiaryReadOnly(bool readOnly) override { setReadOnly(readOnly); }

    // Called when the user leaves the editor; BuildPane sets it to save the diary. It may be
    // empty.
    std::function<void()> onFocusOut;

protected:
    void focusOutEvent(QFocusEvent *e) override
    {
        QPlainTextEdit::focusOutEvent(e);
        // A popup of the editor itself (its context menu) is no leaving.
        if (onFocusOut && e->reason() != Qt::PopupFocusReason)
            onFocusOut();
    }
};

// The panel above the diary editor. Its text is the whole title; a panel too narrow for it shows
// the title shortened before the holiday name (the name says why the day is special) and gives the
// whole title as its hint. The shown text is the property "shownText".
class TDiaryTitle : public QLabel, public IDiaryTitle {
public:
    explicit TDiaryTitle(QWidget *parent) : QLabel(parent)
    {
        // The title must not hold the pane wider than the user made it.
        setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    }
    // With no end to keep, a title that is too wide is simply cut at its right.
    void setDiaryTitle(const QString &text, qint32 colour) override { setDiaryTitleKeepingEnd(text, colour, QString()); }
    void setDiaryTitleKeepingEnd(const QString &text, qint32 colour, const QString &sKeepEnd) override
    {
        msKeepEnd = sKeepEnd;
        // The label itself holds the whole title, so fit() can start from the full text again at
        // each new width.
        setText(text);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, ColorFromValue(colour));
        setPalette(pal);
        fit();
    }
    // A minimum width of 0 lets the layout make the panel narrower than its text; the height stays
    // the label's own.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QLabel::resizeEvent(e);
        // Another width may need a shorter title or have room for the whole one again.
        fit();
    }
    // Draws the frame and the shortened msShown itself, because the label's own painting would
    // draw text(), which is the whole title.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        drawFrame(&p);
        style()->drawItemText(&p, textRect(), int(alignment()), palette(), isEnabled(), msShown, foregroundRole());
    }

private:
    // Where QLabel puts its text: inside the frame and margin, half an "x" in from a frame.
    QRect textRect() const
    {
        QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        // A negative indent means that QLabel works it out itself, and this repeats that. Example:
        // a panel 200 wide with a frame of 1 and no margin has 198 inside; an "x" 6 wide moves the
        // text in by 3, which leaves 195 for the title.
        const int indent = this->indent() >= 0 ? this->indent()
                                               : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0);
        return r.adjusted(indent, 0, 0, 0);
    }
    void fit()
    {
        // Measured against the same rectangle that paintEvent draws into, so that a title found to
        // fit is not clipped there.
        msShown = FitTitleKeepingEnd(text(), msKeepEnd, fontMetrics(), textRect().width());
        // The hint appears only while something is cut off; an empty text removes it.
        setToolTip(msShown == text() ? QString() : text());
        setProperty("shownText", msShown);
        update();
    }
    QString msKeepEnd, msShown;
};

}  // namespace

// Shortens in steps, giving up the end last. Example: the text is 120 wide, its end 40, the
// ellipsis 10. At a width of 90 the head gets 90 - 40 = 50 and the end follows whole. At 45 the
// end and an ellipsis (50) no longer fit, so the head is dropped and the end itself is cut to 45.
QString FitTitleKeepingEnd(const QString &sText, const QString &sKeepEnd, const QFontMetrics &fm, int nWidth)
{
    if (fm.horizontalAdvance(sText) <= nWidth)
        return sText;
    // An end that is empty, or is not how the text ends, cannot be kept, so the text is cut like
    // any other. The lower limit of 0 is for a panel narrower than its frame and indent, whose
    // width comes out negative.
    if (sKeepEnd.isEmpty() || !sText.endsWith(sKeepEnd))
        return fm.elidedText(sText, Qt::ElideRight, std::max(0, nWidth));
    const int keep = fm.horizontalAdvance(sKeepEnd);
    const QString head = sText.left(sText.size() - sKeepEnd.size());
    if (keep + fm.horizontalAdvance(QChar(0x2026)) <= nWidth)
        return fm.elidedText(head, Qt::ElideRight, nWidth - keep) + sKeepEnd;
    return fm.elidedText(sKeepEnd, Qt::ElideRight, std::max(0, nWidth));
}

namespace {

// Calls back on the watched object's resizes.
class ResizeWatcher : public QObject {
public:
    // The parent only owns the watcher. It sees nothing until the caller installs it as an event
    // filter on the object to watch.
    ResizeWatcher(QObject *parent, std::function<void()> f) : QObject(parent), mF(std::move(f)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Show counts as well, since the callbacks do nothing while their widgets are not visible
        // and need another call once they are.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            mF();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> mF;
};

// Completes a deferred diary scan once the calendar was painted (the first window is up), then
// goes; a calendar with new marks is painted again.
constexpr int kDiaryScanLatestMs = 1000;
// Two ways lead to complete(): the calendar's first paint and the timer that InitCalendarDiary
// starts. The first one to arrive finishes the scan and has the object deleted; Qt then removes
// the event filter and drops calls still aimed at it.
class DiaryScanAfterPaint : public QObject {
public:
    explicit DiaryScanAfterPaint(TKWCalendar *calendar) : QObject(calendar), mCalendar(calendar) {}
    void complete()
    {
        if (mCalendar->Core().CompleteDiaryScan())
            mCalendar->update();
        deleteLater();
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The filter sees the event before the calendar paints. The zero timer therefore puts the
        // scan off until control is back in the event loop, and the flag keeps further paints from
        // queueing it again.
        if (e->type() == QEvent::Paint && !mbQueued) {
            mbQueued = true;
            QTimer::singleShot(0, this, &DiaryScanAfterPaint::complete);
        }
        return QObject::eventFilter(o, e);
    }

private:
    TKWCalendar *mCalendar;
    bool mbQueued = false;
};

QToolButton *textButton(QToolBar *bar, const QString &name, const QString &caption,
                        const QString &hint, bool bCheckable = false)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setCheckable(bCheckable);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it is, so using the tool bar does not count as
    // leaving the diary editor.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Ten buttons share the narrow calendar column: one character wide each.
    b->setFixedWidth(qMax(16, b->fontMetrics().horizontalAdvance(caption) + 4));
    bar->addWidget(b);
    return b;
}

// The two tests differ for values other than 0 and 1: a stored 2 is off for isOne and on for
// notZero.
bool isOne(int nNo) { return ReadSettingInteger(nNo) == 1; }
bool notZero(int nNo) { return ReadSettingInteger(nNo) != 0; }

// The height in pixels that the day-information panel gets when it comes back too small;
// applyDayInfoHeight derives its two limits from it.
constexpr int kDayInfoHeight = 90;

}  // namespace

// ---- Building ----

TCalendarPane::TCalendarPane(IMessageBoxes *boxes,
                             std::function<bool(QWidget *, QColor &)> chooseColor, QWidget *parent)
    : QWidget(parent), mBoxes(boxes), mChooseColor(std::move(chooseColor))
{
    setObjectName(QStringLiteral("pnlCalendar"));
    setMinimumWidth(100);
    BuildPane();
}

// Takes the panel and the splitter it stands in. UpdateDayInfo, ShowDayInfoPanel and the toggles
// use both pointers without a test, so this call has to come first.
void TCalendarPane::SetDayInfoPanel(QPlainTextEdit *panel, QSplitter *column)
{
    memDayInfo = panel;
    splLeft = column;
    // One face for the whole panel: the desktop's default face has no kana, so lines that begin
    // with a date and lines that begin with a time ("19:00  クリスマス") would draw their digits in
    // different faces and sizes. The program's own Japanese face covers both.
    QFont f = panel->font();
    f.setFamily(SubstituteFontFamily(QStringLiteral("ＭＳ Ｐゴシック")));
    panel->setFont(f);
    // A panel shown while the column has no size yet cannot get its height. Each resize or show of
    // the column therefore tries again; applyDayInfoHeight returns at once when no height is
    // pending.
    column->installEventFilter(new ResizeWatcher(this, [this] {
        // After the splitter has placed its children.
        QTimer::singleShot(0, this, [this] { applyDayInfoHeight(); });
    }));
}

// Only notes the paths. The files are read by ReloadHolidays and ReloadSchedules, and the diary
// folder is handed on by InitCalendarDiary.
void TCalendarPane::SetDataFiles(const QString &sHolidayFile, const QString &sScheduleFile,
                                 const QString &sDiaryFolder)
{
    msHolidayFile = sHolidayFile;
    msScheduleFile = sScheduleFile;
    msDiaryFolder = sDiaryFolder;
}

void TCalendarPane::BuildPane()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    ToolBar3 = new QToolBar(this);
    ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    ToolBar3->setMovable(false);
    ToolBar3->setFloatable(false);
    ToolBar3->setContentsMargins(0, 0, 0, 0);
    ToolBar3->layout()->setSpacing(0);
    ToolButton32 = textButton(ToolBar3, QStringLiteral("ToolButton32"), QStringLiteral("表"),
                              QStringLiteral("カレンダー表示切替"));
    ToolButton5 = textButton(ToolBar3, QStringLiteral("ToolButton5"), QStringLiteral("|<"),
                             QStringLiteral("１月に移動"));
    ToolButton16 = textButton(ToolBar3, QStringLiteral("ToolButton16"), QStringLiteral("<"),
                              QStringLiteral("先月に移動"));
    ToolButton20 = textButton(ToolBar3, QStringLiteral("ToolButton20"), QStringLiteral("○"),
                              QStringLiteral("今日に移動"));
    ToolButton21 = textButton(ToolBar3, QStringLiteral("ToolButton21"), QStringLiteral(">"),
                              QStringLiteral("翌月に移動"));
    ToolButton22 = textButton(ToolBar3, QStringLiteral("ToolButton22"), QStringLiteral(">|"),
                              QStringLiteral("翌年の１月に移動"));
    ToolBar3->addSeparator();
    ToolButton24 = textButton(ToolBar3, QStringLiteral("ToolButton24"), QStringLiteral("予"),
                              QStringLiteral("予定一覧の表示..."));
    ToolButton25 = textButton(ToolBar3, QStringLiteral("ToolButton25"), QStringLiteral("休"),
                              QStringLiteral("休日一覧の表示..."));
    ToolBar3->addSeparator();
    ToolButton27 = textButton(ToolBar3, QStringLiteral("ToolButton27"), QStringLiteral("詳"),
                              QStringLiteral("選択日付の詳細情報を表示／非表示"), true);
    ToolButton23 = textButton(ToolBar3, QStringLiteral("ToolButton23"), QStringLiteral("日"),
                              QStringLiteral("日記の表示／非表示"), true);
    // setChecked does not emit clicked, so this start state runs no handler and stores nothing.
    // ApplyPaneToggles puts the stored choices in its place.
    ToolButton27->setChecked(true);
    ToolButton23->setChecked(true);
    box->addWidget(ToolBar3, 0);

    connect(ToolButton32, &QToolButton::clicked, this, &TCalendarPane::ToggleCalendarList);
    connect(ToolButton5, &QToolButton::clicked, this, &TCalendarPane::CalendarPrevYear);
    connect(ToolButton16, &QToolButton::clicked, this, &TCalendarPane::CalendarPrevMonth);
    connect(ToolButton20, &QToolButton::clicked, this, &TCalendarPane::CalendarToday);
    connect(ToolButton21, &QToolButton::clicked, this, &TCalendarPane::CalendarNextMonth);
    connect(ToolButton22, &QToolButton::clicked, this, &TCalendarPane::CalendarNextYear);
    connect(ToolButton24, &QToolButton::clicked, this, &TCalendarPane::ShowScheduleList);
    connect(ToolButton25, &QToolButton::clicked, this, &TCalendarPane::ShowHolidayList);
    connect(ToolButton27, &QToolButton::clicked, this, &TCalendarPane::DayInfoButtonClick);
    connect(ToolButton23, &QToolButton::clicked, this, &TCalendarPane::DiaryButtonClick);

    splCalendar = new QSplitter(Qt::Vertical, this);
    splCalendar->setObjectName(QStringLiteral("splCalendar"));
    splCalendar->setChildrenCollapsible(false);
    KWCalendar1 = new TKWCalendar(splCalendar);
    KWCalendar1->setObjectName(QStringLiteral("KWCalendar1"));
    KWCalendar1->setMinimumHeight(60);
    splCalendar->addWidget(KWCalendar1);

    pnlDiary = new QWidget(splCalendar);
    pnlDiary->setObjectName(QStringLiteral("pnlDiary"));
    auto *diaryBox = new QVBoxLayout(pnlDiary);
    diaryBox->setContentsMargins(0, 0, 0, 0);
    diaryBox->setSpacing(0);
    auto *title = new TDiaryTitle(pnlDiary);
    title->setObjectName(QStringLiteral("pnlDiaryTitle"));
    title->setFrameStyle(QFrame::Panel | QFrame::Raised);
    title->setAutoFillBackground(true);
    lblDiaryTitle = title;
    auto *diary = new TDiaryMemo(pnlDiary);
    diary->setObjectName(QStringLiteral("memDiary"));
    // Leaving the editor saves the diary at once, without waiting for the day to change.
    diary->onFocusOut = [this] { UpdateDiary(); };
    memDiary = diary;
    diaryBox->addWidget(lblDiaryTitle, 0);
    diaryBox->addWidget(memDiary, 1);
    splCalendar->addWidget(pnlDiary);
    // Height gained or lost by the column goes to the calendar, not to the diary.
    splCalendar->setStretchFactor(0, 1);
    splCalendar->setStretchFactor(1, 0);
    box->addWidget(splCalendar, 1);

    // The calendar works with editor and title through their interfaces, while the pane keeps the
    // same two objects as plain widgets. Diary text passes only between the calendar and the
    // editor.
    KWCalendar1->SetDiaryMemo(diary);
    KWCalendar1->SetDiaryTitle(title);

    // The diary keeps its height when the column is resized, as a pane docked to the bottom does.
    splCalendar->installEventFilter(new ResizeWatcher(this, [this] { applyDiaryHeight(); }));
    // Qt sends this signal when the user drags the handle, not for setSizes. So mnDiaryHeight
    // stays the height the user chose, even while applyDiaryHeight has to give the diary less.
    connect(splCalendar, &QSplitter::splitterMoved, this, [this] {
        const QList<int> s = splCalendar->sizes();
        if (s.size() == 2 && pnlDiary->isVisible() && s[1] > 0)
            mnDiaryHeight = s[1];
    });

    // Button and modifiers are not looked at: any press that the calendar reports selects the day
    // at that position.
    connect(KWCalendar1, &TKWCalendar::OnMouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int nX, int nY) {
                CalendarMouseDown(nX, nY);
            });
    connect(KWCalendar1, &TKWCalendar::OnMouseMove, this,
            [this](Qt::KeyboardModifiers, int nX, int nY) { CalendarMouseMove(nX, nY); });
    connect(KWCalendar1, &TKWCalendar::OnDblClick, this, &TCalendarPane::CalendarDblClick);

    BuildCalendarMenu();
    KWCalendar1->SetPopupMenu(mnuCalendar);
}

void TCalendarPane::BuildCalendarMenu()
{
    mnuCalendar = new QMenu(this);
    mnuCalendar->setObjectName(QStringLiteral("mnuCalendar"));
    // Connects triggered, which setChecked does not emit. The pane's buttons can thus set the
    // check of a menu item without running its handler in turn.
    auto add = [this](const QString &caption, auto slot) {
        QAction *a = mnuCalendar->addAction(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("カレント行に日付を挿入(&C)"), &TCalendarPane::InsertCalendarDateAtCaret);
    add(QStringLiteral("最下行に日付を挿入(&E)"), &TCalendarPane::InsertCalendarDateAtEnd);
    mnuCalendar->addSeparator();
    add(QStringLiteral("クリップボードへ日付をコピー"), &TCalendarPane::CopyCalendarDate);
    mnuCalendar->addSeparator();
    add(QStringLiteral("カレンダー表示切替"), &TCalendarPane::ToggleCalendarList);
    add(QStringLiteral("カレンダー背景色変更"), &TCalendarPane::ChangeCalendarBackColor);
    mnuCalendar->addSeparator();
    add(QStringLiteral("１月に移動(&K)"), &TCalendarPane::CalendarPrevYear);
    add(QStringLiteral("先月に移動(&P)"), &TCalendarPane::CalendarPrevMonth);
    add(QStringLiteral("今日に移動(&T)"), &TCalendarPane::CalendarToday);
    add(QStringLiteral("翌月に移動(&N)"), &TCalendarPane::CalendarNextMonth);
    add(QStringLiteral("翌年の１月に移動(&R)"), &TCalendarPane::CalendarNextYear);
    mnuCalendar->addSeparator();
    add(QStringLiteral("予定一覧の表示(&S)..."), &TCalendarPane::ShowScheduleList);
    // The holiday list is reached from here as from the "休" button.
    add(QStringLiteral("休日一覧の表示(&H)..."), &TCalendarPane::ShowHolidayList);
    mnuCalendar->addSeparator();
    mnuCalDayInfo = add(QStringLiteral("選択日付の詳細情報を表示／非表示(&I)"),
                        &TCalendarPane::DayInfoMenuClick);
    mnuCalDayInfo->setCheckable(true);
    mnuCalDayInfo->setChecked(true);
    mnuCalendar->addSeparator();
    mnuCalDiary = add(QStringLiteral("日記の表示／非表示"), &TCalendarPane::DiaryMenuClick);
    mnuCalDiary->setCheckable(true);
    mnuCalDiary->setChecked(true);
    mnuCalendar->addSeparator();
    add(QStringLiteral("過去日の×マーク色"), &TCalendarPane::ChangePastDayMarkColor);
    mnuCalMarkPastDay = add(QStringLiteral("過去日に×マークを付ける"), &TCalendarPane::TogglePastDayMark);
    mnuCalMarkPastDay->setCheckable(true);
    // This check is read from the setting each time the menu opens. The other two are kept in step
    // by the click handlers of the buttons.
    connect(mnuCalendar, &QMenu::aboutToShow, this, [this] {
        mnuCalMarkPastDay->setChecked(isOne(REG_CalendarMarkPastDay));
    });
}

// Gives the diary its chosen height but leaves the calendar its minimum. Example with a chosen
// height of 120, a handle of 5 and a calendar minimum of 60: a splitter 500 high shares 495 as 375
// and 120; one 150 high shares 145 as 60 and 85. The chosen height is not changed, so the diary
// grows back with the column.
void TCalendarPane::applyDiaryHeight()
{
    // An invisible diary has no height to set. The splitter's next show or resize, or
    // ShowDiaryPane, calls again.
    if (!pnlDiary->isVisible())
        return;
    const int h = splCalendar->height() - splCalendar->handleWidth();
    if (h <= 0)
        return;
    const int diary = qMin(mnDiaryHeight, qMax(0, h - KWCalendar1->minimumHeight()));
    splCalendar->setSizes({h - diary, diary});
}

// ---- Settings ----

void TCalendarPane::ApplyCalendarSettings()
{
    TKWCalendar *c = KWCalendar1;
    c->SetColorMonth(ReadSettingInteger(REG_CalendarColorMonth));
    c->SetColorFillMonth(ReadSettingInteger(REG_CalendarColorFillMonth));
    // Any value but 0 switches this on, unlike the settings below that are read with isOne.
    c->SetFrameMonth(notZero(REG_CalendarBackManthShow));
    c->SetColorFillWeek(ReadSettingInteger(REG_CalendarColorFillWeek));
    c->SetColorFrameWeek(ReadSettingInteger(REG_CalendarColorFramWeek));
    c->SetColorSunday(ReadSettingInteger(REG_CalendarColorSunday));
    c->SetColorSaturday(ReadSettingInteger(REG_CalendarColorSaturday));
    c->SetColorSchedule(ReadSettingInteger(REG_CalendarColorSchedule));
    c->SetColorWeekday(ReadSettingInteger(REG_CalendarColorWeekday));
    c->SetColorHoliday(ReadSettingInteger(REG_CalendarColorHoliday));
    c->SetColorToday(ReadSettingInteger(REG_CalendarColorToday));
    c->SetColorCurrent(ReadSettingInteger(REG_CalendarBrushCurrentColor));
    c->SetColorMarkPastDay(ReadSettingInteger(REG_CalendarColorMarkPastDay));
    c->SetMarkPastDay(isOne(REG_CalendarMarkPastDay));
    c->SetColorFrameDay(ReadSettingInteger(REG_CalendarColorFramDay));
    c->SetFrameDay(isOne(REG_CalendarFramDay));
    c->SetFrame3D(isOne(REG_CalendarFram3D));
    c->SetColorTrailingText(ReadSettingInteger(REG_CalendarColorTrailingText));
    c->SetColorWeekNo(ReadSettingInteger(REG_CalendarColorWeekNo));
    // Starts from the calendar's present font, which stays in use when ReadSettingFont returns
    // false.
    FontSpec month = c->FontMonthSpec();
    if (ReadSettingFont(REG_CalendarFontMonth, month))
        c->SetFontMonthSpec(month);
    FontSpec font = c->FontSpecOf();
    if (ReadSettingFont(REG_CalendarFont, font))
        c->SetFontSpec(font);
    gsCalendarMonthFormat = ReadSettingString(REG_CalendarMonthFormat);
    c->SetMonthFormat(gsCalendarMonthFormat);
    c->SetList(isOne(REG_CalendarShowFormat));
    c->SetBrushColor(ReadSettingInteger(REG_CalendarBrushColor));
    gnGradationType = ReadSettingInteger(REG_CalendarGradationType);
    // Only 0 to 3 are accepted. A stored 5 becomes 0 and gives alTop below, as 3 does; 1 gives
    // alLeft and 2 gives alNone. The corrected value is what the global keeps.
    if (gnGradationType < 0 || gnGradationType > 3)
        gnGradationType = 0;
    c->SetGradationDirection(gnGradationType == 1   ? alLeft
                             : gnGradationType == 2 ? alNone
                                                    : alTop);
    c->SetMonthNameShow(isOne(REG_CalendarMonthNameShow));
    c->SetMonthName(isOne(REG_CalendarMonthName));
    c->SetShowRoku(isOne(REG_CalendarShowRoku));
    c->SetRokuyou(isOne(REG_CalendarRokuyou));
    c->SetWeekName(isOne(REG_CalendarWeekName));
    c->SetWeekNoEx(isOne(REG_WeekNoEx));
    c->SetShowWeekNo(isOne(REG_ShowWeekNo));
    c->SetWeekNoMin(ReadSettingInteger(REG_WeekNo));
    c->SetWeekNoMonth(ReadSettingInteger(REG_WeekNoMonth));
    c->SetWeekNoDay(ReadSettingInteger(REG_WeekNoDay));
    c->SetOffsetX(ReadSettingInteger(REG_CalendarOffsetX));
    c->SetOffsetY(ReadSettingInteger(REG_CalendarOffsetY));
    c->SetHintShowPop(isOne(REG_CalendarHintShow));
    c->SetShadow(isOne(REG_CalendarTextShadow));
}

// The load runs first, as an argument, and its result tells the report whether to look closer. The
// day's information is not renewed here; CheckOutsideChanges does that after its reloads.
void TCalendarPane::ReloadHolidays()
{
    ReportUnreadableDataFile(msHolidayFile, KWCalendar1->LoadHolidayFile(msHolidayFile),
                             mbHolidayUnreadable);
}

void TCalendarPane::ReloadSchedules()
{
    ReportUnreadableDataFile(msScheduleFile, KWCalendar1->LoadScheduleFile(msScheduleFile),
                             mbScheduleUnreadable);
}

// A data file that is there but cannot be read (a folder of that name, no permission, a pipe) is
// told once, until it reads again; the calendar goes on without it and never writes over it. A
// missing file is no error.
void TCalendarPane::ReportUnreadableDataFile(const QString &path, bool bLoaded, bool &bReported)
{
    // The file is read a second time only when the load failed, to learn whether it exists and why
    // it cannot be read. A loaded file gets a ready-made good result instead.
    const ReadResult r = bLoaded ? ReadResult{{}, true, true, 0, {}} : readFile(path);
    if (!r.exists || r.ok) {
        // Readable or gone, the trouble is over: if the file becomes unreadable again, it is told
        // again.
        bReported = false;
        return;
    }
    if (bReported)
        return;
    // Noted before the box opens, because a message box runs its own event loop and another load
    // could end here meanwhile.
    bReported = true;
    mBoxes->error(readFailureText(path, r));
}

// Needs the folder from SetDataFiles. The deferred scan is set up before ShowToday, so that the
// first display already works with it.
void TCalendarPane::InitCalendarDiary()
{
    // The months shown are scanned as the calendar asks for them; the rest of the diary folder
    // (years of it) once the calendar has been painted, or a moment later when it is hidden.
    KWCalendar1->Core().SetDiaryFolderDeferred(msDiaryFolder);
    auto *afterPaint = new DiaryScanAfterPaint(KWCalendar1);
    KWCalendar1->installEventFilter(afterPaint);
    QTimer::singleShot(kDiaryScanLatestMs, afterPaint, &DiaryScanAfterPaint::complete);
    // Today becomes the shown day. ReportDiaryChange then passes on what happened to the diary and
    // tells the host that the day changed.
    KWCalendar1->ShowToday();
    ReportDiaryChange();
}

// ---- Day information ----

void TCalendarPane::UpdateDayInfo()
{
    // Renews the five status texts (0 date, 1 span, 2 rokuyō, 3 holiday, 4 number of schedules)
    // and the panel from the calendar's current date. It changes nothing in the calendar but the
    // span format.
    TKWCalendar *c = KWCalendar1;
    c->SetSpanFormat(gsFormatDate);
    QString sDate, sSpan;
    c->GetDaySpan(sDate, sSpan);
    emit statusText(0, sDate);
    emit statusText(1, sSpan);
    // Kanji rokuyō names are two characters, hiragana ones up to four.
    emit statusText(2, c->GetRokuyou(c->Date()), c->Rokuyou() ? 40 : 60);
    // Both are emptied first and filled again below only when the day has a holiday or schedules,
    // so nothing of the day before stays in them.
    emit statusText(3, QString());
    emit statusText(4, QString());

    const QDate d = DateTimeToQDate(c->Date());
    const QString sLine = FormatDateTime(gsFormatDate, d);
    QStringList lines;
    // Tells whether the date already stands in the panel. On a holiday with two schedules the
    // first line is the date with the holiday name, and "---[予定数=2]---" follows directly. Without
    // the holiday, the plain date line goes in front of the count.
    bool bDateLine = false;
    const QString sHoliday = c->GetCurrentHolidayName();
    if (!sHoliday.isEmpty()) {
        lines << sLine + QStringLiteral("　●") + sHoliday;
        bDateLine = true;
        emit statusText(3, sHoliday);
    }
    // Asked again for the same day at start-up and after each setting: a panel already showing
    // it is left alone (a new text lays the panel out again).
    const QColor textColor = d < zt::clock().today() ? ColorFromValue(gnScheduleOldColor) : QColor(Qt::black);
    if (memDayInfo->palette().color(QPalette::Text) != textColor) {
        QPalette pal = memDayInfo->palette();
        pal.setColor(QPalette::Text, textColor);
        memDayInfo->setPalette(pal);
    }

    // An invalid date has no year, month or day to ask with and counts as a day without schedules.
    const int n = d.isValid() ? c->GetScheduleCount(d.year(), d.month(), d.day()) : 0;
    if (n > 0) {
        if (!bDateLine)
            lines << sLine;
        lines << QStringLiteral("---[予定数=") + QString::number(n) + QStringLiteral("]---");
        lines << splitLines(c->GetScheduleList(d.year(), d.month(), d.day()));
        emit statusText(4, QStringLiteral("予定数=") + QString::number(n));
    }
    // Blank lines are dropped before the panel is filled and before the test below, which hides a
    // panel with nothing to say.
    lines.removeAll(QString());
    const QString text = lines.join(u'\n');
    if (memDayInfo->toPlainText() != text)
        fillPlainText(memDayInfo, text);
    // The button only permits the panel; a day without holiday and schedules hides it while the
    // button stays down.
    ShowDayInfoPanel(ToolButton27->isChecked() && !lines.isEmpty());
}

void TCalendarPane::ShowDayInfoPanel(bool bShow)
{
    if (!bShow) {
        memDayInfo->hide();
        return;
    }
    // isHidden() asks for the panel's own state and not for that of the window. The height is thus
    // asked for only when the panel really comes back, not at each new day, where it would undo
    // the user's own size.
    if (memDayInfo->isHidden()) {
        memDayInfo->show();
        mbDayInfoSizePending = true;
    }
    applyDayInfoHeight();
    // A new day starts at the top, also when the text before it had been scrolled down.
    memDayInfo->moveCursor(QTextCursor::Start);
    memDayInfo->verticalScrollBar()->setValue(0);
}

void TCalendarPane::applyDayInfoHeight()
{
    // A panel that comes back without a height of its own takes some of the memo area, once the
    // column has a size to share.
    if (!mbDayInfoSizePending || memDayInfo->isHidden() || !splLeft->isVisible()
        || splLeft->height() <= 0)
        return;
    // Cleared before the sizes are looked at: the panel gets one adjustment for each time it comes
    // back, and what the user drags afterwards stays.
    mbDayInfoSizePending = false;
    QList<int> s = splLeft->sizes();
    // Works on three sections, the memo area first and the panel last. Sizes of 400, 100 and 0
    // become 310, 100 and 90, so the sum is kept. A panel of 45 or more keeps its height, and a
    // memo area of 180 or less gives nothing away.
    if (s.size() == 3 && s[2] < kDayInfoHeight / 2 && s[0] > kDayInfoHeight * 2) {
        s[0] -= kDayInfoHeight - s[2];
        s[2] = kDayInfoHeight;
        splLeft->setSizes(s);
    }
}

// ---- Navigation ----

void TCalendarPane::CalendarPrevYear()
{
    KWCalendar1->PrevYear();
    UpdateDayInfo();
}

void TCalendarPane::CalendarPrevMonth()
{
    KWCalendar1->PrevMonth();
    UpdateDayInfo();
}

void TCalendarPane::CalendarToday()
{
    KWCalendar1->ShowToday();
    // The result belongs to the move just made, so it is reported before the day's information is
    // renewed.
    ReportDiaryChange();
    UpdateDayInfo();
}

void TCalendarPane::CalendarNextMonth()
{
    KWCalendar1->NextMonth();
    UpdateDayInfo();
}

void TCalendarPane::CalendarNextYear()
{
    KWCalendar1->NextYear();
    UpdateDayInfo();
}

void TCalendarPane::ToggleCalendarList()
{
    KWCalendar1->SetList(!KWCalendar1->List());
    // The state is asked back from the calendar, so the setting holds what SetList really left.
    WriteSettingInteger(REG_CalendarShowFormat, KWCalendar1->List() ? 1 : 0);
}

// Each list tells the program when it wrote its file; the calendar then takes it in.
void TCalendarPane::ShowScheduleList() { emit scheduleListRequested(); }
void TCalendarPane::ShowHolidayList() { emit holidayListRequested(); }

// ---- Mouse ----

void TCalendarPane::CalendarMouseDown(int nX, int nY)
{
    // The day is selected first: the diary report, the host's signal and the day's information all
    // refer to the calendar's new date.
    KWCalendar1->ClickDay(nX, nY);
    ReportDiaryChange();
    UpdateDayInfo();
}

void TCalendarPane::CalendarMouseMove(int nX, int nY)
{
    KWCalendar1->MoveMouseDay(nX, nY);
}

void TCalendarPane::CalendarDblClick()
{
    const TDateTime dt = KWCalendar1->GetClickDate();
    // A date of 0 stands for no day at the clicked place, so no editor is requested.
    if (dt == 0)
        return;
    // A directly connected slot has finished when emit returns. With a modal editor, the update
    // below therefore finds the schedule already saved.
    emit scheduleEditorRequested(DateTimeToQDate(dt));
    // A saved schedule belongs in the day's information at once.
    UpdateDayInfo();
}

// Sets the file name before each record, so that it goes into the file given by SetDataFiles.
// Notices are shown here, but a failed write is only returned: the caller has to report it.
WriteResult TCalendarPane::AddScheduleRecord(const ScheduleFields &f)
{
    KWCalendar1->SetScheduleFileName(msScheduleFile);
    const WriteResult r = KWCalendar1->CreateScheduleRecord(
        f.nLine, f.sYYYYMMDD, f.nHH, f.nNN, f.nAlarm, f.nOpen, f.nLoop, f.nKind, f.nYYYY2, f.nMM2,
        f.nDD2, f.sName, f.sURL, f.bAllDay);
    ShowCalendarNotices();
    return r;
}

// ---- Menu commands ----

QString TCalendarPane::CalendarDateText() const
{
    return FormatDateTime(gsFormatDate, DateTimeToQDate(KWCalendar1->Date()));
}

void TCalendarPane::InsertCalendarDateAtCaret()
{
    // The flag tells the receiver where the text goes: false for the caret, true for the end. The
    // newline ends the inserted line.
    emit insertTextRequested(CalendarDateText() + u'\n', false);
}

void TCalendarPane::InsertCalendarDateAtEnd()
{
    emit insertTextRequested(CalendarDateText() + u'\n', true);
}

void TCalendarPane::CopyCalendarDate()
{
    QGuiApplication::clipboard()->setText(CalendarDateText());
}

void TCalendarPane::ChangeCalendarBackColor()
{
    QColor color = ColorFromValue(KWCalendar1->BrushColor());
    // The colour goes in as the present choice and comes back as the new one. When the dialog
    // returns false, neither the calendar nor the setting is touched.
    if (!mChooseColor(this, color))
        return;
    const qint32 v = ColorToValue(color);
    KWCalendar1->SetBrushColor(v);
    WriteSettingInteger(REG_CalendarBrushColor, v);
}

void TCalendarPane::ChangePastDayMarkColor()
{
    QColor color = ColorFromValue(KWCalendar1->ColorMarkPastDay());
    if (!mChooseColor(this, color))
        return;
    const qint32 v = ColorToValue(color);
    KWCalendar1->SetColorMarkPastDay(v);
    WriteSettingInteger(REG_CalendarColorMarkPastDay, v);
}

void TCalendarPane::TogglePastDayMark()
{
    // The action has flipped its own check already.
    const bool b = mnuCalMarkPastDay->isChecked();
    KWCalendar1->SetMarkPastDay(b);
    // The setting is also what the menu reads when it opens the next time, so calendar and check
    // mark stay in step.
    WriteSettingInteger(REG_CalendarMarkPastDay, b ? 1 : 0);
}

// ---- Pane toggles: the buttons store the choice, the menu items do not ----

void TCalendarPane::DayInfoButtonClick()
{
    const bool b = ToolButton27->isChecked();
    mnuCalDayInfo->setChecked(b);
    // A panel without text stays hidden although the button is down; UpdateDayInfo shows it as
    // soon as a day has something to tell.
    ShowDayInfoPanel(b && !memDayInfo->document()->isEmpty());
    WriteSettingInteger(REG_ShowScheduleDetailMain, b ? 1 : 0);
}

void TCalendarPane::DayInfoMenuClick()
{
    const bool b = mnuCalDayInfo->isChecked();
    ToolButton27->setChecked(b);
    ShowDayInfoPanel(b && !memDayInfo->document()->isEmpty());
}

void TCalendarPane::DiaryButtonClick()
{
    const bool b = ToolButton23->isChecked();
    mnuCalDiary->setChecked(b);
    ShowDiaryPane(b);
    WriteSettingInteger(REG_ShowDiary, b ? 1 : 0);
}

void TCalendarPane::DiaryMenuClick()
{
    const bool b = mnuCalDiary->isChecked();
    ToolButton23->setChecked(b);
    ShowDiaryPane(b);
}

void TCalendarPane::ShowDiaryPane(bool bShow)
{
    // Made visible first, because applyDiaryHeight does nothing for an invisible pane.
    pnlDiary->setVisible(bShow);
    if (bShow)
        applyDiaryHeight();
}

// Brings the stored choices to the screen. setChecked does not emit clicked, so the handlers are
// called directly; they set the menu checks and the panes and store the same choice again as 1 or
// 0.
void TCalendarPane::ApplyPaneToggles()
{
    ToolButton27->setChecked(isOne(REG_ShowScheduleDetailMain));
    DayInfoButtonClick();
    ToolButton23->setChecked(isOne(REG_ShowDiary));
    DiaryButtonClick();
}

// Tells whether the panel itself is switched on, which holds even while the window around it is
// not shown.
bool TCalendarPane::IsDayInfoShown() const { return !memDayInfo->isHidden(); }

// Hides the panel without changing button, menu or setting, so the next UpdateDayInfo may bring it
// back.
void TCalendarPane::HideDayInfo() { memDayInfo->hide(); }
bool TCalendarPane::IsDiaryShown() const { return !pnlDiary->isHidden(); }

// ---- Diary ----

void TCalendarPane::UpdateDiary()
{
    if (!KWCalendar1)
        return;
    // Saves through the calendar. A failure is told first, then the notices that came up on the
    // way.
    ReportDiaryResult(KWCalendar1->UpdateDiary());
    ShowCalendarNotices();
}

// For use after the shown day may have changed. It saves nothing itself but picks up the result of
// the calendar's last diary write, and then tells the host.
void TCalendarPane::ReportDiaryChange()
{
    ReportDiaryResult(KWCalendar1->LastDiaryWrite());
    ShowCalendarNotices();
    // The shown day's file is the one the host watches.
    emit shownDayChanged();
}

void TCalendarPane::ReportDiaryResult(const DiaryResult &r)
{
    if (r.ok()) {
        // Only a real success forgets the last failure. Example: a write fails and is told; a call
        // with nothing to do keeps the memory, so the same error stays silent. After a write that
        // worked, it would be told again.
        if (r.status != DiaryStatus::Nothing)
            msDiaryFailure.clear();
        return;
    }
    // The diary is saved every 30 seconds: the same failure again is not told again.
    if (r.error == msDiaryFailure)
        return;
    // Remembered before the box opens. The box takes the focus from the diary editor, which calls
    // UpdateDiary again; the same error then ends at the test above instead of opening a second
    // box.
    msDiaryFailure = r.error;
    mBoxes->show(r.error, QString(), BoxIcon::Warning, BoxButtons::Ok);
}

// ---- Files changed by other programs ----

QString TCalendarPane::ShownDiaryFile() const
{
    const QDate shown = KWCalendar1->Core().Diary().DiaryReadDate();
    // Without a shown day or a diary folder there is no file to watch, and the empty path says so.
    if (!shown.isValid() || msDiaryFolder.isEmpty())
        return {};
    return DiaryFileName(msDiaryFolder, shown);
}

void TCalendarPane::CheckOutsideChanges()
{
    KWCalendarCore &core = KWCalendar1->Core();
    // Kept for later use, because a changed holiday file also forces the schedules to be loaded
    // again, and that must come after the new holidays are in.
    const bool holidays = core.Holidays().IsHolidayFileChangedOutside();
    if (holidays)
        ReloadHolidays();
    // Month-end schedules follow the holidays of their load.
    const bool schedules = core.Schedules().IsScheduleFileChangedOutside() || holidays;
    if (schedules)
        ReloadSchedules();
    const DiaryResult d = core.Diary().ReloadIfChangedOutside();
    // Any outcome but Nothing, a failure included, has the calendar refreshed. The day's
    // information follows only after a diary that was read or a reload of the other files.
    if (d.status != DiaryStatus::Nothing)
        core.Refresh();
    ReportDiaryResult(d);
    if (holidays || schedules || d.status == DiaryStatus::Read)
        UpdateDayInfo();
    ShowCalendarNotices();
}

void TCalendarPane::ShowCalendarNotices()
{
    KWCalendarCore &core = KWCalendar1->Core();
    // Collects the notices of holidays, schedules and diary in this order, so the user gets one
    // box with blank lines between them instead of several in a row. Without notices no box
    // appears.
    QStringList notices = core.Holidays().TakeNotices();
    notices << core.Schedules().TakeNotices() << core.Diary().TakeNotices();
    if (!notices.isEmpty())
        mBoxes->show(notices.join(QStringLiteral("\r\n\r\n")), QString(), BoxIcon::Information,
                     BoxButtons::Ok);
}

}  // namespace zt
