#pragma once
// Records when the program (and so the computer) ran; its report window.
#include <QWidget>

namespace zt {

class TfrmDateTime : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDateTime(QWidget *parent = nullptr);
};

}  // namespace zt
