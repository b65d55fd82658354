/*
 * Turns toolbar clicks and dialog choices into changes of the current memo's looks in the store.
 * The size buttons go straight to the store; the choosers convert the stored value to a Qt type,
 * let a dialog edit it in place, and store it only when the dialog is accepted. The bar keeps
 * references, so store and dialogs must outlive it.
 */
#include "memo/MemoFontBar.h"

#include <QToolButton>

#include "memo/MemoStore.h"
#include "memo/ZTMainIcons.h"
#include "memo/ZTMainShared.h"

namespace zt {

TMemoFontBar::TMemoFontBar(MemoStore &store, IMainDialogs &dialogs, QWidget *parent)
    : QToolBar(parent), mStore(store), mDialogs(dialogs)
{
    setObjectName(QStringLiteral("ToolBar2"));
    setOrientation(Qt::Vertical);
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    connect(AddToolButton(this, QStringLiteral("ToolButton33"), QStringLiteral("フォントサイズの拡大"),
                          MainIcon(MainIconId::FontBigger)),
            &QToolButton::clicked, this, &TMemoFontBar::FontSizeUp);
    connect(AddToolButton(this, QStringLiteral("ToolButton34"), QStringLiteral("フォントサイズの縮小"),
                          MainIcon(MainIconId::FontSmaller)),
            &QToolButton::clicked, this, &TMemoFontBar::FontSizeDown);
    connect(AddToolButton(this, QStringLiteral("ToolButton35"), QStringLiteral("フォントサイズを標準に戻す"),
                          MainIcon(MainIconId::FontReset)),
            &QToolButton::clicked, this, &TMemoFontBar::FontSizeReset);
    // Signal joined to signal: the bar has no editor, so the insertion is left to whoever listens.
    connect(AddToolButton(this, QStringLiteral("ToolButton36"), QStringLiteral("カーソル位置に現在の日時を挿入"),
                          MainIcon(MainIconId::DateTimeCaret)),
            &QToolButton::clicked, this, &TMemoFontBar::insertDateTimeRequested);
}

void TMemoFontBar::FontSizeUp() { mStore.FontSizeUp(); }
void TMemoFontBar::FontSizeDown() { mStore.FontSizeDown(); }
void TMemoFontBar::FontSizeReset() { mStore.FontSizeReset(); }

void TMemoFontBar::ChooseMemoFont()
{
    // Taken once before the dialog opens, so the choice goes to this memo even if the current one
    // changes meanwhile.
    const int cur = mStore.currentMemo();
    const FontSpec fontSpec = mStore.font(cur);
    QFont f = FontFromSpec(fontSpec);
    // A QFont carries no colour, so the memo's present one is passed along and survives the
    // change.
    if (mDialogs.chooseFont(window(), f))
        mStore.setFont(cur, SpecFromFont(f, fontSpec.color, fontSpec));
}

void TMemoFontBar::ResetMemoFont()
{
    const int cur = mStore.currentMemo();
    // Cancelling keeps the memo's own font; accepting the preset as it stands stores the standard
    // font together with its colour.
    const FontSpec fontSpec = MemoStore::defaultMemoFont();
    QFont f = FontFromSpec(fontSpec);
    if (mDialogs.chooseFont(window(), f))
        mStore.setFont(cur, SpecFromFont(f, fontSpec.color, fontSpec));
}

void TMemoFontBar::ChooseMemoBackColor()
{
    const int cur = mStore.currentMemo();
    QColor c = ColorFromValue(mStore.backColor(cur));
    if (mDialogs.chooseColor(window(), c))
        mStore.setBackColor(cur, ColorToValue(c));
}

}  // namespace zt
