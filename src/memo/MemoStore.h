#pragma once
// The memo store: the 30 memo slots, their files and their per-slot settings.
//
// Texts. The store keeps each memo's text as the editor shows it: one QString whose line breaks
// are '\n' (every CR LF, lone CR and U+2029 handed to setText is turned into '\n'). Every other
// character is kept, U+00A0 and U+2028 included. On disk the same text has CR LF line breaks and
// no line break is added at the end.
//
// Working with the window. The editors are the live copy while the user types; the store is the
// copy the files are compared with and written from. The window
//   - implements IMemoView: in memoSyncToStore() it hands the store every editor text that changed
//     since the last sync (setText) and the position of every editor that has been laid out
//     (setPosition; an editor never shown keeps the position the store restored);
//   - reacts to memoTextChanged(i) etc. by putting the store's value into editor i (the store calls
//     these after loading, moving, deleting, restoring and WriteMemoOne);
//   - keeps editor i read-only while isLoadFailed(i): its file exists but could not be read, and
//     the store will not write over it until it loads.
// Every store operation that reads texts or positions calls memoSyncToStore() first.
//
// Settings are reached through IMemoSettings (the program's settings store by default), messages
// through IMessageBoxes; tests pass fakes for both.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "platform/FileStamp.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "settings/ZTIniFile.h"

namespace zt {

constexpr int kMemoSlots = 30;

// The settings the memo store reads and writes, by setting number.
class IMemoSettings {
public:
    virtual ~IMemoSettings() = default;
    virtual qint32 readInteger(int nNo) = 0;
    virtual QString readString(int nNo) = 0;
    virtual bool readFont(int nNo, FontSpec &font) = 0;
    virtual bool writeInteger(int nNo, qint32 n) = 0;
    virtual bool writeString(int nNo, const QString &s) = 0;
    virtual bool writeFont(int nNo, const FontSpec &font) = 0;
};

// IMemoSettings over the program's settings store (zt::settings()).
class ProgramMemoSettings : public IMemoSettings {
public:
    qint32 readInteger(int nNo) override;
    QString readString(int nNo) override;
    bool readFont(int nNo, FontSpec &font) override;
    bool writeInteger(int nNo, qint32 n) override;
    bool writeString(int nNo, const QString &s) override;
    bool writeFont(int nNo, const FontSpec &font) override;
};

// What the main window does for the store. All default to nothing.
class IMemoView {
public:
    virtual ~IMemoView() = default;
    // Hand over changed editor texts (setText) and positions of laid-out editors (setPosition).
    virtual void memoSyncToStore() {}
    // The store replaced slot i's text: put text(i) into editor i.
    virtual void memoTextChanged(int /*i*/) {}
    // Slot i's font or background colour changed: apply font(i) / backColor(i).
    virtual void memoLookChanged(int /*i*/) {}
    // Tab i's caption changed: show tabName(i).
    virtual void memoTabNameChanged(int /*i*/) {}
    // Slot i took a version of its file written by another program: put text(i) into editor i,
    // keeping its caret and scroll where they still fit.
    virtual void memoTextReloaded(int i) { memoTextChanged(i); }
    // Restored position of slot i: scroll to firstLine, select selStart .. selStart+selLength.
    virtual void memoPositionChanged(int /*i*/) {}
    // The store chose a new current memo (MoveMemo, ApplyMemoCount): select tab i, show status.
    virtual void memoCurrentChanged(int /*i*/) {}
    // The visible tab count changed (ApplyMemoCount): show tabs 0 .. n-1, hide the rest.
    virtual void memoCountChanged(int /*n*/) {}
    // The delete button's mode: true delete ("カレントのメモを削除", image 11),
    // false restore ("カレントのメモを復元", image 12).
    virtual void memoDeleteModeChanged(bool /*deleteMode*/) {}
};

// Position of an editor in editor units (a line break counts one character). The settings keep
// the caret and selection counting CR LF as two; the store converts both ways.
struct MemoPosition {
    int firstLine = 0;  // first visible line, 0 = top
    int selStart = 0;   // caret / selection start
    int selLength = 0;
    bool operator==(const MemoPosition &) const = default;
};

enum class MemoFileState {
    Missing,     // no file: an empty memo, created by CreateMissingMemoFiles
    Loaded,      // read (or written) successfully
    LoadFailed,  // exists but could not be read: never written over until it loads
};

class MemoStore {
public:
    // settings / boxes / view may be null: the program's settings, no messages, no view.
    explicit MemoStore(IMemoSettings *settings = nullptr, IMessageBoxes *boxes = nullptr,
                       IMemoView *view = nullptr);
    ~MemoStore();
    MemoStore(const MemoStore &) = delete;
    MemoStore &operator=(const MemoStore &) = delete;

