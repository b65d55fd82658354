#pragma once
// The list of all schedules.
#include <QDialog>

namespace zt {

class TfrmScheduleList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScheduleList(QWidget *parent = nullptr);
};

}  // namespace zt
