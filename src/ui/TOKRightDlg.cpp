/*
 * Builds the fixed-size modal notice dialog: a sunken grey panel holding two 48-pixel pictures at
 * the same spot, a read-only bold text box, and OK and Cancel buttons wired to accept and reject.
 * changeimage chooses the picture by toggling the two labels' visibility, and the constructor
 * starts on the exclamation mark. MostraAviso does not use this class; it hands the text to the
 * dialogs service's notice and ignores its picture and owner arguments.
 */
#include "TOKRightDlg.h"

#include "Dialogs.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace quintara {

TOKRightDlg::TOKRightDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OKRightDlg"));
    setWindowTitle(QStringLiteral("Importante !!"));
    setModal(true);
    // Adds the fixed-size hint and removes the context-help button from the title bar.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(469, 209);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 8, 453, 153);
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // Without auto-fill the panel would not paint the grey Window colour set in its palette below.
    Bevel1->setAutoFillBackground(true);
    QPalette painel = Bevel1->palette();
    painel.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    Bevel1->setPalette(painel);

    const int lado = 48;
    ImageInterrogative = new QLabel(Bevel1);
    ImageInterrogative->setObjectName(QStringLiteral("ImageInterrogative"));
    // Both pictures share this rectangle, so exactly one must be visible at a time; changeimage
    // keeps that.
    ImageInterrogative->setGeometry(20, 20, lado, lado);
    ImageInterrogative->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(lado, lado));

    ImageExcl = new QLabel(Bevel1);
    ImageExcl->setObjectName(QStringLiteral("ImageExcl"));
    ImageExcl->setGeometry(20, 20, lado, lado);
    ImageExcl->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(lado, lado));

    Memo1 = new QPlainTextEdit(Bevel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(96, 20, 322, 105);
    Memo1->setReadOnly(true);
    // Long notices wrap inside the 322-pixel width instead of scrolling sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(13);
    fonte.setBold(true);
    Memo1->setFont(fonte);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Base, Qt::white);
    memo.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(memo);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(381, 172, 80, 27);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(295, 172, 80, 27);
    CancelBtn->setVisible(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Callers wanting the question mark must call changeimage(false) after construction.
    changeimage(true);
    OKBtn->setFocus();
}

void TOKRightDlg::changeimage(bool exclamacao)
{
    ImageExcl->setVisible(exclamacao);
    ImageInterrogative->setVisible(!exclamacao);
}

void MostraAviso(const QString& texto, bool /*figura*/, QWidget* /*dono*/)
{
    Dialogs::instance().notice(texto);
}

} // namespace quintara
