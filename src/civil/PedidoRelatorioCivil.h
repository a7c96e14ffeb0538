#pragma once
// What a civil report is given: everything of one run of the calculation window that the summary and the statement
// print. The window takes it when the run ends and hands that value to the report windows, which read no window.

#include <QString>
#include <memory>

#include "civil/CivilEngine.h"
#include "civil/TextoRelatorioCivil.h"

namespace quintara {

struct PedidoRelatorioCivil {
    EntradaCalculoCivil entrada;    // the run's snapshot (the report runs it as a report: no window preparation)
    QString identificacao;          // the chosen case's `Identificacao`
    int codigoTabela = 0;           // the chosen index table's `Codigo`
    TextosRelatorioCivil textos;    // box texts as the run saw them; `cidade` is read from the preferences by the report
    // The rows and table the run read; without them the report reads them now.
    std::shared_ptr<const DadosCalculoCivil> dados;
};

} // namespace quintara
