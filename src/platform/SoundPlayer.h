#pragma once
// Wave files played without waiting, as the reminders and the settings dialog's play buttons use
// them. A new sound cuts the one still playing, so two sounds due at once do not overlap.
#include <QString>
#include <memory>

#include "platform/Seams.h"

class QSoundEffect;

namespace zt {

class QtSoundPlayer : public ISoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    // An empty name, a missing file or one the decoder refuses plays nothing and says nothing.
    void play(const QString &path) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

}  // namespace zt
