#pragma once
// The hot-key backend for tests: records every registration by the key's name ("Pause", "Shift",
// "Ctrl") and every release, answers with `result`, and presses the key on demand.
#include <QStringList>

#include "platform/HotKeyService.h"

namespace zt {

class FakeHotKeys : public IHotKeyBackend {
public:
    Result result = Result::Ok;
    QStringList calls;

    Result registerHotKey(HotKeySource source) override
    {
        static const char *names[] = {"Pause", "Shift", "Ctrl"};
        calls << QString::fromLatin1(names[int(source)]);
        return result;
    }
    void unregisterHotKey() override { calls << QStringLiteral("release"); }
    void press() { pressed(); }
};

}  // namespace zt
