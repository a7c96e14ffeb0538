/*
 * Edits the single preferences row of PREFER in a modal dialog, together with the user's
 * identification, which is kept in the settings rather than in the table. The constructor creates
 * the four datasets, builds the window (montaJanela and its group builders, then ligaSinais),
 * opens the tables and shows the identification. The hooks on m_prefer make saving, cancelling and
 * closing cover both parts. Number boxes are judged when left, through eventFilter and
 * saiDaCaixaNumero; aplicaCaixaComFoco applies the focused box before saving or closing, because
 * the toolbar buttons take no focus. executa is the entry that the menu registration runs.
 */
#include "TFormPreferencia.h"
#include "MenuRegistry.h"
#include "TFormBancos.h"

#include "core/Texto.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace quintara {

namespace {
// A label owned by pai; the object name is set only when one is given.
QLabel* rotulo(const QString& texto, QWidget* pai, const QString& nome = {})
{
    auto* l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

// Prefix of the rate-period labels; atualizaRotuloData appends the typed date to it.
const QString kDepoisDe = QStringLiteral("Depois de ");
} // namespace

TFormPreferencia::TFormPreferencia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPreferencia"));
    setWindowTitle(QStringLiteral("Preferências"));
    // Dialog border with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_prefer = new Dataset(QStringLiteral("PREFER"), this);
    m_prefer->setObjectName(QStringLiteral("TablePreferencia"));
    m_tabela = new Dataset(QStringLiteral("TABELA"), this);
    m_tabela->setObjectName(QStringLiteral("TableTabela"));
    // A second, separate dataset over TABELA feeds the condominium choices, apart from the general
    // ones.
    m_tabelaCondominio = new Dataset(QStringLiteral("TABELA"), this);
    m_tabelaCondominio->setObjectName(QStringLiteral("TableTabelaCondominio"));
    m_banco = new Dataset(QStringLiteral("BANCO"), this);
    m_banco->setObjectName(QStringLiteral("TableBanco"));

    // Every reader takes the first row; should it be missing, the first edit makes it again under its key.
    m_prefer->onNewRecord = [this] { m_prefer->setValue(QStringLiteral("Software"), 1); };
    // The user's identification is saved and dropped together with the row.
    m_prefer->beforePost = [this] { return validaUsuario(); };
    // After a successful post the identification goes to the settings and AppState; a cancel
    // reloads it from the settings, dropping what was typed.
    m_prefer->afterPost = [this] { gravaUsuario(); };
    m_prefer->afterCancel = [this] {
        m_usuario = Settings::dadosUsuario();
        mostraUsuario();
    };
    m_usuario = Settings::dadosUsuario();

    montaJanela();
    abreTabelas();
    mostraUsuario();
    KeyRules::instala(this);
}

TFormPreferencia::~TFormPreferencia()
{
    // No hook may reach this window while its tables are destroyed.
    m_prefer->onNewRecord = nullptr;
    m_prefer->beforePost = nullptr;
    m_prefer->afterPost = nullptr;
    m_prefer->afterCancel = nullptr;
}

void TFormPreferencia::abreTabelas()
{
    // Held for the whole opening of the tables.
    BusyGuard ampulheta;
    // The first table that cannot be opened stops the others; the window is then not used.
    m_abertas = AbreTabela(*m_tabela) && AbreTabela(*m_tabelaCondominio) && AbreTabela(*m_banco) &&
                AbreTabela(*m_prefer);
    // The choices are filled whenever both TABELA datasets opened, even when BANCO or PREFER then
    // failed.
    if (m_tabela->isOpen() && m_tabelaCondominio->isOpen())
        preencheEscolhasTabela();
    // The row is positioned only when all four tables opened.
    if (m_abertas)
        m_prefer->first();
    // The labels of the rate periods show the stored change dates from the start.
    atualizaRotuloData(m_rotuloJuros2, m_data1->text());
    atualizaRotuloData(m_rotuloJuros3, m_data2->text());
}

// Each choice pairs the trimmed Nome that is shown with the Codigo that is stored. The general
// list goes to every box in m_escolhasTabela, the FGTS box included, and the second list to the
// condominium box.
void TFormPreferencia::preencheEscolhasTabela()
{
    auto escolhas = [](Dataset* t) {
        QList<QPair<QString, QVariant>> lista;
        for (int i = 0; i < t->recordCount(); ++i)
            lista.append({t->valueAt(i, QStringLiteral("Nome")).toString().trimmed(),
                          t->valueAt(i, QStringLiteral("Codigo"))});
        return lista;
    };
    const auto geral = escolhas(m_tabela);
    for (DbComboBox* c : std::as_const(m_escolhasTabela))
        c->setChoices(geral);
    const auto condominio = escolhas(m_tabelaCondominio);
    for (DbComboBox* c : std::as_const(m_escolhasTabelaCondominio))
        c->setChoices(condominio);
}

