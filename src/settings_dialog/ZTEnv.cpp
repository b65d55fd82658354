/*
 * Builds the settings dialog page by page and keeps it in step with the running program and the
 * settings file. Handlers on the widgets pass a change on through mSeams and the shared globals
 * and mostly store it at once, while the separator text and the memo count wait for FormClose.
 * Every showing that the program itself starts runs FormShow, which fills the widgets again from
 * the file and the globals. The load helpers silence a widget while setting it and then emit its
 * signal once, so loading also applies and stores the corrected value. Signals are connected after
 * the combo boxes are filled, and pages must exist before the sound fields are loaded.
 */
#include "settings_dialog/ZTEnv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calendar/KWCalendar.h"
#include "memo/CalendarPane.h"
#include "memo/MemoStore.h"
#include "memo/RefPane.h"
#include "memo/ZTMain.h"
#include "memo/ZTMainDialogs.h"
#include "memo/ZTMainIcons.h"
#include "memo/ZTMainShared.h"
#include "memo/ZTMainTray.h"
#include "platform/Clock.h"
#include "platform/HotKeyService.h"
#include "platform/QtSeams.h"
#include "app/FormatDateTime.h"
#include "schedule/ReminderDriver.h"
#include "schedule/ReminderLoop.h"
#include "settings/AutoStartSetting.h"
#include "settings/ZTIniFile.h"

