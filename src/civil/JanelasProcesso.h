#pragma once
// Plugs the generators, the duplication and the listing into the civil case register's buttons.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace quintara {

// What the printer dialog chose: the number of copies and the printer, or a PDF file when the user printed to one.
struct EscolhaImpressora {
    int copias = 1;
    QString impressora;
    QString arquivoPdf;
};
using EscolheImpressora = std::function<std::optional<EscolhaImpressora>(QWidget* pai)>;

// The printer dialog used before the listing (the system's one unless replaced; tests replace it). An empty
// function restores the system's dialog.
void defineEscolhaImpressora(EscolheImpressora escolhe);

// "Pensão", "Gerar Parcelas", "Duplicar" and "Imprimir" of the register open these windows.
void registraJanelasProcesso();
// Unplugs them (tests).
void removeJanelasProcesso();

} // namespace quintara
