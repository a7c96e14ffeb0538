#pragma once
// The windows of the civil summary (`TFormImprimeCalculo`) and statement (`TFormImprimeDemonstrativo`). Each does its
// whole work while it is created: it reads the case and the tables, recomputes the case with the civil engine from
// the calculation window's last run (its inputs, rows and table), composes the text and shows the
// preview or writes the PDF file (ModoImpressao). The caller then shows, hides and frees it
// (AbreRelatorioCivil does all of that).

#include <QString>
#include <memory>

#include "civil/CivilEngine.h"
#include "civil/JanelaRelatorioCalculo.h"
#include "civil/RelatorioCivil.h"
#include "civil/TextoRelatorioCivil.h"
#include "report/JanelaRelatorio.h"
#include "report/Relatorio.h"

namespace quintara {

// What a civil report takes from the calculation window when its button is pressed.
struct PedidoRelatorioCivil {
    EntradaCalculoCivil entrada;    // the window's snapshot (the report runs it as a report: no window preparation)
    QString identificacao;          // the chosen case's `Identificacao`
    int codigoTabela = 0;           // the chosen index table's `Codigo`
    TextosRelatorioCivil textos;    // box texts; `cidade` is read from the preferences by the report
    // The rows and table the run read; without them the report reads them now.
    std::shared_ptr<const DadosCalculoCivil> dados;
};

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
