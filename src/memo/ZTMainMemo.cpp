// The main window's memo half: the editors as the memo store sees them, the memo context menu and
// every command that acts on the current memo.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "app/FormatDateTime.h"
#include "memo/MemoCommands.h"
#include "memo/MemoFontBar.h"
#include "memo/ZTMain.h"

#include "memo/CalendarPane.h"
#include "memo/RefPane.h"
#include "memo/TabPage.h"
#include "memo/TextSearch.h"
#include "memo/ZTMainIcons.h"
#include "memo/ZTMainTabs.h"
#include "platform/Clock.h"

namespace zt {

namespace {

// The selection with '\n' line breaks and every character kept.
QString selectionOf(const TMemoEdit *m)
{
    return m->selectedMemoText();
}

}  // namespace

// ---- The editors as the store sees them ----

TMemoEdit *TfrmMemo::buildMemoEditor(int i, QWidget *page)
{
    // These keys must match the branches of memoCommandKey: a key listed here without a branch
    // there does nothing.
    static const QList<QKeyCombination> commandKeys = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_K), QKeyCombination(Qt::ControlModifier, Qt::Key_L),
        QKeyCombination(Qt::ControlModifier, Qt::Key_S), QKeyCombination(Qt::ControlModifier, Qt::Key_F),
        QKeyCombination(Qt::NoModifier, Qt::Key_F3)};
    auto *m = new TMemoEdit(page);
    // Object names count from one while slots count from zero, so slot 0 is Memo1.
    m->setObjectName(QStringLiteral("Memo%1").arg(i + 1));
    m->setCommandKeys(commandKeys);
    // Stored before memoLookChanged is called, because that method finds the editor through mMemo
    // and returns at once while the entry is null.
    mMemo[i] = m;
    // Everything the window has applied to its editors so far, as if this one had been there.
    memoLookChanged(i);
    m->setWordWrap(gbWordWrapMemo);
    m->SetTabStops(mnMemoTabChars);
    m->setReadOnly(mpStore->isLoadFailed(i));
    // No text is set while building. fillMemo brings it when the editor is first filled, so
    // building a page doesn't copy its memo.
    m->setFiller([this, i] { fillMemo(i); });
    connect(m, &TMemoEdit::commandKey, this, &TfrmMemo::memoCommandKey);
    connect(m, &QWidget::customContextMenuRequested, this, [this, m](const QPoint &p) {
        // For a scroll area Qt gives this point in viewport coordinates, so it is mapped from the
        // viewport and not from the editor. The menu is looked up when it is opened, not when the
        // editor is built.
        mnuMemo->popup(m->viewport()->mapToGlobal(p));
    });
    return m;
}

// There are three ways to reach an editor. builtMemo returns what exists and may give null,
// memoEditor has the page's content made first, and memo also sees to it that the text is filled
// in. Code that just passes on a setting should not force a build.
TMemoEdit *TfrmMemo::memoEditor(int i) const
{
    if (i < 0 || i >= kMemoSlots)
        return nullptr;
    mMemoPage[i]->content();
    return mMemo[i];
}

TMemoEdit *TfrmMemo::builtMemo(int i) const
{
    return (i >= 0 && i < kMemoSlots) ? mMemo[i] : nullptr;
}

// Carries edits and positions from the editors to the store. It must run before anything reads the
// store's texts as current, as SearchNextClick does.
void TfrmMemo::memoSyncToStore()
{
    for (int i = 0; i < kMemoSlots; ++i) {
        TMemoEdit *m = mMemo[i];
        if (!m)
            continue;  // never built: the store holds its text and position
        if (m->takeDirty())
            mpStore->setText(i, m->memoText());
        // An editor that was never on screen has no scroll position of its own yet: the store
        // keeps the one it restored.
        if (m->wasLaidOut()) {
            MemoPosition p;
            p.firstLine = m->firstVisibleLine();
            p.selStart = m->memoSelectionStart();
            // The store keeps a start and a length: a selection from 10 to 14 is saved as 10 and
            // 4. memoPositionChanged adds them up again.
            p.selLength = m->memoSelectionEnd() - p.selStart;
            mpStore->setPosition(i, p);
        }
    }
}

