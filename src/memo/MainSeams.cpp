/*
 * Completes the caller's set of desktop services: the constructor copies it, then passes six of
 * its pointers through orOwn, which keeps a given one or builds a real one. Objects handed in stay
 * the caller's and must outlive this one.
 */
#include "memo/MainSeams.h"

#include "memo/ZTMainDialogs.h"
#include "platform/QtSeams.h"
#include "platform/SoundPlayer.h"

namespace zt {

namespace {

// The seam handed in, else a new one of the desktop's, kept in own.
template <class Real, class Seam, class... Args>
Seam *orOwn(Seam *given, std::unique_ptr<Seam> &own, Args &&...args)
{
    if (given)
        return given;
    own = std::make_unique<Real>(std::forward<Args>(args)...);
    return own.get();
}

}  // namespace

MainWindowServices::MainWindowServices(const MainWindowSeams &seams, QWidget *window)
    : MainWindowSeams(seams)
{
    boxes = orOwn<QtMessageBoxes>(seams.boxes, mOwnBoxes, window);
    dialogs = orOwn<QtMainDialogs>(seams.dialogs, mOwnDialogs);
    urls = orOwn<DesktopUrlOpener>(seams.urls, mOwnUrls);
    programs = orOwn<PathProgramLauncher>(seams.programs, mOwnPrograms);
    openBoxes = orOwn<QtBoxOpener>(seams.openBoxes, mOwnBoxOpener, window);
    sounds = orOwn<QtSoundPlayer>(seams.sounds, mOwnSounds);
}

// Defined here because the header only forward-declares IMainDialogs, and unique_ptr needs the
// complete type to delete it.
MainWindowServices::~MainWindowServices() = default;

}  // namespace zt