namespace zt {

namespace {

const QString kWaveFilter = QStringLiteral("Wave サウンド (*.wav)");

// The dialog's default font, where the reference font starts when 「デフォルトフォントにて開く」 is
// ticked.
FontSpec DialogDefaultFont(qint32 nColor)
{
    // Style stays 0 from FontSpec, so the default is plain. The colour comes from the caller
    // because the font dialog cannot choose one and would otherwise lose it.
    FontSpec f;
    f.color = nColor;
    f.name = QStringLiteral("ＭＳ Ｐゴシック");
    f.size = 9;  // 12 pixels at 96 dots per inch
    return f;
}

// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
// The object name makes the widget reachable through findChild.
template <typename W>
W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QCheckBox *checkBox(const char *name, const char *caption, QWidget *parent)
{
    return named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    return named(new QRadioButton(QString::fromUtf8(caption), parent), name);
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    return named(new QPushButton(caption, parent), name);
}

QLabel *label(const char *name, const QString &caption, QWidget *parent)
{
    return named(new QLabel(caption, parent), name);
}

// The result of the write is dropped on purpose of the flow here: the settings store reports a
// failure itself, once per run of failed writes.
void writeFlag(int nSetting, bool b)
{
    WriteSettingInteger(nSetting, b ? 1 : 0);
}

}  // namespace

// Collects what the dialog needs from the main window. The callbacks hold a reference to memo, so
// memo must outlive every dialog made from the result. The message boxes, choosers and URL opener
// are not set here; the constructor supplies its own for them.
EnvSeams EnvSeamsFor(TfrmMemo &memo)
{
    EnvSeams s;
    s.calendar = memo.calendarPane()->Calendar();
    // Without a tray there is no hot-key service either; the pause-key handlers test the pointer
    // before using it.
    s.hotKeys = memo.tray() ? memo.tray()->hotKeys() : nullptr;
    s.reminderSounds = &memo.reminders().reminderSounds();
    s.showMemoCount = [&memo] { return memo.ShowMemoCount(); };
    s.multiLineChanged = [&memo] { memo.ApplyMultiLineTabs(); };
    s.refLookChanged = [&memo] { memo.refPane()->ApplyRefLook(); };
    s.playSound = [&memo](const QString &path) { memo.reminders().PlaySoundFile(path); };
    s.tray = memo.tray();
    return s;
}

// ---- Spin box ----

TEnvSpinBox::TEnvSpinBox(const SpinRule &rule, QWidget *parent) : QSpinBox(parent), mnEmpty(rule.nEmpty)
{
    setRange(rule.nMin, rule.nMax);
    // With nEmpty -1, as in the rules for the alarm time and the week-number month and day, an
    // emptied box goes back to its last value. For the other rules fixup puts in the replacement.
    if (mnEmpty < 0)
        setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

// Qt calls this when editing ends on text that is not yet a valid value. Blank text becomes
// mnEmpty, so clearing txtShowCount gives 1 and clearing spinOffsetX gives 0; zero is a real
// replacement, hence the test for >= 0. Other text gets Qt's usual treatment.
void TEnvSpinBox::fixup(QString &input) const
{
    if (mnEmpty >= 0 && input.trimmed().isEmpty())
        input = QString::number(mnEmpty);
    else
        QSpinBox::fixup(input);
}

// ---- The dialog ----

TfrmEnv::TfrmEnv(const EnvSeams &seams, QWidget *parent) : QDialog(parent), mSeams(seams)
{
    setObjectName(QStringLiteral("frmEnv"));
    setWindowTitle(QStringLiteral("環境設定"));
    // Whatever the caller did not supply is created and owned here, with mSeams pointing at it.
    // Later code uses boxes, dialogs, urls and openWaveFile without testing them, so all four must
    // be set by the end of this block. The other members of mSeams may stay empty and are tested
    // at each use.
    if (!mSeams.boxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mSeams.boxes = mOwnBoxes.get();
    }
    if (!mSeams.dialogs) {
        mOwnDialogs = std::make_unique<QtMainDialogs>();
        mSeams.dialogs = mOwnDialogs.get();
    }
    if (!mSeams.urls) {
        mOwnUrls = std::make_unique<DesktopUrlOpener>();
        mSeams.urls = mOwnUrls.get();
    }
    if (!mSeams.openWaveFile) {
        mSeams.openWaveFile = [](QWidget *parent, const QString &title, const QString &name, const QString &folder) {
            // The third argument serves as both start folder and preselected file: a name opens on
            // that file, no name opens the folder. Cancelling returns an empty string, which
            // SelectWaveFile takes as "nothing chosen".
            return QFileDialog::getOpenFileName(parent, title, name.isEmpty() ? folder : name, kWaveFilter);
        };
    }

    auto *root = new QVBoxLayout(this);
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    root->addWidget(PageControl1);
    cmdClose = button("cmdClose", QStringLiteral("閉じる"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    root->addLayout(bottom);
    // The button, the Esc key and the window frame all lead through reject to done, where
    // FormClose saves the fields that are not stored while editing.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The order of these calls is the order of the tabs. The schedule and balloon pages fill
    // txtWav, so LoadSoundFields can only run after them.
    BuildMemoPage();
    BuildRefPage();
    BuildCalendarPage();
    BuildSchedulePage();
    BuildBalloonPage();
    BuildBackUpPage();
    BuildVersionPage();
    PageControl1->setCurrentIndex(0);
    setFixedSize(674, 534);

    // The sound fields are what the reminder loop plays; they hold the stored files from now on.
    LoadSoundFields();
}

TfrmEnv::~TfrmEnv() = default;

// ---- Pages ----

void TfrmEnv::BuildMemoPage()
{
    // The page is created without a parent; addTab at the end of the layout code hands it to the
    // tab widget, which then owns it.
    auto *page = named(new QWidget, "tabMemo");
    auto *grid = new QGridLayout(page);
    // Counts grid rows. Only the last widget of a row advances it, so chkSepaBefor and
    // chkSepaAfter, or a label and its combo box, share one row.
    int r = 0;

    auto *row0 = new QHBoxLayout;
    row0->addWidget(label("Label7", QStringLiteral("表示メモ数"), page));
    txtShowCount = named(new TEnvSpinBox(kShowCountRule, page), "txtShowCount");
    row0->addWidget(txtShowCount);
    row0->addStretch();
    grid->addLayout(row0, r++, 0, 1, 2);
    chkMultiLineMemo = checkBox("chkMultiLineMemo", "表示メモが1 列で収まりきらない時は複数の行で表示する", page);
    grid->addWidget(chkMultiLineMemo, r++, 0, 1, 2);
    chkWordWrapMemo = checkBox("chkWordWrapMemo", "メモ情報の内容を右端で折り返す（水平スクロールバー非表示）", page);
    grid->addWidget(chkWordWrapMemo, r++, 0, 1, 2);

    auto *sepa = new QHBoxLayout;
    sepa->addWidget(label("Label1", QStringLiteral("区切り文字列："), page));
    txtSepa = named(new QLineEdit(page), "txtSepa");
    sepa->addWidget(txtSepa, 1);
    lblLength = label("lblLength", QStringLiteral("0Byte"), page);
    sepa->addWidget(lblLength);
    grid->addLayout(sepa, r++, 0, 1, 2);
    chkSepaBefor = checkBox("chkSepaBefor", "区切り文字列の前に改行", page);
    chkSepaAfter = checkBox("chkSepaAfter", "区切り文字列の後に改行", page);
    grid->addWidget(chkSepaBefor, r, 0);
    grid->addWidget(chkSepaAfter, r++, 1);

    grid->addWidget(label("Label2", QStringLiteral("挿入日付のフォーマット："), page), r, 0);
    cmbDate = named(new QComboBox(page), "cmbDate");
    cmbDate->addItems(DateFormatItems());
    grid->addWidget(cmbDate, r++, 1);
    lblDate = label("lblDate", QString(), page);
    grid->addWidget(lblDate, r++, 1);
    grid->addWidget(label("Label3", QStringLiteral("挿入日時のフォーマット："), page), r, 0);
    cmbDateTime = named(new QComboBox(page), "cmbDateTime");
    cmbDateTime->addItems(DateTimeFormatItems());
    grid->addWidget(cmbDateTime, r++, 1);
    lblDateTime = label("lblDateTime", QString(), page);
    grid->addWidget(lblDateTime, r++, 1);

    chkHide = checkBox("chkHide", "起動時にZettoを表示しない", page);
    grid->addWidget(chkHide, r++, 0, 1, 2);
    chkAnimation = checkBox("chkAnimation", "画面を開く時にアニメーション表示しない", page);
    grid->addWidget(chkAnimation, r++, 0, 1, 2);
    chkAutoStart = checkBox("chkAutoStart", "ログイン時にZettoを起動する", page);
    grid->addWidget(chkAutoStart, r++, 0, 1, 2);

    auto *group = named(new QGroupBox(QStringLiteral("Zettoの表示/非表示"), page), "GroupBox7");
    auto *g = new QVBoxLayout(group);
    grpPause = new QButtonGroup(this);
    QRadioButton *rdo0 = radio("rdoPause0", "Pauseキー押下を無視", group);
    QRadioButton *rdo1 = radio("rdoPause1", "Pauseキーのシングル押下にて表示/非表示", group);
    QRadioButton *rdo2 = radio("rdoPause2", "Pauseキー/", group);
    QRadioButton *rdo3 = radio("rdoPause3Shift", "Shiftキー/", group);
    QRadioButton *rdo4 = radio("rdoPause4Ctrl", "Ctrlキーのダブル押下にて表示/非表示", group);
    // The ids 0 to 4 are the pause-key kinds themselves: they go to ChangeKind as they are, and
    // FormShow finds the button to tick by gnPauseKeyKind. Changing the order of this list changes
    // what each button means.
    int id = 0;
    for (QRadioButton *b : {rdo0, rdo1, rdo2, rdo3, rdo4})
        grpPause->addButton(b, id++);
    g->addWidget(rdo0);
    g->addWidget(rdo1);
    auto *dbl = new QHBoxLayout;
    dbl->addWidget(rdo2);
    dbl->addWidget(rdo3);
    dbl->addWidget(rdo4);
    txtPause = named(new TEnvSpinBox(kPauseSecondsRule, group), "txtPause");
    dbl->addWidget(txtPause);
    dbl->addWidget(label("Label20", QStringLiteral("秒以内"), group));
    dbl->addStretch();
    g->addLayout(dbl);
    grid->addWidget(group, r++, 0, 1, 2);
    grid->setRowStretch(r, 1);
    PageControl1->addTab(page, QStringLiteral("メモ"));

    // toggled also fires when code changes the box, not only on a click. That is why loading code
    // either blocks the signal or emits it deliberately.
    connect(chkMultiLineMemo, &QCheckBox::toggled, this, &TfrmEnv::chkMultiLineMemoClick);
    connect(chkWordWrapMemo, &QCheckBox::toggled, this, [](bool b) { writeFlag(REG_WordWrapMemo, b); });
    connect(txtSepa, &QLineEdit::textChanged, this,
            [this](const QString &s) { lblLength->setText(SeparatorLengthText(s)); });
    connect(chkSepaBefor, &QCheckBox::toggled, this, [](bool b) {
        // The global is what the running program uses, the written flag what the next start reads;
        // loadCheck reaches this handler too, so both are set on each showing.
        gbSeparationBefore = b;
        writeFlag(REG_EnvSeparationBefor, b);
    });
    connect(chkSepaAfter, &QCheckBox::toggled, this, [](bool b) {
        gbSeparationAfter = b;
        writeFlag(REG_EnvSeparationAfter, b);
    });
    // Connected only after addItems: the first item added makes the combo box select index 0 and
    // signal it, which would overwrite the stored format with the first entry of the list.
    connect(cmbDate, &QComboBox::currentIndexChanged, this, &TfrmEnv::cmbDateChange);
    connect(cmbDateTime, &QComboBox::currentIndexChanged, this, &TfrmEnv::cmbDateTimeChange);
    connect(chkHide, &QCheckBox::toggled, this, [](bool b) { writeFlag(REG_ZettoHide, b); });
    connect(chkAnimation, &QCheckBox::toggled, this, [](bool b) { writeFlag(REG_ShowAnimation, b); });
    connect(chkAutoStart, &QCheckBox::toggled, this, &TfrmEnv::chkAutoStartClick);
    // Whichever changed it last, the tray menu and this box show the same.
    if (mSeams.tray)
        connect(mSeams.tray, &TrayController::autoStartChanged, this, &TfrmEnv::LoadAutoStart);
    // A change of choice signals twice, once for the button going off and once for the one going
    // on. Only the second carries the new kind.
    connect(grpPause, &QButtonGroup::idToggled, this, [this](int nKind, bool bOn) {
        if (bOn)
            rdoPauseClick(nKind);
    });
    connect(txtPause, &QSpinBox::valueChanged, this, &TfrmEnv::txtPauseChange);

    // Filled once here; the showings fill the rest.
    txtShowCount->setValue(mSeams.showMemoCount ? mSeams.showMemoCount() : 3);
    loadCheck(chkHide, ReadSettingInteger(REG_ZettoHide) == 1);
    // Any value but 0 means no animation: shown so, and a stray value is stored as 1.
    loadCheck(chkAnimation, ReadSettingInteger(REG_ShowAnimation) != 0);
}

// chkRefFont has no handler and no setting: cmdRefFontClick reads it when the font button is
// pressed and clears it again, so the tick holds for one use.
void TfrmEnv::BuildRefPage()
{
    auto *page = named(new QWidget, "tabRef");
    auto *v = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    cmdRefFont = button("cmdRefFont", QStringLiteral("フォント"), page);
    chkRefFont = checkBox("chkRefFont", "デフォルトフォントにて開く", page);
    cmdRefBackColor = button("cmdRefBackColor", QStringLiteral("背景色"), page);
    row->addWidget(cmdRefFont);
    row->addWidget(chkRefFont);
    row->addSpacing(20);
    row->addWidget(cmdRefBackColor);
    row->addStretch();
    v->addLayout(row);
    chkWordWrapRef = checkBox("chkWordWrapRef", "参照ファイルの内容を右端で折り返す（水平スクロールバー非表示）", page);
    v->addWidget(chkWordWrapRef);
    v->addStretch();
    PageControl1->addTab(page, QStringLiteral("参照ファイル"));

    connect(cmdRefFont, &QPushButton::clicked, this, &TfrmEnv::cmdRefFontClick);
    connect(cmdRefBackColor, &QPushButton::clicked, this, &TfrmEnv::cmdRefBackColorClick);
    connect(chkWordWrapRef, &QCheckBox::toggled, this, [](bool b) { writeFlag(REG_WordWrapRef, b); });
}

// Makes a check box that drives one flag of the calendar core. It has no parent yet, so the caller
// must put it into a layout, which gives it an owner.
QCheckBox *TfrmEnv::calendarCheck(const char *name, const char *caption, int nSetting,
                                  void (KWCalendarCore::*set)(bool))
{
    QCheckBox *box = checkBox(name, caption, nullptr);
    connectCalendarFlag(box, nSetting, set);
    return box;
}

// Takes any button so that radio pairs can use it as well. For a pair only the first button is
// connected: rdoMonth01 going on passes true, and going off, because rdoMonth02 was chosen, passes
// false.
void TfrmEnv::connectCalendarFlag(QAbstractButton *box, int nSetting, void (KWCalendarCore::*set)(bool))
{
    connect(box, &QAbstractButton::toggled, this, [this, nSetting, set](bool b) {
        if (mSeams.calendar)
            (mSeams.calendar->Core().*set)(b);
        writeFlag(nSetting, b);
    });
}

void TfrmEnv::connectCalendarSpin(QSpinBox *box, int nSetting, void (KWCalendarCore::*set)(int))
{
    // The calendar is updated first when there is one; the value is stored either way, so the
    // dialog also works without a calendar.
    connect(box, &QSpinBox::valueChanged, this, [this, nSetting, set](int n) {
        if (mSeams.calendar)
            (mSeams.calendar->Core().*set)(n);
        WriteSettingInteger(nSetting, n);
    });
}

void TfrmEnv::BuildCalendarPage()
{
    auto *page = named(new QWidget, "tabCalendar");
    auto *pageLayout = new QVBoxLayout(page);
    auto *cols = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;

    // Colours
    auto *colors = named(new QGroupBox(QStringLiteral("カレンダーの表示色"), page), "GroupBox3");
    auto *cg = new QGridLayout(colors);
    int i = 0;
    for (const ColorButtonRow &row : CalendarColorButtons()) {
        QPushButton *b = button(row.name, QString::fromUtf8(row.caption), colors);
        // Four buttons to a row: button 5 lands in row 1, column 1, and the fifteen buttons fill
        // four rows with one place left.
        cg->addWidget(b, i / 4, i % 4);
        ++i;
        // This colour can also be switched off, so its button asks a question first. The other
        // buttons share one handler that keeps a reference to row; this is valid because the row
        // lives in a static list and not in the loop.
        if (qstrcmp(row.name, "cmdColor01") == 0)
            connect(b, &QPushButton::clicked, this, &TfrmEnv::cmdColor01Click);
        else
            connect(b, &QPushButton::clicked, this, [this, &row] { cmdColorClick(row); });
    }
    pageLayout->addWidget(colors);
    pageLayout->addLayout(cols, 1);
    cols->addLayout(left, 1);
    cols->addLayout(right, 1);

    auto *grad = new QHBoxLayout;
    grad->addWidget(label("Label19", QStringLiteral("グラデーション形式："), page));
    cmbGradation = named(new QComboBox(page), "cmbGradation");
    cmbGradation->addItems(GradationItems());
    grad->addWidget(cmbGradation);
    grad->addStretch();
    left->addLayout(grad);

    CheckBox1 = calendarCheck("CheckBox1", "過去日に×マークを付ける", REG_CalendarMarkPastDay,
                              &KWCalendarCore::SetMarkPastDay);
    CheckBox2 = calendarCheck("CheckBox2", "日付に枠線を付ける", REG_CalendarFramDay, &KWCalendarCore::SetFrameDay);
    chkCalendar3D = calendarCheck("chkCalendar3D", "3D", REG_CalendarFram3D, &KWCalendarCore::SetFrame3D);
    left->addWidget(CheckBox1);
    auto *marks = new QHBoxLayout;
    marks->addWidget(CheckBox2);
    marks->addWidget(chkCalendar3D);
    marks->addStretch();
    left->addLayout(marks);

    // Week numbers
    auto *week = named(new QGroupBox(QStringLiteral("週番号"), page), "GroupBox8");
    auto *wg = new QGridLayout(week);
    wg->addWidget(label("Label18", QStringLiteral("週番号(先頭週番号の最小日数)："), week), 0, 0, 1, 2);
    spinWeekNo = named(new TEnvSpinBox(kWeekNoRule, week), "spinWeekNo");
    lblWeekNo = label("lblWeekNo", QString(), week);
    auto *cmdWeekNo = button("cmdWeekNo", QStringLiteral("初期値"), week);
    auto *wn = new QHBoxLayout;
    wn->addWidget(spinWeekNo);
    wn->addWidget(lblWeekNo);
    wn->addWidget(cmdWeekNo);
    wn->addStretch();
    wg->addLayout(wn, 1, 0, 1, 2);
    // The two radio buttons exclude each other because they share the group box as parent. Only
    // rdoWeekNoEx gets a handler, since its going off means that the standard rule was chosen.
    rdoWeekNo = radio("rdoWeekNo", "標準の週番号定義", week);
    rdoWeekNoEx = radio("rdoWeekNoEx", "任意の月日を週番号の開始とする", week);
    wg->addWidget(rdoWeekNo, 2, 0, 1, 2);
    wg->addWidget(rdoWeekNoEx, 3, 0, 1, 2);
    spinWeekNoMonth = named(new TEnvSpinBox(kWeekNoMonthRule, week), "spinWeekNoMonth");
    spinWeekNoDay = named(new TEnvSpinBox(kWeekNoDayRule, week), "spinWeekNoDay");
    auto *md = new QHBoxLayout;
    md->addWidget(spinWeekNoMonth);
    md->addWidget(label("Label21", QStringLiteral("月"), week));
    md->addWidget(spinWeekNoDay);
    md->addWidget(label("Label22", QStringLiteral("日"), week));
    md->addStretch();
    wg->addLayout(md, 4, 0, 1, 2);
    chkShowWeekNo = calendarCheck("chkShowWeekNo", "週番号を表示する", REG_ShowWeekNo, &KWCalendarCore::SetShowWeekNo);
    wg->addWidget(chkShowWeekNo, 5, 0, 1, 2);
    left->addWidget(week);
    left->addStretch();

    // Fonts and formats
    auto *fonts = new QHBoxLayout;
    auto *cmdCalendarMonth = button("cmdCalendarMonth", QStringLiteral("年月のフォント"), page);
    auto *cmdCalendarDay = button("cmdCalendarDay", QStringLiteral("曜日と日付のフォント"), page);
    fonts->addWidget(cmdCalendarMonth);
    fonts->addWidget(cmdCalendarDay);
    fonts->addStretch();
    right->addLayout(fonts);
    auto *fmt = new QGridLayout;
    fmt->addWidget(label("Label10", QStringLiteral("年月のフォーマット："), page), 0, 0);
    cmbFormatCalendar = named(new QComboBox(page), "cmbFormatCalendar");
    cmbFormatCalendar->addItems(MonthFormatItems());
    fmt->addWidget(cmbFormatCalendar, 0, 1);
    lblFormatCalendar = label("lblFormatCalendar", QString(), page);
    fmt->addWidget(lblFormatCalendar, 1, 1);
    right->addLayout(fmt);

    // A check box with its kanji / hiragana pair, the pair exclusive of its own.
    const auto namesRow = [this, right](QCheckBox *box, QRadioButton *kanji, QRadioButton *hiragana) {
        // The month and six-day radio buttons all have the page as parent, and Qt would treat the
        // four as a single choice. A group for each pair keeps them apart; rdoWeek01 and rdoWeek02
        // need none, having a group box of their own.
        auto *group = new QButtonGroup(this);
        group->addButton(kanji);
        group->addButton(hiragana);
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(kanji);
        row->addWidget(hiragana);
        row->addStretch();
        right->addLayout(row);
    };
    chkMonthName = checkBox("chkMonthName", "月の別名表示", page);
    rdoMonth01 = radio("rdoMonth01", "漢字", page);
    rdoMonth02 = radio("rdoMonth02", "ひらがな", page);
    namesRow(chkMonthName, rdoMonth01, rdoMonth02);
    chkShowRoku = checkBox("chkShowRoku", "六曜の表示", page);
    rdoRoku01 = radio("rdoRoku01", "漢字", page);
    rdoRoku02 = radio("rdoRoku02", "ひらがな", page);
    namesRow(chkShowRoku, rdoRoku01, rdoRoku02);
    auto *weekNames = named(new QGroupBox(QStringLiteral("曜日"), page), "GroupBox4");
    auto *wk = new QHBoxLayout(weekNames);
    rdoWeek01 = radio("rdoWeek01", "日本語", weekNames);
    rdoWeek02 = radio("rdoWeek02", "英語", weekNames);
    wk->addWidget(rdoWeek01);
    wk->addWidget(rdoWeek02);
    wk->addStretch();
    right->addWidget(weekNames);

    auto *off = new QHBoxLayout;
    off->addWidget(label("Label11", QStringLiteral("日付の間隔："), page));
    off->addWidget(label("Label12", QStringLiteral("幅"), page));
    spinOffsetX = named(new TEnvSpinBox(kOffsetXRule, page), "spinOffsetX");
    off->addWidget(spinOffsetX);
    off->addWidget(label("Label13", QStringLiteral("高さ"), page));
    spinOffsetY = named(new TEnvSpinBox(kOffsetYRule, page), "spinOffsetY");
    off->addWidget(spinOffsetY);
    auto *cmdOffsetInit = button("cmdOffsetInit", QStringLiteral("初期値"), page);
    off->addWidget(cmdOffsetInit);
    off->addStretch();
    right->addLayout(off);
    chkHintShow = calendarCheck("chkHintShow", "ヘルプヒント表示（マウス位置の情報表示）", REG_CalendarHintShow,
                                &KWCalendarCore::SetHintShowPop);
    chkCalendarTextShadow = calendarCheck("chkCalendarTextShadow", "文字列に影を付ける", REG_CalendarTextShadow,
                                          &KWCalendarCore::SetShadow);
    right->addWidget(chkHintShow);
    right->addWidget(chkCalendarTextShadow);
    right->addStretch();
    PageControl1->addTab(page, QStringLiteral("カレンダー"));

    // As on the memo page, the combo boxes are connected after they are filled, so building the
    // page stores no choice.
    connect(cmbGradation, &QComboBox::currentIndexChanged, this, &TfrmEnv::cmbGradationChange);
    connect(spinWeekNo, &QSpinBox::valueChanged, this, &TfrmEnv::spinWeekNoChange);
    // The defaults are applied and stored even when the boxes show them already.
    connect(cmdWeekNo, &QPushButton::clicked, this, [this] { loadSpin(spinWeekNo, kWeekNoRule, 3); });
    connect(rdoWeekNoEx, &QRadioButton::toggled, this, &TfrmEnv::rdoWeekNoExClick);
    connectCalendarSpin(spinWeekNoMonth, REG_WeekNoMonth, &KWCalendarCore::SetWeekNoMonth);
    connectCalendarSpin(spinWeekNoDay, REG_WeekNoDay, &KWCalendarCore::SetWeekNoDay);
    connect(cmdCalendarMonth, &QPushButton::clicked, this, [this] { cmdCalendarFontClick(true); });
    connect(cmdCalendarDay, &QPushButton::clicked, this, [this] { cmdCalendarFontClick(false); });
    connect(cmbFormatCalendar, &QComboBox::currentIndexChanged, this, &TfrmEnv::cmbFormatCalendarChange);
    connect(chkMonthName, &QCheckBox::toggled, this, &TfrmEnv::chkMonthNameClick);
    connectCalendarFlag(rdoMonth01, REG_CalendarMonthName, &KWCalendarCore::SetMonthName);
    connect(chkShowRoku, &QCheckBox::toggled, this, &TfrmEnv::chkShowRokuClick);
    connect(rdoRoku01, &QRadioButton::toggled, this, [this](bool bKanji) {
        if (mSeams.calendar) {
            mSeams.calendar->SetRokuyou(bKanji);
            mSeams.calendar->update();  // the property itself does not repaint
            mSeams.calendar->Paint();
        }
        writeFlag(REG_CalendarRokuyou, bKanji);
    });
    connectCalendarFlag(rdoWeek01, REG_CalendarWeekName, &KWCalendarCore::SetWeekName);
    connectCalendarSpin(spinOffsetX, REG_CalendarOffsetX, &KWCalendarCore::SetOffsetX);
    connectCalendarSpin(spinOffsetY, REG_CalendarOffsetY, &KWCalendarCore::SetOffsetY);
    connect(cmdOffsetInit, &QPushButton::clicked, this, [this] {
        loadSpin(spinOffsetX, kOffsetXRule, 5);
        loadSpin(spinOffsetY, kOffsetYRule, 2);
    });
}

// Builds one line of text field, browse button and play button. row must be an element of
// WaveRows() itself and not a copy, because its address gives the index and the handlers refer to
// it long after this call returns.
QWidget *TfrmEnv::waveRow(const WaveRow &row, QWidget *parent, QRadioButton *radioCaption)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto *edit = named(new QLineEdit(w), row.edit);
    auto *browse = button(row.browse, QStringLiteral("..."), w);
    auto *play = button(row.play, QStringLiteral("再生"), w);
    browse->setFixedWidth(32);
    h->addWidget(edit, 1);
    h->addWidget(browse);
    h->addWidget(play);
    // The list is contiguous, so the distance from its first element is the row number.
    // SelectWaveFile, PlayWaveFile and LoadSoundFields find the field again by the same
    // calculation.
    const int i = int(&row - &WaveRows().front());
    txtWav[size_t(i)] = edit;
    connect(browse, &QPushButton::clicked, this, [this, &row] { SelectWaveFile(row); });
    connect(play, &QPushButton::clicked, this, [this, &row] { PlayWaveFile(row); });
    // Typed text is not stored, but it is what the reminder loop plays until the next showing.
    connect(edit, &QLineEdit::textEdited, this, [this, &row](const QString &s) {
        // textEdited fires for typing but not for setText, so loading the fields does not pass
        // through here. Code that sets a field must tell the reminder sounds itself, as
        // SelectWaveFile does.
        if (mSeams.reminderSounds)
            mSeams.reminderSounds->SetFieldText(row.nSetting, s);
    });
    Q_UNUSED(radioCaption);
    return w;
}

void TfrmEnv::BuildSchedulePage()
{
    auto *page = named(new QWidget, "tabSchedule");
    auto *v = new QVBoxLayout(page);
    chkBallonHint = checkBox("chkBallonHint", "起動時に本日予定のバルーンヒントを表示しない", page);
    v->addWidget(chkBallonHint);
    auto *row = new QHBoxLayout;
    auto *cmdScheduleOldColor = button("cmdScheduleOldColor", QStringLiteral("過去予定の表示色"), page);
    row->addWidget(cmdScheduleOldColor);
    row->addSpacing(20);
    row->addWidget(label("Label23", QStringLiteral("警告時間"), page));
    spinAlarm = named(new TEnvSpinBox(kAlarmRule, page), "spinAlarm");
    row->addWidget(spinAlarm);
    row->addWidget(label("Label24", QStringLiteral("分前"), page));
    row->addStretch();
    v->addLayout(row);

    auto *group = named(new QGroupBox(QStringLiteral("音(wavファイル)"), page), "GroupBox5");
    auto *g = new QGridLayout(group);
    auto *patterns = new QButtonGroup(this);
    int r = 0;
    for (const WaveRow &w : WaveRows()) {
        // The balloon sound has its own page. Its field is created there, so each of the seven
        // rows fills its place in txtWav exactly once.
        if (w.nSetting == REG_SoundBalloonHint)
            continue;
        QWidget *caption = nullptr;
        QRadioButton *rdo = nullptr;
        if (w.nSetting == REG_SoundSchedule1 || w.nSetting == REG_SoundSchedule2 || w.nSetting == REG_SoundSchedule3) {
            // Turns the setting number into pattern 1, 2 or 3, which needs the three settings to
            // have consecutive numbers. The same number ends the object name, rdoWav21 to
            // rdoWav23, and becomes the button's id in the group.
            const int nPattern = w.nSetting - REG_SoundSchedule1 + 1;
            const QByteArray name = "rdoWav2" + QByteArray::number(nPattern);
            rdo = radio(name.constData(), w.caption, group);
            patterns->addButton(rdo, nPattern);
            (nPattern == 1 ? rdoWav21 : nPattern == 2 ? rdoWav22 : rdoWav23) = rdo;
            caption = rdo;
        } else {
            caption = new QLabel(QString::fromUtf8(w.caption), group);
        }
        g->addWidget(caption, r, 0);
        g->addWidget(waveRow(w, group, rdo), r, 1);
        ++r;
    }
    g->setColumnStretch(1, 1);
    v->addWidget(group);
    v->addStretch();
    PageControl1->addTab(page, QStringLiteral("予定"));

    // The caption is a negative, "do not show", so a tick is stored as 0 and no tick as 1. The
    // loading code turns it round in the same way with != 1.
    connect(chkBallonHint, &QCheckBox::toggled, this,
            [](bool b) { WriteSettingInteger(REG_ScheduleBalloonHint, b ? 0 : 1); });
    connect(cmdScheduleOldColor, &QPushButton::clicked, this, &TfrmEnv::cmdScheduleOldColorClick);
    connect(spinAlarm, &QSpinBox::valueChanged, this, [](int n) { WriteSettingInteger(REG_AlarmTime, n); });
    // The button ids are the pattern numbers. The button going off also signals and is ignored, so
    // the reminder sounds hear of a change once.
    connect(patterns, &QButtonGroup::idToggled, this, [this](int nPattern, bool bOn) {
        if (bOn && mSeams.reminderSounds)
            mSeams.reminderSounds->SetSchedulePattern(nPattern);
    });

    // From creation on: the start-up balloon choice and the alarm lead time.
    loadCheck(chkBallonHint, ReadSettingInteger(REG_ScheduleBalloonHint) != 1);
    // Must follow the connection of spinAlarm above: loadSpin signals the corrected value, and
    // that handler writes it back, so a stored 400 is shown as 360 and replaced by 360 in the
    // file.
    loadSpin(spinAlarm, kAlarmRule, ReadSettingInteger(REG_AlarmTime));
}

void TfrmEnv::BuildBalloonPage()
{
    auto *page = named(new QWidget, "tabBalloonHint");
    auto *v = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    row->addWidget(label("Label14", QStringLiteral("時間のフォーマット："), page));
    cmbBalloonHint = named(new QComboBox(page), "cmbBalloonHint");
    cmbBalloonHint->addItems(BalloonHintFormatItems());
    row->addWidget(cmbBalloonHint);
    lblBalloonHint = label("lblBalloonHint", QStringLiteral("__:__"), page);
    row->addWidget(lblBalloonHint);
    row->addStretch();
    v->addLayout(row);
    auto *group = named(new QGroupBox(QStringLiteral("音(wavファイル)"), page), "GroupBox6");
    auto *g = new QVBoxLayout(group);
    // Relies on the balloon sound being the last entry of WaveRows().
    g->addWidget(waveRow(WaveRows().back(), group, nullptr));
    v->addWidget(group);
    v->addStretch();
    PageControl1->addTab(page, QStringLiteral("バルーンヒント"));
    connect(cmbBalloonHint, &QComboBox::currentIndexChanged, this, &TfrmEnv::cmbBalloonHintChange);
}

// Sets up the tab with only a notice in it. mBackUpLayout and tabBackUp are kept as members so
// that setBackUpPage can put a real page in the notice's place later.
void TfrmEnv::BuildBackUpPage()
{
    tabBackUp = named(new QWidget, "tabBackUp");
    mBackUpLayout = new QVBoxLayout(tabBackUp);
    lblBackUpMissing = label("lblBackUpMissing", QStringLiteral("この版ではデータのバックアップはまだ使えません。"),
                             tabBackUp);
    lblBackUpMissing->setAlignment(Qt::AlignCenter);
    mBackUpLayout->addWidget(lblBackUpMissing);
    PageControl1->addTab(tabBackUp, QStringLiteral("データ・バックアップ"));
}

// Replaces the content of the backup tab and takes ownership of page. Null changes nothing. A page
// set by an earlier call is deleted here, so page must not be the one already on the tab.
void TfrmEnv::setBackUpPage(QWidget *page)
{
    if (!page)
        return;
    delete lblBackUpMissing;
    // Cleared so that a second call deletes a null pointer, which does nothing.
    lblBackUpMissing = nullptr;
    // takeAt hands over the layout item but leaves its widget alive, so both have to be deleted.
    // It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = mBackUpLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    page->setParent(tabBackUp);
    mBackUpLayout->addWidget(page);
}

void TfrmEnv::BuildVersionPage()
{
    auto *page = named(new QWidget, "tabVersion");
    auto *v = new QVBoxLayout(page);
    auto *panel = named(new QFrame(page), "Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    // Without this the panel would not paint the white Window colour set in its palette just
    // below.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto *pv = new QVBoxLayout(panel);
    auto *icon = label("Image1", QString(), panel);
    QIcon programIcon = QGuiApplication::windowIcon();
    // Falls back in two steps: the desktop theme's text-editor icon, and where the theme has none,
    // the program's own settings icon.
    if (programIcon.isNull())
        programIcon = QIcon::fromTheme(QStringLiteral("accessories-text-editor"), MainIcon(MainIconId::Settings));
    icon->setPixmap(programIcon.pixmap(48, 48));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = label("Label4", QStringLiteral("Zetto"), panel);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 6);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    lblVer = label("lblVer", VersionText(), panel);
    lblVer->setAlignment(Qt::AlignCenter);
    QPalette blue = lblVer->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lblVer->setPalette(blue);
    pv->addStretch();
    pv->addWidget(icon);
    pv->addWidget(name);
    pv->addWidget(lblVer);
    pv->addStretch();
    v->addWidget(panel, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(label("Label5", QStringLiteral("最新版の入手："), page));
    // The button shows the address it opens, and cmdHPClick gets it from the same function, so the
    // two cannot differ.
    cmdHP = button("cmdHP", MakerPageUrl(), page);
    row->addWidget(cmdHP);
    row->addStretch();
    v->addLayout(row);
    PageControl1->addTab(page, QStringLiteral("バージョン情報"));
    connect(cmdHP, &QPushButton::clicked, this, &TfrmEnv::cmdHPClick);
}

// ---- Showing and closing ----

void TfrmEnv::showEvent(QShowEvent *e)
{
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Loading again then would throw away separator text that is typed but not yet
    // stored.
    if (!e->spontaneous()) {
        // rect() has its final size because the constructor fixed it, so subtracting its centre
        // places the dialog in the middle of the area that desktop panels leave free.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        FormShow();
    }
    QDialog::showEvent(e);
}

// Brings the whole dialog up to date before it appears. Fields whose live value sits in a global
// are only displayed, with signals blocked; those loaded through loadCheck and loadSpin also run
// their handlers and so push the stored value into the program. The previews come last because
// they use the formats read on the way.
void TfrmEnv::FormShow()
{
    {
        const QSignalBlocker b1(chkMultiLineMemo), b2(chkWordWrapMemo), b3(chkWordWrapRef);
        chkMultiLineMemo->setChecked(gbMultiLineMemo);
        chkWordWrapMemo->setChecked(gbWordWrapMemo);
        chkWordWrapRef->setChecked(ReadSettingInteger(REG_WordWrapRef) == 1);
    }
    if (mSeams.showMemoCount) {
        // Blocked for consistency with the boxes above; the count shown is the one the main window
        // uses now, which may differ from the one at creation.
        const QSignalBlocker b(txtShowCount);
        txtShowCount->setValue(mSeams.showMemoCount());
    }

    gsSeparationMark = ReadSettingString(REG_EnvSeparationMark);
    txtSepa->setText(gsSeparationMark);
    // Set explicitly because textChanged stays silent when the text does not change: with an empty
    // stored separator the label would otherwise keep its first text, "0Byte", instead of "0
    // Byte".
    lblLength->setText(SeparatorLengthText(gsSeparationMark));
    // The emitted signal also sets gbSeparationBefore through the handler, so the global follows
    // the file without a line of its own here.
    loadCheck(chkSepaBefor, ReadSettingInteger(REG_EnvSeparationBefor) == 1);
    loadCheck(chkSepaAfter, ReadSettingInteger(REG_EnvSeparationAfter) == 1);

    ReadFormatSettings();
    {
        // Blocked so that showing a choice does not store it. A format that is not in the list
        // selects nothing, yet stays in the global and is still used for the preview.
        const QSignalBlocker b1(cmbDate), b2(cmbDateTime);
        cmbDate->setCurrentIndex(ItemIndexOf(DateFormatItems(), gsFormatDate));
        cmbDateTime->setCurrentIndex(ItemIndexOf(DateTimeFormatItems(), gsFormatDateTime));
    }

    // The hot key as the program runs it (start-up corrected and stored what the file held).
    {
        // Blocking the group keeps rdoPauseClick from running, so showing the dialog does not
        // reconfigure the hot key. That handler also enables txtPause, which is therefore done by
        // hand below.
        const QSignalBlocker b1(grpPause), b2(txtPause);
        // A kind outside 0 to 4 has no button; the ticks then stay as they were.
        if (QAbstractButton *b = grpPause->button(gnPauseKeyKind))
            b->setChecked(true);
        txtPause->setValue(gnPauseKeySeconds);
        txtPause->setEnabled(PauseKeyKindUsesWindow(gnPauseKeyKind));
    }

    LoadSoundFields();
    {
        const QSignalBlocker b(rdoWav21);
        rdoWav21->setChecked(true);
    }
    // Told directly, because setChecked signals nothing when rdoWav21 was ticked already. Every
    // showing therefore starts on pattern 1, whichever was chosen before.
    if (mSeams.reminderSounds)
        mSeams.reminderSounds->SetSchedulePattern(1);
    loadCheck(chkHide, ReadSettingInteger(REG_ZettoHide) == 1);
    loadCheck(chkAnimation, ReadSettingInteger(REG_ShowAnimation) != 0);
    LoadAutoStart();
    loadCheck(chkBallonHint, ReadSettingInteger(REG_ScheduleBalloonHint) != 1);
    loadSpin(spinAlarm, kAlarmRule, ReadSettingInteger(REG_AlarmTime));
    LoadCalendarSettings();
    showPreviews();
}

// Puts the stored paths back into the fields, dropping anything typed but not chosen through the
// browse dialog. The constructor calls it once the pages exist, and FormShow on every showing.
void TfrmEnv::LoadSoundFields()
{
    for (const WaveRow &row : WaveRows()) {
        QLineEdit *edit = txtWav[size_t(&row - &WaveRows().front())];
        if (edit)
            edit->setText(ReadSettingString(row.nSetting));
    }
    // The loop plays the stored files again.
    if (mSeams.reminderSounds)
        mSeams.reminderSounds->ClearFieldTexts();
}

// Shows what is really set up. It runs on each showing, when the tray menu changes the entry, and
// after a failed write; the blocker matters most in the last case, where chkAutoStartClick would
// otherwise run again and try another write.
void TfrmEnv::LoadAutoStart()
{
    // The entry is only read: writing it again on every showing could undo a desktop tool.
    const QSignalBlocker b(chkAutoStart);
    chkAutoStart->setChecked(ReadAutoStart());
}

// Loads the calendar page and at the same time applies it: each helper emits its widget's signal,
// whose handler sets the calendar and writes the value. The file is only changed where a value had
// to be corrected, since the store skips writes of values it already holds.
void TfrmEnv::LoadCalendarSettings()
{
    const auto isOne = [](int nSetting) { return ReadSettingInteger(nSetting) == 1; };
    loadCheck(CheckBox1, isOne(REG_CalendarMarkPastDay));
    loadCheck(CheckBox2, isOne(REG_CalendarFramDay));
    loadCheck(chkCalendar3D, isOne(REG_CalendarFram3D));
    // A stored 0 is outside 1 to 7 and becomes 3; the handler then sets the calendar, stores 3 and
    // shows the ISO label.
    loadSpin(spinWeekNo, kWeekNoRule, ReadSettingInteger(REG_WeekNo));
    loadRadioPair(rdoWeekNoEx, rdoWeekNo, isOne(REG_WeekNoEx));
    loadSpin(spinWeekNoMonth, kWeekNoMonthRule, ReadSettingInteger(REG_WeekNoMonth));
    loadSpin(spinWeekNoDay, kWeekNoDayRule, ReadSettingInteger(REG_WeekNoDay));
    loadCheck(chkShowWeekNo, isOne(REG_ShowWeekNo));
    loadSpin(spinOffsetX, kOffsetXRule, ReadSettingInteger(REG_CalendarOffsetX));
    loadSpin(spinOffsetY, kOffsetYRule, ReadSettingInteger(REG_CalendarOffsetY));

    gsCalendarMonthFormat = ReadSettingString(REG_CalendarMonthFormat);
    {
        const QSignalBlocker b(cmbFormatCalendar);
        cmbFormatCalendar->setCurrentIndex(ItemIndexOf(MonthFormatItems(), gsCalendarMonthFormat));
    }
    // The handler behind this also enables or disables the kanji and hiragana buttons, so they
    // match the box as soon as it is loaded.
    loadCheck(chkMonthName, isOne(REG_CalendarMonthNameShow));
    loadRadioPair(rdoMonth01, rdoMonth02, isOne(REG_CalendarMonthName));
    loadCheck(chkShowRoku, isOne(REG_CalendarShowRoku));
    loadRadioPair(rdoRoku01, rdoRoku02, isOne(REG_CalendarRokuyou));
    loadRadioPair(rdoWeek01, rdoWeek02, isOne(REG_CalendarWeekName));
    loadCheck(chkHintShow, isOne(REG_CalendarHintShow));
    loadCheck(chkCalendarTextShadow, isOne(REG_CalendarTextShadow));

    // Drop-down lists show the stored choice but never write it back.
    gnGradationType = CorrectGradationType(ReadSettingInteger(REG_CalendarGradationType));
    {
        const QSignalBlocker b(cmbGradation);
        // Kind 3 is kept in the global but has no entry in the three-item list, so nothing is
        // selected for it.
        cmbGradation->setCurrentIndex(gnGradationType <= 2 ? gnGradationType : -1);
    }
    {
        const QSignalBlocker b(cmbBalloonHint);
        cmbBalloonHint->setCurrentIndex(ItemIndexOf(BalloonHintFormatItems(), gsFormatHHNN));
    }
}

// Renders all four samples whichever format changed. The time is read once, so the labels cannot
// show different moments.
void TfrmEnv::showPreviews()
{
    const QDateTime now = clock().now();
    lblDate->setText(FormatDateTime(gsFormatDate, now));
    lblDateTime->setText(FormatDateTime(gsFormatDateTime, now));
    lblFormatCalendar->setText(FormatDateTime(gsCalendarMonthFormat, now));
    lblBalloonHint->setText(FormatDateTime(gsFormatHHNN, now));
}

// accept, reject and closing the window all come through here, which makes it the one place to
// save. Saving comes before the base call, which hides the dialog and announces the result.
void TfrmEnv::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfrmEnv::FormClose()
{
    // Turns text still being edited into a value before it is read. An emptied box goes through
    // fixup and is stored as 1.
    txtShowCount->interpretText();
    gsSeparationMark = txtSepa->text();
    WriteSettingString(REG_EnvSeparationMark, gsSeparationMark);
    WriteSettingInteger(REG_ShowZettoCount, txtShowCount->value());
}

// ---- Loading helpers ----

void TfrmEnv::loadSpin(QSpinBox *box, const SpinRule &rule, int nStored)
{
    // Corrects the value, shows it, then announces it exactly once. A plain setValue would signal
    // only on a change, so a box that already shows the value would leave the calendar and the
    // file untouched.
    const int n = LoadSpinValue(rule, nStored);
    {
        // The inner block ends the silence before the emit below; inside it the emitted signal
        // would be blocked as well.
        const QSignalBlocker b(box);
        box->setValue(n);
    }
    emit box->valueChanged(n);
}

// Sets the tick and runs the handler even if the tick was already right. As the handler writes 0
// or 1, an odd number is tidied up: a stored 5 for REG_ZettoHide shows no tick and becomes 0.
void TfrmEnv::loadCheck(QCheckBox *box, bool bTicked)
{
    {
        const QSignalBlocker b(box);
        box->setChecked(bTicked);
    }
    emit box->toggled(bTicked);
}

// Ticks one button of an exclusive pair. The chosen one is always set to true, because Qt does not
// let the ticked button of such a pair be unticked directly. Only first has a handler, so its
// signal alone carries the choice, true or false.
void TfrmEnv::loadRadioPair(QRadioButton *first, QRadioButton *second, bool bFirst)
{
    {
        const QSignalBlocker b1(first), b2(second);
        (bFirst ? first : second)->setChecked(true);
    }
    emit first->toggled(bFirst);
}

// ---- Actions: メモ ----

void TfrmEnv::chkMultiLineMemoClick(bool b)
{
    // Set before the callback so that code reached through it already sees the new state.
    gbMultiLineMemo = b;
    if (mSeams.multiLineChanged)
        mSeams.multiLineChanged();
    writeFlag(REG_MultiLineMemo, b);
}

// An index of -1 means that no item is selected, and returning keeps a hand-written format as it
// is. Otherwise the index is looked up in the list that filled the combo box, so the two always
// correspond.
void TfrmEnv::cmbDateChange(int i)
{
    if (i < 0)
        return;
    gsFormatDate = DateFormatItems().at(i);
    WriteSettingString(REG_EnvFormatDate, gsFormatDate);
    showPreviews();
}

void TfrmEnv::cmbDateTimeChange(int i)
{
    if (i < 0)
        return;
    gsFormatDateTime = DateTimeFormatItems().at(i);
    WriteSettingString(REG_EnvFormatDateTime, gsFormatDateTime);
    showPreviews();
}

// Differs from the other boxes in that the change can be refused: the tick stands only if
// WriteAutoStart succeeds.
void TfrmEnv::chkAutoStartClick(bool bOn)
{
    QString sError;
    if (WriteAutoStart(bOn, &sError))
        return;
    // The box goes back to what the session does before the reason is said, so the reason is
    // said once and the box never claims what is not so.
    LoadAutoStart();
    mSeams.boxes->show(sError, QString(), BoxIcon::Warning, BoxButtons::Ok);
}

// Nothing is stored here; the kind goes to the hot-key service. Without that service only the
// seconds field reacts, becoming usable for the kinds that have a time window.
void TfrmEnv::rdoPauseClick(int nKind)
{
    txtPause->setEnabled(PauseKeyKindUsesWindow(nKind));
    if (mSeams.hotKeys)
        mSeams.hotKeys->ChangeKind(nKind);
}

void TfrmEnv::txtPauseChange(int n)
{
    if (mSeams.hotKeys)
        mSeams.hotKeys->ChangeSeconds(n);
}

// ---- Actions: 参照ファイル ----

bool TfrmEnv::chooseFont(FontSpec &chosen)
{
    // chosen is both the starting font and the result. On cancel it is left untouched, so callers
    // can simply return.
    QFont font = FontFromSpec(chosen);
    if (!mSeams.dialogs->chooseFont(this, font))
        return false;
    // The dialog knows no colour: the stored one stays.
    chosen = SpecFromFont(font, chosen.color, chosen);
    return true;
}

// Works like chooseFont: nColor goes in as the preselected colour and changes only when the user
// confirms.
bool TfrmEnv::chooseColor(qint32 &nColor)
{
    QColor color = ColorFromValue(nColor);
    if (!mSeams.dialogs->chooseColor(this, color))
        return false;
    nColor = ColorToValue(color);
    return true;
}

// Builds the starting font in layers: the default memo font, then the entries the file has, since
// ReadSettingFont leaves a field alone when its entry is missing. A ticked chkRefFont replaces all
// of that except the colour. The tick is cleared before the chooser opens, so it is used up even
// when the user cancels.
void TfrmEnv::cmdRefFontClick()
{
    FontSpec chosen = MemoStore::defaultMemoFont();
    ReadSettingFont(REG_EnvFontRef, chosen);
    if (chkRefFont->isChecked()) {
        chosen = DialogDefaultFont(chosen.color);
        chkRefFont->setChecked(false);
    }
    if (!chooseFont(chosen))
        return;
    // Stored before the callback, so a view that reads its settings again finds the new font.
    WriteSettingFont(REG_EnvFontRef, chosen);
    if (mSeams.refLookChanged)
        mSeams.refLookChanged();
}

void TfrmEnv::cmdRefBackColorClick()
{
    qint32 nColor = ReadSettingInteger(REG_EnvRefBackColor);
    if (!chooseColor(nColor))
        return;
    WriteSettingInteger(REG_EnvRefBackColor, nColor);
    if (mSeams.refLookChanged)
        mSeams.refLookChanged();
}

// ---- Actions: カレンダー ----

void TfrmEnv::cmbGradationChange(int i)
{
    if (i < 0)
        return;
    // The list index is the stored number, while the calendar wants a direction: index 1 becomes
    // alLeft, 2 alNone and 0 alTop.
    gnGradationType = i;
    WriteSettingInteger(REG_CalendarGradationType, i);
    if (mSeams.calendar)
        mSeams.calendar->SetGradationDirection(GradationDirectionOf(i));
}

// Runs for typing, for loading and for the button that restores the default, so the label beside
// the box always names the value just set.
void TfrmEnv::spinWeekNoChange(int n)
{
    if (mSeams.calendar)
        mSeams.calendar->SetWeekNoMin(n);
    WriteSettingInteger(REG_WeekNo, n);
    lblWeekNo->setText(WeekNoLabel(n));
}

void TfrmEnv::rdoWeekNoExClick(bool bEx)
{
    if (mSeams.calendar)
        mSeams.calendar->SetWeekNoEx(bEx);
    writeFlag(REG_WeekNoEx, bEx);
}

// Serves both font buttons, with bMonth choosing the month heading or the weekdays and dates.
// Without a calendar there is no font to start from, so nothing happens.
void TfrmEnv::cmdCalendarFontClick(bool bMonth)
{
    TKWCalendar *c = mSeams.calendar;
    if (!c)
        return;
    const int nSetting = bMonth ? REG_CalendarFontMonth : REG_CalendarFont;
    // The stored face name (not the stand-in that draws it) and the colour the calendar uses.
    FontSpec chosen = bMonth ? c->FontMonthSpec() : c->FontSpecOf();
    ReadSettingFont(nSetting, chosen);
    // Overrides the colour that ReadSettingFont may have brought in. chooseFont leaves the colour
    // alone, so this is also the one that is applied and stored.
    chosen.color = bMonth ? c->ColorMonth() : c->FontColor();
    if (!chooseFont(chosen))
        return;
    if (bMonth)
        c->SetFontMonthSpec(chosen);
    else
        c->SetFontSpec(chosen);
    WriteSettingFont(nSetting, chosen);
}

// A negative index leaves a hand-written month format in force. Otherwise the calendar, the file
// and the preview all take the new one.
void TfrmEnv::cmbFormatCalendarChange(int i)
{
    if (i < 0)
        return;
    gsCalendarMonthFormat = MonthFormatItems().at(i);
    if (mSeams.calendar)
        mSeams.calendar->SetMonthFormat(gsCalendarMonthFormat);
    WriteSettingString(REG_CalendarMonthFormat, gsCalendarMonthFormat);
    showPreviews();
}

// The two script buttons are only usable while month names are shown; disabling them keeps their
// choice for the next time the box is ticked.
void TfrmEnv::chkMonthNameClick(bool b)
{
    if (mSeams.calendar)
        mSeams.calendar->SetMonthNameShow(b);
    rdoMonth01->setEnabled(b);
    rdoMonth02->setEnabled(b);
    writeFlag(REG_CalendarMonthNameShow, b);
}

void TfrmEnv::chkShowRokuClick(bool b)
{
    if (mSeams.calendar)
        mSeams.calendar->SetShowRoku(b);
    rdoRoku01->setEnabled(b);
    rdoRoku02->setEnabled(b);
    writeFlag(REG_CalendarShowRoku, b);
}

// Starts from the colour the calendar uses now and not from the file, through the getter named in
// the row. After a confirmed choice the matching setter applies it and the row's setting stores
// it; without a calendar the button does nothing.
void TfrmEnv::cmdColorClick(const ColorButtonRow &row)
{
    TKWCalendar *c = mSeams.calendar;
    if (!c)
        return;
    qint32 nColor = (c->Core().*row.get)();
    if (!chooseColor(nColor))
        return;
    (c->Core().*row.set)(nColor);
    WriteSettingInteger(row.nSetting, nColor);
}

// The month background is a colour plus an on/off flag. No switches the flag off and keeps the
// colour; Yes picks a colour and switches it on; any other answer changes nothing.
void TfrmEnv::cmdColor01Click()
{
    const BoxAnswer a = mSeams.boxes->show(MonthBackgroundQuestion(), QString(), BoxIcon::Information,
                                           BoxButtons::YesNoCancel);
    TKWCalendar *c = mSeams.calendar;
    if (a == BoxAnswer::No) {
        // The flag is stored even when there is no calendar to update.
        if (c)
            c->SetFrameMonth(false);
        WriteSettingInteger(REG_CalendarBackManthShow, 0);
        return;
    }
    if (a != BoxAnswer::Yes || !c)
        return;
    qint32 nColor = c->ColorFillMonth();
    // Cancelling the chooser returns before the flag is touched, so a background that was off
    // stays off.
    if (!chooseColor(nColor))
        return;
    // The colour is set before the background is switched on, so it does not appear in the old
    // colour first.
    c->SetColorFillMonth(nColor);
    WriteSettingInteger(REG_CalendarColorFillMonth, nColor);
    c->SetFrameMonth(true);
    WriteSettingInteger(REG_CalendarBackManthShow, 1);
}

// ---- Actions: 予定, バルーンヒント ----

void TfrmEnv::cmdScheduleOldColorClick()
{
    // Starts from the global that holds the colour in use; both the global and the file change
    // only after a confirmed choice.
    qint32 nColor = gnScheduleOldColor;
    if (!chooseColor(nColor))
        return;
    gnScheduleOldColor = nColor;
    WriteSettingInteger(REG_ScheduleOldColor, nColor);
}

void TfrmEnv::cmbBalloonHintChange(int i)
{
    if (i < 0)
        return;
    gsFormatHHNN = BalloonHintFormatItems().at(i);
    WriteSettingString(REG_BalloonHintHHNN, gsFormatHHNN);
    // Comes after the global is updated, because the preview formats the time with gsFormatHHNN
    // and not with the index.
    showPreviews();
    if (mSeams.balloonFormatChanged)
        mSeams.balloonFormatChanged();
}

// Picks a sound file for one row and stores it, applies it to the field and passes it to the
// reminder sounds. Cancelling still runs to the end with the starting name, so a typed path to an
// existing file is stored even then.
void TfrmEnv::SelectWaveFile(const WaveRow &row)
{
    QLineEdit *edit = txtWav[size_t(&row - &WaveRows().front())];
    const QString start = WaveDialogStartName(edit->text());
    const QString chosen =
        mSeams.openWaveFile(this, QString::fromUtf8(row.title), start, GetMediaFolderName());
    const QString result = chosen.isEmpty() ? start : chosen;
    WriteSettingString(row.nSetting, result);
    edit->setText(result);
    // Needed because setText does not emit textEdited; without it the reminder sounds would keep
    // the text last typed for this row.
    if (mSeams.reminderSounds)
        mSeams.reminderSounds->SetFieldText(row.nSetting, result);
}

// Plays what the field shows now, whether or not it was stored. An empty field does nothing and a
// path that is not a file brings a message.
void TfrmEnv::PlayWaveFile(const WaveRow &row)
{
    const QString path = txtWav[size_t(&row - &WaveRows().front())]->text();
    switch (WavePlayDecision(path)) {
    case WavePlay::Nothing:
        return;
    case WavePlay::Play:
        if (mSeams.playSound)
            mSeams.playSound(path);
        return;
    case WavePlay::Missing:
        mSeams.boxes->show(WaveMissingText(path), QString(), BoxIcon::Information, BoxButtons::Ok);
        return;
    }
}

// Returns the field text of the ticked pattern. The numbers 3, 4 and 5 are the places of the three
// schedule sounds in WaveRows(), after the two start-up sounds and the alarm. The third is also
// the answer when neither of the first two is ticked.
QString TfrmEnv::GetSoundFileNameSchedule() const
{
    if (rdoWav21->isChecked())
        return txtWav[3]->text();
    if (rdoWav22->isChecked())
        return txtWav[4]->text();
    return txtWav[5]->text();
}

// ---- バージョン情報 ----

void TfrmEnv::cmdHPClick()
{
    // The page is opened first, then the dialog closes through reject, which saves the separator
    // and the memo count as any other closing does.
    mSeams.urls->open(MakerPageUrl());
    reject();
}

}  // namespace zt
