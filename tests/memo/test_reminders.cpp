// The main window's reminders as the user meets them: the schedule message box (which must not
// stop the clock), its URL question, the sounds of each pattern, the start-up balloon, and the
// notice that replaces the tray balloon where there is no tray.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QStatusBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "app/Globals.h"
#include "fakes/FakeNotifier.h"
#include "fakes/FakeSounds.h"
#include "fakes/PendingBoxes.h"
#include "fakes/RecordingUrls.h"
#include "fakes/ScriptedBoxes.h"
#include "memo/ZTMain.h"
#include "memo/ZTMainShared.h"
#include "memo/ClockPanel.h"
#include "memo/ZTMainTray.h"
#include "platform/DesktopNotifier.h"
#include "schedule/ReminderDriver.h"
#include "settings/ZTIniFile.h"
#include "TempDataFolder.h"

using namespace zt;

// Most tests build a Fixture, which writes schedules and settings to a data folder, sets a clock
// that moves only when told and hands the main window fakes that record what it does. The test
// then drives the window with tickAt, which sets the clock and calls the timer's slot directly,
// and reads the balloons, sounds, boxes and opened pages back from the fakes. Two tests run the
// real timer at a short interval instead, and the last one exercises the notice window without a
// main window. BoxAnswer is declared a metatype so that it can be a column of test data.
Q_DECLARE_METATYPE(zt::BoxAnswer)

namespace {

// The window gets raw pointers to these fakes, so they must outlive it. The files and settings
// have to be in place before create(), because the start-up balloon is decided while the window is
// being made.
struct Fixture : TempDataFolder {
    ScriptedBoxes boxes;
    PendingBoxes pending;
    FakeSoundPlayer sounds;
    FakeNotifier notifier;
    RecordingUrls urls;
    std::unique_ptr<TfrmMemo> w;

    // Schedule.dat lines; the clock starts at `now`.
    Fixture(const QStringList &schedules, const QDateTime &now, bool bStartBalloon = false)
    {
        clock.set(now);
        QFile f(path(QStringLiteral("Schedule.dat")));
        // The lines are joined by CR LF and written as UTF-8 behind a byte order mark. With an
        // empty list the file still exists and holds the mark alone.
        if (f.open(QIODevice::WriteOnly))
            f.write(schedules.join(QStringLiteral("\r\n")).toUtf8().prepend("\xEF\xBB\xBF"));
        f.close();
        // Off unless a test asks for it, so that tests which compare or count balloons do not
        // start with the start-up one in the list.
        WriteSettingInteger(REG_ScheduleBalloonHint, bStartBalloon ? 1 : 0);
        // The two arrays run in parallel and the loop's 7 is the length of both: a new sound needs
        // an entry at the same place in each and a higher bound.
        const char *names[] = {"on", "off", "alarm", "hint", "s1", "s2", "s3"};
        const int settings[] = {REG_SoundTodayON, REG_SoundTodayOFF, REG_SoundAlarm, REG_SoundBalloonHint,
                                REG_SoundSchedule1, REG_SoundSchedule2, REG_SoundSchedule3};
        for (int i = 0; i < 7; ++i) {
            const QString wav = wavPath(QString::fromLatin1(names[i]));
            // Four bytes are enough, since the fake player notes the path. The file has to exist,
            // though: PlaySoundFile returns false for a missing one and plays nothing.
            QFile s(wav);
            if (s.open(QIODevice::WriteOnly))
                s.write("RIFF");
            WriteSettingString(settings[i], wav);
        }
    }
    // The window goes first, while the fakes it points to are still alive. Written out, this holds
    // even if the members are reordered.
    ~Fixture() { w.reset(); }
    QString wavPath(const QString &name) const { return path(name + QStringLiteral(".wav")); }
    // A seam left unset makes the window use its own part: bRealBoxes gives real QMessageBox
    // windows in place of the pending ones, and without bFakeNotifier the balloons go by way of
    // the tray object.
    TfrmMemo *create(bool bRealBoxes = false, bool bFakeNotifier = true)
    {
        MainWindowSeams s;
        s.boxes = &boxes;
        s.urls = &urls;
        s.sounds = &sounds;
        if (!bRealBoxes)
            s.openBoxes = &pending;
        if (bFakeNotifier)
            s.notifier = &notifier;
        w = std::make_unique<TfrmMemo>(s);
        // The program releases the hold once start-up is done; there is no program object here.
        gbTimerHold = false;
        return w.get();
    }
    // Only the time changes and the date stays, so a tick at 00:00:00 goes back to the start of
    // the same day, not on to the next. The slot is called directly, so its immediate effects can
    // be checked on return without an event loop.
    void tickAt(const QTime &t)
    {
        clock.set(QDateTime(clock.now().date(), t));
        w->Timer1Timer();
    }
};

}  // namespace

