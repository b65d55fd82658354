#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace zt {

namespace {

constexpr int kBusTimeoutMs = 3000;
constexpr int kPopupMs = 60000;

// Closes on a click anywhere in it.
class NoticePopup : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        close();
    }
};

QString plainLines(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

}  // namespace

DesktopNotifier::~DesktopNotifier()
{
    delete m_popup.data();
}

void DesktopNotifier::balloon(const QString &title, const QString &text)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!m_bUseBus || !bus.isConnected()) {
        // Built once the event loop runs: today's notice, asked for while the program starts,
        // must not hold up the main window (a window of its own with its fonts and layout).
        QMetaObject::invokeMethod(this, [this, title, text] { showPopup(title, text); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage msg = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Servers that read markup in the body would swallow "<" and "&" of a schedule's name.
    msg << QStringLiteral("Zetto") << 0u << QStringLiteral("appointment-soon") << title
        << plainLines(text).toHtmlEscaped() << QStringList() << QVariantMap() << qint32(-1);
    // Asked without waiting: a service that must first be started does not stop the clock.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(msg, kBusTimeoutMs), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this, watcher, title, text] {
                         watcher->deleteLater();
                         if (watcher->isError())
                             showPopup(title, text);
                     });
}

void DesktopNotifier::showPopup(const QString &title, const QString &text)
{
    // One at a time: the newest replaces the one still shown.
    delete m_popup.data();
    auto *w = new NoticePopup(nullptr);
    w->setObjectName(QStringLiteral("ZettoNotice"));
    w->setWindowTitle(QStringLiteral("Zetto ") + title);
    w->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setAttribute(Qt::WA_QuitOnClose, false);
    w->setFrameShape(QFrame::Box);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(pal);
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(12, 8, 12, 10);
    auto *t = new QLabel(title, w);
    t->setObjectName(QStringLiteral("title"));
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    t->setTextFormat(Qt::PlainText);
    // A day with hundreds of schedules must not make a tall window (over the user's work, an
    // image of megabytes, every line laid out first): a notice takes at most a third of the
    // screen's height, as desktop notices do; the lines that fit, and how many did not. The whole
    // list is in the calendar's day panel.
    const QStringList lines = plainLines(text).split(u'\n');
    const auto firstLines = [&lines](qsizetype n) {
        if (n >= lines.size())
            return lines.join(u'\n');
        return lines.mid(0, n).join(u'\n') + u'\n' + QStringLiteral("…ほか %1 行").arg(lines.size() - n);
    };
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const int room = area.height() / 3;
    const int lineHeight = qMax(1, QFontMetrics(w->font()).lineSpacing());
    auto *b = new QLabel(screen ? firstLines(qMax(1, room / lineHeight)) : lines.join(u'\n'), w);
    b->setObjectName(QStringLiteral("text"));
    b->setTextFormat(Qt::PlainText);
    box->addWidget(t);
    box->addWidget(b);
    w->adjustSize();
    if (screen) {
        if (w->height() > room) {
            const int fit = qMax(1, (room - (w->height() - b->height())) / qMax(1, b->fontMetrics().lineSpacing()) - 1);
            b->setText(firstLines(fit));
            w->adjustSize();
        }
        w->move(area.right() - w->width() - 16, area.bottom() - w->height() - 16);
    }
    w->show();
    QTimer::singleShot(kPopupMs, w, &QWidget::close);
    m_popup = w;
}

}  // namespace zt
