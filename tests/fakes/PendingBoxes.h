#pragma once
// Boxes that do not wait, for tests: each opened box is recorded and stays open until the test
// answers it (answer(i, ...)), as a user would, later.
#include <QList>
#include <functional>

#include "platform/Seams.h"

namespace zt {

class PendingBoxes : public IBoxOpener {
public:
    struct Box {
        QString text;
        QString caption;
        BoxIcon icon;
        BoxButtons buttons;
        std::function<void(BoxAnswer)> done;
        bool open = true;
    };
    QList<Box> boxes;

    void open(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
              std::function<void(BoxAnswer)> done) override
    {
        boxes.append(Box{text, caption, icon, buttons, std::move(done), true});
    }
    int openCount() const
    {
        int n = 0;
        for (const Box &b : boxes)
            n += b.open ? 1 : 0;
        return n;
    }
    // Closes box i with answer a (each box answers once).
    void answer(int i, BoxAnswer a)
    {
        Box &b = boxes[i];
        if (!b.open)
            return;
        b.open = false;
        if (b.done)
            b.done(a);
    }
};

}  // namespace zt