// The opposite direction to memoSyncToStore: the store's text replaces what the editor shows.
void TfrmMemo::memoTextChanged(int i)
{
    if (i < 0 || i >= kMemoSlots)
        return;
    TMemoEdit *m = mMemo[i];
    if (!m)
        return;  // built with the store's state
    // A file that exists but could not be read is never written over: its memo stays read-only
    // until it loads.
    m->setReadOnly(mpStore->isLoadFailed(i));
    // An editor not filled yet takes the store's text when it is first needed.
    if (m->isFilled())
        m->setMemoText(mpStore->text(i));
}

// The text goes in first, because the selection and the first line refer to it.
// memoPositionChanged does nothing for an unfilled editor, so the editor must already count as
// filled when it is called from here.
void TfrmMemo::fillMemo(int i)
{
    TMemoEdit *m = mMemo[i];
    m->setMemoText(mpStore->text(i));
    m->setReadOnly(mpStore->isLoadFailed(i));
    memoPositionChanged(i);
}

// Does nothing for a slot whose editor isn't built; buildMemoEditor calls it later, so the look is
// caught up then.
void TfrmMemo::memoLookChanged(int i)
{
    TMemoEdit *m = (i >= 0 && i < kMemoSlots) ? mMemo[i] : nullptr;
    if (!m)
        return;
    const FontSpec f = mpStore->font(i);
    m->setFont(FontFromSpec(f));
    // The editor's present palette is changed and put back, so the roles other than background and
    // text keep their colours.
    QPalette pal = m->palette();
    pal.setColor(QPalette::Base, ColorFromValue(mpStore->backColor(i)));
    pal.setColor(QPalette::Text, ColorFromValue(f.color));
    m->setPalette(pal);
}

void TfrmMemo::memoTabNameChanged(int i)
{
    if (i < 0 || i >= kMemoSlots)
        return;
    PageControl2->setTabText(i, mpStore->tabName(i));
    // During ReadTabNames the rows are left alone, and that method refreshes them once at the end.
    if (!mbReadingTabNames)
        mpTabRows->refresh();
    // ShowMemoStatus reads the name from the tab itself, so this has to follow setTabText.
    if (i == CurrentMemo())
        ShowMemoStatus();
}

void TfrmMemo::memoPositionChanged(int i)
{
    TMemoEdit *m = (i >= 0 && i < kMemoSlots) ? mMemo[i] : nullptr;
    if (!m || !m->isFilled())
        return;  // filling applies the store's position
    const MemoPosition p = mpStore->position(i);
    // The selection goes first and the scroll position last, so that the stored first line has the
    // final say over what is visible.
    m->setMemoSelection(p.selStart, p.selStart + p.selLength);
    m->setFirstVisibleLine(p.firstLine);
}

void TfrmMemo::memoCurrentChanged(int i)
{
    if (i < 0 || i >= kMemoSlots)
        return;
    // Changing the index makes the tab widget report a new tab. The flag makes PageControl2Change
    // ignore that report, since the store already knows the current memo and must not be told
    // again.
    mbSelectingTab = true;
    PageControl2->setCurrentIndex(i);
    mbSelectingTab = false;
    ShowMemoStatus();
}

void TfrmMemo::memoCountChanged(int n)
{
    // Hiding the current tab makes Qt select another one. With the flag set, that doesn't reach
    // the store as if the user had chosen it. For n = 5, tabs 0 to 4 stay visible.
    mbSelectingTab = true;
    for (int i = 0; i < kMemoSlots; ++i)
        PageControl2->setTabVisible(i, i < n);
    mbSelectingTab = false;
    mpTabRows->refresh();
}

void TfrmMemo::memoDeleteModeChanged(bool bDeleteMode)
{
    // The icon and the tip tell what the next click will do: delete the memo, or bring it back.
    ToolButton31->setIcon(MainIcon(bDeleteMode ? MainIconId::MemoDelete : MainIconId::MemoRestore));
    ToolButton31->setToolTip(bDeleteMode ? QStringLiteral("カレントのメモを削除")
                                         : QStringLiteral("カレントのメモを復元"));
}

