#include "TFormImpRecibo.h"

#include "core/Extenso.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quintara {

namespace {
QString g_pastaRecibos;
QString g_modeloRecibo;

const QString kFormatoValor = QStringLiteral("##,###.00");

// The amount as money: currency symbol, thousands and two decimals.
QString moeda(double valor)
{
    const QString numero = FormatFloat(QStringLiteral("#,##0.00"), std::fabs(valor));
    return (valor < 0 ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + numero;
}

// The receipts folder must be the user's own: a real folder (a symbolic link is never followed), owned by the user
// and closed to everyone else. Created with mode 0700 when missing; a folder of the user's that others could read
// is closed. Anything else is refused, so nobody can plant a link there or read the receipts.
bool pastaPrivada(const QString& caminho, QString* erro)
{
    const QByteArray c = QFile::encodeName(caminho);
    auto recusa = [&] {
        *erro = QStringLiteral("A pasta dos recibos \"%1\" não pertence ao usuário ou não é uma pasta comum; "
                               "nenhum recibo foi gravado.")
                    .arg(caminho);
        return false;
    };
    struct stat st {};
    if (::lstat(c.constData(), &st) != 0) {
        if (errno != ENOENT || (!QDir().mkpath(QFileInfo(caminho).absolutePath()))
            || (::mkdir(c.constData(), 0700) != 0 && errno != EEXIST)) {
            *erro = QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(caminho);
            return false;
        }
        if (::lstat(c.constData(), &st) != 0)
            return recusa();
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return recusa();
    if ((st.st_mode & 077) != 0) {
        // Opened without following a link, so the mode is changed on this very folder.
        const int fd = ::open(c.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        const bool fechou = fd >= 0 && ::fchmod(fd, 0700) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!fechou)
            return recusa();
    }
    return true;
}

// A name is taken by anything there, a dangling link included.
bool nomeOcupado(const QString& caminho)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0;
}

QString dataPorExtenso(const QDate& d)
{
    return QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(NomeMes(d.month()).toLower()).arg(d.year());
}
} // namespace

TFormImpRecibo::TFormImpRecibo(QWidget* parent) : RegistroImpressao(parent)
{
    setObjectName(QStringLiteral("FormImpRecibo"));
    setWindowTitle(QStringLiteral("Impressão de Recibo"));
    // Fixed dialog border without title-bar buttons: a pending edit is left only by saving or cancelling.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_recibo = new Dataset(QStringLiteral("RECIBO"), this);
    m_recibo->setObjectName(QStringLiteral("TableRecibo"));
    gravaValorEmCentavos(m_recibo);
    montaJanela();
    KeyRules::instala(this);
    FormActivate();
}

TFormImpRecibo::~TFormImpRecibo() = default;

void TFormImpRecibo::montaJanela()
{
    // The buttons follow the state of RECIBO (DataSourceReciboStateChange); the search page lists the receipts in
    // number order.
    montaQuadro(m_recibo, QStringLiteral("Pesquisar Recibos"),
                {{QStringLiteral("Valor"), QStringLiteral("Valor"), FormatadorMascara(kFormatoValor), 90},
                 {QStringLiteral("Pagador"), QStringLiteral("Pagador"), {}, 180},
                 {QStringLiteral("Referentea"), QStringLiteral("Referentea"), {}, 180},
                 {QStringLiteral("FormaPgto"), QStringLiteral("FormaPgto"), {}, 80},
                 {QStringLiteral("Local1"), QStringLiteral("Local1"), {}, 120},
                 {QStringLiteral("Local2"), QStringLiteral("Local2"), {}, 120}});

    // The receipt page.
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheetRecibo"));
    auto* lr = new QVBoxLayout(pagina);
    auto* form = new QFormLayout;
    auto edit = [&](const QString& nome, const QString& campo) {
        auto* e = new DbLineEdit(m_recibo, campo);
        e->setObjectName(nome);
        return e;
    };
    DbLineEdit* valor = edit(QStringLiteral("DBEditValor"), QStringLiteral("Valor"));
    valor->setDisplayFormatter(FormatadorMascara(kFormatoValor));
    valor->setDecimals(2);
    valor->setMaximumWidth(140);
    form->addRow(QStringLiteral("Valor:"), valor);
    form->addRow(QStringLiteral("Pagador:"), edit(QStringLiteral("DBEditPagador"), QStringLiteral("Pagador")));
    form->addRow(QStringLiteral("Referente a:"), edit(QStringLiteral("DBEditReferente"), QStringLiteral("Referentea")));
    lr->addLayout(form);

    m_pagamento = new DbRadioGroup(QStringLiteral("Pagamento:"), m_recibo, QStringLiteral("FormaPgto"),
                                   {QStringLiteral("Dinheiro"), QStringLiteral("Cheque")},
                                   {QStringLiteral("Dinheiro"), QStringLiteral("Cheque")}, 2);
    m_pagamento->setObjectName(QStringLiteral("DBRadioGroupPagamento"));
    lr->addWidget(m_pagamento);

    // Always enabled, whatever the payment kind.
    auto* cheque = new QGroupBox(QStringLiteral("Cheque:"));
    cheque->setObjectName(QStringLiteral("GroupBoxCheque"));
    auto* fc = new QFormLayout(cheque);
    fc->addRow(QStringLiteral("Banco:"), edit(QStringLiteral("DBEditBanco"), QStringLiteral("Banco")));
    fc->addRow(QStringLiteral("Agência:"), edit(QStringLiteral("DBEditAgencia"), QStringLiteral("Agencia")));
    fc->addRow(QStringLiteral("Conta:"), edit(QStringLiteral("DBEditConta"), QStringLiteral("Conta")));
    lr->addWidget(cheque);

    auto* form2 = new QFormLayout;
    form2->addRow(QStringLiteral("Local:"), edit(QStringLiteral("DBEditLocal"), QStringLiteral("Local1")));
    form2->addRow(QStringLiteral("Assina:"), edit(QStringLiteral("DBEditAssina"), QStringLiteral("Local2")));
    lr->addLayout(form2);

    m_botaoImprimir = new QPushButton(QStringLiteral("&Imprimir"), pagina);
    m_botaoImprimir->setObjectName(QStringLiteral("Button1"));
    m_botaoImprimir->setVisible(false);
    connect(m_botaoImprimir, &QPushButton::clicked, this, [this] { Button1Click(); });
    lr->addWidget(m_botaoImprimir);
    lr->addStretch();
    adicionaFicha(pagina, QStringLiteral("Recibo"));
    resize(640, 480);
}

void TFormImpRecibo::FormActivate()
{
    if (m_recibo->isOpen() || m_tentouAbrir)
        return;
    // Reported once; a window without its table shows nothing and offers nothing.
    m_tentouAbrir = true;
    if (!AbreTabela(*m_recibo))
        m_toolbar->applyState(false);
}

void TFormImpRecibo::reject()
{
    // Escape leaves the window only as "Sair" would.
    if (m_recibo->isEditing())
        return;
    QDialog::reject();
}

void TFormImpRecibo::novo()
{
    mostraFicha();
    m_recibo->append();
    if (auto* w = findChild<QWidget*>(QStringLiteral("DBEditValor")))
        w->setFocus();
}

QString TFormImpRecibo::fraseDePagamento(const QString& forma, const QString& banco, const QString& agencia,
                                         const QString& conta)
{
    if (forma.trimmed() == QLatin1String("Dinheiro"))
        return QStringLiteral("Pagamento em Dinheiro.");
    return QStringLiteral("Pagamento efetuado com o Cheque do Banco: ") + banco + QStringLiteral(", Agência: ") +
           agencia + QStringLiteral(", Conta: ") + conta + QLatin1Char('.');
}

bool TFormImpRecibo::camposDoRecibo(const Dataset& r, const QDate& hoje, ModeloDocumento::Campos* campos,
                                    QString* erro)
{
    if (r.isNull(QStringLiteral("Valor"))) {
        if (erro)
            *erro = QStringLiteral("O campo \"Valor\" está vazio: informe o valor do recibo antes de imprimir !!");
        return false;
    }
    // Figures and words from the same cents.
    const long long centavos = Centavos(r.asFloat(QStringLiteral("Valor")));
    const double valor = static_cast<double>(centavos) / 100.0;
    auto texto = [&](const char* campo) { return r.asString(QLatin1String(campo)); };
    *campos = {
        {QStringLiteral("Valor"), moeda(valor)},
        {QStringLiteral("Pagador"), texto("Pagador")},
        {QStringLiteral("Referente"), texto("Referentea")},
        {QStringLiteral("Extenso"), ValorPorExtenso(static_cast<long double>(centavos) / 100.0L)},
        {QStringLiteral("Local"), texto("Local1")},
        {QStringLiteral("Assina"), texto("Local2")},
        {QStringLiteral("Tipo"), fraseDePagamento(texto("FormaPgto"), texto("Banco"), texto("Agencia"), texto("Conta"))},
        {QStringLiteral("Data"), dataPorExtenso(hoje)},
    };
    return true;
}

void TFormImpRecibo::defineModeloRecibo(const QString& modelo) { g_modeloRecibo = modelo; }

QString TFormImpRecibo::modeloRecibo()
{
    if (!g_modeloRecibo.isEmpty())
        return g_modeloRecibo;
    const QString aoLado = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("RECIBO.odt"));
    return QFileInfo::exists(aoLado) ? aoLado : QStringLiteral(":/data/templates/RECIBO.odt");
}

