#include "JanelaIndiceBase.h"

#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QFocusEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quintara {

namespace {
// The widget is the container itself or lies inside it (the focus checks of the panels).
bool dentro(const QWidget* w, const QWidget* pai) { return w && pai && (w == pai || pai->isAncestorOf(w)); }
} // namespace

JanelaIndiceBase::JanelaIndiceBase(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    move(30, 7);   // the opener places it afterwards
    connect(qApp, &QApplication::focusChanged, this, &JanelaIndiceBase::focoMudou);
}

JanelaIndiceBase::~JanelaIndiceBase()
{
    // The boxes are deleted after this object's members: a focus change while they go must not reach here.
    disconnect(qApp, &QApplication::focusChanged, this, &JanelaIndiceBase::focoMudou);
}

QWidget* JanelaIndiceBase::criaPainel(QLayout* conteudo, const QString& nome, Dataset* tabela,
                                      std::initializer_list<QWidget*> seResolvem)
{
    auto* painel = new QWidget;
    painel->setObjectName(nome);
    painel->setLayout(conteudo);
    m_paineis.append({painel, tabela, QList<QWidget*>(seResolvem)});
    return painel;
}

void JanelaIndiceBase::focoMudou(QWidget* antes, QWidget* agora)
{
    if (!m_abertas || !antes || !agora || !dentro(agora, this))
        return;
    for (const Painel& p : std::as_const(m_paineis)) {
        if (!dentro(antes, p.painel) || dentro(agora, p.painel) || p.seResolvem.contains(antes))
            continue;
        if (p.tabela && p.tabela->isEditing())
            ConfirmaGravacao(*p.tabela);
    }
}

bool JanelaIndiceBase::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        formActivate();
    else if (e->type() == QEvent::Show && m_primeiroShow) {
        // An MDI child is not told of its activation as a top-level window is: the first showing counts.
        m_primeiroShow = false;
        QTimer::singleShot(0, this, [this] { formActivate(); });
    }
    return QWidget::event(e);
}

void JanelaIndiceBase::closeEvent(QCloseEvent* e)
{
    // A record still being edited is not dropped without asking.
    if (!resolvePendencias()) {   // "Cancelar" goes back to the record
        e->ignore();
        return;
    }
    m_primeiraAtivacao = true;
    AppState::instance().JanelaIndiceAberta = false;
    e->accept();
}

bool JanelaIndiceBase::resolvePendencias()
{
    for (Dataset* ds : tabelasAoFechar())
        if (!gravaPendentes({ds}, true))
            return false;
    return true;
}

QList<RecordToolbar::Button> JanelaIndiceBase::botoesBarra(bool comImprimir)
{
    QList<RecordToolbar::Button> botoes = {
        {QStringLiteral("BotaoNovo"), QStringLiteral("&Novo"), RecordToolbar::BrowseOnly, {}, QKeySequence(Qt::Key_F2)},
        {QStringLiteral("BotaoSalvar"), QStringLiteral("&Salvar"), RecordToolbar::EditOnly, {}, QKeySequence(Qt::Key_F5)},
        RecordToolbar::excluir(),
        {QStringLiteral("BotaoCancelar"), QStringLiteral("Cancelar"), RecordToolbar::EditOnly, {},
         QKeySequence(Qt::Key_F10)}};
    if (comImprimir)
        botoes << RecordToolbar::imprimir();
    botoes << RecordToolbar::anterior() << RecordToolbar::proximo(QStringLiteral("Proximo")) << RecordToolbar::primeiro()
           << RecordToolbar::ultimo(QStringLiteral("Ultimo")) << RecordToolbar::sair();
    return botoes;
}

Dataset* JanelaIndiceBase::criaTabela(const QString& tabela, const QString& nome)
{
    auto* ds = new Dataset(tabela, this);
    ds->setObjectName(nome);
    return ds;
}

