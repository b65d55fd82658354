// The reminder loop's decisions, tick by tick: a real schedule store loaded from a small
// Schedule.dat answers the queries, a table of daily balloon hints stands for the hint list, and
// each row lists ticks and the log of what the loop asked to show and play.
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "calendar/Schedules.h"
#include "schedule/ReminderLoop.h"
#include "settings/ZTIniFile.h"
#include "TempDataFolder.h"

using namespace zt;

// Feeds the reminder loop one time after another and compares what it wants shown and played with
// tables of expected text. A row's schedules are written to a file and loaded into a real store;
// Runner turns that store and a map of hints into the queries the loop asks, and the returned
// actions into log lines that must agree in order and number. One loop serves all ticks of a row,
// because what it has already told decides its later answers. The remaining tests look at single
// results: the clock text, the address offered with a message, the balloon of today's schedules
// and the chosen sound files.
Q_DECLARE_METATYPE(QList<ReminderSound>)

namespace {

// Gives the spelling used in the log rows. A value without a case yields a null string, so its log
// line ends after "S " and fails to match a row instead of passing unnoticed.
QString soundName(ReminderSound s)
{
    switch (s) {
    case ReminderSound::TodayOn: return QStringLiteral("TodayOn");
    case ReminderSound::TodayOff: return QStringLiteral("TodayOff");
    case ReminderSound::Alarm: return QStringLiteral("Alarm");
    case ReminderSound::BalloonHint: return QStringLiteral("BalloonHint");
    case ReminderSound::Schedule: return QStringLiteral("Schedule");
    }
    return {};
}

// Runs ticks through one loop. A tick is "yyyy-MM-ddThh:mm:ss[.zzz]" optionally followed by " H"
// (timers held) or " M" (a schedule message box is open). The log has one line per action:
// "hh:mm:ss B title|text", "hh:mm:ss S sound", "hh:mm:ss M text" (CR LF shown as "/").
struct Runner {
    // Declared before the store and the loop, so it is destroyed after them; the folder and the
    // file in it go away with the Runner.
    QTemporaryDir dir;
    ScheduleStore store;
    QMap<QString, BalloonHintDue> hints;  // "hh:nn" -> hint
    // Carries its memory of handled minutes from tick to tick. Rows that must not influence each
    // other need a Runner of their own.
    ReminderLoop loop;

    // Writes the lines as UTF-8 with a byte order mark and CR LF between them, none after the
    // last, and returns false if the file can't be opened or the store rejects it. An empty list
    // writes the mark alone, and that has to load as well: the hint-only row depends on it.
    bool load(const QStringList &lines)
    {
        const QString path = dir.path() + QStringLiteral("/Schedule.dat");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(lines.join(QStringLiteral("\r\n")).toUtf8().prepend("\xEF\xBB\xBF"));
        // The buffered bytes must be on disk before the store opens the same path, so the close
        // can't be left to the destructor.
        f.close();
        return store.LoadScheduleFile(path);
    }
    // Builds the callbacks the loop asks for its data. They capture this Runner by pointer, so the
    // result must not outlive it; hints inserted later are still seen, because the map is read at
    // the time of the call.
    ReminderQueries queries()
    {
        ReminderQueries q;
        q.scheduleAlarm = [this](const QString &k, int &a, QString &hhnn) {
            return store.GetScheduleNameAlarm(k, a, hhnn);
        };
        q.scheduleStart = [this](const QString &k, int &o, QString &u) {
            return store.GetScheduleName(k, o, u);
        };
        q.balloonHint = [this](int h, int n) -> std::optional<BalloonHintDue> {
            // Both numbers are padded to two digits to match the keys of the rows: hour 9 and
            // minute 5 give "09:05", not "9:5".
            const QString key = QStringLiteral("%1:%2").arg(h, 2, 10, QChar(u'0')).arg(n, 2, 10, QChar(u'0'));
            // The test for the key is needed because value() on a missing key returns a default
            // hint, which would count as a hint with empty texts rather than as no hint.
            if (!hints.contains(key))
                return std::nullopt;
            return hints.value(key);
        };
        return q;
    }
    // Splits each tick into its time and its flags, passes them to the one loop and flattens the
    // actions into text. The order within a tick is fixed here as balloon, sounds, message; only
    // the order among the sounds comes from the loop.
    QStringList run(const QStringList &ticks)
    {
        QStringList log;
        const ReminderQueries q = queries();
        for (const QString &tick : ticks) {
            const QStringList parts = tick.split(u' ');
            // Accepts times with and without a fraction, so "14:20:00" and "14:20:00.050" can
            // stand in the same table.
            const QDateTime t = QDateTime::fromString(parts.at(0), Qt::ISODateWithMs);
            const bool bHold = parts.contains(QStringLiteral("H"));
            const bool bMsg = parts.contains(QStringLiteral("M"));
            const ReminderActions a = loop.Tick(t, bHold, bMsg, q);
            // Milliseconds are dropped from the log. If 14:20:00.050 and 14:20:00.950 both raised
            // the alarm, the same line would stand there twice and the comparison of the lists
            // would fail.
            const QString at = t.toString(QStringLiteral("hh:mm:ss")) + u' ';
            if (a.balloon)
                log << at + QStringLiteral("B ") + a.balloon->sTitle + u'|' + a.balloon->sText;
            for (ReminderSound s : a.sounds)
                log << at + QStringLiteral("S ") + soundName(s);
            if (a.message) {
                QString text = a.message->sText;
                text.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
                log << at + QStringLiteral("M ") + text;
            }
        }
        return log;
    }
};

}  // namespace

