/*
 * Runs the benefit update for a chosen case and index table. The constructor opens the window's
 * tables, builds its controls, and links the rate and fee boxes to m_memoria.parametros; the
 * destructor saves that memory for the next opening. On "&Calcular" the window reads the six date
 * boxes and the two rates. It loads the case's instalments, the table's rows and the currency
 * changes, then passes everything to CalculaCJF. It shows the returned messages, keeps the rows
 * and totals, and takes a statement snapshot for printing. "&Novo Calculo" clears the result and
 * totals so the next run starts from zero.
 */
#include "TFormAtualizaCJF.h"

#include "beneficio/CarregaDadosCJF.h"
#include "beneficio/TFormImprimeCJF.h"
#include "calculo/CarregaTabelas.h"
#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "report/ModoImpressao.h"
#include "ui/AjusteJanela.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"
#include "ui/KeyRules.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quintara {

namespace {


// The shared date box, kept from shrinking below its date in this window's tight rows.
QLineEdit* caixaData(const char* nome, QWidget* pai)
{
    // The QString argument selects the shared overload, so this const char* version never calls
    // itself.
    QLineEdit* e = quintara::caixaData(QString::fromLatin1(nome), pai);
    e->setMinimumWidth(90);
    return e;
}

// An invalid date gives empty text, so a case without instalments leaves its date boxes blank.
QString textoData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

std::optional<QDate> dataDe(const QLineEdit* caixa)
{
    // Empty or half-typed text that DataDeTexto cannot read as a valid date becomes nullopt, which
    // the run treats as a box without a date.
    const QDate d = DataDeTexto(caixa->text().trimmed());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

// The parameters are read once as the window opens; the boxes edit this copy, and the destructor
// saves it back.
TFormAtualizaCJF::TFormAtualizaCJF(QWidget* parent) : JanelaCalculoBase(parent), m_memoria(MemoriaModulo<MemoriaCJF>::le())
{
    setObjectName(QStringLiteral("FormAtualizaCJF"));
    setWindowTitle(QStringLiteral("Execucao dos calculos previdenciários"));
    // The tables must be open before montaJanela, because the case and table frames and the choice
    // grids take m_processo and m_tabela.
    abreSobAmpulheta([this] { return abreTabelas(); });
    montaJanela();
    // The parameter boxes: the variable each edits, its mask and the decimals its cleaning keeps.
    ParametrosCJF& p = m_memoria.parametros;
    // The boxes write through pointers into m_memoria, which lives as long as the window.
    caixasNumero({{EditJuros, &p.TaxaJuros1, MascaraTaxa},
                  {EditJuros2, &p.TaxaJuros2, MascaraTaxa},
                  {EditHonorarios, &p.PercHonorarios, MascaraPercentual},
                  {EditHonorariosv, &p.ValorFixoHonorarios, MascaraQuantia}});
    // Until a run completes there is nothing to print, export or reset.
    estadoAposCalculo(false);
    BitBtnImprimir->setEnabled(false);
    BitBtnExportarPdf->setEnabled(false);
    BitBtnNovoCalculo->setEnabled(false);
    // The chosen case and table are inputs of the run too.
    vigia([this] { return ProcessoAtual(); });
    vigia([this] { return QString::number(TabelaAtual()); });
    KeyRules::instala(this);
}

TFormAtualizaCJF::~TFormAtualizaCJF()
{
    // Saves the typed parameters, including any that a run has zeroed, so the next opening starts
    // from them.
    MemoriaModulo<MemoriaCJF>::guarda(m_memoria);
}

bool TFormAtualizaCJF::abreTabelas()
{
    m_tabela = new Dataset(QStringLiteral("TABELACJF"), this);
    m_indice = new Dataset(QStringLiteral("INDICECJF"), this);
    // INDICECJF follows the current TABELACJF row, matching its Tabela to Codigo; PARCELACJF
    // likewise follows the current case by Identificacao.
    m_indice->setMasterLink(m_tabela, {QStringLiteral("Codigo")}, {QStringLiteral("Tabela")});
    m_moeda = new Dataset(QStringLiteral("MOEDA"), this);
    m_processo = new Dataset(QStringLiteral("PROCESSOCJF"), this);
    m_parcela = new Dataset(QStringLiteral("PARCELACJF"), this);
    m_parcela->setMasterLink(m_processo, {QStringLiteral("Identificacao")});
    m_preferencia = new Dataset(QStringLiteral("PREFER"), this);
    // Tables open in creation order, and the first failure stops the loop; ProcessoAtual and
    // TabelaAtual check isOpen for this case.
    for (Dataset* t : {m_tabela, m_indice, m_moeda, m_processo, m_parcela, m_preferencia})
        if (!AbreTabela(*t))
            return false;
    return true;
}

void TFormAtualizaCJF::montaJanela()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);
    // The button row is added first, so it sits above the two sides.
    montaBotoes(raiz);

