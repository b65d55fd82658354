// The show/hide hot key's rules: pairing of presses, corrected stored values, the tray caption
// and the lone Shift/Ctrl tap.
#include <QtTest>

#include "fakes/FakeClock.h"
#include "platform/Clock.h"
#include "platform/HotKeyLogic.h"

using namespace zt;

// Runs the hot-key rules on tables of inputs and compares what comes back. Qt Test calls each test
// method once per row of its _data partner, with init before and cleanup after every row. Pairing
// goes through shared globals and the installed clock, which init resets, while the tap rows feed
// a fresh detector with made-up key codes. Time comes from m_clock, so no test waits for real
// milliseconds to pass.
class TestHotKey : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pairing_data();
    void pairing();
    void correctedStoredValues_data();
    void correctedStoredValues();
    void trayCaption_data();
    void trayCaption();
    void loneTap_data();
    void loneTap();

private:
    // setClock gets this object's address, so cleanup withdraws it after every row while the
    // member still exists.
    FakeClock m_clock;
};

void TestHotKey::init()
{
    setClock(&m_clock);
    gnPauseKeyKind = 1;
    gnPauseKeySeconds = 1;
    // Without this a leftover press would leak into the next row, as all rows start from the same
    // moment. The row with three presses ends on an unpaired one at 600 ms; the next row's press
    // at 0 would be 600 ms from it and toggle at once.
    gdtLastPauseKey = QDateTime();
}

void TestHotKey::cleanup() { setClock(nullptr); }

// kinds: the kind in force at each press (one digit per press, so a change of kind between
// presses is a row too); at: the press moments in ms; expected: T where the window toggles.
void TestHotKey::pairing_data()
{
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QList<int>>("at");
    QTest::addColumn<QString>("expected");

    QTest::newRow("kind 2, 0.4 s apart") << "22" << 1 << QList<int>{0, 400} << "-T";
    QTest::newRow("kind 2, 1.5 s then 0.4 s") << "222" << 1 << QList<int>{0, 1500, 1900} << "--T";
    // A completed pair uses up the record: the third press comes only 300 ms after the second, yet
    // counts as a new first press.
    QTest::newRow("kind 2, three 0.3 s apart") << "222" << 1 << QList<int>{0, 300, 600} << "-T-";
    QTest::newRow("kind 2, a fourth press pairs with the third")
        << "2222" << 1 << QList<int>{0, 300, 600, 900} << "-T-T";
    // The window excludes its end: with 1 second, 1000 ms apart is no pair while 999 ms is.
    QTest::newRow("kind 2, exactly the window apart") << "22" << 1 << QList<int>{0, 1000} << "--";
    QTest::newRow("kind 2, just inside the window") << "22" << 1 << QList<int>{0, 999} << "-T";
    QTest::newRow("kind 2, 3 s window, 2.999 s") << "22" << 3 << QList<int>{0, 2999} << "-T";
    QTest::newRow("kind 2, 3 s window, 3 s") << "22" << 3 << QList<int>{0, 3000} << "--";
    QTest::newRow("kind 2, 2 s window, 1.5 s") << "22" << 2 << QList<int>{0, 1500} << "-T";
    QTest::newRow("kind 3 pairs like kind 2") << "333" << 1 << QList<int>{0, 1500, 1900} << "--T";
    QTest::newRow("kind 4 pairs like kind 2") << "44" << 1 << QList<int>{0, 400} << "-T";
    QTest::newRow("kind 1, every press") << "1111" << 1 << QList<int>{0, 100, 200, 5000} << "TTTT";
    QTest::newRow("kind 0, never") << "000" << 1 << QList<int>{0, 100, 200} << "---";
    // The double-press kinds share one record, so a press under kind 2 pairs with one under kind
    // 3.
    QTest::newRow("kind change keeps the record") << "23" << 1 << QList<int>{0, 500} << "-T";
    // The kind 1 press at 100 toggles and wipes the press at 0, so the one at 200 finds no
    // partner.
    QTest::newRow("kind 1 clears the record") << "212" << 1 << QList<int>{0, 100, 200} << "-T-";
    // The kind 0 press at 100 neither toggles nor touches the record, so the press at 200 pairs
    // with the one at 0.
    QTest::newRow("kind 0 leaves the record alone") << "202" << 1 << QList<int>{0, 100, 200} << "--T";
    // The second press lies 500 ms before the first; the span of -500 ms counts as 500, inside the
    // window.
    QTest::newRow("clock set back: the span counts either way")
        << "22" << 1 << QList<int>{1000, 500} << "-T";
}

