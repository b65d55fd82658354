// The settings dialog over a real main window: every control's action, the setting it writes (read
// back from the file on disk by a reader of its own) and where its effect shows, and when; stored
// values the dialog corrects when it loads them; the sound rows, the month background question,
// the fonts and colours, the autostart box beside the tray menu, the backup page's place and the
// version page.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "IniOnDisk.h"
#include "TempDataFolder.h"
#include "app/Globals.h"
#include "calendar/KWCalendar.h"
#include "fakes/FakeHotKeys.h"
#include "fakes/FakeSounds.h"
#include "fakes/RecordingUrls.h"
#include "fakes/ScriptedBoxes.h"
#include "memo/CalendarPane.h"
#include "memo/RefPane.h"
#include "memo/TMemoEdit.h"
#include "memo/ZTMain.h"
#include "memo/ZTMainShared.h"
#include "memo/ZTMainTabs.h"
#include "memo/ZTMainTray.h"
#include "platform/AtomicFile.h"
#include "platform/Autostart.h"
#include "platform/HotKeyService.h"
#include "schedule/ReminderDriver.h"
#include "schedule/ReminderLoop.h"
#include "settings_dialog/ZTEnv.h"

using namespace zt;
using zt::test::iniValueOnDisk;

namespace {

// Font and colour dialogs answered from a script; what they were opened with is kept.
class ScriptedEnvDialogs : public IMainDialogs {
public:
    QList<QFont> fonts;    // answers in order; none left: cancelled
    QList<QColor> colors;
    // The font the dialog was last asked to start on. It is recorded even when the answer is a
    // cancel, which is how referenceDefaultFont() learns the starting size without choosing
    // anything.
    QFont fontShown;
    QColor colorShown;
    // Both counts include the openings that were cancelled, so a test can tell a dialog that was
    // cancelled from one that was not opened.
    int fontAsked = 0, colorAsked = 0;
    QString saveTextFileName(QWidget *) override { return QString(); }
    QString inputBox(QWidget *, const QString &, const QString &, const QString &d) override { return d; }
    // font is both input and output: the starting font is saved first, then overwritten with the
    // next scripted answer. On a cancel it is left as it came in and false is returned.
    // takeFirst() uses the answer up, so a second opening needs a second queued font.
    bool chooseFont(QWidget *, QFont &font) override
    {
        fontShown = font;
        ++fontAsked;
        if (fonts.isEmpty())
            return false;
        font = fonts.takeFirst();
        return true;
    }
    // Same contract as chooseFont(): the starting colour is kept, one queued answer is used for
    // each opening, and an empty queue leaves the caller's colour alone and reports a cancel.
    bool chooseColor(QWidget *, QColor &color) override
    {
        colorShown = color;
        ++colorAsked;
        if (colors.isEmpty())
            return false;
        color = colors.takeFirst();
        return true;
    }
};

// #102030 as the settings file keeps it (0x00BBGGRR).
const QString kChosenColor = QString::number(0x302010);

// One running program over its own data folder: the fakes, the main window and the settings dialog
// over it. TempDataFolder is a base class, so the folder exists before the members and the
// constructor body use path(). The windows hold raw pointers to the fakes and a callback holds
// this, so a Fixture must stay where it was built and the fakes must outlive the windows; that is
// why they are declared before memo and env.
struct Fixture : TempDataFolder {
    ScriptedBoxes boxes;
    ScriptedEnvDialogs dialogs;
    RecordingUrls urls;
    FakeHotKeys keys;
    FakeSoundPlayer sounds;
    // Queued answers for the "..." buttons. They are used up in order across the seven sound
    // fields, so a test that presses several buttons must queue them in the order of the clicks.
    QStringList waveAnswers;  // the wave dialog's answers in order; none left: cancelled
    QStringList waveAsked;    // "title|start name" of each opening
    // Times the dialog reported a changed balloon format through its callback. The balloon row
    // expects "AM/PM hh:nn|1", so one choice in the list must cause exactly one reload.
    int balloonReloads = 0;
    QString wave;             // an existing wave file
    // The dialog's seams are built from the main window, so the dialog must go first. Declaring
    // memo before env gives that order by default, and the destructor and restartProgram() also
    // spell it out.
    std::unique_ptr<TfrmMemo> memo;
    std::unique_ptr<TfrmEnv> env;

