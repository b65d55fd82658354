// The program object: start-up builds the main window alone and loads the daily balloon messages,
// which are looked up from then on whether or not their list was ever opened; the list, built on
// first use, shows and edits that same table.
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "TempDataFolder.h"
#include "app/Globals.h"
#include "app/QtTranslations.h"
#include "app/ZTApplication.h"
#include "backup/BackUpClock.h"
#include "backup/ZTBackUpMemo.h"
#include "memo/ZTMain.h"
#include "settings_dialog/ZTEnv.h"
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include "balloon/BalloonFiles.h"
#include "balloon/BalloonHintBook.h"
#include "backup/ZTBackUpInfo.h"
#include "backup/ZTBackUpMemo.h"
#include "balloon/ZTBalloonHint.h"
#include "balloon/ZTBalloonHintList.h"
#include "holiday/ZTHoliday.h"
#include "holiday/ZTHolidayList.h"
#include "memo/ZTSearch.h"
#include "runtime/ZTDateTime.h"
#include "runtime/ZTTerm.h"
#include "schedule/ZTSchedule.h"
#include "schedule/ZTScheduleList.h"
#include "settings_dialog/ZTEnv.h"
#include "fakes/FakeNotifier.h"
#include "memo/ZTMain.h"
#include "memo/ZTMainShared.h"
#include "memo/ZTMainTray.h"
#include "platform/TextCodec.h"

using namespace zt;

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void balloonMessagesLoadedAtStartUp();
    void backUpsFromStartUp_data();
    void backUpsFromStartUp();
    void restoreFromTheDialogSurvivesARestart();
    void startUpProblemsSaidOnce_data();
    void startUpProblemsSaidOnce();
    void windowsShowTheirOwnCaption();
    void standardDialogsSpeakJapanese_data();
    void standardDialogsSpeakJapanese();
};

namespace {

QList<QMessageBox *> shownBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

void closeShownBoxes()
{
    for (QMessageBox *box : shownBoxes())
        box->done(QMessageBox::Ok);
    QCoreApplication::processEvents();
}

}  // namespace

