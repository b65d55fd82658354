#pragma once
// Explains the data backups.
#include <QDialog>

namespace zt {

class TfrmBackUpInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackUpInfo(QWidget *parent = nullptr);
};

}  // namespace zt