    // XDG_CONFIG_HOME has to be set before startProgram(), because anything the windows do with
    // the autostart entry must already land in the temporary folder. The variable belongs to the
    // process and is not restored; the next Fixture points it at its own folder.
    explicit Fixture(const QByteArray &ini = QByteArray()) : TempDataFolder(ini)
    {
        // The autostart entry goes to this test's folder, never the user's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        // A name outside ASCII, so the path also has to survive the trip through the settings file
        // and back. Four bytes are enough content: the tests need the file to exist, and the sound
        // player is a fake.
        wave = path(QStringLiteral("鐘.wav"));
        QFile f(wave);
        if (f.open(QIODevice::WriteOnly))
            f.write("RIFF");
        f.close();
        startProgram();
    }
    // The dialog goes before the window it was built over. The two flags are globals and would
    // carry over into the next test in the same process, so they are cleared once both windows are
    // gone.
    ~Fixture()
    {
        env.reset();
        memo.reset();
        gbExitRequested = gbSessionEnding = false;
    }
    // The main window as start-up builds it, the hot key registered, and the dialog over it.
    void startProgram()
    {
        // Each seam replaces something that would reach outside the test: message boxes, font and
        // colour dialogs, web links, the desktop's hot keys and the sound output. The window gets
        // addresses, not copies, so the tests can read the fakes afterwards.
        MainWindowSeams s;
        s.boxes = &boxes;
        s.dialogs = &dialogs;
        s.urls = &urls;
        s.hotKeys = &keys;
        s.sounds = &sounds;
        memo = std::make_unique<TfrmMemo>(s);
        gbTimerHold = false;
        // Done by hand here because the constructor is only part of start-up. It leaves a single
        // "Pause" in keys.calls with an empty settings file, the baseline
        // hotKeyNotRegisteredByTheDialog() compares with.
        memo->tray()->hotKeys()->RegisterAtStartup();
        // EnvSeamsFor() connects the dialog to this main window; the assignments after it then
        // replace just the members that would open a real box, dialog or page. Doing it the other
        // way round would lose the fakes.
        EnvSeams e = EnvSeamsFor(*memo);
        e.boxes = &boxes;
        e.dialogs = &dialogs;
        e.urls = &urls;
        // The opening is noted before it is answered, so cancelled openings are listed too. An
        // empty name stands for a cancel. The last argument is ignored.
        e.openWaveFile = [this](QWidget *, const QString &title, const QString &name, const QString &) {
            waveAsked << title + u'|' + name;
            return waveAnswers.isEmpty() ? QString() : waveAnswers.takeFirst();
        };
        e.balloonFormatChanged = [this] { ++balloonReloads; };
        env = std::make_unique<TfrmEnv>(e);
    }
    // Plays the next start of the program on the same data folder. Both windows are rebuilt and
    // read what the first run left in the file, while the fakes and their records carry on:
    // keys.calls, for one, gains a second start-up registration.
    void restartProgram()
    {
        env.reset();
        memo.reset();
        startProgram();
    }
    // The events are run so that whatever showing the dialog posts is finished before a test looks
    // at the controls. Tests also call this a second time to have the dialog load the stored
    // values again.
    void open()
    {
        env->show();
        QCoreApplication::processEvents();
    }
    // 閉じる, then what the main window does after the dialog.
    void close()
    {
        // The main window's step has to follow the click: the rows marked "close" show their
        // effect only after both. The click also writes the two fields that are stored on closing,
        // txtShowCount and txtSepa.
        env->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        memo->AfterSettingsDialog();
    }
    // Reads the file afresh on each call, bypassing the program's own settings code, so a value
    // held in memory but not yet written is not seen. A missing key gives nothing, while "Alarm="
    // gives an empty string; waveFileButtons() relies on the difference.
    std::optional<QString> stored(const QString &section, const QString &key) const
    {
        return iniValueOnDisk(path(QStringLiteral("zetto.ini")), section, key);
    }
    // Searches the whole dialog by object name. The result is null when no such control exists or
    // when it is of another class than W, so a wrong type in a test shows up as a null pointer.
    template <typename W>
    W *child(const QString &name) const
    {
        return env->findChild<W *>(name);
    }
    // Belongs to the main window, so a pointer kept across restartProgram() would dangle; ask
    // again after a restart.
    TKWCalendar *calendar() const { return memo->calendarPane()->Calendar(); }
    QString autoStartEntry() const { return path(QStringLiteral("config/autostart/io.github.zetto.Zetto.desktop")); }
    // What the tray menu's autostart item shows when the menu opens.
    bool trayAutoStart() const
    {
        // Emitting the signal by hand gives the menu its chance to refresh the tick without
        // opening a popup, which would need a screen position and a user to close it.
        emit memo->tray()->trayMenu()->aboutToShow();
        return memo->tray()->actionAutoStart()->isChecked();
    }
};

// The same "1" and "0" the settings file uses for a yes or no, so probe values and stored values
// read alike in the table.
QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

bool wraps(const QPlainTextEdit *e) { return e->lineWrapMode() != QPlainTextEdit::NoWrap; }

// c is a local object, so choosing a pattern on it to ask for pattern 3's file does not select
// pattern 3 in the running reminder loop. The pattern matters for ReminderSound::Schedule; the
// callers for the other sounds leave it at 1.
QString soundFile(const Fixture &fx, ReminderSound s, int nPattern = 1)
{
    ReminderSoundChoice c = fx.memo->reminders().reminderSounds();
    c.SetSchedulePattern(nPattern);
    return c.FileFor(s);
}

// Where a control's effect shows, as text.
QString probe(Fixture &fx, const QString &name)
{
    // The probes read live objects and globals, not the settings file, so a row can fail on its
    // effect even though the value was stored correctly. Where one control has two effects they
    // are joined into one text, with "|" or side by side, and both must match.
    TKWCalendar *c = fx.calendar();
    const KWCalendarCore &k = c->Core();
    if (name == QLatin1String("memo count"))
        return QString::number(fx.memo->ShowMemoCount());
    // isVisibleTo() asks whether the tab rows would show if the main window did, so the answer
    // does not depend on the window being on screen.
    if (name == QLatin1String("tab rows shown"))
        return flag(fx.memo->memoTabRows()->isVisibleTo(fx.memo.get()));
    if (name == QLatin1String("memo wraps"))
        return flag(wraps(fx.memo->memo(0)));
    if (name == QLatin1String("reference wraps"))
        return flag(wraps(fx.memo->refPane()->refMemo(0)));
    if (name == QLatin1String("separator"))
        return gsSeparationMark;
    if (name == QLatin1String("break before"))
        return flag(gbSeparationBefore);
    if (name == QLatin1String("break after"))
        return flag(gbSeparationAfter);
    // The label and the global are checked together: the preview must change and the program must
    // really use the new format. For "yyyy年mm月dd日" that gives "2024年05月15日|yyyy年mm月dd日".
    if (name == QLatin1String("date preview"))
        return fx.child<QLabel>(QStringLiteral("lblDate"))->text() + u'|' + gsFormatDate;
    if (name == QLatin1String("date-time preview"))
        return fx.child<QLabel>(QStringLiteral("lblDateTime"))->text() + u'|' + gsFormatDateTime;
    if (name == QLatin1String("starts hidden"))
        return flag(fx.memo->startsHidden());
    // The last recorded call is what counts, since changing the key also records a "release"
    // before the new one. Choosing Shift gives "3|Shift". With no calls at all, value(-1) yields
    // an empty string instead of failing.
    if (name == QLatin1String("hot key"))
        return QString::number(gnPauseKeyKind) + u'|' + fx.keys.calls.value(fx.keys.calls.size() - 1);
    // Joins the entry file on disk with the tick in the tray menu, so "1|1" means the file was
    // written and the menu agrees. This checks that the file exists, not what it says; autoStart()
    // looks into the contents.
    if (name == QLatin1String("autostart entry | tray item"))
        return flag(QFileInfo(fx.autoStartEntry()).isFile()) + u'|' + flag(fx.trayAutoStart());
    if (name == QLatin1String("hot key window"))
        return QString::number(gnPauseKeySeconds);
    // Looks at the reference memo with index 3, not the first, so a font that reached only the
    // first one would fail the row. The background probe below does the same.
    if (name == QLatin1String("reference font size"))
        return QString::number(fx.memo->refPane()->refMemo(3)->font().pointSize());
    if (name == QLatin1String("reference background"))
        return fx.memo->refPane()->refMemo(3)->palette().color(QPalette::Base).name();
    if (name == QLatin1String("gradation"))
        return QString::number(gnGradationType) + u'|' + QString::number(int(c->GradationDirection()));
    if (name == QLatin1String("past-day cross"))
        return flag(c->MarkPastDay());
    if (name == QLatin1String("day frames"))
        return flag(c->FrameDay());
    if (name == QLatin1String("3D frames"))
        return flag(c->Frame3D());
    // The label beside the box names the standard the number belongs to, so it is checked with the
    // value: 1 gives "1|USA規格値" and 3 gives "3|ISO規格値".
    if (name == QLatin1String("week-number minimum"))
        return QString::number(c->WeekNoMin()) + u'|' + fx.child<QLabel>(QStringLiteral("lblWeekNo"))->text();
    if (name == QLatin1String("own week start"))
        return flag(c->WeekNoEx());
    if (name == QLatin1String("week start month"))
        return QString::number(c->WeekNoMonth());
    if (name == QLatin1String("week start day"))
        return QString::number(c->WeekNoDay());
    if (name == QLatin1String("week numbers"))
        return flag(c->ShowWeekNo());
    if (name == QLatin1String("month font size"))
        return QString::number(c->FontMonth().pointSize());
    if (name == QLatin1String("day font size"))
        return QString::number(c->Font().pointSize());
    if (name == QLatin1String("month format"))
        return c->MonthFormat() + u'|' + gsCalendarMonthFormat;
    // Two flags side by side: whether the calendar shows month names, and whether the choice
    // between the two kinds of name can be used. Clearing the box must give "00", names gone and
    // the choice greyed out. The rokuyo probe has the same form.
    if (name == QLatin1String("month names"))
        return flag(c->MonthNameShow()) + flag(fx.child<QRadioButton>(QStringLiteral("rdoMonth01"))->isEnabled());
    if (name == QLatin1String("kanji month names"))
        return flag(c->MonthName());
    if (name == QLatin1String("rokuyo"))
        return flag(c->ShowRoku()) + flag(fx.child<QRadioButton>(QStringLiteral("rdoRoku01"))->isEnabled());
    if (name == QLatin1String("kanji rokuyo"))
        return flag(c->Rokuyou());
    if (name == QLatin1String("Japanese weekdays"))
        return flag(c->WeekName());
    if (name == QLatin1String("offset X"))
        return QString::number(c->OffsetX());
    if (name == QLatin1String("offset Y"))
        return QString::number(c->OffsetY());
    if (name == QLatin1String("hints"))
        return flag(c->HintShowPop());
    if (name == QLatin1String("shadow"))
        return flag(c->Shadow());
    // "colour " is seven characters, so mid(7) leaves the button's name, as in "colour
    // cmdColor10". The dialog's own table supplies the getter, a pointer to a member function that
    // is called on the calendar's core. A name missing from that table falls through to the
    // unknown probe at the end.
    if (name.startsWith(QLatin1String("colour ")))
        for (const ColorButtonRow &r : CalendarColorButtons())
            if (name.mid(7) == QLatin1String(r.name))
                return QString::number((k.*r.get)());
    if (name == QLatin1String("past schedules colour"))
        return QString::number(gnScheduleOldColor);
    if (name == QLatin1String("balloon format"))
        return gsFormatHHNN + u'|' + QString::number(fx.balloonReloads);
    if (name == QLatin1String("sound today on"))
        return soundFile(fx, ReminderSound::TodayOn);
    if (name == QLatin1String("sound today off"))
        return soundFile(fx, ReminderSound::TodayOff);
    if (name == QLatin1String("sound alarm"))
        return soundFile(fx, ReminderSound::Alarm);
    if (name == QLatin1String("sound balloon"))
        return soundFile(fx, ReminderSound::BalloonHint);
    // The pattern is the last character of the name: "sound pattern 3" asks for pattern 3. That
    // holds for single-digit patterns.
    if (name.startsWith(QLatin1String("sound pattern ")))
        return soundFile(fx, ReminderSound::Schedule, name.right(1).toInt());
    if (name == QLatin1String("schedule pattern"))
        return QString::number(fx.memo->reminders().reminderSounds().SchedulePattern());
    // For rows whose control has no effect that can be looked at here. It equals the "-" those
    // rows expect, so such a row checks the stored value alone.
    if (name == QLatin1String("-"))
        return QStringLiteral("-");
    // A misspelt probe name in the table must fail its row. The text matches no expected effect
    // and names the culprit in the failure message.
    return QStringLiteral("unknown probe ") + name;
}

// Controls that write no setting of their own (each has its own test below).
const QStringList kNoSetting{
    QStringLiteral("cmdClose"),     QStringLiteral("chkRefFont"),   QStringLiteral("cmdHP"),
    QStringLiteral("rdoWav21"),     QStringLiteral("cmdPlayWav01"), QStringLiteral("cmdPlayWav02"),
    QStringLiteral("cmdPlayWav11"), QStringLiteral("cmdPlayWav21"), QStringLiteral("cmdPlayWav22"),
    QStringLiteral("cmdPlayWav23"), QStringLiteral("cmdPlayWav41"),
};

}  // namespace

