#include "schedule/ZTScheduleList.h"

namespace zt {

TfrmScheduleList::TfrmScheduleList(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("予定一覧"));
}

}  // namespace zt
