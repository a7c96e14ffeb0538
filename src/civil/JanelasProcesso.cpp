/*
 * Plugs the civil case register's Pensão, Gerar Parcelas, Duplicar and Imprimir actions into their
 * dialogs by installing one callback per TFormProcesso::Janela. Each callback reads the current
 * case's Identificacao and runs its dialog modally, with the register as parent and a function
 * that refreshes the register's tables. The listing's printer choice goes through a replaceable
 * function held in a function-local static; the Qt print dialog is used when that function is
 * empty. removeJanelasProcesso installs empty callbacks for the same four actions.
 */
#include "JanelasProcesso.h"

#include "civil/TFormDuplicaProcesso.h"
#include "civil/JanelaParcelasFixas.h"
#include "civil/TFormImprimeProcesso.h"
#include "civil/TFormPensao.h"
#include "civil/TFormProcesso.h"
#include "db/Dataset.h"
#include "ui/Dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

namespace quintara {

namespace {
EscolheImpressora& escolha()
{
    // Created on first use and kept for the life of the program; defineEscolhaImpressora
    // overwrites it.
    static EscolheImpressora e;
    return e;
}

std::optional<EscolhaImpressora> dialogoImpressora(QWidget* pai)
{
    QPrinter impressora;
    QPrintDialog dialogo(&impressora, pai);
    // On cancel the result is empty, and the Imprimir handler opens nothing.
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    EscolhaImpressora r;
    // At least one copy, even if the printer reports fewer.
    r.copias = std::max(1, impressora.copyCount());
    // Only one destination is filled: a PDF file when printing to PDF with a file name, otherwise
    // the printer name.
    if (impressora.outputFormat() == QPrinter::PdfFormat && !impressora.outputFileName().isEmpty())
        r.arquivoPdf = impressora.outputFileName();
    else
        r.impressora = impressora.printerName();
    return r;
}

QString identificacao(TFormProcesso& f) { return f.TableProcesso()->asString(QStringLiteral("Identificacao")); }

// The register's tables after a window wrote through its own.
std::function<void()> atualiza(TFormProcesso& f)
{
    // Captures the form by reference. The dialogs run modally inside the handler that receives the
    // form, so the form is alive while they call this.
    return [&f] {
        f.TableProcesso()->refresh();
        f.Tableparcela()->refresh();
    };
}
} // namespace

void defineEscolhaImpressora(EscolheImpressora escolhe) { escolha() = std::move(escolhe); }

void registraJanelasProcesso()
{
    using J = TFormProcesso::Janela;
    TFormProcesso::defineJanela(J::Pensao, [](TFormProcesso& f) {
        TFormPensao janela(identificacao(f), atualiza(f), &f);
        janela.exec();
    });
    TFormProcesso::defineJanela(J::GerarParcelas, [](TFormProcesso& f) {
        // Entries need a case to belong to.
        const QString id = identificacao(f);
        if (id.isEmpty()) {
            Dialogs::instance().message(QStringLiteral("Processo inexistente !!"));
            return;
        }
        JanelaParcelasFixas janela(id, atualiza(f), &f);
        janela.exec();
    });
    TFormProcesso::defineJanela(J::Duplicar, [](TFormProcesso& f) {
        TFormDuplicaProcesso janela(identificacao(f), atualiza(f), &f);
        janela.exec();
    });
    TFormProcesso::defineJanela(J::Imprimir, [](TFormProcesso& f) {
        // A function installed through defineEscolhaImpressora takes precedence over the system
        // dialog.
        const std::optional<EscolhaImpressora> e = escolha() ? escolha()(&f) : dialogoImpressora(&f);
        if (!e)
            return;
        TFormImprimeProcesso janela(identificacao(f), e->copias, e->arquivoPdf, &f);
        // The printer is set only when one was chosen; for a PDF the dialog keeps its own default.
        if (!e->impressora.isEmpty())
            janela.setImpressora(e->impressora);
        janela.exec();
    });
}

void removeJanelasProcesso()
{
    using J = TFormProcesso::Janela;
    // An empty function unplugs each of the four actions.
    for (J j : {J::Pensao, J::GerarParcelas, J::Duplicar, J::Imprimir})
        TFormProcesso::defineJanela(j, {});
}

} // namespace quintara