void TestApplication::restoreFromTheDialogSurvivesARestart()
{
    TempDataFolder folder;
    const QByteArray original = encodeText(QStringLiteral("大事なメモ\r\n"), TextEncoding::Cp932);
    {
        QFile f(folder.path(QStringLiteral("zetto.zte")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    auto program = std::make_unique<ZettoApplication>();  // backs up at start (none yet)
    // A bad edit, not saved yet.
    TMemoEdit *edit = program->memo().memo(0);
    edit->ensureFilled();
    edit->selectAll();
    edit->insertPlainText(QStringLiteral("消してしまった"));

    TfrmBackUpMemo &restore = program->backUpMemoWindow();
    restore.show();
    QCOMPARE(restore.lstBackUpDir->item(0)->text(), QStringLiteral("20240515_120000"));
    QCOMPARE(restore.upperText(), QStringLiteral("大事なメモ\n"));
    QCOMPARE(restore.lowerText(), QStringLiteral("消してしまった"));
    restore.ToolButton2Click();
    restore.cmdUpdate->click();
    QCOMPARE(test::readRaw(folder.path(QStringLiteral("zetto.zte"))), original);
    QCOMPARE(edit->memoText(), QStringLiteral("大事なメモ\n"));
    restore.cmdClose->click();  // nothing left to ask
    QVERIFY(!restore.isVisible());
    // The bad edit itself is kept in the safety copy taken before the overwrite.
    QCOMPARE(decodeText(test::readRaw(folder.path(QStringLiteral("BackUp/20240515_120000_Zetto/zetto.zte")))).text,
             QStringLiteral("消してしまった"));

    program.reset();
    program = std::make_unique<ZettoApplication>();
    QCOMPARE(program->memo().store().text(0), QStringLiteral("大事なメモ\n"));
    QCOMPARE(test::readRaw(folder.path(QStringLiteral("zetto.zte"))), original);
}

void TestApplication::backUpsFromStartUp_data()
{
    QTest::addColumn<QString>("newest");   // the newest automatic backup before the start
    QTest::addColumn<bool>("madeAtStart");
    // "Now" is Wednesday 2024-05-15 12:00; the default schedule is Mondays at 12:00.
    QTest::newRow("none yet") << QString() << true;
    QTest::newRow("last Saturday's: Monday's was missed") << QStringLiteral("20240511_120000") << true;
    QTest::newRow("this Monday's") << QStringLiteral("20240513_123000") << false;
}

void TestApplication::backUpsFromStartUp()
{
    QFETCH(QString, newest);
    QFETCH(bool, madeAtStart);
    TempDataFolder folder;
    const QByteArray memo = encodeText(QStringLiteral("買い物\r\n"), TextEncoding::Cp932);
    {
        QFile f(folder.path(QStringLiteral("zetto.zte")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(memo);
    }
    const QString root = folder.path(QStringLiteral("BackUp"));
    if (!newest.isEmpty())
        QVERIFY(QDir().mkpath(root + u'/' + newest));

    auto program = std::make_unique<ZettoApplication>();
    const QString made = root + QStringLiteral("/20240515_120000");
    QCOMPARE(QFileInfo(made).isDir(), madeAtStart);
    QCOMPARE(program->builtWindowCount(), 0);
    if (madeAtStart)
        QCOMPARE(test::readRaw(made + QStringLiteral("/zetto.zte")), memo);

    // Typing not saved yet: the restore dialog starts from it, and an on-demand backup holds it.
    TMemoEdit *edit = program->memo().memo(0);
    edit->ensureFilled();
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(QStringLiteral("卵"));
    TfrmBackUpMemo &restore = program->backUpMemoWindow();
    restore.show();
    QCOMPARE(restore.lowerText(), QStringLiteral("買い物\n卵"));
    restore.hide();
    const BackUpResult r = program->backUpClock().BackUpNow();
    QVERIFY(r.ok());
    QCOMPARE(decodeText(test::readRaw(r.folder + QStringLiteral("/zetto.zte"))).text, QStringLiteral("買い物\r\n卵"));
    QCOMPARE(test::readRaw(folder.path(QStringLiteral("zetto.zte"))), memo);

    // The settings dialog carries the backup page.
    TfrmEnv &env = program->settingsDialog();
    QCOMPARE(env.pages()->tabText(5), QStringLiteral("データ・バックアップ"));
    QVERIFY(env.pages()->widget(5)->findChild<QListWidget *>());
}

void TestApplication::balloonMessagesLoadedAtStartUp()
{
    TempDataFolder folder;
    {
        QFile f(folder.path(QStringLiteral("BalloonHint.dat")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(encodeText(QStringLiteral("1,1201,お茶の時間\r\n/ メモ\r\n0,0900,朝礼\r\n"), TextEncoding::Cp932));
    }
    WriteSettingString(REG_BalloonHintHHNN, QStringLiteral("h時n分"));

    auto program_ = std::make_unique<ZettoApplication>();
    ZettoApplication &program = *program_;
    QCOMPARE(program.builtWindowCount(), 0);
    QCOMPARE(program.balloonHints().ShowBalloonHint(12, 1), QStringLiteral("お茶の時間"));
    QCOMPARE(program.balloonHints().DueAt(QStringLiteral("12:01"))->sHHNN, QStringLiteral("12時1分"));
    QCOMPARE(program.balloonHints().ShowBalloonHint(9, 0), QString());

    // A change of the time format before the list was ever opened.
    gsFormatHHNN = QStringLiteral("hh時nn分");
    program.BalloonHintFormatChanged();
    QCOMPARE(program.builtWindowCount(), 0);
    QCOMPARE(program.balloonHints().DueAt(QStringLiteral("12:01"))->sHHNN, QStringLiteral("12時01分"));
    gsFormatHHNN = QStringLiteral("h時n分");
    program.BalloonHintFormatChanged();

    // The list shows the table the lookup reads, and follows a change of the time format.
    TfrmBalloonHintList &list = program.balloonHintList();
    QCOMPARE(program.builtWindowCount(), 1);
    QCOMPARE(list.grid()->rowCount(), 2);
    QCOMPARE(list.grid()->item(0, 1)->text(), QStringLiteral("9時0分"));
    gsFormatHHNN = QStringLiteral("hh:nn");
    program.BalloonHintFormatChanged();
    QCOMPARE(list.grid()->item(1, 1)->text(), QStringLiteral("12:01"));
    QCOMPARE(program.balloonHints().DueAt(QStringLiteral("12:01"))->sHHNN, QStringLiteral("12:01"));

    // A change still in the list when the program ends (the session ended over the open list)
    // is written at the end.
    program.balloonHints().SetEntry(-1, true, 18, 0, QStringLiteral("帰る"));
    QVERIFY(program.balloonHints().IsModified());
    program_.reset();
    QCOMPARE(decodeText(test::readRaw(folder.path(QStringLiteral("BalloonHint.dat")))).text,
             QStringLiteral("/ メモ\r\n0,0900,朝礼\r\n1,1201,お茶の時間\r\n1,1800,帰る\r\n"));
}

// Data files in the way at start-up (a folder where a file belongs): every problem is said, all in
// one box parented to the main window and in front of it, shown only after the window; or, when
// the program starts hidden, in one tray balloon.
void TestApplication::startUpProblemsSaidOnce_data()
{
    QTest::addColumn<QStringList>("folders");  // folders made where these files belong
    QTest::addColumn<bool>("hidden");          // REG_ZettoHide = 1

    const QStringList three{QStringLiteral("zetto5.zte"), QStringLiteral("Holiday.dat"), QStringLiteral("Schedule.dat")};
    QTest::newRow("shown") << three << false;
    QTest::newRow("started hidden") << three << true;
    QTest::newRow("one memo file") << QStringList{QStringLiteral("zetto.zte")} << false;
    QTest::newRow("nothing wrong") << QStringList{} << false;
}

void TestApplication::startUpProblemsSaidOnce()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, hidden);
    TempDataFolder folder(hidden ? QByteArray("[Zetto]\r\nHide=1\r\n") : QByteArray());
    for (const QString &name : folders)
        QVERIFY(QDir().mkdir(folder.path(name)));

    auto program = std::make_unique<ZettoApplication>();
    QCoreApplication::processEvents();
    // Nothing is shown while the program starts: the main window would come up over it.
    QVERIFY(shownBoxes().isEmpty());
    FakeNotifier balloons;
    program->memo().tray()->setFallbackNotifier(&balloons);
    program->memo().ShowAtStartUp();
    program->ShowStartupNotices();
    QCoreApplication::processEvents();

    // Off X11 the show/hide key cannot work, and the program says so while starting: one more.
    QStringList problems = folders;
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        problems << QStringLiteral("表示/非表示は使えません");
    // The backup missed so far is made at start, and cannot hold a file it cannot read: one more.
    if (!folders.isEmpty())
        problems << QStringLiteral("データのバックアップを完了できませんでした");
    const QList<QMessageBox *> boxes = shownBoxes();
    QString said;
    if (hidden) {
        QVERIFY(boxes.isEmpty());
        QCOMPARE(balloons.balloons.size(), problems.isEmpty() ? 0 : 1);
        said = balloons.balloons.value(0);
    } else {
        QVERIFY(balloons.balloons.isEmpty());
        QCOMPARE(boxes.size(), problems.isEmpty() ? 0 : 1);
        if (!boxes.isEmpty()) {
            QMessageBox *box = boxes.first();
            QCOMPARE(box->parentWidget(), &program->memo());
            QCOMPARE(QApplication::activeWindow(), box);
            said = box->text();
        }
    }
    for (const QString &problem : problems)
        QVERIFY2(said.contains(problem), qPrintable(problem + QStringLiteral(" not in:\n") + said));
    QCOMPARE(said.contains(QStringLiteral("起動中に %1 件の問題").arg(problems.size())), problems.size() > 1);

    // From now on a problem is told at once.
    closeShownBoxes();
    program->memo().tray()->setFallbackNotifier(nullptr);
    program.reset();
    QVERIFY(shownBoxes().isEmpty());
}

// Every window shows its own caption; Qt adds an explicitly set display name of the program after
// every title on X11 ("休日一覧 — Zetto"), so none may be set.
void TestApplication::windowsShowTheirOwnCaption()
{
    TempDataFolder folder;
    SetUpProgramIdentity(*qApp);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Zetto"));
    // The display name follows the application name only while none was set explicitly.
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    const bool displayNameSet = QGuiApplication::applicationDisplayName() != QStringLiteral("probe");
    QCoreApplication::setApplicationName(QStringLiteral("Zetto"));
    QVERIFY(!displayNameSet);

    ZettoApplication program;
    const auto built = [](auto &w) { return static_cast<QWidget *>(&w); };
    const QList<QWidget *> windows{&program.memo(),
               built(program.dateTimeWindow()),
               built(program.termDialog()),
               built(program.scheduleList()),
               built(program.scheduleEditor()),
               built(program.holidayList()),
               built(program.holidayEditor()),
               built(program.balloonHintEditor()),
               built(program.balloonHintList()),
               built(program.searchWindow()),
               built(program.backUpMemoWindow()),
               built(program.settingsDialog()),
               built(program.backUpInfoDialog())};
    QCOMPARE(program.builtWindowCount(), 12);
    for (QWidget *w : windows) {
        const QString title = w->windowTitle();
        QVERIFY2(title == QStringLiteral("Zetto")
                     || (!title.endsWith(QStringLiteral("Zetto")) && !title.contains(QStringLiteral(" — "))),
                 qPrintable(w->objectName() + QStringLiteral(": ") + title));
    }
}

// Qt's own texts are Japanese: the standard buttons of dialog button boxes (file, font and colour
// dialogs use them) and of message boxes.
void TestApplication::standardDialogsSpeakJapanese_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("save") << int(QDialogButtonBox::Save) << QStringLiteral("保存");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("キャンセル");
    QTest::newRow("open") << int(QDialogButtonBox::Open) << QStringLiteral("開く");
}

void TestApplication::standardDialogsSpeakJapanese()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    QVERIFY2(QFile::exists(qtTranslationsFolder() + QStringLiteral("/qtbase_ja.qm")),
             "Qt's Japanese catalogue is missing: install qt6-translations-l10n");
    static const bool once = (SetUpProgramIdentity(*qApp), true);
    Q_UNUSED(once);
    const auto which = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box{which};
    QVERIFY2(box.button(which)->text().startsWith(text), qPrintable(box.button(which)->text()));
    QMessageBox question(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    QVERIFY2(question.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")),
             qPrintable(question.button(QMessageBox::Yes)->text()));
}

QTEST_MAIN(TestApplication)
#include "test_application.moc"
