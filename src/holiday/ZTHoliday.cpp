/*
 * Shows a modal dialog that edits one holiday and puts the result into the list supplied through
 * mSeams. SetNo chooses the row, or a new entry when negative, and must come before the dialog is
 * shown, because FormShow fills the fields from that choice. Saving applies the year rule, checks
 * the name, stores the entry with SetRow and closes the dialog. mnSaved holds the resulting row
 * index and stays -1 when nothing was stored. Only the list in memory changes here; the file is
 * not written.
 */
#include "holiday/ZTHoliday.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "platform/QtSeams.h"

namespace zt {

namespace {

QSpinBox *makeSpin(QWidget *parent, const char *name, int lo, int hi)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    return s;
}

// QSpinBox keeps its line edit protected, so it is found as a child widget.
QLineEdit *editOf(QSpinBox *spin) { return spin->findChild<QLineEdit *>(); }

}  // namespace

TfrmHoliday::TfrmHoliday(const HolidayEditorSeams &seams, QWidget *parent) : QDialog(parent), mSeams(seams)
{
    setObjectName(QStringLiteral("frmHoliday"));
    setWindowTitle(QStringLiteral("休日"));
    setModal(true);

    spinMM = makeSpin(this, "spinMM", kHolidayMonthMin, kHolidayMonthMax);
    spinDD = makeSpin(this, "spinDD", kHolidayDayMin, kHolidayDayMax);
    // These are starting ranges only; SetEntry sets the year ranges again for every entry it
    // shows.
    spinStart = makeSpin(this, "spinStart", kHolidayYearMin, kHolidayYearMax);
    spinEnd = makeSpin(this, "spinEnd", kHolidayYearMin, kHolidayYearMax);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kHolidayNameMax);
    txtName->setMinimumWidth(260);

    auto *grid = new QGridLayout;
    auto label = [this](const QString &s) { return new QLabel(s, this); };
    // A caption, then two spin boxes each followed by its unit.
    auto spinRow = [&](int row, const QString &caption, QSpinBox *a, const QString &unitA, QSpinBox *b,
                       const QString &unitB) {
        grid->addWidget(label(caption), row, 0);
        auto *line = new QHBoxLayout;
        line->addWidget(a);
        line->addWidget(label(unitA));
        line->addWidget(b);
        line->addWidget(label(unitB));
        line->addStretch();
        grid->addLayout(line, row, 1);
    };
    spinRow(0, QStringLiteral("月日："), spinMM, QStringLiteral("月"), spinDD, QStringLiteral("日"));
    spinRow(1, QStringLiteral("期間："), spinStart, QStringLiteral("年から"), spinEnd, QStringLiteral("まで"));
    grid->addWidget(label(QStringLiteral("休日名称：")), 2, 0);
    grid->addWidget(txtName, 2, 1);

    cmdNew = new QPushButton(HolidayAddTextNew(), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdAdd = new QPushButton(HolidayAddTextNew(), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    // Enter in the dialog triggers this button, so a save can start while a year box still has the
    // focus.
    cmdAdd->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdClose);

    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    // A fixed dialog border: the size follows the contents and the user cannot change it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdAdd, &QPushButton::clicked, this, &TfrmHoliday::cmdAddClick);
    connect(cmdNew, &QPushButton::clicked, this, &TfrmHoliday::cmdNewClick);
    connect(cmdClose, &QPushButton::clicked, this, &TfrmHoliday::cmdCloseClick);
    for (QSpinBox *s : {spinMM, spinDD}) {
        // textEdited reports only the user's typing, so the setValue inside the handler does not
        // call it again.
        connect(editOf(s), &QLineEdit::textEdited, this, [this, s](const QString &t) { spinMMChange(s, t); });
    }
    // The year rule must see the empty text before the box puts its last value back on leaving.
    for (QSpinBox *s : {spinStart, spinEnd}) {
        s->installEventFilter(this);
        editOf(s)->installEventFilter(this);
    }
}

TfrmHoliday::~TfrmHoliday() = default;

// Boxes supplied by the caller are used without taking ownership. Otherwise one set is created on
// first need and kept for the dialog's lifetime.
IMessageBoxes &TfrmHoliday::boxes()
{
    if (mSeams.boxes)
        return *mSeams.boxes;
    if (!mOwnBoxes)
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
    return *mOwnBoxes;
}