// ---- Memo slots ----

int TfrmMemo::CurrentMemo() const { return mpStore->currentMemo(); }

int TfrmMemo::ShowMemoCount() const { return mpStore->showMemoCount(); }

TMemoEdit *TfrmMemo::memo(int i) const
{
    TMemoEdit *m = memoEditor(i);
    // Whoever asks for the editor works on its text.
    if (m)
        m->ensureFilled();
    return m;
}

TMemoEdit *TfrmMemo::currentMemoEdit() const { return memo(CurrentMemo()); }

void TfrmMemo::SelectMemo(int i)
{
    if (i < 0 || i >= kMemoSlots)
        return;
    // Noted before the switch, because hiding the old page takes the focus away from its editor.
    const bool bFocusInMemo = QApplication::focusWidget()
                              && qobject_cast<TMemoEdit *>(QApplication::focusWidget());
    // mbSelectingTab is not set here, unlike in memoCurrentChanged, so PageControl2Change runs and
    // makes the new memo current in the store.
    PageControl2->setCurrentIndex(i);
    if (bFocusInMemo)
        memoEditor(i)->setFocus();
}

void TfrmMemo::PageControl2Change(int nIndex)
{
    // Qt reports -1 when no tab is current, so the range check is needed as well as the flag.
    if (mbSelectingTab || nIndex < 0 || nIndex >= kMemoSlots)
        return;
    mpStore->setCurrentMemo(nIndex);
    ShowMemoStatus();
    UpdateDeleteButton();
}

void TfrmMemo::SaveMemos(int n)
{
    mpStore->SaveMemos(n);
}

void TfrmMemo::AutoSaveMemos()
{
    // While mnStoreCommand is above zero, a save is just noted; runAfterStoreCommand makes up for
    // it.
    if (mnStoreCommand > 0) {
        // A store command waits for the user's answer: save when it is done.
        mbAutoSavePending = true;
        return;
    }
    mpStore->AutoSaveMemos();
    mpRefPane->SaveRefPositions();
}

void TfrmMemo::AppDeactivate()
{
    // AutoSaveMemos has this check too, but without it here the diary would still be updated in
    // the middle of a store command.
    if (mnStoreCommand > 0) {
        mbAutoSavePending = true;
        return;
    }
    AutoSaveMemos();
    mpCalendarPane->UpdateDiary();
}

// Call this after mnStoreCommand has been counted down, as it acts at zero only. Several saves put
// off during one command become a single one, and the diary is updated with it whichever method
// asked for the delay.
void TfrmMemo::runAfterStoreCommand()
{
    if (mbAutoSavePending && mnStoreCommand == 0) {
        // Cleared before saving, so a request put off during the save is not lost.
        mbAutoSavePending = false;
        AutoSaveMemos();
        mpCalendarPane->UpdateDiary();
    }
}

void TfrmMemo::ApplyMemoCount()
{
    mpStore->ApplyMemoCount();
    ShowMemoStatus();
    ApplyMultiLineTabs();
}

void TfrmMemo::ReadTabNames()
{
    // Laid out after each name, the rows would measure all thirty tabs thirty times over.
    mbReadingTabNames = true;
    mpStore->ReadTabNames();
    mbReadingTabNames = false;
    mpTabRows->refresh();
    ShowMemoStatus();
}

bool TfrmMemo::UpdateDeleteButton()
{
    return mpStore->UpdateDeleteButton();
}

void TfrmMemo::DeleteButtonClick()
{
    // The command may wait in a message box while events go on being handled, so an automatic save
    // could start half way. Being a count, not a flag, it stays above zero until the outermost of
    // nested commands ends.
    ++mnStoreCommand;
    // The mode is taken afresh: text typed since the last check must never be replaced by a
    // restore from the file.
    mpStore->UpdateDeleteButton();
    mpStore->DeleteButtonClick();
    --mnStoreCommand;
    runAfterStoreCommand();
}

