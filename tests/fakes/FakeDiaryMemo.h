#pragma once
// The diary's editor for tests and fuzz targets: holds the text and the read-only state the diary
// gives it.
#include <QString>

#include "calendar/Diary.h"

namespace zt {

class FakeDiaryMemo : public IDiaryMemo {
public:
    QString text;
    bool readOnly = false;
    QString diaryText() const override { return text; }
    void setDiaryText(const QString &t) override { text = t; }
    void setDiaryReadOnly(bool r) override { readOnly = r; }
};

}  // namespace zt