// Qt Test runs the private slots one after another and feeds a slot the rows of its namesake
// ending in _data. Each test function builds its own Fixture, so no test depends on windows or
// files left by an earlier one; what they do share is the program's globals.
class TestEnvDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controls_data();
    void controls();
    void everyControlIsAccountedFor();
    void loadCorrections_data();
    void loadCorrections();
    void handWrittenFormatStaysInUse();
    void monthBackground_data();
    void monthBackground();
    void fontsKeepTheirColour();
    void referenceDefaultFont();
    void waveFileButtons();
    void playButtons();
    void schedulePatternHoldsUntilNextShowing();
    void soundFieldsFromCreation();
    void hotKeyNotRegisteredByTheDialog();
    void autoStart_data();
    void autoStart();
    void autoStartFollowsTheTray();
    void backUpPage();
    void versionPage();
};

// One row per control: what the user does, the setting (number, section, key) and the text the
// file on disk then holds, the probe of the effect and its value, and when the effect shows: at
// once ("now", the dialog still open), after closing ("close") or at the next start ("start").
// ini: the file before the program starts, chosen so the row's stored text is new.
struct Row {
    // Needed where the default already equals the row's result. To test that the "..." reset gives
    // week minimum 3, for instance, the file starts with Min=5.
    QByteArray ini;
    QString control;
    QString action;  // click, check, uncheck, value, index, text
    // What to type for "value" and "text", and the item's position for "index". For "click" it is
    // just a reminder of which dialog answers; controls() does not read it.
    QString arg;
    // 0 for a control without a setting; the lookup and the reading of the file are then skipped.
    int setting;
    QString section;
    // For a font this is one key out of several in the section, Size, chosen as the sample. The
    // check against the settings table therefore compares just the section for fonts.
    QString key;
    // May hold "<wave>", which controls() replaces with the path of the wave file; that path is
    // not known until the Fixture has made its folder.
    QString stored;  // "-": the setting is not written
    QString probe;
    QString effect;
    QString when;
};