class TestReminders : public QObject {
    Q_OBJECT
private slots:
    void scheduleMessage_data();
    void scheduleMessage();
    void alarmBalloonAndSound();
    void realBoxKeepsTheClockRunning();
    void clockTickPaintsOnlyTheClock_data();
    void clockTickPaintsOnlyTheClock();
    void clockShowsTheWholeTimeAfterEachTick_data();
    void oneTickServesThePeriodicWork_data();
    void oneTickServesThePeriodicWork();
    void clockShowsTheWholeTimeAfterEachTick();
    void startUpBalloon_data();
    void startUpBalloon();
    void playSoundFile_data();
    void playSoundFile();
    void noTrayFallsBack();
    void ownNoticeWindow();
};

void TestReminders::scheduleMessage_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("pattern");
    QTest::addColumn<BoxAnswer>("answer");
    // Carried as an int, so BoxIcon needs no metatype declaration of its own.
    QTest::addColumn<int>("icon");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("sound");

    // The first field is the due time and the second the minutes of warning before it. With 00 the
    // message comes at 14:30 itself, as a box and not as a balloon.
    const QString url = QStringLiteral("202405151430,00,1,0,0,20240515,会議,https://example.com/m");
    QTest::newRow("Yes opens the page") << url << 1 << BoxAnswer::Yes << int(BoxIcon::Question)
                                        << QStringList{"https://example.com/m"} << "s1";
    QTest::newRow("No opens nothing") << url << 1 << BoxAnswer::No << int(BoxIcon::Question)
                                      << QStringList() << "s1";
    QTest::newRow("closing the box opens nothing")
        << url << 2 << BoxAnswer::Cancel << int(BoxIcon::Question) << QStringList() << "s2";
    QTest::newRow("pattern 3 plays Schedule3")
        << "202405151430,00,0,0,0,20240515,会議," << 3 << BoxAnswer::Ok << int(BoxIcon::Information)
        << QStringList() << "s3";
    // An address of this kind does not turn the message into a question: the box has the
    // information icon and an OK button, so no answer to it can open the file.
    QTest::newRow("a local file is never opened")
        << "202405151430,00,1,0,0,20240515,会議,file:///etc/passwd" << 1 << BoxAnswer::Ok
        << int(BoxIcon::Information) << QStringList() << "s1";
}

