#pragma once
// A notifier for tests: records every balloon as "title|text".
#include <QStringList>

#include "platform/Seams.h"

namespace zt {

class FakeNotifier : public INotifier {
public:
    QStringList balloons;
    void balloon(const QString &title, const QString &text) override
    {
        balloons << title + u'|' + text;
    }
};

}  // namespace zt
