// An icon theme's cache says "surely not there" only when every folder a lookup would search is
// covered by an up-to-date cache that lacks the name; anything else is left to the full lookup.
#include <QtTest>

#include "platform/IconThemeCache.h"
#include "fakes/IconCacheBuilder.h"

#include <fcntl.h>
#include <sys/stat.h>

using namespace zt;
using namespace zt::fakes;

namespace {

// The parent folders are made first, because opening a file for writing does not create them.
// QFile closes the file when the function returns, so the bytes are on disk before a caller sets
// times. A failed QVERIFY marks the test failed but leaves just this helper; the caller carries
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void setTime(const QString &path, const QDateTime &t)
{
    // Folders too, which QFile cannot open to set the time of.
    const qint64 sec = t.toSecsSinceEpoch();
    // The first entry is the access time and the second the modification time. Both are whole
    // seconds, so the fraction in the given time is dropped.
    const struct timespec ts[2] = {{sec, 0}, {sec, 0}};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), ts, 0), 0);
}

// A theme folder with icons in "16x16/apps" and "scalable/actions", and its cache (older folders,
// newer cache, unless asked otherwise).
void makeTheme(const QString &root, const QString &theme, const QMap<QString, QList<int>> &icons,
               const QString &inherits = QString(), bool bCache = true, quint32 buckets = 7)
{
    const QString dir = root + u'/' + theme;
    const QStringList subdirs{QStringLiteral("16x16/apps"), QStringLiteral("scalable/actions")};
    for (const QString &s : subdirs)
        QDir().mkpath(dir + u'/' + s);
    QByteArray index = "[Icon Theme]\nName=" + theme.toUtf8() + "\n";
    if (!inherits.isEmpty())
        index += "Inherits=" + inherits.toUtf8() + "\n";
    index += "Directories=16x16/apps,scalable/actions\n\n[16x16/apps]\nSize=16\n";
    writeFile(dir + QStringLiteral("/index.theme"), index);
    // An hour back leaves no doubt which is older, even with times cut to whole seconds. The times
    // are set after the subfolders and index.theme exist, since making an entry moves its folder's
    // time to now.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &s : subdirs) {
        setTime(dir + u'/' + s, old);
        // The part before the slash is the folder in between: "16x16" for "16x16/apps". It is aged
        // as well, so that no folder of the theme is newer than the cache.
        setTime(dir + u'/' + s.section(u'/', 0, 0), old);
    }
    setTime(dir, old);
    if (bCache) {
        writeFile(dir + QStringLiteral("/icon-theme.cache"), gtkCache(subdirs, icons, buckets));
        // Writing the cache into the folder has just made the folder as new as the cache. Without
        // setting it back, the plain setups would look like the "stale theme" one.
        setTime(dir, old);
    }
}

}  // namespace

class TestIconThemeCache : public QObject {
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void damagedCache();
};

// The setup strings are matched one by one in lookup(); "plain" matches none of them and leaves
// the tree as makeTheme() builds it. An expected false covers two cases: a cache has the name, or
// the caches cannot vouch for its absence.
void TestIconThemeCache::lookup_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lacks");
    QTest::newRow("absent from the theme and hicolor") << "plain" << "io.example.App" << true;
    QTest::newRow("in the theme") << "plain" << "edit-find" << false;
    // No cache holds the full name here. Cut at its last dash it becomes "edit-find", which Desk
    // has, and an icon lookup may settle for that shorter name.
    QTest::newRow("a shorter name is there") << "plain" << "edit-find-replace" << false;
    QTest::newRow("in hicolor only") << "plain" << "io.example.Other" << false;
    // With one bucket the three names of Desk share a single chain, so finding or ruling out a
    // name means following that chain and comparing names.
    QTest::newRow("one bucket, end of the chain") << "one bucket" << "document-save" << false;
    QTest::newRow("one bucket, absent") << "one bucket" << "io.example.App" << true;
    QTest::newRow("in a theme the theme inherits") << "inherits" << "go-home" << false;
    QTest::newRow("a theme folder without cache") << "no cache" << "io.example.App" << false;
    QTest::newRow("an icon folder newer than the cache") << "stale folder" << "io.example.App" << false;
    QTest::newRow("the theme folder newer than the cache") << "stale theme" << "io.example.App" << false;
    QTest::newRow("a loose file in a fallback folder") << "loose file" << "io.example.App" << false;
    QTest::newRow("a second search path with the theme, cached") << "two paths" << "io.example.App" << true;
    QTest::newRow("the icon in the second search path") << "two paths" << "io.example.Second" << false;
    QTest::newRow("no theme name") << "no theme" << "io.example.App" << false;
}