void TestReminders::scheduleMessage()
{
    QFETCH(QString, line);
    QFETCH(int, pattern);
    QFETCH(BoxAnswer, answer);
    QFETCH(int, icon);
    QFETCH(QStringList, opened);
    QFETCH(QString, sound);
    // A second schedule whose alarm falls in the minute after, while the box is still open.
    Fixture fx({line, QStringLiteral("202405151441,10,0,0,0,20240515,次,")},
               QDateTime(QDate(2024, 5, 15), QTime(14, 29, 58)));
    TfrmMemo *w = fx.create();
    // The pattern picks which of the three schedule sounds plays, so it must be set before the
    // tick that opens the box.
    w->reminders().reminderSounds().SetSchedulePattern(pattern);
    // One second early: the message may not come before its minute begins.
    fx.tickAt(QTime(14, 29, 59));
    QCOMPARE(fx.pending.boxes.size(), 0);

    fx.tickAt(QTime(14, 30, 0));
    QCOMPARE(fx.pending.boxes.size(), 1);
    const PendingBoxes::Box &box = fx.pending.boxes.at(0);
    QCOMPARE(box.caption, QStringLiteral("メッセージ"));
    QVERIFY(box.text.startsWith(QStringLiteral("2024/05/15(水) 14:30\r\n\r\n会議")));
    QCOMPARE(int(box.icon), icon);
    // Icon and buttons go together: a question offers Yes and No, a plain message OK.
    QCOMPARE(box.buttons, icon == int(BoxIcon::Question) ? BoxButtons::YesNo : BoxButtons::Ok);
    QVERIFY(w->reminders().MessageShowing());
    // The sound belongs to the opening of the box; nobody has answered it yet.
    QCOMPARE(fx.sounds.played.last(), fx.wavPath(sound));

    // The box is open: the clock goes on, nothing else is announced, no second box.
    fx.tickAt(QTime(14, 30, 5));
    QCOMPARE(w->clockPanel()->Time(), QStringLiteral("14:30:05"));
    const qsizetype nBalloons = fx.notifier.balloons.size();
    // 14:41 less 10 minutes is 14:31, so the second schedule's balloon is due at this tick, and
    // the open box holds it back.
    fx.tickAt(QTime(14, 31, 0));
    QCOMPARE(w->clockPanel()->Time(), QStringLiteral("14:31:00"));
    QCOMPARE(fx.notifier.balloons.size(), nBalloons);
    QCOMPARE(fx.pending.boxes.size(), 1);
    QVERIFY(fx.urls.opened.isEmpty());

    // The pending box answers within this call, so the state and the opened pages can be compared
    // straight away.
    fx.pending.answer(0, answer);
    QVERIFY(!w->reminders().MessageShowing());
    QCOMPARE(fx.urls.opened, opened);
    // The minute that passed while the box was open is not caught up.
    fx.tickAt(QTime(14, 31, 30));
    QCOMPARE(fx.notifier.balloons.size(), nBalloons);
}

void TestReminders::alarmBalloonAndSound()
{
    Fixture fx({QStringLiteral("202405151430,10,0,0,0,20240515,会議,")},
               QDateTime(QDate(2024, 5, 15), QTime(14, 19, 59)));
    TfrmMemo *w = fx.create();
    // The lookup has a hint for both 14:20 and 14:21, while the schedule's alarm falls on 14:20
    // (14:30 less 10 minutes). The alarm wins that minute, and the hint for 14:20 is dropped, not
    // put off to the next one.
    w->reminders().SetBalloonHintLookup([](int h, int n) -> std::optional<BalloonHintDue> {
        if (h == 14 && (n == 20 || n == 21))
            return BalloonHintDue{QStringLiteral("14:%1").arg(n), QStringLiteral("お茶")};
        return std::nullopt;
    });
    fx.tickAt(QTime(14, 19, 59));
    fx.tickAt(QTime(14, 20, 0));
    // A second tick within 14:20 must not repeat the balloon or its sound.
    fx.tickAt(QTime(14, 20, 1));
    fx.tickAt(QTime(14, 21, 0));
    // The fake notifier records a balloon as title, bar, text. Comparing whole lists also proves
    // that nothing else was shown.
    QCOMPARE(fx.notifier.balloons,
             (QStringList{QStringLiteral("10分前|14:30 会議"), QStringLiteral("14:21|お茶")}));
    QCOMPARE(fx.sounds.played, (QStringList{fx.wavPath("alarm"), fx.wavPath("hint")}));
    QVERIFY(fx.pending.boxes.isEmpty());
}

