#include "schedule/ZTSchedule.h"

namespace zt {

TfrmSchedule::TfrmSchedule(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("予定"));
}

}  // namespace zt
