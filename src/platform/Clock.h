#pragma once
// "Now" for all logic, injected so tests can fix the time.
#include <QDateTime>

namespace zt {

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public IClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The program-wide clock; tests may replace it with setClock.
IClock &clock();
void setClock(IClock *c);  // nullptr restores the system clock

}  // namespace zt