void JanelaIndiceBase::criaTabelas(const QString& catalogo, const QString& valores)
{
    m_tabela = criaTabela(catalogo, QStringLiteral("TableTabela"));
    m_indice = criaTabela(valores, QStringLiteral("TableIndice"));
    m_moeda = criaTabela(QStringLiteral("MOEDA"), QStringLiteral("TableMoeda"));
    numeraNovasTabelas(m_tabela);
}

void JanelaIndiceBase::numeraNovasTabelas(Dataset* catalogo)
{
    catalogo->beforeInsert = [this, catalogo] {
        m_proximoCodigo = proximoCodigo(*catalogo);
        return true;
    };
    catalogo->onNewRecord = [this, catalogo] {
        catalogo->setValue(QStringLiteral("Codigo"), m_proximoCodigo);
        catalogo->setValue(QStringLiteral("Tipo"), QStringLiteral("V"));
    };
}

bool JanelaIndiceBase::gravaPendentes(std::initializer_list<Dataset*> tabelas, bool podeCancelar)
{
    for (Dataset* ds : tabelas)
        if (ds->isEditing() && !ConfirmaGravacao(*ds, podeCancelar) && ds->isEditing())
            return false;
    return true;
}

bool JanelaIndiceBase::deixaPagina(QTabWidget* paginas, Dataset* deixada, int nova)
{
    if (m_voltandoPagina)
        return false;
    // Leaving a page asks about the record being edited there; a post that fails keeps the user on the page.
    if (deixada && !gravaPendentes({deixada})) {
        m_voltandoPagina = true;
        paginas->setCurrentIndex(m_paginaAtual);
        m_voltandoPagina = false;
        return false;
    }
    m_paginaAtual = nova;
    return true;
}

void JanelaIndiceBase::dispoeJanela(QWidget* cabecalho, const QSize& tamanho)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_toolbar);
    if (cabecalho)
        lay->addWidget(cabecalho);
    lay->addWidget(m_paginas, 1);
    resize(tamanho);
}

QString JanelaIndiceBase::formataCodigo(const QVariant& v)
{
    return v.isNull() ? QString() : FormatFloat(QStringLiteral("##"), v.toInt());
}

void JanelaIndiceBase::criaCaixasCodigoNome()
{
    m_editCodigo = new DbLineEdit(m_tabela, QStringLiteral("Codigo"));
    m_editCodigo->setObjectName(QStringLiteral("DBEditCodigo"));
    m_editCodigo->setDisplayFormatter(formataCodigo);
    m_editCodigo->setMaximumWidth(60);
    // The whole code, shown and typed: imported tables are numbered from 200 up, and a box cut to two characters
    // would show 205 as 20 and save it so. Five digits hold every code the catalogue can keep.
    m_editCodigo->setMaxLength(5);
    m_editCodigo->installEventFilter(this);
    m_editNome = new DbLineEdit(m_tabela, QStringLiteral("Nome"));
    m_editNome->setObjectName(QStringLiteral("DBEditNome"));
}

QGridLayout* JanelaIndiceBase::dispoePaginaTabelas(QWidget* pagina)
{
    auto* form = new QGridLayout;
    form->addWidget(rotulo(QStringLiteral("Codigo"), m_editCodigo, QStringLiteral("LabelCodigo")), 0, 0);
    form->addWidget(m_editCodigo, 1, 0);
    form->addWidget(rotulo(QStringLiteral("Nome"), m_editNome, QStringLiteral("LabelNome")), 2, 0);
    form->addWidget(m_editNome, 3, 0);

    auto* lay = new QHBoxLayout(pagina);
    lay->addWidget(m_gridTabelas, 3);
    lay->addWidget(criaPainel(form, QStringLiteral("PanelTabela"), m_tabela), 2);
    return form;
}

void JanelaIndiceBase::criaCaixaValor(const QString& campo)
{
    m_campoValor = campo;
    m_editValor = new DbLineEdit(m_indice, campo);
    m_editValor->setObjectName(QStringLiteral("DBEditValor"));
    m_editValor->setDisplayFormatter(formataValor);
    DefineRegraNumero(m_editValor, 6, Dataset::DigitosReal);   // edited "######.######"
    m_editValor->installEventFilter(this);
    m_indice->addPostCheck(this, [this] { return valorInformado(); });
}