    auto* meio = new QHBoxLayout;
    raiz->addLayout(meio, 1);
    auto* esquerda = new QVBoxLayout;
    meio->addLayout(esquerda, 1);
    // This runs before montaPainelDireito, which hands BitBtnProcesso on to the choice grids.
    montaQuadroProcesso(esquerda);
    montaQuadroHonorarios(esquerda);
    esquerda->addStretch();

    montaPainelDireito(meio);

    ligaSinais();
}

void TFormAtualizaCJF::montaBotoes(QBoxLayout* raiz)
{
    using J = TFormAtualizaCJF;
    montaFilaBotoes<J>(
        this, raiz,
        {{&J::BitBtnSair, "BitBtnSair", QStringLiteral("&Sair"), QStringLiteral("Sair do Formulario"),
          &J::BitBtnSairClick},
         {&J::BitBtnNovoCalculo, "BitBtnNovoCalculo", QStringLiteral("&Novo Calculo"),
          QStringLiteral("Efetuar nova atualizacao"), &J::BitBtnNovoCalculoClick},
         {&J::BitBtnProcessar, "BitBtnProcessar", QStringLiteral("&Calcular"),
          QStringLiteral("Processar o calculo das parcelas do processo"), &J::BitBtnProcessarClick},
         {&J::BitBtnImprimir, "BitBtnImprimir", QStringLiteral("Imprimir"),
          QStringLiteral("Impressao dos calculos com Demonstracao"), &J::BitBtnImprimirClick},
         {&J::BitBtnExportarPdf, "BitBtnExportarPdf", QStringLiteral("&Exportar PDF"),
          QStringLiteral("Exportar para PDF"), &J::BitBtnExportarPdfClick}});
}

// "Processo": the case and the date its correction starts.
void TFormAtualizaCJF::montaQuadroProcesso(QBoxLayout* esquerda)
{
    GroupBoxProcesso = new QGroupBox(QStringLiteral("Processo"), this);
    GroupBoxProcesso->setObjectName(QStringLiteral("GroupBoxProcesso"));
    auto* gp = new QGridLayout(GroupBoxProcesso);
    // montaQuadroCaso returns the next free grid row, where the correction-start box goes across
    // three columns.
    int linha = montaQuadroCaso(GroupBoxProcesso, gp, m_processo, BitBtnProcesso);
    auto* corr = new QHBoxLayout;
    corr->addWidget(new QLabel(QStringLiteral("Calcular corr. a partir de"), GroupBoxProcesso));
    MaskEditCorrInicio = caixaData("MaskEditCorrInicio", GroupBoxProcesso);
    corr->addWidget(MaskEditCorrInicio);
    corr->addStretch();
    gp->addLayout(corr, linha, 0, 1, 3);
    gp->setColumnStretch(1, 1);
    esquerda->addWidget(GroupBoxProcesso);
}

