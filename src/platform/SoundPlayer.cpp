#include "platform/SoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

#include "platform/SoundModule.h"

namespace zt {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

QString QtSoundPlayer::modulePath()
{
    // Beside the program in a build or a copy; under lib/zetto when installed (bin/../lib/zetto).
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + QStringLiteral("/") + QLatin1String(kSoundModuleName);
    if (QFileInfo::exists(beside))
        return beside;
    return dir + QStringLiteral("/../lib/zetto/") + QLatin1String(kSoundModuleName);
}

void QtSoundPlayer::play(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!m_player && !m_bTried) {
        m_bTried = true;
        // Never unloaded: the player's code stays in use until the end of the program.
        QLibrary module(modulePath());
        module.setLoadHints(QLibrary::PreventUnloadHint);
        auto create = reinterpret_cast<SoundModuleCreate>(module.resolve(kSoundModuleEntry));
        if (create)
            m_player.reset(create());
        if (!m_player)
            std::fprintf(stderr, "Zetto: no sound (%s)\n", qPrintable(module.errorString()));
    }
    if (m_player)
        m_player->play(path);
}

}  // namespace zt
