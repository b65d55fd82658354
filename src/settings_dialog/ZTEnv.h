#pragma once
// The settings dialog.
#include <QDialog>

class QTabWidget;

namespace zt {

class TfrmEnv : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEnv(QWidget *parent = nullptr);

    // Places the page in the tab "データ・バックアップ" (the dialog takes ownership).
    void setBackUpPage(QWidget *page);
    QTabWidget *pages() const { return PageControl1; }

private:
    QTabWidget *PageControl1 = nullptr;
};

}  // namespace zt
