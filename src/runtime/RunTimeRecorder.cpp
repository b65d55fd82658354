#include "runtime/RunTimeRecorder.h"

#include "app/Globals.h"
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
        const QString text = r.error.contains(mLog.FileName()) ? r.error : writeFailureText(mLog.FileName(), r);
        mReporter(text);
    }
    mbFailing = true;
    return false;
}

}  // namespace zt
