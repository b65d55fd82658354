#pragma once
// A URL opener for tests: records every address it was asked to open and opens nothing.
#include <QStringList>

#include "platform/Seams.h"

namespace zt {

class RecordingUrls : public IUrlOpener {
public:
    QStringList opened;
    bool open(const QString &url) override
    {
        opened << url;
        return true;
    }
};

}  // namespace zt
