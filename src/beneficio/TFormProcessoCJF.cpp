/*
 * Register window for benefit cases (PROCESSOCJF) with a detail page of their instalments in
 * PARCELACJF. The constructor builds that page (row editor, a delete-all button and a grid over
 * the detail dataset) and opens the case, instalment and currency tables. The module buttons open
 * the calculation window or the Federal-Justice index tables; the editor's request opens the
 * instalment generator modally; excluirTodas deletes every row of the case in one transaction.
 * Each of these paths ends by refreshing the detail dataset so the grid shows what is stored.
 * registraProcessoCJF adds the window to the menu.
 */
#include "TFormProcessoCJF.h"

#include "beneficio/TFormAtualizaCJF.h"
#include "beneficio/TFormGeraParcelas.h"
#include "calculo/PaginasRegistro.h"
#include "calculo/ProcessoOps.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "indices/TFormIndiceCJF.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quintara {

// Static because its result is needed by the RegistroBase constructor before this object exists.
ConfigRegistro TFormProcessoCJF::configuracao()
{
    ConfigRegistro c;
    c.titulo = QStringLiteral("Cadastro de Processos Cálculo Beneficio");
    c.chaveUltimo = QString::fromLatin1(Settings::ProcessoCJF);
    c.tabelaCaso = QStringLiteral("PROCESSOCJF");
    c.botoes = ConfigRegistro::botoesSemAtalhos(
        {ConfigRegistro::botaoAtualizar(QStringLiteral("Atualizar os cálculos do processo")),
         ConfigRegistro::botaoIndices(QStringLiteral("Tabelas de índices da Justiça Federal"))});
    return c;
}

TFormProcessoCJF::TFormProcessoCJF(QWidget* parent) : RegistroBase(configuracao(), parent)
{
    setObjectName(QStringLiteral("FormProcessoCJF"));
    // The instalment detail is ordered by the ChaveTipoData index.
    m_parcela = criaDetalhe(QStringLiteral("PARCELACJF"), QStringLiteral("ChaveTipoData"), true);
    m_parcela->setObjectName(QStringLiteral("TableParcela"));
    // Adds the MostraTipo field that the grid shows under "Tipo" instead of the raw Tipo code.
    adicionaMostraTipo(m_parcela, true);

    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("parcelas"));
    auto* v = new QVBoxLayout(pagina);
    m_editor = new EditorParcela(this, m_parcela, OpcoesEditorParcela::simples(true), pagina);
    v->addWidget(m_editor);
    m_excluirTodas = new QPushButton(QStringLiteral("Excluir Todas"), pagina);
    m_excluirTodas->setObjectName(QStringLiteral("BtnExcluirTodas"));
    m_excluirTodas->setToolTip(QStringLiteral("Excluir todas as parcelas do processo"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_excluirTodas);
    v->addLayout(botoes);
    m_grade = new DbGrid(m_parcela,
                         {{QStringLiteral("Identificacao"), QStringLiteral("Identificacao")},
                          {QStringLiteral("Numero"), QStringLiteral("Numero")},
                          {QStringLiteral("MostraTipo"), QStringLiteral("Tipo")},
                          {QStringLiteral("DataInicial"), QStringLiteral("DataInicial")},
                          {QStringLiteral("Valor"), QStringLiteral("Valor"), ValorGradeReais},
                          {QStringLiteral("Juros"), QStringLiteral("Juros(S/N)")},
                          {QStringLiteral("DataJuros"), QStringLiteral("DataJuros")},
                          {QStringLiteral("Correcao"), QStringLiteral("Correção(S/N)")},
                          {QStringLiteral("Historico"), QStringLiteral("Historico")}},
                         pagina);
    m_grade->setObjectName(QStringLiteral("GridParcelas"));
    v->addWidget(m_grade, 1);
    adicionaPagina(pagina, QStringLiteral("Parcelas"), m_parcela);
    // The editor's generate request and the delete-all button are handled here rather than by the
    // page itself.
    connect(m_editor, &EditorParcela::gerarParcelas, this, &TFormProcessoCJF::gerarParcelas);
    connect(m_excluirTodas, &QPushButton::clicked, this, &TFormProcessoCJF::excluirTodas);

    ligaPadroesParcela(m_parcela);

    abreTabelas({caso(), m_parcela, moeda()});
}

