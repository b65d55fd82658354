#pragma once
// The memo font toolbar beside the memo tabs (larger, smaller, standard size, date and time at the
// caret) and the font and colour commands of the current memo, which the memo menu offers too. The
// store keeps and writes the looks; this bar asks the dialogs and hands the choice over.
#include <QToolBar>

namespace zt {

class IMainDialogs;
class MemoStore;

class TMemoFontBar : public QToolBar {
    Q_OBJECT
public:
    TMemoFontBar(MemoStore &store, IMainDialogs &dialogs, QWidget *parent = nullptr);

    void FontSizeUp();
    void FontSizeDown();
    void FontSizeReset();
    // The font dialog, preset with the current memo's font.
    void ChooseMemoFont();
    // The colour dialog, preset with the current memo's background.
    void ChooseMemoBackColor();
    // The font dialog, preset with the standard memo font.
    void ResetMemoFont();

Q_SIGNALS:
    void insertDateTimeRequested();

private:
    MemoStore &mStore;
    IMainDialogs &mDialogs;
};

}  // namespace zt