    void setView(IMemoView *view) { m_view = view; }
    void setMessageBoxes(IMessageBoxes *boxes) { m_boxes = boxes; }
    // The file of slot i; GetFileNameMemo(i, false) unless replaced (tests, benchmarks).
    void setFileNameFunction(std::function<QString(int)> f) { m_fileName = std::move(f); }
    QString fileName(int i) const;

    // ---- Slots (i outside 0 .. 29: empty / default answers, setters do nothing) ----
    // The text to show. A memo nobody has looked at keeps no copy of its file in memory; its
    // first text is read from the file again (a file changed since is taken in, as a look would).
    QString text(int i) const;
    // The text as it stands now, for a look that shows nothing (a search): a memo nobody has
    // looked at is read from its file without being kept.
    QString peekText(int i) const;
    // The text with the editors' unsaved typing taken in first.
    QString CurrentText(int i);
    void setText(int i, const QString &s);  // no file is touched; no memoTextChanged
    // Has slot i's text changed since its file was last read or written?
    bool isEdited(int i) const;
    bool isEmpty(int i) const { return text(i).isEmpty(); }
    TextEncoding encoding(int i) const;     // the encoding the next write uses
    MemoFileState fileState(int i) const;
    bool isLoadFailed(int i) const { return fileState(i) == MemoFileState::LoadFailed; }
    FontSpec font(int i) const;
    void setFont(int i, const FontSpec &f);     // writes setting 11 + i; memoLookChanged
    qint32 backColor(int i) const;
    void setBackColor(int i, qint32 color);     // writes setting 41 + i; memoLookChanged
    QString tabName(int i) const;               // gasTabName[i]
    MemoPosition position(int i) const;
    void setPosition(int i, const MemoPosition &p);  // in memory only; stored by SaveMemoPositions

    // ---- Current memo and visible count ----
    int currentMemo() const { return m_current; }   // gnCurrentMemo, always 0 .. 29
    void setCurrentMemo(int i);                      // tab change; out of range is ignored
    int showMemoCount() const { return m_showCount; }  // gnShowMemoCount, always 1 .. 30
    // Reads REG_ShowZettoCount again (context menu opening); a stored value outside 1 .. 30 is
    // clamped into it.
    int ReadShowMemoCount();

    // ---- Loading ----
    // Reads all 30 files, remembers each encoding and restores each position (as
    // RestoreMemoPositions) before the next file is read. Files that exist but cannot be read are
    // listed in one error message.
    void LoadMemos();
    // Fonts (setting 11 + i, from the default memo font) and background colours (41 + i).
    void LoadMemoLooks();
    // gasTabName[i] = setting 146 + i.
    void ReadTabNames();
    // Reads the count again, then makes REG_ZettoActiveTab current when it lies in 0 .. count-1,
    // else tab 0. Tells the view the count and the current memo. Returns the current memo.
    int ApplyMemoCount();
    // Writes REG_ZettoActiveTab = current memo (real exit, before the settings dialog).
    void SaveActiveTab();

    // ---- Writing ----
    struct SaveResult {
        int written = 0;   // files written
        int failed = 0;    // files that could not be written (reported; texts stay)
        bool guarded = false;  // all 30 memos empty: nothing was touched
    };
    // Change-tested write of slots 0 .. n-1 (n clamped to 0 .. 30). Nothing at all when all 30
    // memos are empty. A slot is written when its file is missing or its text differs from the
    // file's lines each ended by CR LF. Slots whose file failed to load are not written (a read
    // is tried again first: when it now succeeds and the memo is still empty, the file's text is
    // taken in).
    SaveResult SaveMemos(int n);
    // Writes the text of every slot whose file does not exist (load failures excepted).
    void CreateMissingMemoFiles();

