#pragma once
// The search dialog: the search string and its two options. Confirming stores them (the memo
// search's Confirm); the main window then runs find next.
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/Seams.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zt {

class MemoSearch;

class TfrmSearch : public QDialog {
    Q_OBJECT
public:
    // search: the options this dialog shows and confirms. boxes null: real message boxes.
    explicit TfrmSearch(MemoSearch &search, IMessageBoxes *boxes = nullptr, QWidget *parent = nullptr);
    ~TfrmSearch() override;

    // The text the field shows when the dialog opens next.
    void SetShowKey(const QString &sKey) { msShowKey = sKey; }

    void FormShow();
    void cmdSearchClick();
    void cmdCloseClick();

    QLineEdit *txtStringEdit() const { return txtString; }
    QCheckBox *modeCheck() const { return chkMode; }
    QCheckBox *allCheck() const { return chkAll; }
    QPushButton *searchButton() const { return cmdSearch; }
    QPushButton *closeButton() const { return cmdClose; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    MemoSearch &mSearch;
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    IMessageBoxes *mBoxes;
    QString msShowKey;  // gsShowKey

    QLabel *Label1 = nullptr;
    QLineEdit *txtString = nullptr;
    QCheckBox *chkMode = nullptr;
    QCheckBox *chkAll = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdClose = nullptr;
};

}  // namespace zt