QString TFormImpRecibo::pastaRecibos()
{
    if (!g_pastaRecibos.isEmpty())
        return g_pastaRecibos;
    // In the user's own cache folder (inside the home folder), where no other user can create anything first, as
    // they could under the shared temporary folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir(cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/Quintara") : cache)
        .filePath(QStringLiteral("Recibos"));
}

void TFormImpRecibo::definePastaRecibos(const QString& pasta) { g_pastaRecibos = pasta; }

QString TFormImpRecibo::Button1Click()
{
    Dialogs& dlg = Dialogs::instance();
    if (!m_recibo->isOpen() || m_recibo->isEmpty()) {
        dlg.message(QStringLiteral("Não há recibo para imprimir."), MsgIcon::Warning);
        return {};
    }
    ModeloDocumento::Campos campos;
    QString erro;
    if (!camposDoRecibo(*m_recibo, QDate::currentDate(), &campos, &erro)) {
        dlg.message(erro, MsgIcon::Error);
        return {};
    }
    QDir pasta(pastaRecibos());
    if (!pastaPrivada(pasta.path(), &erro)) {
        dlg.message(erro, MsgIcon::Error);
        return {};
    }
    // Each print makes its own document, as each opening of the template did.
    const QString base = QStringLiteral("Recibo %1").arg(m_recibo->asInt(QStringLiteral("Identificacao")));
    QString destino = pasta.filePath(base + QStringLiteral(".odt"));
    for (int n = 2; nomeOcupado(destino); ++n)
        destino = pasta.filePath(QStringLiteral("%1 (%2).odt").arg(base).arg(n));
    {
        BusyGuard ampulheta;
        // The date is the program's own addition: a template without it still serves.
        if (!ModeloDocumento::preenche(modeloRecibo(), destino, campos, &erro, {QStringLiteral("Data")})) {
            dlg.message(erro, MsgIcon::Error);
            return {};
        }
        QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (!dlg.openUrl(QUrl::fromLocalFile(destino)))
        dlg.message(QStringLiteral("O recibo foi gravado em \"%1\", mas nenhum programa pôde abri-lo.").arg(destino),
                    MsgIcon::Warning);
    return destino;
}

void TFormImpRecibo::executa(QWidget* parent)
{
    executaJanela<TFormImpRecibo>(parent);
}

void registraRecibos()
{
    MenuRegistry::registerModal(QStringLiteral("Recibos"), [] { TFormImpRecibo::executa(); });
}

} // namespace quintara
