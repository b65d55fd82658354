#pragma once
// Chooses the period the run-time report shows.
#include <QDialog>

namespace zt {

class TfrmTerm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTerm(QWidget *parent = nullptr);
};

}  // namespace zt
