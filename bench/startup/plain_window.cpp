// The yardstick of the start-up harness: a plain Qt main window with 30 empty QPlainTextEdit tabs
// and a tray icon, the least a 30-memo window can cost.
// With --clock it also shows the time in a label set once a second, the least an idle window
// with a seconds clock can cost: the yardstick for idle CPU.
// With --japanese its tabs are named in Japanese and it shows a page of Japanese text in the two
// faces a Japanese memo window draws with (a fixed-pitch gothic for the text, a proportional one
// for the rest): what a window costs once it draws Japanese at all, whose font files alone take
// megabytes.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QMainWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>

namespace {
// A fixed-size face: a new second repaints the face and nothing else.
class ClockFace : public QWidget {
public:
    explicit ClockFace(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 8, fontMetrics().height() + 4);
    }
    void setText(const QString &s)
    {
        text = s;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawText(rect(), Qt::AlignCenter, text);
    }

private:
    QString text;
};
}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("plain"));
    auto *tabs = new QTabWidget(&w);
    const bool japanese = app.arguments().contains(QStringLiteral("--japanese"));
    for (int i = 0; i < 30; ++i)
        tabs->addTab(new QPlainTextEdit(tabs), japanese ? QStringLiteral("メモ%1").arg(i + 1) : QString::number(i + 1));
    w.setCentralWidget(tabs);
    if (japanese) {
        auto *page = static_cast<QPlainTextEdit *>(tabs->widget(0));
        page->setFont(QFont(QStringLiteral("IPAGothic"), 10));
        QString text;
        for (int i = 1; i <= 40; ++i)
            text += QStringLiteral("%1行目：会議の資料を準備し、東京出張の予定と経費を確認する。Memo line %1\n").arg(i);
        page->setPlainText(text);
        auto *note = new QLabel(QStringLiteral("令和8年12月18日(金) 大安 本日の予定はありません"), &w);
        note->setFont(QFont(QStringLiteral("IPAPGothic"), 9));
        w.statusBar()->addWidget(note);
    }
    QTimer tick;
    if (app.arguments().contains(QStringLiteral("--clock"))) {
        // In the status bar, where it is surely shown: a face in a corner of 30 tabs got no room
        // and was never painted, so the yardstick measured a timer and no repaint.
        auto *clock = new ClockFace(&w);
        w.statusBar()->addPermanentWidget(clock);
        tick.setTimerType(Qt::CoarseTimer);
        QObject::connect(&tick, &QTimer::timeout, clock, [clock] {
            clock->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        });
        tick.start(1000);
    }
    QPixmap icon(16, 16);
    icon.fill(Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(icon)};
    tray.show();
    w.resize(800, 600);
    w.show();
    return app.exec();
}
