#include "holiday/ZTHolidayList.h"

namespace zt {

TfrmHolidayList::TfrmHolidayList(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("休日一覧"));
}

}  // namespace zt
