/*
 * Shows the reference slots as tabs with one toolbar button each, and passes user actions on to
 * mFiles, which holds the paths and settings. Opening runs from the button or start-up through
 * mFiles.Open to showSlot; closing runs through mFiles to closeSlot, and ShowRefPane then decides
 * whether the pane is seen. mTexts keeps each slot's text as loaded, because caret offsets can
 * only be converted against the text they were taken from. Editors are built late, so mRefMemo may
 * hold null, and the look and word wrap are kept in fields for editors still to come.
 * InitRefButtons hides every tab, so it belongs before LoadRefFiles.
 */
#include "memo/RefPane.h"

#include <QAction>
#include <QMenu>
#include <QPalette>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "memo/TMemoEdit.h"
#include "memo/TabPage.h"
#include "memo/ZTMainIcons.h"
#include "memo/ZTMainShared.h"

namespace zt {

namespace {

// Puts the editor's caret, selection and scroll where p says, within the document.
void applyPosition(TMemoEdit *e, const MemoPosition &p)
{
    e->setMemoSelection(p.selStart, p.selStart + p.selLength);
    // The scroll is set last, so the wanted first line has the final word even if placing the
    // caret moves the view.
    e->setFirstVisibleLine(p.firstLine);
}

}  // namespace

// boxes and urls are kept as plain pointers and used without a null check, so both must be valid
// and outlive the pane. chooseFile may be empty; a button press then acts like a cancelled choice.
// The pane starts hidden until ShowRefPane finds an open slot.
TRefPane::TRefPane(IMessageBoxes *boxes, IUrlOpener *urls, std::function<QString(QWidget *)> chooseFile,
                   IMemoSettings *settings, QWidget *parent)
    : QWidget(parent), mBoxes(boxes), mUrls(urls), mChooseFile(std::move(chooseFile)), mFiles(settings)
{
    setObjectName(QStringLiteral("RefPane"));
    BuildPane();
    BuildTabMenu();
    hide();
}

void TRefPane::BuildPane()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    PageControlRef = new QTabWidget(this);
    PageControlRef->setObjectName(QStringLiteral("PageControlRef"));
    PageControlRef->setUsesScrollButtons(true);
    PageControlRef->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(PageControlRef);
    // A slot's editor is built when a file is first shown in it (most slots never hold one).
    for (int i = 0; i < kRefSlots; ++i) {
        auto *page = new TTabPage([this, i](TTabPage *p) { return buildEditor(i, p); }, PageControlRef);
        mRefPage[i] = page;
        PageControlRef->addTab(page, RefNumber(i));
    }
    connect(PageControlRef, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { mnuRef->popup(PageControlRef->mapToGlobal(p)); });

    ToolButton4 = new QToolButton(this);
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    ToolButton4->setToolTip(QStringLiteral("テキストファイル参照を非表示"));
    ToolButton4->setIcon(MainIcon(MainIconId::RefPaneShown));
    ToolButton4->setCheckable(true);
    ToolButton4->setChecked(true);
    ToolButton4->setAutoRaise(true);
    ToolButton4->setFocusPolicy(Qt::NoFocus);
    // The clicked signal comes from the user and not from setChecked, so code that sets the button
    // must call ApplyRefPane itself, as LoadPaneToggle does. The same holds for the slot buttons
    // below: showSlot and closeSlot can set them without starting ToggleRefFile again.
    connect(ToolButton4, &QToolButton::clicked, this, &TRefPane::ApplyRefPane);
    for (int i = 0; i < kRefSlots; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("ToolButton%1").arg(6 + i));
        b->setText(RefNumber(i));
        b->setToolTip(RefButtonHint(i, QString()));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        mRefButtons[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { ToggleRefFile(i); });
    }
}

TMemoEdit *TRefPane::buildEditor(int i, QWidget *page)
{
    auto *e = new TMemoEdit(page);
    e->setObjectName(QStringLiteral("RefMemo%1").arg(i + 1));
    e->setReadOnly(true);
    // Set after setReadOnly, which in Qt's text editors chooses interaction flags of its own.
    // Keyboard selection lets the user move a caret in the read-only text.
    e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mRefMemo[i] = e;
    // ApplyRefLook and ApplyWordWrap reach only editors that exist, so a late one takes the
    // remembered look and wrap here.
    applyLook(e);
    e->setWordWrap(mbWordWrap);
    connect(e, &QWidget::customContextMenuRequested, this,
            [this, e](const QPoint &p) { mnuRef->popup(e->viewport()->mapToGlobal(p)); });
    return e;
}

