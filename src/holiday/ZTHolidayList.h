#pragma once
// The list of the user's own holidays.
#include <QDialog>

namespace zt {

class TfrmHolidayList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHolidayList(QWidget *parent = nullptr);
};

}  // namespace zt