void TestReminders::realBoxKeepsTheClockRunning()
{
    Fixture fx({QStringLiteral("202405151201,00,0,0,0,20240515,会議,")},
               QDateTime(QDate(2024, 5, 15), QTime(12, 0, 59)));
    TfrmMemo *w = fx.create(true);
    // A real timer is needed here, because the question is whether it still fires while a box is
    // open. At 20 ms the test need not wait whole seconds.
    w->timer1()->setInterval(20);
    w->timer1()->start();
    // No event loop runs between the start of the timer and this line, so the first tick already
    // reads 12:01:00, the minute the schedule is due.
    fx.clock.set(QDateTime(QDate(2024, 5, 15), QTime(12, 1, 0)));
    QMessageBox *box = nullptr;
    // The real box is not handed to the test, so it is looked for among the visible top-level
    // windows until a tick has opened it. The extra parentheses let the assignment stand inside
    // the macro's condition.
    QTRY_VERIFY((box = [] {
        for (QWidget *t : QApplication::topLevelWidgets()) {
            if (auto *b = qobject_cast<QMessageBox *>(t); b && b->isVisible())
                return b;
        }
        // The cast gives both returns one type; with a bare nullptr the lambda's return type could
        // not be deduced.
        return static_cast<QMessageBox *>(nullptr);
    }()) != nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("メッセージ"));
    QVERIFY(box->text().contains(QStringLiteral("会議")));
    // The text is composed with CR LF, as scheduleMessage shows, but the box on the screen has to
    // get plain line feeds.
    QVERIFY(!box->text().contains(u'\r'));
    QVERIFY(w->reminders().MessageShowing());
    // A box that waited inside the tick would freeze the timer here.
    fx.clock.set(QDateTime(QDate(2024, 5, 15), QTime(12, 1, 7)));
    QTRY_COMPARE(w->clockPanel()->Time(), QStringLiteral("12:01:07"));
    box->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(!w->reminders().MessageShowing());
}

// The clock ticks for as long as the program runs: a tick repaints the clock's label and nothing
// around it (the panel, its buttons, the window, the status bar), and a tick that shows the same
// text paints nothing at all.
void TestReminders::clockTickPaintsOnlyTheClock_data()
{
    QTest::addColumn<QList<QTime>>("ticks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a new second") << QList<QTime>{QTime(9, 0, 1)} << "09:00:01";
    // 09:00:00.600 gives the text already shown, so the two ticks together may cost one paint, not
    // two.
    QTest::newRow("the same second, then a new one")
        << QList<QTime>{QTime(9, 0, 0, 600), QTime(9, 0, 1)} << "09:00:01";
    QTest::newRow("a new minute") << QList<QTime>{QTime(9, 1, 0)} << "09:01:00";
}

void TestReminders::clockTickPaintsOnlyTheClock()
{
    QFETCH(QList<QTime>, ticks);
    QFETCH(QString, shown);
    Fixture fx({}, QDateTime(QDate(2024, 5, 15), QTime(9, 0, 0)));
    TfrmMemo *w = fx.create();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Puts 09:00:00 on the label before counting, so that the ticks of the row are measured
    // against a known text.
    fx.tickAt(QTime(9, 0, 0));
    QWidget *clockLabel = w->clockPanel()->label();

    // Counts the paint events of each widget it is installed on. It returns false so that the
    // events still reach the widgets and painting goes on as usual.
    struct PaintCounter : QObject {
        QHash<QObject *, int> paints;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints[o];
            return false;
        }
    } counter;
    // The label, what lies behind it, its neighbours in the panel and the status bar.
    QList<QWidget *> watched{clockLabel, w->statusBar()};
    // Walks up to the window itself: a label that let its background show through would make these
    // parents paint as well.
    for (QWidget *p = clockLabel->parentWidget(); p; p = p->parentWidget())
        watched << p;
    watched << w->clockPanel()->findChildren<QWidget *>() << w->statusBar()->findChildren<QWidget *>();
    // Whatever the first show left to paint is painted before counting starts.
    QTest::qWait(50);
    // A widget can be in the list twice, but installing the same filter again moves it and does
    // not add a second one, so a paint still counts once.
    for (QWidget *x : watched)
        x->installEventFilter(&counter);

    for (const QTime &t : ticks)
        fx.tickAt(t);
    QTRY_COMPARE(counter.paints.value(clockLabel), 1);
    QCOMPARE(w->clockPanel()->Time(), shown);
    // One more round of events lets a late paint arrive, whether a neighbour's or a second one of
    // the label, before the counts are judged.
    QCoreApplication::processEvents();
    for (auto it = counter.paints.cbegin(); it != counter.paints.cend(); ++it) {
        if (it.key() != clockLabel)
            QFAIL(qPrintable(QStringLiteral("painted along with the clock: ") + it.key()->objectName() + u' '
                             + QString::fromLatin1(it.key()->metaObject()->className())));
    }
    QCOMPARE(counter.paints.value(clockLabel), 1);
}

