// The program object: start-up builds the main window alone and loads the daily balloon messages,
// which are looked up from then on whether or not their list was ever opened; the list, built on
// first use, shows and edits that same table.
#include <QTableWidget>
#include <QTest>

#include "TempDataFolder.h"
#include "app/Globals.h"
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
#include "balloon/ZTBalloonHintList.h"
#include "memo/ZTMainShared.h"
#include "platform/TextCodec.h"

using namespace zt;

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void balloonMessagesLoadedAtStartUp();
    void backUpsFromStartUp_data();
    void backUpsFromStartUp();
    void restoreFromTheDialogSurvivesARestart();
};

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
    QCOMPARE(env.pages()->tabText(0), QStringLiteral("データ・バックアップ"));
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

QTEST_MAIN(TestApplication)
#include "test_application.moc"
