#include "civil/RelatoriosDoCalculo.h"

#include "civil/TFormAtualiza.h"
#include "civil/TFormImprimeCalculo.h"

namespace quintara {

void registraRelatoriosCivis()
{
    // The calculation window hands over the request its last run kept; the report reads nothing of the window.
    TFormAtualiza::defineRelatorios([](const PedidoRelatorioCivil& pedido, RelatorioCivil qual, QWidget* pai) {
        AbreRelatorioCivil(qual == RelatorioCivil::Resumo ? TipoRelatorioCivil::Resumo : TipoRelatorioCivil::Detalhado,
                           pedido, pai);
    });
}

} // namespace quintara
