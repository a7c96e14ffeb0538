/*
 * Sets up the register window for condominium units and their overdue fees, and adds its menu
 * entry. `configuracao` fills the generic register settings: table, pages, searches, labelled case
 * fields and two module buttons. The constructor passes those settings to `RegistroBase`, then
 * adds the PARCELACONDO detail dataset and a "Parcelas" page where an editor and a grid share that
 * dataset. Last, it opens the case, fee and currency tables. The overrides hook into the base
 * window: they give a new fee today's date, refresh the fee list when its page is shown, and open
 * the update and index windows from the two buttons.
 */
#include "TFormProcessoCONDO.h"

#include "calculo/PaginasRegistro.h"
#include "condominio/TFormAtualizaCONDO.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "indices/TFormIndice.h"
#include "ui/BusyGuard.h"
#include "ui/DbControls.h"

#include <QVBoxLayout>

namespace quintara {

// Static, so the constructor can build the settings before `RegistroBase` is constructed with
// them.
ConfigRegistro TFormProcessoCONDO::configuracao()
{
    ConfigRegistro c;
    c.titulo = QStringLiteral("Cadastro de Apartamentos/Lojas Condomínio");
    c.chaveUltimo = QString::fromLatin1(Settings::ProcessoCONDO);
    c.tabelaCaso = QStringLiteral("PROCESSOCONDO");
    c.paginaLocalizar = QStringLiteral("Localizar Apartamento/Loja");
    c.paginaDados = QStringLiteral("Dados Cadastrais");
    // The three searches reuse the hints of the first three default buttons by position, so
    // `buscaPadrao` must return at least three entries.
    const QList<BotaoBusca> padrao = ConfigRegistro::buscaPadrao();
    c.busca = {{QStringLiteral("Apartamento"), padrao[0].hint, QString()},
               {QStringLiteral("Nome Responsável"), padrao[1].hint, QStringLiteral("ChaveRequerente")},
               {QStringLiteral("Nome Contato"), padrao[2].hint, QStringLiteral("ChaveRequerido")}};
    // Each pair puts a label on a column of the generic case table. The condominium name is kept
    // in Secretaria, the responsible person in Requerente and the contact in Requerido.
    c.camposCaso = {{QStringLiteral("Apartamento/Loja"), QStringLiteral("Identificacao")},
                    {QStringLiteral("Nome Condomínio"), QStringLiteral("Secretaria")},
                    {QStringLiteral("Nome Responsável"), QStringLiteral("Requerente")},
                    {QStringLiteral("Nome Contato"), QStringLiteral("Requerido")}};
    // The keys of these two buttons are the ones `botaoModulo` compares against.
    c.botoes = ConfigRegistro::botoesSemAtalhos(
        {ConfigRegistro::botaoAtualizar(QStringLiteral("Atualizar as parcelas do condomínio")),
         ConfigRegistro::botaoIndices(QStringLiteral("Tabelas de índices"))});
    return c;
}

TFormProcessoCONDO::TFormProcessoCONDO(QWidget* parent) : RegistroBase(configuracao(), parent)
{
    setObjectName(QStringLiteral("FormProcessoCONDO"));
    // The fee rows are a detail of the current unit, linked through ChaveTipoData.
    m_parcela = criaDetalhe(QStringLiteral("PARCELACONDO"), QStringLiteral("ChaveTipoData"), true);
    m_parcela->setObjectName(QStringLiteral("TableParcela"));

    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("parcelas"));
    auto* v = new QVBoxLayout(pagina);
    // The editor and the grid below it work on the same dataset, so a fee edited above shows in
    // the grid.
    m_editor = new EditorParcela(this, m_parcela, OpcoesEditorParcela::simples(false), pagina);
    v->addWidget(m_editor);
    m_gradeParcelas = new DbGrid(m_parcela,
                                 {{QStringLiteral("Identificacao"), QStringLiteral("Identificacao")},
                                  {QStringLiteral("DataInicial"), QStringLiteral("DataInicial")},
                                  {QStringLiteral("Valor"), QStringLiteral("Valor"), ValorGradeReais},
                                  {QStringLiteral("Juros"), QStringLiteral("Juros(S/N)")},
                                  {QStringLiteral("DataJuros"), QStringLiteral("DataJuros")},
                                  {QStringLiteral("Correcao"), QStringLiteral("Correção(S/N)")},
                                  {QStringLiteral("Historico"), QStringLiteral("Historico")}},
                                 pagina);
    m_gradeParcelas->setObjectName(QStringLiteral("GridParcelas"));
    // Stretch factor 1 gives the grid all extra vertical space, leaving the editor at its own
    // height.
    v->addWidget(m_gradeParcelas, 1);
    // `acaoNovo` and `paginaMudou` test against `PaginaParcelas` (2), so this page must end up at
    // that index.
    adicionaPagina(pagina, QStringLiteral("Parcelas"), m_parcela);

    ligaPadroesParcela(m_parcela);
    // Runs last, after the detail dataset and its page exist, so all three tables open with their
    // links in place.
    abreTabelas({caso(), m_parcela, moeda()});
}

TFormProcessoCONDO::~TFormProcessoCONDO() = default;

void TFormProcessoCONDO::acaoNovo(int pagina)
{
    // The base inserts the row first. The date is filled only when that produced an insert on the
    // fee page.
    RegistroBase::acaoNovo(pagina);
    if (pagina == PaginaParcelas && m_parcela->state() == Dataset::Insert)
        m_parcela->setValue(QStringLiteral("DataInicial"), QDate::currentDate());
}

void TFormProcessoCONDO::paginaMudou(int pagina)
{
    // Refreshing a dataset being edited would drop the pending row, so the list is reloaded only
    // when it is open and idle.
    if (pagina == PaginaParcelas && m_parcela->isOpen() && !m_parcela->isEditing())
        m_parcela->refresh();
}

void TFormProcessoCONDO::botaoModulo(const QString& key)
{
    if (key == ConfigRegistro::chaveAtualizar) {
        // The guard lives for this branch only, covering the time the update window takes to open.
        BusyGuard ampulheta;
        AbreAtualizaCONDO();
    } else if (key == ConfigRegistro::chaveIndices) {
        BusyGuard ampulheta;
        TFormIndice::abre();
    }
}

void registraCondominio()
{
    MenuRegistry::registerChild(QStringLiteral("Condomínio"), JanelaFlag::Processo,
                                [](QWidget* parent) -> QWidget* { return new TFormProcessoCONDO(parent); }, 0, 195);
}

} // namespace quintara
