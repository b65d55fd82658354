// The autostart entry: written where the base directory rules say, removed again, read back as
// off when the desktop switched it off, and a program path with blanks, quotes, dollar signs,
// backslashes or per cent signs still starts that very program.
#include <QtTest>

#include "platform/AtomicFile.h"
#include "platform/Autostart.h"

using namespace zt;

namespace {

QString entryLine(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return QStringLiteral("<none>");
}

}  // namespace

class TestAutostart : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_home = m_dir->filePath(QStringLiteral("home"));
        qputenv("HOME", QFile::encodeName(m_home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    }

    void place_data()
    {
        QTest::addColumn<QString>("configHome");  // "<dir>/..." is made absolute under the test folder
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_CONFIG_HOME") << "<dir>/config" << "<dir>/config/autostart/io.github.zetto.Zetto.desktop";
        QTest::newRow("unset") << "" << "<dir>/home/.config/autostart/io.github.zetto.Zetto.desktop";
        QTest::newRow("relative: ignored") << "conf" << "<dir>/home/.config/autostart/io.github.zetto.Zetto.desktop";
    }
    void place()
    {
        QFETCH(QString, configHome);
        QFETCH(QString, expected);
        configHome.replace(QStringLiteral("<dir>"), m_dir->path());
        expected.replace(QStringLiteral("<dir>"), m_dir->path());
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        QCOMPARE(autostartEntryPath(), expected);
    }

    void writtenAndRemoved()
    {
        const QString program = m_dir->filePath(QStringLiteral("bin/zetto"));
        const QString entry = autostartEntryPath();
        QVERIFY(!autostartEnabled());
        QString error;
        // The folder does not exist yet: it is made.
        QVERIFY2(setAutostartFor(program, true, &error), qPrintable(error));
        QVERIFY(autostartEnabled());
        QCOMPARE(readFileBytes(entry), autostartEntryText(program));
        QCOMPARE(entryLine(readFileBytes(entry), "Exec"), program);
        // On again: the same bytes, no temporary file left beside them.
        QVERIFY(setAutostartFor(program, true, &error));
        QCOMPARE(QDir(QFileInfo(entry).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(entry).fileName()});
        QVERIFY(setAutostartFor(program, false, &error));
        QVERIFY(!QFileInfo::exists(entry));
        QVERIFY(!autostartEnabled());
        // Off when nothing is there is no failure.
        QVERIFY(setAutostartFor(program, false, &error));
    }

    void switchedOffByTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("as written") << QByteArray() << true;
        QTest::newRow("Hidden=true") << QByteArray("Hidden=true\n") << false;
        QTest::newRow("Hidden=false") << QByteArray("Hidden=false\n") << true;
        QTest::newRow("GNOME switch off") << QByteArray("X-GNOME-Autostart-enabled=false\n") << false;
        QTest::newRow("switch in another group") << QByteArray("[Desktop Action x]\nHidden=true\n") << true;
    }
    void switchedOffByTheDesktop()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, enabled);
        QString error;
        QVERIFY(setAutostartFor(QStringLiteral("/usr/bin/zetto"), true, &error));
        QVERIFY(writeFileAtomic(autostartEntryPath(), readFileBytes(autostartEntryPath()) + extra));
        QCOMPARE(autostartEnabled(), enabled);
        // Switching on again makes it ours and on.
        QVERIFY(setAutostartFor(QStringLiteral("/usr/bin/zetto"), true, &error));
        QVERIFY(autostartEnabled());
    }

    void failureLeavesNothingHalfDone()
    {
        // A file where the autostart folder belongs.
        const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        QVERIFY(QDir().mkpath(config));
        QVERIFY(writeFileAtomic(config + QStringLiteral("/autostart"), "not a folder"));
        QString error;
        QVERIFY(!setAutostartFor(QStringLiteral("/usr/bin/zetto"), true, &error));
        QVERIFY2(error.contains(config), qPrintable(error));
        QVERIFY(!autostartEnabled());
        QCOMPARE(readFileBytes(config + QStringLiteral("/autostart")), QByteArray("not a folder"));
        // A program path no entry can hold.
        QVERIFY(!setAutostartFor(QStringLiteral("/tmp/a\nb/zetto"), true, &error));
        QVERIFY(!error.isEmpty());
    }

    // Exec as written, and the program the desktop would start from it (the quoting undone the
    // way the Desktop Entry rules undo it); desktop-file-validate accepts the entry when present.
    void execQuoting_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/zetto" << "/usr/bin/zetto";
        QTest::newRow("blank") << "/home/u/My Tools/zetto" << "\"/home/u/My Tools/zetto\"";
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/zetto" << "\"/opt/a\\\\\"b\\\\$c/zetto\"";
        QTest::newRow("backslash") << "/opt/a\\b/zetto" << "\"/opt/a\\\\\\\\b/zetto\"";
        QTest::newRow("per cent") << "/opt/100%/zetto" << "/opt/100%%/zetto";
        QTest::newRow("Japanese") << "/home/u/ツール/zetto" << "/home/u/ツール/zetto";
    }
    void execQuoting()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        const QByteArray text = autostartEntryText(program);
        QCOMPARE(entryLine(text, "Exec"), exec);
        QCOMPARE(unquoteExec(entryLine(text, "Exec")), program);

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            return;
        const QString file = m_dir->filePath(QStringLiteral("io.github.zetto.Zetto.desktop"));
        QVERIFY(writeFileAtomic(file, text));
        QProcess p;
        p.start(validator, {file});
        QVERIFY(p.waitForFinished(20000));
        const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
        QVERIFY2(p.exitCode() == 0 && !out.contains("error") && !out.contains("warning"), out.constData());
    }

private:
    // Undoes the string escapes, then the Exec quoting, of a one-argument Exec value.
    static QString unquoteExec(const QString &value)
    {
        QString s;
        for (int i = 0; i < value.size(); ++i) {
            if (value[i] == u'\\' && i + 1 < value.size()) {
                const QChar n = value[++i];
                s += n == u's' ? QChar(u' ') : n == u't' ? QChar(u'\t') : n;
            } else {
                s += value[i];
            }
        }
        QString arg;
        const bool quoted = s.startsWith(u'"') && s.endsWith(u'"');
        if (quoted)
            s = s.mid(1, s.size() - 2);
        for (int i = 0; i < s.size(); ++i) {
            if (quoted && s[i] == u'\\' && i + 1 < s.size())
                arg += s[++i];
            else if (s[i] == u'%' && i + 1 < s.size() && s[i + 1] == u'%')
                arg += s[i++];
            else
                arg += s[i];
        }
        return arg;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
