#pragma once
// The list of all schedules.
#include <QDialog>

#include "schedule/ScheduleEditorLogic.h"

namespace zt {

class TfrmScheduleList : public QDialog, public IScheduleRows {
    Q_OBJECT
public:
    explicit TfrmScheduleList(QWidget *parent = nullptr);

    // Fills one row of the list from a record (the schedule editor's save in mode 1).
    void SetSchedule2(bool bSelect, int nLine, const QString &sYYYYMMDD, int nHH, int nNN,
                      int nAlarm, int nOpen, int nLoop, int nKind, int nYYYY2, int nMM2, int nDD2,
                      const QString &sName, const QString &sURL, bool bAllDay) override;
};

}  // namespace zt
