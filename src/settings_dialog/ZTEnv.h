#pragma once
// The settings dialog.
#include <QDialog>

namespace zt {

class TfrmEnv : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEnv(QWidget *parent = nullptr);
};

}  // namespace zt
