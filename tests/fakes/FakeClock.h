#pragma once
// A clock for tests: set and advanced by hand. Install it with zt::setClock(&clock) and give the
// system clock back with setClock(nullptr).
#include <QDateTime>

#include "platform/Clock.h"

namespace zt {

class FakeClock : public IClock {
public:
    explicit FakeClock(QDateTime t = QDateTime(QDate(2024, 5, 15), QTime(12, 0))) : m_now(t) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

}  // namespace zt