// A number box bound to campo. It is entered in m_numeros, so eventFilter and saiDaCaixaNumero
// judge it when it is left; negatives are refused when recusaNegativo is true.
DbLineEdit* TFormPreferencia::caixaNumero(const QString& nome, const QString& campo, bool recusaNegativo)
{
    auto* c = new DbLineEdit(m_prefer, campo);
    c->setObjectName(nome);
    c->setMaximumWidth(90);
    // The float field's rule (decimals as typed, 15 integer digits) comes with the data-aware box.
    InstalaFiltroNumero(c, recusaNegativo ? SinalNegativo::Recusa : SinalNegativo::Aceita);
    c->installEventFilter(this);
    m_numeros.insert(c, {campo, recusaNegativo});
    return c;
}

// Unlike caixaNumero, these boxes are not put in m_numeros; their check comes only from the rule
// installed here.
DbLineEdit* TFormPreferencia::caixaInteiro(const QString& nome, const QString& campo)
{
    auto* c = new DbLineEdit(m_prefer, campo);
    c->setObjectName(nome);
    // Account numbers and digits: whole numbers of up to nine digits, without sign. Judged when the box is left,
    // so a letter or a mark is refused with a message instead of dropped.
    InstalaFiltroNumero(c, SinalNegativo::Recusa);
    DefineRegraNumero(c, 0, 9);
    c->setMaximumWidth(110);
    return c;
}

// Plain line edits not bound to PREFER. Each is paired with its DadosUsuario member, so that
// mostraUsuario, ligaCaixaUsuario and validaUsuario can walk them together. A box has no parent
// until it is put in a layout.
QLineEdit* TFormPreferencia::caixaUsuario(const QString& nome, QString DadosUsuario::*campo, int largura)
{
    auto* c = new QLineEdit;
    c->setObjectName(nome);
    c->setMaxLength(largura);
    m_caixasUsuario.append({c, campo});
    return c;
}

// Typing in a box of the identification keeps the field (the state in capitals) and starts the edit of the row.
void TFormPreferencia::ligaCaixaUsuario(QLineEdit* c, QString DadosUsuario::*campo)
{
    connect(c, &QLineEdit::textEdited, this, [this, c, campo](const QString& texto) {
        // Changes made while mostraUsuario fills the boxes are not copied back.
        if (m_mostrandoUsuario)
            return;
        QString t = texto;
        // For the state, capitals are forced at once and the cursor is put back where it was, so
        // typing "sp" shows "SP" with the cursor after the P.
        if (campo == &DadosUsuario::estado && t != t.toUpper()) {
            const int pos = c->cursorPosition();
            t = t.toUpper();
            c->setText(t);
            c->setCursorPosition(pos);
        }
        m_usuario.*campo = t;
        // Typing here starts the edit of the row, so that saving, cancelling and the question on closing
        // cover the identification too.
        if (m_prefer->isOpen() && !m_prefer->isEditing())
            m_prefer->edit();
    });
}

// The window: the toolbar; the main group on the left; the bank-slip account, the condominium and the FGTS
// defaults on the right; the user's identification below. ligaSinais wires them once they all exist.
void TFormPreferencia::montaJanela()
{
    auto* raiz = new QVBoxLayout(this);
    // The dialog is sized to its contents and cannot be resized.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    montaBarra(raiz);

    auto* corpo = new QHBoxLayout;
    raiz->addLayout(corpo);
    corpo->addWidget(montaPrincipal());

    auto* direita = new QVBoxLayout;
    corpo->addLayout(direita);
    direita->addWidget(montaConta());
    direita->addWidget(montaCondominio());
    direita->addWidget(montaFgts());
    direita->addStretch();

    raiz->addWidget(montaUsuario());
    // Wired last, because ligaSinais looks up m_data1, m_data2 and the bank button, which the
    // builders create.
    ligaSinais();
}

