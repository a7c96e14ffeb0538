/*
 * Builds the condominium statement for one run and hands it to report output, keeping the written
 * file's path. The statement text comes from the run and currency symbol; the company name and
 * footer come from the application state.
 */
#include "TFormImprimeCONDO.h"

#include "condominio/DemonstrativoCondominio.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"

namespace quintara {

TFormImprimeCONDO::TFormImprimeCONDO(const EntradaDemonstrativoCondominio& e, QString& simbolo, QWidget* pai)
    : JanelaRelatorio(QStringLiteral("Calculo"), pai)
{
    setObjectName(QStringLiteral("FormImprimeCONDO"));
    // The lambda captures `e` and `simbolo` by reference, so it must run while both are still
    // alive.
    executa([&] {
        const TextosDemonstrativoCondominio textos = MontaDemonstrativoCondominio(e, simbolo);
        const AppState& app = AppState::instance();
        const Relatorio r = RelatorioCondominio(e, textos, app.NomeEmpresa, app.RodapeRelatorio);
        OpcoesPdf pdf = OpcoesPdf::selecioneNome();
        // The proposed PDF name is derived from the unit's identification and the run's final
        // date.
        pdf.nomeProposto = OpcoesPdf::nomeDoCalculo(e.identificacao, e.dataFinal);
        m_arquivo = SaidaRelatorio::emite(r, pdf, this);
    });
}

} // namespace quintara
