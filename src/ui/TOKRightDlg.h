#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quintara {

// The modal notice dialog "Importante !!": a picture and a text, closed with OK.
class TOKRightDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOKRightDlg(QWidget* parent = nullptr);

    // true shows the exclamation mark, false the question mark.
    void changeimage(bool exclamacao);

    QFrame* Bevel1 = nullptr;
    QLabel* ImageInterrogative = nullptr;
    QLabel* ImageExcl = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;  // exists for the dialog's Escape, never shown
};

// Shows the text in the notice dialog and returns when the user closes it. Every caller wants the
// exclamation picture, so `figura` is not consulted; the dialog opens over the active window (the owner is
// kept for the callers' sake). Goes through the dialogs service, so tests record the text instead.
void MostraAviso(const QString& texto, bool figura = true, QWidget* dono = nullptr);

} // namespace quintara
