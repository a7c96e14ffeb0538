#pragma once
#include "RelatoriosFinanciamento.h"
#include "report/JanelaRelatorio.h"

namespace quintara {

// "Calculo Demon Financiamento": builds the financing statement while it is created, then previews it or, in PDF
// mode (ModoImpressao), writes the file the user chooses. The caller shows, hides and frees it.
class TFormImprimeDemonstrativoFinanciamento : public JanelaRelatorio {
    Q_OBJECT
public:
    explicit TFormImprimeDemonstrativoFinanciamento(const DadosDemonstrativoFin& dados, QWidget* pai = nullptr);

    // The file written in PDF mode ("" for the preview, a cancelled dialog or a failure).
    QString arquivo() const { return m_arquivo; }
    const TextoDemonstrativoFin& texto() const { return m_texto; }

private:
    TextoDemonstrativoFin m_texto;
    QString m_arquivo;
};

} // namespace quintara
