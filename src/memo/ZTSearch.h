#pragma once
// Text search over the memos.
#include <QDialog>

namespace zt {

class TfrmSearch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSearch(QWidget *parent = nullptr);
};

}  // namespace zt
