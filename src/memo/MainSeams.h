#pragma once
// The desktop behind the main window: the seams a caller (a test) hands in, and the program's own
// for every one it leaves empty.
#include <memory>

#include "platform/Seams.h"

class QWidget;

namespace zt {

class IHotKeyBackend;
class IMainDialogs;

struct MainWindowSeams {
    IMessageBoxes *boxes = nullptr;        // null: real message boxes
    IMainDialogs *dialogs = nullptr;       // null: real dialogs
    IUrlOpener *urls = nullptr;            // null: the desktop's browser
    IProgramLauncher *programs = nullptr;  // null: PATH lookup and a detached start
    bool runFormCreate = true;             // false: the caller runs FormCreate() itself
    IHotKeyBackend *hotKeys = nullptr;     // null: the X11 listener of the display
    IBoxOpener *openBoxes = nullptr;       // null: real boxes that do not wait (reminders)
    ISoundPlayer *sounds = nullptr;        // null: wave files through Qt Multimedia
    INotifier *notifier = nullptr;         // null: the tray (or its fallback without a tray)
};

// Every seam filled: the one handed in, else the desktop's own, owned here. hotKeys and notifier
// stay as handed in (their defaults belong to the tray controller).
class MainWindowServices : public MainWindowSeams {
public:
    // window: the owner of the real message boxes.
    MainWindowServices(const MainWindowSeams &seams, QWidget *window);
    ~MainWindowServices();
    MainWindowServices(const MainWindowServices &) = delete;
    MainWindowServices &operator=(const MainWindowServices &) = delete;

private:
    std::unique_ptr<IMessageBoxes> mOwnBoxes;
    std::unique_ptr<IMainDialogs> mOwnDialogs;
    std::unique_ptr<IUrlOpener> mOwnUrls;
    std::unique_ptr<IProgramLauncher> mOwnPrograms;
    std::unique_ptr<IBoxOpener> mOwnBoxOpener;
    std::unique_ptr<ISoundPlayer> mOwnSounds;
};

}  // namespace zt
