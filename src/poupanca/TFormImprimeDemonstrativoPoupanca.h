#pragma once
// The savings statement window: given a run of the savings calculation (its snapshot, what it read, its trace and
// the texts to print), it composes the fixed-width text and previews it or exports it as PDF (ModoImpressao).
// It computes nothing and reads no other window. All its work is done while it is created.

#include "poupanca/DemonstrativoPoupanca.h"
#include "report/JanelaRelatorio.h"
#include "report/Relatorio.h"

#include <QStringList>

namespace quintara {

class TFormImprimeDemonstrativoPoupanca : public JanelaRelatorio {
    Q_OBJECT
public:
    explicit TFormImprimeDemonstrativoPoupanca(const ExecucaoPoupanca& execucao, QWidget* pai = nullptr);

    // The text of the last statement and its page frame as filled (kept for the callers that look at them).
    const QStringList& linhas() const { return m_linhas; }
    const Relatorio& relatorio() const { return m_relatorio; }
    // The file written by a PDF export ("" for the preview).
    QString arquivo() const { return m_arquivo; }

private:
    void FormCreate(const ExecucaoPoupanca& x);

    QStringList m_linhas;
    Relatorio m_relatorio;
    QString m_arquivo;
};

} // namespace quintara
