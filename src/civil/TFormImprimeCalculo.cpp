#include "civil/TFormImprimeCalculo.h"
#include "civil/CarregaDadosCivil.h"

#include "db/Database.h"
#include "db/LeituraTabela.h"
#include "ui/AppState.h"

namespace quintara {

namespace {

// ---- The case block and the preferences; the engine's rows come from CarregaDadosCivil --------------------------

QString naoAbriu(const char* tabela)
{
    return QStringLiteral("Não Foi Possível abrir a tabela \"%1\"").arg(QString::fromLatin1(tabela));
}

// The first (and only) preferences row: the city of the summary and the two titles.
bool carregaPreferencias(CabecalhoRelatorioCivil* c, TextosRelatorioCivil* t, QString* erro)
{
    QSqlQuery q(Database::connection());
    if (!ExecutaConsulta(q, QStringLiteral("SELECT Titulo2, Titulo3, Cidade FROM PREFER ORDER BY Software LIMIT 1"),
                         {})) {
        *erro = naoAbriu("PREFER");
        return false;
    }
    if (q.next()) {
        c->titulo2 = q.value(0).toString();
        c->titulo3 = q.value(1).toString();
        t->cidade = q.value(2).toString();
    }
    return true;
}

bool carregaProcesso(const QString& id, CabecalhoRelatorioCivil* c, QString* erro)
{
    QSqlQuery q(Database::connection());
    if (!ExecutaConsulta(q,
                         QStringLiteral("SELECT Identificacao, Secretaria, Requerente, Requerido, AdvRequerente, "
                                        "AdvRequerido, TipoDeAcao FROM PROCESSO WHERE Identificacao = ?"),
                         {id})) {
        *erro = naoAbriu("PROCESSO");
        return false;
    }
    c->identificacao = id;
    if (q.next()) {
        c->identificacao = q.value(0).toString();
        c->secretaria = q.value(1).toString();
        c->requerente = q.value(2).toString();
        c->requerido = q.value(3).toString();
        c->advRequerente = q.value(4).toString();
        c->advRequerido = q.value(5).toString();
        c->tipoDeAcao = q.value(6).toString();
    }
    return true;
}

} // namespace

// ---- The report windows -----------------------------------------------------------------------------------------

JanelaRelatorioCivil::JanelaRelatorioCivil(TipoRelatorioCivil tipo, const PedidoRelatorioCivil& pedido, QWidget* pai)
    : JanelaRelatorioCalculoCivil(QStringLiteral("Calculo"), tipo, pai), m_pedido(pedido)
{
    setObjectName(tipo == TipoRelatorioCivil::Resumo ? QStringLiteral("FormImprimeCalculo")
                                                     : QStringLiteral("FormImprimeDemonstrativo"));
    executa([this] { processa(); });
}

void JanelaRelatorioCivil::processa()
{
    AppState& app = AppState::instance();
    CabecalhoRelatorioCivil cab;
    cab.nomeEmpresa = app.NomeEmpresa;
    cab.rodape = app.RodapeRelatorio;
    cab.identificacao = m_pedido.identificacao;
    TextosRelatorioCivil textos = m_pedido.textos;

    // Every report run starts from clear totals and kind flags: the engine's run owns them, so nothing of a
    // previous report (or of the calculation window) leaks into this one.
    // The trace the report prints (each entry's steps, and the statement's months) is expanded again here from the
    // run's own snapshot and the rows and tables the run read, not from the window's boxes: the same inputs give
    // the same steps. The run itself keeps no trace, since holding every month of a large case in memory for as
    // long as the window is open would cost far more than computing it again for a report.
    EntradaCalculoCivil entrada = m_pedido.entrada;
    entrada.modo = ModoCalculo::Relatorio;
    entrada.gerarRastro = true;
    // Only the statement prints the months.
    entrada.rastroMensal = tipo() == TipoRelatorioCivil::Detalhado;

    // The rows and table the run read, used as they are; only a request without them reads them now.
    std::shared_ptr<const DadosCalculoCivil> dados = m_pedido.dados;
    auto lidosAgora = std::make_shared<DadosCalculoCivil>();
    QString erro;
    const bool lidos = carregaPreferencias(&cab, &textos, &erro) && carregaProcesso(m_pedido.identificacao, &cab, &erro)
                       && (m_pedido.dados
                           || CarregaDadosCivil(m_pedido.identificacao, m_pedido.codigoTabela, lidosAgora.get(), &erro));
    if (!dados)
        dados = lidosAgora;
    OpcoesPdf pdf = OpcoesPdf::elaboradoPor(app.dadosUsuario.nome);
    pdf.nomeProposto = OpcoesPdf::nomeDoCalculo(m_pedido.identificacao, m_pedido.entrada.dataFinal);
    calculaEEmite(lidos, erro, cab, entrada, dados, textos, {MolduraRelatorioCivil, MontaRelatorioCivil, false},
                  pdf);
}

TFormImprimeCalculo::TFormImprimeCalculo(const PedidoRelatorioCivil& pedido, QWidget* pai)
    : JanelaRelatorioCivil(TipoRelatorioCivil::Resumo, pedido, pai)
{
}

TFormImprimeDemonstrativo::TFormImprimeDemonstrativo(const PedidoRelatorioCivil& pedido, QWidget* pai)
    : JanelaRelatorioCivil(TipoRelatorioCivil::Detalhado, pedido, pai)
{
}

QString AbreRelatorioCivil(TipoRelatorioCivil tipo, const PedidoRelatorioCivil& pedido, QWidget* pai)
{
    return AbreRelatorioCalculo<TFormImprimeCalculo, TFormImprimeDemonstrativo>(tipo, pedido, pai);
}

} // namespace quintara
