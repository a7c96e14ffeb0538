/*
 * Implements the shared date arithmetic and the calculation toolkit. This covers month-clamping
 * helpers, Julian days, the commercial day count, interest periods, and three rival rules each for
 * whole months and years. It also provides text-to-date parsing, the policy presets of each unit,
 * and the reset of run totals. `KitCalculo` picks one whole-month and one whole-year rule from its
 * `PoliticaKit`. Its pro-rata counts combine fractional edge months or years with that rule, or
 * the whole-month helper, for the middle part.
 */
#include "core/Datas.h"
#include "core/Money.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

namespace quintara {

// ---- Calendar -------------------------------------------------------------------------------------------------

namespace {

// The same day in another month, lowered until the date exists.
QDate mesmoDiaEm(int ano, int mes, int dia)
{
    // Every month has a 28th, so the loop stops by then. For example, 31 in February 2023 goes to
    // 30, then 29, then 28.
    while (dia > 28 && !QDate::isValid(ano, mes, dia))
        --dia;
    return QDate(ano, mes, dia);
}

} // namespace

int DiasDoMesIndice(int mesIndice)
{
    // Floor division for negative indices: -1 gives year (-12)/12 = -1 and month -1 + 12 + 1 = 12,
    // December of year -1.
    const int ano = mesIndice >= 0 ? mesIndice / 12 : (mesIndice - 11) / 12;
    return DiasDoMes(ano, mesIndice - ano * 12 + 1);
}

qint64 DiaJuliano(int ano, int mes, int dia)
{
    // Days from 1970-01-01 of a proleptic Gregorian date, then moved to the Julian day origin that QDate uses.
    const qint64 y = static_cast<qint64>(ano) - (mes <= 2 ? 1 : 0);
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    // The year is counted from March, so the leap day falls last. March gives day 0 and January
    // (153*10+2)/5 = 306. Example: 01/03/2000 gives era 5, doe 0, so 730485 - 719468 + 2440588 =
    // 2451605.
    const qint64 doy = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 2440588;
}

QDate UltimoDiaDoMes(const QDate& d)
{
    // Asking for day 31 and lowering it yields each month's length, e.g. 30 for April.
    return mesmoDiaEm(d.year(), d.month(), 31);
}

QDate SomaUmMes(const QDate& d)
{
    int ano = d.year(), mes = d.month() + 1;
    // December rolls to January of the next year before the day is clamped.
    if (mes > 12) {
        mes = 1;
        ++ano;
    }
    return mesmoDiaEm(ano, mes, d.day());
}

QDate SubtraiUmMes(const QDate& d)
{
    int ano = d.year(), mes = d.month() - 1;
    if (mes < 1) {
        mes = 12;
        --ano;
    }
    return mesmoDiaEm(ano, mes, d.day());
}

qint64 WholeDaysBetween(const QDate& a, const QDate& b)
{
    // The absolute value makes the argument order irrelevant.
    return std::llabs(a.toJulianDay() - b.toJulianDay());
}

int WholeMonthsBetween(const QDate& a, const QDate& b)
{
    // Truncated, so 59 days give 59/30.4375 = 1.94, hence 1 month.
    return static_cast<int>(static_cast<double>(WholeDaysBetween(a, b)) / 30.4375);
}

int WholeYearsBetween(const QDate& a, const QDate& b)
{
    return static_cast<int>(static_cast<double>(WholeDaysBetween(a, b)) / 365.25);
}

QDate AddCalendarMonths(const QDate& d, int n)
{
    const int indice = MesIndice(d) + n;
    // Same floor split as `DiasDoMesIndice`. For example, 31/01/2024 plus 1 gives 29/02/2024, and
    // 31/03/2024 minus 1 gives the same.
    const int ano = indice >= 0 ? indice / 12 : (indice - 11) / 12;
    const int mes = indice - ano * 12 + 1;
    return QDate(ano, mes, std::min(d.day(), DiasDoMes(ano, mes)));
}

namespace {

// 31st days and 28 February days on or before a date, counted from an arbitrary origin: only differences are used.
qint64 dias31Ate(const QDate& x)
{
    // Entry m-1 counts the 31-day months wholly before month m, 7 per full year. Entry 12 is never
    // read, since the month is at most 12.
    static const int meses31Antes[13] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7};
    return 7LL * x.year() + meses31Antes[x.month() - 1] + (x.day() == 31 ? 1 : 0);
}

qint64 dias28FevAte(const QDate& x)
{
    // One per year, plus one once 28 February of x's year is reached.
    return static_cast<qint64>(x.year()) + ((x.month() > 2 || (x.month() == 2 && x.day() >= 28)) ? 1 : 0);
}

} // namespace

