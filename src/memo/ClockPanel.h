#pragma once
// The clock panel at the right of the main toolbar: the time, shown anew at every tick of the main
// window's one-second timer, two buttons that insert the date and time into the memo, and the
// panel's context menu. The panel only asks; the host inserts and copies.
#include <QFrame>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

class QMenu;
class QToolButton;

namespace zt {

// The time itself. It changes every second for as long as the program runs, so a tick must cost
// next to nothing: each character (with its neighbours) is drawn once into a small opaque picture
// of the panel's colours,
// and a new text repaints only the characters that changed (usually the last digit), by copying
// their pictures. A label would lay the whole text out anew at each tick and repaint all of it.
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
    // Where each character of a text stands: centred as a label centres it, one cell per
    // character as wide as its advance.
    struct Cell {
        QRect rect;
        qreal offset = 0;  // of the glyph's origin in the cell
    };
    QList<Cell> cellsOf(const QString &text) const;
    // The picture of the cell of character i of msText.
    const QPixmap &glyph(qsizetype i);
    void forgetGlyphs();

    QString msText;
    QList<Cell> mCells;  // of msText
    // The pictures of the characters at the current font, colours and pixel ratio.
    QHash<QString, QPixmap> mGlyphs;  // by the character, its neighbours, width and fraction
    qreal mGlyphRatio = 0;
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