// Used twice: controls_data() turns the rows into test data, and everyControlIsAccountedFor()
// takes the control names from them. A new control in the dialog needs a row here or an entry in
// kNoSetting, or the latter test fails.
QList<Row> controlRows()
{
    QList<Row> rows;
    const QByteArray none;
    // メモ
    rows.append(Row{none, "txtShowCount", "value", "5", int(REG_ShowZettoCount), "ShowZetto", "Count", "5",
                    "memo count", "5", "close"});
    rows.append(Row{none, "chkMultiLineMemo", "check", "", int(REG_MultiLineMemo), "MultiLine", "Memo", "1",
                    "tab rows shown", "1", "now"});
    rows.append(Row{none, "chkWordWrapMemo", "check", "", int(REG_WordWrapMemo), "WordWrap", "Memo", "1", "memo wraps",
                    "1", "close"});
    // Full-width signs on purpose: they have to get through the line edit, the file's encoding and
    // the global unchanged. This field is written on closing, not while typing.
    rows.append(Row{none, "txtSepa", "text", "＝＝＝＝", int(REG_EnvSeparationMark), "Separation", "Mark", "＝＝＝＝",
                    "separator", "＝＝＝＝", "close"});
    rows.append(Row{none, "chkSepaBefor", "check", "", int(REG_EnvSeparationBefor), "Separation", "Befor", "1",
                    "break before", "1", "now"});
    rows.append(Row{none, "chkSepaAfter", "uncheck", "", int(REG_EnvSeparationAfter), "Separation", "After", "0",
                    "break after", "0", "now"});
    rows.append(Row{none, "cmbDate", "index", "14", int(REG_EnvFormatDate), "Format", "Date", "yyyy年mm月dd日",
                    "date preview", "2024年05月15日|yyyy年mm月dd日", "now"});
    // In these formats mm is the month and nn the minutes, so noon on 15 May 2024 becomes
    // 20240515120000. Mixing the two up would show as 20240515120500.
    rows.append(Row{none, "cmbDateTime", "index", "73", int(REG_EnvFormatDateTime), "Format", "DateTime",
                    "yyyymmddhhnnss", "date-time preview", "20240515120000|yyyymmddhhnnss", "now"});
    rows.append(
        Row{none, "chkHide", "check", "", int(REG_ZettoHide), "Zetto", "Hide", "1", "starts hidden", "1", "start"});
    rows.append(
        Row{none, "chkAnimation", "check", "", int(REG_ShowAnimation), "Zetto", "Animation", "1", "-", "-", "now"});
    rows.append(Row{none, "chkAutoStart", "check", "", int(REG_AutoStart), "Zetto", "AutoStart", "1",
                    "autostart entry | tray item", "1|1", "now"});
    rows.append(Row{none, "rdoPause0", "check", "", int(REG_EnvPauseKeyKind), "PauseKey", "Kind", "0", "hot key",
                    "0|Pause", "now"});
    // Starts from kind 3 because controls() insists that a button is unticked before it is ticked
    // and that the stored text is new. Going from Shift to kind 1 also has to bring the key back
    // to Pause.
    rows.append(Row{QByteArray("[PauseKey]\r\nKind=3\r\n"), "rdoPause1", "check", "", int(REG_EnvPauseKeyKind),
                    "PauseKey", "Kind", "1", "hot key", "1|Pause", "now"});
    rows.append(Row{none, "rdoPause2", "check", "", int(REG_EnvPauseKeyKind), "PauseKey", "Kind", "2", "hot key",
                    "2|Pause", "now"});
    rows.append(Row{none, "rdoPause3Shift", "check", "", int(REG_EnvPauseKeyKind), "PauseKey", "Kind", "3", "hot key",
                    "3|Shift", "now"});
    rows.append(Row{none, "rdoPause4Ctrl", "check", "", int(REG_EnvPauseKeyKind), "PauseKey", "Kind", "4", "hot key",
                    "4|Ctrl", "now"});
    // Starts from kind 2 because the seconds box is disabled with the default kind, as
    // hotKeyNotRegisteredByTheDialog() shows, and a disabled box takes no typing.
    rows.append(Row{QByteArray("[PauseKey]\r\nKind=2\r\n"), "txtPause", "value", "3", int(REG_EnvPauseKeySS),
                    "PauseKey", "SS", "3", "hot key window", "3", "now"});
    // 参照ファイル
    rows.append(Row{none, "cmdRefFont", "click", "font", int(REG_EnvFontRef), "FontRefFile", "Size", "14",
                    "reference font size", "14", "now"});
    // One colour in two notations: the file holds the decimal number 3153936, which is 0x302010
    // with blue in the high byte, while Qt's palette names it #102030. A swap of red and blue
    // would show in one of the two.
    rows.append(Row{none, "cmdRefBackColor", "click", "colour", int(REG_EnvRefBackColor), "BackColor", "RefFile",
                    kChosenColor, "reference background", "#102030", "now"});
    rows.append(Row{none, "chkWordWrapRef", "check", "", int(REG_WordWrapRef), "WordWrap", "Ref", "1",
                    "reference wraps", "1", "close"});
    // カレンダー
    rows.append(Row{none, "cmbGradation", "index", "1", int(REG_CalendarGradationType), "Calendar", "GradationType",
                    "1", "gradation", "1|1", "now"});
    rows.append(Row{none, "CheckBox1", "uncheck", "", int(REG_CalendarMarkPastDay), "CalendarMark", "PastDay", "0",
                    "past-day cross", "0", "now"});
    rows.append(Row{none, "CheckBox2", "uncheck", "", int(REG_CalendarFramDay), "CalendarFram", "Day", "0",
                    "day frames", "0", "now"});
    rows.append(Row{none, "chkCalendar3D", "check", "", int(REG_CalendarFram3D), "Calendar", "Fram3D", "1", "3D frames",
                    "1", "now"});
    rows.append(Row{none, "spinWeekNo", "value", "1", int(REG_WeekNo), "WeekNo", "Min", "1", "week-number minimum",
                    "1|USA規格値", "now"});
    // The button puts the minimum back to 3. Starting from 5, a value the box accepts, makes both
    // the stored 3 and the label's change visible.
    rows.append(Row{QByteArray("[WeekNo]\r\nMin=5\r\n"), "cmdWeekNo", "click", "", int(REG_WeekNo), "WeekNo", "Min",
                    "3", "week-number minimum", "3|ISO規格値", "now"});
    rows.append(
        Row{none, "rdoWeekNoEx", "check", "", int(REG_WeekNoEx), "WeekNo", "Ex", "1", "own week start", "1", "now"});
    // The two buttons share one setting, 1 for the own week start and 0 for the other. This one
    // needs Ex=1 in the file first, since otherwise it would already be ticked.
    rows.append(Row{QByteArray("[WeekNo]\r\nEx=1\r\n"), "rdoWeekNo", "check", "", int(REG_WeekNoEx), "WeekNo", "Ex",
                    "0", "own week start", "0", "now"});
    rows.append(Row{none, "spinWeekNoMonth", "value", "4", int(REG_WeekNoMonth), "WeekNo", "Month", "4",
                    "week start month", "4", "now"});
    rows.append(Row{none, "spinWeekNoDay", "value", "10", int(REG_WeekNoDay), "WeekNo", "Day", "10", "week start day",
                    "10", "now"});
    rows.append(Row{none, "chkShowWeekNo", "uncheck", "", int(REG_ShowWeekNo), "WeekNo", "Show", "0", "week numbers",
                    "0", "now"});
    rows.append(Row{none, "cmdCalendarMonth", "click", "font", int(REG_CalendarFontMonth), "CalendarFontMonth", "Size",
                    "14", "month font size", "14", "now"});
    rows.append(Row{none, "cmdCalendarDay", "click", "font", int(REG_CalendarFont), "FontCalendar", "Size", "14",
                    "day font size", "14", "now"});
    rows.append(Row{none, "cmbFormatCalendar", "index", "7", int(REG_CalendarMonthFormat), "CalendarMonth", "Format",
                    "yyyy年mm月", "month format", "yyyy年mm月|yyyy年mm月", "now"});
    rows.append(Row{none, "chkMonthName", "uncheck", "", int(REG_CalendarMonthNameShow), "CalendarMonth", "NameShow",
                    "0", "month names", "00", "now"});
    // Mind the numbering: the button ending in 02 stores 0 and the one ending in 01 stores 1. The
    // rokuyo and weekday pairs below follow the same scheme.
    rows.append(Row{none, "rdoMonth02", "check", "", int(REG_CalendarMonthName), "CalendarMonth", "Name", "0",
                    "kanji month names", "0", "now"});
    rows.append(Row{QByteArray("[CalendarMonth]\r\nName=0\r\n"), "rdoMonth01", "check", "", int(REG_CalendarMonthName),
                    "CalendarMonth", "Name", "1", "kanji month names", "1", "now"});
    rows.append(Row{none, "chkShowRoku", "uncheck", "", int(REG_CalendarShowRoku), "Calendar", "ShowRoku", "0",
                    "rokuyo", "00", "now"});
    rows.append(Row{none, "rdoRoku02", "check", "", int(REG_CalendarRokuyou), "Calendar", "Rokuyou", "0",
                    "kanji rokuyo", "0", "now"});
    rows.append(Row{QByteArray("[Calendar]\r\nRokuyou=0\r\n"), "rdoRoku01", "check", "", int(REG_CalendarRokuyou),
                    "Calendar", "Rokuyou", "1", "kanji rokuyo", "1", "now"});
    rows.append(Row{none, "rdoWeek02", "check", "", int(REG_CalendarWeekName), "Calendar", "WeekName", "0",
                    "Japanese weekdays", "0", "now"});
    rows.append(Row{QByteArray("[Calendar]\r\nWeekName=0\r\n"), "rdoWeek01", "check", "", int(REG_CalendarWeekName),
                    "Calendar", "WeekName", "1", "Japanese weekdays", "1", "now"});
    rows.append(Row{none, "spinOffsetX", "value", "8", int(REG_CalendarOffsetX), "CalendarOffset", "X", "8", "offset X",
                    "8", "now"});
    rows.append(Row{none, "spinOffsetY", "value", "0", int(REG_CalendarOffsetY), "CalendarOffset", "Y", "0", "offset Y",
                    "0", "now"});
    // The reset button is checked on X alone: 8 in the file must become 5.
    rows.append(Row{QByteArray("[CalendarOffset]\r\nX=8\r\n"), "cmdOffsetInit", "click", "", int(REG_CalendarOffsetX),
                    "CalendarOffset", "X", "5", "offset X", "5", "now"});
    rows.append(Row{none, "chkHintShow", "uncheck", "", int(REG_CalendarHintShow), "Calendar", "HintShow", "0", "hints",
                    "0", "now"});
    rows.append(Row{none, "chkCalendarTextShadow", "check", "", int(REG_CalendarTextShadow), "Calendar", "TextShadow",
                    "1", "shadow", "1", "now"});
    // Button names with their keys in [CalendarColor]. The keys are written out here while the
    // setting numbers come from the dialog's table, so controls() can hold one against the other.
    const QList<std::pair<const char *, const char *>> colourKeys{
        {"cmdColor00", "Month"},        {"cmdColor01", "FillMonth"},   {"cmdColor02", "FillWeek"},
        {"cmdColor03", "FramWeek"},     {"cmdColor10", "Sunday"},      {"cmdColor11", "Saturday"},
        {"cmdColor12", "Weekday"},      {"cmdColor13", "Holiday"},     {"cmdColor14", "Today"},
        {"cmdColor15", "Current"},      {"cmdColor16", "MarkPastDay"}, {"cmdColor17", "FramDay"},
        {"cmdColor18", "TrailingText"}, {"cmdColor19", "WeekNo"},      {"cmdColor30", "Schedule"},
    };
    for (const auto &[name, key] : colourKeys) {
        // Stays 0 if the dialog's table has no such button. The row is still made, and then fails
        // because its probe is unknown, so a dropped button is noticed.
        int setting = 0;
        for (const ColorButtonRow &r : CalendarColorButtons())
            if (qstrcmp(r.name, name) == 0) setting = r.nSetting;
        // The file and the calendar keep a colour as the same number, so stored text and effect
        // are equal here. For cmdColor01 the question about the month background comes first;
        // controls() has Yes ready as the answer to it.
        rows.append(Row{none, name, "click", "colour", setting, "CalendarColor", key, kChosenColor,
                        QStringLiteral("colour ") + QLatin1String(name), QString::number(0x302010), "now"});
    }
    // 予定
    rows.append(Row{none, "chkBallonHint", "check", "", int(REG_ScheduleBalloonHint), "Schedule", "BalloonHint", "0",
                    "-", "-", "start"});
    rows.append(Row{none, "cmdScheduleOldColor", "click", "colour", int(REG_ScheduleOldColor), "Schedule", "OldColor",
                    kChosenColor, "past schedules colour", kChosenColor, "now"});
    rows.append(Row{none, "spinAlarm", "value", "30", int(REG_AlarmTime), "Alarm", "Time", "30", "-", "-", "now"});
    // Each entry makes two rows: one that picks a file with the "..." button, which is stored, and
    // one that types a path, which is not.
    const QList<std::tuple<const char *, int, const char *, const char *>> waves{
        {"01", REG_SoundTodayON, "TodayON", "sound today on"},
        {"02", REG_SoundTodayOFF, "TodayOFF", "sound today off"},
        {"11", REG_SoundAlarm, "Alarm", "sound alarm"},
        {"21", REG_SoundSchedule1, "Schedule1", "sound pattern 1"},
        {"22", REG_SoundSchedule2, "Schedule2", "sound pattern 2"},
        {"23", REG_SoundSchedule3, "Schedule3", "sound pattern 3"},
        {"41", REG_SoundBalloonHint, "BalloonHint", "sound balloon"},
    };
    for (const auto &[n, setting, key, soundProbe] : waves) {
        const QByteArray browse = QByteArray("cmdRefWav") + n;
        rows.append(Row{none, QString::fromLatin1(browse), "click", "wave", setting, "Sound", key, "<wave>", soundProbe,
                        "<wave>", "now"});
        // Typed text is not stored, but the reminder loop plays it until the next showing; the
        // start-up balloon's sounds were played from the settings and stay so.
        const QByteArray edit = QByteArray("txtWav") + n;
        // For the two start-up sounds the typed path must not show up in the reminder loop, so
        // their rows expect an empty file name; the other five expect the typed path.
        const bool bStartUp = setting == REG_SoundTodayON || setting == REG_SoundTodayOFF;
        rows.append(Row{none, QString::fromLatin1(edit), "text", "/typed/ring.wav", setting, "Sound", key, "-",
                        soundProbe, (bStartUp ? "" : "/typed/ring.wav"), "now"});
    }
    // No setting number and "-" as stored text: the pattern lives in the dialog and is gone at the
    // next showing. rdoWav21 has no row because it is ticked from the start and could not be
    // ticked again.
    rows.append(Row{none, "rdoWav22", "check", "", 0, "", "", "-", "schedule pattern", "2", "now"});
    rows.append(Row{none, "rdoWav23", "check", "", 0, "", "", "-", "schedule pattern", "3", "now"});
    // バルーンヒント
    rows.append(Row{none, "cmbBalloonHint", "index", "4", int(REG_BalloonHintHHNN), "BalloonHint", "HHNN",
                    "AM/PM hh:nn", "balloon format", "AM/PM hh:nn|1", "now"});
    return rows;
}

void TestEnvDialog::controls_data()
{
    // QFETCH finds a column by its name and type, while the values below are streamed by position.
    // Adding a column therefore means changing three places: here, in the stream, and in
    // controls().
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QString>("when");
    for (const Row &r : controlRows())
        QTest::newRow(qPrintable(r.control)) << r.ini << r.control << r.action << r.arg << r.setting << r.section
                                             << r.key << r.stored << r.probe << r.effect << r.when;
}