// A tick repaints only the characters that changed: what is on the screen afterwards must be what a
// full repaint of the new time gives, and that must be the text as the painter draws it.
void TestReminders::clockShowsTheWholeTimeAfterEachTick_data()
{
    QTest::addColumn<QList<QTime>>("ticks");
    QTest::newRow("the last digit") << QList<QTime>{QTime(9, 0, 1)};
    QTest::newRow("seconds carry into the minute") << QList<QTime>{QTime(9, 0, 59), QTime(9, 1, 0)};
    QTest::newRow("every digit at once") << QList<QTime>{QTime(9, 59, 59), QTime(10, 0, 0)};
    QTest::newRow("the clock set back") << QList<QTime>{QTime(23, 18, 47), QTime(0, 0, 0)};
    // Where digits differ in width, going from 11:11:11 to 11:11:18 changes the width of the text
    // and with it the centred left edge. Characters that stayed the same then move too, and
    // repainting the changed digit alone would leave them in the old place.
    QTest::newRow("narrow and wide digits in turn")
        << QList<QTime>{QTime(11, 11, 11), QTime(11, 11, 18), QTime(18, 18, 18), QTime(11, 41, 11)};
}

void TestReminders::clockShowsTheWholeTimeAfterEachTick()
{
    QFETCH(QList<QTime>, ticks);
    Fixture fx({}, QDateTime(QDate(2024, 5, 15), QTime(9, 0, 0)));
    TfrmMemo *w = fx.create();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    fx.tickAt(QTime(9, 0, 0));
    QWidget *face = w->clockPanel()->label();
    const QPoint at = face->mapTo(w, QPoint(0, 0));
    // Reads back what the partial repaints really left in the window, including any remains of old
    // digits. The position is relative to the window, hence mapTo above.
    const auto onScreen = [&] {
        return w->screen()->grabWindow(w->winId(), at.x(), at.y(), face->width(), face->height()).toImage();
    };
    // The text as QPainter draws it, centred on the face's background.
    const auto drawn = [&](const QString &text) {
        // The image is sized in device pixels and told its ratio, so drawing can use the widget's
        // own units: a 100 by 20 label at ratio 2 gives 200 by 40 pixels.
        QImage img(face->size() * face->devicePixelRatio(), QImage::Format_RGB32);
        img.setDevicePixelRatio(face->devicePixelRatio());
        img.fill(face->palette().color(face->backgroundRole()));
        QPainter p(&img);
        p.setFont(face->font());
        p.setPen(face->palette().color(face->foregroundRole()));
        const qreal width = QFontMetricsF(face->font()).horizontalAdvance(text);
        // The left edge is rounded down to a whole unit: a text 61 wide in a label 100 wide starts
        // at 19, not 19.5. The clock must round the same way or the pictures differ.
        p.drawText(QRectF(std::floor((face->width() - width) / 2), 0, width, face->height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
        return img;
    };
    for (const QTime &t : ticks) {
        fx.tickAt(t);
        const QString text = t.toString(QStringLiteral("hh:mm:ss"));
        QCOMPARE(w->clockPanel()->Time(), text);
        // grab() renders the label afresh into a picture and leaves the screen as it was, so it
        // cannot mend a bad partial repaint before the comparison below. Both sides are brought to
        // one format without alpha.
        const QImage whole = face->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(whole, drawn(text).convertToFormat(QImage::Format_RGB32));
        // The screen catches up only when the event loop delivers the paint, so this comparison is
        // retried.
        QTRY_COMPARE(onScreen().convertToFormat(QImage::Format_RGB32), whole);
    }
}

// The one wake a second: the clock shows the time, then the program's other periodic work (the
// run-time recorder, backups) is told, tick after tick.
void TestReminders::oneTickServesThePeriodicWork_data()
{
    QTest::addColumn<int>("ticks");
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

void TestReminders::oneTickServesThePeriodicWork()
{
    QFETCH(int, ticks);
    Fixture fx({}, QDateTime(QDate(2024, 5, 15), QTime(8, 0, 0)));
    TfrmMemo *w = fx.create();
    w->timer1()->setInterval(20);
    w->StartTimers();
    gbTimerHold = false;  // as the program does once start-up is done
    QStringList shownWhenTold;
    // The label is read at the moment the signal arrives, which proves that the clock is updated
    // before the other work is told. The slot then moves the clock on by a second, so each tick
    // finds a new time: 08:00:01 at the first, 08:00:02 at the second.
    connect(w, &TfrmMemo::secondTicked, w, [&] {
        shownWhenTold << w->clockPanel()->Time();
        fx.clock.advanceMs(1000);
    });
    fx.clock.advanceMs(1000);
    // More ticks than asked for may arrive before the condition is checked, so the first ones are
    // compared and the rest ignored.
    QTRY_VERIFY(shownWhenTold.size() >= ticks);
    for (int i = 0; i < ticks; ++i)
        QCOMPARE(shownWhenTold.at(i), QTime(8, 0, 1 + i).toString(QStringLiteral("hh:mm:ss")));
    QVERIFY(w->timer1()->isActive());
}

void TestReminders::startUpBalloon_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("schedules");
    QTest::addColumn<QStringList>("balloons");
    QTest::addColumn<QString>("sound");

    const QString info = QStringLiteral("　　　... Zetto Information");
    // The second line, at 0000 with -1 in its fifth field, is an all-day entry: it is announced as
    // 終日 and listed before the 10:00 one although it is stored after it.
    const QStringList two{QStringLiteral("202405151000,00,0,0,0,20240515,会議,"),
                          QStringLiteral("202405150000,00,0,0,-1,20240515,休暇,")};
    // Same day and schedules as the last row, so the setting alone silences both the balloon and
    // its sound.
    QTest::newRow("switched off") << false << QDate(2024, 5, 15) << two << QStringList() << "";
    // The stored schedules are for the 15th, so the 3rd has none: the balloon still comes, naming
    // the holiday in its title and saying that there are no schedules.
    QTest::newRow("a public holiday with no schedules")
        << true << QDate(2024, 5, 3) << two
        << QStringList{"本日の予定 [先負] ●憲法記念日|2024/05/03(金)の予定はありません。\r\n\r\n\r\n" + info}
        << "off";
    QTest::newRow("two schedules")
        << true << QDate(2024, 5, 15) << two
        << QStringList{"本日の予定 [大安]|2024/05/15(水)の予定は 2件です。\r\n\r\n終日  休暇\r\n10:00  会議\r\n\r\n\r\n" + info}
        << "on";
}

void TestReminders::startUpBalloon()
{
    QFETCH(bool, on);
    QFETCH(QDate, day);
    QFETCH(QStringList, schedules);
    QFETCH(QStringList, balloons);
    QFETCH(QString, sound);
    Fixture fx(schedules, QDateTime(day, QTime(8, 30)), on);
    // No tick follows: the balloon and its sound come from making the window.
    fx.create();
    QCOMPARE(fx.notifier.balloons, balloons);
    QCOMPARE(fx.sounds.played, sound.isEmpty() ? QStringList() : QStringList{fx.wavPath(sound)});
}

void TestReminders::playSoundFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("played");
    // No sound chosen counts as success, unlike a chosen file that is missing; the return value
    // and the playing are therefore checked apart.
    QTest::newRow("empty: nothing, true") << "" << true << false;
    QTest::newRow("an existing file plays") << "alarm" << true << true;
    QTest::newRow("a missing file: nothing, false") << "gone" << false << false;
}

void TestReminders::playSoundFile()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(bool, played);
    Fixture fx({}, QDateTime(QDate(2024, 5, 15), QTime(12, 0)));
    TfrmMemo *w = fx.create();
    // wavPath of an empty name would give the path of a file called .wav, so the empty case passes
    // an empty string itself.
    const QString file = name.isEmpty() ? QString() : fx.wavPath(name);
    QCOMPARE(w->reminders().PlaySoundFile(file), result);
    QCOMPARE(fx.sounds.played, played ? QStringList{file} : QStringList());
}