    // ---- Files changed by other programs ----
    // Looks at every memo file (cheaply: a file whose size and time did not move is not read).
    // A file changed outside whose memo has no edit since its last read or write is taken in
    // (memoTextReloaded); one changed on both sides is written with the memo's text and the other
    // version is kept beside it (outsideCopyName), told once. A file deleted outside is written
    // again at the next save when its memo has text. Returns the number of memos taken in.
    int ReloadChangedMemos();
    // Timer and loss of focus: SaveMemos(visible count), SaveMemoPositions, UpdateDeleteButton.
    // (The window adds the reference positions.)
    void AutoSaveMemos();
    // Restore dialog: if 0 <= nNo <= 29, set the text and write the file unconditionally.
    // Returns false when nNo is out of range or the write failed (reported).
    bool WriteMemoOne(int nNo, const QString &sMemo);
    // True when slot nNo's text equals sMemo (line breaks compared as one), or nNo is out of range.
    bool IsUpdateMemo(int nNo, const QString &sMemo);
    // The bytes a write of slot i would put into its file now, the editors' unsaved text included
    // (a backup copies memos this way). False, and nothing in *bytes, when i is out of range or
    // the slot's file could not be read (its text is not known).
    bool FileBytes(int i, QByteArray *bytes);

    // ---- Positions ----
    // Writes the first line, caret and selection length of all 30 slots (only values that differ
    // from the last ones read or written reach the settings file).
    void SaveMemoPositions();
    // Reads the three position settings of all 30 slots, converts and clamps them to the texts.
    void RestoreMemoPositions();
    // Works out the restored positions still waiting for their memo's first use, in the texts as
    // read, and lets those memos' bytes go (once start-up has shown the window). Returns the
    // number of bytes let go.
    qsizetype SettlePendingPositions();

    // ---- Delete / restore of the current memo ----
    // Reads the current memo's file as the compare buffer; restore mode when the memo is empty and
    // the file is not. Returns true in delete mode.
    bool UpdateDeleteButton();
    bool deleteMode() const { return m_deleteMode; }
    // The confirmation asked before deleting.
    QString deleteQuestion() const;
    // The delete/restore button: delete mode asks deleteQuestion (Yes/No; only Yes deletes), writes
    // the text to the file, then empties the memo; restore mode reloads the memo from its file.
    // Returns true when the memo changed.
    bool DeleteButtonClick();

    // ---- Moving and renaming ----
    // Moves slot nFrom to nTo (text, encoding, font, colour, tab name); the slots between shift by
    // one. Writes font, colour and tab-name settings of every slot that received content; the
    // files are written at the next save. Refused (with a message) when a slot in the range
    // failed to load. Returns true when something moved.
    bool MoveMemo(int nFrom, int nTo);
    // Move-submenu item k (1 .. 30) is enabled when the visible count is at least k.
    static bool moveItemEnabled(int k, int nShowMemoCount) { return k >= 1 && nShowMemoCount >= k; }
    // Renames tab i; the same name writes nothing. Returns true when the name changed.
    bool RenameTab(int i, const QString &sName);

    // ---- Font size buttons of the current memo (each result stored at once) ----
    bool FontSizeUp();
    bool FontSizeDown();
    bool FontSizeReset();  // 9 points