void TFormPreferencia::montaBarra(QVBoxLayout* raiz)
{
    RecordToolbar::Button salvar = RecordToolbar::salvar();
    salvar.shortcut = QKeySequence(Qt::Key_F5);
    salvar.hint = QStringLiteral("Salvar (F5)");
    RecordToolbar::Button cancelar = RecordToolbar::cancelar();
    cancelar.shortcut = QKeySequence(Qt::Key_F10);
    cancelar.hint = QStringLiteral("Cancelar (F10)");
    // Only save, cancel and exit, with F5 and F10 as the shortcuts of the first two.
    m_toolbar = new RecordToolbar({salvar, cancelar, RecordToolbar::sair()}, this);
    const QHash<QString, QStyle::StandardPixmap> icones = {
        {QStringLiteral("BotaoSalvar"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("BotaoCancelar"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("BotaoSair"), QStyle::SP_DialogCloseButton},
    };
    for (auto it = icones.begin(); it != icones.end(); ++it) {
        QToolButton* b = m_toolbar->button(it.key());
        b->setIcon(style()->standardIcon(it.value()));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(64, 48);
    }
    m_toolbar->follow(m_prefer);
    raiz->addWidget(m_toolbar);
}

// A choice box bound to campo in row linha, spanning columns 1 to 4. It is added to lista so that
// preencheEscolhasTabela fills it.
DbComboBox* TFormPreferencia::escolhaTabela(const QString& label, const QString& nome, const QString& campo,
                                            QWidget* grupo, QGridLayout* grade, int linha, QList<DbComboBox*>& lista)
{
    auto* c = new DbComboBox(m_prefer, campo);
    c->setObjectName(nome);
    c->setMinimumWidth(220);
    grade->addWidget(rotulo(label, grupo), linha, 0);
    grade->addWidget(c, linha, 1, 1, 4);
    lista.append(c);
    KeyRules::excluiControle(c);
    return c;
}

// Main group: titles, default tables, rates with their periods, fine and fees.
QGroupBox* TFormPreferencia::montaPrincipal()
{
    auto* principal = new QGroupBox(this);
    principal->setObjectName(QStringLiteral("GroupBoxPrincipal"));
    auto* g = new QGridLayout(principal);
    int r = 0;
    // texto, numero and marca advance r themselves, so the rows follow the order of the calls.
    auto texto = [&](const QString& label, const QString& nome, const QString& campo) {
        auto* c = new DbLineEdit(m_prefer, campo);
        c->setObjectName(nome);
        g->addWidget(rotulo(label, principal), r, 0);
        g->addWidget(c, r, 1, 1, 4);
        ++r;
        return c;
    };
    texto(QStringLiteral("Titulo2"), QStringLiteral("DBEditTitulo2"), QStringLiteral("Titulo2"));
    texto(QStringLiteral("Titulo3"), QStringLiteral("DBEditTitulo3"), QStringLiteral("Titulo3"));
    texto(QStringLiteral("Cidade / Estado"), QStringLiteral("DBEditCidade"), QStringLiteral("Cidade"));
    escolhaTabela(QStringLiteral("Tabela mais usada"), QStringLiteral("DBLookupTabelaDefault"),
                  QStringLiteral("TabelaDefault"), principal, g, r++, m_escolhasTabela);
    escolhaTabela(QStringLiteral("Tabela de Sal. Mínimo"), QStringLiteral("DBLookupTabelaMinimo"),
                  QStringLiteral("TabelaMinimo"), principal, g, r++, m_escolhasTabela);
    // The rate rows take three rows, and the next free row is returned for the numbers below.
    r = montaJurosPrincipal(principal, g, r);

    auto numero = [&](const QString& label, const QString& nome, const QString& campo, bool recusa) {
        g->addWidget(rotulo(label, principal), r, 0);
        g->addWidget(caixaNumero(nome, campo, recusa), r, 1);
        ++r;
    };
    numero(QStringLiteral("Multa"), QStringLiteral("DBEditMulta"), QStringLiteral("Multa"), true);
    numero(QStringLiteral("Honorários"), QStringLiteral("DBEditHonorarios"), QStringLiteral("Honorarios"), false);
    numero(QStringLiteral("Honorários Sentença"), QStringLiteral("DBEditHonorariosSentenca"),
           QStringLiteral("HonorariosSentenca"), false);

    auto marca = [&](const QString& label, const QString& nome, const QString& campo) {
        auto* c = new DbCheckBox(label, m_prefer, campo, principal);
        c->setObjectName(nome);
        g->addWidget(c, r++, 0, 1, 5);
        KeyRules::excluiControle(c);
    };
    marca(QStringLiteral("Mes fechado data inicial"), QStringLiteral("DBCheckBoxMesFechadoInicial"),
          QStringLiteral("MesFechadoInicial"));
    marca(QStringLiteral("Mes fechado data final"), QStringLiteral("DBCheckBoxMesFechadoFinal"),
          QStringLiteral("MesFechadoFinal"));
    marca(QStringLiteral("Honorários com multa"), QStringLiteral("DBCheckBoxHonorariosComMulta"),
          QStringLiteral("HonorariosComMulta"));
    // Extra height goes to the empty row below the checkboxes.
    g->setRowStretch(r, 1);
    return principal;
}

// The three rates of the main group with the dates they change on; returns the next free row.
int TFormPreferencia::montaJurosPrincipal(QWidget* principal, QGridLayout* g, int r)
{
    g->addWidget(rotulo(QStringLiteral("Juros"), principal), r, 0);
    g->addWidget(caixaNumero(QStringLiteral("DBEditJuros"), QStringLiteral("Juros"), true), r, 1);
    // The initial texts of LabelJuros2 and LabelJuros3 are replaced by atualizaRotuloData as soon
    // as the tables are open; this first label keeps its text.
    g->addWidget(rotulo(QStringLiteral("Juros antes de 01/01/2003"), principal, QStringLiteral("LabelJuros1")), r, 2);
    // The text of DataJuros feeds the label of the second rate, and that of DataJuros2 the label
    // of the third.
    m_data1 = new DbDateEdit(m_prefer, QStringLiteral("DataJuros"));
    m_data1->setObjectName(QStringLiteral("MaskEditJuros1"));
    m_data1->setMaximumWidth(100);
    g->addWidget(m_data1, r, 4);
    ++r;
    g->addWidget(rotulo(QStringLiteral("Juros"), principal), r, 0);
    g->addWidget(caixaNumero(QStringLiteral("DBEditJuros2"), QStringLiteral("Juros2"), true), r, 1);
    m_rotuloJuros2 = rotulo(QStringLiteral("depois de 01/01/2003"), principal, QStringLiteral("LabelJuros2"));
    g->addWidget(m_rotuloJuros2, r, 2);
    g->addWidget(rotulo(QStringLiteral("ate"), principal), r, 3);
    m_data2 = new DbDateEdit(m_prefer, QStringLiteral("DataJuros2"));
    m_data2->setObjectName(QStringLiteral("MaskEditJuros2"));
    m_data2->setMaximumWidth(100);
    g->addWidget(m_data2, r, 4);
    ++r;
    g->addWidget(rotulo(QStringLiteral("Juros"), principal), r, 0);
    g->addWidget(caixaNumero(QStringLiteral("DBEditJuros3"), QStringLiteral("Juros3"), true), r, 1);
    m_rotuloJuros3 = rotulo(QStringLiteral("depois de 01/01/2003"), principal, QStringLiteral("LabelJuros3"));
    g->addWidget(m_rotuloJuros3, r, 2, 1, 3);
    ++r;
    KeyRules::excluiControle(m_data1);
    KeyRules::excluiControle(m_data2);
    return r;
}

// The bank-slip account.
QGroupBox* TFormPreferencia::montaConta()
{
    auto* conta = new QGroupBox(QStringLiteral("Conta"), this);
    conta->setObjectName(QStringLiteral("GroupBoxConta"));
    auto* gc = new QGridLayout(conta);
    auto par = [&](int linha, const QString& l1, const QString& n1, const QString& f1, const QString& l2,
                   const QString& n2, const QString& f2) {
        // Each pair is a number and its check digit; the digit box is narrowed to 50 after the 110
        // that caixaInteiro gives.
        DbLineEdit* a = caixaInteiro(n1, f1);
        DbLineEdit* b = caixaInteiro(n2, f2);
        b->setMaximumWidth(50);
        gc->addWidget(rotulo(l1, conta), linha, 0);
        gc->addWidget(a, linha, 1);
        gc->addWidget(rotulo(QStringLiteral("-"), conta), linha, 2);
        gc->addWidget(rotulo(l2, conta), linha, 3);
        gc->addWidget(b, linha, 4);
        KeyRules::excluiControle(a);
        KeyRules::excluiControle(b);
    };
    par(0, QStringLiteral("Agencia:"), QStringLiteral("DBEditCodAgencia"), QStringLiteral("CodAgencia"),
        QStringLiteral("Díg Ag.:"), QStringLiteral("DBEditDigAgencia"), QStringLiteral("DigAgencia"));
    par(1, QStringLiteral("Nro Conta:"), QStringLiteral("DBEditNroConta"), QStringLiteral("NroConta"),
        QStringLiteral("Díg c/c.:"), QStringLiteral("DBEditDigConta"), QStringLiteral("DigConta"));
    par(2, QStringLiteral("Cód Cedente:"), QStringLiteral("DBEditCodCedente"), QStringLiteral("CodCedente"),
        QStringLiteral("Díg C. Cedente:"), QStringLiteral("DBEditDigCodCedente"), QStringLiteral("DigCodCedente"));
    gc->addWidget(rotulo(QStringLiteral("Carteira"), conta), 3, 0);
    // The portfolio is stored by its own box; leaving it touches no other field.
    gc->addWidget(caixaInteiro(QStringLiteral("DBEditCarteira"), QStringLiteral("Carteira")), 3, 1);
    gc->addWidget(rotulo(QStringLiteral("Banco:"), conta), 4, 0);
    auto* botaoBanco = new QToolButton(conta);
    botaoBanco->setObjectName(QStringLiteral("SpeedButtonBanco"));
    botaoBanco->setText(QStringLiteral("..."));
    botaoBanco->setToolTip(QStringLiteral("Escolher o banco"));
    // NomeBanco is shown here; SpeedButtonBancoClick writes it together with CodBanco when a bank
    // is picked.
    auto* nomeBanco = new DbLineEdit(m_prefer, QStringLiteral("NomeBanco"));
    nomeBanco->setObjectName(QStringLiteral("DBEditNomeBanco"));
    KeyRules::excluiControle(nomeBanco);
    auto* linhaBanco = new QHBoxLayout;
    linhaBanco->addWidget(botaoBanco);
    linhaBanco->addWidget(nomeBanco, 1);
    gc->addLayout(linhaBanco, 4, 1, 1, 4);
    return conta;
}

// Condominium defaults.
QGroupBox* TFormPreferencia::montaCondominio()
{
    auto* condo = new QGroupBox(QStringLiteral("Preferencias Calculos Condominio"), this);
    condo->setObjectName(QStringLiteral("GroupBoxCondominio"));
    auto* gd = new QGridLayout(condo);
    gd->addWidget(rotulo(QStringLiteral("Juros"), condo), 0, 0);
    gd->addWidget(caixaNumero(QStringLiteral("DBEditJurosCondominio"), QStringLiteral("JurosCondominio"), true), 0, 1);
    gd->addWidget(rotulo(QStringLiteral("Juros antes de 01/01/2003"), condo), 0, 2);
    gd->addWidget(rotulo(QStringLiteral("Juros"), condo), 1, 0);
    gd->addWidget(caixaNumero(QStringLiteral("DBEditJuros2Condominio"), QStringLiteral("Juros2Condominio"), true), 1, 1);
    gd->addWidget(rotulo(QStringLiteral("Juros depois de 01/01/2003"), condo), 1, 2);
    gd->addWidget(rotulo(QStringLiteral("Multa"), condo), 2, 0);
    gd->addWidget(caixaNumero(QStringLiteral("DBEditMultaCondominio"), QStringLiteral("MultaCondominio"), true), 2, 1);
    // The condominium default takes its choices from the second TABELA dataset.
    escolhaTabela(QStringLiteral("Tabela mais usada"), QStringLiteral("DBLookupTabelaDefaultCondominio"),
                  QStringLiteral("TabelaDefaultCondominio"), condo, gd, 3, m_escolhasTabelaCondominio);
    return condo;
}

// FGTS defaults, with the two hidden twins of the condominium boxes.
QGroupBox* TFormPreferencia::montaFgts()
{
    auto* fgts = new QGroupBox(QStringLiteral("Preferencias Cálculo F.G.T.S"), this);
    fgts->setObjectName(QStringLiteral("GroupBoxFGTS"));
    auto* gf = new QGridLayout(fgts);
    // The FGTS default shares the general list of choices.
    escolhaTabela(QStringLiteral("Tabela mais usada"), QStringLiteral("DBLookupTableDefaultFGTS"),
                  QStringLiteral("TableDefaultFGTS"), fgts, gf, 0, m_escolhasTabela);
    gf->addWidget(rotulo(QStringLiteral("Juros"), fgts), 1, 0);
    gf->addWidget(caixaNumero(QStringLiteral("DBEditJurosFGTS"), QStringLiteral("JurosFGTS"), true), 1, 1);
    gf->addWidget(rotulo(QStringLiteral("%"), fgts), 1, 2);
    // Hidden boxes bound to the same JurosCondominio and MultaCondominio fields as the condominium
    // group. As number boxes they are still entered in m_numeros.
    auto gemea = [&](int linha, const QString& label, const QString& nomeRotulo, const QString& nome, const QString& campo) {
        QLabel* l = rotulo(label, fgts, nomeRotulo);
        DbLineEdit* c = caixaNumero(nome, campo, true);
        gf->addWidget(l, linha, 0);
        gf->addWidget(c, linha, 1);
        l->hide();
        c->hide();
    };
    gemea(2, QStringLiteral("Juros"), QStringLiteral("LabelJurosCondominioFGTS"), QStringLiteral("DBEditJurosCondominioFGTS"),
          QStringLiteral("JurosCondominio"));
    gemea(3, QStringLiteral("Multa"), QStringLiteral("LabelMultaCondominioFGTS"), QStringLiteral("DBEditMultaCondominioFGTS"),
          QStringLiteral("MultaCondominio"));
    return fgts;
}

// The user's identification, printed in report headers and on bank slips.
QGroupBox* TFormPreferencia::montaUsuario()
{
    auto* usuario = new QGroupBox(QStringLiteral("Dados do Usuário"), this);
    usuario->setObjectName(QStringLiteral("GroupBoxUsuario"));
    auto* gu = new QGridLayout(usuario);
    gu->addWidget(rotulo(QStringLiteral("Nome"), usuario), 0, 0);
    gu->addWidget(caixaUsuario(QStringLiteral("EditUsuarioNome"), &DadosUsuario::nome, 60), 0, 1, 1, 5);
    gu->addWidget(rotulo(QStringLiteral("Endereço"), usuario), 1, 0);
    gu->addWidget(caixaUsuario(QStringLiteral("EditUsuarioEndereco"), &DadosUsuario::endereco, 60), 1, 1, 1, 3);
    gu->addWidget(rotulo(QStringLiteral("Bairro"), usuario), 1, 4);
    gu->addWidget(caixaUsuario(QStringLiteral("EditUsuarioBairro"), &DadosUsuario::bairro, 40), 1, 5);
    gu->addWidget(rotulo(QStringLiteral("Cidade"), usuario), 2, 0);
    gu->addWidget(caixaUsuario(QStringLiteral("EditUsuarioCidade"), &DadosUsuario::cidade, 40), 2, 1);
    gu->addWidget(rotulo(QStringLiteral("Estado"), usuario), 2, 2);
    // Two characters at most; validaUsuario demands exactly two capitals when the state is not
    // empty.
    QLineEdit* uf = caixaUsuario(QStringLiteral("EditUsuarioEstado"), &DadosUsuario::estado, 2);
    uf->setMaximumWidth(40);
    gu->addWidget(uf, 2, 3);
    gu->addWidget(rotulo(QStringLiteral("CEP"), usuario), 2, 4);
    QLineEdit* cep = caixaUsuario(QStringLiteral("EditUsuarioCEP"), &DadosUsuario::cep, 9);
    // Digits and the dash: another character, typed or pasted, or one beyond the width, is refused with a message
    // naming the box.
    AceitaSoAlgarismos(cep, QStringLiteral("-"));
    gu->addWidget(cep, 2, 5);
    gu->addWidget(rotulo(QStringLiteral("E-mail"), usuario), 3, 0);
    gu->addWidget(caixaUsuario(QStringLiteral("EditUsuarioEmail"), &DadosUsuario::email, 80), 3, 1, 1, 5);
    return usuario;
}

void TFormPreferencia::ligaSinais()
{
    connect(m_toolbar, &RecordToolbar::clicked, this, &TFormPreferencia::toolbarClicked);
    // MaskEditJuros1Change, MaskEditJuros2Change.
    connect(m_data1, &QLineEdit::textChanged, this, [this](const QString& t) { atualizaRotuloData(m_rotuloJuros2, t); });
    connect(m_data2, &QLineEdit::textChanged, this, [this](const QString& t) { atualizaRotuloData(m_rotuloJuros3, t); });
    // The button is found because montaConta created it inside this dialog.
    connect(findChild<QToolButton*>(QStringLiteral("SpeedButtonBanco")), &QToolButton::clicked, this,
            &TFormPreferencia::SpeedButtonBancoClick);
    for (const CaixaUsuario& u : std::as_const(m_caixasUsuario))
        ligaCaixaUsuario(u.caixa, u.campo);
}

// Only the slashes are removed for the emptiness test. A mask showing just its separators, such as
// "  /  /    ", counts as empty and the label reads "Depois de ". Otherwise the whole text is
// appended, giving for example "Depois de 01/02/2003".
void TFormPreferencia::atualizaRotuloData(QLabel* rotuloData, const QString& textoData)
{
    if (!rotuloData)
        return;
    QString digitos = textoData;
    digitos.remove(QLatin1Char('/'));
    rotuloData->setText(digitos.trimmed().isEmpty() ? kDepoisDe : kDepoisDe + textoData);
}

bool TFormPreferencia::eventFilter(QObject* alvo, QEvent* e)
{
    // On entering a number box, its field value is remembered. On leaving it, the box is judged
    // unless the focus went to a popup such as a menu or a list. The event is never consumed.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        auto* caixa = qobject_cast<QLineEdit*>(alvo);
        auto it = caixa ? m_numeros.constFind(caixa) : m_numeros.constEnd();
        if (it != m_numeros.constEnd()) {
            if (e->type() == QEvent::FocusIn)
                m_valorAoEntrar.insert(caixa, m_prefer->isOpen() ? m_prefer->value(it->campo) : QVariant());
            else if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                saiDaCaixaNumero(caixa, static_cast<QFocusEvent*>(e)->reason());
        }
    }
    return QDialog::eventFilter(alvo, e);
}

// Returns true when there is nothing to judge (not a number box, or the row not being edited), or
// when the text reads as a number. That number is then stored in the field and becomes the
// remembered value. Otherwise the field gets back its remembered value, the box is refreshed, the
// focus returns to the box when a reason is given, and false is returned.
bool TFormPreferencia::saiDaCaixaNumero(QLineEdit* caixa, std::optional<Qt::FocusReason> razao)
{
    auto it = m_numeros.constFind(caixa);
    if (it == m_numeros.constEnd() || !m_prefer->isOpen() || !m_prefer->isEditing())
        return true;
    const CaixaNumero c = *it;
    // The box's rule (sign, decimals, digits) reports a refused text itself, naming the box; an emptied box is told
    // that it keeps its value.
    const QVariant antes = m_valorAoEntrar.value(caixa, m_prefer->value(c.campo));
    const SaidaNumero s = JulgaSaidaNumero(caixa, !antes.isNull());
    const std::optional<double> v = s.tipo == SaidaNumero::Lida ? std::optional<double>(s.valor) : std::nullopt;
    if (!v) {
        // The field keeps the value it had when the box was entered.
        m_prefer->setValue(c.campo, antes);
        if (auto* db = qobject_cast<DbLineEdit*>(caixa))
            db->refresh();
        if (razao)
            VoltaFocoAposRecusa(caixa, *razao);
        return false;
    }
    m_prefer->setValue(c.campo, *v);
    m_valorAoEntrar.insert(caixa, *v);
    return true;
}

bool TFormPreferencia::aplicaCaixaComFoco()
{
    // A toolbar button or the close box does not take the focus: the box being typed in is applied first.
    if (auto* caixa = qobject_cast<QLineEdit*>(focusWidget()))
        if (m_numeros.contains(caixa))
            return saiDaCaixaNumero(caixa);
    return true;
}

void TFormPreferencia::toolbarClicked(const QString& key)
{
    // Keys are the object names of the toolbar buttons; with PREFER closed, no button does
    // anything.
    if (!m_prefer->isOpen())
        return;
    if (key == QLatin1String("BotaoSalvar")) {
        // A refused number stops the save, so the message is read before anything is written.
        if (aplicaCaixaComFoco())
            m_prefer->post();
    } else if (key == QLatin1String("BotaoCancelar")) {
        // A cancel also reloads the identification, through afterCancel.
        m_prefer->cancel();
    } else if (key == QLatin1String("BotaoSair")) {
        // Closing goes through done, which applies the focused box and confirms a pending edit.
        close();
    }
}

void TFormPreferencia::SpeedButtonBancoClick()
{
    if (!m_prefer->isOpen())
        return;
    int codigo = 0;
    QString nome;
    // Only a bank chosen in this use of the picker is applied.
    if (!TFormBancos::escolhe(this, &codigo, &nome) || codigo == 0)
        return;
    // The row is put into editing only after a bank was chosen, so closing the picker without a
    // choice leaves the row untouched.
    if (!m_prefer->isEditing())
        m_prefer->edit();
    // The bank list keeps longer names than the row does: the row keeps what fits.
    const FieldDef* f = m_prefer->def().field(QStringLiteral("NomeBanco"));
    // With a width of 20, for example, a 30-character name keeps its first 20 characters, then
    // loses trailing spaces; an unknown or zero width keeps the name whole.
    if (f && f->width > 0)
        nome = nome.left(f->width).trimmed();
    m_prefer->setValue(QStringLiteral("NomeBanco"), nome);
    m_prefer->setValue(QStringLiteral("CodBanco"), codigo);
}

// Only boxes whose text differs are set, so an unchanged box keeps its cursor; the flag keeps
// ligaCaixaUsuario from treating this as typing.
void TFormPreferencia::mostraUsuario()
{
    m_mostrandoUsuario = true;
    for (const CaixaUsuario& c : std::as_const(m_caixasUsuario))
        if (c.caixa->text() != m_usuario.*(c.campo))
            c.caixa->setText(m_usuario.*(c.campo));
    m_mostrandoUsuario = false;
}

// Works on a trimmed copy, and m_usuario is replaced only when every check passes. A refusal
// therefore stops the post and leaves the typed text in the boxes. An empty state, CEP or e-mail
// is accepted.
bool TFormPreferencia::validaUsuario()
{
    DadosUsuario d = m_usuario;
    for (QString* s : {&d.nome, &d.endereco, &d.bairro, &d.cidade, &d.estado, &d.cep, &d.email})
        *s = s->trimmed();
    d.estado = d.estado.toUpper();
    // A refusal shows the message and moves the focus to the box of the refused field.
    auto recusa = [this](const QString& texto, QString DadosUsuario::*campo) {
        Dialogs::instance().message(texto, MsgIcon::Warning);
        for (const CaixaUsuario& c : std::as_const(m_caixasUsuario))
            if (c.campo == campo)
                c.caixa->setFocus();
        return false;
    };
    static const QRegularExpression uf(QStringLiteral("^[A-Z]{2}$"));
    if (!d.estado.isEmpty() && !uf.match(d.estado).hasMatch())
        return recusa(QStringLiteral("Estado inválido: informe a sigla de duas letras (por exemplo SP)."),
                      &DadosUsuario::estado);
    if (!d.cep.isEmpty()) {
        static const QRegularExpression formaCep(QStringLiteral("^[0-9]{5}-?[0-9]{3}$"));
        if (!formaCep.match(d.cep).hasMatch())
            return recusa(QStringLiteral("CEP inválido: informe os oito dígitos (99999-999)."), &DadosUsuario::cep);
        QString digitos = d.cep;
        digitos.remove(QLatin1Char('-'));
        // The CEP is kept in one form: "12345678" and "12345-678" both become "12345-678".
        d.cep = digitos.left(5) + QLatin1Char('-') + digitos.mid(5);
    }
    static const QRegularExpression formaEmail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!d.email.isEmpty() && !formaEmail.match(d.email).hasMatch())
        return recusa(QStringLiteral("E-mail inválido: informe um endereço como nome@provedor.com.br."),
                      &DadosUsuario::email);
    m_usuario = d;
    return true;
}

