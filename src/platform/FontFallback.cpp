/*
 * Maps a stored font family name to one that can be drawn here. SubstituteFontFamily returns an
 * installed name untouched; otherwise it sorts the name by style and pitch and takes the first
 * installed entry of the matching list. Install checks go through one cache shared by all calls.
 */
#include "platform/FontFallback.h"

#include <QFontDatabase>
#include <QHash>

namespace zt {

namespace {

bool familyInstalled(const QString &sName)
{
    // Misses are kept too, so a font installed later goes unnoticed once its name has been asked
    // for.
    static QHash<QString, bool> cache;
    const auto it = cache.constFind(sName);
    if (it != cache.constEnd())
        return *it;
    const bool found = QFontDatabase::families().contains(sName, Qt::CaseInsensitive);
    cache.insert(sName, found);
    return found;
}

QString firstInstalled(std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        const QString s = QString::fromUtf8(n);
        if (familyInstalled(s))
            return s;
    }
    return QString();
}

}  // namespace

bool IsFixedPitchFaceName(const QString &sName)
{
    // Full-width "ＭＳ Ｐ" compares as "MS P" after compatibility normalisation.
    const QString n = sName.normalized(QString::NormalizationForm_KC);
    // "ＭＳ ゴシック" becomes "MS ゴシック" and passes; "MS PGothic" fails on "MS P" and "MS UI Gothic" on
    // "UI".
    return (n.startsWith(QStringLiteral("MS "), Qt::CaseInsensitive)
            && !n.startsWith(QStringLiteral("MS P"), Qt::CaseInsensitive)
            && !n.contains(QStringLiteral("UI"), Qt::CaseSensitive))
           || n.contains(QStringLiteral("Mono"), Qt::CaseInsensitive)
           || n.contains(QStringLiteral("Courier"), Qt::CaseInsensitive);
}

QString SubstituteFontFamily(const QString &sName)
{
    if (sName.isEmpty() || familyInstalled(sName))
        return sName;
    const QString n = sName.normalized(QString::NormalizationForm_KC);
    const bool mincho = n.contains(QStringLiteral("明朝")) || n.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive)
                        || n.contains(QStringLiteral("Serif"), Qt::CaseInsensitive)
                        || n.contains(QStringLiteral("Times"), Qt::CaseInsensitive);
    const bool fixed = IsFixedPitchFaceName(sName);
    QString s;
    // Style outranks pitch: each list ends with a face of the right style but the other pitch.
    if (mincho)
        s = fixed ? firstInstalled({"IPAMincho", "Noto Serif CJK JP", "IPAexMincho", "IPAPMincho"})
                  : firstInstalled({"IPAPMincho", "Noto Serif CJK JP", "IPAexMincho", "IPAMincho"});
    else
        s = fixed ? firstInstalled({"IPAGothic", "Noto Sans Mono CJK JP", "IPAexGothic", "VL Gothic",
                                    "TakaoGothic", "IPAPGothic"})
                  : firstInstalled({"IPAPGothic", "Noto Sans CJK JP", "IPAexGothic", "IPAGothic"});
    // With none of the listed faces installed, only the pitch can still be honoured, and style is
    // given up.
    if (s.isEmpty())
        s = fixed ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family() : sName;
    return s;
}

}  // namespace zt