int DiasComerciais(const QDate& inicio, const QDate& fim)
{
    // The day-by-day count in closed form: every day counts 1, the 31sts are taken out again (the end date keeps
    // its own), and every 28 February adds 2.
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        return 0;
    // Differences taken against the day before inicio keep inicio's own 31st or 28 February in the
    // count.
    const QDate vespera = inicio.addDays(-1);
    const qint64 dias = fim.toJulianDay() - inicio.toJulianDay() + 1;
    const qint64 dias31 = dias31Ate(fim) - dias31Ate(vespera);
    const qint64 fev28 = dias28FevAte(fim) - dias28FevAte(vespera);
    // Example: 15/01/2023 to 14/02/2023 has 31 days, one of them a 31st, so it counts 30. Ending
    // on 31/01 instead adds that 31st back.
    return static_cast<int>(dias - dias31 + (fim.day() == 31 ? 1 : 0) + 2 * fev28);
}

double PeriodosJuros(UnidadeTaxa unidade, const QDate& inicio, const QDate& fim)
{
    // 30 commercial days times 0.033333 is 0.99999, so a commercial month is slightly under one
    // monthly period.
    double p = Guardado(Estendido(DiasComerciais(inicio, fim)) * 0.033333L);
    switch (unidade) {
    case UnidadeTaxa::Ano: p = Guardado(Estendido(p) / 12.0L); break;
    case UnidadeTaxa::Semestre: p = Guardado(Estendido(p) / 6.0L); break;
    case UnidadeTaxa::Trimestre: p = Guardado(Estendido(p) / 3.0L); break;
    case UnidadeTaxa::Mes:
    // No unit chosen is treated as a monthly rate.
    case UnidadeTaxa::Nenhuma: break;
    }
    return p;
}

int ContaMeses(const QDate& inicio, const QDate& fim)
{
    // Month starts d with inicio <= d < fim: those on or before the day before fim less those before inicio.
    if (!inicio.isValid() || !fim.isValid() || fim <= inicio)
        return 0;
    // Example: 15/01/2023 to 15/03/2023 gives index 14/03 - 14/01 = 2, less one, so 1. Ending on
    // 02/03 instead keeps 2.
    int n = MesIndice(fim.addDays(-1)) - MesIndice(inicio.addDays(-1));
    if (!(fim.month() == 1 || fim.day() == 2))
        --n;
    return std::max(n, 0);
}

int ContaAnos(const QDate& inicio, const QDate& fim)
{
    if (!inicio.isValid() || !fim.isValid() || fim <= inicio)
        return 0;
    // Same count with years: 1 January days take the place of month starts.
    int n = fim.addDays(-1).year() - inicio.addDays(-1).year();
    if (!(fim.month() == 1 || fim.day() == 2))
        --n;
    return std::max(n, 0);
}

QString MensagemDataForaDaFaixa(const QDate& d, const QString& onde)
{
    // An invalid date is shown as the word "informada" instead of a number.
    const QString data = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("informada");
    QString m = QStringLiteral("A data %1").arg(data);
    if (!onde.isEmpty())
        m += QStringLiteral(" (%1)").arg(onde);
    return m + QStringLiteral(" está fora do período aceito pelo programa (%1 a %2) !!")
                   .arg(DataMinimaSuportada.toString(QStringLiteral("dd/MM/yyyy")),
                        DataMaximaSuportada.toString(QStringLiteral("dd/MM/yyyy")));
}

