// The sound player loads Qt Multimedia on the first sound that has a file to play, not before: a
// start-up that plays nothing must not pay for the audio libraries.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/SoundPlayer.h"

using namespace zt;

namespace {

bool multimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6Multimedia");
}

// 0.1 s of 16-bit mono silence.
QByteArray silentWave()
{
    const quint32 samples = 800, rate = 8000;
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    s << quint32(36 + samples * 2);
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(samples * 2);
    b.append(QByteArray(samples * 2, '\0'));
    return b;
}

}  // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    void multimediaOnlyForARealSound_data()
    {
        QTest::addColumn<QStringList>("plays");  // file names under the temp folder; "" = empty path
        QTest::addColumn<bool>("loaded");
        QTest::newRow("nothing played") << QStringList{} << false;
        QTest::newRow("empty name, missing file") << QStringList{QString(), QStringLiteral("none.wav")} << false;
        QTest::newRow("a wave file") << QStringList{QStringLiteral("a.wav")} << true;
        QTest::newRow("a wave file twice") << QStringList{QStringLiteral("a.wav"), QStringLiteral("a.wav")} << true;
    }
    void multimediaOnlyForARealSound()
    {
        QFETCH(QStringList, plays);
        QFETCH(bool, loaded);
        // Each row in a process of its own would be cleaner; a library once loaded stays, so the
        // rows run in this order and the wave rows come last.
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("a.wav")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(silentWave());
        f.close();
        QtSoundPlayer player;
        for (const QString &name : plays)
            player.play(name.isEmpty() ? QString() : dir.filePath(name));
        QCOMPARE(multimediaLoaded(), loaded);
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "test_soundplayer.moc"
