#pragma once
// Restores memos and data from a dated backup.
#include <QDialog>

namespace zt {

class TfrmBackUpMemo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackUpMemo(QWidget *parent = nullptr);
};

}  // namespace zt