// Captions and fields change at the next FormShow, but mnNo counts at once: a save uses it as the
// target row.
void TfrmHoliday::SetNo(int nNo)
{
    mnNo = nNo;
    const HolidayCaptions c = HolidayCaptionsFor(nNo);
    msCaption = c.sCaption;
    msAddCaption = c.sAddText;
}

HolidayEntry TfrmHoliday::Entry() const
{
    return HolidayEntry{spinMM->value(), spinDD->value(), spinStart->value(), spinEnd->value(),
                        txtName->text()};
}

void TfrmHoliday::SetEntry(const HolidayEntry &e)
{
    spinMM->setValue(e.nMM);
    spinDD->setValue(e.nDD);
    for (auto [spin, year] : {std::pair{spinStart, e.nStart}, std::pair{spinEnd, e.nEnd}}) {
        const auto [lo, hi] = HolidayYearRange(year);
        // The range must be set before the value, because a spin box clamps: 1850 would become
        // 1900 under the default range. Recomputing it for each entry also keeps one row's widened
        // range from carrying over to the next.
        spin->setRange(lo, hi);
        spin->setValue(year);
    }
    txtName->setText(e.sName);
}

void TfrmHoliday::showEvent(QShowEvent *e)
{
    FormShow();
    QDialog::showEvent(e);
}

void TfrmHoliday::FormShow()
{
    // Cleared on each showing, so an index from an earlier save is not taken for this one.
    // cmdNewClick relies on it to detect a refusal.
    mnSaved = -1;
    const HolidayCaptions c = HolidayCaptionsFor(mnNo);
    setWindowTitle(msCaption);
    cmdAdd->setText(msAddCaption);
    // A row number past the end, or no list at all, falls back to a new entry dated today.
    const bool modify = mnNo >= 0 && mSeams.list && mnNo < mSeams.list->RowCount();
    cmdNew->setVisible(modify && c.bShowNew);
    SetEntry(modify ? mSeams.list->Row(mnNo).e : NewHolidayEntry(clock().today()));
    txtName->setFocus();
    txtName->selectAll();
}

void TfrmHoliday::spinMMChange(QSpinBox *spin, const QString &sText)
{
    const int v = HolidayMonthDayOnTyping(sText);
    if (v < 0)
        return;
    spin->setValue(v);  // puts the number back also when the value was v already
    // With the 1 selected, the next digit replaces it: typing 5 gives 5, not 15.
    spin->selectAll();
}

// Has to run while the text is still empty; once the box has restored its last value, the rule
// finds nothing to do.
void TfrmHoliday::spinYearExit(QSpinBox *spin)
{
    const int v = HolidayYearOnLeave(editOf(spin)->text(), clock().today());
    if (v < 0)
        return;
    spin->setValue(v);  // puts the number back also when the value was v already
}

// A filter sees the event before the watched widget does. The focus loss may arrive at the box or
// at its inner edit, so either one counts, and the event is then passed on for normal handling.
bool TfrmHoliday::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (QSpinBox *s : {spinStart, spinEnd}) {
            if (watched == s || watched == editOf(s))
                spinYearExit(s);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmHoliday::cmdAddClick()
{
    // Enter saves without leaving a year box: its rule applies all the same.
    spinYearExit(spinStart);
    spinYearExit(spinEnd);
    // Read only after the year rule, since a box with empty text still reports its previous value.
    HolidayEntry e = Entry();
    if (!PrepareHolidaySave(e, boxes())) {
        txtName->setFocus();
        return;
    }
    // Puts the stored form, with commas already replaced, into the box. Without a list the dialog
    // then stays open and nothing is saved.
    txtName->setText(e.sName);
    if (!mSeams.list)
        return;
    mnSaved = mSeams.list->SetRow(mnNo, e);
    accept();
}

void TfrmHoliday::cmdNewClick()
{
    // Refused (no name): the dialog still modifies its row.
    const int keep = mnNo;
    // A negative number makes SetRow append, so the row being modified keeps its old entry and the
    // fields become an additional row.
    mnNo = -1;
    cmdAddClick();
    if (mnSaved < 0)
        mnNo = keep;
}

// Leaves the list untouched and mnSaved at -1.
void TfrmHoliday::cmdCloseClick() { reject(); }

}  // namespace zt
