/*
 * Lets a text through as a web address only after trimming, a line break test, a length cut and a
 * parse by QUrl, in that order.
 */
#include "platform/UrlRules.h"

#include <QUrl>

namespace zt {

namespace {

bool hasLineBreak(const QString &s)
{
    for (QChar c : s) {
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
            return true;
    }
    return false;
}

}  // namespace

QString WebUrlOrEmpty(const QString &text)
{
    QString url = text.trimmed();
    if (url.isEmpty() || hasLineBreak(url))
        return {};
    // Cut before parsing, so the checks apply to the very string returned.
    url.truncate(1023);
    const QUrl u(url, QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))
        || u.host().isEmpty())
        return {};
    return url;
}

}  // namespace zt
