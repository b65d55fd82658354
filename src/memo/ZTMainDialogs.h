#pragma once
// The real dialogs behind the main window's dialog seam.
#include <QString>

#include "memo/ZTMain.h"
#include "platform/QtSeams.h"

namespace zt {

class QtMainDialogs : public IMainDialogs {
public:
    QString saveTextFileName(QWidget *parent) override;
    QString inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                     const QString &sDefault) override;
    bool chooseFont(QWidget *parent, QFont &font) override;
    bool chooseColor(QWidget *parent, QColor &color) override;
    QString openTextFileName(QWidget *parent) override;
};

}  // namespace zt