// Qt Test runs the private slots in the order of declaration. A slot ending in _data fills the
// table first, then the slot of the same name runs once for each row.
class TestReminderLoop : public QObject {
    Q_OBJECT
private slots:
    void ticks_data();
    void ticks();
    void clockText();
    void url_data();
    void url();
    void todayBalloon_data();
    void todayBalloon();
    void soundFiles_data();
    void soundFiles();
};

// In the schedule lines the first field is the start as yyyyMMddhhmm and the second the alarm in
// minutes before it; the name and the address come last. The expected log must be complete: a tick
// that is missing from it must have produced nothing.
void TestReminderLoop::ticks_data()
{
    QTest::addColumn<QStringList>("schedules");
    QTest::addColumn<QStringList>("hints");  // "hh:nn|display time|message"
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QStringList>("log");

    const QStringList meeting{QStringLiteral("202405151430,10,0,0,0,20240515,会議,")};
    // The alarm falls at 14:30 - 10 = 14:20. The ticks at 14:20:01 and 14:30:01 lie in minutes
    // already told and stay silent, as do the seconds just before each minute and the minute after
    // the start.
    QTest::newRow("alarm 10 minutes before 14:30, each once")
        << meeting << QStringList()
        << QStringList{"2024-05-15T14:19:59", "2024-05-15T14:20:00", "2024-05-15T14:20:01",
                       "2024-05-15T14:29:59", "2024-05-15T14:30:00", "2024-05-15T14:30:01",
                       "2024-05-15T14:31:00"}
        << QStringList{"14:20:00 B 10分前|14:30 会議", "14:20:00 S Alarm", "14:30:00 S Schedule",
                       "14:30:00 M 2024/05/15(水) 14:30//会議"};
    // A timer of about a second can fire twice within second 00, so a test for that second alone
    // would tell the same thing twice.
    QTest::newRow("two ticks in second 00 give one set")
        << meeting << QStringList()
        << QStringList{"2024-05-15T14:20:00.050", "2024-05-15T14:20:00.950", "2024-05-15T14:30:00.010",
                       "2024-05-15T14:30:00.990"}
        << QStringList{"14:20:00 B 10分前|14:30 会議", "14:20:00 S Alarm", "14:30:00 S Schedule",
                       "14:30:00 M 2024/05/15(水) 14:30//会議"};
    // The opposite case: no tick falls into second 00, and the first one inside the minute has to
    // do the work. The log therefore shows 14:20:01 and 14:30:02.
    QTest::newRow("ticks that skip second 00 still reach the minute")
        << meeting << QStringList()
        << QStringList{"2024-05-15T14:19:59.900", "2024-05-15T14:20:01.100", "2024-05-15T14:29:58",
                       "2024-05-15T14:30:02"}
        << QStringList{"14:20:01 B 10分前|14:30 会議", "14:20:01 S Alarm", "14:30:02 S Schedule",
                       "14:30:02 M 2024/05/15(水) 14:30//会議"};
    // With 0 minutes the alarm and the start share 14:30. Neither replaces the other, and the
    // alarm sound comes before the schedule sound.
    QTest::newRow("alarm 0: balloon and message in the same minute")
        << QStringList{"202405151430,00,0,0,0,20240515,会議,"} << QStringList()
        << QStringList{"2024-05-15T14:29:59", "2024-05-15T14:30:00"}
        << QStringList{"14:30:00 B 0分前|14:30 会議", "14:30:00 S Alarm", "14:30:00 S Schedule",
                       "14:30:00 M 2024/05/15(水) 14:30//会議"};
    // The date has to advance with the minute: 00:00 is looked up on the 16th, although the tick
    // one second earlier was still on the 15th.
    QTest::newRow("midnight rollover")
        << QStringList{"202405160000,00,0,0,0,20240516,日付,"} << QStringList()
        << QStringList{"2024-05-15T23:59:59", "2024-05-16T00:00:00"}
        << QStringList{"00:00:00 B 0分前|00:00 日付", "00:00:00 S Alarm", "00:00:00 S Schedule",
                       "00:00:00 M 2024/05/16(木) 00:00//日付"};
    // 00:05 less 10 minutes is 23:55 of the previous day, so the alarm can't be found by searching
    // the schedules of the current date alone.
    QTest::newRow("alarm across midnight")
        << QStringList{"202405160005,10,0,0,0,20240516,早朝,"} << QStringList()
        << QStringList{"2024-05-15T23:54:59", "2024-05-15T23:55:00", "2024-05-16T00:05:00"}
        << QStringList{"23:55:00 B 10分前|00:05 早朝", "23:55:00 S Alarm", "00:05:00 S Schedule",
                       "00:05:00 M 2024/05/16(木) 00:05//早朝"};
    // One minute before 2025-01-01 00:00 lies in the previous year. The tick at 23:59:59 is in the
    // minute already told and adds nothing.
    QTest::newRow("year end")
        << QStringList{"202501010000,01,0,0,0,20250101,新年,"} << QStringList()
        << QStringList{"2024-12-31T23:58:59", "2024-12-31T23:59:00", "2024-12-31T23:59:59",
                       "2025-01-01T00:00:00"}
        << QStringList{"23:59:00 B 1分前|00:00 新年", "23:59:00 S Alarm", "00:00:00 S Schedule",
                       "00:00:00 M 2025/01/01(水) 00:00//新年"};
    // 00:10 less 30 minutes is 23:40 on 28 February, because 2024 has a 29th. The last tick, at
    // the same time on 1 March, checks that the schedule doesn't come back the next day.
    QTest::newRow("29 February, alarm from the day before")
        << QStringList{"202402290010,30,0,0,0,20240229,閏日,"} << QStringList()
        << QStringList{"2024-02-28T23:39:59", "2024-02-28T23:40:00", "2024-02-29T00:10:00",
                       "2024-03-01T00:10:00"}
        << QStringList{"23:40:00 B 30分前|00:10 閏日", "23:40:00 S Alarm", "00:10:00 S Schedule",
                       "00:10:00 M 2024/02/29(木) 00:10//閏日"};
    // Hints are keyed by time of day without a date. The tick at 14:20:30 shows that they too are
    // told once a minute.
    QTest::newRow("balloon hint alone")
        << QStringList() << QStringList{"14:20|14時20分|お茶の時間"}
        << QStringList{"2024-05-15T14:19:59", "2024-05-15T14:20:00", "2024-05-15T14:20:30"}
        << QStringList{"14:20:00 B 14時20分|お茶の時間", "14:20:00 S BalloonHint"};
    // Both want 14:20, and the alarm alone is shown. The displaced hint isn't put off: 14:21
    // brings its own hint and not the one of 14:20.
    QTest::newRow("an alarm takes the minute of a balloon hint")
        << meeting << QStringList{"14:20|14時20分|お茶の時間", "14:21|14時21分|次"}
        << QStringList{"2024-05-15T14:20:00", "2024-05-15T14:21:00"}
        << QStringList{"14:20:00 B 10分前|14:30 会議", "14:20:00 S Alarm", "14:21:00 B 14時21分|次",
                       "14:21:00 S BalloonHint"};
    // The held tick at 14:20:00 still marks the minute as handled, so the free tick a second later
    // stays silent. The alarm is lost, not delayed, while the message at 14:30 comes as usual.
    QTest::newRow("a held minute is used up")
        << meeting << QStringList()
        << QStringList{"2024-05-15T14:20:00 H", "2024-05-15T14:20:01", "2024-05-15T14:30:00"}
        << QStringList{"14:30:00 S Schedule", "14:30:00 M 2024/05/15(水) 14:30//会議"};
    // The second schedule has its alarm at 14:41 - 10 = 14:31, the minute that begins while the
    // box is open. Closing the box before 14:31:01 doesn't bring it back; the start at 14:41 is
    // told normally.
    QTest::newRow("a box open across a minute uses it up")
        << QStringList{"202405151430,00,0,0,0,20240515,会議,", "202405151441,10,0,0,0,20240515,次,"}
        << QStringList()
        << QStringList{"2024-05-15T14:30:00", "2024-05-15T14:30:30 M", "2024-05-15T14:31:00 M",
                       "2024-05-15T14:31:01", "2024-05-15T14:31:30", "2024-05-15T14:41:00"}
        << QStringList{"14:30:00 B 0分前|14:30 会議", "14:30:00 S Alarm", "14:30:00 S Schedule",
                       "14:30:00 M 2024/05/15(水) 14:30//会議", "14:41:00 S Schedule",
                       "14:41:00 M 2024/05/15(水) 14:41//次"};
    // The clock falls back into 14:19 and enters 14:20 a second time. A loop that compared the
    // minute only with that of the previous tick would raise the alarm again.
    QTest::newRow("a small step back of the clock repeats nothing")
        << meeting << QStringList()
        << QStringList{"2024-05-15T14:20:00", "2024-05-15T14:19:59.500", "2024-05-15T14:20:00.200",
                       "2024-05-15T14:21:00"}
        << QStringList{"14:20:00 B 10分前|14:30 会議", "14:20:00 S Alarm"};
    // The counterpart of the row before: a loop that accepted nothing but later minutes would stay
    // silent until 2030. A large jump back must therefore be taken as the new time.
    QTest::newRow("a clock that ran ahead and is corrected does not go silent")
        << meeting << QStringList()
        << QStringList{"2030-01-01T10:00:00", "2024-05-15T14:19:59", "2024-05-15T14:20:00"}
        << QStringList{"14:20:00 B 10分前|14:30 会議", "14:20:00 S Alarm"};
    // The first tick of a new loop has no earlier minute to compare with and must count as a new
    // one. The alarm of 14:20 is already past and isn't made up for.
    QTest::newRow("a start in the middle of the minute still tells it")
        << meeting << QStringList() << QStringList{"2024-05-15T14:30:42"}
        << QStringList{"14:30:42 S Schedule", "14:30:42 M 2024/05/15(水) 14:30//会議"};
    // Between the two ticks lie both the alarm at 14:20 and the start at 14:30. Only the minute of
    // the current tick is asked for, so the log stays empty.
    QTest::newRow("after sleeping past a schedule nothing is caught up")
        << meeting << QStringList() << QStringList{"2024-05-15T14:00:00", "2024-05-15T15:00:10"}
        << QStringList();
}