// "Honorarios": the fee and the interval it is computed over.
void TFormAtualizaCJF::montaQuadroHonorarios(QBoxLayout* esquerda)
{
    GroupBoxHonorarios = new QGroupBox(QStringLiteral("Honorarios"), this);
    GroupBoxHonorarios->setObjectName(QStringLiteral("GroupBoxHonorarios"));
    auto* gh = new QGridLayout(GroupBoxHonorarios);
    linhaHonorarios(gh, 0, GroupBoxHonorarios, QStringLiteral("Honorarios"), EditHonorarios, "EditHonorarios",
                    EditHonorariosv, "EditHonorariosv");
    gh->addWidget(new QLabel(QStringLiteral("Intervalo de Cálculo dos Honorários"), GroupBoxHonorarios), 1, 0, 1, 4);
    MaskEditInicioHonorarios = caixaData("MaskEditInicioHonorarios", GroupBoxHonorarios);
    MaskEditFimHonorarios = caixaData("MaskEditFimHonorarios", GroupBoxHonorarios);
    gh->addWidget(new QLabel(QStringLiteral("de"), GroupBoxHonorarios), 2, 0);
    gh->addWidget(MaskEditInicioHonorarios, 2, 1);
    gh->addWidget(new QLabel(QStringLiteral("até"), GroupBoxHonorarios), 2, 2);
    gh->addWidget(MaskEditFimHonorarios, 2, 3);
    esquerda->addWidget(GroupBoxHonorarios);
}

// The right side: table, dates and rates, with the drop-down grids of cases and tables laid over them.
void TFormAtualizaCJF::montaPainelDireito(QBoxLayout* meio)
{
    auto* area = new QWidget(this);
    auto* sobreposta = new QGridLayout(area);
    sobreposta->setContentsMargins(0, 0, 0, 0);
    auto* direita = new QWidget(area);
    auto* gd = new QVBoxLayout(direita);
    gd->setContentsMargins(0, 0, 0, 0);
    // BitBtnTabela is set inside montaQuadroTabela, so this call must come before
    // montaGradesEscolha receives it.
    montaQuadroTabela(gd, direita);
    montaQuadroTaxaJuros(gd, direita);
    auto* inicio = new QHBoxLayout;
    inicio->addWidget(new QLabel(QStringLiteral("Calcular juros a partir de"), direita));
    MaskEditJurosInicio = caixaData("MaskEditJurosInicio", direita);
    inicio->addWidget(MaskEditJurosInicio);
    inicio->addStretch();
    gd->addLayout(inicio);
    gd->addStretch();
    // The right side and the choice grids share the same grid layout, which lets the grids lie
    // over the frames.
    sobreposta->addWidget(direita, 0, 0);

    montaGradesEscolha(sobreposta, area, m_processo, m_tabela, GridProcesso, GridTabela, BitBtnProcesso,
                       BitBtnTabela);
    meio->addWidget(area, 1);
}

// "Tabela": the index table and the target date.
void TFormAtualizaCJF::montaQuadroTabela(QBoxLayout* gd, QWidget* direita)
{
    auto* caixaTabela = new QGroupBox(QStringLiteral("Tabela"), direita);
    caixaTabela->setObjectName(QStringLiteral("GroupBoxTabela"));
    auto* gt = new QGridLayout(caixaTabela);
    BitBtnTabela = montaLinhaTabela(caixaTabela, gt, m_tabela);
    gt->setColumnStretch(1, 1);
    auto* ate = new QHBoxLayout;
    ate->addWidget(new QLabel(QStringLiteral("Calcular ate a data"), caixaTabela));
    MaskEditUltima = caixaData("MaskEditUltima", caixaTabela);
    ate->addWidget(MaskEditUltima);
    ate->addStretch();
    gt->addLayout(ate, 1, 0, 1, 3);
    gd->addWidget(caixaTabela);
}

// "Valor da Taxa de Juros (mês)": the two rates and the date they change on.
void TFormAtualizaCJF::montaQuadroTaxaJuros(QBoxLayout* gd, QWidget* direita)
{
    auto* taxa = new QGroupBox(QStringLiteral("Valor da Taxa de Juros (mês)"), direita);
    taxa->setObjectName(QStringLiteral("GroupBoxTaxaJuros"));
    auto* gj = new QGridLayout(taxa);
    EditJuros = novaCaixaNumero(taxa, "EditJuros", 6);
    EditJuros2 = novaCaixaNumero(taxa, "EditJuros2", 6);
    MaskEditJurosData = caixaData("MaskEditJurosData", taxa);
    gj->addWidget(EditJuros, 0, 0);
    gj->addWidget(new QLabel(QStringLiteral("%"), taxa), 0, 1);
    gj->addWidget(new QLabel(QStringLiteral("Antes de:"), taxa), 0, 2);
    gj->addWidget(MaskEditJurosData, 0, 3);
    gj->addWidget(new QLabel(QStringLiteral("Depois de: "), taxa), 1, 2);
    // Both rates share the single date box of row 0: TaxaJuros1 applies to months before that date
    // and TaxaJuros2 from it on.
    gj->addWidget(EditJuros2, 1, 0);
    gj->addWidget(new QLabel(QStringLiteral("%"), taxa), 1, 1);
    gd->addWidget(taxa);
}