// Gives slot i's editor, building it if needed. The result of content() is not used: the call
// matters because it runs buildEditor, which fills mRefMemo[i]. The index is not checked, so
// callers must pass a valid slot. Code that should not build an editor tests mRefMemo directly.
TMemoEdit *TRefPane::editor(int i) const
{
    mRefPage[i]->content();
    return mRefMemo[i];
}

void TRefPane::applyLook(TMemoEdit *e) const
{
    e->setFont(FontFromSpec(mLookFont));
    if (!mbLookLoaded)
        return;  // the palette the editors were made with
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, ColorFromValue(mnLookBack));
    pal.setColor(QPalette::Text, ColorFromValue(mLookFont.color));
    e->setPalette(pal);
}

void TRefPane::BuildTabMenu()
{
    mnuRef = new QMenu(this);
    mnuRef->setObjectName(QStringLiteral("mnuRef"));
    QAction *reload = mnuRef->addAction(QStringLiteral("再読込み(&R)"), this, &TRefPane::ReloadActive);
    QAction *open = mnuRef->addAction(QStringLiteral("開く(&O)..."), this, &TRefPane::OpenActive);
    mnuRef->addSeparator();
    QAction *copy = mnuRef->addAction(QStringLiteral("コピー(&C)"), this, &TRefPane::CopySelection);
    // Shown in the menu; the read-only editors copy on Ctrl+C themselves.
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Limits the shortcut to the menu itself, so that it does not compete with the editor's own
    // Ctrl+C.
    copy->setShortcutContext(Qt::WidgetShortcut);
    // The menu serves both the tabs and the editors, so its items are set for the active slot each
    // time it opens.
    connect(mnuRef, &QMenu::aboutToShow, this, [this, reload, open, copy] {
        const int i = ActiveSlot();
        reload->setEnabled(i >= 0);
        open->setEnabled(i >= 0);
        copy->setEnabled(i >= 0 && mRefMemo[i] && mRefMemo[i]->textCursor().hasSelection());
    });
}

// Moves the buttons to the toolbar and keeps the actions of the slot buttons, because Qt shows and
// hides a toolbar's widgets through their actions. The action of ToolButton4 is not kept: that
// button has to stay visible to bring the pane back. Call it once, as a second call would append
// further actions.
void TRefPane::AddToolButtons(QToolBar *bar)
{
    ToolButton4->setParent(bar);
    bar->addWidget(ToolButton4);
    for (QToolButton *b : mRefButtons) {
        b->setParent(bar);
        mRefButtonActions << bar->addWidget(b);
    }
}

// ---- Start-up ----

void TRefPane::InitRefButtons()
{
    for (int i = 0; i < kRefSlots; ++i) {
        PageControlRef->setTabVisible(i, false);
        mRefButtons[i]->setText(RefNumber(i));
        mRefButtons[i]->setToolTip(RefButtonHint(i, QString()));
    }
}

void TRefPane::LoadRefFiles()
{
    mFiles.ReadStoredNames();
    // From the last slot to the first, so that without a stored active tab the lowest open slot
    // is the one shown.
    for (int i = kRefSlots - 1; i >= 0; --i) {
        if (mFiles.isOpen(i))
            OpenRefFile(i);  // a file that cannot be read leaves its slot closed
    }
    ShowRefPane();
    // Needs the texts that showSlot stored, so it runs after the slots are opened.
    RestoreRefPositions();
    // Each showSlot made its own tab current, so the stored choice has to be applied last.
    if (const int active = mFiles.StoredActiveTab(); active >= 0)
        PageControlRef->setCurrentIndex(active);
}

void TRefPane::LoadPaneToggle()
{
    // Only 1 means shown. ApplyRefPane then writes the state back, so another value such as 5
    // becomes 0.
    ToolButton4->setChecked(mFiles.settings().readInteger(REG_ShowRefFile) == 1);
    ApplyRefPane();
}

