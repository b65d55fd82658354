// The sound module (zetto-sound.so): a QSoundEffect behind the sound-player seam. Loaded by the
// program on its first sound, see SoundPlayer.h.
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

#include "platform/SoundModule.h"

namespace {

class SoundEffectPlayer : public zt::ISoundPlayer {
public:
    void play(const QString &path) override
    {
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

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

}  // namespace

extern "C" Q_DECL_EXPORT zt::ISoundPlayer *zettoCreateSoundPlayer()
{
    return new SoundEffectPlayer;
}
