#pragma once
// Message and question boxes for tests: every box is recorded (text, icon, buttons) and answered
// from a script. Unscripted boxes get `answer` when it is set, else OK for an OK-only box and the
// declining answer (No, or Cancel) for a question.
#include <QList>
#include <QStringList>
#include <optional>

#include "platform/Seams.h"

namespace zt {

class ScriptedBoxes : public IMessageBoxes {
public:
    QList<BoxAnswer> answers;         // taken in order
    std::optional<BoxAnswer> answer;  // for every box once the script has run out
    QStringList shown;
    QList<BoxIcon> icons;
    QList<BoxButtons> buttons;

    BoxAnswer show(const QString &text, const QString &, BoxIcon icon, BoxButtons b) override
    {
        shown << text;
        icons << icon;
        buttons << b;
        if (!answers.isEmpty())
            return answers.takeFirst();
        if (answer)
            return *answer;
        switch (b) {
        case BoxButtons::Ok: return BoxAnswer::Ok;
        case BoxButtons::OkCancel:
        case BoxButtons::YesNoCancel: return BoxAnswer::Cancel;
        case BoxButtons::YesNo: return BoxAnswer::No;
        }
        return BoxAnswer::Ok;
    }
};

}  // namespace zt
