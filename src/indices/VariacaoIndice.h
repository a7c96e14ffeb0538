#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace quintara {

// The accumulated variation of an index table over a period, as the index window shows it in its grid and chart
// and prints it in the table's listing. No widgets and no SQL in here: the window reads the rows once and hands
// them over.

struct ValorIndice {
    QDate data;
    double valor = 0;   // INDICE.Percentual: a monthly percentage ("P") or an index level ("V", "D")
};

// One row of the in-memory variation table.
struct LinhaVariacao {
    int tabela = 0;
    QDate dataTabela;
    double percentual = 0;
    double variacao = 0;            // the accumulated factor
    double fatorMultiplicador = 0;  // the accumulated variation in percent, rounded to two decimals
};

enum class ModoVariacao {
    // Monthly percentages: the factor compounds 1 + p / 100 row after row.
    Percentual,
    // Index levels (monthly or daily values): the factor is each value over the period's first value. Compounding
    // levels as if they were percentages would give meaningless numbers.
    RazaoAoPrimeiro,
};

// The mode that suits a table kind ("P", "V", "D").
ModoVariacao modoVariacaoDoTipo(const QString& tipo);

struct ResultadoVariacao {
    QVector<LinhaVariacao> linhas;
    // Set when the variation cannot be computed (a period whose first index level is zero); no rows then.
    QString erro;
};

ResultadoVariacao calculaVariacao(int tabela, const QVector<ValorIndice>& valores, ModoVariacao modo);

// The last day the period of "Mostrar Variação" takes: the final date moved back one calendar month (day clamped).
QDate fimDoPeriodoVariacao(const QDate& dataFinal);

// "(f - 1) x 100" written with "#0.00" and read back: the variation in percent rounded to two decimals.
double percentualDoFator(double fator);

// Reads a table's values in date order, optionally only those from `de` to `ate` (both included). Rows whose
// value is empty read as 0.
QVector<ValorIndice> leValoresIndice(int tabela, std::optional<QDate> de = std::nullopt,
                                     std::optional<QDate> ate = std::nullopt);

} // namespace quintara
