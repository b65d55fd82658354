#pragma once
// Starting Zetto with the desktop session: the freedesktop autostart entry
// $XDG_CONFIG_HOME/autostart/io.github.zetto.Zetto.desktop (~/.config when the variable is unset
// or not an absolute path). A tray tool that reminds must be running to remind.
//
// The entry is the truth: a desktop's own "startup applications" tool may remove it or switch it
// off (Hidden=true, X-GNOME-Autostart-enabled=false), and Zetto reads it back rather than keep a
// second opinion of its own.
#include <QByteArray>
#include <QString>

namespace zt {

// Where the entry lives.
QString autostartEntryPath();

// The entry that starts program (an absolute path) with the session. Empty when the path cannot
// be written into an entry (a line break in it).
QByteArray autostartEntryText(const QString &program);

// Whether the session starts Zetto: the entry exists and is not switched off.
bool autostartEnabled();

// Writes the entry for the running program (atomically, creating the folder) or removes it.
// False and the reason in Japanese (ready for a message) when that failed; nothing half-done.
bool setAutostart(bool on, QString *error);
// The same for another program file (tests, and a program that knows better where it lives).
bool setAutostartFor(const QString &program, bool on, QString *error);

}  // namespace zt
