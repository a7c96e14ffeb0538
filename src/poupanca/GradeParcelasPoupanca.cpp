#include "GradeParcelasPoupanca.h"

#include <memory>

#include "calculo/TabelasCalculo.h"

namespace quintara {

namespace {

// The cells of one balance row; correction empty when the row was only converted, interest when none was computed.
struct LinhaGrade {
    QString tipo;
    QDate inicio;
    double valor = 0;
    QVariant correcao, juros;
    QString historico;
};

} // namespace

JanelaResultados* NovaGradeParcelasPoupanca(const QString& processo, const ResultadoPoupanca& r, QWidget* pai)
{
    GradeResultados g;
    g.nomeObjeto = QStringLiteral("FormParccalcPoup");
    g.titulo = QStringLiteral("Parcelas Calculadas Poupança");
    g.tamanho = QSize(640, 400);
    g.processo = processo;
    g.colunas = GradeResultados::colunasDasParcelas();
    g.alturaLinha = 14;
    // The run's trace goes on to the statement: the grid keeps only what it shows.
    auto linhas = std::make_shared<std::vector<LinhaGrade>>();
    linhas->reserve(r.linhas.size());
    for (const RastroPoupanca& l : r.linhas)
        linhas->push_back({NomeDoTipoParcela(l.saldo.tipo), l.dataInicioCorrecao, l.saldo.baseCalc,
                           l.somenteConversao ? QVariant() : QVariant(l.C), l.temJuros ? QVariant(l.J) : QVariant(),
                           l.saldo.historico});
    g.linhas = int(linhas->size());
    g.celula = [linhas = std::shared_ptr<const std::vector<LinhaGrade>>(linhas)](int i, int coluna) -> QVariant {
        const LinhaGrade& l = (*linhas)[size_t(i)];
        switch (coluna) {
        case 0: return l.tipo;
        case 1: return l.inicio;
        case 2: return l.valor;
        case 3: return l.correcao;
        case 4: return l.juros;
        case 5: return l.historico;
        default: return {};
        }
    };
    return new JanelaResultados(std::move(g), pai);
}

} // namespace quintara
