#pragma once
// Which texts may be handed to the desktop as a web address. Memo text, schedule fields and the
// settings file are all outside input: only a plain http or https address with a host passes, so
// nothing the program opens can start a program or open a local file.
#include <QString>

namespace zt {

// The text trimmed, when it is one line holding an http or https URL with a host (cut to 1023
// characters); otherwise an empty string.
QString WebUrlOrEmpty(const QString &text);

}  // namespace zt
