/*
 * Loads one translator from the folder Qt reports at run time and leaves it owned by the
 * application.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace zt {

QString qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installJapaneseQtTranslations(QCoreApplication &app)
{
    // installTranslator does not take ownership, so app as parent keeps it alive while in use.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), qtTranslationsFolder())) {
        qWarning("Zetto: Qt's Japanese texts (qtbase_ja.qm) are not in %s; standard dialogs stay in "
                 "English (Debian: install qt6-translations-l10n)",
                 qUtf8Printable(qtTranslationsFolder()));
        // Otherwise the unused object would linger until app is destroyed.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace zt