bool JanelaIndiceBase::valorInformado()
{
    if (!m_indice->isNull(m_campoValor))
        return true;
    Dialogs::instance().message(
        QStringLiteral("Informe um valor válido: o campo \"%1\" está vazio e o registro não foi gravado !!")
            .arg(NomeDaCaixa(m_editValor)),
        MsgIcon::Error);
    // The focus stays where the user took it: moved back from the variation box, it would leave that box, which
    // asks about the row once more.
    return false;
}

QWidget* JanelaIndiceBase::dispoePaginaIndices(QWidget* pagina, QWidget* grade, QWidget* caixaData)
{
    auto* form = new QGridLayout;
    form->addWidget(rotulo(QStringLiteral("Data(Mes/Ano)"), caixaData, QStringLiteral("LabelData")), 0, 0);
    form->addWidget(caixaData, 1, 0);
    form->addWidget(rotulo(QStringLiteral("Percentual"), m_editValor, QStringLiteral("LabelValor")), 2, 0);
    form->addWidget(m_editValor, 3, 0);
    form->setRowStretch(4, 1);

    QWidget* painel = criaPainel(form, QStringLiteral("PanelIndices"), m_indice, {m_editValor});
    auto* lay = new QHBoxLayout(pagina);
    lay->addWidget(grade, 3);
    lay->addWidget(painel, 1);
    return painel;
}

bool JanelaIndiceBase::saiuDaCaixaValor(const QObject* alvo, const QEvent* e)
{
    if (!m_editValor || alvo != m_editValor)
        return false;
    if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
        // Coming back from a message box is no new entry: the value of the first one still holds.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && m_indice->isOpen())
            m_caixaValorAtiva = true;
        return false;
    }
    if (e->type() != QEvent::FocusOut || saidaPassageira(e))
        return false;
    // Runs before the box puts its stored value back on display.
    gravaValorDigitado(*m_indice, m_editValor, m_campoValor);
    m_caixaValorAtiva = false;
    return true;
}

void JanelaIndiceBase::acionaBotao(const QString& key, Dataset* tabela, const RecordToolbar::StandardActions& proprias)
{
    if (key == QLatin1String("BotaoSair")) {
        fecha();
        return;
    }
    RecordToolbar::applyStandard(key, tabela, proprias);
}

void JanelaIndiceBase::fecha()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

