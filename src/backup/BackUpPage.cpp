/*
 * Builds the settings page for scheduled backups and keeps it in step with the backup clock, which
 * supplies both the schedule and the engine that lists and deletes backups. An edit in a control
 * runs through its change handler to writeSetting and on to the clock; in the other direction
 * LoadBackUpSettings fills the controls from the clock, with mbLoading raised so that the handlers
 * stay silent. ShowBackUpList rebuilds the list from the engine after each action that may have
 * changed it. The clock is held by reference and still used in the destructor, so it must outlive
 * the page.
 */
#include "backup/BackUpPage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "backup/BackUpClock.h"
#include "platform/QtSeams.h"
#include "settings/ZTIniFile.h"

namespace zt {

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// An item's position is the number written to the settings, so the order of the items is part of
// the stored format. Inserting or reordering items would change the meaning of values already
// saved.
QComboBox *choices(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

}  // namespace

TBackUpPage::TBackUpPage(BackUpClock &clock, BackUpPageSeams seams, QWidget *parent)
    : QWidget(parent), mClock(clock), mSeams(std::move(seams))
{
    setObjectName(QStringLiteral("tabBackUp"));
    setWindowTitle(QStringLiteral("データ・バックアップ"));
    // After this step mSeams.boxes is set either way, so the click handlers use it without a null
    // check. mOwnBoxes only owns the fallback.
    if (!mSeams.boxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mSeams.boxes = mOwnBoxes.get();
    }

    // Positions 0, 1 and 2 mean daily, weekly and monthly; ShowBackUpControls compares against 1
    // and 2.
    cmbBackUp1 = choices(this, "cmbBackUp1", {QStringLiteral("毎日"), QStringLiteral("毎週"), QStringLiteral("毎月")});
    cmbBackUp11 = choices(this, "cmbBackUp11",
                          {QStringLiteral("日曜日"), QStringLiteral("月曜日"), QStringLiteral("火曜日"), QStringLiteral("水曜日"),
                           QStringLiteral("木曜日"), QStringLiteral("金曜日"), QStringLiteral("土曜日")});
    QStringList days, times;
    // Stops at 28 because every month has that day, February included. The stored index is one
    // less than the day: index 0 is the 1st, index 27 the 28th.
    for (int d = 1; d <= 28; ++d)
        days << QString::number(d) + QStringLiteral("日");
    // One entry for each half hour of a day, 48 in all, so the index counts half hours from
    // midnight.
    for (int t = 0; t < 48; ++t)
        times << BackUpTimeText(t);
    cmbBackUp12 = choices(this, "cmbBackUp12", days);
    Label25 = new QLabel(QStringLiteral("の"), this);
    Label25->setObjectName(QStringLiteral("Label25"));

    pnlBackUpTime = new QWidget(this);
    cmbBackUp20 = choices(pnlBackUpTime, "cmbBackUp20", times);
    Label26 = new QLabel(QStringLiteral("にデータのバックアップを、最大              世代分、保存する"), pnlBackUpTime);
    Label26->setObjectName(QStringLiteral("Label26"));
    // The spin box sits in the label's blank, so the controls read as one sentence.
    spnBackUp30 = new QSpinBox(Label26);
    spnBackUp30->setObjectName(QStringLiteral("spnBackUp30"));
    spnBackUp30->setRange(5, 99);
    const QFontMetrics fm(Label26->font());
    // The spin box is placed by measuring the label's text in the label's own font, so this string
    // must stay equal to the part of the text before the blank.
    const int blankStart = fm.horizontalAdvance(QStringLiteral("にデータのバックアップを、最大")) + 2;
    // The 14 matches the spaces typed in the label's text. If a space is 4 pixels wide, the blank
    // is 56 and blankWidth 52; a spin box that asks for 60 gets 60.
    const int blankWidth = fm.horizontalAdvance(QString(14, u' ')) - 4;
    spnBackUp30->setGeometry(blankStart, 0, qMax(blankWidth, spnBackUp30->sizeHint().width()),
                             qMax(fm.height() + 6, spnBackUp30->sizeHint().height()));
    // The label sizes itself from its text and knows nothing of the child placed by hand, so room
    // for the spin box is reserved through the minimum sizes.
    Label26->setMinimumHeight(spnBackUp30->height());
    Label26->setMinimumWidth(blankStart + spnBackUp30->width() + fm.horizontalAdvance(QStringLiteral("世代分、保存する")) + 8);
    auto *timeRow = new QHBoxLayout(pnlBackUpTime);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeRow->addWidget(cmbBackUp20);
    timeRow->addWidget(Label26);
    timeRow->addStretch();

    cmdBackUpInfo = button(this, "cmdBackUpInfo", QStringLiteral("補足説明"));
    Button1 = button(this, "Button1", QStringLiteral("現在の状態をバックアップ"));
    Panel13 = new QLabel(QStringLiteral("バックアップ日時"), this);
    Panel13->setObjectName(QStringLiteral("Panel13"));
    Panel13->setAlignment(Qt::AlignCenter);
    Panel13->setFrameShape(QFrame::Panel);
    Panel13->setFrameShadow(QFrame::Raised);
    lstBackUpDir = new QListWidget(this);
    lstBackUpDir->setObjectName(QStringLiteral("lstBackUpDir"));
    cmdBackUpRest = button(this, "cmdBackUpRest", QStringLiteral("復元..."));
    cmdBackUpDelDir = button(this, "cmdBackUpDelDir", QStringLiteral("削除(日時)"));
    cmdBackUpUpdate = button(this, "cmdBackUpUpdate", QStringLiteral("最新に更新"));

    auto *sentence = new QHBoxLayout;
    sentence->addWidget(cmbBackUp1);
    sentence->addWidget(cmbBackUp11);
    sentence->addWidget(cmbBackUp12);
    sentence->addWidget(Label25);
    sentence->addWidget(pnlBackUpTime);
    sentence->addStretch();
    auto *actions = new QHBoxLayout;
    actions->addWidget(cmdBackUpInfo);
    actions->addStretch();
    actions->addWidget(Button1);
    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(cmdBackUpRest);
    listButtons->addWidget(cmdBackUpDelDir);
    listButtons->addWidget(cmdBackUpUpdate);
    listButtons->addStretch();
    auto *listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    listColumn->addWidget(Panel13);
    listColumn->addWidget(lstBackUpDir);
    auto *listRow = new QHBoxLayout;
    listRow->addLayout(listColumn, 1);
    listRow->addLayout(listButtons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sentence);
    layout->addLayout(actions);
    layout->addLayout(listRow, 1);

    // The handlers are connected only after the controls are filled. setRange has by then moved
    // the spin box from 0 to 5 and addItems has selected the first entries; connected earlier,
    // these changes would overwrite the stored settings. An index of -1 means no selection and is
    // not stored.
    connect(cmbBackUp1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (mbLoading || i < 0)
            return;
        writeSetting(REG_BackUpOffset, i);
        ShowBackUpControls();
    });
    connect(cmbBackUp11, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mbLoading && i >= 0)
            writeSetting(REG_BackUpWeek, i);
    });
    connect(cmbBackUp12, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mbLoading && i >= 0)
            writeSetting(REG_BackUpDay, i);
    });
    connect(cmbBackUp20, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!mbLoading && i >= 0)
            writeSetting(REG_BackUpTime, i);
    });
    connect(spnBackUp30, &QSpinBox::valueChanged, this, [this](int v) {
        if (!mbLoading)
            writeSetting(REG_BackUpMax, v);
    });
    connect(cmdBackUpInfo, &QPushButton::clicked, this, &TBackUpPage::cmdBackUpInfoClick);
    connect(Button1, &QPushButton::clicked, this, &TBackUpPage::Button1Click);
    connect(cmdBackUpRest, &QPushButton::clicked, this, &TBackUpPage::cmdBackUpRestClick);
    connect(cmdBackUpDelDir, &QPushButton::clicked, this, &TBackUpPage::cmdBackUpDelDirClick);
    connect(cmdBackUpUpdate, &QPushButton::clicked, this, &TBackUpPage::ShowBackUpList);

    // A backup the clock makes while the page is open shows at once.
    mClock.SetBackUpMade([this] { ShowBackUpList(); });
    LoadBackUpSettings();
    ShowBackUpList();
}