QString MensagemDataFinalForaDaFaixa()
{
    return QStringLiteral("Data final fora do período aceito pelo cálculo (%1 a %2) !!")
        .arg(DataMinimaSuportada.toString(QStringLiteral("dd/MM/yyyy")),
             DataMaximaSuportada.toString(QStringLiteral("dd/MM/yyyy")));
}

int MesesCalendario(const QDate& inicio, const QDate& fim)
{
    if (!inicio.isValid() || !fim.isValid() || fim <= inicio)
        return 0;
    // 31/01 to 28/02 gives 1 - 1 = 0 and 31/01 to 01/03 gives 2 - 1 = 1, so a missing day
    // completes on the next one.
    const int n = MesIndice(fim) - MesIndice(inicio) - (fim.day() < inicio.day() ? 1 : 0);
    return std::max(n, 0);
}

int AnosCalendario(const QDate& inicio, const QDate& fim)
{
    if (!inicio.isValid() || !fim.isValid() || fim <= inicio)
        return 0;
    // 29/02/2020 to 28/02/2021 is one day short of a year, so 0; on 01/03/2021 it becomes 1.
    const bool antes = fim.month() < inicio.month() || (fim.month() == inicio.month() && fim.day() < inicio.day());
    return std::max(fim.year() - inicio.year() - (antes ? 1 : 0), 0);
}

QDate DataDeTexto(const QString& texto)
{
    // Surrounding spaces are allowed. A three-digit year does not match, since the year group
    // takes exactly 4 or 2 digits.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return {};
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(2).toInt();
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // Two-digit years fall within 50 years of today, as the short date format of the system reads them.
        const int atual = QDate::currentDate().year();
        // In a year 2030, "85" becomes 2085, which is more than 50 ahead, so 1985; "80" stays
        // 2080.
        ano += (atual / 100) * 100;
        if (ano > atual + 50)
            ano -= 100;
        else if (ano <= atual - 50)
            ano += 100;
    }
    // Out-of-range parts such as 31/02 or month 13 give an invalid date instead of a rolled-over
    // one.
    if (!QDate::isValid(ano, mes, dia))
        return {};
    return QDate(ano, mes, dia);
}

// ---- Policy ---------------------------------------------------------------------------------------------------

PoliticaKit PoliticaKit::Civil() { return {RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Calculo}; }
PoliticaKit PoliticaKit::RelatoriosCivis()
{
    return {RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Relatorio};
}
PoliticaKit PoliticaKit::RelatoriosRapidos()
{
    return {RegraMeses::WholeMonthsBetween, RegraAnos::WholeYearsBetween, FormaZeraTotais::Relatorio};
}
PoliticaKit PoliticaKit::Condominio()
{
    // Whole calendar months and years: a fee a year overdue bears twelve months (or one year) of interest.
    return {RegraMeses::MesesCalendario, RegraAnos::AnosCalendario, FormaZeraTotais::Calculo};
}
// The only preset that mixes the averaged month count with the month-start year count.
PoliticaKit PoliticaKit::Fgts() { return {RegraMeses::WholeMonthsBetween, RegraAnos::ContaAnos, FormaZeraTotais::Calculo}; }
PoliticaKit PoliticaKit::Poupanca() { return {RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::NoveTotais}; }
PoliticaKit PoliticaKit::DemonstrativoPoupanca()
{
    return {RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Relatorio};
}
PoliticaKit PoliticaKit::Cjf() { return {RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Calculo}; }
PoliticaKit PoliticaKit::Financiamento()
{
    return {RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::NoveTotais};
}
PoliticaKit PoliticaKit::Demonstrativos()
{
    return {RegraMeses::ContaMeses, RegraAnos::ContaAnos, FormaZeraTotais::Relatorio};
}

