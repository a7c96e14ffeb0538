#pragma once
// The quick calculation's summary (`TFormImprimeCalculoRapido`) and statement (`TFormImprimeDemonstrativoRapido`).
// Each does its whole work while it is created: it takes the quick window's request (the rows on screen and the
// settings when the button was pressed), reads the tables, computes the rows with the civil engine under the quick
// interest rules, composes the civil reports' text in the quick frame and shows the preview or writes the PDF file
// (ModoImpressao).

#include "civil/CivilEngine.h"
#include "civil/JanelaRelatorioCalculo.h"
#include "civil/RelatorioCivil.h"
#include "civil/TextoRelatorioCivil.h"
#include "report/JanelaRelatorio.h"
#include "report/Relatorio.h"

namespace quintara {

// What the quick reports are given by the quick calculation window when a report button is pressed.
struct PedidoRelatorioRapido {
    EntradaCalculoCivil entrada;    // the window's snapshot (quick interest rules)
    int codigoTabela = 0;           // the current `TABELA` row
    TextosRelatorioCivil textos;    // rate unit, labels of the other values, city
    QString titulo2;                // `Titulo2` of the preferences record
    QString titulo3;                // `Titulo3`
    std::vector<ParcelaCivil> parcelas;   // the entry rows as the window shows them
};

class JanelaRelatorioRapido : public JanelaRelatorioCalculoCivil {
    Q_OBJECT
public:
    JanelaRelatorioRapido(TipoRelatorioCivil tipo, const PedidoRelatorioRapido& pedido, QWidget* pai = nullptr);

private:
    void processa();

    PedidoRelatorioRapido m_pedido;
};

class TFormImprimeCalculoRapido : public JanelaRelatorioRapido {
    Q_OBJECT
public:
    explicit TFormImprimeCalculoRapido(const PedidoRelatorioRapido& pedido, QWidget* pai = nullptr);
};

class TFormImprimeDemonstrativoRapido : public JanelaRelatorioRapido {
    Q_OBJECT
public:
    explicit TFormImprimeDemonstrativoRapido(const PedidoRelatorioRapido& pedido, QWidget* pai = nullptr);
};

// Creates the report window, which does the work, shows it for an instant, hides and frees it. Returns the PDF file
// written ("" otherwise).
QString AbreRelatorioRapido(TipoRelatorioCivil tipo, const PedidoRelatorioRapido& pedido, QWidget* pai = nullptr);

} // namespace quintara
