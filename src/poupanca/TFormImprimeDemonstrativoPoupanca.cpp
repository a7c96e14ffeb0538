/*
 * Prepares the savings statement for one run. The constructor has FormCreate run through executa,
 * which composes the text lines from the run's result, input and texts, fills the template's
 * company, footer, case header, date line and body, and emits the report as a preview or a PDF.
 * The lines, the filled report and the file that emite returns are kept for the accessors.
 */
#include "TFormImprimeDemonstrativoPoupanca.h"

#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"

#include <QLabel>
#include <QPrinterInfo>

namespace quintara {

TFormImprimeDemonstrativoPoupanca::TFormImprimeDemonstrativoPoupanca(const ExecucaoPoupanca& execucao, QWidget* pai)
    : JanelaRelatorio(QStringLiteral("Calculo Demon Poupança"), pai)
{
    setObjectName(QStringLiteral("FormImprimeDemonstrativoPoupanca"));
    setFechaAoMoverMouse(true);
    executa([this, &execucao] { FormCreate(execucao); });
}

void TFormImprimeDemonstrativoPoupanca::FormCreate(const ExecucaoPoupanca& x)
{
    linha(3)->setText(QPrinterInfo::defaultPrinterName());
    const AppState& app = AppState::instance();
    m_linhas = TextoDemonstrativoPoupanca(x.resultado, x.entrada, x.textos);

    m_relatorio = MoldeDemonstrativoPoupanca();
    Relatorio& rel = m_relatorio;
    rel.preenche(QStringLiteral("QRempresa"), app.NomeEmpresa);
    rel.preenche(QStringLiteral("Rodape"), app.RodapeRelatorio);
    PreencheCabecalhoProcesso(rel, x.cabecalho);
    rel.preenche(QStringLiteral("LinhaData"), QStringLiteral("  Cálculo atualizado até ")
                                                 + x.entrada.dataFinal.toString(QStringLiteral("dd/MM/yyyy")));
    rel.preenche(QStringLiteral("Corpo"), m_linhas.join(QLatin1Char('\n')));

    OpcoesPdf pdf = OpcoesPdf::elaboradoPor(app.dadosUsuario.nome);
    // The proposed PDF name is built from the case identification and the run's final date, so the
    // same case gets one name per final date.
    pdf.nomeProposto = OpcoesPdf::nomeDoCalculo(x.cabecalho.identificacao, x.entrada.dataFinal);
    m_arquivo = SaidaRelatorio::emite(rel, pdf, this);
}

} // namespace quintara
