#pragma once
// What a civil report is given: everything of one run of the calculation window that the summary and the statement
// print. The window takes it when the run ends and hands that value to the report windows, which read no window.

#include <QString>
#include <memory>
#include <optional>

#include "civil/CivilEngine.h"
#include "civil/RelatorioCivil.h"
#include "civil/TextoRelatorioCivil.h"

namespace quintara {

struct PedidoRelatorioCivil {
    EntradaCalculoCivil entrada;    // the run's snapshot (the report runs it as a report: no window preparation)
    QString identificacao;          // the chosen case's `Identificacao`
    int codigoTabela = 0;           // the chosen index table's `Codigo`
    TextosRelatorioCivil textos;    // box texts as the run saw them, and the preferences' `cidade`
    // The rows and table the run read; without them the report reads them now.
    std::shared_ptr<const DadosCalculoCivil> dados;
    // The case block and the preferences' titles as the run read them (CarregaCabecalhoCivil; the company and the
    // footer are the program's, set by the report); without them the report reads them now, with the city.
    std::optional<CabecalhoRelatorioCivil> cabecalho;
};

} // namespace quintara