QLabel* JanelaIndiceBase::rotulo(const QString& texto, QWidget* buddy, const QString& nome)
{
    auto* l = new QLabel(texto);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

int JanelaIndiceBase::proximoCodigo(Dataset& catalogo)
{
    catalogo.last();
    return catalogo.recordCount() == 0 ? 1 : catalogo.asInt(QStringLiteral("Codigo")) + 1;
}

void JanelaIndiceBase::excluiTabelaComValores(Dataset& catalogo, const QString& tabelaValores)
{
    if (catalogo.recordCount() == 0 || catalogo.isNull(QStringLiteral("Codigo")))
        return;
    if (catalogo.state() == Dataset::Insert) {
        catalogo.cancel();   // a table not yet saved has no values to lose
        return;
    }
    const int codigo = catalogo.asInt(QStringLiteral("Codigo"));
    // As the registers do before a case goes with its entries: the question names the table and counts what goes
    // with it, so a slip of the mouse does not cost a series typed or imported over years.
    {
        QSqlQuery conta(Database::connection());
        conta.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TABELA = ?").arg(tabelaValores));
        conta.addBindValue(codigo);
        const int n = conta.exec() && conta.next() ? conta.value(0).toInt() : 0;
        const QString nome = catalogo.asString(QStringLiteral("Nome")).trimmed();
        const QString pergunta =
            QStringLiteral("Confirma a exclusão da tabela %1 \"%2\" com %3 %4 ?")
                .arg(codigo)
                .arg(nome, QString::number(n), n == 1 ? QStringLiteral("índice") : QStringLiteral("índices"));
        if (!Dialogs::instance().confirm(pergunta))
            return;
    }
    QString erro;
    const bool ok = inTransaction(
        [&] {
            // The values' table is one of the two catalogues' own, never a typed name.
            QSqlQuery queryDelete(Database::connection());
            queryDelete.prepare(QStringLiteral("DELETE FROM %1 WHERE TABELA = :pcod").arg(tabelaValores));
            queryDelete.bindValue(QStringLiteral(":pcod"), codigo);
            if (!queryDelete.exec()) {
                erro = TextoErroBanco(queryDelete.lastError());
                return false;
            }
            return catalogo.deleteRecord();
        },
        &erro);
    if (!ok) {
        if (!erro.isEmpty())
            Dialogs::instance().message(QStringLiteral("Não foi possível excluir a tabela: %1").arg(erro), MsgIcon::Error);
        catalogo.refresh();
    }
}

bool JanelaIndiceBase::codigoPodeMudar(Dataset& catalogo, const QString& tabelaValores)
{
    if (catalogo.state() != Dataset::Edit)
        return true;
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT Codigo FROM %1 WHERE rowid = ?").arg(catalogo.tableName()));
    q.addBindValue(catalogo.currentRowId());
    if (!q.exec() || !q.next())
        return true;
    const int original = q.value(0).toInt();
    if (catalogo.isNull(QStringLiteral("Codigo")) || catalogo.asInt(QStringLiteral("Codigo")) == original)
        return true;
    QSqlQuery valores(Database::connection());
    valores.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE Tabela = ? LIMIT 1").arg(tabelaValores));
    valores.addBindValue(original);
    if (valores.exec() && valores.next()) {
        Dialogs::instance().message(
            QStringLiteral("Esta tabela já possui índices: o código %1 não pode ser alterado !!").arg(original),
            MsgIcon::Error);
        return false;
    }
    return true;
}

bool JanelaIndiceBase::saidaPassageira(const QEvent* e)
{
    if (e->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

QString JanelaIndiceBase::formataData(const QVariant& v)
{
    return v.toDate().isValid() ? DateToStr(v.toDate()) : QString();
}

QString JanelaIndiceBase::formataValor(const QVariant& v)
{
    return FormataCampo(kMascaraIndice, v);
}

void JanelaIndiceBase::gravaValorDigitado(Dataset& valores, QLineEdit* caixa, const QString& campo)
{
    if (valores.isEditing() && aplicaValorDigitado(valores, caixa, campo))
        ConfirmaGravacao(valores);
}

bool JanelaIndiceBase::aplicaValorDigitado(Dataset& valores, QLineEdit* caixa, const QString& campo)
{
    const QString texto = caixa->text();
    if (TextoSemNumero(texto)) {
        // No number typed. The value box knows what its own record held when it was entered (a "Novo" while it had
        // the focus started a record of its own, which holds nothing).
        const QVariant antes =
            caixa == m_editValor && m_caixaValorAtiva ? m_editValor->valorAoEntrar() : valores.value(campo);
        if (antes.isNull()) {
            // A record without a value is never saved: the box stays empty, the user is told once, and nothing is
            // asked about a record that could not be saved.
            if (!valores.isNull(campo))
                valores.setValue(campo, QVariant());
            valorInformado();
            return false;
        }
        // The field takes back its own record's value, and the user is told once (the box's exit rule, which
        // runs next, says nothing more about the same text).
        AvisaUmaVez(caixa, MensagemCaixaVazia(NomeDaCaixa(caixa)));
        if (valores.value(campo) != antes)
            valores.setValue(campo, antes);
        return true;
    }
    const std::optional<double> v = LeCaixaNumero(caixa);
    if (!v) {
        // The field keeps the value it had (the box's own exit rule shows it again).
        return false;
    }
    // The box shows at most six decimals: a value it shows unchanged is kept as stored, not cut to the display.
    const QVariant atual = valores.value(campo);
    if (atual.isNull() || texto != formataValor(atual))
        return valores.setValue(campo, *v);
    return true;
}

} // namespace quintara
