#include "memo/ZTMainDialogs.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace zt {

namespace {

QMessageBox::Icon toIcon(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toButtons(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok:
        return QMessageBox::Ok;
    case BoxButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The buttons speak the program's language whatever translations Qt has loaded.
void japaneseButtons(QMessageBox &box)
{
    const struct {
        QMessageBox::StandardButton b;
        const char16_t *text;
    } names[] = {{QMessageBox::Ok, u"OK"},
                 {QMessageBox::Cancel, u"キャンセル"},
                 {QMessageBox::Yes, u"はい(&Y)"},
                 {QMessageBox::No, u"いいえ(&N)"}};
    for (const auto &n : names) {
        if (QAbstractButton *b = box.button(n.b))
            b->setText(QString::fromUtf16(n.text));
    }
}

QWidget *visibleOwner(QWidget *owner)
{
    return owner && owner->isVisible() ? owner : nullptr;
}

}  // namespace

BoxAnswer QtMessageBoxes::show(const QString &text, const QString &caption, BoxIcon icon,
                               BoxButtons buttons)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString title = caption.isEmpty() ? QStringLiteral("Zetto") : caption;

    if (buttons == BoxButtons::Ok) {
        if (m_open->contains(shown))
            return BoxAnswer::Ok;
        m_open->insert(shown);
        auto *box = new QMessageBox(toIcon(icon), title, shown, QMessageBox::Ok, visibleOwner(m_owner));
        japaneseButtons(*box);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Told during start-up, before the main window shows: kept above it, or the window that
        // appears next would cover the message.
        if (!box->parentWidget())
            box->setWindowFlag(Qt::WindowStaysOnTopHint);
        QObject::connect(box, &QMessageBox::finished, box, [open = m_open, shown](int) { open->remove(shown); });
        box->open();
        return BoxAnswer::Ok;
    }

    QMessageBox box(toIcon(icon), title, shown, toButtons(buttons), visibleOwner(m_owner));
    japaneseButtons(box);
    if (buttons == BoxButtons::OkCancel)
        box.setDefaultButton(QMessageBox::Ok);
    else
        box.setDefaultButton(QMessageBox::Yes);
    const int r = box.exec();
    switch (r) {
    case QMessageBox::Ok:
        return BoxAnswer::Ok;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    default:
        // Esc or the close box: the button that declines.
        return buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
    }
}

QString QtMainDialogs::saveTextFileName(QWidget *parent)
{
    QFileDialog dlg(parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setNameFilter(QStringLiteral("テキストファイル(*.txt)"));
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    // The window asks its own overwrite question.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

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
    if (ok)
        font = f;
    return ok;
}

bool QtMainDialogs::chooseColor(QWidget *parent, QColor &color)
{
    const QColor c = QColorDialog::getColor(color, parent);
    if (!c.isValid())
        return false;
    color = c;
    return true;
}

bool DesktopUrlOpener::open(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

bool PathProgramLauncher::start(const QString &program)
{
    return QProcess::startDetached(program, {});
}

QString PathProgramLauncher::find(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

}  // namespace zt
