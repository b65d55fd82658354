#pragma once
// Whether a desktop icon theme surely has no icon of a name, told from the caches the desktop
// keeps beside its themes (icon-theme.cache, written by gtk-update-icon-cache) instead of from the
// themes' index files. A lookup of a missing icon through Qt reads the index of every theme it
// passes, the large hicolor one among them, and the program asks for several icons a bare theme
// has not got. Only a "surely not there" is answered here; whatever might be there is left to Qt,
// which then finds it as before.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace zt {

// Where a theme lookup searches, as Qt says it (QIcon::themeSearchPaths, themeName,
// fallbackThemeName, fallbackSearchPaths).
struct IconThemePlaces {
    QStringList searchPaths;
    QString themeName;
    QString fallbackThemeName;
    QStringList fallbackPaths;
};

class IconThemeCaches {
public:
    explicit IconThemeCaches(const IconThemePlaces &places);

    // True only when every folder a lookup of the name (or of the shorter names a lookup falls
    // back to, "edit-find" for "edit-find-replace") would search is covered by a cache that is up
    // to date and lacks it, and no loose file of such a name lies in the fallback folders.
    bool surelyLacks(const QString &iconName) const;

    // The themes looked at, in the order of the lookup (the theme, the themes it inherits, the
    // fallback theme, hicolor).
    QStringList themes() const { return mThemes; }
    // False when some folder of those themes has no cache that can be trusted.
    bool covered() const { return mbCovered; }

    // One icon-theme.cache: whether it names the icon. nullopt-like: -1 when the file does not
    // hold together.
    static int cacheHasIcon(const QByteArray &cache, const QByteArray &iconName);

private:
    struct Cache {
        // The file mapped, not read: a large theme's cache is megabytes, of which a lookup
        // touches a few pages. The mapping lives as long as its file object.
        std::shared_ptr<QFile> file;
        QByteArray data;
    };
    bool loadCache(const QString &themeDir);
    static QStringList inheritedThemes(const QString &indexFile);

    IconThemePlaces mPlaces;
    QStringList mThemes;
    QList<Cache> mCaches;
    QSet<QString> mLooseFiles;
    bool mbCovered = true;
};

}  // namespace zt