void TfrmMemo::MoveMemo(int nFrom, int nTo)
{
    ++mnStoreCommand;
    const bool bMoved = mpStore->MoveMemo(nFrom, nTo);
    --mnStoreCommand;
    // After a refused or failed move the status, button and focus stay as they were, but a save
    // put off meanwhile is still run below.
    if (bMoved) {
        ShowMemoStatus();
        UpdateDeleteButton();
        // The focus moves to the current memo's editor if it was in a memo; from any other widget
        // it is not taken away.
        if (QApplication::focusWidget() && qobject_cast<TMemoEdit *>(QApplication::focusWidget()))
            currentMemoEdit()->setFocus();
    }
    runAfterStoreCommand();
}

bool TfrmMemo::WriteMemoOne(int nNo, const QString &sMemo)
{
    return mpStore->WriteMemoOne(nNo, sMemo);
}

bool TfrmMemo::IsUpdateMemo(int nNo, const QString &sMemo)
{
    return mpStore->IsUpdateMemo(nNo, sMemo);
}

void TfrmMemo::ApplyMultiLineTabs()
{
    // One row with scroll arrows, or as many rows as the tabs need.
    PageControl2->tabBar()->setVisible(!gbMultiLineMemo);
    // Exactly one of the two is shown: the tab widget's own bar, or the rows.
    mpTabRows->setVisible(gbMultiLineMemo);
    mpTabRows->refresh();
}

// ---- The context menu ----

void TfrmMemo::BuildMemoMenu()
{
    mnuMemo = new QMenu(this);
    mnuMemo->setObjectName(QStringLiteral("mnuMemo"));
    // Every item is connected with the window as context, so no slot runs after the window is
    // gone. An empty key means the item shows no shortcut.
    auto add = [this](const QString &caption, const QKeySequence &key, auto slot) {
        QAction *a = mnuMemo->addAction(caption);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // Shown in the menu; the editors take the keys themselves.
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("元に戻す(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        if (TMemoEdit *m = currentMemoEdit())
            m->undo();
    });
    mnuMemo->addSeparator();
    add(QStringLiteral("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] {
        if (TMemoEdit *m = currentMemoEdit())
            m->cut();
    });
    add(QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] {
        if (TMemoEdit *m = currentMemoEdit())
            m->copy();
    });
    add(QStringLiteral("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] {
        if (TMemoEdit *m = currentMemoEdit())
            m->paste();
    });
    add(QStringLiteral("削除(&D)"), QKeySequence(), [this] {
        TMemoEdit *m = currentMemoEdit();
        // The cursor edits the document directly and takes no notice of the editor's read-only
        // state, so that is checked here.
        if (m && !m->isReadOnly())
            m->textCursor().removeSelectedText();
    });
    mnuMemo->addSeparator();
    add(QStringLiteral("文字列検索..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { StartSearch(); });
    add(QStringLiteral("次を検索"), QKeySequence(Qt::Key_F3), [this] { SearchNextClick(); });
    mnuMemo->addSeparator();
    add(QStringLiteral("すべて選択(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
        if (TMemoEdit *m = currentMemoEdit())
            m->selectAll();
    });
    mnuMemo->addSeparator();
    add(QStringLiteral("区切り文字列挿入(&K)"), QKeySequence(Qt::CTRL | Qt::Key_K), [this] { InsertSeparator(); });
    add(QStringLiteral("最下行に現在の日時を挿入(&L)"), QKeySequence(Qt::CTRL | Qt::Key_L),
        [this] { InsertDateTimeAtEnd(); });
    mnuMemo->addSeparator();
    add(QStringLiteral("ファイル出力(&S)..."), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { FileOutputAll(); });
    add(QStringLiteral("選択範囲のみファイル出力(&W)"), QKeySequence(), [this] { FileOutputSelection(); });
    add(QStringLiteral("選択文字列、またはカーソル行をURLとして開く(&E)"), QKeySequence(), [this] { OpenUrl(); });
    add(QStringLiteral("選択文字列(数式)をコピーし電卓を起動する(&G)..."), QKeySequence(),
        [this] { StartCalculator(); });
    mnuMemo->addSeparator();
    add(QStringLiteral("フォント(&F)..."), QKeySequence(), [this] { mpFontBar->ChooseMemoFont(); });
    add(QStringLiteral("背景色(&B)..."), QKeySequence(), [this] { mpFontBar->ChooseMemoBackColor(); });
    add(QStringLiteral("フォント初期化(&I)..."), QKeySequence(), [this] { mpFontBar->ResetMemoFont(); });
    mnuMemo->addSeparator();
    add(QStringLiteral("メモ名称の変更(&T)..."), QKeySequence(), [this] { RenameTab(); });

    mnuMove = mnuMemo->addMenu(QStringLiteral("メモ移動(&M)"));
    mnuMove->setObjectName(QStringLiteral("mnuMove"));
    // k counts from one, as the captions do, while MoveMemo takes slots from zero: the item for
    // place 5 passes 4. The current memo is looked up at the click, not when the menu is built.
    for (int k = 1; k <= kMemoSlots; ++k) {
        const QString caption = k == 1 ? QStringLiteral("先頭へ移動")
                                : k == kMemoSlots ? QStringLiteral("最後へ移動")
                                                  : QStringLiteral("%1番目へ移動").arg(k);
        QAction *a = mnuMove->addAction(caption);
        connect(a, &QAction::triggered, this, [this, k] { MoveMemo(CurrentMemo(), k - 1); });
        mMoveItems[k - 1] = a;
        if (k == 10 || k == 20)
            mnuMove->addSeparator();
    }
    // The items are built once, so their enabled state is brought up to date each time the menu
    // opens.
    connect(mnuMemo, &QMenu::aboutToShow, this, &TfrmMemo::UpdateMoveMenu);
}

void TfrmMemo::UpdateMoveMenu()
{
    const int count = mpStore->ReadShowMemoCount();
    for (int k = 1; k <= kMemoSlots; ++k)
        mMoveItems[k - 1]->setEnabled(MemoStore::moveItemEnabled(k, count));
}

void TfrmMemo::memoCommandKey(QKeyCombination key)
{
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_K))
        InsertSeparator();
    else if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_L))
        InsertDateTimeAtEnd();
    else if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_S))
        FileOutputAll();
    else if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_F))
        StartSearch();
    else if (key == QKeyCombination(Qt::NoModifier, Qt::Key_F3))
        SearchNextClick();
}

