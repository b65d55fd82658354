#pragma once
// The clock panel at the right of the main toolbar: the time, shown anew at every tick of the main
// window's one-second timer, two buttons that insert the date and time into the memo, and the
// panel's context menu. The panel only asks; the host inserts and copies.
#include <QFrame>
#include <QString>

class QLabel;
class QMenu;
class QToolButton;

namespace zt {

class TClockPanel : public QFrame {
    Q_OBJECT
public:
    explicit TClockPanel(QWidget *parent = nullptr);

    // The time as the clock shows it ("hh:nn:ss"); the label alone is repainted.
    void SetTime(const QString &s);
    QString Time() const;

    QLabel *label() const { return lblClock; }
    QMenu *menu() const { return mnuClock; }

Q_SIGNALS:
    void insertAtCaretRequested();
    void insertAtEndRequested();
    void copyRequested();

private:
    QLabel *lblClock = nullptr;
    QToolButton *btnClockCaret = nullptr, *btnClockEnd = nullptr;
    QMenu *mnuClock = nullptr;
};

}  // namespace zt
