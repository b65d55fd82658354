#pragma once
// Small interfaces through which core logic reaches the user and the desktop. Tests pass fakes;
// the real ones live in the window layer.
#include <QString>
#include <functional>

namespace zt {

// Answers of message and question boxes.
enum class BoxAnswer { Ok, Cancel, Yes, No };
enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel };

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    virtual BoxAnswer show(const QString &text, const QString &caption, BoxIcon icon,
                           BoxButtons buttons) = 0;
    void error(const QString &text) { show(text, QString(), BoxIcon::Error, BoxButtons::Ok); }
    void info(const QString &text) { show(text, QString(), BoxIcon::Information, BoxButtons::Ok); }
};

// A box that does not wait: open() returns at once and done(answer) runs once, when the user
// closes the box (Esc and the close box give the declining answer). A timer tick may open one
// without stopping the timers, as a nested event loop would.
class IBoxOpener {
public:
    virtual ~IBoxOpener() = default;
    virtual void open(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
                      std::function<void(BoxAnswer)> done) = 0;
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays a wave file without waiting; a missing or undecodable file plays nothing.
    virtual void play(const QString &path) = 0;
};

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool open(const QString &url) = 0;
};

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // Starts a program with no arguments, never through a shell.
    virtual bool start(const QString &program) = 0;
    // Finds a program on the PATH; empty when absent.
    virtual QString find(const QString &name) = 0;
};

class INotifier {
public:
    virtual ~INotifier() = default;
    // A tray balloon; where no tray exists, the desktop's notification or a small window of the
    // program's own, so a reminder is never silent and invisible.
    virtual void balloon(const QString &title, const QString &text) = 0;
};

}  // namespace zt
