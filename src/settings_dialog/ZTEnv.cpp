#include "settings_dialog/ZTEnv.h"

#include "platform/HotKeyService.h"

namespace zt {

TfrmEnv::TfrmEnv(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("環境設定"));
    // The show/hide hot key lives from the creation of this dialog to the end of the program.
    if (HotKeyService *hotKeys = hotKeyService())
        hotKeys->RegisterAtStartup();
}

}  // namespace zt