void TFormAtualizaCJF::ligaSinais()
{
    // Another case picked in the window brings its own dates (after the first activation has set the first ones).
    if (m_processo)
        connect(m_processo, &Dataset::recordChanged, this, [this] {
            // During the first activation, carregaPreferencias sets the dates itself.
            if (!primeiraAtivacao())
                datasDoCaso();
        });
}

QString TFormAtualizaCJF::ProcessoAtual() const
{
    // Gives an empty identifier when the case table is not open or has no row.
    return m_processo && m_processo->isOpen() && !m_processo->isEmpty()
        ? m_processo->asString(QStringLiteral("Identificacao"))
        : QString();
}

int TFormAtualizaCJF::TabelaAtual() const
{
    // Gives 0 when no table row is available.
    return m_tabela && m_tabela->isOpen() && !m_tabela->isEmpty() ? m_tabela->asInt(QStringLiteral("Codigo")) : 0;
}

QDate TFormAtualizaCJF::DataFinal() const { return DataDeTexto(MaskEditUltima->text().trimmed()); }
// The raw text, untrimmed, is what the statement prints for these boxes.
QString TFormAtualizaCJF::TextoDataJuros() const { return MaskEditJurosData->text(); }
QString TFormAtualizaCJF::TextoInicioHonorarios() const { return MaskEditInicioHonorarios->text(); }
QString TFormAtualizaCJF::TextoFimHonorarios() const { return MaskEditFimHonorarios->text(); }
// An empty or unreadable box gives an invalid QDate.
QDate TFormAtualizaCJF::InicioHonorarios() const { return DataDeTexto(MaskEditInicioHonorarios->text().trimmed()); }
QDate TFormAtualizaCJF::FimHonorarios() const { return DataDeTexto(MaskEditFimHonorarios->text().trimmed()); }

void TFormAtualizaCJF::carregaPreferencias()
{
    carregaPadroes({.preferencia = m_preferencia,
                    .processo = m_processo,
                    .ultimo = Settings::ProcessoCJF,
                    .dataFinal = MaskEditUltima,
                    .tabela = m_tabela,
                    .tabelaPadrao = "TabelaDefault",
                    .controles = {{EditJuros, "Juros"}, {EditJuros2, "Juros2"}, {EditHonorarios, "Honorarios"}}});
    // The rate-change date starts as today, so by default every earlier month takes TaxaJuros1.
    MaskEditJurosData->setText(textoData(QDate::currentDate()));
    // This runs after carregaPadroes has chosen the case, so the dates belong to that case.
    datasDoCaso();
}

void TFormAtualizaCJF::datasDoCaso()
{
    const QString id = ProcessoAtual();
    // A repeated change of the same case keeps any dates the user typed. Because the optional
    // tells "never loaded" apart from an empty identifier, even an empty case is loaded once.
    if (m_datasDoCaso && *m_datasDoCaso == id)
        return;
    m_datasDoCaso = id;
    // The chosen case's earliest and latest instalments by date: correction, interest and the fee window start at
    // its first instalment and the fee window ends at its last. A case without instalments leaves them empty.
    std::vector<ParcelaCJF> parcelas;
    // No error text is requested here; the dates come from whatever rows the vector holds.
    CarregaParcelasCJF(id, &parcelas);
    QDate primeira, ultima;
    // Minimum and maximum are taken explicitly, and rows without a valid date are skipped.
    for (const ParcelaCJF& p : parcelas) {
        if (!p.dataInicial.isValid())
            continue;
        if (!primeira.isValid() || p.dataInicial < primeira)
            primeira = p.dataInicial;
        if (!ultima.isValid() || p.dataInicial > ultima)
            ultima = p.dataInicial;
    }
    MaskEditInicioHonorarios->setText(textoData(primeira));
    MaskEditJurosInicio->setText(textoData(primeira));
    MaskEditCorrInicio->setText(textoData(primeira));
    MaskEditFimHonorarios->setText(textoData(ultima));
    // m_p0 is passed to the run as primeiraParcela.
    m_p0 = primeira;
}

