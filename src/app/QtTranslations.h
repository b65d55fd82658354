#pragma once
// Qt's own texts (standard buttons, the file, font and colour dialogs) in Japanese.
class QCoreApplication;
class QString;

namespace zt {

// Every text of the program is Japanese, so the standard dialogs are too, whatever language the
// desktop runs in. Loads Qt's Japanese catalogue from Qt's translations folder and installs it on
// app; false (and one warning) when the catalogue is not installed: the dialogs then stay English.
bool installJapaneseQtTranslations(QCoreApplication &app);

// Where Qt's catalogues are looked for.
QString qtTranslationsFolder();

}  // namespace zt
