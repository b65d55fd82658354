/*
 * Shows the memos of a chosen backup in an upper pane and the current memos in an editable lower
 * one, so that old text can be brought back whole or in part. Choosing a backup or an upper tab
 * leads to ShowBackUpMemo, a lower tab to ShowCurrentMemo, and followTab can move both rows
 * together. msFileNameOld and mnFileNameNow record what each pane holds, so text is loaded only
 * when that changes. Edits stay in the lower pane until overwrite passes them to the writeMemo
 * callback, after trying a safety backup. FormShow prepares this state at each showing.
 */
#include "backup/ZTBackUpMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "backup/BackUpClock.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/QtSeams.h"
#include "platform/TextCodec.h"

namespace zt {

namespace {

QLabel *heading(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    return l;
}

QPlainTextEdit *pane(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QPlainTextEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The Tab key types a tab character into the memo instead of moving to the next control.
    e->setTabChangesFocus(false);
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSize(9);
    // The fallback replaces the whole font, so the system's fixed font comes with its own size
    // rather than 9 points.
    if (!QFontDatabase::hasFamily(f.family()))
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    e->setFont(f);
    return e;
}

// Tab positions count from 0 and captions from 1, so position 0 reads メモ1. These captions also
// serve as the default names.
QTabBar *tabRow(QWidget *parent, const char *name)
{
    auto *t = new QTabBar(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setExpanding(false);
    t->setUsesScrollButtons(true);
    for (int i = 0; i < kBackUpMemoCount; ++i)
        t->addTab(QStringLiteral("メモ") + QString::number(i + 1));
    return t;
}

QToolButton *tool(QToolBar *bar, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    bar->addWidget(b);
    return b;
}

// Every character kept (toPlainText would turn U+00A0 into a space); paragraphs end with '\n'.
QString paneText(const QPlainTextEdit *e)
{
    QString s = e->document()->toRawText();
    // toRawText separates paragraphs with U+2029, so the lines a and b arrive as a, U+2029, b.
    s.replace(QChar(0x2029), u'\n');
    return s;
}

}  // namespace

TfrmBackUpMemo::TfrmBackUpMemo(BackUpMemoSeams seams, QWidget *parent) : QDialog(parent), mSeams(std::move(seams))
{
    setWindowTitle(QStringLiteral("バックアップされたメモ情報からの復元"));
    setObjectName(QStringLiteral("frmBackUpMemo"));
    if (!mSeams.boxes) {
        mOwnBoxes = std::make_unique<QtMessageBoxes>(this);
        mSeams.boxes = mOwnBoxes.get();
    }

    auto *bar = new QToolBar(this);
    ToolButton2 = tool(bar, "ToolButton2", QStringLiteral("復元"), QStringLiteral("カレントのバックアップ・メモを最新メモに復元"));
    ToolButton5 = tool(bar, "ToolButton5", QStringLiteral("コピー"), QStringLiteral("部分コピー(選択された文字列のコピー)"));
    ToolButton6 = tool(bar, "ToolButton6", QStringLiteral("貼り付け"), QStringLiteral("部分貼り付け(カーソル位置に貼り付け)"));
    bar->addSeparator();
    cmdSynchro = tool(bar, "cmdSynchro", QStringLiteral("同時移動"), QStringLiteral("新・旧メモ情報を同時に移動"));
    cmdSynchro->setCheckable(true);
    cmdSynchro->setChecked(true);
    // Hovering over the paste button gives the lower pane the focus, so the paste lands at its caret.
    ToolButton6->installEventFilter(this);

    auto *left = new QWidget(this);
    Panel13 = heading(left, "Panel13", QStringLiteral("バックアップ日時"));
    Panel13->setAlignment(Qt::AlignCenter);
    lstBackUpDir = new QListWidget(left);
    lstBackUpDir->setObjectName(QStringLiteral("lstBackUpDir"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(Panel13);
    leftLayout->addWidget(lstBackUpDir);

    auto *upper = new QWidget(this);
    Panel6 = heading(upper, "Panel6", QStringLiteral("バックアップ・メモ"));
    TabControl1 = tabRow(upper, "TabControl1");
    Memo1 = pane(upper, "Memo1", true);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    upperLayout->addWidget(Panel6);
    upperLayout->addWidget(TabControl1);
    upperLayout->addWidget(Memo1);

    auto *lower = new QWidget(this);
    Panel8 = heading(lower, "Panel8",
                     QStringLiteral("現在のメモ    （上記のバックアップメモからのコピペにて現在のメモが更新出来ます）"));
    TabControl2 = tabRow(lower, "TabControl2");
    Memo2 = pane(lower, "Memo2", false);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    lowerLayout->addWidget(Panel8);
    lowerLayout->addWidget(TabControl2);
    lowerLayout->addWidget(Memo2);

    auto *panes = new QSplitter(Qt::Vertical, this);
    panes->addWidget(upper);
    panes->addWidget(lower);
    auto *columns = new QSplitter(Qt::Horizontal, this);
    columns->addWidget(left);
    columns->addWidget(panes);
    // Only the memo side takes up extra width when the dialog grows; the list of backups keeps its
    // own.
    columns->setStretchFactor(1, 1);
    columns->setSizes({150, 650});

    cmdUpdate = new QPushButton(QStringLiteral("更新"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdCancel = new QPushButton(QStringLiteral("元に戻す"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdClose);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // From left to right: the age of the backup, its memo's tab name, the arrow set by FormShow,
    // and the current memo's tab name.
    const int widths[4] = {260, 80, 20, 80};
    for (int i = 0; i < 4; ++i) {
        StatusBar1[i] = new QLabel(status);
        StatusBar1[i]->setMinimumWidth(widths[i]);
        status->addWidget(StatusBar1[i], i == 0 ? 0 : 0);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(bar);
    layout->addWidget(columns, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);
    resize(820, 600);

    connect(ToolButton2, &QToolButton::clicked, this, &TfrmBackUpMemo::ToolButton2Click);
    connect(ToolButton5, &QToolButton::clicked, this, &TfrmBackUpMemo::ToolButton5Click);
    connect(ToolButton6, &QToolButton::clicked, this, &TfrmBackUpMemo::ToolButton6Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &TfrmBackUpMemo::cmdUpdateClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmBackUpMemo::cmdCancelClick);
    // accept ends in done(), so this button also leads to the question about unsaved text.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // mbShowing mutes this while LoadBackUpList clears and refills the list, which changes the
    // current row several times.
    connect(lstBackUpDir, &QListWidget::currentRowChanged, this, [this] {
        if (!mbShowing)
            ShowBackUpMemo();
    });
    // Connected after tabRow has added the tabs, since adding the first one already changes the
    // current tab.
    connect(TabControl1, &QTabBar::currentChanged, this, &TfrmBackUpMemo::TabControl1Change);
    connect(TabControl2, &QTabBar::currentChanged, this, &TfrmBackUpMemo::TabControl2Change);

    // Taken while the upper row still has its default captions; ShowBackUpMemo later replaces them
    // with the names of the chosen backup.
    for (int i = 0; i < kBackUpMemoCount; ++i)
        msTabList << TabControl1->tabText(i);
}

TfrmBackUpMemo::~TfrmBackUpMemo() = default;

QDateTime TfrmBackUpMemo::now() const { return mSeams.now ? mSeams.now() : clock().now(); }

QString TfrmBackUpMemo::upperText() const { return paneText(Memo1); }
QString TfrmBackUpMemo::lowerText() const { return paneText(Memo2); }
QString TfrmBackUpMemo::StatusPanel(int i) const { return i >= 0 && i < 4 ? StatusBar1[i]->text() : QString(); }

// setPlainText also resets the undo history, so text replaced this way cannot be brought back with
// undo.
void TfrmBackUpMemo::setLowerText(const QString &text) { Memo2->setPlainText(text); }

void TfrmBackUpMemo::showEvent(QShowEvent *e)
{
    // A spontaneous event comes from the window system, for instance when a minimized window is
    // restored. Running FormShow then would reload the lower pane and lose edits in it.
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

// Clearing mbSafetyTaken makes the first overwrite of each showing take a fresh safety backup. The
// tab names must be loaded before ShowCurrentMemo, which copies one of them to the status bar.
void TfrmBackUpMemo::FormShow()
{
    mbSafetyTaken = false;
    LoadBackUpList();
    LoadTabNames();
    // The lower pane starts from what the main window holds now, never an older file.
    mnFileNameNow = -1;
    // With mnFileNameNow at -1 no question about saving is asked, and the tab differs from it in
    // any case, so the text is loaded.
    ShowCurrentMemo();
    StatusBar1[2]->setText(QStringLiteral("→"));
}

void TfrmBackUpMemo::LoadBackUpList()
{
    mbShowing = true;
    lstBackUpDir->clear();
    if (mSeams.engine)
        lstBackUpDir->addItems(mSeams.engine->BackUpNames());
    if (lstBackUpDir->count() > 0)
        lstBackUpDir->setCurrentRow(0);
    mbShowing = false;
    // One explicit call after the flag is lowered replaces the muted row signals, so the memo is
    // shown once.
    if (lstBackUpDir->count() > 0)
        ShowBackUpMemo();
}

void TfrmBackUpMemo::LoadTabNames()
{
    for (int i = 0; i < kBackUpMemoCount; ++i)
        TabControl2->setTabText(i, mSeams.tabName ? mSeams.tabName(i) : msTabList.value(i));
}

void TfrmBackUpMemo::ShowBackUpMemo()
{
    QListWidgetItem *item = lstBackUpDir->currentItem();
    if (!item || !mSeams.engine) {
        // Forgetting the path makes the next selection read its file even if it is the one shown
        // before.
        msFileNameOld.clear();
        mbOldMissing = false;
        Memo1->clear();
        return;
    }
    const QString name = item->text();
    const std::optional<QDateTime> moment = BackUpNameMoment(name);
    if (!moment)
        return;  // the list holds backup names only
    StatusBar1[0]->setText(BackUpAgeText(*moment, now()));

    const int tab = TabControl1->currentIndex();
    const QString file = mSeams.engine->BackUpMemoFile(name, tab);
    // The path depends on the backup and the tab. If neither changed, the pane is left alone and
    // keeps its caret and scroll position.
    if (file != msFileNameOld) {
        msFileNameOld = file;
        const ReadResult in = readFile(file);
        if (in.exists && in.ok) {
            mbOldMissing = false;
            QString text = decodeText(in.bytes).text;
            // Pairs are replaced before single carriage returns. The other way round, a\r\nb would
            // become a\n\nb, with an extra blank line.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            text.replace(u'\r', u'\n');
            Memo1->setPlainText(text);
        } else {
            // An empty path makes the next call try the file again. mbOldMissing is set for an
            // unreadable file as well as an absent one, and keeps ToolButton2Click from copying
            // the warning line into the current memo.
            msFileNameOld.clear();
            mbOldMissing = true;
            Memo1->setPlainText(WarningLine());
        }
    }

    const QStringList names = mSeams.engine->ReadTabNames(name, msTabList);
    // Keeps changes to the row from coming back into this method through TabControl1Change.
    const QSignalBlocker block(TabControl1);
    for (int i = 0; i < kBackUpMemoCount; ++i)
        TabControl1->setTabText(i, names.value(i));
    TabControl1->setCurrentIndex(tab);
    StatusBar1[1]->setText(TabControl1->tabText(tab));
}

void TfrmBackUpMemo::ShowCurrentMemo()
{
    const int tab = TabControl2->currentIndex();
    StatusBar1[3]->setText(TabControl2->tabText(tab));
    // The row already stands on the new tab while the pane still holds the old memo, so the
    // question concerns mnFileNameNow. Going from メモ1 to メモ3, it is asked for 0; then
    // mnFileNameNow becomes 2 and that text is loaded. Answering no drops the edits.
    if (mnFileNameNow >= 0 && mnFileNameNow != tab)
        ConfirmSaveCurrentMemo(mnFileNameNow);
    if (tab != mnFileNameNow) {
        mnFileNameNow = tab;
        setLowerText(mSeams.currentText ? mSeams.currentText(tab) : QString());
    }
}

void TfrmBackUpMemo::ConfirmSaveCurrentMemo(int n)
{
    if (n < 0 || !mSeams.isUpdateMemo)
        return;
    const QString text = lowerText();
    // A true result is taken to mean that there is nothing to save, so no question follows.
    if (mSeams.isUpdateMemo(n, text))
        return;
    if (mSeams.boxes->show(QStringLiteral("変更内容を保存しますか？\r\n"), QString(), BoxIcon::Warning, BoxButtons::YesNo)
        == BoxAnswer::Yes)
        overwrite(n, text);
}

// Returns false if the user stops after a failed safety backup, if there is no writeMemo callback,
// or if that callback reports failure. The backup must come before the write, or it would already
// hold the new text.
bool TfrmBackUpMemo::overwrite(int n, const QString &text)
{
    // The memo about to be replaced goes into a backup of its own first, once per showing.
    if (!mbSafetyTaken && mSeams.safetyBackUp) {
        const BackUpResult r = mSeams.safetyBackUp();
        if (r.ok()) {
            // Set only on success. If the backup failed and the user went on regardless, the next
            // overwrite tries again.
            mbSafetyTaken = true;
        } else if (mSeams.boxes->show(BackUpClock::FailureText(r)
                                          + QStringLiteral("\r\n\r\nバックアップを取らずに現在のメモを書き換えますか？"),
                                      QString(), BoxIcon::Warning, BoxButtons::YesNo)
                   != BoxAnswer::Yes) {
            return false;
        }
    }
    return mSeams.writeMemo && mSeams.writeMemo(n, text);
}

void TfrmBackUpMemo::ToolButton2Click()
{
    if (mbOldMissing) {
        mSeams.boxes->show(QStringLiteral("バックアップファイルが削除されています!!"), QString(), BoxIcon::Warning,
                           BoxButtons::Ok);
        return;
    }
    // Fills only the lower pane. The memo itself changes when the user presses the update button
    // or agrees to save on leaving the tab or closing.
    setLowerText(upperText());
}

void TfrmBackUpMemo::ToolButton5Click()
{
    // Takes the selection of the upper pane, whichever pane has the focus. selectedText marks line
    // breaks with U+2029, which other programs would not read as a newline.
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(Memo1->textCursor().selectedText().replace(QChar(0x2029), u'\n'));
}

void TfrmBackUpMemo::ToolButton6Click()
{
    // The focus is set here too, because a click made from the keyboard comes without the pointer
    // entering the button.
    Memo2->setFocus();
    Memo2->paste();
}

// Writes without asking whether to save, though overwrite still asks if its safety backup fails.
void TfrmBackUpMemo::cmdUpdateClick()
{
    if (mnFileNameNow >= 0)
        overwrite(mnFileNameNow, lowerText());
}

void TfrmBackUpMemo::cmdCancelClick()
{
    // Fetches the text from the callback again, so edits since the last save are dropped.
    if (mnFileNameNow >= 0)
        setLowerText(mSeams.currentText ? mSeams.currentText(mnFileNameNow) : QString());
}

void TfrmBackUpMemo::TabControl1Change(int nIndex)
{
    ShowBackUpMemo();
    followTab(TabControl2, nIndex, &TfrmBackUpMemo::ShowCurrentMemo);
}

// The lower pane settles its question about unsaved edits before the upper row follows.
void TfrmBackUpMemo::TabControl2Change(int nIndex)
{
    ShowCurrentMemo();
    followTab(TabControl1, nIndex, &TfrmBackUpMemo::ShowBackUpMemo);
}

void TfrmBackUpMemo::followTab(QTabBar *other, int nIndex, void (TfrmBackUpMemo::*show)())
{
    // Coupled rows move together: the other row takes the same tab and shows its memo.
    if (!cmdSynchro->isChecked() || other->currentIndex() == nIndex)
        return;
    // Blocking stops the other row's change handler from calling back here. It also means that
    // handler will not load the memo, so show is called directly below.
    const QSignalBlocker block(other);
    other->setCurrentIndex(nIndex);
    (this->*show)();
}

// Accepting, rejecting and closing the window all pass through here. The visibility test skips the
// question for a dialog that is not on screen.
void TfrmBackUpMemo::done(int r)
{
    // Closing by any way asks about the lower pane first.
    if (isVisible())
        ConfirmSaveCurrentMemo(mnFileNameNow);
    QDialog::done(r);
}

bool TfrmBackUpMemo::eventFilter(QObject *o, QEvent *e)
{
    if (o == ToolButton6 && e->type() == QEvent::Enter)
        Memo2->setFocus();
    // The event is passed on, so the button still gets its normal hover behaviour.
    return QDialog::eventFilter(o, e);
}

}  // namespace zt
