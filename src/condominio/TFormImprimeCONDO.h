#pragma once
// The condominium statement window: given one run as the calculation window kept it (its result set and everything
// its statement prints), it builds the statement while it is created and previews it or exports it as PDF (by
// ModoImpressao). It reads no other window and computes no run. The window itself is only the progress frame "Calculo".

#include "report/JanelaRelatorio.h"

namespace quintara {

struct EntradaDemonstrativoCondominio;

class TFormImprimeCONDO : public JanelaRelatorio {
    Q_OBJECT
public:
    // `simbolo`: the unit's currency symbol (see MontaDemonstrativoCondominio).
    TFormImprimeCONDO(const EntradaDemonstrativoCondominio& execucao, QString& simbolo, QWidget* pai = nullptr);

    // The file written by the PDF export ("" for the preview, a cancelled dialog or a failure).
    QString arquivoGerado() const { return m_arquivo; }

private:
    QString m_arquivo;
};

} // namespace quintara