// ---- Inserting text ----

void TfrmMemo::InsertTextAtCaret(const QString &s)
{
    TMemoEdit *m = currentMemoEdit();
    if (!m || m->isReadOnly())
        return;
    // textCursor() returns a copy, so inserting through it doesn't by itself set the editor's
    // caret; setTextCursor hands the moved cursor back.
    QTextCursor c = m->textCursor();
    m->insertMemoText(c, s);
    m->setTextCursor(c);
    m->setFocus();
}

void TfrmMemo::InsertTextAtEnd(const QString &s)
{
    TMemoEdit *m = currentMemoEdit();
    if (!m || m->isReadOnly())
        return;
    QTextDocument *doc = m->document();
    // An empty document still counts one character, so n is 0 and tail stays empty. For "abc" the
    // count is 4, n is 3 and the last character is at index 2.
    const int n = doc->characterCount() - 1;  // without the document's closing separator
    QString tail;
    if (n > 0) {
        // (The document's last character may be the break before an empty last chunk.)
        const QChar last = m->hasSoftBreaks() ? m->memoText().back() : doc->characterAt(n - 1);
        // Qt keeps line breaks in a document as U+2029 or U+2028, so these are turned into "\n"
        // before EndInsertionText sees them. For "abc" and a break, tail is "\n"; for "abc" it is
        // "c".
        tail = (last == QChar(0x2029) || last == QChar(0x2028) || last == u'\n') ? QStringLiteral("\n")
                                                                                  : QString(last);
    }
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    m->insertMemoText(c, EndInsertionText(tail, s));
    // Moved to the end once more, so the caret lands after the new text wherever the insertion
    // left this cursor.
    c.movePosition(QTextCursor::End);
    m->setTextCursor(c);
    m->setFocus();
    m->ensureCursorVisible();
}

