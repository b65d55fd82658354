#include "runtime/ZTTerm.h"

namespace zt {

TfrmTerm::TfrmTerm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("表示期間"));
}

}  // namespace zt