void TestReminderLoop::ticks()
{
    QFETCH(QStringList, schedules);
    QFETCH(QStringList, hints);
    QFETCH(QStringList, ticks);
    QFETCH(QStringList, log);
    // A new loop and store for each row keep the handled minute of one row from silencing the
    // next.
    Runner r;
    QVERIFY(r.load(schedules));
    for (const QString &h : hints) {
        // The first part becomes the key, the second the title and the third the text, so a hint
        // in the table can't itself contain "|".
        const QStringList f = h.split(u'|');
        r.hints.insert(f.at(0), BalloonHintDue{f.at(1), f.at(2)});
    }
    QCOMPARE(r.run(ticks), log);
}

void TestReminderLoop::clockText()
{
    ReminderLoop loop;
    // Nothing is filled in here, so Tick also has to manage with queries that were not set.
    const ReminderQueries none;
    QCOMPARE(loop.Tick(QDateTime(QDate(2024, 5, 15), QTime(9, 5, 7)), false, false, none).sClock,
             QStringLiteral("09:05:07"));
    // Held: the clock panel is left alone.
    QVERIFY(loop.Tick(QDateTime(QDate(2024, 5, 15), QTime(9, 5, 8)), true, false, none).sClock.isEmpty());
    // A box open: the clock still runs.
    QCOMPARE(loop.Tick(QDateTime(QDate(2024, 5, 15), QTime(9, 6, 0)), false, true, none).sClock,
             QStringLiteral("09:06:00"));
}

