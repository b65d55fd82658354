#pragma once
// The run-time recorder: from start-up to the end of the program it notes, every ten seconds, that
// the program is running (the log's E of today; a new day gets its S). It lives as long as the
// program, whether or not the report window was ever opened; the program object drives its tick.
#include <QDateTime>
#include <QString>

#include <functional>

#include "runtime/RunTimeLog.h"

namespace zt {

class RunTimeRecorder {
public:
    static constexpr int kIntervalMs = 10000;

    explicit RunTimeRecorder(const QString &logPath = QString()) : mLog(logPath) {}

    RunTimeLog &Log() { return mLog; }

    // Records "now" of the program clock. bTimer false (start-up) may move today's start earlier.
    void RecordRunTime(bool bTimer);
    // The same for a moment taken earlier (start-up notes its moment and writes it later).
    void RecordRunTimeAt(const QDateTime &now, bool bTimer);
    // The ten-second tick: does nothing while the timers are held (start-up, closing).
    void Timer1Timer();
    // Writes the memo of a day (the user asked: the caller shows a failure at once).
    WriteResult WriteDayMemo(qint64 day, const QString &memo) { return mLog.WriteDayMemo(day, memo); }

    // Told once per run of failures (a file that cannot be read or written), so that a full disk
    // does not raise a box every ten seconds; told again after a success.
    void SetProblemReporter(std::function<void(const QString &)> reporter) { mReporter = std::move(reporter); }

private:
    bool report(const WriteResult &r);

    RunTimeLog mLog;
    std::function<void(const QString &)> mReporter;
    bool mbFailing = false;
};

}  // namespace zt
