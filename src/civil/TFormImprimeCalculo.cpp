#include "civil/TFormImprimeCalculo.h"
#include "civil/CarregaDadosCivil.h"

#include "ui/AppState.h"

namespace quintara {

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
    TextosRelatorioCivil textos = m_pedido.textos;
    // The case block and titles the run read; only a request without them reads them (and the city) now.
    CabecalhoRelatorioCivil cab;
    cab.identificacao = m_pedido.identificacao;
    QString erro;
    bool lidos = true;
    if (m_pedido.cabecalho)
        cab = *m_pedido.cabecalho;
    else
        lidos = CarregaCabecalhoCivil(m_pedido.identificacao, &cab, &textos.cidade, &erro);
    cab.nomeEmpresa = app.NomeEmpresa;
    cab.rodape = app.RodapeRelatorio;

    // Every report run starts from clear totals and kind flags: the engine's run owns them, so nothing of a
    // previous report (or of the calculation window) leaks into this one.
    // The trace the report prints (each entry's steps, and the statement's months) is expanded again here from the
    // run's own snapshot and the rows and tables the run read, not from the window's boxes: the same inputs give
    // the same steps. The run itself keeps no trace, since holding every month of a large case in memory for as
    // long as the window is open would cost far more than computing it again for a report.
    EntradaCalculoCivil entrada = m_pedido.entrada;
    entrada.modo = ModoCalculo::Relatorio;
    entrada.gerarRastro = true;
    // The run keeps each entry's figures only: the statement walks each entry's months again when it prints that
    // entry, so the months of a long case are never all held at once.
    entrada.rastroMensal = false;

    // The rows and table the run read, used as they are; only a request without them reads them now.
    std::shared_ptr<const DadosCalculoCivil> dados = m_pedido.dados;
    auto lidosAgora = std::make_shared<DadosCalculoCivil>();
    lidos = lidos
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
