#pragma once
// The editor of one user holiday.
#include <QDialog>

namespace zt {

class TfrmHoliday : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHoliday(QWidget *parent = nullptr);
};

}  // namespace zt
