/*
 * Runs the modal dialog that enters a new schedule record or edits an existing one. The caller
 * first sets its state through SetMode, SetCurentDate or SetScheduleData; showing the dialog makes
 * FormShow copy that state into the controls, and signals then keep enabling and previews in step
 * with the input. Saving runs the other way: Form gathers the controls into one value,
 * PrepareScheduleSave checks it and yields a record, and the record goes to the row interface in
 * mode 1 or to the mCreateRecord callback in other modes. mnLine ties the two directions together:
 * negative means a new record, otherwise it is the row being edited. SetMode resets the line, the
 * date and the captions, so it must come before the other two setters.
 */
#include "schedule/ZTSchedule.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Globals.h"
#include "platform/Clock.h"
#include "platform/QtSeams.h"
#include "schedule/ZTScheduleList.h"
#include "settings/ZTIniFile.h"

namespace zt {

namespace {

// Minutes, so the longest warning lead is 6 hours. QSpinBox clamps whatever setValue is given, so
// a larger alarm from a record or a setting shows as 360.
constexpr int kAlarmMax = 360;
// Counted in QChars, not bytes. QLineEdit applies the limit to setText as well as to typing, so a
// longer name is cut when it is loaded.
constexpr int kNameMax = 255;

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever one has the focus. With this off, Enter goes to the explicit default, cmdAdd.
    b->setAutoDefault(false);
    return b;
}

QLabel *makeLabel(const QString &name, const QString &caption, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QSpinBox *makeSpin(const QString &name, int min, int max, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    return s;
}

QDateEdit *makeDate(const QString &name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    d->setCalendarPopup(true);
    // The schedule file holds years 1 ... 9999; the picker reaches as far back as it can.
    d->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    return d;
}

// Without a calendar to file mode-0 records into, a save can only fail (and say so).
WriteResult noCalendar(const ScheduleFields &)
{
    WriteResult r;
    // SaveSchedule passes this text to ScheduleSaveFailedMessage, so it has to be readable by the
    // user.
    r.error = QStringLiteral("カレンダーが用意されていません。");
    return r;
}

}  // namespace

// Delegates with empty seams: the dialog then creates its own message boxes and URL opener, and
// noCalendar answers for the record callback.
TfrmSchedule::TfrmSchedule(QWidget *parent) : TfrmSchedule(ScheduleEditorSeams{}, parent) {}

TfrmSchedule::TfrmSchedule(const ScheduleEditorSeams &seams, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // A seam handed in is borrowed and must outlive the dialog. The fallback is owned by
    // mOwnBoxes, and mBoxes only points at it, so the rest of the code uses one pointer in both
    // cases; mUrls follows the same pattern.
    mBoxes = seams.boxes;
    if (!mBoxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mBoxes = mOwnBoxes.get();
    }
    mUrls = seams.urls;
    if (!mUrls) {
        mOwnUrls = std::make_unique<DesktopUrlOpener>();
        mUrls = mOwnUrls.get();
    }
    mRows = seams.rows;
    // The fallback keeps the callback from being empty, so SaveSchedule can call it without a
    // test.
    mCreateRecord = seams.createRecord ? seams.createRecord : noCalendar;

    setObjectName(QStringLiteral("frmSchedule"));
    setWindowTitle(QStringLiteral("予定"));
    setModal(true);
    // Order matters: the connections need the controls to exist, and connecting afterwards keeps
    // the start values set in BuildWindow from running handlers on a half-built form.
    BuildWindow();
    ConnectControls();
    SetMode(0);
}

// The unique_ptr members need the complete types of what they own when they are destroyed; the
// includes above supply them.
TfrmSchedule::~TfrmSchedule() = default;

// ---- Building ----

void TfrmSchedule::BuildWindow()
{
    auto *root = new QVBoxLayout(this);
    // Ties the window to the size the layout asks for. The user cannot resize it, and it adapts by
    // itself when FormShow hides or shows cmdNew.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Start date.
    auto *rowDate = new QHBoxLayout;
    rowDate->addWidget(makeLabel(QStringLiteral("Label1"), QStringLiteral("年月日："), this));
    dtDate = makeDate(QStringLiteral("dtDate"), this);
    rowDate->addWidget(dtDate);
    Button8 = makeButton(QStringLiteral("Button8"), QStringLiteral("今日"), this);
    Button6 = makeButton(QStringLiteral("Button6"), QStringLiteral("明日"), this);
    Button7 = makeButton(QStringLiteral("Button7"), QStringLiteral("1週間後"), this);
    rowDate->addWidget(Button8);
    rowDate->addWidget(Button6);
    rowDate->addWidget(Button7);
    rowDate->addStretch(1);
    root->addLayout(rowDate);

    // Repetition.
    auto *grpRepeat = new QGroupBox(this);
    auto *rep = new QVBoxLayout(grpRepeat);
    chkLoop = new QCheckBox(QStringLiteral("繰り返し"), grpRepeat);
    chkLoop->setObjectName(QStringLiteral("chkLoop"));
    rep->addWidget(chkLoop);

    auto *rowKind = new QHBoxLayout;
    grpKind = new QButtonGroup(this);
    // Each entry holds the address of a member pointer, so one loop creates the radio button,
    // names it, groups it and stores it in its member.
    const struct {
        QRadioButton **target;
        const char *name;
        const char16_t *caption;
    } kinds[] = {{&rdoDay, "rdoDay", u"毎日"},         {&rdoWeek, "rdoWeek", u"毎週"},
                 {&rdoTwoWeeks, "rdoTwoWeeks", u"隔週"}, {&rdoMonth, "rdoMonth", u"毎月"},
                 {&rdoYear, "rdoYear", u"毎年"},       {&rdoDaySpan, "rdoDaySpan", u"日間隔"}};
    // Ids run from 0 to 5 in table order. The idClicked handler ignores them and Repeat() asks the
    // buttons themselves, so the table order decides only the layout and the ids.
    int id = 0;
    for (const auto &k : kinds) {
        auto *r = new QRadioButton(QString::fromUtf16(k.caption), grpRepeat);
        r->setObjectName(QString::fromLatin1(k.name));
        grpKind->addButton(r, id++);
        rowKind->addWidget(r);
        *k.target = r;
    }
    // The group is exclusive, and a click cannot uncheck its checked button. Starting with one
    // checked therefore means that there is always a chosen kind.
    rdoDay->setChecked(true);
    spinDaySpan = makeSpin(QStringLiteral("spinDaySpan"), kDaySpanMin, kDaySpanMax, grpRepeat);
    spinDaySpan->setValue(1);
    rowKind->addWidget(spinDaySpan);
    Label12 = makeLabel(QStringLiteral("Label12"), QStringLiteral("日おき"), grpRepeat);
    rowKind->addWidget(Label12);
    rowKind->addStretch(1);
    rep->addLayout(rowKind);

    auto *rowMonth = new QHBoxLayout;
    chkMonthKind = new QCheckBox(QStringLiteral("予定を月末日とする"), grpRepeat);
    chkMonthKind->setObjectName(QStringLiteral("chkMonthKind"));
    cmbMonthKind = new QComboBox(grpRepeat);
    cmbMonthKind->setObjectName(QStringLiteral("cmbMonthKind"));
    // The index is the stored value: Repeat() reads it as nMonthKind and SetRepeat puts it back
    // within 0 ... 2. Reordering the items changes the meaning of that number, and adding one
    // needs a wider bound in SetRepeat.
    cmbMonthKind->addItems({QStringLiteral("月末日が土日でも良い"),
                            QStringLiteral("月末が土日の場合には金曜に変更"),
                            QStringLiteral("月末が日曜の場合には土曜に変更")});
    rowMonth->addWidget(chkMonthKind);
    rowMonth->addWidget(cmbMonthKind);
    rowMonth->addStretch(1);
    rep->addLayout(rowMonth);

    auto *rowEnd = new QHBoxLayout;
    Label9 = makeLabel(QStringLiteral("Label9"), QStringLiteral("最終年月日："), grpRepeat);
    dtEnd = makeDate(QStringLiteral("dtEnd"), grpRepeat);
    Button10 = makeButton(QStringLiteral("Button10"), QStringLiteral("今日"), grpRepeat);
    Button11 = makeButton(QStringLiteral("Button11"), QStringLiteral("明日"), grpRepeat);
    Button12 = makeButton(QStringLiteral("Button12"), QStringLiteral("1週間後"), grpRepeat);
    rowEnd->addWidget(Label9);
    rowEnd->addWidget(dtEnd);
    rowEnd->addWidget(Button10);
    rowEnd->addWidget(Button11);
    rowEnd->addWidget(Button12);
    rowEnd->addStretch(1);
    rep->addLayout(rowEnd);

    // The text is a placeholder until ShowRepeatCount first runs with chkLoop checked.
    lblLoop = makeLabel(QStringLiteral("lblLoop"), QStringLiteral("__回繰り返します"), grpRepeat);
    rep->addWidget(lblLoop);
    root->addWidget(grpRepeat);

    // Time and alarm.
    chkAllDay = new QCheckBox(QStringLiteral("終日の予定"), this);
    chkAllDay->setObjectName(QStringLiteral("chkAllDay"));
    root->addWidget(chkAllDay);

    auto *rowTime = new QHBoxLayout;
    lblTime = makeLabel(QStringLiteral("Label2"), QStringLiteral("時間："), this);
    spinHH = makeSpin(QStringLiteral("spinHH"), 0, 23, this);
    lblHH = makeLabel(QStringLiteral("Label3"), QStringLiteral("時"), this);
    spinNN = makeSpin(QStringLiteral("spinNN"), 0, 59, this);
    lblNN = makeLabel(QStringLiteral("Label4"), QStringLiteral("分"), this);
    lblArrow = makeLabel(QStringLiteral("Label5"), QStringLiteral("←"), this);
    Button9 = makeButton(QStringLiteral("Button9"), QStringLiteral("今"), this);
    Button1 = makeButton(QStringLiteral("Button1"), QStringLiteral("1H後"), this);
    Button2 = makeButton(QStringLiteral("Button2"), QStringLiteral("2H後"), this);
    Button3 = makeButton(QStringLiteral("Button3"), QStringLiteral("3H後"), this);
    Button4 = makeButton(QStringLiteral("Button4"), QStringLiteral("4H後"), this);
    Button5 = makeButton(QStringLiteral("Button5"), QStringLiteral("分・初期化"), this);
    // The casts give the braced list a single element type; without them the mix of label, spin
    // box and button pointers has no common type to deduce.
    for (QWidget *w : {static_cast<QWidget *>(lblTime), static_cast<QWidget *>(spinHH),
                       static_cast<QWidget *>(lblHH), static_cast<QWidget *>(spinNN),
                       static_cast<QWidget *>(lblNN), static_cast<QWidget *>(lblArrow),
                       static_cast<QWidget *>(Button9), static_cast<QWidget *>(Button1),
                       static_cast<QWidget *>(Button2), static_cast<QWidget *>(Button3),
                       static_cast<QWidget *>(Button4), static_cast<QWidget *>(Button5)})
        rowTime->addWidget(w);
    rowTime->addStretch(1);
    root->addLayout(rowTime);

    auto *rowAlarm = new QHBoxLayout;
    lblAlarm = makeLabel(QStringLiteral("Label6"), QStringLiteral("警告："), this);
    spinAlarm = makeSpin(QStringLiteral("spinAlarm"), 0, kAlarmMax, this);
    lblAlarmNote = makeLabel(QStringLiteral("Label7"),
                             QStringLiteral("分前に警告表示　（0分指定は警告なし）"), this);
    rowAlarm->addWidget(lblAlarm);
    rowAlarm->addWidget(spinAlarm);
    rowAlarm->addWidget(lblAlarmNote);
    rowAlarm->addStretch(1);
    root->addLayout(rowAlarm);
    lblAlarmTime = makeLabel(QStringLiteral("lblAlarmTime"), QString(), this);
    root->addWidget(lblAlarmTime);

    // Content and address.
    auto *grid = new QGridLayout;
    lblName = makeLabel(QStringLiteral("Label8"), QStringLiteral("内容："), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kNameMax);
    txtName->setMinimumWidth(360);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(txtName, 0, 1, 1, 2);
    chkURL = new QCheckBox(QStringLiteral("指定時刻にブラウザ起動"), this);
    chkURL->setObjectName(QStringLiteral("chkURL"));
    grid->addWidget(chkURL, 1, 1, 1, 2);
    lblURL = makeLabel(QStringLiteral("Label10"), QStringLiteral("URL："), this);
    txtURL = new QLineEdit(this);
    txtURL->setObjectName(QStringLiteral("txtURL"));
    cmdURL = makeButton(QStringLiteral("cmdURL"), QStringLiteral("開く"), this);
    grid->addWidget(lblURL, 2, 0);
    grid->addWidget(txtURL, 2, 1);
    grid->addWidget(cmdURL, 2, 2);
    root->addLayout(grid);

    // Buttons.
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addStretch(1);
    // Both buttons start with the same caption, but they are seen together only when a row is
    // edited: FormShow then retitles cmdAdd for modifying, while cmdNew saves the input as a
    // further record. For a new record cmdNew is hidden.
    cmdNew = makeButton(QStringLiteral("cmdNew"), QStringLiteral("新規登録"), this);
    cmdAdd = makeButton(QStringLiteral("cmdAdd"), QStringLiteral("新規登録"), this);
    cmdAdd->setDefault(true);
    cmdClose = makeButton(QStringLiteral("cmdClose"), QStringLiteral("閉じる"), this);
    rowButtons->addWidget(cmdNew);
    rowButtons->addWidget(cmdAdd);
    rowButtons->addWidget(cmdClose);
    root->addLayout(rowButtons);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick per second drives the clock in the caption. showEvent starts the timer and
    // hideEvent stops it, so it does not run behind a closed dialog.
    Timer1->setInterval(1000);

    // Leaving an emptied spin box sets it to 0.
    for (QSpinBox *s : {spinHH, spinNN, spinAlarm})
        s->installEventFilter(this);
}

// Two sorts of signal are used here. dateChanged and valueChanged also fire when code changes a
// value, so FormShow and SetForm refresh previews as they go. clicked and idClicked do not follow
// setChecked, so code that checks a box or radio button has to call the enabling methods itself.
void TfrmSchedule::ConnectControls()
{
    connect(dtDate, &QDateEdit::dateChanged, this, [this] {
        ShowRepeatCount();
        ShowAlarmTime();
    });
    connect(dtEnd, &QDateEdit::dateChanged, this, [this] { ShowRepeatCount(); });
    connect(spinDaySpan, &QSpinBox::valueChanged, this, [this] { ShowRepeatCount(); });
    // valueChanged comes only with a number in the box: an emptied box leaves the preview alone.
    for (QSpinBox *s : {spinHH, spinNN, spinAlarm})
        connect(s, &QSpinBox::valueChanged, this, [this] { ShowAlarmTime(); });
    connect(grpKind, &QButtonGroup::idClicked, this, [this] { RepeatKindClick(); });
    connect(chkLoop, &QCheckBox::clicked, this, [this] { chkLoopClick(); });
    connect(chkAllDay, &QCheckBox::clicked, this, [this] { chkAllDayClick(); });

    connect(Button8, &QPushButton::clicked, this, [this] { StartDateShortcut(0, true); });
    connect(Button6, &QPushButton::clicked, this, [this] { StartDateShortcut(1, false); });
    connect(Button7, &QPushButton::clicked, this, [this] { StartDateShortcut(7, false); });
    connect(Button10, &QPushButton::clicked, this, [this] { EndDateShortcut(0, true); });
    connect(Button11, &QPushButton::clicked, this, [this] { EndDateShortcut(1, false); });
    connect(Button12, &QPushButton::clicked, this, [this] { EndDateShortcut(7, false); });
    connect(Button1, &QPushButton::clicked, this, [this] { AddHours(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { AddHours(2); });
    connect(Button3, &QPushButton::clicked, this, [this] { AddHours(3); });
    connect(Button4, &QPushButton::clicked, this, [this] { AddHours(4); });
    // Clears the minutes only; valueChanged refreshes the alarm preview.
    connect(Button5, &QPushButton::clicked, this, [this] { spinNN->setValue(0); });
    connect(Button9, &QPushButton::clicked, this, [this] {
        // One reading serves both boxes. Two readings around 10:59:59 could give hour 10 with
        // minute 0.
        const QTime now = zt::clock().now().time();
        spinHH->setValue(now.hour());
        spinNN->setValue(now.minute());
        // setValue sends no signal when the number stays the same, so the preview is refreshed
        // explicitly.
        ShowAlarmTime();
    });

    connect(cmdURL, &QPushButton::clicked, this, [this] { cmdURLClick(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNewClick(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAddClick(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// ---- Interface ----

void TfrmSchedule::SetMode(int nMode)
{
    // Mode 1 makes SaveSchedule hand the record to mRows; any other value sends it to
    // mCreateRecord. The rest undoes an earlier SetScheduleData and SetCurentDate, leaving a new
    // record dated today.
    mnMode = nMode;
    mdtCurrent = zt::clock().today();
    mnLine = -1;
    msCaption = ScheduleCaptionNew();
    msAddCaption = ScheduleAddTextNew();
}

void TfrmSchedule::SetCurentDate(const QDate &dt)
{
    // Used only for a new record. An invalid date is accepted here, and FormShow then falls back
    // to the clock's date.
    mdtCurrent = dt;
}

void TfrmSchedule::SetScheduleData(int nLine, const QString &sYYYYMMDD, int nHH, int nNN,
                                   int nAlarm, int nOpen, int nLoop, int nKind, int nYYYY2,
                                   int nMM2, int nDD2, const QString &sName, const QString &sURL,
                                   bool bAllDay)
{
    // Stores the state without touching the controls; they are filled at the next FormShow. With a
    // negative line the fields are stored too, but FormShow shows the defaults for a new record
    // instead.
    mnLine = nLine;
    if (nLine < 0) {
        msCaption = ScheduleCaptionNew();
        msAddCaption = ScheduleAddTextNew();
    } else {
        msCaption = ScheduleCaptionModify();
        msAddCaption = ScheduleAddTextModify();
    }
    // Filled by position, so the order must match the declaration of ScheduleFields. Two swapped
    // int values would still compile.
    mFields = ScheduleFields{nLine, sYYYYMMDD, nHH,  nNN,   nAlarm, nOpen, nLoop,
                             nKind, nYYYY2,    nMM2, nDD2,  sName,  sURL,  bAllDay};
}

// ---- Showing ----

void TfrmSchedule::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Running FormShow for them would overwrite what the user has typed.
    if (!e->spontaneous()) {
        FormShow();
        // Comes after FormShow because the button caption and the visibility of cmdNew affect the
        // size that is centred.
        centreOnDesktop();
        Timer1->start();
    }
    QDialog::showEvent(e);
}

void TfrmSchedule::hideEvent(QHideEvent *e)
{
    // A minimised window gets a spontaneous hide event; its timer keeps running, as the matching
    // show event would not start it again.
    if (!e->spontaneous())
        Timer1->stop();
    QDialog::hideEvent(e);
}

void TfrmSchedule::centreOnDesktop()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Settles the size first, since width() and height() may still be those from before the layout
    // ran. With an area of 1920 x 1040 at the origin the centre is (959, 519), so a 600 x 500
    // dialog moves to (359, 269).
    adjustSize();
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TfrmSchedule::FormShow()
{
    setWindowTitle(msCaption);
    cmdAdd->setText(msAddCaption);
    // Read once so that the date, hour and minute put into the form belong to the same moment,
    // even around midnight.
    const QDateTime now = zt::clock().now();

    if (mnLine < 0) {
        dtDate->setDate(mdtCurrent.isValid() ? mdtCurrent : now.date());
        spinHH->setValue(now.time().hour());
        spinNN->setValue(now.time().minute());
        // A new record starts with the user's configured warning lead.
        spinAlarm->setValue(ReadSettingInteger(REG_AlarmTime));
        txtName->clear();
        chkURL->setChecked(false);
        txtURL->setText(ScheduleUrlPreset());
        chkLoop->setChecked(false);
        SetRepeat(RepeatChoice{});
        dtEnd->setDate(now.date());
        spinDaySpan->setEnabled(false);
        Label12->setEnabled(false);
        EnableRepeatControls(false);
        chkAllDay->setChecked(false);
        mFields.bAllDay = false;
        cmdNew->setVisible(false);
    } else {
        const QString &s = mFields.sYYYYMMDD;
        // Splits "yyyymmdd" by position: "20240315" gives 2024, 3 and 15. Text that is no number
        // becomes 0, which makes the date invalid, and dtDate then keeps the date it already
        // shows. The end date below is guarded in the same way.
        const QDate start(s.mid(0, 4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
        if (start.isValid())
            dtDate->setDate(start);
        spinHH->setValue(mFields.nHH);
        spinNN->setValue(mFields.nNN);
        spinAlarm->setValue(mFields.nAlarm);
        chkLoop->setChecked(mFields.nLoop == 1);
        SetRepeat(RepeatFromKind(mFields.nKind));
        const QDate last(mFields.nYYYY2, mFields.nMM2, mFields.nDD2);
        if (last.isValid())
            dtEnd->setDate(last);
        txtName->setText(mFields.sName);
        chkURL->setChecked(mFields.nOpen == 1);
        txtURL->setText(mFields.sURL);
        // Has to follow SetRepeat, because the month-end controls are enabled according to
        // rdoMonth. The kind controls come after it and only for a repeating record, since that
        // method does not look at chkLoop.
        EnableRepeatControls(chkLoop->isChecked());
        if (chkLoop->isChecked())
            EnableRepeatKindControls();
        chkAllDay->setChecked(mFields.bAllDay);
        cmdNew->setVisible(true);
    }
    // The setters above may have fired previews with half the fields still old, or stayed silent
    // where a value did not change. These calls work from the completed form.
    ShowRepeatCount();
    ShowAlarmTime();
    EnableTimeControls(chkAllDay->isChecked());
    txtName->setFocus();
}

// ---- Enabling ----

void TfrmSchedule::EnableRepeatControls(bool bOn)
{
    // Switches everything that depends on chkLoop. The month-end pair needs rdoMonth as well: with
    // bOn true and rdoWeek checked it stays disabled.
    for (QWidget *w : {static_cast<QWidget *>(rdoDay), static_cast<QWidget *>(rdoWeek),
                       static_cast<QWidget *>(rdoTwoWeeks), static_cast<QWidget *>(rdoMonth),
                       static_cast<QWidget *>(rdoYear), static_cast<QWidget *>(rdoDaySpan),
                       static_cast<QWidget *>(Button10), static_cast<QWidget *>(Button11),
                       static_cast<QWidget *>(Button12), static_cast<QWidget *>(Label9),
                       static_cast<QWidget *>(dtEnd), static_cast<QWidget *>(lblLoop)})
        w->setEnabled(bOn);
    const bool month = bOn && rdoMonth->isChecked();
    chkMonthKind->setEnabled(month);
    cmbMonthKind->setEnabled(month);
    // Only switching off is handled here. When switching on, the day-span box is left alone, and
    // EnableRepeatKindControls must follow to enable it for rdoDaySpan.
    if (!bOn) {
        spinDaySpan->setEnabled(false);
        Label12->setEnabled(false);
    }
}

void TfrmSchedule::ResetRepeat(bool bOn)
{
    // Acts only when repetition is off: the kind returns to daily and the end date to the start
    // date, so no leftover choice remains. spinDaySpan keeps its number.
    if (bOn)
        return;
    rdoDay->setChecked(true);
    dtEnd->setDate(dtDate->date());
    chkMonthKind->setChecked(false);
    cmbMonthKind->setCurrentIndex(0);
}

void TfrmSchedule::EnableRepeatKindControls()
{
    // Assumes that chkLoop is checked. A click on a radio button meets this by itself, because the
    // buttons are disabled otherwise; other callers test first.
    const bool month = rdoMonth->isChecked();
    chkMonthKind->setEnabled(month);
    cmbMonthKind->setEnabled(month);
    const bool span = rdoDaySpan->isChecked();
    spinDaySpan->setEnabled(span);
    Label12->setEnabled(span);
}

void TfrmSchedule::EnableTimeControls(bool bAllDay)
{
    // An all-day record disables the URL controls along with the time and the alarm. Their values
    // stay in place, so unchecking the box brings them back as they were, unless a save has
    // cleared them in the meantime.
    const bool on = !bAllDay;
    for (QWidget *w : {static_cast<QWidget *>(lblTime), static_cast<QWidget *>(spinHH),
                       static_cast<QWidget *>(lblHH), static_cast<QWidget *>(spinNN),
                       static_cast<QWidget *>(lblNN), static_cast<QWidget *>(lblArrow),
                       static_cast<QWidget *>(Button9), static_cast<QWidget *>(Button1),
                       static_cast<QWidget *>(Button2), static_cast<QWidget *>(Button3),
                       static_cast<QWidget *>(Button4), static_cast<QWidget *>(Button5),
                       static_cast<QWidget *>(lblAlarm), static_cast<QWidget *>(spinAlarm),
                       static_cast<QWidget *>(lblAlarmNote), static_cast<QWidget *>(lblAlarmTime),
                       static_cast<QWidget *>(chkURL), static_cast<QWidget *>(lblURL),
                       static_cast<QWidget *>(txtURL), static_cast<QWidget *>(cmdURL)})
        w->setEnabled(on);
}

void TfrmSchedule::chkLoopClick()
{
    // Unchecking disables the controls and then resets them; checking enables them and lets the
    // kind decide on the rest. After rdoDaySpan, off and on again ends with rdoDay checked and the
    // day span disabled.
    EnableRepeatControls(chkLoop->isChecked());
    ResetRepeat(chkLoop->isChecked());
    if (chkLoop->isChecked())
        EnableRepeatKindControls();
    ShowRepeatCount();
}

void TfrmSchedule::chkAllDayClick()
{
    EnableTimeControls(chkAllDay->isChecked());
}

void TfrmSchedule::RepeatKindClick()
{
    ShowRepeatCount();
    EnableRepeatKindControls();
}

// ---- Previews ----

void TfrmSchedule::ShowRepeatCount()
{
    // Without repetition the label keeps its last text; it is disabled in that state.
    if (!chkLoop->isChecked())
        return;
    lblLoop->setText(RepeatCountText(dtDate->date(), dtEnd->date(), Repeat()));
}

void TfrmSchedule::ShowAlarmTime()
{
    // The text is tested first because an emptied box still returns its last number: after erasing
    // 15, value() is 15 while the text is empty. A lead of 0 means no warning, so there is no time
    // to show.
    if (spinAlarm->text().isEmpty() || spinAlarm->value() == 0) {
        lblAlarmTime->clear();
        return;
    }
    lblAlarmTime->setText(
        AlarmTimeText(dtDate->date(), spinHH->value(), spinNN->value(), spinAlarm->value()));
}

bool TfrmSchedule::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusOut) {
        auto *spin = qobject_cast<QSpinBox *>(o);
        if (spin && (spin == spinHH || spin == spinNN || spin == spinAlarm)) {
            // Left to itself, QSpinBox puts its last valid number back when an emptied box loses
            // the focus. Setting 0 beforehand prevents that.
            if (spin->text().isEmpty())
                spin->setValue(0);
            // The box settles its own text after this filter; the preview reads the values.
            QTimer::singleShot(0, this, [this] { ShowAlarmTime(); });
        }
    }
    // The event is passed on rather than consumed, so the spin box still does its own focus
    // handling.
    return QDialog::eventFilter(o, e);
}

// ---- Shortcuts ----

void TfrmSchedule::StartDateShortcut(int nDays, bool bToday)
{
    // Only bToday reads the clock; nDays counts from the date shown. From 2024/03/15, Button7
    // gives 2024/03/22 and a second press 2024/03/29.
    dtDate->setDate(bToday ? zt::clock().today() : dtDate->date().addDays(nDays));
    // Without repetition this pulls the end date along to the new start date; with repetition the
    // end date stays where the user put it.
    ResetRepeat(chkLoop->isChecked());
    ShowRepeatCount();
}

void TfrmSchedule::EndDateShortcut(int nDays, bool bToday)
{
    // Counts from the end date shown, not from the start date.
    dtEnd->setDate(bToday ? zt::clock().today() : dtEnd->date().addDays(nDays));
    ShowRepeatCount();
}

void TfrmSchedule::AddHours(int nHours)
{
    // Wraps at midnight: 22 plus 3 is 25, which gives 1. Without the remainder the box would clamp
    // to 23. The date is not touched.
    spinHH->setValue((spinHH->value() + nHours) % 24);
}

// ---- Caption clock ----

void TfrmSchedule::Timer1Timer()
{
    // While the flag is set the caption stands still; the first tick after it clears brings it up
    // to date.
    if (gbTimerHold)
        return;
    // Built from msCaption on each tick, not from the present title, so the clock text does not
    // pile up.
    setWindowTitle(ScheduleClockCaption(msCaption, zt::clock().now()));
}

// ---- The form as one value ----

RepeatChoice TfrmSchedule::Repeat() const
{
    // rdoDay is not tested: when none of the other five is checked, c.button keeps the default of
    // RepeatChoice. The month-end and day-span values are read whatever kind is chosen, even from
    // disabled controls.
    RepeatChoice c;
    if (rdoWeek->isChecked())
        c.button = RepeatButton::Week;
    else if (rdoTwoWeeks->isChecked())
        c.button = RepeatButton::TwoWeeks;
    else if (rdoMonth->isChecked())
        c.button = RepeatButton::Month;
    else if (rdoYear->isChecked())
        c.button = RepeatButton::Year;
    else if (rdoDaySpan->isChecked())
        c.button = RepeatButton::DaySpan;
    c.bMonthEnd = chkMonthKind->isChecked();
    // A combo box without a selection reports -1, which becomes 0.
    c.nMonthKind = qMax(0, cmbMonthKind->currentIndex());
    c.nDaySpan = spinDaySpan->value();
    return c;
}

void TfrmSchedule::SetRepeat(const RepeatChoice &c)
{
    // Starting from rdoDay leaves a valid button even for a value outside the enum. Checking it
    // unchecks the previous one through the exclusive group.
    QRadioButton *b = rdoDay;
    switch (c.button) {
    case RepeatButton::Day: b = rdoDay; break;
    case RepeatButton::Week: b = rdoWeek; break;
    case RepeatButton::TwoWeeks: b = rdoTwoWeeks; break;
    case RepeatButton::Month: b = rdoMonth; break;
    case RepeatButton::Year: b = rdoYear; break;
    case RepeatButton::DaySpan: b = rdoDaySpan; break;
    }
    b->setChecked(true);
    chkMonthKind->setChecked(c.bMonthEnd);
    // Keeps the index on one of the three items: -1 becomes 0 and 5 becomes 2.
    cmbMonthKind->setCurrentIndex(qBound(0, c.nMonthKind, 2));
    // For the other kinds the box keeps the number it has.
    if (c.button == RepeatButton::DaySpan)
        spinDaySpan->setValue(c.nDaySpan);
}

ScheduleForm TfrmSchedule::Form() const
{
    // Takes the controls as they stand, disabled ones included; PrepareScheduleSave works on the
    // result.
    ScheduleForm f;
    f.dtDate = dtDate->date();
    f.nHH = spinHH->value();
    f.nNN = spinNN->value();
    f.nAlarm = spinAlarm->value();
    f.bLoop = chkLoop->isChecked();
    f.repeat = Repeat();
    f.dtEnd = dtEnd->date();
    f.bAllDay = chkAllDay->isChecked();
    f.sName = txtName->text();
    f.bURL = chkURL->isChecked();
    f.sURL = txtURL->text();
    return f;
}

void TfrmSchedule::SetForm(const ScheduleForm &f)
{
    // Changes the controls only. mnLine, mnMode and the captions stay, so a later save still has
    // the target chosen before.
    dtDate->setDate(f.dtDate);
    spinHH->setValue(f.nHH);
    spinNN->setValue(f.nNN);
    spinAlarm->setValue(f.nAlarm);
    chkLoop->setChecked(f.bLoop);
    SetRepeat(f.repeat);
    dtEnd->setDate(f.dtEnd);
    chkAllDay->setChecked(f.bAllDay);
    txtName->setText(f.sName);
    chkURL->setChecked(f.bURL);
    txtURL->setText(f.sURL);
}

// ---- Buttons ----

void TfrmSchedule::cmdURLClick()
{
    // An empty box is ignored silently; the message below is for text that yields no address to
    // open.
    if (txtURL->text().isEmpty())
        return;
    const QString url = ScheduleUrlToOpen(OneLineText(txtURL->text()));
    if (url.isEmpty()) {
        mBoxes->show(ScheduleUrlMessage(), QString(), BoxIcon::None, BoxButtons::Ok);
        txtURL->setFocus();
        return;
    }
    mUrls->open(url);
}

void TfrmSchedule::cmdAddClick()
{
    SaveSchedule();
}

void TfrmSchedule::cmdNewClick()
{
    // Drops the link to the edited row, so PrepareScheduleSave sees a new record and the existing
    // row is not the target.
    mnLine = -1;
    SaveSchedule();
}

void TfrmSchedule::cmdCloseClick()
{
    // Closes without saving; the hide event that follows stops the timer.
    reject();
}

void TfrmSchedule::SaveSchedule()
{
    // Not const: PrepareScheduleSave may alter the form, and the altered values are put back into
    // the controls below even when the check fails.
    ScheduleForm form = Form();
    const ScheduleSaveCheck check = PrepareScheduleSave(form, mnLine, *mBoxes);
    // The dialog shows what the checks made of the input (cleared time, stripped breaks ...).
    spinHH->setValue(form.nHH);
    spinNN->setValue(form.nNN);
    spinAlarm->setValue(form.nAlarm);
    chkURL->setChecked(form.bURL);
    // setText moves the cursor to the end and clears the undo history, so it is called only when
    // the text really differs.
    if (txtName->text() != form.sName)
        txtName->setText(form.sName);
    if (txtURL->text() != form.sURL)
        txtURL->setText(form.sURL);
    // The dialog stays open, with the focus on the name or URL when one of them was the reason;
    // otherwise the focus is left where it is.
    if (!check.ok) {
        if (check.focus == ScheduleField::Name)
            txtName->setFocus();
        else if (check.focus == ScheduleField::Url)
            txtURL->setFocus();
        return;
    }
    mFields = check.rec;
    const ScheduleFields &r = mFields;
    // The rows interface takes the record field by field, with true asking for the row to be
    // selected. This path reports no failure, unlike the callback below.
    if (mnMode == 1) {
        if (IScheduleRows *rows = mRows)
            rows->SetSchedule2(true, r.nLine, r.sYYYYMMDD, r.nHH, r.nNN, r.nAlarm, r.nOpen,
                               r.nLoop, r.nKind, r.nYYYY2, r.nMM2, r.nDD2, r.sName, r.sURL,
                               r.bAllDay);
    } else {
        const WriteResult w = mCreateRecord(r);
        if (!w.ok) {
            // Nothing was added: the dialog stays open with the input for another try.
            mBoxes->show(ScheduleSaveFailedMessage(w.error), QString(), BoxIcon::Error,
                         BoxButtons::Ok);
            return;
        }
    }
    // Reached only when the checks passed and, outside mode 1, the callback reported success, so
    // an accepted result means that no failure was reported.
    accept();
}

}  // namespace zt
