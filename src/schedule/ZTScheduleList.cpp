#include "schedule/ZTScheduleList.h"

namespace zt {

TfrmScheduleList::TfrmScheduleList(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("予定一覧"));
}

void TfrmScheduleList::SetSchedule2(bool, int, const QString &, int, int, int, int, int, int, int,
                                    int, int, const QString &, const QString &, bool)
{
    // The list's grid receives the row here.
}

}  // namespace zt
