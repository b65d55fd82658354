#pragma once
// A sound player for tests: records every file it was asked to play, in order.
#include <QStringList>

#include "platform/Seams.h"

namespace zt {

class FakeSoundPlayer : public ISoundPlayer {
public:
    QStringList played;
    void play(const QString &path) override { played << path; }
};

}  // namespace zt
