#include "app/ZTApplication.h"

#include <QApplication>
#include <QMainWindow>

namespace zt {

int runZetto(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Zetto"));
    w.show();
    return app.exec();
}

}  // namespace zt
