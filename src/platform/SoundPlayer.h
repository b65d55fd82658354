#pragma once
// Wave files played without waiting, as the reminders and the settings dialog's play buttons use
// them. A new sound cuts the one still playing, so two sounds due at once do not overlap.
//
// The player itself lives in a module beside the program (zetto-sound.so, Qt Multimedia), loaded
// on the first sound: Qt Multimedia pulls in the audio, codec and network libraries, and loading
// them at start-up cost more than the rest of the main window's libraries together.
#include <QString>
#include <memory>

#include "platform/Seams.h"

namespace zt {

class QtSoundPlayer : public ISoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    // An empty name, a missing file or one the decoder refuses plays nothing and says nothing.
    // Without the module (a broken installation) nothing plays either; that is said once.
    void play(const QString &path) override;

    // The module's file, beside the program.
    static QString modulePath();

private:
    std::unique_ptr<ISoundPlayer> m_player;
    bool m_bTried = false;
};

}  // namespace zt
