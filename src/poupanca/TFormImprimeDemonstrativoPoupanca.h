#pragma once
// The savings statement window: created by the savings calculation window, it recomputes the case's plan row from
// the tables and the calculation window's controls as they stand, composes the fixed-width text and previews it or
// exports it as PDF (ModoImpressao). All its work is done while it is created.

#include "report/JanelaRelatorio.h"
#include "report/Relatorio.h"

#include <QStringList>

namespace quintara {

class TFormAtualizaPoup;

class TFormImprimeDemonstrativoPoupanca : public JanelaRelatorio {
    Q_OBJECT
public:
    explicit TFormImprimeDemonstrativoPoupanca(TFormAtualizaPoup* calculo, QWidget* pai = nullptr);

    // The text of the last statement and its page frame as filled (kept for the callers that look at them).
    const QStringList& linhas() const { return m_linhas; }
    const Relatorio& relatorio() const { return m_relatorio; }
    // The file written by a PDF export ("" for the preview).
    QString arquivo() const { return m_arquivo; }

private:
    void FormCreate(TFormAtualizaPoup* calculo);

    QStringList m_linhas;
    Relatorio m_relatorio;
    QString m_arquivo;
};

} // namespace quintara