void TestEnvDialog::controls()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(QString, arg);
    QFETCH(int, setting);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, probe);
    QFETCH(QString, effect);
    QFETCH(QString, when);

    // The order of the steps below matters: start from the row's file, queue the answers, open the
    // dialog, note the stored value, use the control like a person, then check the file and the
    // effect at the moment the row names.
    Fixture fx(ini);
    stored.replace(QLatin1String("<wave>"), fx.wave);
    effect.replace(QLatin1String("<wave>"), fx.wave);
    // Ties the table to the program's own list of settings, so a row with a wrong number, section
    // or key fails here and not later with a puzzling difference in the file.
    if (setting) {
        SettingDef def;
        QVERIFY(LookupSetting(setting, def));
        QCOMPARE(def.sSection, section);
        if (def.nKind != skFont)
            QCOMPARE(def.sKey, key);
    }
    // An answer is queued for each kind of dialog, whichever the control opens; the ones not asked
    // for stay unused.
    fx.dialogs.fonts << QFont(QStringLiteral("IPAGothic"), 14);
    fx.dialogs.colors << QColor(0x10, 0x20, 0x30);
    fx.waveAnswers << fx.wave;
    fx.boxes.answer = BoxAnswer::Yes;
    fx.open();
    // Read after the dialog is open, because showing it may itself correct and write values. A
    // difference seen later is then due to the control.
    const std::optional<QString> before = setting ? fx.stored(section, key) : std::nullopt;
    // Without this a row could pass although the control did nothing. A missing key counts as new,
    // since an empty optional differs from any string.
    if (stored != QLatin1String("-"))
        QVERIFY2(before != stored, "the fixture must make the row's value new");
    // For effects that come later, makes sure the effect is not there beforehand; otherwise the
    // final comparison would prove nothing.
    if (when != QLatin1String("now"))
        QVERIFY2(probe == QLatin1String("-") || ::probe(fx, probe) != effect, "the effect shows too early");

    QWidget *w = fx.env->findChild<QWidget *>(control);
    QVERIFY2(w, qPrintable(control));
    if (action == QLatin1String("click")) {
        qobject_cast<QAbstractButton *>(w)->click();
    } else if (action == QLatin1String("check") || action == QLatin1String("uncheck")) {
        auto *b = qobject_cast<QAbstractButton *>(w);
        // The control must start in the opposite state: unticked for "check", ticked for
        // "uncheck". A changed default shows up here, as does a starting file that does not fit
        // the row.
        QCOMPARE(b->isChecked(), action != QLatin1String("check"));
        // click() sends both clicked and toggled, as a user's click does, while setChecked() sends
        // no clicked. The check boxes are thus also shown to react when their state is changed by
        // code.
        if (qobject_cast<QRadioButton *>(b))
            b->click();
        else
            b->setChecked(action == QLatin1String("check"));
    } else if (action == QLatin1String("value")) {
        // Typed, not set with setValue(), so the box's own range check and parsing take part.
        // selectAll() makes the keys replace the old number; without it, 3 typed into a box
        // showing 5 could give 53 or be refused.
        auto *s = qobject_cast<QSpinBox *>(w);
        s->setFocus();
        s->selectAll();
        QTest::keyClicks(s, arg);
    } else if (action == QLatin1String("index")) {
        qobject_cast<QComboBox *>(w)->setCurrentIndex(arg.toInt());
    } else if (action == QLatin1String("text")) {
        auto *e = qobject_cast<QLineEdit *>(w);
        e->setFocus();
        e->selectAll();
        // Characters such as ＝ have no key code that keyClicks() could send, so each goes in as
        // the text of an unknown key. The line edit takes it like typing and reports it as an
        // edit, which setText() would not.
        for (const QChar ch : arg)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // These two are typed into freely and written when the dialog closes. For them the file must
    // still hold the old value now; the other stored rows must be in the file already.
    const bool bStoredOnClose = control == QLatin1String("txtShowCount") || control == QLatin1String("txtSepa");
    if (stored == QLatin1String("-")) {
        // The file has to be as it was before. Without a setting, both sides are empty and the
        // comparison holds by itself.
        QCOMPARE(setting ? fx.stored(section, key) : std::nullopt, before);
    } else if (bStoredOnClose) {
        QCOMPARE(fx.stored(section, key), before);
    } else {
        QCOMPARE(fx.stored(section, key), std::optional<QString>(stored));
    }
    // The dialog is still open here, which is the point of "now". These rows end without closing
    // it, and the Fixture takes it down.
    if (when == QLatin1String("now")) {
        QCOMPARE(::probe(fx, probe), effect);
        return;
    }
    fx.close();
    // Asked again after closing: for the two late fields this is the first time the value must be
    // there, and for the rest closing must not have undone it.
    if (stored != QLatin1String("-"))
        QCOMPARE(fx.stored(section, key), std::optional<QString>(stored));
    // Closing the dialog must not be enough for these. After the rebuild the effect can come only
    // from what the first run stored.
    if (when == QLatin1String("start")) {
        QVERIFY(probe == QLatin1String("-") || ::probe(fx, probe) != effect);
        fx.restartProgram();
    }
    QCOMPARE(::probe(fx, probe), effect);
}

// Every control a person can use is in the table above or in the short list of controls without a
// setting of their own.
void TestEnvDialog::everyControlIsAccountedFor()
{
    Fixture fx;
    // Starts with the controls that have tests of their own and adds the name of each row's
    // control; whatever is found in the dialog must be in this set.
    QSet<QString> known(kNoSetting.begin(), kNoSetting.end());
    for (const Row &r : controlRows())
        known << r.control;
    QStringList missing;
    int n = 0;
    // Searches at any depth, so it also meets the widgets Qt builds inside its own controls; those
    // are sorted out by their parent below.
    for (QWidget *w : fx.env->findChildren<QWidget *>()) {
        const bool bInteractive = qobject_cast<QAbstractButton *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                                  || qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w);
        if (!bInteractive)
            continue;
        // The parts of a spin box, a drop-down list and the page tabs belong to them.
        QWidget *p = w->parentWidget();
        // Without this the line edit inside each spin box and the scroll buttons of the tab bar
        // would be reported as missing.
        if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QTabBar *>(p))
            continue;
        ++n;
        // A control without an object name cannot be in the table, so it is reported by its class
        // name to give some hint of what to look for.
        if (!known.contains(w->objectName()))
            missing << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    // Guards against an empty pass: if the search found few controls or none, nothing would be
    // missing and the test would say nothing.
    QVERIFY(n >= 80);
}

// Stored values outside what the controls allow: shown corrected and written back at once, even
// when the control already shows the corrected value from an earlier showing (Qt sends no change
// signal then); drop-down lists show nothing and never write back.
void TestEnvDialog::loadCorrections_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("hand");      // written into the file between two showings
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");     // the control's value, ticked state or item index
    QTest::addColumn<QString>("stored");    // what the file holds after the second showing
    // A corrected number is not simply the nearest allowed one. Month 13 becomes 1, not 12, and
    // the minimum of 9 goes back to 3, so each row spells out the value it expects.
    QTest::newRow("week-number minimum 9") << "WeekNo" << "Min" << "9" << "spinWeekNo" << "3" << "3";
    QTest::newRow("week start month 13") << "WeekNo" << "Month" << "13" << "spinWeekNoMonth" << "1" << "1";
    QTest::newRow("week start day 0") << "WeekNo" << "Day" << "0" << "spinWeekNoDay" << "1" << "1";
    QTest::newRow("offset X 11") << "CalendarOffset" << "X" << "11" << "spinOffsetX" << "5" << "5";
    QTest::newRow("offset Y -1") << "CalendarOffset" << "Y" << "-1" << "spinOffsetY" << "2" << "2";
    QTest::newRow("alarm 500") << "Alarm" << "Time" << "500" << "spinAlarm" << "360" << "360";
    // For most on/off settings a number other than 0 and 1 counts as off: the box is cleared and 0
    // is written back.
    QTest::newRow("past-day cross 7") << "CalendarMark" << "PastDay" << "7" << "CheckBox1" << "0" << "0";
    QTest::newRow("week numbers 2") << "WeekNo" << "Show" << "2" << "chkShowWeekNo" << "0" << "0";
    // This setting runs the other way round: 0 in the file means the box is ticked. A stored 5
    // therefore ends up as a ticked box and a 0.
    QTest::newRow("start-up balloon 5") << "Schedule" << "BalloonHint" << "5" << "chkBallonHint" << "1" << "0";
    QTest::newRow("animation 5 means none") << "Zetto" << "Animation" << "5" << "chkAnimation" << "1" << "1";
    QTest::newRow("break after 3") << "Separation" << "After" << "3" << "chkSepaAfter" << "0" << "0";
    // A radio pair again: the wrong value selects the button that stands for 0, so the button
    // reads as ticked while the file gets 0.
    QTest::newRow("own week start 2") << "WeekNo" << "Ex" << "2" << "rdoWeekNo" << "1" << "0";
    QTest::newRow("kanji months 4") << "CalendarMonth" << "Name" << "4" << "rdoMonth02" << "1" << "0";
    // Lists leave the file alone, whatever they show: 3 gives no selected item (-1) and 9 gives
    // the first item (0), yet both numbers stay stored.
    QTest::newRow("gradation 3 kept") << "Calendar" << "GradationType" << "3" << "cmbGradation" << "-1" << "3";
    QTest::newRow("gradation 9 kept") << "Calendar" << "GradationType" << "9" << "cmbGradation" << "0" << "9";
    QTest::newRow("hand-written date format") << "Format" << "Date" << "yyyy-mm-dd" << "cmbDate" << "-1"
                                              << "yyyy-mm-dd";
}

