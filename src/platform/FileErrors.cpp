/*
 * Turns errno values into Japanese message parts: a switch picks the reason, and the system's own
 * text is wrapped separately as a detail, which also works for values the switch does not list.
 */
#include "platform/FileErrors.h"

#include <cerrno>

namespace zt {

QString fileErrorReason(int errorCode, FileAccess access)
{
    // Only the permission and ENOENT cases depend on this: ENOENT on a write is put down to the
    // folder, since a write can create the file itself, while on a read the file is missing.
    const bool writing = access == FileAccess::Write;
    switch (errorCode) {
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量がありません");
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量がありません（使用量の上限に達しました）");
    case EACCES:
    case EPERM:
        return writing ? QStringLiteral("書き込む権限がありません") : QStringLiteral("読む権限がありません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所です");
    case ENOENT:
        return writing ? QStringLiteral("フォルダーがありません") : QStringLiteral("ファイルがありません");
    case ENOTDIR:
        return QStringLiteral("フォルダーの途中にフォルダーでないものがあります");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります");
    case EINVAL:
        return QStringLiteral("通常のファイルではありません");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名かフォルダー名が長すぎます");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルがすでにあります");
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが輪になっています");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ほかのプログラムが使用中です");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case EXDEV:
        return QStringLiteral("別のディスクへは移せません");
    case EAGAIN:
        return QStringLiteral("ファイルが一時的に使えません");
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
        return QStringLiteral("ネットワーク上のファイルにつながりません");
    default:
        // An unlisted value gives an empty string, so a caller has to test for that before
        // building a sentence around it.
        return {};
    }
}

QString systemErrorText(int errorCode)
{
    return qt_error_string(errorCode);
}

QString systemErrorDetail(int errorCode)
{
    // Zero is no error, and its system text would add a meaningless detail.
    if (errorCode == 0)
        return {};
    return QStringLiteral("（詳細: %1）").arg(systemErrorText(errorCode));
}

}  // namespace zt
