/*
 * Shows Qt's modal file, text, font and colour dialogs and reduces each outcome to a plain result.
 * No state is kept between calls, and a cancelled dialog leaves the caller's font or colour as it
 * was.
 */
#include "memo/ZTMainDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>

namespace zt {

QString QtMainDialogs::saveTextFileName(QWidget *parent)
{
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("テキストファイル(*.txt)"));
    // Added only to a name typed without a suffix: "notes" comes back as "notes.txt", "notes.log"
    // stays.
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    // The window asks its own overwrite question.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    // An empty string means cancelled; the list check also keeps constFirst() off an empty list.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

QString QtMainDialogs::openTextFileName(QWidget *parent)
{
    QFileDialog dlg(parent, QStringLiteral("テキストファイルを開く（参照モード）"));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("テキストファイル(*.txt)"), QStringLiteral("すべてのファイル(*)")});
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

// Cancel returns sDefault, so the caller can't tell it from OK on an unchanged text.
QString QtMainDialogs::inputBox(QWidget *parent, const QString &caption, const QString &prompt,
                                const QString &sDefault)
{
    QInputDialog dlg(parent);
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(sDefault);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("キャンセル"));
    if (dlg.exec() != QDialog::Accepted)
        return sDefault;
    return dlg.textValue();
}

bool QtMainDialogs::chooseFont(QWidget *parent, QFont &font)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, font, parent);
    // Only ok tells a choice from a cancel, since getFont returns a usable font either way.
    if (ok)
        font = f;
    return ok;
}

bool QtMainDialogs::chooseColor(QWidget *parent, QColor &color)
{
    const QColor c = QColorDialog::getColor(color, parent);
    // A cancelled colour dialog returns an invalid QColor.
    if (!c.isValid())
        return false;
    color = c;
    return true;
}

}  // namespace zt
