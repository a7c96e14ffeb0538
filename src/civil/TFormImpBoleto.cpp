/*
 * Keeps a register of bank payment slips (the BOLETO table), with a search grid and an edit sheet,
 * and prints the current slip to PDF. The constructor creates the slip, bank and preference tables
 * and builds the window; FormActivate opens the tables on first activation. novo appends a slip
 * filled from the first preference row and the user's data, and the bank button fills the code and
 * name from the bank picker while a row is being edited. dxBarLargeButton6Click turns the current
 * row into DadosBoleto through dadosDoBoleto, whose numbers come from BoletoBancario::Calcula,
 * draws the bar code, lays out the slip and passes it to SaidaRelatorio. The image folder is a
 * file-level setting shared by every window.
 */
#include "TFormImpBoleto.h"

#include "core/Formato.h"
#include "core/Money.h"
#include "core/Texto.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormBancos.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace quintara {

namespace {
// Set by definePastaImagens; while empty, pastaImagens falls back to a folder beside the
// executable.
QString g_pastaImagens;

const QString kFormatoValor = QStringLiteral("###,###,##0.00");

// Integer fields reach the slip as decimal texts, empty when the field is empty.
QString inteiro(const Dataset& d, const char* campo)
{
    // A NULL field gives an empty text while a stored 0 gives "0", so an empty account field stays
    // blank on the slip.
    const QVariant v = d.value(QLatin1String(campo));
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// A CEP is eight digits: a hyphen or dot typed in it must not cost the last digit.
QString cep(const QString& texto) { return SomenteDigitos(texto).left(8); }

// Prefers the bank's current name in BANCO; when the query fails or finds no row for the code, the
// name stored on the slip is used, trimmed.
QString nomeDoBanco(int codigo, const QString& guardado)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT Nome FROM BANCO WHERE Identificacao = ?"));
    q.addBindValue(codigo);
    if (q.exec() && q.next())
        return q.value(0).toString().trimmed();
    return guardado.trimmed();
}
} // namespace

