/*
 * Encodes edited text for saving, but hands back the original bytes when nothing beyond the
 * line-ending style differs.
 */
#pragma once
// TEMPORARY until the codec and atomic-writer branches are merged.
#include <functional>
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
namespace zt::shim {
inline QByteArray encodeEdited(const QByteArray &orig, const QString &text, TextEncoding encIfNew, TextEncoding *used)
{
    const DecodedText d = decodeText(orig);
    // The ending is compared separately so that adding or dropping the final line break counts as
    // an edit.
    if (!orig.isEmpty() && joinLinesCrLf(splitLines(d.text)) == joinLinesCrLf(splitLines(text))
        && (d.text.endsWith(u'\n') || d.text.endsWith(u'\r')) == (text.endsWith(u'\n') || text.endsWith(u'\r'))) {
        if (used) *used = d.encoding;
        return orig;
    }
    // CRLF collapses to LF first; otherwise one CRLF would end up as two line breaks.
    QString t = text; t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); t.replace(u'\r', u'\n'); t.replace(u'\n', QStringLiteral("\r\n"));
    return encodeForWrite(t, orig.isEmpty() ? encIfNew : d.encoding, used);
}
}  // namespace zt::shim
