#pragma once

// Date arithmetic and the calculation toolkit shared by every calculation of the program.
//
// The civil, condominium, FGTS, savings, benefit and financing calculations and their statements all count months,
// years and interest periods the same way; they differ only in the pro-rata box they read, the rule that counts
// whole months and whole years, and which totals a reset clears. Those differences are a `PoliticaKit`; the
// arithmetic is written once here.

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace quintara {

// ---- Calendar -------------------------------------------------------------------------------------------------

// Days of the year: 366 for a leap year of the Gregorian calendar, else 365.
inline int DiasDoAno(int ano) { return (ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0)) ? 366 : 365; }
// Days of month `mes` (1 to 12) of year `ano` (28 to 31); inline for the engines' month walks.
inline int DiasDoMes(int ano, int mes)
{
    constexpr int dias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mes == 2 && DiasDoAno(ano) == 366 ? 29 : dias[mes - 1];
}
// Days of the date's month (28 to 31).
inline int DiasDoMes(const QDate& d) { return DiasDoMes(d.year(), d.month()); }

// Last day of d's month.
QDate UltimoDiaDoMes(const QDate& d);
// The same day one month later, lowered to the month's last day when it does not exist (31/01 gives 28/02).
QDate SomaUmMes(const QDate& d);
// The same day one month earlier, lowered the same way (31/03/2012 gives 29/02/2012).
QDate SubtraiUmMes(const QDate& d);

// Whole part of |a - b| in days, in months of 30.4375 days and in years of 365.25 days.
qint64 WholeDaysBetween(const QDate& a, const QDate& b);
int WholeMonthsBetween(const QDate& a, const QDate& b);
int WholeYearsBetween(const QDate& a, const QDate& b);
// Adds n calendar months (n may be negative); the day is clamped to the last day of the target month.
QDate AddCalendarMonths(const QDate& d, int n);

// Commercial day count from inicio to fim, both included: every day but the 31st counts 1, a 31st counts only
// when it is fim, and 28 February counts 2 more (so a whole month counts 30 and February 30 or 31). 0 when fim is
// before inicio.
int DiasComerciais(const QDate& inicio, const QDate& fim);

// The unit a rate is given per, in the order of the rate-unit lists ("ao mês", "ao ano", "ao semestre",
// "ao trimestre"): the item's index is the value, -1 when no item is chosen.
enum class UnidadeTaxa : int {
    Nenhuma = -1,
    Mes = 0,
    Ano = 1,
    Semestre = 2,
    Trimestre = 3,
};

// Interest periods between two dates: DiasComerciais * 0.033333, divided by 12, 6 or 3 for a rate per year,
// half-year or quarter; per month or no unit chosen leaves it as it is. Not rounded.
double PeriodosJuros(UnidadeTaxa unidade, const QDate& inicio, const QDate& fim);

// Whole months by counting month starts: the first days of a month d with inicio <= d < fim, less one unless fim
// falls in January or on the 2nd of a month; never below 0.
int ContaMeses(const QDate& inicio, const QDate& fim);
// Whole years by counting 1 January days in the same way.
int ContaAnos(const QDate& inicio, const QDate& fim);

// The dates the program works with: the engines' tables (currency changes, indices, the case dates of the oldest
// cases) lie inside them, and every date box and engine refuses a date outside them.
inline const QDate DataMinimaSuportada{1900, 1, 1};
inline const QDate DataMaximaSuportada{2100, 12, 31};
inline bool DataSuportada(const QDate& d) { return d.isValid() && d >= DataMinimaSuportada && d <= DataMaximaSuportada; }
// "A data 01/01/2101 (Data final) está fora do período aceito pelo programa (01/01/1900 a 31/12/2100) !!"
QString MensagemDataForaDaFaixa(const QDate& d, const QString& onde = {});
// What a calculation says of a final date outside them (the final date has its own message in every engine):
// "Data final fora do período aceito pelo cálculo (01/01/1900 a 31/12/2100) !!"
QString MensagemDataFinalForaDaFaixa();
// Whole calendar months and years from inicio to fim: a month is complete on the day of fim's month with the same
// number as inicio's day, or on the next day when that month has no such day (31/01 completes a month on 01/03,
// 10/02 on 10/03); a year likewise on the same day and month. 0 when fim is not after inicio.
int MesesCalendario(const QDate& inicio, const QDate& fim);
int AnosCalendario(const QDate& inicio, const QDate& fim);

// A date typed in the short date format "dd/mm/yyyy" (day and month may have one digit, a two-digit year is taken
// within 50 years of today). An invalid QDate when the text is not a date. A date outside the supported ones is read
// as it is: the run it is given to refuses it, saying which period the program takes.
QDate DataDeTexto(const QString& texto);