TFormImpBoleto::TFormImpBoleto(QWidget* parent) : RegistroImpressao(parent)
{
    setObjectName(QStringLiteral("FormImpBoleto"));
    setWindowTitle(QStringLiteral("Boleto Bancário"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_boleto = new Dataset(QStringLiteral("BOLETO"), this);
    m_boleto->setObjectName(QStringLiteral("TableBoleto"));
    gravaValorEmCentavos(m_boleto);
    m_banco = new Dataset(QStringLiteral("BANCO"), this);
    m_banco->setObjectName(QStringLiteral("TableBanco"));
    m_prefer = new Dataset(QStringLiteral("PREFER"), this);
    m_prefer->setObjectName(QStringLiteral("TablePreferencia"));
    m_prefer->setIndexName({});

    montaJanela();
    KeyRules::instala(this);
    // Opening the tables here relies on m_primeiraAtivacao, so any later call does nothing.
    FormActivate();
}

TFormImpBoleto::~TFormImpBoleto() = default;

void TFormImpBoleto::montaJanela()
{
    // Search grid columns, each given as field, caption, display formatter and width in pixels.
    montaQuadro(m_boleto, QStringLiteral("Pesquisar Boletos"),
                {{QStringLiteral("Valor"), QStringLiteral("Valor"), FormatadorMascara(kFormatoValor), 100},
                 {QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), {}, 90},
                 {QStringLiteral("NomeSac"), QStringLiteral("Nome Sacado"), {}, 250},
                 {QStringLiteral("CGCCPFSac"), QStringLiteral("CFP Sacado"), {}, 130}});

    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabSheetBoleto"));
    auto* g = new QGridLayout(pagina);
    // Every box is bound to a field of the slip table; a width of 0 leaves the box free to grow.
    auto edit = [&](const QString& nome, const QString& campo, int largura = 0) {
        auto* e = new DbLineEdit(m_boleto, campo);
        e->setObjectName(nome);
        if (largura > 0)
            e->setMaximumWidth(largura);
        return e;
    };
    // `digitos` is the most characters the box takes, e.g. 5 for NossoNumero and 1 for its check
    // digit.
    auto numero = [&](const QString& nome, const QString& campo, int digitos, int largura) {
        DbLineEdit* e = edit(nome, campo, largura);
        // A character that is not a digit, typed or pasted, or one beyond the width, is refused with a message
        // naming the box.
        e->setMaxLength(digitos);
        AceitaSoAlgarismos(e);
        return e;
    };

    // Left column: bank, due date, amount, instructions and the payer.
    auto* esquerda = new QFormLayout;
    auto* linhaBanco = new QHBoxLayout;
    // Three digits, matching the 999 limit that SpeedButtonBancoClick enforces on a picked bank.
    DbLineEdit* codigo = numero(QStringLiteral("DBEditCodigo"), QStringLiteral("Codigo"), 3, 60);
    DefineNomeCaixa(codigo, QStringLiteral("Cód Banco"));   // its label names the row, the button beside it
    linhaBanco->addWidget(codigo);
    m_botaoBanco = new QToolButton;
    m_botaoBanco->setObjectName(QStringLiteral("SpeedButtonBanco"));
    m_botaoBanco->setText(QStringLiteral("..."));
    m_botaoBanco->setToolTip(QStringLiteral("Escolher o banco"));
    connect(m_botaoBanco, &QToolButton::clicked, this, &TFormImpBoleto::SpeedButtonBancoClick);
    linhaBanco->addWidget(m_botaoBanco);
    linhaBanco->addStretch();
    esquerda->addRow(QStringLiteral("Cód Banco:"), linhaBanco);
    esquerda->addRow(QStringLiteral("Banco:"), edit(QStringLiteral("DBEditBanco"), QStringLiteral("Banco")));
    auto* vencimento = new DbDateEdit(m_boleto, QStringLiteral("Vencimento"));
    vencimento->setObjectName(QStringLiteral("DBDateEditVencimento"));
    vencimento->setMaximumWidth(100);
    esquerda->addRow(QStringLiteral("Vencimento:"), vencimento);
    DbLineEdit* valor = edit(QStringLiteral("DBEditValor"), QStringLiteral("Valor"), 140);
    valor->setDisplayFormatter(FormatadorMascara(kFormatoValor));
    valor->setDecimals(2);
    esquerda->addRow(QStringLiteral("Valor:"), valor);
    // Boxes bound to Inst1 to Inst4, the same four fields dadosDoBoleto copies onto the slip.
    for (int i = 1; i <= 4; ++i)
        esquerda->addRow(QStringLiteral("Instrução %1:").arg(i),
                         edit(QStringLiteral("DBEditInst%1").arg(i), QStringLiteral("Inst%1").arg(i)));
    esquerda->addRow(QStringLiteral("Nome Sacado:"), edit(QStringLiteral("DBEditNomeSac"), QStringLiteral("NomeSac")));
    esquerda->addRow(QStringLiteral("Endereço Sacado:"),
                     edit(QStringLiteral("DBEditEnderecoSac"), QStringLiteral("EnderecoSac")));
    esquerda->addRow(QStringLiteral("Bairro Sacado:"), edit(QStringLiteral("DBEditBairroSac"), QStringLiteral("BairroSac")));
    esquerda->addRow(QStringLiteral("Cidade Sacado:"), edit(QStringLiteral("DBEditCidade"), QStringLiteral("Cidade")));
    esquerda->addRow(QStringLiteral("Cep Sacado:"), edit(QStringLiteral("DBEditCEPSac"), QStringLiteral("CEPSac"), 120));
    esquerda->addRow(QStringLiteral("Cpf Sacado:"),
                     edit(QStringLiteral("DBEditCGCCPFSac"), QStringLiteral("CGCCPFSac"), 160));
    esquerda->addRow(QStringLiteral("UF Sacado:"), edit(QStringLiteral("DBEditEstado"), QStringLiteral("Estado"), 40));
    // The left column spans two grid rows, so the document box and the account box stack beside
    // it.
    g->addLayout(esquerda, 0, 0, 2, 1);

    // Right column: the document and the beneficiary's account (seen, not edited).
    auto* documento = new QGroupBox(QStringLiteral("Documento:"));
    documento->setObjectName(QStringLiteral("GroupBoxDocumento"));
    auto* fd = new QFormLayout(documento);
    fd->addRow(QStringLiteral("Nro Doc:"), edit(QStringLiteral("DBEditNroDoc"), QStringLiteral("NroDoc"), 140));
    fd->addRow(QStringLiteral("Nosso Numero:"), numero(QStringLiteral("DBEditNossoNumero"), QStringLiteral("NossoNumero"), 5, 90));
    fd->addRow(QStringLiteral("Dígito:"), numero(QStringLiteral("DBEditDigito"), QStringLiteral("Digito"), 1, 40));
    fd->addRow(QStringLiteral("Especie:"), edit(QStringLiteral("DBEditEspecie"), QStringLiteral("Especie"), 60));
    // The wallet is seen, not edited; the box itself follows its table, so its holder is the disabled one.
    auto* caixaCarteira = new QWidget;
    caixaCarteira->setObjectName(QStringLiteral("PanelCarteira"));
    auto* lc = new QHBoxLayout(caixaCarteira);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(edit(QStringLiteral("DBEditCarteira"), QStringLiteral("Carteira"), 80));
    lc->addStretch();
    caixaCarteira->setEnabled(false);
    fd->addRow(QStringLiteral("Carteira:"), caixaCarteira);
    g->addWidget(documento, 0, 1);

    auto* conta = new QGroupBox(QStringLiteral("Conta"));
    conta->setObjectName(QStringLiteral("GroupBoxConta"));
    auto* fc = new QFormLayout(conta);
    fc->addRow(QStringLiteral("Agencia:"), edit(QStringLiteral("DBEditCodAgencia"), QStringLiteral("CodAgencia"), 100));
    fc->addRow(QStringLiteral("Díg Ag.:"), edit(QStringLiteral("DBEditDigAgencia"), QStringLiteral("DigAgencia"), 40));
    fc->addRow(QStringLiteral("Nro Conta:"), edit(QStringLiteral("DBEditNroConta"), QStringLiteral("NroConta"), 100));
    fc->addRow(QStringLiteral("Díg c/c.:"), edit(QStringLiteral("DBEditDigConta"), QStringLiteral("DigConta"), 40));
    fc->addRow(QStringLiteral("Cód Cedente:"), edit(QStringLiteral("DBEditCodCedente"), QStringLiteral("CodCedente"), 100));
    fc->addRow(QStringLiteral("Díg C. Cedente:"),
               edit(QStringLiteral("DBEditDigCodCedente"), QStringLiteral("DigCodCedente"), 40));
    // Disabling the group disables every box in it; their values are the ones novo copies from the
    // preferences.
    conta->setEnabled(false);
    g->addWidget(conta, 1, 1);
    // The empty third row takes any extra height, keeping both columns at the top.
    g->setRowStretch(2, 1);
    adicionaFicha(pagina, QStringLiteral("Boleto"));
    connect(m_boleto, &Dataset::stateChanged, this, &TFormImpBoleto::DataSourceReciboStateChange);
    // Called once directly so the bank button starts in the right state before the table first
    // changes state.
    DataSourceReciboStateChange();
}

void TFormImpBoleto::DataSourceReciboStateChange()
{
    // The bank search button works only on a row being edited.
    m_botaoBanco->setEnabled(m_boleto->isEditing());
}

void TFormImpBoleto::FormActivate()
{
    // Opened in this order; the first that cannot be opened stops the others (and is reported once).
    if (m_primeiraAtivacao) {
        m_primeiraAtivacao = false;
        BusyGuard ampulheta;
        // The preference table is tried only when the slip and bank tables both opened.
        if (AbreTabela(*m_boleto) && AbreTabela(*m_banco))
            AbreTabela(*m_prefer);
        // Without the slip table the record toolbar is disabled, leaving the window with nothing
        // to act on.
        if (!m_boleto->isOpen())
            m_toolbar->applyState(false);
    }
}

void TFormImpBoleto::reject()
{
    if (m_boleto->isEditing()) {
        if (QWidget* f = focusWidget())
            f->clearFocus();   // the box with the focus hands its text over first
        // When the user declines, the row stays in edit and the window stays open.
        if (!ConfirmaGravacao(*m_boleto))
            return;
    }
    QDialog::reject();
}

void TFormImpBoleto::novo()
{
    // The sheet is shown before the row is added, so the new slip is edited there and not in the
    // grid.
    mostraFicha();
    m_boleto->append();
    // The beneficiary's account from the preferences (its first row; zeros and blanks when there is none).
    const bool temPrefer = m_prefer->isOpen() && !m_prefer->isEmpty();
    if (temPrefer)
        m_prefer->first();
    auto pref = [&](const char* campo) { return temPrefer ? m_prefer->value(QLatin1String(campo)) : QVariant(); };
    auto prefInt = [&](const char* campo) { return pref(campo).toInt(); };
    const QDate hoje = QDate::currentDate();
    const QVariant carteira = pref("Carteira");
    m_boleto->setValue(QStringLiteral("DataDoc"), hoje);
    // The wallet is stored as the text of its number, e.g. 17 becomes "17"; a null value becomes
    // an empty text.
    m_boleto->setValue(QStringLiteral("Carteira"), carteira.isNull() ? QString() : QString::number(carteira.toLongLong()));
    m_boleto->setValue(QStringLiteral("Vencimento"), hoje);
    m_boleto->setValue(QStringLiteral("Codigo"), prefInt("CodBanco"));
    // Cut to 30 characters, the same limit the bank picker's name gets.
    m_boleto->setValue(QStringLiteral("Banco"), pref("NomeBanco").toString().left(30));
    m_boleto->setValue(QStringLiteral("CodAgencia"), prefInt("CodAgencia"));
    m_boleto->setValue(QStringLiteral("DigAgencia"), prefInt("DigAgencia"));
    m_boleto->setValue(QStringLiteral("NroConta"), prefInt("NroConta"));
    m_boleto->setValue(QStringLiteral("DigConta"), prefInt("DigConta"));
    // The payer's name starts as the signed-in user's name, cut to 45 characters.
    m_boleto->setValue(QStringLiteral("NomeSac"), AppState::instance().dadosUsuario.nome.left(45));
    m_boleto->setValue(QStringLiteral("CodCedente"), prefInt("CodCedente"));
    m_boleto->setValue(QStringLiteral("DigCodCedente"), prefInt("DigCodCedente"));
    // The value box is found by object name and gets the focus, as it is the first thing to fill
    // in.
    if (auto* w = findChild<QWidget*>(QStringLiteral("DBEditValor")))
        w->setFocus();
}

void TFormImpBoleto::SpeedButtonBancoClick()
{
    if (!m_boleto->isEditing())
        return;
    int codigo = 0;
    QString nome;
    // Only a bank chosen in this use of the picker is applied.
    if (!TFormBancos::escolhe(this, &codigo, &nome) || codigo == 0)
        return;
    // A code such as 1001 is refused with a warning and nothing on the row changes.
    if (codigo > 999) {
        Dialogs::instance().message(QStringLiteral("O código do banco deve ter até três dígitos."), MsgIcon::Warning);
        return;
    }
    m_boleto->setValue(QStringLiteral("Banco"), nome.left(30).trimmed());
    m_boleto->setValue(QStringLiteral("Codigo"), codigo);
}

bool TFormImpBoleto::dadosDoBoleto(const Dataset& b, DadosBoleto* d, QString* erro)
{
    BoletoBancario::Titulo t;
    // The account fields go through `inteiro`, so an empty field reaches the calculation as an
    // empty text, not "0".
    t.banco = b.asInt(QStringLiteral("Codigo"));
    t.agencia = inteiro(b, "CodAgencia");
    t.digitoAgencia = inteiro(b, "DigAgencia");
    t.conta = inteiro(b, "NroConta");
    t.digitoConta = inteiro(b, "DigConta");
    t.codigoCedente = inteiro(b, "CodCedente");
    t.digitoCodigoCedente = inteiro(b, "DigCodCedente");
    t.carteira = b.asString(QStringLiteral("Carteira")).trimmed();
    // Printed without leading zeros: a stored 42 becomes "42".
    t.nossoNumero = QString::number(b.asInt(QStringLiteral("NossoNumero")));
    // The same cents for the figures and the bar code, rounded once.
    t.centavos = Centavos(b.asFloat(QStringLiteral("Valor")));
    t.vencimento = b.asDate(QStringLiteral("Vencimento"));
    // Calcula fills the slip's numbers or reports the failure in `erro`; on failure nothing else
    // in `d` is filled.
    if (!BoletoBancario::Calcula(t, &d->numeros, erro))
        return false;

    // Document and processing dates are the printing day, not the DataDoc stored when the slip was
    // created.
    const QDate hoje = QDate::currentDate();
    d->banco = t.banco;
    d->nomeBanco = nomeDoBanco(t.banco, b.asString(QStringLiteral("Banco")));
    d->logo = LayoutBoleto::logoBanco(pastaImagens(), t.banco);
    d->vencimento = t.vencimento;
    d->dataDocumento = hoje;
    d->dataProcessamento = hoje;
    d->numeroDocumento = b.asString(QStringLiteral("NroDoc")).trimmed();
    d->centavos = t.centavos;
    d->instrucoes.clear();
    for (int i = 1; i <= 4; ++i)
        d->instrucoes << b.asString(QStringLiteral("Inst%1").arg(i));

    d->sacadoNome = b.asString(QStringLiteral("NomeSac")).trimmed();
    d->sacadoCpfCnpj = b.asString(QStringLiteral("CGCCPFSac")).trimmed();
    d->sacadoEndereco = b.asString(QStringLiteral("EnderecoSac")).trimmed();
    d->sacadoBairro = b.asString(QStringLiteral("BairroSac")).trimmed();
    // Only the digits are kept, e.g. "12.345-678" becomes "12345678".
    d->sacadoCep = cep(b.asString(QStringLiteral("CEPSac")));
    d->sacadoCidade = b.asString(QStringLiteral("Cidade")).trimmed();
    // The state is cut to two characters, as is the beneficiary's below.
    d->sacadoEstado = b.asString(QStringLiteral("Estado")).left(2);

    // The beneficiary comes from the signed-in user's data; its CPF/CNPJ is always left empty.
    const DadosUsuario& u = AppState::instance().dadosUsuario;
    d->cedenteNome = u.nome;
    d->cedenteCpfCnpj.clear();
    d->cedenteEndereco = u.endereco;
    d->cedenteBairro = u.bairro;
    d->cedenteCep = cep(u.cep);
    d->cedenteCidade = u.cidade;
    d->cedenteEstado = u.estado.left(2);
    d->cedenteEmail = u.email;
    return true;
}

QString TFormImpBoleto::pastaImagens()
{
    // An explicitly set folder wins; otherwise "Boleto/Imagens" under the executable's folder is
    // used.
    if (!g_pastaImagens.isEmpty())
        return g_pastaImagens;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Boleto/Imagens"));
}

void TFormImpBoleto::definePastaImagens(const QString& pasta) { g_pastaImagens = pasta; }

QString TFormImpBoleto::dxBarLargeButton6Click()
{
    Dialogs& dlg = Dialogs::instance();
    // An unopened or empty table stops here with a warning and an empty result, as do both
    // failures below.
    if (!m_boleto->isOpen() || m_boleto->isEmpty()) {
        dlg.message(QStringLiteral("Não há boleto para imprimir."), MsgIcon::Warning);
        return {};
    }
    DadosBoleto dados;
    QString erro;
    if (!dadosDoBoleto(*m_boleto, &dados, &erro)) {
        dlg.message(erro, MsgIcon::Warning);
        return {};
    }
    // A null image means the bar code could not be drawn, with the reason in `erro`.
    const QImage barras = LayoutBoleto::imagemCodigoBarras(dados.numeros.codigoBarras, &erro);
    if (barras.isNull()) {
        dlg.message(erro, MsgIcon::Error);
        return {};
    }
    const Relatorio relatorio = LayoutBoleto::monta(dados, barras);
    OpcoesPdf opcoes;
    opcoes.tituloDialogo = QStringLiteral("Salvar boleto");
    // Proposed file name: "Boleto" when there is no document number, otherwise e.g. "Boleto 123"
    // for document 123.
    opcoes.nomeProposto = dados.numeroDocumento.isEmpty() ? QStringLiteral("Boleto")
                                                          : QStringLiteral("Boleto ") + dados.numeroDocumento;
    opcoes.metadados.autor = dados.cedenteNome;
    opcoes.metadados.assunto = QStringLiteral("Boleto Bancário");
    // The result is whatever emite returns for the report, the options and this window as parent.
    return SaidaRelatorio::emite(relatorio, opcoes, this);
}

void TFormImpBoleto::executa(QWidget* parent)
{
    executaJanela<TFormImpBoleto>(parent);
}

void registraBoletos()
{
    // The "Boleto" menu entry is registered as modal and opens the window with the default parent.
    MenuRegistry::registerModal(QStringLiteral("Boleto"), [] { TFormImpBoleto::executa(); });
}

} // namespace quintara
