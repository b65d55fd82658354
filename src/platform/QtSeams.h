#pragma once
// The real message boxes, browser and program start behind the seams of platform/Seams.h, shared
// by every window.
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>

#include "platform/Seams.h"

class QMessageBox;
class QWidget;

namespace zt {

// Questions wait for the answer. A box with only OK waits for nothing: it is opened and the caller
// goes on, so a box raised from a timer tick never stops the timers (a tick does not run again
// while its own nested loop runs). The same text is not stacked while it is still open.
class QtMessageBoxes : public IMessageBoxes {
public:
    explicit QtMessageBoxes(QWidget *owner = nullptr) : m_owner(owner) {}
    // The window the boxes belong to once it is shown (its boxes stay in front of it).
    void setOwner(QWidget *owner) { m_owner = owner; }
    BoxAnswer show(const QString &text, const QString &caption, BoxIcon icon,
                   BoxButtons buttons) override;
    // A box with OK that also takes the focus from the window it belongs to (what the user must
    // read before going on, such as the problems found while starting).
    void showInFront(const QString &text, BoxIcon icon);

private:
    QMessageBox *openOkBox(const QString &text, const QString &caption, BoxIcon icon);

    QPointer<QWidget> m_owner;
    // Shared with the open boxes, which may outlive this object at exit.
    std::shared_ptr<QSet<QString>> m_open = std::make_shared<QSet<QString>>();
};

// The same boxes, opened without a nested event loop; the answer arrives through done().
class QtBoxOpener : public IBoxOpener {
public:
    explicit QtBoxOpener(QWidget *owner = nullptr) : m_owner(owner) {}
    void open(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
              std::function<void(BoxAnswer)> done) override;

private:
    QWidget *m_owner;
};

// http and https only; the caller has checked the address.
class DesktopUrlOpener : public IUrlOpener {
public:
    bool open(const QString &url) override;
};

class PathProgramLauncher : public IProgramLauncher {
public:
    bool start(const QString &program) override;
    QString find(const QString &name) override;
};

}  // namespace zt
