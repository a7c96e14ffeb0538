#pragma once
// The condominium statement window: while it is created it takes the calculation window's last run (its result set
// and everything its statement prints), builds the statement and previews it or exports it as PDF (by ModoImpressao).
// The window itself is only the progress frame "Calculo".

#include "report/JanelaRelatorio.h"

namespace quintara {

class TFormAtualizaCONDO;

class TFormImprimeCONDO : public JanelaRelatorio {
    Q_OBJECT
public:
    explicit TFormImprimeCONDO(TFormAtualizaCONDO* calculo, QWidget* pai = nullptr);

    // The file written by the PDF export ("" for the preview, a cancelled dialog or a failure).
    QString arquivoGerado() const { return m_arquivo; }

private:
    QString m_arquivo;
};

} // namespace quintara
