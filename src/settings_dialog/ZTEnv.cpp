#include "settings_dialog/ZTEnv.h"

namespace zt {

TfrmEnv::TfrmEnv(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("環境設定"));
}

}  // namespace zt