// Runs after the row is posted. The identification is saved to the settings, published to AppState
// and shown again in its trimmed form; the main window's label is refreshed by atualizaUsuario
// after the modal returns.
void TFormPreferencia::gravaUsuario()
{
    Settings::setDadosUsuario(m_usuario);
    AppState& s = AppState::instance();
    s.dadosUsuario = m_usuario;
    s.NomeEmpresa = m_usuario.nome;
    mostraUsuario();
}

// Every way of ending the dialog passes here. The focused number box is applied, then
// ConfirmaGravacao settles a pending edit; when it returns false, the dialog stays open.
void TFormPreferencia::done(int r)
{
    if (m_prefer->isOpen()) {
        aplicaCaixaComFoco();
        // A save that fails (a field refused) keeps the window open with the edit in progress.
        if (!ConfirmaGravacao(*m_prefer))
            return;
    }
    QDialog::done(r);
}

void TFormPreferencia::executa(QWidget* parent)
{
    // Without a parent, the window holding the main MDI area is used.
    if (!parent)
        if (QMdiArea* area = mainMdiArea())
            parent = area->window();
    std::unique_ptr<TFormPreferencia> janela;
    {
        // The busy cursor covers only the construction, which opens the tables, and is gone before
        // exec.
        BusyGuard ampulheta;
        janela = std::make_unique<TFormPreferencia>(parent);
    }
    // When a table could not be opened, the window is destroyed without being shown.
    if (janela->tabelasAbertas())
        janela->exec();
}

void registraPreferencias()
{
    // Registered under the menu item's text, which is how addGroup enables the button and
    // executaItem finds the handler.
    MenuRegistry::registerModal(QStringLiteral("Preferências"), [] { TFormPreferencia::executa(); });
}

} // namespace quintara