void TestReminderLoop::url_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tail");  // what follows the name in the message ("/" for CR LF)
    QTest::addColumn<QString>("url");   // offered with Yes and No; empty: an OK box

    // The two leading slashes stand for two CR LF, which leave a blank line between the name and
    // the question.
    const QString ask = QStringLiteral("//") + kReminderUrlQuestion;
    const QString refused = QStringLiteral("//指定されたURLは開けない形式です：");
    QTest::newRow("https offered") << "202405151430,00,1,0,0,20240515,会議,https://example.com/a?b=1"
                                   << ask << "https://example.com/a?b=1";
    QTest::newRow("http offered") << "202405151430,00,1,0,0,20240515,会議,http://example.com"
                                  << ask << "http://example.com";
    // The fields of a schedule line are separated by commas, so everything after the seventh comma
    // must be kept together as the address.
    QTest::newRow("a comma in the URL survives")
        << "202405151430,00,1,0,0,20240515,会議,https://example.com/?a=1,2" << ask
        << "https://example.com/?a=1,2";
    QTest::newRow("not to be opened") << "202405151430,00,0,0,0,20240515,会議,https://example.com"
                                      << "" << "";
    QTest::newRow("open flag without a URL") << "202405151430,00,1,0,0,20240515,会議," << "" << "";
    // A refused address doesn't suppress the reminder: the message still appears and names the
    // address, but sURL stays empty, so there is nothing to open.
    QTest::newRow("local file refused") << "202405151430,00,1,0,0,20240515,会議,file:///etc/passwd"
                                        << refused + "file:///etc/passwd" << "";
    QTest::newRow("script refused") << "202405151430,00,1,0,0,20240515,会議,javascript:alert(1)"
                                    << refused + "javascript:alert(1)" << "";
    // The scheme alone isn't enough; an address without a host is refused like a foreign scheme.
    QTest::newRow("no host refused") << "202405151430,00,1,0,0,20240515,会議,https://"
                                     << refused + "https://" << "";
    QTest::newRow("a program refused") << "202405151430,00,1,0,0,20240515,会議,/usr/bin/xterm"
                                       << refused + "/usr/bin/xterm" << "";
}