void TfrmMemo::InsertDateTimeAtCaret()
{
    InsertTextAtCaret(DateTimeLine(gsFormatDateTime, clock().now()));
}

void TfrmMemo::InsertDateTimeAtEnd()
{
    InsertTextAtEnd(DateTimeLine(gsFormatDateTime, clock().now()));
}

void TfrmMemo::InsertSeparator()
{
    InsertTextAtCaret(SeparatorText(gsSeparationMark, gbSeparationBefore, gbSeparationAfter));
}

void TfrmMemo::CopyDateTimeToClipboard()
{
    // Uses the same format setting and clock as the two inserting commands, but the bare
    // FormatDateTime text instead of a DateTimeLine.
    QGuiApplication::clipboard()->setText(FormatDateTime(gsFormatDateTime, clock().now()));
}

// ---- File output ----

void TfrmMemo::FileOutputAll()
{
    TMemoEdit *m = currentMemoEdit();
    if (!m)
        return;
    const QString path = mSeams.dialogs->saveTextFileName(this);
    // An empty name ends the command with nothing written.
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path)) {
        // Any answer other than OK leaves the existing file untouched.
        if (mSeams.boxes->show(QStringLiteral("既存のファイルが存在します、上書きしますか。"), QString(),
                         BoxIcon::Warning, BoxButtons::OkCancel) != BoxAnswer::Ok)
            return;
    }
    const FileOutputResult r = WriteTextFile(path, m->memoText(), mpStore->encoding(CurrentMemo()));
    if (!r.ok)
        reportError(r.error);
}

void TfrmMemo::FileOutputSelection()
{
    TMemoEdit *m = currentMemoEdit();
    if (!m)
        return;
    // Taken before a dialog opens, so what is written is what was selected when the command was
    // given.
    const QString sel = selectionOf(m);
    if (sel.isEmpty()) {
        mSeams.boxes->info(NoSelectionMessage());
        return;
    }
    const QString path = mSeams.dialogs->saveTextFileName(this);
    if (path.isEmpty())
        return;
    const TextEncoding enc = mpStore->encoding(CurrentMemo());
    FileOutputResult r;
    if (QFileInfo::exists(path)) {
        const BoxAnswer a = mSeams.boxes->show(
            QStringLiteral("既存のファイルが存在します、上書き出力しますか。\r\n\r\n[はい]：上書き出力。\r\n"
                           "[いいえ]：最終行に追加出力。\r\n[キャンセル]：処理を中止。"),
            QString(), BoxIcon::Warning, BoxButtons::YesNoCancel);
        // Yes replaces the file and No adds to its end. Any other answer returns from here, before
        // the result is looked at below.
        if (a == BoxAnswer::Yes)
            r = WriteTextFile(path, sel, enc);
        else if (a == BoxAnswer::No)
            r = AppendTextToFile(path, sel, enc);
        else
            return;
    } else {
        r = WriteTextFile(path, sel, enc);
    }
    if (!r.ok)
        reportError(r.error);
}

// ---- URL and calculator ----

void TfrmMemo::OpenUrl()
{
    TMemoEdit *m = currentMemoEdit();
    if (!m)
        return;
    const QString url = UrlToOpen(selectionOf(m), m->caretMemoLine());
    // Neither the selection nor the caret's line gave anything to open.
    if (url.isEmpty()) {
        mSeams.boxes->info(NoSelectionMessage());
        return;
    }
    mSeams.urls->open(url);
}

void TfrmMemo::StartCalculator()
{
    // The selection is copied before a calculator is looked for, so it is on the clipboard even
    // when none is found. Without a selection the clipboard keeps what it had.
    if (TMemoEdit *m = currentMemoEdit()) {
        const QString sel = selectionOf(m);
        if (!sel.isEmpty())
            QGuiApplication::clipboard()->setText(sel);
    }
    const QString program = FindCalculator(*mSeams.programs);
    if (program.isEmpty()) {
        mSeams.boxes->info(NoCalculatorMessage());
        return;
    }
    mSeams.programs->start(program);
}

