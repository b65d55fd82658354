#pragma once
// The clock panel at the right of the main toolbar: the time, shown anew at every tick of the main
// window's one-second timer, two buttons that insert the date and time into the memo, and the
// panel's context menu. The panel only asks; the host inserts and copies.
#include <QFrame>
#include <QHash>
#include <QList>
#include <QStaticText>
#include <QString>

class QMenu;
class QToolButton;

namespace zt {

// The time itself. It changes every second for as long as the program runs, so a tick must cost
// next to nothing: each character is laid out once (a static text), a new text repaints only the
// cells of the characters that changed (usually the last digit) and of their neighbours, which a
// glyph's edge may reach into. A label would lay the whole text out anew at each tick and repaint
// all of it.
class TClockFace : public QWidget {
    Q_OBJECT
public:
    explicit TClockFace(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return msText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // Where each character of a text stands, as the painter places it in the whole text centred
    // on the face: its origin, and the pixels from that origin to the next character's.
    struct Cell {
        QRect rect;
        qreal x = 0;
    };
    QList<Cell> cellsOf(const QString &text) const;
    const QStaticText &laidOut(QChar c);

    QString msText;
    QList<Cell> mCells;  // of msText
    QHash<QChar, QStaticText> mLaidOut;  // at the current font
};

class TClockPanel : public QFrame {
    Q_OBJECT
public:
    explicit TClockPanel(QWidget *parent = nullptr);

    // The time as the clock shows it ("hh:nn:ss"); the face alone is repainted, and only where
    // the text changed.
    void SetTime(const QString &s);
    QString Time() const;

    TClockFace *label() const { return lblClock; }
    QMenu *menu() const { return mnuClock; }

Q_SIGNALS:
    void insertAtCaretRequested();
    void insertAtEndRequested();
    void copyRequested();

private:
    TClockFace *lblClock = nullptr;
    QToolButton *btnClockCaret = nullptr, *btnClockEnd = nullptr;
    QMenu *mnuClock = nullptr;
};

}  // namespace zt
