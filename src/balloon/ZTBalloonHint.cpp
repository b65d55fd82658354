#include "balloon/ZTBalloonHint.h"

namespace zt {

TfrmBalloonHint::TfrmBalloonHint(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バルーンヒント"));
}

}  // namespace zt
