#include "runtime/RunTimeRecorder.h"

#include "app/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

namespace zt {

void RunTimeRecorder::RecordRunTime(bool bTimer)
{
    RecordRunTimeAt(zt::clock().now(), bTimer);
}

void RunTimeRecorder::RecordRunTimeAt(const QDateTime &now, bool bTimer)
{
    report(mLog.RecordRunTime(now, bTimer));
}

void RunTimeRecorder::Timer1Timer()
{
    if (gbTimerHold)
        return;
    RecordRunTime(true);
}

bool RunTimeRecorder::report(const WriteResult &r)
{
    if (r.ok) {
        mbFailing = false;
        return true;
    }
    if (!mbFailing && mReporter) {
        // A log that cannot be read is said as such (it is then never written over); any other
        // failure as a failed save with its reason in Japanese.
        const ReadResult in = readFile(mLog.FileName());
        const QString text = in.exists && !in.ok ? readFailureText(mLog.FileName(), in)
                                                 : writeFailureText(mLog.FileName(), r);
        mReporter(text);
    }
    mbFailing = true;
    return false;
}

}  // namespace zt
