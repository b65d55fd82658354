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
    // A tray balloon; falls back to nothing visible where no tray exists.
    virtual void balloon(const QString &title, const QString &text) = 0;
};

}  // namespace zt