// Starts from the default memo font and reads the stored one over it. Setting mbLookLoaded lets
// applyLook change the colours from now on; before that it sets the font alone.
void TRefPane::ApplyRefLook()
{
    IMemoSettings &s = mFiles.settings();
    mLookFont = MemoStore::defaultMemoFont();
    s.readFont(REG_EnvFontRef, mLookFont);
    mnLookBack = s.readInteger(REG_EnvRefBackColor);
    mbLookLoaded = true;
    for (TMemoEdit *e : mRefMemo) {
        if (e)
            applyLook(e);
    }
}

void TRefPane::ApplyWordWrap()
{
    mbWordWrap = mFiles.settings().readInteger(REG_WordWrapRef) == 1;
    for (TMemoEdit *e : mRefMemo) {
        if (e)
            e->setWordWrap(mbWordWrap);
    }
}

// ---- Slots ----

void TRefPane::showSlot(int i, const RefFileText &r)
{
    mTexts[i] = r.text;
    editor(i)->setMemoText(r.text);
    PageControlRef->setTabText(i, RefTabCaption(i, mFiles.path(i)));
    mRefButtons[i]->setToolTip(RefButtonHint(i, mFiles.path(i)));
    mRefButtons[i]->setChecked(true);
    PageControlRef->setTabVisible(i, true);
    PageControlRef->setCurrentIndex(i);
}

// Resets only what is seen; the path and its setting are the business of mFiles. An editor that
// was never built is not built just to be emptied.
void TRefPane::closeSlot(int i)
{
    mRefButtons[i]->setToolTip(RefButtonHint(i, QString()));
    mRefButtons[i]->setChecked(false);
    PageControlRef->setTabVisible(i, false);
    PageControlRef->setTabText(i, RefNumber(i));
    mTexts[i].clear();
    if (mRefMemo[i])
        mRefMemo[i]->setMemoText(QString());
}

bool TRefPane::OpenRefFile(int i)
{
    if (i < 0 || i >= kRefSlots || !mFiles.isOpen(i))
        return false;
    // Opens the path the slot already holds. On failure Open has emptied the slot and its setting,
    // so only the widgets are left to reset.
    const RefFileText r = mFiles.Open(i, mFiles.path(i));
    if (!r.ok) {
        closeSlot(i);
        // A file that is gone just leaves the slot closed; one that is there but unreadable is
        // worth saying.
        if (!r.missing)
            mBoxes->error(r.error);
        return false;
    }
    showSlot(i, r);
    return true;
}

void TRefPane::ToggleRefFile(int i)
{
    if (i < 0 || i >= kRefSlots)
        return;
    // Qt flips a checkable button before it sends clicked, so this is the new state: down asks for
    // a file, up closes the slot.
    const bool bDown = mRefButtons[i]->isChecked();
    if (bDown) {
        const QString path = mChooseFile ? mChooseFile(this) : QString();
        bool bOpened = false;
        if (!path.isEmpty()) {
            const RefFileText r = mFiles.Open(i, path);
            if (r.ok)
                showSlot(i, r);
            else if (!r.missing)
                mBoxes->error(r.error);
            bOpened = r.ok;
        }
        // Covers a cancelled choice as well as a failed read. The click has already pressed the
        // button, so closeSlot must release it, or HasOpenSlot would count the slot as open.
        if (!bOpened) {
            mFiles.Close(i);
            closeSlot(i);
        }
    } else {
        mFiles.Close(i);
        closeSlot(i);
    }
    ShowRefPane();
}

// Goes by the pressed buttons, not by mFiles, so showSlot and closeSlot must have set them before
// ShowRefPane is called.
bool TRefPane::HasOpenSlot() const
{
    for (QToolButton *b : mRefButtons) {
        if (b->isChecked())
            return true;
    }
    return false;
}

