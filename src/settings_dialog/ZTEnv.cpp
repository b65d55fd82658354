#include "settings_dialog/ZTEnv.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zt {

TfrmEnv::TfrmEnv(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("環境設定"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
}

void TfrmEnv::setBackUpPage(QWidget *page)
{
    PageControl1->addTab(page, QStringLiteral("データ・バックアップ"));
}

}  // namespace zt
