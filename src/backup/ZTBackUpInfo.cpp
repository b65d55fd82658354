#include "backup/ZTBackUpInfo.h"

namespace zt {

TfrmBackUpInfo::TfrmBackUpInfo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("データ・バックアップの補足説明"));
}

}  // namespace zt
