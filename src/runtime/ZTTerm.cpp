/*
 * Asks for a start and an end date and takes them as the period only once CheckTerm accepts them.
 * Showing the dialog runs FormShow, which copies mPeriod into the two pickers; from then on the
 * pickers hold the dates being edited, and a change of either refreshes the status text. Of the
 * handlers here only cmdOKClick writes mPeriod and the two stored settings, so closing leaves both
 * as they were. A caller therefore sets the period before showing the dialog and reads it back
 * after acceptance.
 */
#include "runtime/ZTTerm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "calendar/CalendarTypes.h"
#include "platform/Clock.h"
#include "platform/QtSeams.h"
#include "settings/ZTIniFile.h"

namespace zt {

namespace {

QDateEdit *datePicker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // QDateEdit by itself starts in 1752 and would clamp an earlier date; this range spans the
    // years that yyyy can show in four digits.
    d->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    return d;
}

}  // namespace

TfrmTerm::TfrmTerm(QWidget *parent, IMessageBoxes *boxes) : QDialog(parent), mBoxes(boxes)
{
    // mBoxes is a plain pointer: boxes passed in must outlive the dialog, while the fallback is
    // owned by mOwnBoxes.
    if (!mBoxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mBoxes = mOwnBoxes.get();
    }
    setObjectName(QStringLiteral("frmTerm"));
    setWindowTitle(QStringLiteral("表示期間"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    DateTimePicker1 = datePicker(this, QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = datePicker(this, QStringLiteral("DateTimePicker2"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("表示開始日付："), this), 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("表示終了日付："), this), 1, 0);
    grid->addWidget(DateTimePicker2, 1, 1);

    cmdOK = new QPushButton(QStringLiteral("設定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);

    auto *bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    StatusPanel = new QLabel(bar);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setMinimumWidth(300);
    bar->addWidget(StatusPanel, 1);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(8, 8, 8, 0);
    box->addLayout(grid);
    box->addLayout(buttons);
    box->addWidget(bar);
    box->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only now because ShowTermDays needs both pickers and StatusPanel to exist.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { ShowTermDays(); });
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this] { ShowTermDays(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });
}

TfrmTerm::~TfrmTerm() = default;

void TfrmTerm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmTerm::FormShow()
{
    const QDate today = zt::clock().today();
    // A start of -1 means no period was set, and then both pickers show today; the end is not
    // tested by itself.
    const bool set = mPeriod.start != -1;
    DateTimePicker1->setDate(set ? DateFromDayNumber(mPeriod.start) : today);
    DateTimePicker2->setDate(set ? DateFromDayNumber(mPeriod.end) : today);
    // dateChanged is silent when setDate gives the date already shown, so the text is filled here
    // in any case.
    ShowTermDays();
}

void TfrmTerm::ShowTermDays()
{
    StatusPanel->setText(TermDaysText(DateTimePicker1->date(), DateTimePicker2->date()));
}

void TfrmTerm::cmdOKClick()
{
    const QDate start = DateTimePicker1->date();
    const QDate end = DateTimePicker2->date();
    const TermCheck check = CheckTerm(start, end, zt::clock().today());
    // A refused period leaves the dialog open with mPeriod and the settings untouched. Reversed
    // dates put the focus on the start, other failures on the end.
    if (check != TermCheck::Ok) {
        mBoxes->error(TermCheckMessage(check));
        (check == TermCheck::Reversed ? DateTimePicker1 : DateTimePicker2)->setFocus();
        return;
    }
    mPeriod.end = DayNumberFromDate(end);
    WriteSettingInteger(REG_PCTimeEndDate, qint32(mPeriod.end));
    mPeriod.start = DayNumberFromDate(start);
    WriteSettingInteger(REG_PCTimeStartDate, qint32(mPeriod.start));
    accept();
}

void TfrmTerm::cmdCloseClick()
{
    reject();
}

}  // namespace zt
