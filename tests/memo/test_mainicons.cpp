// The program's own toolbar icons are drawn at the size they are shown at: every size a button
// may ask for must give a drawing of that size (not an empty or a stretched one), and the
// disabled look must differ from the normal one.
#include <QtTest>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "memo/ZTMainIcons.h"

using namespace zt;

Q_DECLARE_METATYPE(zt::MainIconId)

namespace {

// Pixels that are not fully transparent.
int inkedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    }
    return n;
}

}  // namespace

class TestMainIcons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawnAtEverySize_data();
    void drawnAtEverySize();
};

void TestMainIcons::drawnAtEverySize_data()
{
    QTest::addColumn<MainIconId>("id");
    // Those the desktop theme never replaces (no theme name says what they mean).
    QTest::newRow("memo delete") << MainIconId::MemoDelete;
    QTest::newRow("memo restore") << MainIconId::MemoRestore;
    QTest::newRow("reference pane shown") << MainIconId::RefPaneShown;
    QTest::newRow("reference pane hidden") << MainIconId::RefPaneHidden;
    QTest::newRow("balloon list") << MainIconId::BalloonList;
    QTest::newRow("date and time at the caret") << MainIconId::DateTimeCaret;
}

void TestMainIcons::drawnAtEverySize()
{
    QFETCH(MainIconId, id);
    const QIcon icon = MainIcon(id);
    QVERIFY(!icon.isNull());
    int previousInk = 0;
    for (int side : {16, 20, 24, 32}) {
        const QImage normal = icon.pixmap(QSize(side, side)).toImage();
        QCOMPARE(normal.size(), QSize(side, side));
        const int ink = inkedPixels(normal);
        // Drawn, not blank, and more ink on a bigger icon: the drawing follows the size.
        QVERIFY2(ink > side, qPrintable(QString::number(side)));
        QVERIFY2(ink > previousInk, qPrintable(QString::number(side)));
        previousInk = ink;
        const QImage disabled = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), QSize(side, side));
        QVERIFY(disabled != normal);
        // Asking again gives the same drawing.
        QCOMPARE(icon.pixmap(QSize(side, side)).toImage(), normal);
    }
    // Two icons that differ only in meaning are not the same picture.
    if (id == MainIconId::MemoDelete)
        QVERIFY(MainIcon(MainIconId::MemoRestore).pixmap(QSize(16, 16)).toImage() != icon.pixmap(QSize(16, 16)).toImage());
}

QTEST_MAIN(TestMainIcons)
#include "test_mainicons.moc"
