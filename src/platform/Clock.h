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

// A clock for tests: set and advanced by hand.
class FakeClock : public IClock {
public:
    explicit FakeClock(QDateTime t = QDateTime(QDate(2024, 5, 15), QTime(12, 0))) : m_now(t) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

// The program-wide clock; tests may replace it with setClock.
IClock &clock();
void setClock(IClock *c);  // nullptr restores the system clock

}  // namespace zt
