#include "civil/JanelaRelatorioCalculo.h"

#include "ui/Dialogs.h"

namespace quintara {

JanelaRelatorioCalculoCivil::JanelaRelatorioCalculoCivil(const QString& titulo, TipoRelatorioCivil tipo, QWidget* pai)
    : JanelaRelatorio(titulo, pai), m_tipo(tipo)
{
}

void JanelaRelatorioCalculoCivil::calculaEEmite(bool lidos, const QString& mensagemLeitura,
                                                const CabecalhoRelatorioCivil& cab, const EntradaCalculoCivil& entrada,
                                                std::shared_ptr<const DadosCalculoCivil> dados,
                                                const TextosRelatorioCivil& textos, const Composicao& composicao,
                                                const OpcoesPdf& opcoes)
{
    m_entrada = entrada;
    m_textos = textos;
    m_dados = dados ? std::move(dados) : std::make_shared<const DadosCalculoCivil>();
    if (!lidos) {
        // As when a table cannot be opened: the message, then the frame with no entries.
        Dialogs::instance().message(mensagemLeitura, MsgIcon::Error);
        m_resultado = ResultadoCalculoCivil();
        m_relatorio = composicao.moldura(m_tipo);
        PreencheCabecalhoCivil(m_relatorio, cab);
    } else {
        m_resultado = CivilEngine(m_entrada, *m_dados).Executa();
        if (!m_resultado.concluido()) {
            // An invalid date, an empty table or a value the run cannot use: the engine's messages, no report.
            for (const MensagemCalculo& m : m_resultado.mensagens)
                Dialogs::instance().message(m.texto, MsgIcon::Warning);
            return;
        }
        FonteRelatorioCivil fonte{m_entrada, *m_dados, m_resultado, m_textos};
        fonte.rapido = composicao.rapido;
        m_relatorio = composicao.monta(m_tipo, fonte, cab);
    }
    m_arquivo = SaidaRelatorio::emite(m_relatorio, opcoes, this);
    m_emitido = true;
}

} // namespace quintara