void TestReminderLoop::url()
{
    QFETCH(QString, line);
    QFETCH(QString, tail);
    QFETCH(QString, url);
    Runner r;
    QVERIFY(r.load({line}));
    // The rows have alarm 0 and start at 14:30, so the first tick of a new loop at that minute
    // already brings the message.
    const ReminderActions a = r.loop.Tick(QDateTime(QDate(2024, 5, 15), QTime(14, 30)), false, false, r.queries());
    // Has to come before the message is used: on failure QVERIFY leaves the function, and an empty
    // optional is not dereferenced.
    QVERIFY(a.message);
    QString text = a.message->sText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("/"));
    QCOMPARE(text, QStringLiteral("2024/05/15(水) 14:30//会議") + tail);
    QCOMPARE(a.message->sURL, url);
}

void TestReminderLoop::todayBalloon_data()
{
    QTest::addColumn<QString>("rokuyou");
    QTest::addColumn<QString>("holiday");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sound");

    const QString info = QStringLiteral("　　　... Zetto Information");
    QTest::newRow("no schedules on a public holiday")
        << "先負" << "憲法記念日" << 0 << ""
        << "本日の予定 [先負] ●憲法記念日"
        << QStringLiteral("2024/05/03(金)の予定はありません。\r\n\r\n\r\n") + info << int(ReminderSound::TodayOff);
    // Without a holiday the title ends after the bracket. The list brings its own CR LF at the
    // end, and two more follow before the closing line.
    QTest::newRow("two schedules on a working day")
        << "大安" << "" << 2 << "終日  休暇\r\n10:00  会議\r\n"
        << "本日の予定 [大安]"
        << QStringLiteral("2024/05/03(金)の予定は 2件です。\r\n\r\n終日  休暇\r\n10:00  会議\r\n\r\n\r\n") + info
        << int(ReminderSound::TodayOn);
    // -1 must give the same text and the same sound as 0 and not appear as a number in the
    // balloon.
    QTest::newRow("a negative count reads as none")
        << "赤口" << "" << -1 << "" << "本日の予定 [赤口]"
        << QStringLiteral("2024/05/03(金)の予定はありません。\r\n\r\n\r\n") + info << int(ReminderSound::TodayOff);
}

