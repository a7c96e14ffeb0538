#include "civil/TFormImprimeCalculoRapido.h"

#include <memory>

#include "civil/CarregaDadosCivil.h"
#include "civil/RelatorioRapido.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

namespace quintara {

JanelaRelatorioRapido::JanelaRelatorioRapido(TipoRelatorioCivil tipo, const PedidoRelatorioRapido& pedido, QWidget* pai)
    : JanelaRelatorio(QStringLiteral("Cálculo Rapido"), pai), m_tipo(tipo), m_pedido(pedido)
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

    DadosCalculoCivil dados;
    QString erro;
    const bool lidos = CarregaTabelaCivil(m_pedido.codigoTabela, &dados.tabela, &erro)
                       && CarregaMoedasCivil(&dados.moedas, &erro) && CarregaParcelasRapidas(&dados.parcelas, &erro);
    if (!lidos) {
        // As when a table cannot be opened: the message, then the frame with no entries.
        Dialogs::instance().message(QStringLiteral("Não foi possível ler os dados do cálculo: %1").arg(erro),
                                    MsgIcon::Error);
        m_resultado = ResultadoCalculoCivil();
        m_relatorio = MolduraRelatorioRapido(m_tipo);
        PreencheCabecalhoCivil(m_relatorio, cab);
    } else {
        m_resultado = CivilEngine(entrada, dados).Executa();
        if (!m_resultado.concluido()) {
            for (const MensagemCalculo& m : m_resultado.mensagens)
                Dialogs::instance().message(m.texto, MsgIcon::Warning);
            return;
        }
        FonteRelatorioCivil fonte{entrada, dados, m_resultado, m_pedido.textos};
        fonte.rapido = true;
        m_relatorio = MontaRelatorioRapido(m_tipo, fonte, cab);
    }
    const OpcoesPdf opcoes = OpcoesPdf::selecioneNome(
        m_tipo == TipoRelatorioCivil::Resumo ? QStringLiteral("Selecione um nome para o arquivo pdf a ser salvo.")
                                             : QStringLiteral("Selecione um nome para o arquivo a ser salvo"));
    m_arquivo = SaidaRelatorio::emite(m_relatorio, opcoes, this);
    m_emitido = true;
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
    std::unique_ptr<JanelaRelatorioRapido> janela;
    if (tipo == TipoRelatorioCivil::Resumo)
        janela = std::make_unique<TFormImprimeCalculoRapido>(pedido, pai);
    else
        janela = std::make_unique<TFormImprimeDemonstrativoRapido>(pedido, pai);
    janela->show();
    janela->hide();
    return janela->arquivoPdf();
}

} // namespace quintara
