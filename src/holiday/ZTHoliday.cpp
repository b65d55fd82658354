#include "holiday/ZTHoliday.h"

namespace zt {

TfrmHoliday::TfrmHoliday(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("休日"));
}

}  // namespace zt
