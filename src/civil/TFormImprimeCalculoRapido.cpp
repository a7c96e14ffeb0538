#include "civil/TFormImprimeCalculoRapido.h"

#include "civil/CarregaDadosCivil.h"
#include "civil/RelatorioRapido.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"

namespace quintara {

JanelaRelatorioRapido::JanelaRelatorioRapido(TipoRelatorioCivil tipo, const PedidoRelatorioRapido& pedido, QWidget* pai)
    : JanelaRelatorioCalculoCivil(QStringLiteral("Cálculo Rapido"), tipo, pai), m_pedido(pedido)
{
    setObjectName(tipo == TipoRelatorioCivil::Resumo ? QStringLiteral("FormImprimeCalculoRapido")
                                                     : QStringLiteral("FormImprimeDemonstrativoRapido"));
    executa([this] { processa(); });
}

void JanelaRelatorioRapido::processa()
{
    AppState& app = AppState::instance();
    // The quick entries belong to no case: the case block keeps its captions with nothing after them.
    CabecalhoRelatorioCivil cab;
    cab.nomeEmpresa = app.NomeEmpresa;
    cab.rodape = app.RodapeRelatorio;
    cab.titulo2 = m_pedido.titulo2;
    cab.titulo3 = m_pedido.titulo3;

    EntradaCalculoCivil entrada = m_pedido.entrada;
    entrada.modo = ModoCalculo::Relatorio;
    entrada.gerarRastro = true;
    entrada.jurosRapidos = true;
    // The run keeps each entry's figures only: the statement walks each entry's months again when it prints that
    // entry, so the months of a long case are never all held at once.
    entrada.rastroMensal = false;

    // The rows are those on screen, not those the last "&Calcular" stored.
    auto dados = std::make_shared<DadosCalculoCivil>();
    dados->parcelas = m_pedido.parcelas;
    QString erro;
    const bool lidos = CarregaTabelaIndice(m_pedido.codigoTabela, &dados->tabela, &erro)
                       && CarregaMoedas(&dados->moedas, &erro);
    const OpcoesPdf opcoes = OpcoesPdf::selecioneNome(
        tipo() == TipoRelatorioCivil::Resumo ? QStringLiteral("Selecione um nome para o arquivo pdf a ser salvo.")
                                             : QStringLiteral("Selecione um nome para o arquivo a ser salvo"));
    calculaEEmite(lidos, QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erro), cab, entrada, dados,
                  m_pedido.textos, {MolduraRelatorioRapido, MontaRelatorioRapido, true}, opcoes);
}

TFormImprimeCalculoRapido::TFormImprimeCalculoRapido(const PedidoRelatorioRapido& pedido, QWidget* pai)
    : JanelaRelatorioRapido(TipoRelatorioCivil::Resumo, pedido, pai)
{
}

TFormImprimeDemonstrativoRapido::TFormImprimeDemonstrativoRapido(const PedidoRelatorioRapido& pedido, QWidget* pai)
    : JanelaRelatorioRapido(TipoRelatorioCivil::Detalhado, pedido, pai)
{
}

QString AbreRelatorioRapido(TipoRelatorioCivil tipo, const PedidoRelatorioRapido& pedido, QWidget* pai)
{
    return AbreRelatorioCalculo<TFormImprimeCalculoRapido, TFormImprimeDemonstrativoRapido>(tipo, pedido, pai);
}

} // namespace quintara
