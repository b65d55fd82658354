#include "memo/ZTSearch.h"
#include "app/Globals.h"
namespace zt {

TfrmSearch::TfrmSearch(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("文字列検索"));
    // The search dialog is the last window of start-up whose creation matters to the timers:
    // from here on the periodic handlers do their work.
    gbTimerHold = false;

}

}  // namespace zt
