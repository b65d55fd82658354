#pragma once
// A small reader of the settings file as it lies on disk, apart from the program's INI engine, so
// a test sees what a person opening the file would: the value of a key in a section, both matched
// without regard to case; nothing when the file, the section or the key is missing.
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <optional>

namespace zt::test {

inline std::optional<QString> iniValueOnDisk(const QString &path, const QString &section, const QString &key)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp932("windows-31j");
        text = cp932.decode(bytes);
    }
    QString current;
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || current.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return std::nullopt;
}

}  // namespace zt::test