void TestIconThemeCache::lookup()
{
    QFETCH(QString, setup);
    QFETCH(QString, name);
    QFETCH(bool, lacks);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString icons = tmp.path() + QStringLiteral("/icons");
    const QString pixmaps = tmp.path() + QStringLiteral("/pixmaps");
    QDir().mkpath(pixmaps);
    // These icons exist in the cache alone; makeTheme() creates no image files. A "false" for
    // "edit-find" therefore comes from reading the cache.
    const QMap<QString, QList<int>> themeIcons{{QStringLiteral("edit-find"), {1}},
                                               {QStringLiteral("document-save"), {0, 1}},
                                               {QStringLiteral("list-add"), {1}}};
    makeTheme(icons, QStringLiteral("hicolor"), {{QStringLiteral("io.example.Other"), {0}}});
    if (setup == QLatin1String("inherits")) {
        makeTheme(icons, QStringLiteral("Base"), {{QStringLiteral("go-home"), {0}}});
        makeTheme(icons, QStringLiteral("Desk"), themeIcons, QStringLiteral("Base"));
    } else {
        makeTheme(icons, QStringLiteral("Desk"), themeIcons, QString(), setup != QLatin1String("no cache"),
                  setup == QLatin1String("one bucket") ? 1 : 7);
    }
    // A minute ahead is later than the cache written a moment ago, even after the fraction of a
    // second is dropped.
    if (setup == QLatin1String("stale folder"))
        setTime(icons + QStringLiteral("/Desk/16x16/apps"), QDateTime::currentDateTime().addSecs(60));
    if (setup == QLatin1String("stale theme"))
        setTime(icons + QStringLiteral("/Desk"), QDateTime::currentDateTime().addSecs(60));
    if (setup == QLatin1String("loose file"))
        writeFile(pixmaps + QStringLiteral("/io.example.App.xpm"), "/* XPM */");
    IconThemePlaces places;
    places.searchPaths << icons;
    if (setup == QLatin1String("two paths")) {
        const QString local = tmp.path() + QStringLiteral("/local");
        // Desk now lies under both search paths, each copy with its own cache. "io.example.App" is
        // lacking from both, which gives true; "io.example.Second" is in this copy alone, which
        // gives false.
        makeTheme(local, QStringLiteral("Desk"), {{QStringLiteral("io.example.Second"), {0}}});
        places.searchPaths.prepend(local);
    }
    places.themeName = setup == QLatin1String("no theme") ? QString() : QStringLiteral("Desk");
    places.fallbackThemeName = QStringLiteral("hicolor");
    places.fallbackPaths << pixmaps;
    const IconThemeCaches caches(places);
    QCOMPARE(caches.surelyLacks(name), lacks);
    // The order is the chosen theme, then the one it inherits, then the fallback theme, which no
    // index.theme here names as a parent.
    if (setup == QLatin1String("inherits"))
        QCOMPARE(caches.themes(), (QStringList{QStringLiteral("Desk"), QStringLiteral("Base"), QStringLiteral("hicolor")}));
}

// A cache that does not hold together never says "not there".
void TestIconThemeCache::damagedCache()
{
    // One bucket sends "edit-copy" into the chain that holds "edit-find", so the 0 below comes
    // from comparing names and not from an empty bucket. The answers are 1 for present, 0 for
    // absent and -1 for a cache that cannot be read.
    QByteArray cache = gtkCache({QStringLiteral("16x16/apps")}, {{QStringLiteral("edit-find"), {0}}}, 1);
    QCOMPARE(IconThemeCaches::cacheHasIcon(cache, "edit-find"), 1);
    QCOMPARE(IconThemeCaches::cacheHasIcon(cache, "edit-copy"), 0);
    // The chain's icon points past the end of the file.
    QByteArray broken = cache;
    put32(broken, 16, quint32(cache.size() + 40));
    QCOMPARE(IconThemeCaches::cacheHasIcon(broken, "edit-copy"), -1);
    QCOMPARE(IconThemeCaches::cacheHasIcon(cache.left(10), "edit-copy"), -1);
}

QTEST_GUILESS_MAIN(TestIconThemeCache)
#include "test_iconthemecache.moc"
