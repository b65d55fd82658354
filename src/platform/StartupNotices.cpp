/*
 * Collects the problems met during start-up and merges them into one message. GatheringBoxes
 * diverts OK-only boxes into StartupNotices while it gathers, and passes everything else to the
 * real boxes. Unwritable folders are remembered separately, and notices() uses them to drop the
 * write failures they explain. finish() ends the gathering, builds the message and empties both
 * lists.
 */
#include "platform/StartupNotices.h"

#include <QDir>

#include "platform/AtomicFile.h"
#include "platform/FileErrors.h"

namespace zt {

namespace {

// Ranks icons for comparison; None and Question share 0, so neither displaces another icon.
int gravity(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Error:
        return 3;
    case BoxIcon::Warning:
        return 2;
    case BoxIcon::Information:
        return 1;
    case BoxIcon::None:
    case BoxIcon::Question:
        break;
    }
    return 0;
}

QString oneLineBreaks(const QString &text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

void StartupNotices::add(const QString &text, BoxIcon icon)
{
    const QString t = oneLineBreaks(text);
    for (Notice &n : mNotices) {
        if (n.text == t) {
            // A repeated text adds no entry but may raise the icon, for example from Warning (2)
            // to Error (3), never lower it.
            if (gravity(icon) > gravity(n.icon))
                n.icon = icon;
            return;
        }
    }
    mNotices.append({t, icon});
}

void StartupNotices::addUnwritableFolder(const QString &folder, int errorCode)
{
    // Cleaned first, so that "/a/b/" and "/a//b" count as one folder.
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(folder));
    if (mUnwritableFolders.contains(path))
        return;
    mUnwritableFolders.append(path);
    QString reason = fileErrorReason(errorCode, FileAccess::Write);
    if (reason.isEmpty())
        reason = QStringLiteral("エラー番号 %1").arg(errorCode);
    QString text = QStringLiteral("データフォルダーにファイルを書き込めません。%1。\nフォルダー: %2\n\n"
                                  "このままではメモや設定、予定の変更は保存されません。"
                                  "フォルダーの権限と空き容量を確かめてください。")
                       .arg(reason, path);
    if (const QString detail = systemErrorDetail(errorCode); !detail.isEmpty())
        text += u'\n' + detail;
    // First: it is the cause of the rest.
    mNotices.prepend({text, BoxIcon::Error});
}

QList<StartupNotices::Notice> StartupNotices::notices() const
{
    QList<Notice> kept;
    for (const Notice &n : mNotices) {
        bool folded = false;
        // Folding happens on reading, not in add(), so failures told before their folder was known
        // are left out too.
        for (const QString &folder : mUnwritableFolders)
            folded = folded || isWriteFailureIn(n.text, folder);
        if (!folded)
            kept.append(n);
    }
    return kept;
}

StartupNotices::Notice StartupNotices::finish()
{
    mGathering = false;
    // Taken before the clearing below, since notices() reads both lists.
    const QList<Notice> kept = notices();
    mNotices.clear();
    mUnwritableFolders.clear();
    if (kept.isEmpty())
        return {};
    if (kept.size() == 1)
        return kept.first();
    Notice all;
    QStringList parts;
    for (const Notice &n : kept) {
        // Unlisted notices still count towards the icon. With 10 kept, 8 are listed and the
        // closing line says 2 more.
        if (gravity(n.icon) > gravity(all.icon))
            all.icon = n.icon;
        if (parts.size() < kMaxListed)
            parts.append(QStringLiteral("■ ") + n.text);
    }
    all.text = QStringLiteral("起動中に %1 件の問題が見つかりました。\n\n").arg(kept.size())
        + parts.join(QStringLiteral("\n\n"));
    if (kept.size() > kMaxListed)
        all.text += QStringLiteral("\n\nほかに %1 件あります。").arg(kept.size() - kMaxListed);
    return all;
}

BoxAnswer GatheringBoxes::show(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons)
{
    // An OK-only box has a single answer, so it can be given without asking; the caption is
    // dropped.
    if (mNotices.gathering() && buttons == BoxButtons::Ok) {
        mNotices.add(text, icon);
        return BoxAnswer::Ok;
    }
    return mBoxes.show(text, caption, icon, buttons);
}

}  // namespace zt
