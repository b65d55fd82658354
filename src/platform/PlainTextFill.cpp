#include "platform/PlainTextFill.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace zt {

void fillPlainText(QPlainTextEdit *edit, const QString &text)
{
    QTextDocument *doc = edit->document();
    // The editor has no caret while the text goes in, as in setPlainText. A caret carried to the
    // end by the text and then put back at the start would make the editor find where it was,
    // laying out every line above it.
    edit->setTextCursor(QTextCursor());
    // The document drops its undo history with the old text: undo cannot bring it back.
    doc->setPlainText(text);
    edit->setTextCursor(QTextCursor(doc));
    doc->setModified(false);
}

}  // namespace zt
