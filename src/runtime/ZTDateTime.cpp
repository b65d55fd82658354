#include "runtime/ZTDateTime.h"

namespace zt {

TfrmDateTime::TfrmDateTime(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("PC起動実績"));
}

}  // namespace zt
