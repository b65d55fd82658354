#include "memo/TextSearch.h"

namespace zt {

QString AsciiUpper(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - (u'a' - u'A')));
    }
    return r;
}

int SearchInText(const QString &text, const QString &key, int nStart, bool bMatchCase)
{
    if (key.isEmpty() || nStart < 1 || nStart > text.size())
        return 0;
    const qsizetype p = bMatchCase ? text.indexOf(key, nStart - 1, Qt::CaseSensitive)
                                   : AsciiUpper(text).indexOf(AsciiUpper(key), nStart - 1, Qt::CaseSensitive);
    return p < 0 ? 0 : int(p) + 1;
}

QString NotFoundMessage(const QString &key)
{
    // The line feed comes before the carriage return, as this message always had it.
    return QStringLiteral("未検出\n\r検索文字列 = \"") + key + u'"';
}

QString EmptySearchStringMessage()
{
    return QStringLiteral("検索文字列が指定されていません");
}

MemoSearch::MemoSearch(IMemoSettings *settings) : m_settings(settings)
{
    if (!m_settings) {
        m_ownSettings = std::make_unique<ProgramMemoSettings>();
        m_settings = m_ownSettings.get();
    }
}

void MemoSearch::ReadSettings()
{
    m_options.key = m_settings->readString(REG_SearchString);
    m_options.matchCase = m_settings->readInteger(REG_SearchMode) == 1;
    m_options.allMemos = m_settings->readInteger(REG_SearchAll) == 1;
}

void MemoSearch::Confirm(const SearchOptions &options)
{
    m_options = options;
    m_settings->writeString(REG_SearchString, options.key);
    m_settings->writeInteger(REG_SearchMode, options.matchCase ? 1 : 0);
    m_settings->writeInteger(REG_SearchAll, options.allMemos ? 1 : 0);
}

std::optional<SearchHit> MemoSearch::FindNext(const std::function<QString(int)> &text, int nCurrentMemo,
                                              int nCaret, int nShowMemoCount)
{
    // Every find next starts in the memo the user looks at: the position of a hit in another memo
    // means nothing here, and a memo hidden since the last search must not be searched.
    const int count = qBound(1, nShowMemoCount, kMemoSlots);
    m_nSearchMemo = qBound(0, nCurrentMemo, count - 1);
    m_nSearchPos = qMax(0, nCaret) + 2;
    std::optional<SearchHit> hit = SearchNext(text, count);
    if (!hit && !m_options.allMemos) {
        m_nSearchPos = 1;
        hit = SearchNext(text, count);
    }
    return hit;
}

std::optional<SearchHit> MemoSearch::SearchNext(const std::function<QString(int)> &text, int nShowMemoCount)
{
    const QString &key = m_options.key;
    const auto found = [&](int memo, int r) {
        m_nSearchMemo = memo;
        m_nSearchPos = r + 1;
        return SearchHit{memo, r - 1, int(key.size())};
    };
    if (const int r = SearchInText(text(m_nSearchMemo), key, m_nSearchPos, m_options.matchCase); r > 0)
        return found(m_nSearchMemo, r);
    if (!m_options.allMemos)
        return std::nullopt;
    // The following visible memos, then the earlier ones, the search memo itself last from its top.
    const int first = m_nSearchMemo;
    for (int k = 1; k <= nShowMemoCount; ++k) {
        const int v = (first + k) % nShowMemoCount;
        m_nSearchPos = 1;
        if (const int r = SearchInText(text(v), key, 1, m_options.matchCase); r > 0)
            return found(v, r);
    }
    return std::nullopt;
}

}  // namespace zt
