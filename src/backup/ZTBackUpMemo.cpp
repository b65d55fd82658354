#include "backup/ZTBackUpMemo.h"

namespace zt {

TfrmBackUpMemo::TfrmBackUpMemo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バックアップされたメモ情報からの復元"));
}

}  // namespace zt