void TestEnvDialog::loadCorrections()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, hand);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    Fixture fx;
    // The first showing brings the controls to their good values. That sets up the hard case: at
    // the second showing the corrected value equals what the control already shows, so no change
    // signal can do the writing back.
    fx.open();
    fx.close();
    // Into the file as a hand edit would put it (the store writes the text as given).
    int nSetting = 0;
    SettingDef def;
    // Finds the setting's number from its section and key. The loop stops at the first match, so
    // def still describes that setting afterwards, and the choice of writer below depends on it.
    for (int n = 1; n <= 453 && !nSetting; ++n)
        if (LookupSetting(n, def) && def.sSection == section && def.sKey == key)
            nSetting = n;
    QVERIFY(nSetting);
    if (def.nKind == skString)
        WriteSettingString(nSetting, hand);
    else
        WriteSettingInteger(nSetting, hand.toInt());
    // Makes sure the bad value really reached the disk. If the store had corrected it on the way,
    // the second showing would have had nothing to do.
    QCOMPARE(fx.stored(section, key), std::optional<QString>(hand));
    fx.open();
    QWidget *w = fx.env->findChild<QWidget *>(control);
    QVERIFY(w);
    QString value;
    // One reading for each kind of control: the number, the tick or the item's position. A control
    // of another class leaves value empty, which matches no row.
    if (auto *s = qobject_cast<QSpinBox *>(w))
        value = QString::number(s->value());
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        value = flag(b->isChecked());
    else if (auto *c = qobject_cast<QComboBox *>(w))
        value = QString::number(c->currentIndex());
    QCOMPARE(value, shown);
    // Checked with the dialog still open: the correction is written while loading, not when
    // closing.
    QCOMPARE(fx.stored(section, key), std::optional<QString>(stored));
}

// A format the lists do not have stays in use and is previewed until the user picks an item.
void TestEnvDialog::handWrittenFormatStaysInUse()
{
    Fixture fx(QByteArray("[Format]\r\nDate=yyyy-mm-dd\r\n"));
    fx.open();
    // -1 means that no item is selected. The preview and the global must still follow the file's
    // format, so neither may be taken from the list's current text.
    QCOMPARE(fx.child<QComboBox>(QStringLiteral("cmbDate"))->currentIndex(), -1);
    QCOMPARE(fx.child<QLabel>(QStringLiteral("lblDate"))->text(), QStringLiteral("2024-05-15"));
    QCOMPARE(gsFormatDate, QStringLiteral("yyyy-mm-dd"));
    fx.close();
    // Closing must not replace the hand-written format with an item of the list or with an empty
    // text.
    QCOMPARE(fx.stored(QStringLiteral("Format"), QStringLiteral("Date")), std::optional<QString>(u"yyyy-mm-dd"_qs));
}

// 年月の背景色: Yes chooses a colour and turns the background on, No turns it off without a colour
// dialog, Cancel changes nothing; a cancelled colour dialog changes nothing either.
void TestEnvDialog::monthBackground_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("colourChosen");
    QTest::addColumn<int>("colourDialogs");
    QTest::addColumn<QString>("show");   // REG_CalendarBackManthShow on disk
    QTest::addColumn<QString>("fill");   // REG_CalendarColorFillMonth on disk
    QTest::addColumn<bool>("frame");     // the calendar's FrameMonth
    const QByteArray off("[Calendar]\r\nBackManthShow=0\r\n");
    const QByteArray on("[Calendar]\r\nBackManthShow=1\r\n");
    // Each row starts from the state its answer has to change or keep: off for Yes, on for No and
    // Cancel. An empty fill means that no colour was stored. The "no" and "cancel" rows have a
    // colour waiting, so a dialog opened by mistake would also store it.
    QTest::newRow("yes") << off << int(BoxAnswer::Yes) << true << 1 << "1" << kChosenColor << true;
    QTest::newRow("yes, colour cancelled") << off << int(BoxAnswer::Yes) << false << 1 << "0" << "" << false;
    QTest::newRow("no") << on << int(BoxAnswer::No) << true << 0 << "0" << "" << false;
    QTest::newRow("cancel") << on << int(BoxAnswer::Cancel) << true << 0 << "1" << "" << true;
}

void TestEnvDialog::monthBackground()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, answer);
    QFETCH(bool, colourChosen);
    QFETCH(int, colourDialogs);
    QFETCH(QString, show);
    QFETCH(QString, fill);
    QFETCH(bool, frame);
    Fixture fx(ini);
    fx.open();
    // Queued as the single answer to the single question this button asks.
    fx.boxes.answers << BoxAnswer(answer);
    if (colourChosen)
        fx.dialogs.colors << QColor(0x10, 0x20, 0x30);
    fx.child<QPushButton>(QStringLiteral("cmdColor01"))->click();
    // value(0) gives an empty text if no box was shown, so a missing question fails the comparison
    // instead of reading past the end of the list.
    QCOMPARE(fx.boxes.shown.value(0), MonthBackgroundQuestion());
    QCOMPARE(fx.boxes.buttons.value(0), BoxButtons::YesNoCancel);
    QCOMPARE(fx.dialogs.colorAsked, colourDialogs);
    QCOMPARE(fx.stored(QStringLiteral("Calendar"), QStringLiteral("BackManthShow")), std::optional<QString>(show));
    // A missing key is treated as empty here, because the rows that choose no colour expect that
    // nothing was written.
    QCOMPARE(fx.stored(QStringLiteral("CalendarColor"), QStringLiteral("FillMonth")).value_or(QString()), fill);
    QCOMPARE(fx.calendar()->FrameMonth(), frame);
}

// The font dialogs know no colour: the stored text colour stays with the font that is chosen.
void TestEnvDialog::fontsKeepTheirColour()
{
    // The colours are decimal with red in the low byte: 255 is pure red, 32768 (0x008000) a green
    // of 128, and 16711680 (0xFF0000) pure blue. Three different values show whether one font's
    // colour ends up with another.
    Fixture fx(QByteArray("[FontCalendar]\r\nColor=255\r\nName=IPAGothic\r\nSize=9\r\nStyle=0\r\n"
                          "[FontRefFile]\r\nColor=32768\r\nName=IPAGothic\r\nSize=9\r\nStyle=0\r\n"
                          "[CalendarColor]\r\nMonth=16711680\r\n"));
    fx.open();
    for (const char *button : {"cmdCalendarDay", "cmdCalendarMonth", "cmdRefFont"}) {
        // One font is queued per click, since each dialog uses up one answer. Bold and size 12
        // differ from the stored plain 9, so Style and Size show that the new font was really
        // taken over.
        QFont bold(QStringLiteral("IPAGothic"), 12);
        bold.setBold(true);
        fx.dialogs.fonts << bold;
        fx.child<QPushButton>(QString::fromLatin1(button))->click();
    }
    QCOMPARE(fx.stored(QStringLiteral("FontCalendar"), QStringLiteral("Color")), std::optional<QString>(u"255"_qs));
    QCOMPARE(fx.stored(QStringLiteral("FontCalendar"), QStringLiteral("Style")), std::optional<QString>(u"1"_qs));
    QCOMPARE(fx.calendar()->FontColor(), 255);
    // The file has no [CalendarFontMonth] section at the start. The month font's colour therefore
    // has to come from Month in [CalendarColor] and be written along with the new font.
    QCOMPARE(fx.stored(QStringLiteral("CalendarFontMonth"), QStringLiteral("Color")),
             std::optional<QString>(u"16711680"_qs));
    QCOMPARE(fx.calendar()->ColorMonth(), 16711680);
    QCOMPARE(fx.stored(QStringLiteral("FontRefFile"), QStringLiteral("Color")), std::optional<QString>(u"32768"_qs));
    QCOMPARE(fx.stored(QStringLiteral("FontRefFile"), QStringLiteral("Size")), std::optional<QString>(u"12"_qs));
    // The stored 32768 seen on screen: 0x008000 splits into red 0, green 128 and blue 0.
    QCOMPARE(fx.memo->refPane()->refMemo(0)->palette().color(QPalette::Text), QColor(0, 128, 0));
}

