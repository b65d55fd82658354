#pragma once
// The ten reference slots: ordinary text files from anywhere on the disk, shown read-only beside
// the memos. This is their rule book: the slot names, which file each slot holds (kept in the
// settings), how a file is read, and the stored scroll and caret positions. A reference file is
// never written.
#include <QString>
#include <array>

#include "memo/MemoStore.h"
#include "platform/TextCodec.h"

namespace zt {

constexpr int kRefSlots = 10;

// ① … ⑩ for slots 0 … 9 (empty outside).
QString RefNumber(int i);
// Hint of slot i's toolbar button: the number and the file's full path, or, for a closed slot,
// the number and "テキストファイルを開く（参照モード）".
QString RefButtonHint(int i, const QString &path);
// Caption of slot i's tab: the number and the file's name without its folder.
QString RefTabCaption(int i, const QString &path);

// The file URL that hands a reference file to the desktop's opener ("開く"). The whole path is
// one encoded URL: quotes, spaces, "$(…)", "#" and "?" in it stay part of the file's name.
QString RefFileUrl(const QString &path);

// A reference file as read: the text with '\n' line breaks and every other character kept.
struct RefFileText {
    bool ok = false;
    bool missing = false;   // nothing at that path
    QString text;
    TextEncoding encoding = TextEncoding::Cp932;
    QString error;          // why it could not be read (for a message), empty when ok
};
// Reads a file by the data files' encoding rule (a mark decides, otherwise code page 932 unless
// the bytes are clearly UTF-8). Only regular files are read.
RefFileText ReadRefFile(const QString &path);

// A stored position that does not fit the text any more (the file shrank, or was replaced) is
// pulled back into it: the caret to the end of the text, the selection to what is left after the
// caret, the first line to 0 at least (the editor's scroll range bounds it from above). Stored
// caret values count CR LF as two characters; the result is in editor units.
MemoPosition ClampedRefPosition(const QString &text, qint64 firstLine, qint64 selStart, qint64 selLength);

class RefFileSet {
public:
    // settings may be null: the program's settings.
    explicit RefFileSet(IMemoSettings *settings = nullptr);

    IMemoSettings &settings() { return *m_settings; }
    QString path(int i) const;
    bool isOpen(int i) const { return !path(i).isEmpty(); }

    // Start-up: slot i's file is the stored name (setting i + 1). A name whose file is gone is
    // dropped and its setting emptied.
    void ReadStoredNames();
    // Reads the file at sPath for slot i. When it was read the slot holds the path and the setting
    // says so; otherwise the slot is closed (its setting emptied). Returns what was read.
    RefFileText Open(int i, const QString &sPath);
    // The slot's file read again (for "再読込み"); the slot stays as it is whatever happens.
    RefFileText Reload(int i) const;
    // Closes the slot and empties its setting.
    void Close(int i);

    // The active tab as stored (REG_RefFileActiveTab) when it names an open slot, else -1.
    int StoredActiveTab() const;
    void SaveActiveTab(int i);

    // Slot i's stored position fitted to its text (settings 266, 296, 326 + i).
    MemoPosition StoredPosition(int i, const QString &text);
    // Writes slot i's position (editor units, converted for the text); values that did not
    // change since they were last read or written are not written again.
    void SavePosition(int i, const QString &text, const MemoPosition &p);

private:
    bool valid(int i) const { return i >= 0 && i < kRefSlots; }
    void writeName(int i, const QString &s);

    IMemoSettings *m_settings;
    std::unique_ptr<IMemoSettings> m_ownSettings;
    std::array<QString, kRefSlots> m_paths;
    struct Stored {
        qint32 firstLine = -1, selStart = -1, selLength = -1;
    };
    std::array<Stored, kRefSlots> m_stored;
};

}  // namespace zt