TFormProcessoCJF::~TFormProcessoCJF() = default;

// After the base has inserted, a new instalment on the Parcelas page starts dated today; other
// pages and non-insert states are left alone.
void TFormProcessoCJF::acaoNovo(int pagina)
{
    RegistroBase::acaoNovo(pagina);
    Dataset* ds = tabelaDaPagina(pagina);
    if (pagina == PaginaParcelas && ds && ds->state() == Dataset::Insert)
        ds->setValue(QStringLiteral("DataInicial"), QDate::currentDate());
}

// Switching pages re-reads the instalments so rows written by the generator or the calculation
// window appear, but never while a row is being edited, which would discard the pending edit.
void TFormProcessoCJF::paginaMudou(int)
{
    if (m_parcela && m_parcela->isOpen() && !m_parcela->isEditing())
        m_parcela->refresh();
}

// Keys other than the two module buttons are ignored.
void TFormProcessoCJF::botaoModulo(const QString& key)
{
    if (key == ConfigRegistro::chaveAtualizar) {
        abreJanelaFilha(
            JanelaFlag::Calculo, [](QWidget* pai) -> QWidget* { return new TFormAtualizaCJF(pai); }, 0, 185);
    } else if (key == ConfigRegistro::chaveIndices) {
        TFormIndiceCJF::abre();
    }
}

// Needs a current case; it shows the Parcelas page first, and refreshes after the dialog closes as
// well as through the generator's own callback, so the grid matches the table either way.
void TFormProcessoCJF::gerarParcelas()
{
    const QString id = identificacaoAtual();
    if (id.isEmpty()) {
        Dialogs::instance().message(QStringLiteral("Processo inexistente !!"));
        return;
    }
    paginas()->setCurrentIndex(PaginaParcelas);
    TFormGeraParcelas gerador(id, [this] { m_parcela->refresh(); }, this);
    gerador.exec();
    m_parcela->refresh();
}

// Does nothing without a case or while an instalment is being edited.
void TFormProcessoCJF::excluirTodas()
{
    const QString id = identificacaoAtual();
    if (id.isEmpty() || m_parcela->isEditing())
        return;
    // Nothing to lose on a case without rows: no question then.
    QString erroLeitura;
    const std::optional<int> contadas = ContaLinhasDoProcesso(QStringLiteral("PARCELACJF"), id, &erroLeitura);
    if (!contadas) {
        Dialogs::instance().message(QStringLiteral("Não foi possível ler as parcelas: ") + erroLeitura, MsgIcon::Error);
        return;
    }
    const int existentes = *contadas;
    // With no rows there is nothing to ask about, but the grid is still re-read so it matches the
    // table.
    if (existentes == 0) {
        m_parcela->refresh();
        return;
    }
    const QString pergunta = existentes == 1
        ? QStringLiteral("Confirma a exclusão da parcela do processo \"%1\" ?").arg(id)
        : QStringLiteral("Confirma a exclusão das %1 parcelas do processo \"%2\" ?").arg(existentes).arg(id);
    if (!Dialogs::instance().confirm(pergunta))
        return;
    // All of the case's rows go together, or none.
    QString erro;
    bool ok;
    {
        BusyGuard ampulheta;
        // inTransaction rolls back when the lambda returns false; `erro` then holds the database's
        // text of the failed DELETE.
        ok = inTransaction(
            [&] {
                QSqlQuery q(Database::connection());
                q.prepare(QStringLiteral("DELETE FROM PARCELACJF WHERE Identificacao = ?"));
                q.addBindValue(id);
                if (!q.exec()) {
                    erro = TextoErroBanco(q.lastError());
                    return false;
                }
                return true;
            },
            &erro);
    }
    if (!ok)
        Dialogs::instance().message(QStringLiteral("Não foi possível excluir as parcelas: ") + erro, MsgIcon::Error);
    // Refreshed after a failure as well, so the grid shows what the table really holds.
    m_parcela->refresh();
}

// Puts the register under "Calc. Previdenciário"; each opening builds a new TFormProcessoCJF.
void registraProcessoCJF()
{
    MenuRegistry::registerChild(
        QStringLiteral("Calc. Previdenciário"), JanelaFlag::Processo,
        [](QWidget* parent) -> QWidget* { return new TFormProcessoCJF(parent); }, 0, 195);
}

} // namespace quintara