void TestHotKey::pairing()
{
    QFETCH(QString, kinds);
    QFETCH(int, seconds);
    QFETCH(QList<int>, at);
    QFETCH(QString, expected);
    // Both lists are indexed by the same i below, so a row of unequal lengths must stop here.
    QCOMPARE(kinds.size(), at.size());

    const QDateTime t0(QDate(2024, 5, 15), QTime(9, 0));
    gnPauseKeySeconds = seconds;
    QString got;
    for (int i = 0; i < at.size(); ++i) {
        // PauseKeyPressed takes no arguments, so the kind and the clock have to be set before each
        // call.
        gnPauseKeyKind = kinds.at(i).digitValue();
        m_clock.set(t0.addMSecs(at.at(i)));
        got += PauseKeyPressed() ? QLatin1Char('T') : QLatin1Char('-');
    }
    QCOMPARE(got, expected);
}

void TestHotKey::correctedStoredValues_data()
{
    // The same stored number goes through both corrections independently: 4 stays a valid kind,
    // but as a number of seconds it falls back to 1.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("source");  // HotKeySource of the corrected kind

    const int pause = int(HotKeySource::Pause);
    QTest::newRow("-1") << -1 << 1 << 1 << pause;
    QTest::newRow("0") << 0 << 0 << 1 << pause;
    QTest::newRow("1") << 1 << 1 << 1 << pause;
    QTest::newRow("2") << 2 << 2 << 2 << pause;
    QTest::newRow("3") << 3 << 3 << 3 << int(HotKeySource::Shift);
    QTest::newRow("4") << 4 << 4 << 1 << int(HotKeySource::Ctrl);
    QTest::newRow("5") << 5 << 1 << 1 << pause;
    QTest::newRow("7") << 7 << 1 << 1 << pause;
}

void TestHotKey::correctedStoredValues()
{
    QFETCH(int, stored);
    QFETCH(int, kind);
    QFETCH(int, seconds);
    QFETCH(int, source);
    QCOMPARE(CorrectPauseKeyKind(stored), kind);
    QCOMPARE(CorrectPauseKeySeconds(stored), seconds);
    // The source is taken from the corrected kind: a stored 5 first becomes 1 and so gives Pause.
    QCOMPARE(int(HotKeySourceOfKind(CorrectPauseKeyKind(stored))), source);
}

void TestHotKey::trayCaption_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("caption");

    // The caption names what a click would do, so a shown window gives the hide text. The blanks
    // are compared too: three before Pause, two before the names with a 2.
    QTest::newRow("0 shown") << 0 << true << QStringLiteral("非表示(&H)");
    QTest::newRow("0 hidden") << 0 << false << QStringLiteral("表示(&S)");
    QTest::newRow("1 shown") << 1 << true << QStringLiteral("非表示(&H)   Pause");
    QTest::newRow("1 hidden") << 1 << false << QStringLiteral("表示(&S)   Pause");
    QTest::newRow("2 shown") << 2 << true << QStringLiteral("非表示(&H)  2Pause");
    QTest::newRow("2 hidden") << 2 << false << QStringLiteral("表示(&S)  2Pause");
    QTest::newRow("3 shown") << 3 << true << QStringLiteral("非表示(&H)  2Shift");
    QTest::newRow("3 hidden") << 3 << false << QStringLiteral("表示(&S)  2Shift");
    QTest::newRow("4 shown") << 4 << true << QStringLiteral("非表示(&H)  2Ctrl");
    QTest::newRow("4 hidden") << 4 << false << QStringLiteral("表示(&S)  2Ctrl");
}

