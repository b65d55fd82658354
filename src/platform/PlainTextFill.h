#pragma once
// Putting a whole text into a plain-text editor, for long texts.
#include <QString>

class QPlainTextEdit;

namespace zt {

// What QPlainTextEdit::setPlainText leaves: the text, the caret at the start, nothing to undo or
// redo, the document unmodified, one textChanged. setPlainText then gives every character of the
// new text the editor's current character format, a second walk over the whole document that
// costs a fifth of filling a memo of years of notes; the texts put in here carry no format, so
// they keep the document's own.
void fillPlainText(QPlainTextEdit *edit, const QString &text);

}  // namespace zt
