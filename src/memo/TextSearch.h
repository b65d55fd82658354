#pragma once
// Text search over the memos: the search string and its two options (kept in the settings), where
// the next search begins, and the rule that finds a hit in one memo or walks through the visible
// memos. The window only shows the dialog, selects the hit and shows the messages.
//
// Texts are the memo store's ('\n' line breaks); positions count UTF-16 code units of such a text,
// which is what the editors' cursors count, so a hit's offsets select exactly the key.
#include <QString>
#include <functional>
#include <optional>

#include "memo/MemoStore.h"

namespace zt {

// Upper case of the ASCII letters a .. z only; every other character (full-width letters
// included) stays as it is, so the length never changes.
QString AsciiUpper(const QString &s);

// The 1-based position of the first occurrence of key in text at or after the 1-based position
// nStart, or 0 when there is none. An empty key never matches; a start beyond the end finds
// nothing. Without bMatchCase both sides are compared through AsciiUpper.
int SearchInText(const QString &text, const QString &key, int nStart, bool bMatchCase);

// "未検出" LF CR "検索文字列 = "<key>"".
QString NotFoundMessage(const QString &key);
// The dialog's warning for an empty field.
QString EmptySearchStringMessage();

// What the user searches for, as the dialog confirmed it last.
struct SearchOptions {
    QString key;             // REG_SearchString
    bool matchCase = false;  // REG_SearchMode = 1
    bool allMemos = false;   // REG_SearchAll = 1
};

// A hit: the memo and the 0-based editor offset and length to select.
struct SearchHit {
    int memo = 0;
    int start = 0;
    int length = 0;
    bool operator==(const SearchHit &) const = default;
};

class MemoSearch {
public:
    // settings may be null: the program's settings.
    explicit MemoSearch(IMemoSettings *settings = nullptr);

    const SearchOptions &options() const { return m_options; }
    // Start-up: the string and the options from the settings.
    void ReadSettings();
    // The dialog was confirmed: takes the options and writes all three settings.
    void Confirm(const SearchOptions &options);

    // Find next, from the current memo (nCurrentMemo, whose caret is nCaret, 0-based) through
    // memo text(i) for i in 0 .. nShowMemoCount-1. The search begins one character after the
    // character that follows the caret (after a hit: one character after the hit's start). When
    // nothing is found after it, the search wraps: to the top of the same memo, or, with
    // allMemos, on through the following visible memos and the earlier ones, each from its top,
    // the current memo last. Returns the hit, or nothing (the caller says NotFoundMessage).
    std::optional<SearchHit> FindNext(const std::function<QString(int)> &text, int nCurrentMemo,
                                      int nCaret, int nShowMemoCount);

    // Where the next search begins (memo, 1-based position), for tests and the window.
    int searchMemo() const { return m_nSearchMemo; }
    int searchPos() const { return m_nSearchPos; }

private:
    std::optional<SearchHit> SearchNext(const std::function<QString(int)> &text, int nShowMemoCount);

    IMemoSettings *m_settings;
    std::unique_ptr<IMemoSettings> m_ownSettings;
    SearchOptions m_options;
    int m_nSearchMemo = 0;  // gnSearchMemo
    int m_nSearchPos = 1;   // gnSearchPos, 1-based
};

}  // namespace zt
