#pragma once
// The settings catalog and the settings store. Every value the program keeps between runs is read
// and written here by its setting number.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace zt {

enum SettingKind { skNone = 0, skInteger = 1, skString = 2, skFont = 3 };

struct SettingDef {
    QString sId;
    QString sSection;
    QString sKey;
    QString sComment;
    int nKind = skNone;
    QString sDefault;
    qint32 nDefault = 0;
};

// Catalog lookup: false and an empty entry for numbers outside the catalog (0, 422, <0, >454).
bool LookupSetting(int nNo, SettingDef &def);

// The integer reading of a stored value: blanks trimmed, a leading "0x"/"0X" (with something after
// it) read as "$"; then an optional sign and decimal digits, or "$" and up to 32 bits of hex digits
// (so "$FF000005" is -16777211). Anything else, an out-of-range decimal included, gives nDefault.
qint32 SettingTextToInteger(const QString &s, qint32 nDefault);

// The longest text value that is read: longer values are cut, never inside a surrogate pair.
constexpr int kSettingTextMax = 2047;

// A font as the settings file keeps it. Qt Core only: the window layer maps it to QFont.
struct FontSpec {
    qint32 color = 0;  // platform colour value (0x00BBGGRR or 0xFF0000nn)
    QString name;
    int size = 9;      // points
    int style = 0;     // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    bool operator==(const FontSpec &) const = default;
};

// The settings store over one INI file. Every write reaches the file before it returns; a write of
// the value the file already holds writes nothing. Stores share one parsed copy per file and check
// the file before each use, so a value written by any store, another program or by hand is read at
// once, and a write changes only its own keys over what the file holds at that moment (checked
// again just before the replacement). Text values survive line breaks, outer blanks and quotes;
// every line the program does not change keeps its bytes, and changed lines are written in the
// file's own encoding (see settings/IniFile.h).
class SettingsStore {
public:
    SettingsStore() = default;
    explicit SettingsStore(const QString &fileName) { SetSettingsFileName(fileName); }

    void SetSettingsFileName(const QString &fileName);
    QString fileName() const { return m_fileName; }

    QString ReadSettingString(int nNo);
    qint32 ReadSettingInteger(int nNo);
    // Returns false ("no font") for a number that is not a font entry; font is then unchanged.
    bool ReadSettingFont(int nNo, FontSpec &font);

    // Writes return false when nothing was written (wrong kind, or the file could not be written).
    bool WriteSettingString(int nNo, const QString &s);
    bool WriteSettingInteger(int nNo, qint32 n);
    bool WriteSettingFont(int nNo, const FontSpec &font);

    // Called with "<path> に書き込めません" once per run of failed writes.
    void setErrorReporter(std::function<void(const QString &)> reporter) { m_reporter = std::move(reporter); }

private:
    QString m_fileName;
    std::function<void(const QString &)> m_reporter;
    bool m_failing = false;  // inside a run of failed writes
    friend class SettingsStorePrivate;
};

// Test seam: runs inside each write, after the new file is ready and before the check that the
// file on disk is still the one the edit was laid over (a test changes the file there).
void setSettingsWriteHookForTest(std::function<void()> hook);

// The program's one settings store.
SettingsStore &settings();

// Shortcuts to the program's store, named as the rest of the program calls them.
inline void SetSettingsFileName(const QString &f) { settings().SetSettingsFileName(f); }
inline QString ReadSettingString(int n) { return settings().ReadSettingString(n); }
inline qint32 ReadSettingInteger(int n) { return settings().ReadSettingInteger(n); }
inline bool ReadSettingFont(int n, FontSpec &f) { return settings().ReadSettingFont(n, f); }
inline bool WriteSettingString(int n, const QString &s) { return settings().WriteSettingString(n, s); }
inline bool WriteSettingInteger(int n, qint32 v) { return settings().WriteSettingInteger(n, v); }
inline bool WriteSettingFont(int n, const FontSpec &f) { return settings().WriteSettingFont(n, f); }

}  // namespace zt

// Setting numbers by id (generated with the catalog).
#include "settings/SettingIds.h"