void TestReminders::noTrayFallsBack()
{
    Fixture fx({QStringLiteral("202405151430,05,0,0,0,20240515,会議,")},
               QDateTime(QDate(2024, 5, 15), QTime(14, 24, 59)));
    TfrmMemo *w = fx.create(false, false);
    FakeNotifier fallback;
    // Fixes the answer to no tray, whatever desktop the test runs on. Probe and fallback must both
    // be set before the tick at 14:25, five minutes before the schedule.
    w->tray()->setTrayProbe([] { return false; });
    w->tray()->setFallbackNotifier(&fallback);
    fx.tickAt(QTime(14, 25, 0));
    QCOMPARE(fallback.balloons, QStringList{QStringLiteral("5分前|14:30 会議")});
    // The fallback is declared after the fixture and so is destroyed before the window; the tray
    // must let go of it first.
    w->tray()->setFallbackNotifier(nullptr);
}

void TestReminders::ownNoticeWindow()
{
    DesktopNotifier n(false);
    n.balloon(QStringLiteral("10分前"), QStringLiteral("14:30 <b>会議</b>\r\n2行目"));
    // Built when the event loop next runs, not while the caller (the starting program) waits.
    QVERIFY(!n.popup());
    QTRY_VERIFY(n.popup());
    QWidget *p = n.popup();
    QVERIFY(p->isVisible());
    QCOMPARE(p->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("10分前"));
    // Shown as typed: no markup, line breaks kept.
    auto *text = p->findChild<QLabel *>(QStringLiteral("text"));
    QCOMPARE(text->text(), QStringLiteral("14:30 <b>会議</b>\n2行目"));
    QCOMPARE(text->textFormat(), Qt::PlainText);
    // A newer notice replaces it; a click closes it.
    n.balloon(QStringLiteral("0分前"), QStringLiteral("次"));
    // The old window may be gone before the new one is built, so the pointer is fetched anew each
    // time and tested before its title is read.
    QTRY_VERIFY(n.popup() && n.popup()->findChild<QLabel *>(QStringLiteral("title"))->text() == QStringLiteral("0分前"));
    QWidget *p2 = n.popup();
    QCOMPARE(p2->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("0分前"));
    QTest::mouseClick(p2, Qt::LeftButton);
    QTRY_VERIFY(!n.popup());

    // Hundreds of lines (the start-up list of a busy day): the window takes at most a third of
    // the screen, keeps the first lines and says how many it left out.
    QStringList many;
    for (int k = 1; k <= 400; ++k)
        many << QStringLiteral("終日 予定 #%1").arg(k);
    n.balloon(QStringLiteral("本日の予定"), many.join(QStringLiteral("\r\n")));
    // The click above left no popup, so one that appears now belongs to this notice.
    QTRY_VERIFY(n.popup());
    QWidget *p3 = n.popup();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(p3->frameGeometry()), qPrintable(QStringLiteral("%1x%2").arg(p3->width()).arg(p3->height())));
    QVERIFY2(p3->height() <= screen.height() / 3, qPrintable(QString::number(p3->height())));
    const QStringList shown = p3->findChild<QLabel *>(QStringLiteral("text"))->text().split(u'\n');
    QVERIFY(shown.size() > 1 && shown.size() < 400);
    QCOMPARE(shown.mid(0, shown.size() - 1), many.mid(0, shown.size() - 1));
    // The last line is the note, not a schedule: with 21 lines shown, 20 are schedules and the
    // note says 380. Shown and left out must add up to 400.
    QCOMPARE(shown.last(), QStringLiteral("…ほか %1 行").arg(400 - (shown.size() - 1)));
    p3->close();
}

// Makes the QApplication that the widgets need and runs the slots. The moc include after it is
// needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestReminders)
#include "test_reminders.moc"
