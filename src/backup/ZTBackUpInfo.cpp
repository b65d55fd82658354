/*
 * Shows a fixed explanation of the data backups in a read-only dialog: the constructor builds a
 * text pane with a close button below it and fills the pane from InfoText.
 */
#include "backup/ZTBackUpInfo.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt {

TfrmBackUpInfo::TfrmBackUpInfo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("データ・バックアップの補足説明"));
    setObjectName(QStringLiteral("frmBackUpInfo"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Long lines such as the folder description stay on one row and are reached by scrolling.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setPlainText(InfoText());
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    resize(620, 300);
}

// Static, so the text can be had without creating the dialog.
QString TfrmBackUpInfo::InfoText()
{
    // U+3000 is the full-width space, which indents by one character cell of Japanese text.
    const QString sp = QString(QChar(0x3000));
    const QStringList lines{
        QStringLiteral("データ・バックアップでは下記ファイルを指定され日時に自動バックアップします。"),
        QString(),
        QStringLiteral("■バックアップ対象ファイル"),
        sp + QStringLiteral("1.すべてのメモ情報（メモ1～30）"),
        sp + QStringLiteral("2.スケジュール定義ファイル　←　カレンダの予定情報"),
        sp + QStringLiteral("3.休日定義ファイル　←　カレンダの休日情報"),
        QString(),
        QStringLiteral("■バックアップ先"),
        sp + QStringLiteral("データフォルダ内の「BackUp」フォルダの下に、yyyymmdd_hhnnss 形式のフォルダを作成して保存します。"),
        sp + QStringLiteral("[標準インストールの場合]"),
        sp + QStringLiteral("~/.local/share/Zetto/BackUp/yyyymmdd_hhnnss/"),
    };
    // The empty strings in the list become blank lines; no newline follows the last line.
    return lines.join(u'\n');
}

}  // namespace zt
