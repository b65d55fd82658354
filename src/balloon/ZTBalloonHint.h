#pragma once
// The editor of one daily balloon message.
#include <QDialog>

namespace zt {

class TfrmBalloonHint : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBalloonHint(QWidget *parent = nullptr);
};

}  // namespace zt
