/*
 * The backup window. It shows the data folder as origin or destination, lets the user pick a zip
 * archive through the dialogs service, asks for confirmation and hands the work to CopiaSeguranca:
 * efetua for a backup, retorna for a return. executa builds the window, enables only the button
 * that matches AppState's ModoBackup (1 for a backup, any other value for a return) and runs it
 * modally. The paths and the drive list are refreshed each time the window is shown. However the
 * window closes, done tells the user to restart and calls encerraPrograma, so the program ends
 * after this window.
 */
#include "TFormBackup.h"
#include "frame/AberturaDados.h"
#include "CopiaSeguranca.h"
#include "frame/MenuRegistry.h"

#include "db/Database.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <memory>

namespace quintara {

namespace {
// Each button gets a fixed 165 by 35 size and a hand cursor; the parent widget owns it.
QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setFixedSize(165, 35);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
} // namespace

// Tests can replace this so the program keeps running. By default it asks the Qt event loop to
// quit, which takes effect once control returns to that loop.
std::function<void()>& TFormBackup::encerraPrograma()
{
    static std::function<void()> f = [] { QCoreApplication::quit(); };
    return f;
}

TFormBackup::TFormBackup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBackup"));
    setWindowTitle(QStringLiteral("Cópia de Segurança"));
    // Dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(485, 266);

    m_painelDrive = new QWidget(this);
    m_painelDrive->setObjectName(QStringLiteral("PanelDrive"));
    auto* drive = new QVBoxLayout(m_painelDrive);
    m_rotuloDrive = new QLabel(m_painelDrive);
    m_rotuloDrive->setObjectName(QStringLiteral("LabelDrive"));
    m_drives = new QComboBox(m_painelDrive);
    m_drives->setObjectName(QStringLiteral("DriveComboBox"));
    drive->addWidget(m_rotuloDrive);
    drive->addWidget(m_drives);
    drive->addStretch();
    // The drive panel is built but kept hidden; its combo still gives the return its first origin
    // text.
    m_painelDrive->hide();

    m_backup = botao(QStringLiteral("Efetuar Cópia"), QStringLiteral("BitBtnBackup"), this);
    m_restore = botao(QStringLiteral("Retornar Cópia"), QStringLiteral("BitBtnRestore"), this);
    m_sair = botao(QStringLiteral("&Sair"), QStringLiteral("BitBtnSair"), this);
    // Both buttons start disabled; executa enables the one the mode asks for.
    m_backup->setEnabled(false);
    m_restore->setEnabled(false);
    // With auto-default off, pressing Enter cannot start a backup or a return by accident.
    m_backup->setAutoDefault(false);
    m_restore->setAutoDefault(false);
    m_sair->setAutoDefault(false);

    auto* botoes = new QVBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_backup, 0, Qt::AlignHCenter);
    botoes->addWidget(m_restore, 0, Qt::AlignHCenter);
    botoes->addWidget(m_sair, 0, Qt::AlignHCenter);
    botoes->addStretch();

    auto* cima = new QHBoxLayout;
    cima->addWidget(m_painelDrive);
    cima->addLayout(botoes, 1);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PanelCaminhos"));
    auto* caminhos = new QGridLayout(painel);
    caminhos->addWidget(new QLabel(QStringLiteral("Origem:"), painel), 0, 0);
    caminhos->addWidget(new QLabel(QStringLiteral("Destino:"), painel), 1, 0);
    m_origem = new QLabel(painel);
    m_origem->setObjectName(QStringLiteral("LabelOrigem"));
    m_destino = new QLabel(painel);
    m_destino->setObjectName(QStringLiteral("LabelDestino"));
    m_origem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_destino->setTextInteractionFlags(Qt::TextSelectableByMouse);
    caminhos->addWidget(m_origem, 0, 1);
    caminhos->addWidget(m_destino, 1, 1);
    caminhos->setColumnStretch(1, 1);

    auto* todo = new QVBoxLayout(this);
    todo->addLayout(cima, 1);
    todo->addWidget(painel);

    connect(m_backup, &QPushButton::clicked, this, &TFormBackup::BitBtnBackupClick);
    connect(m_restore, &QPushButton::clicked, this, &TFormBackup::BitBtnRestoreClick);
    // Sair rejects, which goes through done and so also ends the program.
    connect(m_sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormBackup::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs on every show, so the data folder and the drives are read again each time.
    FormActivate();
}

void TFormBackup::FormActivate()
{
    move(105, 108);
    // Both click handlers build their origin or destination text from this value.
    m_pastaDados = QDir::toNativeSeparators(QDir(Database::dataFolder()).absolutePath());
    m_origem->clear();
    m_destino->clear();
    m_rotuloDrive->setText(AppState::instance().ModoBackup == 1 ? QStringLiteral("Selecione o Drive de Destino da Cópia")
                                                                 : QStringLiteral("Selecione o Drive de Origem da Cópia"));
    m_drives->clear();
    for (const QFileInfo& d : QDir::drives())
        m_drives->addItem(QDir::toNativeSeparators(d.absolutePath()));
}

