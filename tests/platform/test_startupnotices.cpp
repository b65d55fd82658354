// Problems found while starting are gathered and said once: a read-only data folder is one notice
// that names the folder, not one per file; several problems share one message under a heading.
#include <QtTest>

#include "fakes/ScriptedBoxes.h"
#include "platform/AtomicFile.h"
#include "platform/StartupNotices.h"

#include <cerrno>

using namespace zt;

namespace {

// One problem as it is handed to StartupNotices::add().
struct Told {
    QString text;
    BoxIcon icon;
};

// Gives the text of a failed save without a failing disk: a result is filled in by hand with just
// the error code. This way ENOSPC and EROFS can be tried on any machine.
QString saveFailed(const QString &path, int err)
{
    WriteResult r;
    r.errorCode = err;
    return writeFailureText(path, r);
}

// What the memo store and the settings store say for each of their files in a folder they
// cannot write.
QList<Told> everyFileIn(const QString &folder, int err)
{
    // The first file has no number, so the names run from "zetto.zte" over "zetto1.zte" to
    // "zetto29.zte". With the settings file and the diary file that makes 32 problems. The diary
    // file lies three folders deeper, so matching on a file's direct parent folder would not be
    // enough to gather them.
    QList<Told> told;
    for (int i = 0; i < 30; ++i)
        told.append({saveFailed(folder + QStringLiteral("/zetto%1.zte").arg(i == 0 ? QString() : QString::number(i)), err),
                     BoxIcon::Error});
    told.append({saveFailed(folder + QStringLiteral("/zetto.ini"), err), BoxIcon::Warning});
    told.append({saveFailed(folder + QStringLiteral("/Diary/2024/05/20240515.txt"), err), BoxIcon::Warning});
    return told;
}

}  // namespace

Q_DECLARE_METATYPE(QList<Told>)
Q_DECLARE_METATYPE(zt::BoxIcon)

class TestStartupNotices : public QObject {
    Q_OBJECT

private slots:
    void oneMessage_data();
    void oneMessage();
    void boxesGatherOnlyWhatInforms();
    void folderWriteCheck();
};

// Each row gives the problems told, the folder found unwritable if there is one, and what the
// final message must and must not contain. "listed" counts notices after merging: in "failures
// elsewhere are kept" the 32 failures under the data folder become one, and with the two others
// that makes 3.
void TestStartupNotices::oneMessage_data()
{
    QTest::addColumn<QList<Told>>("told");
    QTest::addColumn<QString>("unwritable");  // a folder the check found unwritable
    QTest::addColumn<int>("why");             // and the errno of the check
    QTest::addColumn<int>("listed");          // -1: nothing to say; 1: one notice as told
    QTest::addColumn<BoxIcon>("icon");
    QTest::addColumn<QStringList>("has");
    QTest::addColumn<QStringList>("hasNot");

    const QString data = QStringLiteral("/home/hana/Zetto");
    QTest::newRow("nothing") << QList<Told>{} << QString() << 0 << -1 << BoxIcon::None << QStringList{}
                             << QStringList{};
    // A lone problem is passed on without the counting heading. Its CR LF is turned into a plain
    // LF, which is why a CR is among the forbidden strings.
    QTest::newRow("one problem, as told")
        << QList<Told>{{QStringLiteral("「zetto3.zte」を読み込めません。\r\nフォルダー: /x"), BoxIcon::Warning}}
        << QString() << 0 << 1 << BoxIcon::Warning
        << QStringList{QStringLiteral("「zetto3.zte」を読み込めません。\nフォルダー: /x")}
        << QStringList{QStringLiteral("件の問題"), QStringLiteral("\r")};
    // The detail is compared with qt_error_string() and not with fixed words, because the system's
    // text for an error depends on platform and language.
    QTest::newRow("read-only folder: one notice naming it")
        << everyFileIn(data, EACCES) << data << EACCES << 1 << BoxIcon::Error
        << QStringList{QStringLiteral("データフォルダー"), QStringLiteral("フォルダー: ") + data,
                       QStringLiteral("書き込む権限がありません"), QStringLiteral("（詳細: ") + qt_error_string(EACCES)}
        << QStringList{QStringLiteral("zetto3.zte"), QStringLiteral("zetto.ini"), QStringLiteral("件の問題")};
    QTest::newRow("read-only file system")
        << everyFileIn(data, EROFS) << data << EROFS << 1 << BoxIcon::Error
        << QStringList{QStringLiteral("読み取り専用"), data} << QStringList{QStringLiteral("zetto29.zte")};
    // "/home/hana/Zetto2" begins with the folder's name but is another folder.
    QTest::newRow("failures elsewhere are kept")
        << (everyFileIn(data, EACCES)
            << Told{saveFailed(data + QStringLiteral("2/zetto.zte"), ENOSPC), BoxIcon::Error}
            << Told{QStringLiteral("「Holiday.dat」を読み込めません。"), BoxIcon::Warning})
        << data << EACCES << 3 << BoxIcon::Error
        << QStringList{QStringLiteral("起動中に 3 件の問題"), data + QStringLiteral("2"),
                       QStringLiteral("空き容量がありません"), QStringLiteral("Holiday.dat")}
        << QStringList{QStringLiteral("zetto29.zte")};
    // The first two entries are "zetto.zte" and "zetto1.zte". No folder was reported here, so
    // equal causes in the same folder are not enough to merge them.
    QTest::newRow("failed saves without the folder check are each said")
        << everyFileIn(data, EACCES).mid(0, 2) << QString() << 0 << 2 << BoxIcon::Error
        << QStringList{QStringLiteral("起動中に 2 件"), QStringLiteral("「zetto.zte」"), QStringLiteral("「zetto1.zte」")}
        << QStringList{QStringLiteral("データフォルダー")};
    // The second "a" adds no entry but raises the first from Information to Error. Two notices
    // remain in the order first told, and the message takes the gravest icon.
    QTest::newRow("the same text twice is said once, at its gravest")
        << QList<Told>{{QStringLiteral("a"), BoxIcon::Information}, {QStringLiteral("b"), BoxIcon::Warning},
                       {QStringLiteral("a"), BoxIcon::Error}}
        << QString() << 0 << 2 << BoxIcon::Error << QStringList{QStringLiteral("■ a\n\n■ b")} << QStringList{};
    QList<Told> many;
    for (int i = 0; i < StartupNotices::kMaxListed + 4; ++i)
        many.append({QStringLiteral("problem %1").arg(i), BoxIcon::Information});
    // Counting starts at 0, so the last problem listed is kMaxListed - 1 and the first left out is
    // kMaxListed. The heading counts them all, and the closing line gives the 4 not shown.
    QTest::newRow("many: counted, the first listed")
        << many << QString() << 0 << StartupNotices::kMaxListed + 4 << BoxIcon::Information
        << QStringList{QStringLiteral("起動中に %1 件").arg(StartupNotices::kMaxListed + 4),
                       QStringLiteral("problem %1").arg(StartupNotices::kMaxListed - 1), QStringLiteral("ほかに 4 件")}
        << QStringList{QStringLiteral("problem %1").arg(StartupNotices::kMaxListed)};
}