void TestHotKey::trayCaption()
{
    QFETCH(int, kind);
    QFETCH(bool, visible);
    QFETCH(QString, caption);
    QCOMPARE(TrayShowHideCaption(kind, visible), caption);
}

// events: "+name" key down, "-name" key up, "click" a mouse button; expected: one letter per
// recognised tap (S Shift, C Ctrl), in order.
void TestHotKey::loneTap_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Shift down, up") << QStringList{"+Shift_L", "-Shift_L"} << "S";
    QTest::newRow("Shift with a letter")
        << QStringList{"+Shift_L", "+a", "-a", "-Shift_L"} << "";
    // Auto-repeat arrives as more presses of the same key with no release between; it must not
    // spoil the tap.
    QTest::newRow("Ctrl held with repeats")
        << QStringList{"+Control_L", "+Control_L", "+Control_L", "-Control_L"} << "C";
    QTest::newRow("right Shift") << QStringList{"+Shift_R", "-Shift_R"} << "S";
    QTest::newRow("right Ctrl") << QStringList{"+Control_R", "-Control_R"} << "C";
    QTest::newRow("two taps") << QStringList{"+Shift_L", "-Shift_L", "+Shift_L", "-Shift_L"} << "SS";
    QTest::newRow("Shift-click") << QStringList{"+Shift_L", "click", "-Shift_L"} << "";
    QTest::newRow("Ctrl+Shift chord")
        << QStringList{"+Control_L", "+Shift_L", "-Shift_L", "-Control_L"} << "";
    // The two Shift keys have different codes, so the second counts as another key and spoils the
    // tap.
    QTest::newRow("both Shift keys together")
        << QStringList{"+Shift_L", "+Shift_R", "-Shift_R", "-Shift_L"} << "";
    QTest::newRow("Shift while a letter is held")
        << QStringList{"+a", "+Shift_L", "-Shift_L", "-a"} << "";
    QTest::newRow("a capital, then a lone tap")
        << QStringList{"+Shift_L", "+a", "-a", "-Shift_L", "+Shift_L", "-Shift_L"} << "S";
    // A release without a recorded press must leave nothing behind that would spoil the following
    // tap.
    QTest::newRow("letter released that was down before")
        << QStringList{"-a", "+Shift_L", "-Shift_L"} << "S";
    QTest::newRow("letter after the tap") << QStringList{"+Shift_L", "-Shift_L", "+a", "-a"} << "S";
}

void TestHotKey::loneTap()
{
    QFETCH(QStringList, events);
    QFETCH(QString, expected);

    using Key = LoneTapDetector::Key;
    struct Code { quint32 code; Key key; };
    // Any distinct codes would do, but none may be 0, which marks an unknown name below.
    const QHash<QString, Code> keys{
        {"Shift_L", {50, Key::Shift}},   {"Shift_R", {62, Key::Shift}},
        {"Control_L", {37, Key::Ctrl}},  {"Control_R", {105, Key::Ctrl}},
        {"a", {38, Key::Other}},
    };

    LoneTapDetector detector;
    QString got;
    for (const QString &e : events) {
        // Handled first because a click carries no sign to strip and has no key code.
        if (e == QLatin1String("click")) {
            detector.otherInput();
            continue;
        }
        // A misspelt name yields a zeroed Code, so the check below fails the row and prints the
        // event instead of feeding key 0 to the detector.
        const Code c = keys.value(e.mid(1));
        QVERIFY2(c.code != 0, qPrintable(e));
        if (e.startsWith(QLatin1Char('+'))) {
            detector.keyPress(c.code, c.key);
        } else {
            // A tap is only known on release, since another key or click may still come before it;
            // any other result adds no letter.
            const Key tapped = detector.keyRelease(c.code);
            if (tapped == Key::Shift)
                got += QLatin1Char('S');
            else if (tapped == Key::Ctrl)
                got += QLatin1Char('C');
        }
    }
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestHotKey)
#include "test_hotkey.moc"
