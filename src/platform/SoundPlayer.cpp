#include "platform/SoundPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace zt {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Built on the first sound: the audio back end starts only when a sound is wanted.
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    m_effect->stop();
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (m_effect->source() != url)
        m_effect->setSource(url);
    // Plays once loaded when the file is still being read.
    m_effect->play();
}

}  // namespace zt