// ---- Toolkit --------------------------------------------------------------------------------------------------

int KitCalculo::mesesInteiros(const QDate& inicio, const QDate& fim) const
{
    switch (m_politica.meses) {
    case RegraMeses::ContaMeses: return ContaMeses(inicio, fim);
    case RegraMeses::MesesCalendario: return MesesCalendario(inicio, fim);
    // Falls out of the switch, so any value, even one outside the enum, ends in the averaged
    // count.
    case RegraMeses::WholeMonthsBetween: break;
    }
    return WholeMonthsBetween(inicio, fim);
}

int KitCalculo::anosInteiros(const QDate& inicio, const QDate& fim) const
{
    switch (m_politica.anos) {
    case RegraAnos::ContaAnos: return ContaAnos(inicio, fim);
    case RegraAnos::AnosCalendario: return AnosCalendario(inicio, fim);
    case RegraAnos::WholeYearsBetween: break;
    }
    return WholeYearsBetween(inicio, fim);
}

double KitCalculo::MesesProRata(const QDate& inicio, const QDate& fim) const
{
    if (!m_proRata)
        return mesesInteiros(inicio, fim);
    if (inicio.year() == fim.year() && inicio.month() == fim.month())
        return static_cast<double>(WholeDaysBetween(inicio, fim)) / inicio.daysInMonth();
    const int dimInicio = inicio.daysInMonth();
    const int dimFim = fim.daysInMonth();
    // Example: 10/03/2023 to 20/05/2023 gives 22/31 + 1 + 19/31 ≈ 2.32. The middle part is from
    // 01/04 to 28/05, which is 57 days, so 1 month. Day 28 exists in every month, so the end month
    // itself never adds a whole one.
    const double primeira = static_cast<double>(dimInicio - inicio.day() + 1) / dimInicio;
    const QDate mesSeguinte = SomaUmMes(QDate(inicio.year(), inicio.month(), 1));
    const double meio = WholeMonthsBetween(mesSeguinte, QDate(fim.year(), fim.month(), 28));
    const double ultima = static_cast<double>(fim.day() - 1) / dimFim;
    return primeira + meio + ultima;
}

double KitCalculo::AnosProRata(const QDate& inicio, const QDate& fim) const
{
    if (!m_proRata)
        return anosInteiros(inicio, fim);
    if (inicio.year() == fim.year())
        return static_cast<double>(WholeDaysBetween(inicio, fim)) / DiasDoAno(inicio.year());
    const double primeira = static_cast<double>(WholeDaysBetween(inicio, QDate(inicio.year(), 12, 31)))
                            / DiasDoAno(inicio.year());
    // Any of the three year rules gives the count of full years strictly between the two years.
    // For example, from 01/07/2022 to 01/03/2024, 183/365 + 1 + 60/366 ≈ 1.66.
    const double meio = anosInteiros(QDate(inicio.year() + 1, 1, 1), QDate(fim.year(), 12, 31));
    const double ultima = static_cast<double>(WholeDaysBetween(QDate(fim.year(), 1, 1), fim)) / DiasDoAno(fim.year());
    return primeira + meio + ultima;
}

void ZeraTotalizadores(Totalizadores& t, FormaZeraTotais forma)
{
    // Starts from a default-constructed value, all zero and false, then copies back what the form
    // keeps.
    Totalizadores zerado;
    // Only the savings and financing units own the ninth total; report units keep the kind flags of the last run.
    if (forma != FormaZeraTotais::NoveTotais)
        zerado.NonoTotal = t.NonoTotal;
    // So Calculo keeps only the ninth total, NoveTotais keeps nothing, and Relatorio keeps the
    // ninth total and the three kind flags.
    if (forma == FormaZeraTotais::Relatorio) {
        zerado.TemPrincipal = t.TemPrincipal;
        zerado.TemCustas = t.TemCustas;
        zerado.TemDeducoes = t.TemDeducoes;
    }
    t = zerado;
}

} // namespace quintara
