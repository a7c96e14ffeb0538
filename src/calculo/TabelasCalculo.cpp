/*
 * Helpers for the calculation tables: naming an entry kind, reading a table type from its first
 * letter, closing the totals into subtotals with fine and fees, finding the currency symbol in
 * force before a date, and building the user messages for a zero currency divisor and an outdated
 * index table.
 */
#include "TabelasCalculo.h"

#include "core/Formato.h"
#include "core/Money.h"

namespace quintara {

QString NomeDoTipoParcela(TipoParcela tipo)
{
    switch (tipo) {
    case TipoParcela::Principal: return QStringLiteral("Principal");
    case TipoParcela::Custas: return QStringLiteral("Custas");
    case TipoParcela::Deducoes: return QStringLiteral("Deduções");
    }
    return {};
}

// Only the first non-blank character counts, in either case: " percentual" gives Percentual. An
// empty or blank text, or any other letter, gives Nenhum.
TipoTabela TipoTabelaDe(const QString& tipo)
{
    const QString t = tipo.trimmed();
    if (t.isEmpty())
        return TipoTabela::Nenhum;
    switch (t.at(0).toUpper().unicode()) {
    case u'P': return TipoTabela::Percentual;
    case u'V': return TipoTabela::Valor;
    case u'D': return TipoTabela::Diario;
    default: return TipoTabela::Nenhum;
    }
}

namespace {
using ld = long double;
QString dataCurta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

// This writes back into `t`: each kind that occurred is raised to at least one cent before the
// subtotals are summed.
SubtotaisCalculo FechaSubtotais(Totalizadores& t, double percMulta, double valorFixoHonorarios,
                                 double percHonorarios, bool honorariosComMulta)
{
    // A kind that occurred never totals less than one cent.
    if (t.TemPrincipal && t.TotalPrincipal < 0.01)
        t.TotalPrincipal = 0.01;
    if (t.TemCustas && t.TotalCustas < 0.01)
        t.TotalCustas = 0.01;
    if (t.TemDeducoes && t.TotalDeducoes < 0.01)
        t.TotalDeducoes = 0.01;

    SubtotaisCalculo r;
    r.SubTotal1 = Guardado(Estendido(t.TotalPrincipal) + t.TotalCorrecaoPrincipal + t.TotalJurosPrincipal);
    r.SubTotal2 = Guardado(Estendido(r.SubTotal1) + t.TotalCustas + t.TotalCorrecaoCustas
                                      - t.TotalDeducoes - t.TotalCorrecaoDeducoes - t.TotalJurosDeducoes);
    // The fine is taken on SubTotal1 only. For example, SubTotal1 1000 with percMulta 2 gives 20
    // before Arredonda.
    r.ValorMulta = Arredonda(Guardado(Estendido(r.SubTotal1) * percMulta / 100.0L));

    // A non-zero fixed fee is used as given, with no rounding. Otherwise the percentage applies to
    // SubTotal1, plus the fine when honorariosComMulta is set.
    if (valorFixoHonorarios != 0) {
        r.ValorHonorarios = valorFixoHonorarios;
    } else {
        ld base = r.SubTotal1;
        if (honorariosComMulta)
            base += r.ValorMulta;
        r.ValorHonorarios = Arredonda(Guardado(base * percHonorarios / 100.0L));
    }
    return r;
}

// `moedas` must be ordered by date. The comparison is strict, so a change dated on `data` itself
// does not apply yet. With changes on 01/03/1990 and 01/07/1994, a date of 01/07/1994 gets the
// 1990 symbol. The loop stops at the first change that is not earlier.
QString SimboloAntesDe(const std::vector<MudancaMoeda>& moedas, const QDate& data)
{
    QString s = QStringLiteral("$$$");
    for (const MudancaMoeda& m : moedas) {
        if (m.data < data)
            s = m.simbolo.trimmed();
        else
            break;
    }
    return s;
}

QString MensagemDivisorZero(const MudancaMoeda& mudanca, const QDate& dataParcela)
{
    return QStringLiteral("A mudança de moeda de ") + dataCurta(mudanca.data) + QStringLiteral(" (") + mudanca.simbolo
           + QStringLiteral(") tem divisor zero: não é possível converter a parcela de ") + dataCurta(dataParcela)
           + QStringLiteral(". Corrija o divisor na tabela de moedas !!");
}

QString AvisoIndiceDesatualizado(const QDate& dataFinal, const QString& nomeTabela, const QDate& ultimaLinha)
{
    // No warning is given when either date is invalid. A warning appears only when the
    // calculation's month, as MesIndice gives it, is after the month of the table's last row.
    if (!dataFinal.isValid() || !ultimaLinha.isValid() || MesIndice(dataFinal) <= MesIndice(ultimaLinha))
        return {};
    const QString mesAno =
        NomeMes(ultimaLinha.month()) + QLatin1Char('/') + QString::number(ultimaLinha.year());
    return QStringLiteral("Atenção !! você escolheu a data do calculo em ") + dataCurta(dataFinal)
           + QStringLiteral(" entretanto, o Índice escolhido (") + nomeTabela
           + QStringLiteral(") esta atualizado ate a data ") + dataCurta(ultimaLinha)
           + QStringLiteral(". Esteja ciente de que a correção não será aplicada após o mês de ") + mesAno
           + QStringLiteral(". Por favor atualize o Índice!!!");
}

} // namespace quintara