void TFormBackup::BitBtnBackupClick()
{
    Dialogs& dialogs = Dialogs::instance();
    // The origin is set before the save dialog opens, so it stays shown even when the dialog is
    // cancelled.
    m_origem->setText(m_pastaDados + QDir::separator());
    const QString escolhido =
        dialogs.saveFileName(QStringLiteral("Cópia de Segurança"),
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             QStringLiteral("arquivos compactados (*.zip)"));
    if (escolhido.isEmpty())
        return;
    // For example, "copia" becomes "copia.zip", while "Copia.ZIP" is kept as it is.
    const QString arquivo = CopiaSeguranca::nomeDoArquivo(escolhido);
    m_destino->setText(QDir::toNativeSeparators(arquivo));
    if (!dialogs.confirm(QStringLiteral("Confirma cópia\n\nde ") + m_origem->text() + QStringLiteral("\npara ") +
                         m_destino->text()))
        return;
    QString erro;
    // danificado starts false and matters only when efetua reports a damaged database.
    bool ok, danificado = false;
    {
        // The busy cursor lasts only for this block, so it ends before any dialog appears.
        BusyGuard ampulheta;
        ok = CopiaSeguranca::efetua(arquivo, &erro, &danificado);
    }
    // A damaged database gets an offer to rebuild it instead of a plain error; answering No
    // changes nothing.
    if (!ok && danificado) {
        // The way out is offered right here: the rebuilding keeps every row that still reads, after which the
        // copy can be made again.
        if (dialogs.confirm(erro + QStringLiteral("\n\n") + PerguntaReconstrucao() +
                            QStringLiteral(" Depois faça a cópia de segurança novamente. Respondendo Não, nada é "
                                           "alterado; os dados podem também ser recuperados retornando a última cópia "
                                           "de segurança boa (\"Retornar Backup\"), e o que foi gravado depois dela "
                                           "precisará ser digitado de novo.")))
            ReparaBancoDanificado();
        return;
    }
    if (!ok) {
        dialogs.message(erro, MsgIcon::Error);
        return;
    }
    dialogs.message(QStringLiteral("Backup Realizado Com sucesso  !!!"));
}

void TFormBackup::BitBtnRestoreClick()
{
    Dialogs& dialogs = Dialogs::instance();
    // The origin first shows the selected drive and is then replaced by the chosen file.
    m_origem->setText(m_drives->currentText());
    m_destino->setText(m_pastaDados + QDir::separator());
    const QString escolhido = dialogs.openFileName(QStringLiteral("Cópia de Segurança"), QString(),
                                                   QStringLiteral("Arquivos Compactados *.zip (*.zip)"));
    if (escolhido.isEmpty())
        return;
    m_origem->setText(QDir::toNativeSeparators(escolhido));
    if (!dialogs.confirm(QStringLiteral("Confirma retorno de cópia\n\nde ") + m_origem->text() + QStringLiteral("\npara ") +
                         m_destino->text()))
        return;
    // For example, "copia.zip.001" is read as "copia.zip". A name that still lacks ".zip" is
    // refused before anything is read, and only after the user has confirmed.
    const QString arquivo = CopiaSeguranca::nomeParaLeitura(escolhido);
    if (!CopiaSeguranca::formatoSuportado(arquivo)) {
        dialogs.message(QStringLiteral("Formato de arquivo não suportado"), MsgIcon::Error);
        return;
    }
    QString erro;
    CopiaSeguranca::Retorno r;
    {
        BusyGuard ampulheta;
        r = CopiaSeguranca::retorna(arquivo, &erro);
    }
    // Every result other than Sucesso shows the text that retorna composed, unchanged.
    if (r != CopiaSeguranca::Retorno::Sucesso) {
        dialogs.message(erro, MsgIcon::Error);
        return;
    }
    dialogs.message(QStringLiteral("Backup Retornado com Sucesso !!!"));
}

void TFormBackup::done(int r)
{
    // However it is closed, the program ends after this window.
    if (!m_encerrando) {
        // The flag makes sure the restart message and the ending happen only once, even if done is
        // reached again.
        m_encerrando = true;
        Dialogs::instance().message(QStringLiteral("É necessário reiniciar o Quintara para que o backup seja concluído !!!"));
        // Checked first because a test may leave the function empty.
        if (encerraPrograma())
            encerraPrograma()();
    }
    QDialog::done(r);
}

void TFormBackup::executa(QWidget* parent)
{
    // With no parent given, the window of the main MDI area is used when there is one.
    if (!parent)
        if (QMdiArea* area = mainMdiArea())
            parent = area->window();
    std::unique_ptr<TFormBackup> janela;
    {
        BusyGuard ampulheta;
        janela = std::make_unique<TFormBackup>(parent);
    }
    if (AppState::instance().ModoBackup == 1)
        janela->BitBtnBackup()->setEnabled(true);
    else
        janela->BitBtnRestore()->setEnabled(true);
    // exec blocks until the window closes; unique_ptr then deletes it.
    janela->exec();
}

void registraCopiaSeguranca()
{
    // Each menu action builds a fresh window.
    MenuRegistry::registerModal(QStringLiteral("#Backup"), [] { TFormBackup::executa(); });
}

} // namespace quintara
