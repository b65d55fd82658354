#pragma once
// The schedule editor.
#include <QDialog>

namespace zt {

class TfrmSchedule : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSchedule(QWidget *parent = nullptr);
};

}  // namespace zt
