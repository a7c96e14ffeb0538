/*
 * Builds and emits the financing statement while the window is constructed. Inside executa it
 * makes the statement text from the data; an error in that text is shown and ends the work.
 * Otherwise the report, with the company name and footer, is emitted under a file name proposed
 * from the process identification and dados.hoje, and its path is kept in m_arquivo.
 */
#include "TFormImprimeDemonstrativoFinanciamento.h"

#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

namespace quintara {

TFormImprimeDemonstrativoFinanciamento::TFormImprimeDemonstrativoFinanciamento(const DadosDemonstrativoFin& dados,
                                                                               QWidget* pai)
    : JanelaRelatorio(QStringLiteral("Calculo Demon Financiamento"), pai)
{
    setObjectName(QStringLiteral("FormImprimeDemonstrativoFinanciamento"));
    executa([&] {
        m_texto = TextoDemonstrativoFinanciamento(dados);
        if (!m_texto.erro.isEmpty()) {
            Dialogs::instance().message(m_texto.erro, MsgIcon::Error);
            return;
        }
        const AppState& s = AppState::instance();
        const Relatorio r = RelatorioDemonstrativoFinanciamento(dados, m_texto.linhas, s.NomeEmpresa, s.RodapeRelatorio);
        OpcoesPdf pdf = OpcoesPdf::selecioneNome();
        pdf.nomeProposto = OpcoesPdf::nomeDoCalculo(dados.processo.Identificacao, dados.hoje);
        m_arquivo = SaidaRelatorio::emite(r, pdf, this);
    });
}

} // namespace quintara
