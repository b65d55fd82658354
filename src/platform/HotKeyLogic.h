#pragma once
// The rules of the show/hide hot key, free of any window system: which key a kind listens to,
// how a press pairs with the one before it, how a lone Shift or Ctrl tap is recognised, and the
// caption of the tray menu's show/hide item.
#include <QDateTime>
#include <QSet>
#include <QString>

namespace zt {

// Hot-key kind: 0 presses ignored (the Pause key is still taken), 1 single Pause press,
// 2 double Pause press, 3 double Shift tap, 4 double Ctrl tap. Mirrored in REG_EnvPauseKeyKind.
extern int gnPauseKeyKind;
// Double-press window in seconds, 1 ... 3. Mirrored in REG_EnvPauseKeySS.
extern int gnPauseKeySeconds;
// Moment of the last press that has not been paired yet; an invalid date-time means none.
extern QDateTime gdtLastPauseKey;

// The identifier the hot key is known by.
constexpr int kHotKeyId = 111;

enum class HotKeySource { Pause, Shift, Ctrl };

// The key a kind listens to: kinds 0, 1 and 2 (and anything unknown) the Pause key.
HotKeySource HotKeySourceOfKind(int nKind);

// Stored values brought into range: an unknown kind works as 1; a window <= 0 or > 3 as 1.
int CorrectPauseKeyKind(int nStored);
int CorrectPauseKeySeconds(int nStored);

// Whether a kind uses the double-press window (the settings dialog enables its field then).
inline bool PauseKeyKindUsesWindow(int nKind) { return nKind >= 2 && nKind <= 4; }

// One press of the hot key at zt::clock()'s now, under gnPauseKeyKind and gnPauseKeySeconds.
// Returns true when the window is to be shown or hidden. Kind 0 does nothing. Kind 1 toggles
// on every press. Otherwise a press less than the window after the unpaired one toggles and
// clears the record; any other press only records its moment.
bool PauseKeyPressed();

// Caption of the tray menu's show/hide item for a kind and the window's visibility.
QString TrayShowHideCaption(int nKind, bool bVisible);

// Recognises Shift or Ctrl pressed and released with no other key (or mouse button) in between.
// Fed with raw key events, so it sees auto-repeat as repeated presses of a held key.
class LoneTapDetector {
public:
    enum class Key { Other, Shift, Ctrl };

    void reset();
    // A key went down. A press of a key already held is auto-repeat and changes nothing.
    void keyPress(quint32 nCode, Key key);
    // A key went up. Returns Shift or Ctrl when this release completes a lone tap, else Other.
    Key keyRelease(quint32 nCode);
    // Any other input that makes a held modifier part of a combination (a mouse click).
    void otherInput();

private:
    QSet<quint32> m_held;       // keys down now
    quint32 m_nCandidate = 0;   // the modifier that may become a lone tap
    Key m_candidate = Key::Other;
};

}  // namespace zt
