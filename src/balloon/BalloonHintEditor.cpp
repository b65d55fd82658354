/*
 * Decides what the editor dialog shows for a new or an existing message and writes the result into
 * the book. Open and Save both go by the row set with SetNo: Open copies that row's values out,
 * and Save passes the number to SetEntry, which appends when it names no entry. Nothing here
 * touches the file; the change stays in memory until the book is saved.
 */
#include "balloon/BalloonHintEditor.h"

#include "balloon/BalloonHintBook.h"
#include "platform/Seams.h"

namespace zt {

const QStringList &BalloonHintPresets()
{
    static const QStringList presets{
        QStringLiteral("＼(^O^)／"),
        QStringLiteral("♪～(=^ε^= )\u3000"),
        QStringLiteral("d(o^v^o)b"),
        QStringLiteral("（ ＾-＾）_且~~~ "),
        QStringLiteral("(^o^)／~~~~~"),
        QStringLiteral("♪♪♪♪♪・・・♪♪♪♪・・・♪♪♪・・・♪♪・・・♪・・・"),
        QStringLiteral("スリーセブン！ （v＾ー＾） ∥７｜７｜７∥。\u3000\u3000\u3000懲りずに行くか... "),
        QStringLiteral("キョロ(・.・ )( ・.・)キョロ"),
        QStringLiteral("タァーチ！ ((( -_-)∧(￣□￣;) えっ！？\u3000コウタイ？"),
        QStringLiteral("o(^^ )o--------⊆^U)┬┬~... \u3000犬の散歩の時間・・・"),
        QStringLiteral("(￣●●￣) クンクン・・・、お腹空いた・・・"),
        QStringLiteral("...zzzZZZ\u3000\u3000[\u3000オ(^o^) ヤ(^O^) ス(^。^) ミ(^-^)ノ゛\u3000]\u3000\u3000...zzzZZZ"),
    };
    return presets;
}

BalloonHintEditorValues BalloonHintEditor::Open(const QDateTime &now) const
{
    BalloonHintEditorValues v;
    // Row 0, a negative number and a row past the end all open as a new entry, matching SetEntry,
    // which appends for the same numbers.
    const bool bModify = mnNo >= 1 && mnNo <= mBook.RowCount();
    if (!bModify) {
        v.sCaption = QStringLiteral("バルーンヒントの新規登録");
        v.sAddCaption = QStringLiteral("新規登録");
        v.bShow = true;
        v.nHH = now.time().hour();
        v.nNN = now.time().minute();
        return v;
    }
    const BalloonHintEntry &e = mBook.Row(mnNo);
    v.sCaption = QStringLiteral("バルーンヒントの修正");
    v.sAddCaption = QStringLiteral("修正");
    v.bNewVisible = true;
    v.bShow = e.bShow;
    v.nHH = e.nHH;
    v.nNN = e.nNN;
    v.sMsg = e.sMsg;
    return v;
}

bool BalloonHintEditor::Save(bool bShow, int nHH, int nNN, const QString &sMsg, bool bAsNew, IMessageBoxes &boxes)
{
    // Cleaned before the test so that text made of line breaks alone counts as empty; blanks are
    // not trimmed and pass.
    const QString msg = CleanBalloonHintMessage(sMsg);
    if (msg.isEmpty()) {
        boxes.show(QStringLiteral("メッセージを入力してください。"), QString(), BoxIcon::None, BoxButtons::Ok);
        return false;
    }
    const int nRow = bAsNew ? -1 : mnNo;
    mBook.SetEntry(nRow, bShow, nHH, nNN, msg);
    return true;
}

bool BalloonHintEditor::CanEditCurrent(const BalloonHintBook &book)
{
    return book.RowCount() >= 1 && book.CurrentRow() >= 1;
}

}  // namespace zt