void TestReminderLoop::todayBalloon()
{
    QFETCH(QString, rokuyou);
    QFETCH(QString, holiday);
    QFETCH(int, count);
    QFETCH(QString, list);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, sound);
    const TodayBalloon b = MakeTodayBalloon(QStringLiteral("2024/05/03(金)"), rokuyou, holiday, count, list);
    QCOMPARE(b.balloon.sTitle, title);
    QCOMPARE(b.balloon.sText, text);
    QCOMPARE(int(b.sound), sound);
}

void TestReminderLoop::soundFiles_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QString>("field");  // typed into the schedule-sound field of that pattern
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("alarm");

    QTest::newRow("pattern 1") << 1 << "" << "s1.wav" << "alarm.wav";
    QTest::newRow("pattern 2") << 2 << "" << "s2.wav" << "alarm.wav";
    QTest::newRow("pattern 3 plays Schedule3") << 3 << "" << "s3.wav" << "alarm.wav";
    // 7 stands for a number outside 1 to 3; it falls back to the first pattern instead of leaving
    // the schedule without a sound.
    QTest::newRow("no such pattern selects 1") << 7 << "" << "s1.wav" << "alarm.wav";
    QTest::newRow("typed, not stored, field plays") << 3 << "typed3.wav" << "typed3.wav" << "alarm.wav";
}

void TestReminderLoop::soundFiles()
{
    QFETCH(int, pattern);
    QFETCH(QString, field);
    QFETCH(QString, schedule);
    QFETCH(QString, alarm);
    TempDataFolder data;
    // Each setting gets a different file name, so the name that comes back tells which setting was
    // read.
    WriteSettingString(REG_SoundSchedule1, QStringLiteral("s1.wav"));
    WriteSettingString(REG_SoundSchedule2, QStringLiteral("s2.wav"));
    WriteSettingString(REG_SoundSchedule3, QStringLiteral("s3.wav"));
    WriteSettingString(REG_SoundAlarm, QStringLiteral("alarm.wav"));
    WriteSettingString(REG_SoundTodayON, QStringLiteral("on.wav"));
    ReminderSoundChoice c;
    c.SetSchedulePattern(pattern);
    if (!field.isEmpty()) {
        // The pattern must be selected first, because SettingFor answers with the setting of the
        // current pattern: with 3 the typed name belongs to the third schedule sound.
        c.SetFieldText(c.SettingFor(ReminderSound::Schedule), field);
        // The start-up sound is the stored one whatever its field holds.
        c.SetFieldText(REG_SoundTodayON, QStringLiteral("typed-on.wav"));
    }
    QCOMPARE(c.FileFor(ReminderSound::Schedule), schedule);
    QCOMPARE(c.FileFor(ReminderSound::Alarm), alarm);
    QCOMPARE(c.FileFor(ReminderSound::TodayOn), QStringLiteral("on.wav"));
    // Showing the dialog again: pattern 1 and the stored files.
    c.SetSchedulePattern(1);
    c.ClearFieldTexts();
    QCOMPARE(c.FileFor(ReminderSound::Schedule), QStringLiteral("s1.wav"));
}

// These tests need no window, so a plain core application without a display is enough.
QTEST_GUILESS_MAIN(TestReminderLoop)
#include "test_reminderloop.moc"