void TFormAtualizaCJF::guardaUltimo()
{
    // This is the key that carregaPadroes reads as `.ultimo` to choose the case again.
    Settings::setUltimo(QString::fromLatin1(Settings::ProcessoCJF), ProcessoAtual());
}

// ---- The run ----

void TFormAtualizaCJF::BitBtnProcessarClick()
{
    // A box still being typed is taken as it reads; a box left with something that is no number stops the run
    // (the run would otherwise go on with the older rate, which the box does not show).
    if (!m_tabelasAbertas || !caixasNumericasValidas())
        return;

    const ParametrosCJF& p = m_memoria.parametros;
    EntradaCalculoCJF e;
    e.dataFinal = dataDe(MaskEditUltima);
    e.inicioHonorarios = dataDe(MaskEditInicioHonorarios);
    e.fimHonorarios = dataDe(MaskEditFimHonorarios);
    e.dataJuros = dataDe(MaskEditJurosData);
    e.jurosInicio = dataDe(MaskEditJurosInicio);
    e.correcaoInicio = dataDe(MaskEditCorrInicio);
    e.primeiraParcela = m_p0;
    // An empty box counts as 0 for the run (and stays 0 afterwards).
    e.TaxaJuros1 = EditJuros->text().isEmpty() ? 0 : p.TaxaJuros1;
    e.TaxaJuros2 = EditJuros2->text().isEmpty() ? 0 : p.TaxaJuros2;

    std::vector<ParcelaCJF> parcelas;
    std::vector<IndiceCJF> indices;
    std::vector<MudancaMoeda> moedas;   // for the statement's currency symbols
    QString erro;
    ResultadoCalculoCJF r;
    bool leu = true;
    // The data is read only when all six boxes hold dates; otherwise CalculaCJF is still called
    // with empty lists, and its messages and focus come back as usual.
    if (e.dataFinal && e.inicioHonorarios && e.fimHonorarios && e.dataJuros && e.jurosInicio && e.correcaoInicio) {
        // The reads stop at the first failure, and `erro` holds that failure's text.
        leu = CarregaParcelasCJF(ProcessoAtual(), &parcelas, &erro) && CarregaIndicesCJF(TabelaAtual(), &indices, &erro)
              && CarregaMoedas(&moedas, &erro);
        if (!leu) {
            Dialogs::instance().message(QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erro),
                                        MsgIcon::Error);
            return;
        }
    }
    {
        // The hourglass covers only the calculation and ends before any dialog opens.
        BusyGuard ampulheta(this);
        // m_totais is zero in a new window and after "&Novo Calculo"; otherwise it holds the
        // previous run's totals.
        r = CalculaCJF(e, parcelas, indices, m_totais);
    }
    auto foca = [this](CampoCalculoCJF campo) {
        QWidget* caixa = nullptr;
        switch (campo) {
        case CampoCalculoCJF::Nenhum: break;
        case CampoCalculoCJF::DataFinal: caixa = MaskEditUltima; break;
        case CampoCalculoCJF::InicioHonorarios: caixa = MaskEditInicioHonorarios; break;
        case CampoCalculoCJF::FimHonorarios: caixa = MaskEditFimHonorarios; break;
        case CampoCalculoCJF::DataJuros: caixa = MaskEditJurosData; break;
        case CampoCalculoCJF::JurosInicio: caixa = MaskEditJurosInicio; break;
        case CampoCalculoCJF::CorrecaoInicio: caixa = MaskEditCorrInicio; break;
        }
        if (caixa)
            caixa->setFocus();
    };
    // Each message is shown in turn and moves the focus to its box; r.foco then decides where the
    // focus ends.
    for (const MensagemCJF& m : r.mensagens) {
        Dialogs::instance().message(m.texto);
        foca(m.campo);
    }
    foca(r.foco);
    // A refused run leaves the previous result, totals and statement as they were.
    if (!r.concluido)
        return;
    // Empty boxes are zeroed before the snapshot, so a cleared rate prints as 0 rather than the
    // older value. The rows and totals are stored before guardaDemonstrativo because it copies
    // them.
    zeraParametrosDasCaixasVazias();
    m_resultado = std::move(r.linhas);
    m_totais = r.totais;
    guardaDemonstrativo(std::move(moedas));
    estadoAposCalculo(true);
    guardaExecucao();
}

