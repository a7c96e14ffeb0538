/*
 * Builds the fixed-width text lines of the civil reports from a FonteRelatorioCivil: the summary's
 * entry blocks, the full and quick month-by-month statements, the general summary, and the single
 * lines under the case block. Entry blocks follow resultado.rastro in order, and each trace item
 * picks its ParcelaCivil from dados.parcelas by index. Columns are right-aligned with pad and
 * filled with Replica, so labels depend on fixed widths. The statement builders go through
 * paraCadaParcelaComMeses, which either reuses the run's monthly trace or re-walks one entry at a
 * time with a CivilEngine. GeraDemonstrativoCivil hands lines to a callback instead of returning a
 * list.
 */
#include "civil/TextoRelatorioCivil.h"
#include "core/Money.h"

#include <cmath>

#include "core/LocalEData.h"
#include "core/Formato.h"
#include "core/Texto.h"

namespace quintara {

namespace {

// Ten spaces, the left margin of most entry lines.
const QString k10 = QStringLiteral("          ");

// Puts w minus the length of s spaces before s, so pad("1,00", 6) gives "  1,00".
QString pad(const QString& s, int w) { return Replica(w - int(s.size()), QLatin1Char(' ')) + s; }

// Every date in these reports goes through DateToStr, the same call LinhaDataDemonstrativo uses.
QString data(const QDate& d) { return DateToStr(d); }

// The two rate-change dates as the window's boxes show them.
QString textoD1(const FonteRelatorioCivil& f)
{
    // A non-empty box text is printed as it stands. Only an empty one falls back to formatting the
    // input's date.
    return f.textos.dataJuros1.isEmpty() ? data(f.entrada.dataJuros1) : f.textos.dataJuros1;
}
QString textoD2(const FonteRelatorioCivil& f)
{
    return f.textos.dataJuros2.isEmpty() ? data(f.entrada.dataJuros2) : f.textos.dataJuros2;
}

// The parameter set the run used.
const ParametrosCivil& parametros(const FonteRelatorioCivil& f)
{
    // Once the run has concluded, its own parameters are used, so the printed rates are the ones
    // the engine applied rather than the input's.
    return f.resultado.concluido() ? f.resultado.parametros : f.entrada.parametros;
}

// Two amount columns of the statement, then the symbol.
QString colunas(double a, double b, const QString& simbolo)
{
    // Each amount is right-aligned in 18 places, with a single space between the columns and
    // before the symbol.
    return pad(textocivil::valor(a), 18) + QLatin1Char(' ') + pad(textocivil::valor(b), 18) + QLatin1Char(' ')
           + simbolo;
}

// A currency-change step: a 20-space indent, then the label padded to 30 places, then the
// converted value in 18 and the new symbol.
QString linhaMudancaMoeda(const DadosCalculoCivil& dados, const PassoRastro& p)
{
    const QString novo = SimboloNovo(dados, p);
    const QString m = QStringLiteral("  Mudança de ") + SimboloAnterior(dados, p) + QStringLiteral(" -> ") + novo
                      + QStringLiteral(" ( div. ") + QString::number(p.divisor) + QStringLiteral(" )");
    return Replica(20, QLatin1Char(' ')) + m + Replica(30 - int(m.size()), QLatin1Char(' '))
           + pad(textocivil::valor(p.valor), 18) + QLatin1Char(' ') + novo;
}

// Any value other than Simples prints the compound label.
QString tipoDeJuros(const EntradaCalculoCivil& e)
{
    return e.tipoJuros == TipoJuros::Simples ? QStringLiteral("          Tipo de Juros: Simples")
                            : QStringLiteral("          Tipo de Juros: Compostos (Capitalizados)");
}

// Printed at the top of each summary block (full summary only) and at the start of both statements
// when jurosAntesCorrecao is set.
const QString kJurosAntes = QStringLiteral("          Juros calculados antes da correção ser aplicada ");

// The days of interest an entry's line prints: none without an interest date, nor when the interest starts after
// the target date.
qint64 diasDeJuros(const ParcelaCivil& p, const EntradaCalculoCivil& e)
{
    // For example, dataJuros 01/01/2020 and dataFinal 11/01/2020 give 10. A dataJuros after the
    // target date gives a negative count, which is clamped to 0.
    return p.dataJuros.isValid() ? qMax<qint64>(0, p.dataJuros.daysTo(e.dataFinal)) : 0;
}

} // namespace

namespace textocivil {

// A value outside the three cases gives an empty title.
QString tituloTipo(TipoParcela tipo)
{
    switch (tipo) {
    case TipoParcela::Principal: return QStringLiteral("P R I N C I P A L");
    case TipoParcela::Custas: return QStringLiteral("C U S T A S");
    case TipoParcela::Deducoes: return QStringLiteral("D E D U Ç Õ E S");
    }
    return {};
}

// Uses the shared money mask kMascaraReais.
QString valor(double v) { return FormatFloat(kMascaraReais, v); }
QString taxa(double v) { return FormatFloat(QStringLiteral("#,##0.00##"), v); }
QString taxaMes(double v) { return FormatFloat(QStringLiteral("0.00##"), v); }
QString indice(double v) { return FormatFloat(QStringLiteral("0.00####"), v); }
QString taxaNota(double v) { return FormatFloat(QStringLiteral("0.####"), v); }

} // namespace textocivil

using namespace textocivil;

// ---- Summary ----------------------------------------------------------------------------------------------------

QStringList LinhasParcelasResumo(const FonteRelatorioCivil& f)
{
    // Only entries present in the run's trace are printed, in trace order. Each trace item's
    // parcela must be a valid index into dados.parcelas, since it is used unchecked.
    QStringList out;
    const EntradaCalculoCivil& e = f.entrada;
    const ParametrosCivil& par = parametros(f);
    TipoParcela ultimoTipo{};   // 0: before the first entry
    for (const RastroParcela& r : f.resultado.rastro) {
        const ParcelaCivil& p = f.dados.parcelas[static_cast<size_t>(r.parcela)];
        // A new kind always opens its section, also for an entry dated on or after the target date, so that no
        // entry prints under another kind's title.
        if (p.tipo != ultimoTipo) {
            // Two blank lines, the title indented 41 places, then two more blank lines.
            out << QString() << QString() << Replica(41, QLatin1Char(' ')) + tituloTipo(p.tipo) << QString()
                << QString();
            ultimoTipo = p.tipo;
        }
        // The quick summary leaves out the interest-type line, the interest-before-correction line
        // and the blank line after them.
        if (!f.rapido) {
            if (!p.taxaSelic)
                out << tipoDeJuros(e);
            if (e.jurosAntesCorrecao)
                out << kJurosAntes;
            out << QString();
        }
        // The interest date is printed only when the entry bears interest.
        out << k10 + QStringLiteral("Data Inicial ...... Correção (") + data(p.dataInicial) + QStringLiteral(")  ")
                   + (p.juros ? QStringLiteral("Juros (") + data(p.dataJuros) + QLatin1Char(')') : QString());
        // A history longer than its 40 places gets a line of its own, so the amount keeps its column.
        const QString inicial = k10 + QStringLiteral("Inicial ........... (");
        if (p.historico.size() > 40) {
            out << inicial + p.historico;
            // The amount is placed where it would sit after a full 40-place history: the width of
            // the label plus 40.
            out << Replica(int(inicial.size()) + 40, QLatin1Char(' ')) + pad(valor(p.valor), 18) + QStringLiteral("  ")
                       + r.simboloInicial;
        } else {
            out << inicial + p.historico + Replica(40 - int(p.historico.size()), QLatin1Char(' '))
                       + pad(valor(p.valor), 18) + QStringLiteral("  ") + r.simboloInicial;
        }
        // An entry of an old currency: the value the summary's totals add, in the currency it reached.
        if (r.simboloAtual != r.simboloInicial)
            out << k10 + QStringLiteral("Valor Convertido .. (") + Replica(40, QLatin1Char(' '))
                       + pad(valor(r.valorConvertido), 18) + QStringLiteral("  ") + r.simboloAtual;
        const QString c = pad(valor(r.valorCorrecao), 18) + QStringLiteral("  ") + r.simboloAtual;
        // With index values the line shows the initial and final coefficients. Otherwise it shows
        // the percentage from the accumulated factor: 1.25 prints 25,00 %, and dots fill 37 places
        // minus that text's length.
        if (r.indiceInicial != 0) {
            out << k10 + QStringLiteral("Correção Monetária. (Ini.: ") + indice(r.indiceInicial)
                       + QStringLiteral(" / Final: ") + indice(r.indiceFinal) + c;
        } else {
            const QString pc = valor((r.fatorAcumulado - 1.0) * 100.0);
            out << k10 + QStringLiteral("Correção Monetária. (") + pc + QStringLiteral(" % ")
                       + Replica(37 - int(pc.size()), QLatin1Char('.')) + c;
        }
        // Costs have no interest line, and this also skips the two blank lines that close other
        // entries.
        if (p.tipo == TipoParcela::Custas)
            continue;
        // An entry without interest prints both rates as zero.
        const QString r1 = taxa(p.juros ? par.TaxaJuros1 : 0.0);
        const QString r2 = taxa(p.juros ? par.TaxaJuros2 : 0.0);
        const qint64 dias = diasDeJuros(p, e);
        const QString d = FormatFloat(QStringLiteral("#,##0"), dias);
        // Dots fill 13 places minus the widths of r1 and d, which keeps the amount column fixed:
        // with r1 "1,00" and d "365" there are 6 dots.
        const QString fim = QStringLiteral(" dias ") + Replica(13 - int(r1.size()) - int(d.size()), QLatin1Char('.'))
                            + pad(valor(r.valorJuros), 18) + QStringLiteral("  ") + r.simboloAtual;
        if (f.rapido)
            // The quick window's words: "ao ano" whatever the rate unit.
            out << k10 + QStringLiteral("Juros de Mora ..... (") + r1 + QStringLiteral(" % e ") + r2
                       + QStringLiteral(" % ao ano / ") + d + fim;
        else if (p.taxaSelic)
            out << k10 + QStringLiteral("Juros calculados pela taxa SELIC / ") + d + fim;
        else
            out << k10 + QStringLiteral("Juros ") + p.nomeJuro + QStringLiteral(".... (") + r1 + QStringLiteral(" % e ")
                       + r2 + QStringLiteral(" % ") + f.textos.unidadeTaxa + QStringLiteral(" / ") + d + fim;
        // Two blank lines separate one interest-bearing or deduction entry from the next.
        out << QString() << QString();
    }
    return out;
}

// ---- Statement --------------------------------------------------------------------------------------------------

namespace {

// What both statements print before their entries.
QStringList inicioDemonstrativo(const EntradaCalculoCivil& e)
{
    // jurosAntesCorrecao adds its note. A blank line always follows.
    QStringList out;
    if (e.jurosAntesCorrecao)
        out << kJurosAntes;
    out << QString();
    return out;
}

// The civil statement's description of an entry's interest: the kind and its rates, or the SELIC rate.
QStringList descricaoJurosCivil(const FonteRelatorioCivil& f, const ParcelaCivil& p)
{
    const EntradaCalculoCivil& e = f.entrada;
    const ParametrosCivil& par = parametros(f);
    const QString d1 = textoD1(f), d2 = textoD2(f);
    QStringList out;
    // SELIC entries get a single line. Other entries get their name, the rate bands, the rate unit
    // and the interest type.
    if (p.taxaSelic) {
        out << k10 + QStringLiteral("Juros calculados a partir de ") + data(p.dataJuros)
                   + QStringLiteral(" pela Taxa SELIC");
    } else {
        out << k10 + QStringLiteral("Juros ") + p.nomeJuro + QStringLiteral(" calculados a partir de ")
                   + data(p.dataJuros);
        // Tax-style interest has three bands (before D1, D1 to D2, after D2). Otherwise there are
        // two bands, split at D1, running to the final date.
        if (e.jurosTributarios) {
            out << k10 + QStringLiteral("de ") + taxa(par.TaxaJuros1) + QStringLiteral(" % antes de ") + d1
                       + QStringLiteral(" e ") + taxa(par.TaxaJuros2) + QStringLiteral(" % depois de ") + d1
                       + QStringLiteral(" até ") + d2;
            out << QStringLiteral("           e ") + taxa(par.TaxaJuros3) + QStringLiteral(" % depois de ") + d2
                       + QStringLiteral(" até a data final do cálculo");
        } else {
            out << k10 + QStringLiteral("de ") + taxa(par.TaxaJuros1) + QStringLiteral(" % antes de ") + d1
                       + QStringLiteral(" e ") + taxa(par.TaxaJuros2) + QStringLiteral(" % depois de ") + d1
                       + QStringLiteral(" até a data final do cálculo");
        }
        out << k10 + QStringLiteral("incidência de juros: ") + f.textos.unidadeTaxa;
        out << tipoDeJuros(e);
    }
    out << QString();
    return out;
}

// An entry's traced steps month by month: the initial value, the months, the rate and currency changes, the
// coefficient correction.
QStringList linhasPassos(const FonteRelatorioCivil& f, const RastroParcela& r)
{
    QStringList out;
    // The percentual method indents the initial-value line with k10. Other methods start it at
    // column zero with one space fewer before the columns.
    const bool percentual = r.correcao == MetodoCorrecao::Percentual;
    // Starts as the initial symbol and is switched at each currency change, so later month lines
    // carry the new currency.
    QString simbolo = r.simboloInicial;
    for (const PassoRastro& s : r.passos) {
        switch (s.tipo) {
        case PassoRastro::Tipo::ValorInicial:
            if (percentual)
                out << k10 + data(s.data) + QStringLiteral("  Valor Inicial         ")
                           + colunas(s.valor, s.valor, simbolo);
            else
                out << data(s.data) + QStringLiteral("  Valor Inicial        ") + colunas(s.valor, s.valor, simbolo);
            break;
        case PassoRastro::Tipo::Mes: {
            // The rate text is padded to 9 places, so "0,50 %" gets 3 spaces. Purged-index months
            // are labelled "Exp.", the others "Cor.", followed by the month as MM/yy.
            const QString t = taxaMes(s.taxa) + QStringLiteral(" %");
            out << k10 + data(s.data) + (s.expurgo ? QStringLiteral("  Exp.") : QStringLiteral("  Cor."))
                       + s.mes.toString(QStringLiteral("MM/yy")) + QStringLiteral(" de ") + t
                       + Replica(9 - int(t.size()), QLatin1Char(' ')) + colunas(s.valor, s.valorAcumulado, simbolo);
            break;
        }
        case PassoRastro::Tipo::MudancaJuros:
            out << k10 + QStringLiteral("Mudança de Juros de ") + taxaNota(s.taxa) + QStringLiteral("% para ")
                       + taxaNota(s.taxaNova) + QStringLiteral("% ");
            break;
        case PassoRastro::Tipo::MudancaMoeda:
            // The symbol is updated before printing, so the change line and every line after it
            // use the new currency.
            simbolo = SimboloNovo(f.dados, s);
            out << linhaMudancaMoeda(f.dados, s);
            break;
        case PassoRastro::Tipo::CorrecaoCoeficiente:
            // A coefficient correction takes two lines: the date and label, then the amount with
            // the current symbol.
            out << data(s.data) + QStringLiteral("  Correção coeficiente ");
            out << pad(valor(s.valor), 18) + QLatin1Char(' ') + simbolo;
            break;
        }
    }
    return out;
}

// The quick statement's interest line: the days up to the target date, the interest and the amount with it.
QStringList linhaJurosRapido(const FonteRelatorioCivil& f, const ParcelaCivil& p, const RastroParcela& r)
{
    const EntradaCalculoCivil& e = f.entrada;
    const qint64 dias = diasDeJuros(p, e);
    // The amount with interest is the interest base plus the interest, summed through Estendido
    // and returned by Guardado before formatting.
    const double comJuros = Guardado(Estendido(r.baseJuros) + r.valorJuros);
    // The days are printed without grouping ("####0"), unlike the summary's "#,##0". A blank line
    // follows.
    return {k10 + data(e.dataFinal) + QStringLiteral("  Juros de ") + FormatFloat(QStringLiteral("####0"), dias)
                + QStringLiteral(" dias") + QStringLiteral("    ") + pad(valor(r.valorJuros), 18) + QLatin1Char(' ')
                + pad(valor(comJuros), 18) + QLatin1Char(' ') + r.simboloAtual,
            QString()};
}

// What closes an entry in both statements: the coefficients, the entry's summary and the rule.
QStringList fechoParcela(const RastroParcela& r)
{
    QStringList out;
    // The coefficient line appears only when the entry has an initial index value, the same test
    // the summary uses.
    if (r.indiceInicial != 0)
        out << QStringLiteral("Coeficiente Inicial: ") + indice(r.indiceInicial)
                   + QStringLiteral(" / Coeficiente Final: ") + indice(r.indiceFinal);
    out << QStringLiteral("Resumo: Correção: ") + r.simboloAtual + QLatin1Char(' ') + valor(r.valorCorrecao)
               + QStringLiteral(" / Juros: ") + r.simboloAtual + QLatin1Char(' ') + valor(r.valorJuros);
    // A rule of 101 underscores closes each entry.
    out << Replica(101, QLatin1Char('_'));
    return out;
}

} // namespace

namespace {
// One entry of the statement: its history, its interest, its months and its close.
QStringList linhasParcelaDemonstrativo(const FonteRelatorioCivil& f, const RastroParcela& r)
{
    QStringList out;
    const ParcelaCivil& p = f.dados.parcelas[static_cast<size_t>(r.parcela)];
    out << k10 + p.historico;
    // The interest description is left out for entries dated after the target date and for entries
    // without interest.
    if (!r.aposDataFinal && p.juros)
        out << descricaoJurosCivil(f, p);
    out << linhasPassos(f, r);
    out << fechoParcela(r);
    return out;
}
} // namespace

namespace {
// The statement's entries in run order, each with its months: those of the run when it traced them; otherwise (the
// run kept each entry's figures alone) the entry is walked again by itself when its turn comes, so that the months
// of one entry are held at a time however long the case.
void paraCadaParcelaComMeses(const FonteRelatorioCivil& f, const std::function<void(const RastroParcela&)>& faz)
{
    // When the run traced month by month, its own trace is reused as it is and no engine is built.
    if (f.entrada.gerarRastro && f.entrada.rastroMensal) {
        for (const RastroParcela& r : f.resultado.rastro)
            faz(r);
        return;
    }
    // A copy of the input with both trace flags forced on. f.entrada itself stays untouched.
    EntradaCalculoCivil entrada = f.entrada;
    entrada.gerarRastro = true;
    entrada.rastroMensal = true;
    CivilEngine motor(entrada, f.dados);
    // A single RastroParcela is refilled by RastreiaParcela for each entry, so only one entry's
    // months are held at a time. Its line is copied from r before each walk.
    RastroParcela comMeses;
    for (const RastroParcela& r : f.resultado.rastro) {
        comMeses.linha = r.linha;
        // The run that made `r` went through this entry with the same inputs, so the walk goes through as well;
        // should it not, the entry is printed with the run's own figures rather than left out.
        faz(motor.RastreiaParcela(r.parcela, comMeses) ? comMeses : r);
    }
}
} // namespace

QStringList LinhasParcelasDemonstrativo(const FonteRelatorioCivil& f)
{
    // Unlike GeraDemonstrativoCivil, this holds every line of the statement at once and adds no
    // general summary.
    QStringList out = inicioDemonstrativo(f.entrada);
    paraCadaParcelaComMeses(f, [&](const RastroParcela& r) { out << linhasParcelaDemonstrativo(f, r); });
    return out;
}

// The callback receives the opening lines, then each entry's lines in run order, then the general
// summary's lines, one call per line.
void GeraDemonstrativoCivil(const FonteRelatorioCivil& f, const std::function<void(const QString&)>& linha)
{
    for (const QString& l : inicioDemonstrativo(f.entrada))
        linha(l);
    paraCadaParcelaComMeses(f, [&](const RastroParcela& r) {
        for (const QString& l : linhasParcelaDemonstrativo(f, r))
            linha(l);
    });
    for (const QString& l : LinhasResumoGeral(f))
        linha(l);
}

QStringList LinhasParcelasDemonstrativoRapido(const FonteRelatorioCivil& f)
{
    // The quick statement indents each entry's history and interest start by 22 places.
    const QString k22 = Replica(22, QLatin1Char(' '));
    QStringList out = inicioDemonstrativo(f.entrada);
    paraCadaParcelaComMeses(f, [&](const RastroParcela& r) {
        const ParcelaCivil& p = f.dados.parcelas[static_cast<size_t>(r.parcela)];
        out << k22 + p.historico;
        if (!r.aposDataFinal && p.juros)
            out << k22 + QStringLiteral("Juros calculados a partir de ") + data(p.dataJuros) << QString();
        out << linhasPassos(f, r);
        // The interest line is printed only when the trace used some interest method.
        if (r.juros != MetodoJuros::Nenhum)
            out << linhaJurosRapido(f, p, r);
        out << fechoParcela(r);
    });
    return out;
}

// ---- General summary --------------------------------------------------------------------------------------------

QStringList LinhasResumoGeral(const FonteRelatorioCivil& f)
{
    const ResultadoCalculoCivil& res = f.resultado;
    const Totalizadores& t = res.totais;
    const ResultadosCivis& rr = res.resultados;
    const ParametrosCivil& par = parametros(f);
    const QString& sim = res.simboloAtual;
    const QString u49 = Replica(49, QLatin1Char('_'));

    // Each amount line is a 27-place label, the current symbol, the amount in 17 places, then a
    // sign marker.
    auto linha = [&](const QString& rotulo27, double v, const QString& marca) {
        return rotulo27 + sim + pad(valor(v), 17) + marca;
    };
    // Pads a label with dots to 25 places and adds ": ", giving the same 27 places as the literal
    // labels. "Honorários " (11 places) gets 14 dots.
    auto rotulo = [](const QString& s) { return s + Replica(25 - int(s.size()), QLatin1Char('.')) + QStringLiteral(": "); };
    // Zero and positive values are marked (+). Fees and other values are printed through fabs, so
    // the marker alone carries their sign.
    auto sinal = [](double v) { return v >= 0 ? QStringLiteral(" (+)") : QStringLiteral(" (-)"); };
    const QString mais = QStringLiteral(" (+)"), menos = QStringLiteral(" (-)"), igual = QStringLiteral(" (=)");
    const QDate& T = f.entrada.dataFinal;

    QStringList out;
    out << Replica(38, QLatin1Char(' ')) + QStringLiteral("R E S U M O   G E R A L");
    out << QString();
    out << linha(QStringLiteral("Principal ...............: "), t.TotalPrincipal, mais);
    out << linha(QStringLiteral("Correção do Principal ...: "), t.TotalCorrecaoPrincipal, mais);
    out << linha(QStringLiteral("Juros do Principal ......: "), t.TotalJurosPrincipal, mais);
    // The S/N flags show primeiroMes and ultimoMes, followed by the index table's name beside the
    // underline.
    out << u49 + QStringLiteral("      Índices (") + (f.entrada.primeiroMes ? QLatin1Char('S') : QLatin1Char('N'))
               + QLatin1Char('/') + (f.entrada.ultimoMes ? QLatin1Char('S') : QLatin1Char('N'))
               + QStringLiteral(") : ") + f.dados.tabela.nome;
    out << linha(QStringLiteral("Sub-Total 1 .............: "), rr.SubTotal1, igual);
    out << QString();
    out << linha(QStringLiteral("Custas ..................: "), t.TotalCustas, mais);
    out << linha(QStringLiteral("Correção das Custas .....: "), t.TotalCorrecaoCustas, mais);
    out << linha(QStringLiteral("Deduções ................: "), t.TotalDeducoes, menos);
    out << linha(QStringLiteral("Correção das Deduções ...: "), t.TotalCorrecaoDeducoes, menos);
    out << linha(QStringLiteral("Juros das Deduções ......: "), t.TotalJurosDeducoes, menos);
    // The place and target date from LocalEData sit beside the second underline, where a signature
    // would go.
    out << u49 + QStringLiteral("      ") + LocalEData(f.textos.cidade, T);
    out << linha(QStringLiteral("Sub-Total 2 .............: "), rr.SubTotal2, igual);
    out << QString();
    // A nonzero fixed fee drops the percentage from the label. Otherwise the label shows the
    // percentage with two decimals.
    const QString honorarios = par.ValorFixoHonorarios != 0
                                   ? QStringLiteral("Honorários ")
                                   : QStringLiteral("Honorários (") + FormatFloat(QStringLiteral("0.00"), par.PercHonorarios)
                                         + QStringLiteral("%)");
    out << linha(rotulo(honorarios), std::fabs(rr.ValorHonorarios), sinal(rr.ValorHonorarios));
    // The judgment-stage fee line is left out of the quick summary.
    if (!f.rapido)
        out << linha(rotulo(QStringLiteral("Honorários Sent.(") + FormatFloat(QStringLiteral("0.00"), par.PercHonorariosSentenca)
                        + QStringLiteral("%)")),
                 std::fabs(rr.ValorHonorariosSentenca), sinal(rr.ValorHonorariosSentenca));
    // The quick summary always labels the fine by percentage on S1. Otherwise a nonzero fixed fine
    // gets the plain "Multa" label.
    const QString multa = f.rapido ? QStringLiteral("Multa (") + FormatFloat(QStringLiteral("0.00"), par.PercMulta)
                                         + QStringLiteral(" % S1) ")
                          : par.ValorFixoMulta != 0 ? QStringLiteral("Multa")
                                                  : QStringLiteral("Multa (") + FormatFloat(QStringLiteral("0.00"), par.PercMulta)
                                                        + QStringLiteral(" % ) ");
    out << linha(rotulo(multa), rr.ValorMulta, mais);
    out << u49 + Replica(8, QLatin1Char(' ')) + Replica(36, QLatin1Char('_'));
    // Each extra value appears only when nonzero, labelled by the window's own text.
    if (par.ValorOutros1 != 0)
        out << linha(rotulo(f.textos.rotuloOutros1), std::fabs(par.ValorOutros1), sinal(par.ValorOutros1));
    if (par.ValorOutros2 != 0)
        out << linha(rotulo(f.textos.rotuloOutros2), std::fabs(par.ValorOutros2), sinal(par.ValorOutros2));
    // The total line ends with "Responsável" after 19 spaces.
    out << linha(QStringLiteral("TOTAL GERAL .............: "), rr.TotalGeral, igual) + Replica(19, QLatin1Char(' '))
               + QStringLiteral("Responsável");
    return out;
}

// The entry blocks followed by the general summary.
QStringList TextoResumoCivil(const FonteRelatorioCivil& f) { return LinhasParcelasResumo(f) + LinhasResumoGeral(f); }

QStringList TextoDemonstrativoRapido(const FonteRelatorioCivil& f)
{
    return LinhasParcelasDemonstrativoRapido(f) + LinhasResumoGeral(f);
}

// ---- Lines under the case block ---------------------------------------------------------------------------------

QString LinhaTaxasResumo(const FonteRelatorioCivil& f)
{
    const ParametrosCivil& par = parametros(f);
    QString nomeJuro;
    // The interest name comes from the last traced entry. An empty trace leaves the name empty.
    if (!f.resultado.rastro.empty())
        nomeJuro = f.dados.parcelas[static_cast<size_t>(f.resultado.rastro.back().parcela)].nomeJuro;
    QString s = QStringLiteral("Juros ") + nomeJuro + QStringLiteral(" de ") + taxa(par.TaxaJuros1)
                + QStringLiteral(" % antes de ") + textoD1(f) + QStringLiteral(" ate ") + taxa(par.TaxaJuros2)
                + QStringLiteral(" % depois de ") + textoD1(f);
    // Only tax-style interest closes the line at D2. Its third band is printed by LinhaDataResumo.
    if (f.entrada.jurosTributarios)
        s += QStringLiteral(" ate ") + textoD2(f);
    return s;
}

QString LinhaDataResumo(const FonteRelatorioCivil& f)
{
    const QString ate = QStringLiteral("  Cálculo atualizado até ") + data(f.entrada.dataFinal);
    // With tax-style interest, the date line first carries the third rate after D2.
    if (f.entrada.jurosTributarios)
        return taxa(parametros(f).TaxaJuros3) + QStringLiteral(" % depois de ") + textoD2(f)
               + QStringLiteral(" incidência de juros: ") + f.textos.unidadeTaxa + ate;
    return QStringLiteral(" incidência dos juros: ") + f.textos.unidadeTaxa + ate;
}

QString LinhaTaxasRapido(const FonteRelatorioCivil& f, bool detalhado)
{
    const ParametrosCivil& par = parametros(f);
    // The quick line fixes the rate boundary at 01/01/2003 instead of D1. detalhado only changes
    // the spacing before the target date.
    return QStringLiteral("Juros de mora de ") + taxa(par.TaxaJuros1) + QStringLiteral(" % antes de 01/01/2003 e ")
           + taxa(par.TaxaJuros2) + QStringLiteral(" % depois de 01/01/2003 ao ano.")
           + (detalhado ? QStringLiteral("  Cálculo atualizado até ") : QStringLiteral(" Cálculo atualizado até "))
           + data(f.entrada.dataFinal);
}

QString LinhaDataDemonstrativo(const EntradaCalculoCivil& e)
{
    // Formats the date with DateToStr directly, giving the same text as the helper used elsewhere
    // in these reports.
    return QStringLiteral("  Cálculo atualizado até ") + DateToStr(e.dataFinal);
}

} // namespace quintara
