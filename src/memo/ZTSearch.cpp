#include "memo/ZTSearch.h"

namespace zt {

TfrmSearch::TfrmSearch(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("文字列検索"));
}

}  // namespace zt
