#pragma once
// Why a file could not be written or read, said in Japanese. The system's own text (English on
// most systems) is kept only as a detail under the message, for whoever helps the user.
#include <QString>

namespace zt {

enum class FileAccess { Write, Read };

// The Japanese reason for an errno value, without a closing "。" ("ディスクの空き容量がありません");
// empty when the table does not know the value.
QString fileErrorReason(int errorCode, FileAccess access);

// The system's own text for an errno value ("Permission denied").
QString systemErrorText(int errorCode);

// The detail line that closes a message: "（詳細: Permission denied）"; empty for 0.
QString systemErrorDetail(int errorCode);

}  // namespace zt
