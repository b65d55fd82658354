// The real main window in the tray: the close box and the tray's exit with their saving, the end
// of the session with a modal dialog open, the hot key showing and hiding the window, hidden
// start-up and always-on-top through its toolbar button.
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "fakes/ScriptedBoxes.h"
#include "fakes/FakeHotKeys.h"
#include "TempDataFolder.h"

#include "app/DataLocations.h"
#include "app/Globals.h"
#include "memo/ZTMain.h"
#include "memo/ZTMainTray.h"
#include "platform/Clock.h"
#include "platform/HotKeyService.h"
#include "platform/TextCodec.h"
#include "settings/ZTIniFile.h"

using namespace zt;

namespace {

// A data folder of its own with the settings pointed at it, and the main window over it.
struct Fixture : TempDataFolder {
    ScriptedBoxes boxes;  // OK to every notice
    FakeHotKeys keys;
    std::unique_ptr<TfrmMemo> w;

    explicit Fixture(const QByteArray &ini = QByteArray()) : TempDataFolder(ini)
    {
        gnPauseKeyKind = 1;
        gnPauseKeySeconds = 1;
        gdtLastPauseKey = QDateTime();
    }
    ~Fixture()
    {
        w.reset();
        gbExitRequested = gbSessionEnding = false;
    }
    TfrmMemo *create(bool bTray)
    {
        MainWindowSeams s;
        s.boxes = &boxes;
        s.hotKeys = &keys;
        w = std::make_unique<TfrmMemo>(s);
        gbTimerHold = false;
        w->tray()->setTrayProbe([bTray] { return bTray; });
        return w.get();
    }
    QByteArray file(const QString &name) const
    {
        QFile f(dir.path() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

class TestTrayMain : public QObject {
    Q_OBJECT

private slots:
    void closeRequest_data();
    void closeRequest();
    void sessionEndWithModalDialog();
    void hotKeyShowsAndHides();
    void startHidden_data();
    void startHidden();
    void alwaysOnTopButton();
};

// how: "close box" (the window's close), "tray exit" (N3 of the tray menu).
void TestTrayMain::closeRequest_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("minimized");

    QTest::newRow("close box, tray: hidden") << "close box" << true << false << false;
    QTest::newRow("close box, no tray: minimised") << "close box" << false << false << true;
    QTest::newRow("tray exit") << "tray exit" << true << true << false;
    QTest::newRow("tray exit, tray gone meanwhile") << "tray exit" << false << true << false;
}

void TestTrayMain::closeRequest()
{
    QFETCH(QString, how);
    QFETCH(bool, tray);
    QFETCH(bool, ends);
    QFETCH(bool, minimized);

    Fixture fx("[Zetto]\r\nAnimation=1\r\n");
    TfrmMemo *w = fx.create(tray);
    w->ShowAtStartUp();
    QVERIFY(w->isVisible());
    w->memo(0)->insertPlainText(QStringLiteral("閉じる前のメモ"));

    QSignalSpy closed(w, &QObject::destroyed);
    if (how == QLatin1String("tray exit"))
        w->tray()->actionN3()->trigger();
    else
        w->close();

    QCOMPARE(gbExitRequested, ends);
    // Every close writes the changed memo.
    const DecodedText memo = decodeText(fx.file(QStringLiteral("zetto.zte")));
    QCOMPARE(memo.text, QStringLiteral("閉じる前のメモ"));
    QCOMPARE(memo.encoding, TextEncoding::Cp932);
    // Only the real end stores the layout.
    QCOMPARE(fx.file(QStringLiteral("zetto.ini")).contains("[ZettoFrame]"), ends);
    QCOMPARE(gbTimerHold, ends);
    QCOMPARE(w->isVisible(), minimized);
    QCOMPARE(w->isMinimized(), minimized);
    QVERIFY(!w->tray()->isShown());
    if (!ends) {
        // Still there for the hot key or the tray.
        w->tray()->ToggleMainWindow();
        QVERIFY(w->tray()->isShown());
        QVERIFY(!w->isMinimized());
    }
}

// The session ends while a modal dialog of the program is open: the close goes through at once
// and the memo text is on disk before the dialog is even dismissed.
void TestTrayMain::sessionEndWithModalDialog()
{
    Fixture fx("[Zetto]\r\nAnimation=1\r\n");
    TfrmMemo *w = fx.create(true);
    w->ShowAtStartUp();
    w->memo(0)->insertPlainText(QStringLiteral("abc"));

    QDialog dialog(w);
    bool accepted = false;
    QByteArray onDisk;
    QTimer::singleShot(0, &dialog, [&] {
        gbSessionEnding = true;
        accepted = w->close();
        onDisk = fx.file(QStringLiteral("zetto.zte"));
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(accepted);
    QCOMPARE(onDisk, QByteArray("abc"));
    QVERIFY(fx.file(QStringLiteral("zetto.ini")).contains("[ZettoFrame]"));
}

void TestTrayMain::hotKeyShowsAndHides()
{
    Fixture fx("[Zetto]\r\nAnimation=0\r\n[PauseKey]\r\nKind=2\r\nSS=1\r\n");
    TfrmMemo *w = fx.create(true);
    w->tray()->hotKeys()->RegisterAtStartup();
    QCOMPARE(fx.keys.calls, QStringList{"Pause"});
    w->ShowAtStartUp();
    QTRY_VERIFY(!w->tray()->isAnimating());

    fx.keys.press();
    fx.clock.advanceMs(400);
    fx.keys.press();
    QVERIFY(!w->tray()->isShown());
    QTRY_VERIFY(!w->isVisible());

    w->SetStatusPanel(5, QString());
    fx.clock.advanceMs(5000);
    fx.keys.press();
    fx.clock.advanceMs(999);
    fx.keys.press();
    QVERIFY(w->isVisible());
    QVERIFY(w->tray()->isAnimating());
    QTRY_VERIFY(w->mask().isEmpty());
    // Showing runs the window's own show steps too (the memo status comes back).
    QVERIFY(w->StatusPanel(5).contains(QStringLiteral("番目のメモを表示中")));

    // The key is given back when the main window goes.
    fx.keys.calls.clear();
    fx.w.reset();
    QCOMPARE(fx.keys.calls, QStringList{"release"});
    QCOMPARE(hotKeyService(), nullptr);
}

void TestTrayMain::startHidden_data()
{
    QTest::addColumn<QByteArray>("hide");
    QTest::addColumn<bool>("tray");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimized");

    QTest::newRow("shown") << QByteArray("0") << true << true << false;
    QTest::newRow("hidden, tray") << QByteArray("1") << true << false << false;
    QTest::newRow("hidden, no tray: minimised") << QByteArray("1") << false << true << true;
}

void TestTrayMain::startHidden()
{
    QFETCH(QByteArray, hide);
    QFETCH(bool, tray);
    QFETCH(bool, visible);
    QFETCH(bool, minimized);
    Fixture fx("[Zetto]\r\nAnimation=1\r\nHide=" + hide + "\r\n");
    TfrmMemo *w = fx.create(tray);
    w->ShowAtStartUp();
    QCOMPARE(w->isVisible(), visible);
    QCOMPARE(w->isMinimized(), minimized);
    // The tray menu offers the way back.
    emit w->tray()->trayMenu()->aboutToShow();
    QCOMPARE(w->tray()->actionN1()->text(),
             hide == "1" ? QStringLiteral("表示(&S)   Pause") : QStringLiteral("非表示(&H)   Pause"));
}

void TestTrayMain::alwaysOnTopButton()
{
    Fixture fx("[Zetto]\r\nAnimation=1\r\n");
    TfrmMemo *w = fx.create(true);
    w->ShowAtStartUp();
    QToolButton *button = w->toolButton(QStringLiteral("ToolButton26"));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QStringLiteral("常に手前に表示"));

    button->click();
    QVERIFY(button->isChecked());
    QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->isVisible());
    QCOMPARE(ReadSettingInteger(REG_WinTop), 1);

    button->click();
    QVERIFY(!button->isChecked());
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w->isVisible());
    QCOMPARE(ReadSettingInteger(REG_WinTop), 0);
}

QTEST_MAIN(TestTrayMain)
#include "test_tray_main.moc"
