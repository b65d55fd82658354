#pragma once
// Explains the data backups: what is copied and where it goes.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace zt {

class TfrmBackUpInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackUpInfo(QWidget *parent = nullptr);

    // The explanation, line by line.
    static QString InfoText();
    QPlainTextEdit *textArea() const { return Memo1; }

private:
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *cmdClose = nullptr;
};

}  // namespace zt
