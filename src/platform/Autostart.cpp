#include "platform/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"

namespace zt {

namespace {

const QString kEntryName = QStringLiteral("io.github.zetto.Zetto.desktop");

// A string value of a desktop file: backslash and the control characters it can say escaped.
QString escapeValue(const QString &s)
{
    QString out;
    for (QChar c : s) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// One argument of Exec: quoted when it holds a reserved character, with the characters the
// quoting reserves escaped; a per cent sign would start a field code, so it is doubled.
QString execArgument(const QString &arg)
{
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    bool bQuote = arg.isEmpty();
    for (QChar c : arg)
        bQuote = bQuote || reserved.contains(c);
    QString out;
    for (QChar c : arg) {
        if (bQuote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\';
        out += c;
        if (c == u'%')
            out += u'%';
    }
    return bQuote ? u'"' + out + u'"' : out;
}

// The value of key in the entry's [Desktop Entry] group.
QString entryValue(const QByteArray &text, const QByteArray &key)
{
    bool bInGroup = false;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            bInGroup = line == "[Desktop Entry]";
            continue;
        }
        const int eq = line.indexOf('=');
        if (bInGroup && eq > 0 && line.left(eq).trimmed() == key)
            return QString::fromUtf8(line.mid(eq + 1).trimmed());
    }
    return QString();
}

}  // namespace

QString autostartEntryPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules ignore a relative path here.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + kEntryName;
}

QByteArray autostartEntryText(const QString &program)
{
    if (program.contains(u'\n') || program.contains(u'\r'))
        return QByteArray();
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Zetto\n");
    text += QStringLiteral("Comment=Quick notes with a calendar and reminders\n");
    text += QStringLiteral("Comment[ja]=メモとカレンダー、予定のリマインダー\n");
    text += QStringLiteral("Exec=") + escapeValue(execArgument(program)) + u'\n';
    // A program removed since does not leave the session an entry that fails.
    text += QStringLiteral("TryExec=") + escapeValue(program) + u'\n';
    text += QStringLiteral("Icon=io.github.zetto.Zetto\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("Categories=Utility;\n");
    return text.toUtf8();
}

bool autostartEnabled()
{
    bool bOk = false;
    bool bExists = false;
    const QByteArray text = readFileBytes(autostartEntryPath(), &bOk, &bExists);
    if (!bExists || !bOk)
        return false;
    if (entryValue(text, "Hidden").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return false;
    if (entryValue(text, "X-GNOME-Autostart-enabled").compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return true;
}

bool setAutostart(bool on, QString *error)
{
    return setAutostartFor(QCoreApplication::applicationFilePath(), on, error);
}

bool setAutostartFor(const QString &program, bool on, QString *error)
{
    const QString path = autostartEntryPath();
    if (!on) {
        QFile entry(path);
        if (!entry.exists() || entry.remove())
            return true;
        if (error)
            *error = QStringLiteral("自動起動の設定ファイルを削除できません。\n%1\n%2").arg(path, entry.errorString());
        return false;
    }
    const QByteArray text = autostartEntryText(QFileInfo(program).absoluteFilePath());
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("プログラムのパスに改行が含まれているため、自動起動を設定できません。\n%1").arg(program);
        return false;
    }
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("自動起動のフォルダを作成できません。\n%1").arg(folder);
        return false;
    }
    const WriteResult r = writeFileAtomic(path, text);
    if (!r && error)
        *error = writeFailureText(path, r);
    return bool(r);
}

}  // namespace zt
