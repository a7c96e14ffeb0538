/*
 * Builds the civil results grid window from a run's entries. The grid description fixes its name,
 * title, size, columns and font. A cell callback reads each row from a shared, read-only copy of
 * the entries.
 */
#include "GradeParcelasCivil.h"

#include <memory>

namespace quintara {

JanelaResultados* NovaGradeParcelasCivil(const QString& processo, std::vector<ResultadoParcela> parcelas,
                                         const QDate& dataFinal, QWidget* pai)
{
    GradeResultados g;
    g.nomeObjeto = QStringLiteral("FormParccalc");
    g.titulo = QStringLiteral("Parcelas Calculadas");
    g.tamanho = QSize(699, 494);
    g.processo = processo;
    g.dataFinal = dataFinal;
    g.colunas = GradeResultados::colunasDasParcelas();
    g.linhas = int(parcelas.size());
    g.fonte = QStringLiteral("Times New Roman");
    g.imprimeEExporta = true;
    // Correction and interest stay empty when the run did not compute them.
    auto linhas = std::make_shared<const std::vector<ResultadoParcela>>(std::move(parcelas));
    g.celula = [linhas](int i, int coluna) -> QVariant {
        const ResultadoParcela& p = (*linhas)[size_t(i)];
        switch (coluna) {
        case 0: return p.tipo;
        case 1: return p.dataInicial;
        case 2: return p.valor;
        case 3: return p.temCorrecao ? QVariant(p.correcao) : QVariant();
        case 4: return p.temJuros ? QVariant(p.juros) : QVariant();
        case 5: return p.historico;
        default: return {};
        }
    };
    return new JanelaResultados(std::move(g), pai);
}

} // namespace quintara