void TestStartupNotices::oneMessage()
{
    QFETCH(QList<Told>, told);
    QFETCH(QString, unwritable);
    QFETCH(int, why);
    QFETCH(int, listed);
    QFETCH(BoxIcon, icon);
    QFETCH(QStringList, has);
    QFETCH(QStringList, hasNot);

    StartupNotices notices;
    notices.begin();
    for (const Told &t : told)
        notices.add(t.text, t.icon);
    // The folder is reported after the failed saves, so the class has to replace notices it
    // already holds and not just ignore later ones.
    if (!unwritable.isEmpty())
        notices.addUnwritableFolder(unwritable, why);
    // A row with -1 expects no notices, hence the 0 as lower bound. The list is read before
    // finish(), which empties it.
    QCOMPARE(notices.notices().size(), qMax(listed, 0));
    const StartupNotices::Notice n = notices.finish();
    QVERIFY(!notices.gathering());
    QCOMPARE(n.isEmpty(), listed < 0);
    QCOMPARE(n.icon, icon);
    for (const QString &s : has)
        QVERIFY2(n.text.contains(s), qPrintable(s + QStringLiteral("\n--- in ---\n") + n.text));
    for (const QString &s : hasNot)
        QVERIFY2(!n.text.contains(s), qPrintable(s + QStringLiteral("\n--- in ---\n") + n.text));
    // Said once: nothing is left for a second time.
    QVERIFY(notices.finish().isEmpty());
}

// While gathering, boxes that only inform are kept for later; questions are asked at once, since
// their answer is needed now. After the gathering every box is shown again.
void TestStartupNotices::boxesGatherOnlyWhatInforms()
{
    ScriptedBoxes real;
    real.answer = BoxAnswer::Yes;
    StartupNotices notices;
    GatheringBoxes boxes(real, notices);

    // An Ok box answering Yes is a sign that the answer came from the scripted box. Before begin()
    // the wrapper passes the call straight on.
    QCOMPARE(boxes.show(QStringLiteral("before"), QString(), BoxIcon::Error, BoxButtons::Ok), BoxAnswer::Yes);
    QCOMPARE(real.shown, QStringList{QStringLiteral("before")});

    notices.begin();
    boxes.error(QStringLiteral("first"));
    boxes.show(QStringLiteral("second"), QString(), BoxIcon::Warning, BoxButtons::Ok);
    // The two boxes before this one are missing from real.shown, while the question arrives there
    // and brings back its answer.
    QCOMPARE(boxes.show(QStringLiteral("sure?"), QString(), BoxIcon::Question, BoxButtons::YesNo), BoxAnswer::Yes);
    QCOMPARE(real.shown, (QStringList{QStringLiteral("before"), QStringLiteral("sure?")}));

    const StartupNotices::Notice n = notices.finish();
    QCOMPARE(n.icon, BoxIcon::Error);
    // Both kept boxes appear in the order they were raised, and the message takes Error, the
    // graver of their two icons.
    QVERIFY(n.text.contains(QStringLiteral("■ first\n\n■ second")));
    boxes.info(QStringLiteral("after"));
    QCOMPARE(real.shown.last(), QStringLiteral("after"));
}

void TestStartupNotices::folderWriteCheck()
{
    QTemporaryDir tmp;
    QCOMPARE(folderWriteError(tmp.path()), 0);
    // Hidden entries are listed too, so a probe file left behind by the check would show up
    // whatever its name.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    QCOMPARE(folderWriteError(tmp.filePath(QStringLiteral("missing"))), ENOENT);
    QFile file(tmp.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The path exists but is a plain file, so the error differs from that of a missing folder. The
    // result is an errno value, with 0 for a writable folder.
    QCOMPARE(folderWriteError(file.fileName()), ENOTDIR);
}

QTEST_APPLESS_MAIN(TestStartupNotices)
#include "test_startupnotices.moc"