const ExecucaoDemonstrativoCJF& TFormAtualizaCJF::DemonstrativoDaExecucao() const
{
    // With no run yet, a static empty snapshot is returned, so the reference stays valid.
    static const ExecucaoDemonstrativoCJF nenhuma;
    return m_demonstrativo ? *m_demonstrativo : nenhuma;
}

void TFormAtualizaCJF::guardaDemonstrativo(std::vector<MudancaMoeda> moedas)
{
    // Everything the statement prints is taken now, from the run.
    m_demonstrativo = std::make_unique<ExecucaoDemonstrativoCJF>();
    ExecucaoDemonstrativoCJF& x = *m_demonstrativo;
    const ParametrosCJF& p = m_memoria.parametros;
    DadosDemonstrativoCJF& d = x.dados;
    d.linhas = m_resultado;
    d.totais = m_totais;
    d.dataFinal = DataFinal();
    d.inicioHonorarios = InicioHonorarios();
    d.fimHonorarios = FimHonorarios();
    d.PercHonorarios = p.PercHonorarios;
    d.ValorFixoHonorarios = p.ValorFixoHonorarios;
    // The table name is empty when the table has no row.
    d.nomeTabela = m_tabela->isEmpty() ? QString() : m_tabela->asString(QStringLiteral("Nome"));
    d.moedas = std::move(moedas);
    x.cabecalho = CabecalhoDoProcesso(m_processo, m_preferencia);
    if (m_preferencia->isOpen())
        d.cidade = m_preferencia->asString(QStringLiteral("Cidade"));
    x.TaxaJuros1 = p.TaxaJuros1;
    x.TaxaJuros2 = p.TaxaJuros2;
    x.textoDataJuros = TextoDataJuros();
    x.textoInicioHonorarios = TextoInicioHonorarios();
    x.textoFimHonorarios = TextoFimHonorarios();
}

void TFormAtualizaCJF::estadoAposCalculo(bool calculado)
{
    // The input frames and "&Calcular" form one group, and the output buttons the other;
    // `calculado` switches both.
    estadoDosControles(calculado, {GroupBoxProcesso, GroupBoxHonorarios, BitBtnProcessar},
                       {BitBtnImprimir, BitBtnExportarPdf, BitBtnNovoCalculo});
}

void TFormAtualizaCJF::BitBtnNovoCalculoClick()
{
    ParametrosCJF& p = m_memoria.parametros;
    // Only ValorOutros1 and ValorOutros2 are cleared here; the rates and fees stay for the next
    // run.
    p.ValorOutros1 = 0;
    p.ValorOutros2 = 0;
    // Zero totals make the next run's `inicial` start from nothing.
    m_totais = TotaisCJF();
    m_resultado.clear();
    estadoAposCalculo(false);
    descartaExecucao();
}

void TFormAtualizaCJF::abreDemonstrativo(bool pdf)
{
    // A page never mixes the run with a later edit.
    if (!execucaoVigente())
        return;
    const ModoImpressaoNoEscopo modo(pdf);   // for this statement only
    // The symbol lives in m_memoria, which the destructor saves, so it carries over to the next
    // opening.
    TFormImprimeCJF::executa(DemonstrativoDaExecucao(), m_memoria.SimboloDemonstrativo, this);
}

void TFormAtualizaCJF::BitBtnImprimirClick() { abreDemonstrativo(false); }
void TFormAtualizaCJF::BitBtnExportarPdfClick() { abreDemonstrativo(true); }

} // namespace quintara