// 「デフォルトフォントにて開く」: the font dialog starts on the dialog's own font, and the box is
// cleared afterwards even when the font dialog is cancelled.
void TestEnvDialog::referenceDefaultFont()
{
    Fixture fx(QByteArray("[FontRefFile]\r\nColor=0\r\nName=IPAGothic\r\nSize=20\r\nStyle=0\r\n"));
    fx.open();
    auto *box = fx.child<QCheckBox>(QStringLiteral("chkRefFont"));
    auto *font = fx.child<QPushButton>(QStringLiteral("cmdRefFont"));
    // No font is queued in this test, so both openings are cancelled and what counts is the font
    // each one started on: the stored size 20 first.
    font->click();
    QCOMPARE(fx.dialogs.fontShown.pointSize(), 20);
    box->setChecked(true);
    font->click();  // cancelled
    // With the box ticked the stored 20 is passed over and the dialog's own size 9 is offered.
    QCOMPARE(fx.dialogs.fontShown.pointSize(), 9);
    QVERIFY(!box->isChecked());
    // Starting on the default font is not choosing it: after the cancel the stored size must still
    // be 20.
    QCOMPARE(fx.stored(QStringLiteral("FontRefFile"), QStringLiteral("Size")), std::optional<QString>(u"20"_qs));
}

// "...": the dialog starts on the field's file when it exists; cancelling keeps that file, or
// clears the setting when the file is gone.
void TestEnvDialog::waveFileButtons()
{
    Fixture fx;
    const QString gone = fx.path(QStringLiteral("gone.wav"));
    // Written straight to the store before the dialog is shown, so the fields load one file that
    // exists and one that does not.
    WriteSettingString(REG_SoundAlarm, fx.wave);
    WriteSettingString(REG_SoundSchedule2, gone);
    fx.open();
    fx.child<QPushButton>(QStringLiteral("cmdRefWav11"))->click();  // cancelled
    QCOMPARE(fx.waveAsked.value(0), QStringLiteral("警告（アラーム）のWaveファイルを指定|") + fx.wave);
    QCOMPARE(fx.stored(QStringLiteral("Sound"), QStringLiteral("Alarm")), std::optional<QString>(fx.wave));
    fx.child<QPushButton>(QStringLiteral("cmdRefWav22"))->click();  // cancelled
    // Nothing after the "|": a file that no longer exists is not offered as the starting name.
    QCOMPARE(fx.waveAsked.value(1), QStringLiteral("予定時刻（パターン２）Waveファイルを指定|"));
    // An empty string, not a missing key: the setting is cleared in place, and the field is
    // emptied with it.
    QCOMPARE(fx.stored(QStringLiteral("Sound"), QStringLiteral("Schedule2")), std::optional<QString>(QString()));
    QCOMPARE(fx.child<QLineEdit>(QStringLiteral("txtWav22"))->text(), QString());
}

// "再生": nothing for an empty field, the file played for an existing one, a box for a missing one.
void TestEnvDialog::playButtons()
{
    Fixture fx;
    const QString gone = fx.path(QStringLiteral("gone.wav"));
    WriteSettingString(REG_SoundTodayON, fx.wave);
    WriteSettingString(REG_SoundBalloonHint, gone);
    fx.open();
    // No sound is stored for this field, so the button must stay silent in both senses, without
    // playback and without a box.
    fx.child<QPushButton>(QStringLiteral("cmdPlayWav02"))->click();
    QVERIFY(fx.sounds.played.isEmpty());
    QVERIFY(fx.boxes.shown.isEmpty());
    fx.child<QPushButton>(QStringLiteral("cmdPlayWav01"))->click();
    QCOMPARE(fx.sounds.played, QStringList{fx.wave});
    fx.child<QPushButton>(QStringLiteral("cmdPlayWav41"))->click();
    // The box names the missing path so that the user can see which file is meant. Nothing is
    // played for it, which the count of two at the end confirms.
    QCOMPARE(fx.boxes.shown, QStringList{QStringLiteral("ファイルがありません\r\n") + gone});
    QCOMPARE(fx.boxes.buttons.value(0), BoxButtons::Ok);
    // A path typed over a file is what plays.
    auto *alarm = fx.child<QLineEdit>(QStringLiteral("txtWav11"));
    // The path is not stored by this, so if the button plays it, it must have read the field and
    // not the setting.
    alarm->setText(fx.wave);
    fx.child<QPushButton>(QStringLiteral("cmdPlayWav11"))->click();
    QCOMPARE(fx.sounds.played.size(), 2);
}

// Pattern 3 plays its file until the dialog is shown again; then pattern 1 is selected and the
// stored files play again.
void TestEnvDialog::schedulePatternHoldsUntilNextShowing()
{
    Fixture fx;
    WriteSettingString(REG_SoundSchedule1, QStringLiteral("/one.wav"));
    WriteSettingString(REG_SoundSchedule3, QStringLiteral("/three.wav"));
    fx.open();
    // The first pattern is selected on each showing, whatever was chosen before.
    QVERIFY(fx.child<QRadioButton>(QStringLiteral("rdoWav21"))->isChecked());
    fx.child<QRadioButton>(QStringLiteral("rdoWav23"))->click();
    QCOMPARE(fx.memo->reminders().reminderSounds().FileFor(ReminderSound::Schedule), QStringLiteral("/three.wav"));
    // The dialog's own answer and the one the reminder loop gets must agree, as the loop's sounds
    // follow the dialog's fields.
    QCOMPARE(fx.env->GetSoundFileNameSchedule(), QStringLiteral("/three.wav"));
    auto *alarm = fx.child<QLineEdit>(QStringLiteral("txtWav11"));
    alarm->selectAll();
    QTest::keyClicks(alarm, "/typed.wav");
    fx.close();
    // Closing hides the dialog but keeps it alive, so the chosen pattern and the typed path stay
    // in force although neither was stored.
    QCOMPARE(fx.memo->reminders().reminderSounds().FileFor(ReminderSound::Schedule), QStringLiteral("/three.wav"));
    QCOMPARE(fx.memo->reminders().reminderSounds().FileFor(ReminderSound::Alarm), QStringLiteral("/typed.wav"));
    fx.open();
    QVERIFY(fx.child<QRadioButton>(QStringLiteral("rdoWav21"))->isChecked());
    // Showing again loads everything from the settings: the pattern is back to 1, and the alarm,
    // for which no file was ever stored, is empty in the loop as well as in the field.
    QCOMPARE(fx.memo->reminders().reminderSounds().FileFor(ReminderSound::Schedule), QStringLiteral("/one.wav"));
    QCOMPARE(fx.memo->reminders().reminderSounds().FileFor(ReminderSound::Alarm), QString());
    QCOMPARE(alarm->text(), QString());
}

