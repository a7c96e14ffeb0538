#include "TFormImprimeCONDO.h"

#include "condominio/DemonstrativoCondominio.h"
#include "condominio/TFormAtualizaCONDO.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"

namespace quintara {

TFormImprimeCONDO::TFormImprimeCONDO(TFormAtualizaCONDO* calculo, QWidget* pai)
    : JanelaRelatorio(QStringLiteral("Calculo"), pai)
{
    setObjectName(QStringLiteral("FormImprimeCONDO"));
    executa([&] {
        // The statement of the run on screen, with what that run read and was given (see guardaDemonstrativo).
        const EntradaDemonstrativoCondominio& e = calculo->DemonstrativoDaExecucao();
        const TextosDemonstrativoCondominio textos = MontaDemonstrativoCondominio(e);
        const AppState& app = AppState::instance();
        const Relatorio r = RelatorioCondominio(e, textos, app.NomeEmpresa, app.RodapeRelatorio);
        OpcoesPdf pdf = OpcoesPdf::selecioneNome();
        pdf.nomeProposto = OpcoesPdf::nomeDoCalculo(e.identificacao, e.dataFinal);
        m_arquivo = SaidaRelatorio::emite(r, pdf, this);
    });
}

} // namespace quintara
