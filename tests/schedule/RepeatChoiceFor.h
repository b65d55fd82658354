#pragma once
// The repeat buttons of the schedule editor as a test states them.
#include "schedule/ScheduleEditorLogic.h"

namespace zt {

inline RepeatChoice choice(RepeatButton b, bool monthEnd = false, int monthKind = 0, int span = 1)
{
    RepeatChoice c;
    c.button = b;
    c.bMonthEnd = monthEnd;
    c.nMonthKind = monthKind;
    c.nDaySpan = span;
    return c;
}

}  // namespace zt
