#include "balloon/ZTBalloonHintList.h"

namespace zt {

TfrmBalloonHintList::TfrmBalloonHintList(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バルーンヒント一覧　(毎日、決まった時間にメッセージ？を表示）"));
}

}  // namespace zt
