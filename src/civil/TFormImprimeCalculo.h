#pragma once
// The windows of the civil summary (`TFormImprimeCalculo`) and statement (`TFormImprimeDemonstrativo`). Each does its
// whole work while it is created: it recomputes the case with the civil engine from the run the calculation window
// kept (its snapshot, rows, table, texts and case block: PedidoRelatorioCivil), composes the text and shows the
// preview or writes the PDF file (ModoImpressao). The caller then shows, hides and frees it (AbreRelatorioCivil
// does all of that).

#include <QString>
#include <memory>

#include "civil/CivilEngine.h"
#include "civil/JanelaRelatorioCalculo.h"
#include "civil/PedidoRelatorioCivil.h"
#include "civil/RelatorioCivil.h"
#include "civil/TextoRelatorioCivil.h"
#include "report/JanelaRelatorio.h"
#include "report/Relatorio.h"

namespace quintara {

class JanelaRelatorioCivil : public JanelaRelatorioCalculoCivil {
    Q_OBJECT
public:
    JanelaRelatorioCivil(TipoRelatorioCivil tipo, const PedidoRelatorioCivil& pedido, QWidget* pai = nullptr);

private:
    void processa();

    PedidoRelatorioCivil m_pedido;
};

// The summary ("&Resumo", or "Resumo" in the PDF panel).
class TFormImprimeCalculo : public JanelaRelatorioCivil {
    Q_OBJECT
public:
    explicit TFormImprimeCalculo(const PedidoRelatorioCivil& pedido, QWidget* pai = nullptr);
};

// The statement ("Detalhado").
class TFormImprimeDemonstrativo : public JanelaRelatorioCivil {
    Q_OBJECT
public:
    explicit TFormImprimeDemonstrativo(const PedidoRelatorioCivil& pedido, QWidget* pai = nullptr);
};

// What the calculation window calls (with the print mode (ModoImpressao) already set): creates the report window, which does the work,
// shows it for an instant, hides and frees it. Returns the PDF file written ("" otherwise).
QString AbreRelatorioCivil(TipoRelatorioCivil tipo, const PedidoRelatorioCivil& pedido, QWidget* pai = nullptr);

} // namespace quintara