    // ---- Helpers ----
    // The designed memo font: "ＭＳ ゴシック", 9 points, window-text colour.
    static FontSpec defaultMemoFont();
    // Line breaks to '\n' (CR LF, CR, U+2029).
    static QString normalizeLineBreaks(const QString &s);
    // The text as written to the file: '\n' -> CR LF.
    static QString toFileText(const QString &text);
    // Does the store text equal the file text as the change test sees it (the file's lines, each
    // ended by CR LF)? Compares in place without building either text.
    static bool sameAsFileLines(const QString &decodedFile, const QString &text);
    // Offsets: editor units <-> stored units (CR LF = 2), clamped to the text.
    static int editorToStoredOffset(const QString &text, int pos);
    static int storedToEditorOffset(const QString &text, qint64 stored);
    // The editor position for stored values; values that do not fit the text give the start.
    static MemoPosition restoredPosition(const QString &text, qint64 firstLine, qint64 selStart, qint64 selLength);
    // restoredPosition in normalizeLineBreaks(decoded), worked out in the file's text as decoded,
    // without building the normalized text; *storedStart and *storedLength receive the stored
    // values of the result (what a position save writes for it).
    static MemoPosition restoredPositionInFileText(QStringView decoded, qint64 firstLine, qint64 selStart,
                                                   qint64 selLength, qint32 *storedStart, qint32 *storedLength);

private:
    struct Slot {
        // A memo read from its file and not changed since is not held as text: the file's bytes
        // (kept anyway, an edit is laid over them) are decoded again when the text is asked for.
        // held false means text is empty and the text is exactly the decoded file.bytes. Until
        // its text is first asked for, such a memo does not keep the bytes either (file.released):
        // thirty memos of years of notes would otherwise sit in memory though most are never
        // opened.
        QString text;
        bool held = true;
        // SaveMemoPositions' stored offsets for pos while the text is not held (it cannot change).
        // (Worked out with a pending position, which may happen in a look.)
        mutable MemoPosition convertedPos;
        mutable qint32 convertedStart = -1, convertedLength = -1;
        TextEncoding encoding = TextEncoding::Cp932;
        MemoFileState state = MemoFileState::Missing;
        FontSpec font;
        qint32 backColor = 16777215;
        QString tabName;
        // The restored position of a memo whose text is not held is worked out when first asked
        // for (from the stored values), so start-up need not decode every memo for it.
        mutable MemoPosition pos;
        mutable bool posPending = false;
        // Stored position values last read or written (avoid rewriting unchanged settings).
        qint32 storedFirstLine = -1, storedSelStart = -1, storedSelLength = -1;
        bool writeFailing = false;  // inside a run of failed writes (reported once)
        KnownFile file;             // what the store last read from or wrote to the file
        TextEncoding fileEncoding = TextEncoding::Cp932;  // of file.bytes
        // Every change of the text counts up; savedRevision is the one the file holds. Equal
        // means nothing to write, without encoding or comparing anything.
        quint64 revision = 0, savedRevision = 0;
        bool goneOutside = false;   // deleted by another program: written again only with text
        bool handedOut = false;     // its text went to the view since the file was last taken in
    };
    enum class SlotSave { Nothing, Written, Failed };

    bool valid(int i) const { return i >= 0 && i < kMemoSlots; }
    static QString textOf(const Slot &s);
    static bool textEmpty(const Slot &s) { return s.held && s.text.isEmpty(); }
    // Before file.bytes changes, or the text is edited: the text is taken out of them.
    void hold(Slot &s) const;
    // A memo whose bytes were let go reads its file again. Unchanged, it keeps the bytes from then
    // on. Changed, missing or unreadable since, an untouched memo takes in what is there as a look
    // would (takeIn true); for an edit (takeIn false) the bytes are not taken as the base, so
    // the next save keeps the other version beside the file.
    void fetch(Slot &s, bool takeIn) const;
    static void resolvePosition(const Slot &s);  // before the text or file changes
    void assignText(Slot &s, const QString &t);  // any change counts as an edit
    void sync();
    bool loadSlot(int i, QString *error, QStringList *undecodable = nullptr);
    // True when it held undecodable bytes. letGo: a memo nobody looks at lets the bytes go.
    static bool takeBytes(Slot &s, const KnownFile &file, bool letGo = true);
    // A memo whose text is not held, not handed out and whose restored position is worked out
    // needs no bytes until its text is asked for.
    // Returns the number of bytes let go.
    static qsizetype letGoIfUnused(Slot &s);
    // Reads slot i's stored position and works it out, then lets the bytes go when nothing else
    // needs them.
    void restoreSlotPosition(int i);
    void takeIn(int i, const QByteArray &bytes);
    QByteArray slotBytes(const Slot &s, TextEncoding *used) const;
    bool writeSlot(int i);
    bool writeBytes(int i, const QByteArray &bytes, TextEncoding used);
    SlotSave saveSlot(int i);
    void retryFailedLoads(int n);
    bool allEmpty() const;
    static void markSaved(Slot &s) { s.savedRevision = s.revision; }
    void reportPendingUndecodable();
    void reportConflicts();
    void reportUndecodable(const QStringList &paths);
    void reportError(const QString &text);
    void moveContent(int from, int to);
    void writeSlotSettings(int q);

    IMemoSettings *m_settings;
    std::unique_ptr<IMemoSettings> m_ownSettings;
    IMessageBoxes *m_boxes;
    IMemoView *m_view;
    std::function<QString(int)> m_fileName;
    std::array<Slot, kMemoSlots> m_slots;
    int m_current = 0;
    int m_showCount = 3;
    bool m_deleteMode = true;
    bool m_syncing = false;
    QStringList m_conflicts;       // messages of files kept beside the memo, told together
    QStringList m_toldUndecodable;  // files whose undecodable bytes the user has been told about
    // Files taken in while a text was read (no message can be shown then), told at the next save
    // or look.
    mutable QStringList m_pendingUndecodable;
};

}  // namespace zt