// The registered callback captures this page, so it is replaced by an empty one before the page is
// gone; otherwise the next backup would call into a destroyed object.
TBackUpPage::~TBackUpPage() { mClock.SetBackUpMade({}); }

// The value must be written before the clock reloads, or the clock would go on with the old one.
// The schedule the reload returns is not used here, so the controls are left as the user set them.
void TBackUpPage::writeSetting(int nNo, int nValue)
{
    WriteSettingInteger(nNo, nValue);
    mClock.LoadBackUpSettings();
}

void TBackUpPage::LoadBackUpSettings()
{
    // The clock corrects the stored values (and writes a corrected count back).
    const BackUpSchedule s = mClock.LoadBackUpSettings();
    // Without the flag each setter below would fire its handler, writing the value back and
    // reloading the clock while the other controls still show old values.
    mbLoading = true;
    cmbBackUp1->setCurrentIndex(s.nOffset);
    cmbBackUp11->setCurrentIndex(s.nWeek);
    cmbBackUp12->setCurrentIndex(s.nDay);
    cmbBackUp20->setCurrentIndex(s.nTime);
    spnBackUp30->setValue(s.nMax);
    mbLoading = false;
    // Called directly because the handler of cmbBackUp1, which does this after a user's choice,
    // returned early under mbLoading.
    ShowBackUpControls();
}

