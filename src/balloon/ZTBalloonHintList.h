#pragma once
// The list of the daily balloon messages.
#include <QDialog>

namespace zt {

class TfrmBalloonHintList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBalloonHintList(QWidget *parent = nullptr);
};

}  // namespace zt
