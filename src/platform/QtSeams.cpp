/*
 * Turns the program's box, URL and program requests into Qt calls. Boxes take two routes: one
 * blocks in exec() and returns the answer, the other opens the box and lets its finished signal
 * carry on. Both build the box from the same helpers for icon, buttons, labels and parent. Opened
 * boxes delete themselves on closing, so what must outlast the call is captured by the finished
 * handler.
 */
#include "platform/QtSeams.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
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
        // button() gives null for a button the box does not have, so one table serves every set;
        // the buttons must be in the box before this runs.
        if (QAbstractButton *b = box.button(n.b))
            b->setText(QString::fromUtf16(n.text));
    }
}

// Null for a hidden owner as well as a missing one; openOkBox and QtBoxOpener::open take the
// missing parent as the sign to keep the box on top.
QWidget *visibleOwner(QWidget *owner)
{
    return owner && owner->isVisible() ? owner : nullptr;
}

}  // namespace

// Returns null when the same text is already open, so callers must check before touching the box.
// The pointer is good only until the box closes.
QMessageBox *QtMessageBoxes::openOkBox(const QString &text, const QString &caption, BoxIcon icon)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Compared after the line ends are unified, so "a\r\nb" and "a\nb" count as one text; caption
    // and icon play no part.
    if (m_open->contains(shown))
        return nullptr;
    m_open->insert(shown);
    const QString title = caption.isEmpty() ? QStringLiteral("Zetto") : caption;
    auto *box = new QMessageBox(toIcon(icon), title, shown, QMessageBox::Ok, visibleOwner(m_owner));
    japaneseButtons(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Told before the main window shows: kept above it, or the window that appears next would
    // cover the message.
    if (!box->parentWidget())
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // The handler holds its own reference to the set and the same normalized key, so closing the
    // box frees the text for showing again even after this object is gone.
    QObject::connect(box, &QMessageBox::finished, box, [open = m_open, shown](int) { open->remove(shown); });
    box->open();
    return box;
}

void QtMessageBoxes::showInFront(const QString &text, BoxIcon icon)
{
    if (QMessageBox *box = openOkBox(text, QString(), icon)) {
        box->raise();
        box->activateWindow();
    }
}

BoxAnswer QtMessageBoxes::show(const QString &text, const QString &caption, BoxIcon icon,
                               BoxButtons buttons)
{
    if (buttons == BoxButtons::Ok) {
        openOkBox(text, caption, icon);
        // Returned at once, before the user has read anything, and also when the text was already
        // open and no new box appeared.
        return BoxAnswer::Ok;
    }

    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString title = caption.isEmpty() ? QStringLiteral("Zetto") : caption;
    QMessageBox box(toIcon(icon), title, shown, toButtons(buttons), visibleOwner(m_owner));
    japaneseButtons(box);
    if (buttons == BoxButtons::OkCancel)
        box.setDefaultButton(QMessageBox::Ok);
    else
        box.setDefaultButton(QMessageBox::Yes);
    // Runs a nested event loop: timers and other events are handled before this returns, so the
    // caller's state may have changed meanwhile.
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

void QtBoxOpener::open(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
                       std::function<void(BoxAnswer)> done)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString title = caption.isEmpty() ? QStringLiteral("Zetto") : caption;
    auto *box = new QMessageBox(toIcon(icon), title, shown, toButtons(buttons), visibleOwner(m_owner));
    japaneseButtons(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Otherwise closing this box while the main window is hidden could count as closing the last
    // window and end the program.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    if (buttons == BoxButtons::OkCancel || buttons == BoxButtons::Ok)
        box->setDefaultButton(QMessageBox::Ok);
    else
        box->setDefaultButton(QMessageBox::Yes);
    // The main window may be hidden in the tray: the box must still come to the front.
    if (!box->parentWidget())
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    // The int is ignored; the answer is read from the clicked button while the box still exists,
    // since deletion on close is deferred. With box as context, the connection goes with it.
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, done = std::move(done)](int) {
        QAbstractButton *clicked = box->clickedButton();
        // No clicked button becomes NoButton, which lands in the default case below.
        const QMessageBox::StandardButton b = clicked ? box->standardButton(clicked) : QMessageBox::NoButton;
        BoxAnswer a;
        switch (b) {
        case QMessageBox::Ok: a = BoxAnswer::Ok; break;
        case QMessageBox::Yes: a = BoxAnswer::Yes; break;
        case QMessageBox::No: a = BoxAnswer::No; break;
        default:
            // Esc or the close box: the button that declines.
            a = buttons == BoxButtons::Ok ? BoxAnswer::Ok
                : buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Cancel;
            break;
        }
        if (done)
            done(a);
    });
    box->open();
    box->raise();
    box->activateWindow();
}

bool DesktopUrlOpener::open(const QString &url)
{
    // Tolerant parsing mends small slips, such as a space turned into %20. True means the address
    // was handed over, not that a page loaded.
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

bool PathProgramLauncher::start(const QString &program)
{
    // The empty argument list keeps the whole string as the program, so a path with spaces is not
    // split. The started program outlives this one.
    return QProcess::startDetached(program, {});
}

QString PathProgramLauncher::find(const QString &name)
{
    // Searches PATH for an executable; an empty string means none was found.
    return QStandardPaths::findExecutable(name);
}

}  // namespace zt