// ---- Month indices for the engines' hot loops ------------------------------------------------------------------

// Months counted from year 0: year * 12 + month - 1.
inline int MesIndice(int ano, int mes) { return ano * 12 + mes - 1; }
inline int MesIndice(const QDate& d) { return MesIndice(d.year(), d.month()); }
// Julian day of a civil date, without the checks of QDate (the date must exist).
qint64 DiaJuliano(int ano, int mes, int dia);
// Julian day of the first day of a month index.
inline qint64 PrimeiroDiaJuliano(int mesIndice)
{
    const int ano = mesIndice >= 0 ? mesIndice / 12 : (mesIndice - 11) / 12;
    return DiaJuliano(ano, mesIndice - ano * 12 + 1, 1);
}
inline QDate PrimeiroDiaDoMesIndice(int mesIndice) { return QDate::fromJulianDay(PrimeiroDiaJuliano(mesIndice)); }
// Days of the month of a month index.
int DiasDoMesIndice(int mesIndice);

// ---- The toolkit's policy -------------------------------------------------------------------------------------

// How a unit counts whole months when its pro-rata box is clear.
enum class RegraMeses { ContaMeses, WholeMonthsBetween, MesesCalendario };
// How a unit counts whole years when its pro-rata box is clear, and the middle part of a pro-rata year count.
enum class RegraAnos { ContaAnos, WholeYearsBetween, AnosCalendario };
// Which totals a reset clears: the eight totals, the counter and the kind flags (calculation units); the same with
// the ninth total (savings and financing); the totals and the counter only, flags kept (report units).
enum class FormaZeraTotais { Calculo, NoveTotais, Relatorio };

struct PoliticaKit {
    RegraMeses meses = RegraMeses::ContaMeses;
    RegraAnos anos = RegraAnos::ContaAnos;
    FormaZeraTotais zera = FormaZeraTotais::Calculo;

    // The units of the program.
    static PoliticaKit Civil();                   // civil calculation
    static PoliticaKit RelatoriosCivis();         // civil summary and statement
    static PoliticaKit RelatoriosRapidos();       // quick-calculation reports
    static PoliticaKit Condominio();              // condominium calculation
    static PoliticaKit Fgts();                    // FGTS calculation
    static PoliticaKit Poupanca();                // savings correction
    static PoliticaKit DemonstrativoPoupanca();   // savings statement
    static PoliticaKit Cjf();                     // benefit calculation
    static PoliticaKit Financiamento();           // financing schedules
    static PoliticaKit Demonstrativos();          // benefit, condominium and financing statements
};

// Month and year counts of one unit: its policy and the state of its own pro-rata box.
class KitCalculo {
public:
    explicit KitCalculo(PoliticaKit politica = PoliticaKit::Civil(), bool proRata = false)
        : m_politica(politica), m_proRata(proRata) {}

    const PoliticaKit& politica() const { return m_politica; }
    bool proRata() const { return m_proRata; }
    void setProRata(bool marcado) { m_proRata = marcado; }

    // Months between two dates: the unit's whole-month rule when the box is clear; with the box ticked the days
    // over the month's length in the same month, otherwise the days of the start month from the start (both
    // counted), the whole months between, and the days of the end month before the end.
    double MesesProRata(const QDate& inicio, const QDate& fim) const;
    // Years between two dates: the unit's whole-year rule when the box is clear; with the box ticked the days over
    // the year's length in the same year, otherwise the days of the start year before 31/12, the whole years
    // between and the days of the end year from 1/1 to the end.
    double AnosProRata(const QDate& inicio, const QDate& fim) const;

    int mesesInteiros(const QDate& inicio, const QDate& fim) const;
    int anosInteiros(const QDate& inicio, const QDate& fim) const;

private:
    PoliticaKit m_politica;
    bool m_proRata;
};

// The totals of a run.
struct Totalizadores {
    double TotalPrincipal = 0;          // converted values of the Principal entries
    double TotalCorrecaoPrincipal = 0;
    double TotalJurosPrincipal = 0;
    double TotalCustas = 0;             // converted values of the Custas entries
    double TotalCorrecaoCustas = 0;
    double TotalDeducoes = 0;           // converted values of the Deduções entries
    double TotalCorrecaoDeducoes = 0;
    double TotalJurosDeducoes = 0;
    double NonoTotal = 0;               // the savings and financing units' own ninth total
    quint16 ContadorParcelas = 0;
    bool TemPrincipal = false;
    bool TemCustas = false;
    bool TemDeducoes = false;
};

// Resets the totals in the given form.
void ZeraTotalizadores(Totalizadores& t, FormaZeraTotais forma);

} // namespace quintara