// ---- Search ----

void TfrmMemo::StartSearch()
{
    // The selection of the current memo, else the last search string. The field holds one line.
    TMemoEdit *m = currentMemoEdit();
    // Takes the text before the first line break: "abc\ndef" gives "abc". A selection that begins
    // with a break gives an empty string and so falls back to the last search key.
    QString preset = m ? selectionOf(m).section(u'\n', 0, 0) : QString();
    if (preset.isEmpty())
        preset = mpSearch->options().key;
    emit searchRequested(preset);
}

void TfrmMemo::SearchNextClick()
{
    // The store's texts are searched (every editor's edits handed over first), so a memo whose
    // editor shows nothing yet is searched all the same.
    memoSyncToStore();
    TMemoEdit *m = currentMemoEdit();
    const int caret = m ? m->memoSelectionStart() : 0;
    // The search starts from the current memo and the start of its selection, and is given the
    // number of memos shown. Texts come through peekText, so no editor is built for the memos
    // searched.
    const std::optional<SearchHit> hit = mpSearch->FindNext(
        [this](int i) { return mpStore->peekText(i); }, CurrentMemo(), caret, ShowMemoCount());
    if (!hit) {
        mSeams.boxes->show(NotFoundMessage(mpSearch->options().key), QString(), BoxIcon::Warning, BoxButtons::Ok);
        return;
    }
    selectSearchHit(*hit);
}

void TfrmMemo::selectSearchHit(const SearchHit &hit)
{
    // memoCurrentChanged switches the tab with PageControl2Change silenced, so the store and the
    // delete button are brought up to date here by hand.
    if (hit.memo != CurrentMemo()) {
        mpStore->setCurrentMemo(hit.memo);
        memoCurrentChanged(hit.memo);
        UpdateDeleteButton();
    }
    // memo() fills the editor first. If filling came after the selection, fillMemo would put the
    // stored position in place of the hit.
    TMemoEdit *m = memo(hit.memo);
    if (!m)
        return;
    m->setMemoSelection(hit.start, hit.start + hit.length);
    m->ensureCursorVisible();
    m->setFocus();
}

// ---- Names ----

void TfrmMemo::RenameTab()
{
    // Kept from before the dialog, so the new name goes to the memo the user was asked about.
    const int cur = CurrentMemo();
    const QString old = mpStore->tabName(cur);
    const QString s =
        mSeams.dialogs->inputBox(this, QStringLiteral("タブ名称変更"), QStringLiteral("新しいタブ名を入力"), old);
    // An unchanged name does nothing; any other answer, an empty one included, is passed to the
    // store.
    if (s != old)
        mpStore->RenameTab(cur, s);
}

// ---- Editors' settings ----

void TfrmMemo::ApplyWordWrap()
{
    // The value 1 turns wrapping on and any other turns it off. Editors not built yet pick the
    // flag up in buildMemoEditor.
    gbWordWrapMemo = ReadSettingInteger(REG_WordWrapMemo) == 1;
    for (TMemoEdit *m : mMemo) {
        if (m)
            m->setWordWrap(gbWordWrapMemo);
    }
    mpRefPane->ApplyWordWrap();
}

void TfrmMemo::ShowMemoStatus()
{
    const int cur = CurrentMemo();
    // The name is read from the tab, not from the store, so the tab's text has to be set before
    // this is called.
    SetStatusPanel(5, MemoStatusText(cur, PageControl2->tabText(cur)));
}

void TfrmMemo::SetTabStops(int nChars)
{
    // Kept for editors built later, which take it in buildMemoEditor; the loop reaches just those
    // that exist now.
    mnMemoTabChars = nChars;
    for (TMemoEdit *m : mMemo) {
        if (m)
            m->SetTabStops(nChars);
    }
}

}  // namespace zt