// Built, never shown: the sound fields hold the stored files, and nothing was written.
void TestEnvDialog::soundFieldsFromCreation()
{
    Fixture fx(QByteArray("[Sound]\r\nAlarm=/alarm.wav\r\n"));
    const QByteArray before = [&] {
        QFile f(fx.path(QStringLiteral("zetto.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QCOMPARE(fx.child<QLineEdit>(QStringLiteral("txtWav11"))->text(), QStringLiteral("/alarm.wav"));
    // The reminder loop gets its files through the dialog's fields, and an alarm can be due before
    // anyone opens the settings. The fields must therefore be filled when the dialog is built, not
    // at its first showing.
    QCOMPARE(fx.memo->reminders().reminderSounds().FileFor(ReminderSound::Alarm), QStringLiteral("/alarm.wav"));
    QFile f(fx.path(QStringLiteral("zetto.ini")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// Start-up registers the hot key; building and showing the dialog registers nothing more, a kind
// chosen there registers its key once.
void TestEnvDialog::hotKeyNotRegisteredByTheDialog()
{
    Fixture fx;
    // The one registration made in startProgram(), with the dialog already built. Any further
    // entry would come from the dialog.
    QCOMPARE(fx.keys.calls, QStringList{QStringLiteral("Pause")});
    fx.open();
    fx.close();
    fx.open();
    QCOMPARE(fx.keys.calls, QStringList{QStringLiteral("Pause")});
    auto *seconds = fx.child<QSpinBox>(QStringLiteral("txtPause"));
    // The number of seconds has no use with the default kind, so the box is locked until a kind
    // that needs it is chosen, as the last check of this test shows.
    QVERIFY(!seconds->isEnabled());
    fx.child<QRadioButton>(QStringLiteral("rdoPause3Shift"))->click();
    // The old key is released before the new one is registered, and each happens once. A radio
    // group reports both the button going off and the one going on, so handling both would show up
    // here as extra calls.
    QCOMPARE(fx.keys.calls, (QStringList{QStringLiteral("Pause"), QStringLiteral("release"), QStringLiteral("Shift")}));
    QVERIFY(seconds->isEnabled());
}

// Tab 6 of 7 says backups are not available until the backup page is given; then it holds it.
void TestEnvDialog::backUpPage()
{
    Fixture fx;
    QTabWidget *pages = fx.env->pages();
    QCOMPARE(pages->count(), 7);
    const QStringList captions{QStringLiteral("メモ"), QStringLiteral("参照ファイル"), QStringLiteral("カレンダー"),
                               QStringLiteral("予定"), QStringLiteral("バルーンヒント"),
                               QStringLiteral("データ・バックアップ"), QStringLiteral("バージョン情報")};
    for (int i = 0; i < pages->count(); ++i)
        QCOMPARE(pages->tabText(i), captions.at(i));
    // Pages count from 0, so index 5 is the sixth tab.
    auto *missing = pages->widget(5)->findChild<QLabel *>();
    QVERIFY(missing && !missing->text().isEmpty());
    // QPointer turns null when the widget is deleted, which lets the last line test ownership
    // without touching freed memory.
    QPointer<QWidget> page = new QWidget;
    page->setObjectName(QStringLiteral("backUpPage"));
    fx.env->setBackUpPage(page);
    QCOMPARE(page->parentWidget(), pages->widget(5));
    // The notice has to be gone from the page when the call returns, not merely hidden behind the
    // new page.
    QVERIFY(pages->widget(5)->findChildren<QLabel *>().isEmpty());
    // Just the dialog is destroyed; the main window lives on. The Fixture's destructor copes with
    // the empty pointer.
    fx.env.reset();
    QVERIFY(page.isNull());  // owned by the dialog
}

// バージョン情報: "Ver." and four parts; the maker's page opens through the URL seam and the dialog
// closes.
void TestEnvDialog::versionPage()
{
    Fixture fx;
    fx.open();
    QCOMPARE(fx.child<QLabel>(QStringLiteral("lblVer"))->text(), VersionText());
    auto *hp = fx.child<QPushButton>(QStringLiteral("cmdHP"));
    // The button's caption is the address itself, so the text shown and the page opened are held
    // to the same source.
    QCOMPARE(hp->text(), MakerPageUrl());
    hp->click();
    QCOMPARE(fx.urls.opened, QStringList{MakerPageUrl()});
    // The dialog closes itself here; the test does not press the close button.
    QVERIFY(!fx.env->isVisible());
}

// The autostart box shows the entry as the session sees it, writes or removes it when ticked or
// cleared, and says a failure once, the box back on what the session does.
void TestEnvDialog::autoStart_data()
{
    QTest::addColumn<QByteArray>("entryBefore");  // "-": none; "folder blocked": a file in its folder's place
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("shown");              // the box on opening
    QTest::addColumn<QString>("storedOnOpen");    // AutoStart= after opening ("-": absent)
    QTest::addColumn<bool>("entryAfter");         // the session starts Zetto after the click
    QTest::addColumn<QString>("stored");          // AutoStart= after the click
    QTest::addColumn<int>("warnings");

    // An entry that starts Zetto by its plain name. autoStart() compares the Exec line with the
    // full path of the running program, so an entry that was rewritten can be told from this one.
    const QByteArray ours = "[Desktop Entry]\nType=Application\nName=Zetto\nExec=zetto\n";
    const QByteArray none;
    const QByteArray storedOn("[Zetto]\r\nAutoStart=1\r\n");
    QTest::newRow("off, ticked") << QByteArray("-") << none << false << "-" << true << "1" << 0;
    // The entry decides, not the setting: with an entry and no stored value, opening the dialog
    // ticks the box and stores 1. The next row is the reverse, where a stored 1 without an entry
    // becomes 0.
    QTest::newRow("on, cleared") << ours << none << true << "1" << false << "0" << 0;
    QTest::newRow("setting says on, no entry: cleared on opening, ticked")
        << QByteArray("-") << storedOn << false << "0" << true << "1" << 0;
    // The file is there but the desktop has switched it off, so it counts as not starting. Ticking
    // the box must then write an entry that is active again.
    QTest::newRow("switched off by the desktop, ticked")
        << ours + "X-GNOME-Autostart-enabled=false\n" << storedOn << false << "0" << true << "1" << 0;
    // The click cannot succeed here: the box falls back to unticked, AutoStart stays absent from
    // the file, and one warning is shown.
    QTest::newRow("folder cannot be made") << QByteArray("folder blocked") << none << false << "-" << false << "-"
                                           << 1;
}

void TestEnvDialog::autoStart()
{
    QFETCH(QByteArray, entryBefore);
    QFETCH(QByteArray, ini);
    QFETCH(bool, shown);
    QFETCH(QString, storedOnOpen);
    QFETCH(bool, entryAfter);
    QFETCH(QString, stored);
    QFETCH(int, warnings);
    // The program is started before the entry is put in place below, so the box can be right only
    // if the dialog looks at the disk when it is shown.
    Fixture fx(ini);
    const QString config = fx.path(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config));
    if (entryBefore == "folder blocked") {
        // A plain file under the folder's name: the folder can then neither be created nor be
        // used, whatever rights the test runs with.
        QVERIFY(writeFileAtomic(config + QStringLiteral("/autostart"), "a file, not a folder"));
    } else if (entryBefore != "-") {
        QVERIFY(QDir().mkpath(config + QStringLiteral("/autostart")));
        QVERIFY(writeFileAtomic(fx.autoStartEntry(), entryBefore));
    }
    const auto onDisk = [&fx] {
        return fx.stored(QStringLiteral("Zetto"), QStringLiteral("AutoStart")).value_or(QStringLiteral("-"));
    };
    fx.open();
    auto *box = fx.child<QCheckBox>(QStringLiteral("chkAutoStart"));
    QVERIFY(box);
    QCOMPARE(box->isChecked(), shown);
    QCOMPARE(onDisk(), storedOnOpen);
    // Showing again writes nothing: the entry a desktop tool switched off stays as it left it.
    const QByteArray entryOnOpen = readFileBytes(fx.autoStartEntry());
    // Opening has already brought the stored setting into line. A second showing must not go the
    // other way and rewrite or remove the entry to match the setting.
    fx.close();
    fx.open();
    QCOMPARE(readFileBytes(fx.autoStartEntry()), entryOnOpen);

    box->click();
    // For the blocked folder this is where the box must have gone back by itself, since entryAfter
    // is false there although the box was just ticked.
    QCOMPARE(box->isChecked(), entryAfter);
    QCOMPARE(autostartEnabled(), entryAfter);
    // The Exec line must name the running program, here the test itself. The line breaks on both
    // sides make sure the whole line matches and not just its beginning.
    if (entryAfter)
        QVERIFY(readFileBytes(fx.autoStartEntry())
                    .contains("\nExec=" + QCoreApplication::applicationFilePath().toUtf8() + '\n'));
    else
        QVERIFY(!QFileInfo(fx.autoStartEntry()).isFile());
    QCOMPARE(onDisk(), stored);
    QCOMPARE(fx.boxes.shown.size(), warnings);
    // first() may not be called on an empty list, so the box is looked at only in the row that
    // expects one. Its text has to name the folder that caused the trouble.
    if (warnings) {
        QCOMPARE(fx.boxes.icons.first(), BoxIcon::Warning);
        QVERIFY(fx.boxes.shown.first().contains(config));
    }
    QCOMPARE(fx.trayAutoStart(), entryAfter);
}

// Whichever of the tray menu and the box changed it last, both show the same, the dialog open.
void TestEnvDialog::autoStartFollowsTheTray()
{
    Fixture fx;
    fx.open();
    auto *box = fx.child<QCheckBox>(QStringLiteral("chkAutoStart"));
    QAction *item = fx.memo->tray()->actionAutoStart();
    QVERIFY(!box->isChecked());
    // A user's click on the item comes after the menu has opened, so the signal goes first: it
    // brings the tick up to date, and trigger() then flips it.
    emit fx.memo->tray()->trayMenu()->aboutToShow();
    item->trigger();
    QVERIFY(autostartEnabled());
    // The dialog is open all the time and is not shown again, so the box has to be told of the
    // change made in the tray.
    QVERIFY(box->isChecked());
    box->click();
    QVERIFY(!autostartEnabled());
    QVERIFY(!fx.trayAutoStart());
    // A second round through the tray after the box has changed the state, so that an item still
    // holding its old tick would switch the wrong way.
    emit fx.memo->tray()->trayMenu()->aboutToShow();
    item->trigger();
    QVERIFY(box->isChecked());
    QCOMPARE(fx.stored(QStringLiteral("Zetto"), QStringLiteral("AutoStart")), std::optional<QString>(u"1"_qs));
    // Each of the three switches worked, so no failure may have been reported.
    QVERIFY(fx.boxes.shown.isEmpty());
}

// Supplies main() with an application object and runs the slots of the class. Because a class with
// Q_OBJECT is defined in this source file, moc's output has to be included below it.
QTEST_MAIN(TestEnvDialog)
#include "test_envdialog.moc"
