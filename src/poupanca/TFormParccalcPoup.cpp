/*
 * Shows a run's traced rows in a read-only dialog under the case number. The constructor builds
 * one table row per entry of r.linhas, with six columns: type, correction start date, base,
 * correction, interest and history. The grid is filled once from the result passed in and never
 * updated afterwards, so a new run needs a new dialog. Sair closes it with accept.
 */
#include "TFormParccalcPoup.h"

#include "core/Formato.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quintara {

TFormParccalcPoup::TFormParccalcPoup(const QString& processo, const ResultadoPoupanca& r, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormParccalcPoup"));
    setWindowTitle(QStringLiteral("Parcelas Calculadas Poupança"));
    resize(640, 400);
    move(20, 20);
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Processo:"), this));
    LabelProcesso = new QLabel(processo, this);
    LabelProcesso->setObjectName(QStringLiteral("LabelProcesso"));
    topo->addWidget(LabelProcesso, 1);
    raiz->addLayout(topo);

    // The row count is set up front from the trace size; setItem then fills each cell in place.
    StringGrid1 = new QTableWidget(int(r.linhas.size()), 6, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->setVisible(false);
    // No row numbers are shown, and rows are 14 pixels high to fit more of the trace.
    StringGrid1->verticalHeader()->setDefaultSectionSize(14);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(100);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Data inicial"),
                                            QStringLiteral("Valor Original"), QStringLiteral("Correção"),
                                            QStringLiteral("Juros"), QStringLiteral("Histórico")});
    // Column widths in pixels, in header order, replacing the default of 100.
    const int larguras[6] = {50, 60, 100, 100, 70, 200};
    for (int c = 0; c < 6; ++c)
        StringGrid1->setColumnWidth(c, larguras[c]);
    for (int i = 0; i < int(r.linhas.size()); ++i) {
        const RastroPoupanca& l = r.linhas[size_t(i)];
        // The Valor Original column shows the saved base, not the typed value. Correction stays
        // blank on rows that only convert currency, and interest stays blank on rows without
        // interest.
        const QString textos[6] = {NomeDoTipoParcela(l.saldo.tipo),
                                   l.dataInicioCorrecao.toString(QStringLiteral("dd/MM/yy")),
                                   FormatFloat(kMascaraReais, l.saldo.baseCalc),
                                   l.somenteConversao ? QString() : FormatFloat(kMascaraReais, l.C),
                                   l.temJuros ? FormatFloat(kMascaraReais, l.J) : QString(),
                                   l.saldo.historico};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            // Columns 2 to 4 hold money and are right-aligned so the decimals line up.
            if (c >= 2 && c <= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            StringGrid1->setItem(i, c, item);
        }
    }
    raiz->addWidget(StringGrid1, 1);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BitBtnSair"));
    sair->setToolTip(QStringLiteral("Sair do Formulário"));
    // Keeps Sair from becoming the dialog's default button when it takes the focus, so the dialog
    // closes only when Sair is clicked.
    sair->setAutoDefault(false);
    raiz->addWidget(sair, 0, Qt::AlignRight);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace quintara
