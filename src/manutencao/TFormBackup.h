#pragma once
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace quintara {

// "Cópia de Segurança": saves the data folder into a zip archive or puts it back from one. The menu opens it
// for one of the two jobs and enables that job's button. Closing it ends the program, so the next start opens
// the returned tables.
class TFormBackup : public QDialog {
    Q_OBJECT
public:
    explicit TFormBackup(QWidget* parent = nullptr);

    QPushButton* BitBtnBackup() const { return m_backup; }
    QPushButton* BitBtnRestore() const { return m_restore; }
    QPushButton* BitBtnSair() const { return m_sair; }
    QLabel* LabelOrigem() const { return m_origem; }
    QLabel* LabelDestino() const { return m_destino; }
    QLabel* LabelDrive() const { return m_rotuloDrive; }

    void FormActivate();
    void BitBtnBackupClick();
    void BitBtnRestoreClick();

    // The menu's launcher: create, enable the button of AppState::ModoBackup (1 backup, 2 return), show
    // modally, free.
    static void executa(QWidget* parent = nullptr);

    // What closing the window calls to end the program (QApplication::quit); tests put their own.
    static std::function<void()>& encerraPrograma();

protected:
    void done(int r) override;
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* m_backup = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_sair = nullptr;
    QLabel* m_origem = nullptr;
    QLabel* m_destino = nullptr;
    QWidget* m_painelDrive = nullptr;
    QLabel* m_rotuloDrive = nullptr;
    QComboBox* m_drives = nullptr;
    QString m_pastaDados;
    bool m_encerrando = false;
};

// Wires the menu's "Efetuar Backup" and "Retornar Backup" items (the menu sets the job) to this window.
void registraCopiaSeguranca();

} // namespace quintara
