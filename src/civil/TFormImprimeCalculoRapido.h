#pragma once
// The quick calculation's summary (`TFormImprimeCalculoRapido`) and statement (`TFormImprimeDemonstrativoRapido`).
// Each does its whole work while it is created: it reads the stored quick entries and the tables, computes them
// with the civil engine under the quick interest rules and the quick window's settings, composes the civil
// reports' text in the quick frame and shows the preview or writes the PDF file (ModoImpressao).

#include "civil/CivilEngine.h"
#include "civil/JanelaRelatorioCalculo.h"
#include "civil/RelatorioCivil.h"
#include "civil/JanelaCalculoRapido.h"
#include "report/JanelaRelatorio.h"
#include "report/Relatorio.h"

namespace quintara {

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