// A daily schedule (index 0) hides both boxes. A hidden widget takes no room in the row, so the
// time panel moves up by itself.
void TBackUpPage::ShowBackUpControls()
{
    const int offset = cmbBackUp1->currentIndex();
    cmbBackUp11->setVisible(offset == 1);
    cmbBackUp12->setVisible(offset == 2);
}

void TBackUpPage::ShowBackUpList()
{
    // The selection is remembered by its text, since clear() deletes the items and a kept pointer
    // would dangle. If that backup no longer exists, nothing is selected afterwards.
    const QString selected = lstBackUpDir->currentItem() ? lstBackUpDir->currentItem()->text() : QString();
    lstBackUpDir->clear();
    lstBackUpDir->addItems(mClock.engine().BackUpNames());
    const QList<QListWidgetItem *> again = lstBackUpDir->findItems(selected, Qt::MatchExactly);
    if (!selected.isEmpty() && !again.isEmpty())
        lstBackUpDir->setCurrentItem(again.first());
}

void TBackUpPage::Button1Click()
{
    const BackUpResult r = mClock.BackUpNow();
    // Refreshed on failure too, and before the message, so the list is current while the box is
    // open.
    ShowBackUpList();
    if (r.ok())
        mSeams.boxes->show(QStringLiteral("現在の状態をバックアップしました。"), QString(), BoxIcon::Information, BoxButtons::Ok);
    else
        mSeams.boxes->show(BackUpClock::FailureText(r), QString(), BoxIcon::Error, BoxButtons::Ok);
}

void TBackUpPage::cmdBackUpDelDirClick()
{
    QListWidgetItem *item = lstBackUpDir->currentItem();
    if (!item)
        return;
    // Copied before the question, because a refresh of the list while the box is open would delete
    // the item.
    const QString name = item->text();
    if (mSeams.boxes->show(QStringLiteral("下記バックアップファイルを削除します\r\n") + name, QString(), BoxIcon::Warning,
                           BoxButtons::YesNo)
        != BoxAnswer::Yes)
        return;
    if (!mClock.engine().DelBackUpData(mClock.engine().folderPath(name)))
        mSeams.boxes->show(QStringLiteral("バックアップを削除できませんでした。\r\n") + mClock.engine().folderPath(name),
                           QString(), BoxIcon::Error, BoxButtons::Ok);
    // Read again whether or not the deletion worked, so the list follows what the engine finds.
    ShowBackUpList();
}

void TBackUpPage::cmdBackUpRestClick()
{
    if (mSeams.showRestore)
        mSeams.showRestore();
    // The restore dialog can take a safety backup before it overwrites a memo, so a new entry may
    // have appeared.
    ShowBackUpList();
}

void TBackUpPage::cmdBackUpInfoClick()
{
    // Calling an empty std::function throws, hence the test; without a handler the click does
    // nothing.
    if (mSeams.showInfo)
        mSeams.showInfo();
}

// Reloading at each showing picks up settings and backups that changed while the page was hidden.
void TBackUpPage::showEvent(QShowEvent *e)
{
    LoadBackUpSettings();
    ShowBackUpList();
    QWidget::showEvent(e);
}

}  // namespace zt