// Carries the state of ToolButton4 to the setting, the pane, the icon and the slot buttons. The
// slot buttons follow the toggle alone: with it on and no file open, they are visible while the
// pane stays hidden.
void TRefPane::ApplyRefPane()
{
    const bool bOn = ToolButton4->isChecked();
    mFiles.settings().writeInteger(REG_ShowRefFile, bOn ? 1 : 0);
    if (bOn) {
        ShowRefPane();
        ToolButton4->setToolTip(QStringLiteral("テキストファイル参照を非表示"));
        ToolButton4->setIcon(MainIcon(MainIconId::RefPaneShown));
    } else {
        hide();
        ToolButton4->setToolTip(QStringLiteral("テキストファイル参照を表示"));
        ToolButton4->setIcon(MainIcon(MainIconId::RefPaneHidden));
    }
    for (QAction *a : mRefButtonActions)
        a->setVisible(bOn);
    if (mRefButtonActions.isEmpty()) {
        // Not placed on a toolbar (tests): the buttons themselves.
        for (QToolButton *b : mRefButtons)
            b->setVisible(bOn);
    }
}

void TRefPane::ShowRefPane()
{
    setVisible(HasOpenSlot() && ToolButton4->isChecked());
}

// ---- Tab menu ----

int TRefPane::ActiveSlot() const
{
    const int i = PageControlRef->currentIndex();
    return (i >= 0 && i < kRefSlots && PageControlRef->isTabVisible(i) && mFiles.isOpen(i)) ? i : -1;
}

void TRefPane::ReloadActive()
{
    const int i = ActiveSlot();
    if (i < 0)
        return;
    const RefFileText r = mFiles.Reload(i);
    if (!r.ok) {
        // The editor keeps what it showed.
        mBoxes->error(r.error);
        return;
    }
    // The caret and the scroll stay where they were, as far as the new text reaches.
    TMemoEdit *e = editor(i);
    const int first = e->firstVisibleLine();
    // The offsets are converted with the old text, so this must come before mTexts[i] is replaced.
    // With "a\nb" and the caret before "b", the editor offset 2 becomes the stored offset 3; if
    // the new text is only "a", ClampedRefPosition pulls it back to 1.
    const qint64 start = MemoStore::editorToStoredOffset(mTexts[i], e->memoSelectionStart());
    const qint64 end = MemoStore::editorToStoredOffset(mTexts[i], e->memoSelectionEnd());
    mTexts[i] = r.text;
    e->setMemoText(r.text);
    applyPosition(e, ClampedRefPosition(r.text, first, start, end - start));
}

void TRefPane::OpenActive()
{
    const int i = ActiveSlot();
    if (i < 0)
        return;
    // A file URL for the desktop's opener: the path never passes through a shell.
    if (!mUrls->open(RefFileUrl(mFiles.path(i))))
        mBoxes->error(QStringLiteral("ファイルを開けませんでした。\r\n") + mFiles.path(i));
}

void TRefPane::CopySelection()
{
    if (const int i = ActiveSlot(); i >= 0)
        editor(i)->copy();
}

// ---- Positions ----

void TRefPane::RestoreRefPositions()
{
    for (int i = 0; i < kRefSlots; ++i) {
        if (!mFiles.isOpen(i))
            continue;
        applyPosition(editor(i), mFiles.StoredPosition(i, mTexts[i]));
    }
}

// Takes each open slot's position in editor units and leaves the conversion to SavePosition, which
// needs the text the editor was filled with. Closed slots are skipped, so their stored values stay
// as they are.
void TRefPane::SaveRefPositions()
{
    for (int i = 0; i < kRefSlots; ++i) {
        if (!mFiles.isOpen(i))
            continue;
        const TMemoEdit *e = editor(i);
        MemoPosition p;
        p.firstLine = e->firstVisibleLine();
        p.selStart = e->memoSelectionStart();
        p.selLength = e->memoSelectionEnd() - p.selStart;
        mFiles.SavePosition(i, mTexts[i], p);
    }
}

void TRefPane::SaveActiveTab()
{
    const int i = ActiveSlot();
    // Without an active slot 0 is stored; StoredActiveTab gives -1 for it as long as slot 0 is
    // closed.
    mFiles.SaveActiveTab(i >= 0 ? i : 0);
}

// ---- Widgets ----

TMemoEdit *TRefPane::refMemo(int i) const
{
    return (i >= 0 && i < kRefSlots) ? editor(i) : nullptr;
}

QToolButton *TRefPane::refButton(int i) const
{
    return (i >= 0 && i < kRefSlots) ? mRefButtons[i] : nullptr;
}

}  // namespace zt
