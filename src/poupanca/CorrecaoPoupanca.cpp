/*
 * Holds the economic-plan table and the savings correction engine. A static list describes each
 * plan, and the lookup by letter, the anniversary-date check and its message all read from it.
 * LinhaForaDoPlano applies that check to every row before the engine runs. CorrecaoPoupanca keeps
 * a date-sorted view of the index days. Executa validates the input and then, for each balance
 * row, either corrects it month by month (corrige) or only converts it through currency changes
 * (converte), adds interest (juros) and accumulates totals, which FechaTotais turns into
 * subtotals, fine, fees and the grand total.
 */
#include "CorrecaoPoupanca.h"

#include "core/Texto.h"

#include "core/Money.h"

#include <algorithm>

namespace quintara {

namespace {
// Builds the lines that explain a plan's default percentage from values already written as text,
// so no arithmetic happens here. The two results with interest appear once on their own line and
// again in the subtraction line.
QStringList nota(const QString& creditado, const QString& comJuros, const QString& devido, const QString& devidoJuros,
                 const QString& diferenca)
{
    return {creditado + QStringLiteral(" COM 0,5% DE JUROS "), QStringLiteral("EMBUTIDOS RESULTA EM : ") + comJuros,
            devido + QStringLiteral(" COM 0,5% DE JUROS "), QStringLiteral("EMBUTIDOS RESULTA EM : ") + devidoJuros,
            QStringLiteral("SUBTRAINDO ") + comJuros + QStringLiteral(" DE ") + devidoJuros + QStringLiteral(" "),
            QStringLiteral("OBTEMOS : ") + diferenca};
}

} // namespace

// Fills the question with the plan's first and last accepted day; plan A asks for a day between 1
// and 15.
QString PlanoPoupanca::pergunta() const
{
    return QStringLiteral("DIGITE O DIA DE ANIVERSÁRIO DA POUPANÇA ENTRE  %1  E %2").arg(diaMinimo).arg(diaMaximo);
}

const QList<PlanoPoupanca>& PlanosPoupanca()
{
    // Built once, on the first call, by a lambda that initialises a function-local static. Later
    // calls return the same list, so pointers into it, such as those PlanoPoupancaDaLetra returns,
    // stay valid. Each entry follows the struct's field order: letter, page, component, title,
    // first and last day, month, year, default percentage, currency, balance caption, note and
    // calculation name.
    static const QList<PlanoPoupanca> p = [] {
        QList<PlanoPoupanca> l;
        l.append({"A", "Bresser", "Bresser", "Bresser", 1, 15, 6, 1987, 8.0794, "Cz$", "Saldo em Cruzados da Conta ",
                  nota("18,0208%", "18,6109%", "26,06%", "26,6903%", "8,0794%"), QStringLiteral("Bresser")});
        l.append({"B", QStringLiteral("Verão"), "Verao", QStringLiteral("Verão"), 1, 15, 1, 1989, 20.4628, "NCz$",
                  "Saldo em Cruzados Novos da Conta ", nota("22,3590%", "22,9708%", "42,72%", "43,4336%", "20,4628%"),
                  QStringLiteral("Verão")});
        // Plan C's note gets one extra line after the ones nota builds, naming the March 1990
        // balance it refers to.
        QStringList c = nota("85,2416%", "86,1678%", "84,32%", "85,2416%", "-0,9262%");
        c.append(QStringLiteral("SOBRE O SALDO DE MARÇO DE 1990"));
        l.append({"C", "Collor1(MAR-90)", "Collor1", "Collor 1 (Abr - 90)", 14, 28, 3, 1990, -0.9262, "NCz$",
                  "Saldo em Cruzados Novos da Conta ", c, QStringLiteral("Collor 1 (MAR-90)")});
        l.append({"D", "Collor1(ABR-90)", "Collor1_2", "Collor 1 (ABR - 90)", 1, 28, 4, 1990, 45.0240, "Cr$",
                  "Saldo em Cruzeiros da Conta ", nota("0%", "0,5000%", "44,80%", "45,5240%", "45,0240%"),
                  QStringLiteral("Collor 1 (ABR-90)")});
        l.append({"E", "Collor1(MAI-90)", "Collor1_3", "Collor 1 (MAI - 90)", 1, 28, 5, 1990, 2.5025, "Cr$",
                  "Saldo em Cruzeiros da Conta ", nota("5,38%", "5,9069%", "7,87%", "8,4094%", "2,5025%"),
                  QStringLiteral("Collor 1 (MAI-90)")});
        // Plan F spells out its note instead of using nota, because its first step is a rate
        // credited with the interest already included.
        l.append({"F", "Collor2", "Collor2", "Collor 2 ", 1, 28, 2, 1991, 14.9444, "Cr$", "Saldo em cruzeiros da Conta ",
                  {QStringLiteral("7,5350% CREDITADOS PELA TR, JÁ COM "), QStringLiteral("0,5% DE JUROS, NO ANIVERSÁRIO "),
                   QStringLiteral("DO DIA 1"), QStringLiteral("21,87% COM 0,5% DE JUROS "),
                   QStringLiteral("EMBUTIDOS RESULTA EM : 22,4794%"), QStringLiteral("SUBTRAINDO 7,5350% DE 22,4794% "),
                   QStringLiteral("OBTEMOS : 14,9444%")},
                  QStringLiteral("Collor 2")});
        return l;
    }();
    return p;
}

// Linear search in table order that returns the first plan whose letter matches exactly; an empty
// or unknown letter gives null.
const PlanoPoupanca* PlanoPoupancaDaLetra(const QString& letra)
{
    for (const PlanoPoupanca& p : PlanosPoupanca())
        if (p.letra == letra)
            return &p;
    return nullptr;
}

// Accepts only a valid date whose year and month are the plan's and whose day lies in the
// inclusive range. For example, plan A takes 01/06/1987 to 15/06/1987 and rejects 16/06/1987. An
// unknown letter or an invalid date gives false.
bool DataDoPlanoPoupanca(const QString& letra, const QDate& data)
{
    const PlanoPoupanca* p = PlanoPoupancaDaLetra(letra);
    return p && data.isValid() && data.year() == p->ano && data.month() == p->mes && data.day() >= p->diaMinimo
           && data.day() <= p->diaMaximo;
}

// Stops at the first row, in vector order, that fails the plan check, including one with an
// unknown letter, and returns its message. An empty vector, or one whose rows all pass, gives an
// empty string.
QString LinhaForaDoPlano(const std::vector<SaldoPoupanca>& saldos)
{
    for (const SaldoPoupanca& s : saldos)
        if (!DataDoPlanoPoupanca(s.tipoPlano, s.dataInicial))
            return MensagemDataForaDoPlano(s.tipoPlano, s.dataInicial);
    return QString();
}

QString MensagemDataForaDoPlano(const QString& letra, const QDate& data)
{
    const PlanoPoupanca* p = PlanoPoupancaDaLetra(letra);
    // An invalid date prints as "sem data" so the message still reads whole.
    const QString dia = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("sem data");
    // An unknown letter gets the message that names no plan. Otherwise the month is zero-padded to
    // two digits, so plan A reads "dia 1 a 15 de 06/1987".
    if (!p)
        return QStringLiteral("A linha de saldo de %1 não pertence a nenhum plano; exclua-a e insira-a novamente na "
                              "página do plano.")
            .arg(dia);
    return QStringLiteral("A data inicial %1 não é um dia de aniversário do plano %2 (dia %3 a %4 de %5/%6); exclua "
                          "a linha e insira-a novamente com o dia de aniversário.")
        .arg(dia, p->pagina)
        .arg(p->diaMinimo)
        .arg(p->diaMaximo)
        .arg(p->mes, 2, 10, QLatin1Char('0'))
        .arg(p->ano);
}


namespace {
using ld = long double;

// The date at which juros switches from TaxaJuros1 to TaxaJuros2.
const QDate kMudancaJuros(2003, 1, 1);

bool mesmoMes(const QDate& a, const QDate& b) { return a.year() == b.year() && a.month() == b.month(); }
} // namespace

QDate InicioCorrecaoPoupanca(const QDate& dataInicial) { return SomaUmMes(dataInicial); }

// Gives the same letter-to-currency pairing as the table's moeda field. Executa compares the
// result with the symbol in force when the correction starts.
QString MoedaDoPlanoPoupanca(const QString& tipoPlano)
{
    if (tipoPlano == QLatin1String("A"))
        return QStringLiteral("Cz$");
    if (tipoPlano == QLatin1String("B") || tipoPlano == QLatin1String("C"))
        return QStringLiteral("NCz$");
    if (tipoPlano == QLatin1String("D") || tipoPlano == QLatin1String("E") || tipoPlano == QLatin1String("F"))
        return QStringLiteral("Cr$");
    return {};
}

CorrecaoPoupanca::CorrecaoPoupanca(const EntradaPoupanca& entrada, const DadosPoupanca& dados)
    : m_e(entrada), m_d(dados), m_kit(entrada.politica, entrada.proRata)
{
    // Keeps pointers into dados.indices rather than copies, and m_d holds dados by reference, so
    // the data must not change, move or be destroyed while the engine lives. Days with an invalid
    // date are dropped.
    m_porData.reserve(dados.indices.size());
    for (const DiaPoupanca& d : dados.indices)
        if (d.data.isValid())
            m_porData.push_back(&d);
    // stable_sort keeps rows with the same date in their stored order, and lower_bound in
    // taxaDoDia lands on the first of them, so the earliest-stored row for a date is the one used.
    std::stable_sort(m_porData.begin(), m_porData.end(),
                     [](const DiaPoupanca* a, const DiaPoupanca* b) { return a->data < b->data; });
}

bool CorrecaoPoupanca::taxaDoDia(const QDate& d, double* taxa, bool* expurgo) const
{
    // Binary search over the sorted pointers. Only an exact date matches, so a day missing from
    // the index returns false and the caller skips that period's rate.
    auto it = std::lower_bound(m_porData.begin(), m_porData.end(), d,
                               [](const DiaPoupanca* x, const QDate& v) { return x->data < v; });
    if (it == m_porData.end() || (*it)->data != d)
        return false;
    const DiaPoupanca& dia = **it;
    // With purges included, any non-zero purge replaces the day's yield, but the mark needs a
    // positive purge: a purge of -0.5 gives taxa -0.5 and expurgo false. With purges excluded, the
    // yield is always used and the mark is off.
    const bool usaExpurgo = m_e.incluiExpurgos && dia.expurgo != 0;
    *taxa = usaExpurgo ? dia.expurgo : dia.valor;
    *expurgo = m_e.incluiExpurgos && dia.expurgo > 0;
    return true;
}

ResultadoPoupanca CorrecaoPoupanca::Executa()
{
    ResultadoPoupanca res;
    // The checks run in this order, and each failure returns at once: no rows, invalid final date,
    // final date out of range, a row's initial date out of range (rows with an invalid date pass
    // this check), then no index days.
    if (m_d.saldos.empty()) {
        res.situacao = SituacaoPoupanca::SemParcela;
        return res;
    }
    if (!m_e.dataFinal.isValid()) {
        res.situacao = SituacaoPoupanca::DataInvalida;
        return res;
    }
    // The day walk covers the supported dates only.
    if (!DataSuportada(m_e.dataFinal)) {
        res.situacao = SituacaoPoupanca::DataInvalida;
        res.mensagem = MensagemDataForaDaFaixa(m_e.dataFinal, QStringLiteral("Data final"));
        return res;
    }
    for (const SaldoPoupanca& s : m_d.saldos)
        if (s.dataInicial.isValid() && !DataSuportada(s.dataInicial)) {
            res.situacao = SituacaoPoupanca::DataInvalida;
            res.mensagem = MensagemDataForaDaFaixa(s.dataInicial, QStringLiteral("data de uma parcela"));
            return res;
        }
    // The last sorted index date is reported while the run goes on. The flag is raised only when
    // the final date falls in a later index month.
    if (!m_porData.empty()) {
        res.ultimoIndice = m_porData.back()->data;
        res.indiceDesatualizado = MesIndice(m_e.dataFinal) > MesIndice(res.ultimoIndice);
    } else {
        res.situacao = SituacaoPoupanca::SemIndices;
        return res;
    }

    Totalizadores& t = res.totais;
    ZeraTotalizadores(t, m_e.politica.zera);
    // NonoTotal takes the first row's balance, not a sum of the rows.
    t.NonoTotal = m_d.saldos.front().valor;
    const QDate T = m_e.dataFinal;

    for (const SaldoPoupanca& s : m_d.saldos) {
        RastroPoupanca r;
        r.saldo = s;
        ++t.ContadorParcelas;
        if (s.tipo == TipoParcela::Principal)
            t.TemPrincipal = true;
        else if (s.tipo == TipoParcela::Custas)
            t.TemCustas = true;
        else if (s.tipo == TipoParcela::Deducoes)
            t.TemDeducoes = true;
        // Each row starts one month after its own plan date (several plans may be run together).
        r.dataInicioCorrecao = InicioCorrecaoPoupanca(s.dataInicial);
        // Both symbols are looked up by date in the currency table. simboloAtual starts as the
        // correction symbol, and corrige or converte moves it through any later changes.
        r.simboloInicial = SimboloAntesDe(m_d.moedas, s.dataInicial);
        r.simboloCorrecao = SimboloAntesDe(m_d.moedas, r.dataInicioCorrecao);
        // The register asks each plan's balance in the plan's currency: the Verão balance, dated days before the
        // cruzado novo came in, is typed in NCz$. When the correction starts in that currency the balance is in it.
        if (const QString moedaPlano = MoedaDoPlanoPoupanca(s.tipoPlano);
            !moedaPlano.isEmpty() && moedaPlano == r.simboloCorrecao)
            r.simboloInicial = moedaPlano;
        r.simboloAtual = r.simboloCorrecao;
        r.valorInicial = s.baseCalc;
        // Correction needs a start strictly before the final date and the row's correction flag.
        // Any other row is only converted, which sets somenteConversao and keeps its C out of the
        // correction totals.
        r.noPrazo = r.dataInicioCorrecao < T;
        if (r.noPrazo && s.correcao)
            corrige(r);
        else
            converte(r);

        // Any other stored kind counts as principal here.
        double* valor = s.tipo == TipoParcela::Custas     ? &t.TotalCustas
                        : s.tipo == TipoParcela::Deducoes ? &t.TotalDeducoes
                                                          : &t.TotalPrincipal;
        double* correcao = s.tipo == TipoParcela::Custas     ? &t.TotalCorrecaoCustas
                           : s.tipo == TipoParcela::Deducoes ? &t.TotalCorrecaoDeducoes
                                                             : &t.TotalCorrecaoPrincipal;
        *valor = Guardado(Estendido(*valor) + r.V);
        if (!r.somenteConversao)
            *correcao = Guardado(Estendido(*correcao) + r.C);

        const ParametrosPoupanca& p = m_e.parametros;
        // Interest runs only for rows in term with the interest flag, and only when at least one
        // rate is non-zero. Principal and deduction rows feed their interest totals; a costs row
        // keeps J on its trace but adds to no interest total.
        if (r.noPrazo && s.juros && (p.TaxaJuros1 != 0 || p.TaxaJuros2 != 0)) {
            juros(r);
            if (s.tipo == TipoParcela::Principal)
                t.TotalJurosPrincipal = Guardado(Estendido(t.TotalJurosPrincipal) + r.J);
            else if (s.tipo == TipoParcela::Deducoes)
                t.TotalJurosDeducoes = Guardado(Estendido(t.TotalJurosDeducoes) + r.J);
        }
        // Overwritten on each row, so the result ends with the last row's final symbol.
        res.simboloAtual = r.simboloAtual;
        res.linhas.push_back(std::move(r));
    }
    res.resultados = FechaTotais(t, m_e);
    // A result that is not a finite number within the fields' range is never shown, stored or printed.
    const ResultadosPoupanca& f = res.resultados;
    bool valido = ResultadoValido(f.SubTotal1) && ResultadoValido(f.SubTotal2) && ResultadoValido(f.ValorMulta) &&
                  ResultadoValido(f.ValorHonorarios) && ResultadoValido(f.ValorHonorariosSentenca) &&
                  ResultadoValido(f.TotalGeral);
    for (const RastroPoupanca& l : res.linhas)
        valido = valido && ResultadoValido(l.V) && ResultadoValido(l.C) && ResultadoValido(l.J);
    if (!valido) {
        // Returning a new result, rather than clearing res, drops every row and total at once when
        // any value fails.
        ResultadoPoupanca parado;
        parado.situacao = SituacaoPoupanca::ResultadoInvalido;
        parado.mensagem = MensagemResultadoForaDoLimite();
        return parado;
    }
    return res;
}

// Walks the changes in date order and applies each one dated on or after the correction start and
// before the final date, logging a step for each. A zero divisor counts as 1. For example, 5000
// through a change with divisor 1000 becomes 5. C stays 0 because no index is applied.
void CorrecaoPoupanca::converte(RastroPoupanca& r)
{
    r.somenteConversao = true;
    const QDate S = r.dataInicioCorrecao;
    const QDate T = m_e.dataFinal;
    double V = r.saldo.baseCalc;
    QString simbolo = r.simboloCorrecao;
    for (const MudancaMoeda& m : m_d.moedas) {
        if (m.data < S)
            continue;
        if (m.data >= T)
            break;
        V = Corta(Guardado(Estendido(V) / (m.divisor ? m.divisor : 1)));
        PassoPoupanca passo;
        passo.tipo = PassoPoupanca::Tipo::MudancaMoeda;
        passo.data = m.data;
        passo.acumulado = V;
        passo.simboloAnterior = simbolo;
        passo.simboloNovo = m.simbolo;
        passo.divisor = m.divisor;
        r.passos.push_back(passo);
        simbolo = m.simbolo;
    }
    r.V = V;
    r.C = 0;
    r.simboloAtual = simbolo;
}

void CorrecaoPoupanca::corrige(RastroPoupanca& r)
{
    r.somenteConversao = false;
    const QDate S = r.dataInicioCorrecao;
    const QDate T = m_e.dataFinal;
    double V = r.saldo.baseCalc;
    double C = 0;
    QString simbolo = r.simboloCorrecao;

    // Skips changes dated before S, so proxima points at the first change on or after the start;
    // all later lookups advance from there.
    size_t proxima = 0;
    while (proxima < m_d.moedas.size() && m_d.moedas[proxima].data < S)
        ++proxima;
    // After the last change there is none to reach, whatever the date.
    auto haMudancaAntes = [&](const QDate& d) { return proxima < m_d.moedas.size() && d > m_d.moedas[proxima].data; };
    auto divisor = [&] {
        const int d = m_d.moedas[proxima].divisor;
        return d ? d : 1;
    };

    double taxa = 0;
    bool expurgo = false;

    // When start and final date share a month, one step replaces the monthly walk. Either
    // closed-month option applies the full month's rate; otherwise the rate is prorated by S-to-T
    // days over the days of T's month. For example, S 10/03, T 25/03, V 1000, rate 0.62 and a
    // 31-day month give C = 15·1000·0.62/3100 = 3.00, printed as 0.30 %.
    if (mesmoMes(S, T)) {
        if (taxaDoDia(S, &taxa, &expurgo)) {
            const bool fechado = m_e.mesFechadoInicial || m_e.mesFechadoFinal;
            double percentual = taxa;
            if (fechado) {
                C = Guardado(Estendido(V) * taxa / 100.0L);
            } else {
                const ld dias = Estendido(S.daysTo(T));
                C = Guardado(dias * V * taxa / (Estendido(DiasDoMes(T)) * 100.0L));
                percentual = Guardado(Estendido(taxa) * dias / DiasDoMes(T));
            }
            C = Arredonda(C);
            PassoPoupanca passo;
            passo.data = T;
            passo.inicioPeriodo = S;
            passo.percentual = percentual;
            passo.marcaExpurgo = expurgo;
            passo.mesUnico = true;
            passo.valor = C;
            passo.acumulado = Guardado(Estendido(V) + C);
            r.passos.push_back(passo);
        }
        // Only the next change dated before T is applied in this branch, even if more follow.
        if (haMudancaAntes(T)) {
            // Applied without a line of its own; the amounts are in the new currency from here on.
            const int d = divisor();
            V = Corta(Guardado(Estendido(V) / d));
            C = Corta(Guardado(Estendido(C) / d));
            simbolo = m_d.moedas[proxima].simbolo;
        }
        r.V = V;
        r.C = C;
        r.simboloAtual = simbolo;
        return;
    }

    // With a closed final month, the walk runs one month past the final date, so the final month
    // counts whole.
    const QDate E = m_e.mesFechadoFinal ? SomaUmMes(T) : T;

    // The first period always counts whole.
    double composto = V;   // the base compounded by the printed rates (what the statement shows)
    QDate q = SomaUmMes(S);
    // The first period applies S's rate to V in full. C is the correction, kept through Arredonda
    // at each step. composto compounds the base by the printed percentages for the Valor column,
    // so the two can drift apart by rounding.
    if (taxaDoDia(S, &taxa, &expurgo)) {
        C = Arredonda(Guardado(Estendido(V) * taxa / 100.0L));
        composto = Guardado(Estendido(V) + Estendido(V) * taxa / 100.0L);
        PassoPoupanca passo;
        passo.data = q;
        passo.inicioPeriodo = S;
        passo.percentual = taxa;
        passo.marcaExpurgo = expurgo;
        passo.valor = composto;
        passo.acumulado = Guardado(Estendido(V) + C);
        r.passos.push_back(passo);
    }

    // Each pass covers the period starting at p and applies p's rate to V + C, so the balance
    // compounds. For example, V 1000 at 0.5% twice gives C = 5, then 5 + 1005·0.005 = 10.025
    // before Arredonda. A day with no index adds no step and leaves C unchanged, but the currency
    // check still runs.
    while (q < E) {
        const QDate p = q;
        q = SomaUmMes(p);
        if (taxaDoDia(p, &taxa, &expurgo)) {
            double percentual = taxa;
            // When q passes E, this is the last period: the rate is scaled by the days from one
            // month before q to E over the days of p's month. q is then set to E, so the loop ends
            // and the line is dated E.
            if (q > E) {
                // The last, partial period: its days over the days of its first month.
                const ld dias = Estendido(SubtraiUmMes(q).daysTo(E));
                C = Guardado(Estendido(C)
                                        + dias * (Estendido(C) + V) * taxa / (Estendido(DiasDoMes(p)) * 100.0L));
                percentual = Guardado(Estendido(taxa) * dias / DiasDoMes(p));
                q = E;
            } else {
                C = Guardado(Estendido(C) + (Estendido(C) + V) * taxa / 100.0L);
            }
            C = Arredonda(C);
            composto = Guardado(Estendido(composto) + Estendido(composto) * percentual / 100.0L);
            PassoPoupanca passo;
            passo.data = q;
            passo.inicioPeriodo = p;
            passo.percentual = percentual;
            passo.marcaExpurgo = expurgo;
            passo.valor = composto;
            passo.acumulado = Guardado(Estendido(V) + C);
            r.passos.push_back(passo);
        }
        // At most one change after each period.
        if (haMudancaAntes(q)) {
            // V, C and composto are divided by the same divisor and passed through Corta. proxima
            // then advances, so the next check looks at the following change. A change is applied
            // only when its date is strictly before q.
            const int d = divisor();
            V = Corta(Guardado(Estendido(V) / d));
            C = Corta(Guardado(Estendido(C) / d));
            composto = Corta(Guardado(Estendido(composto) / d));
            PassoPoupanca passo;
            passo.tipo = PassoPoupanca::Tipo::MudancaMoeda;
            passo.data = m_d.moedas[proxima].data;
            passo.acumulado = Guardado(Estendido(V) + C);
            passo.simboloAnterior = simbolo;
            passo.simboloNovo = m_d.moedas[proxima].simbolo;
            passo.divisor = d;
            r.passos.push_back(passo);
            simbolo = passo.simboloNovo;
            ++proxima;
        }
    }
    r.V = V;
    r.C = C;
    r.simboloAtual = simbolo;
}

void CorrecaoPoupanca::juros(RastroPoupanca& r)
{
    // temJuros is set before the date check, so the row counts as having interest even when J
    // stays 0.
    r.temJuros = true;
    r.J = 0;
    const QDate D = r.saldo.dataJuros;
    if (!D.isValid())
        return;   // a row without an interest date bears no interest
    const QDate T = m_e.dataFinal;
    const ParametrosPoupanca& p = m_e.parametros;
    // Interest falls on the corrected balance V + C, which is already in the row's final currency.
    const ld B = Estendido(r.V) + r.C;
    // The number of periods comes from the kit, in years or months according to the rate unit,
    // with the pro-rata setting given at construction.
    auto n = [this](const QDate& a, const QDate& b) {
        return m_e.unidadeTaxa == UnidadeTaxa::Ano ? m_kit.AnosProRata(a, b) : m_kit.MesesProRata(a, b);
    };
    // Compound interest is ((1 + rate/100)^n − 1)·B and simple interest is n·rate/100·B. For B
    // 1000, rate 1 and 12 months, simple gives 120.00 and compound gives about 126.83.
    auto termo = [&](double taxa, const QDate& a, const QDate& b) -> ld {
        const ld periodos = n(a, b);
        if (m_e.jurosCompostos)
            return (ExtendedPower(1.0L + Estendido(taxa) / 100.0L, periodos) - 1.0L) * B;
        return periodos * taxa / 100.0L * B;
    };
    ld J;
    // If the rates are equal, or the final date is not after the switch, the first rate covers the
    // whole span. Otherwise an interest date before the switch splits the span at it, and a later
    // interest date uses only the second rate.
    if (p.TaxaJuros1 == p.TaxaJuros2 || T <= kMudancaJuros)
        J = termo(p.TaxaJuros1, D, T);
    else if (D < kMudancaJuros)
        J = termo(p.TaxaJuros1, D, kMudancaJuros) + termo(p.TaxaJuros2, kMudancaJuros, T);
    else
        J = termo(p.TaxaJuros2, D, T);
    r.J = Arredonda(Guardado(J));
}

ResultadosPoupanca CorrecaoPoupanca::FechaTotais(Totalizadores& t, const EntradaPoupanca& e)
{
    const ParametrosPoupanca& p = e.parametros;
    // FechaSubtotais gives the subtotals, fine and fees. The 475-J option then replaces the fine
    // with a percentage of SubTotal1 plus fees: 1000 + 100 at 10% gives 110. Sentence fees use the
    // same base.
    const SubtotaisCalculo s =
        FechaSubtotais(t, p.PercMulta, p.ValorFixoHonorarios, p.PercHonorarios, e.honorariosComMulta);
    ResultadosPoupanca r;
    r.SubTotal1 = s.SubTotal1;
    r.SubTotal2 = s.SubTotal2;
    r.ValorMulta = s.ValorMulta;
    r.ValorHonorarios = s.ValorHonorarios;
    if (e.multa475J)
        r.ValorMulta = Guardado((Estendido(r.SubTotal1) + r.ValorHonorarios) * p.PercMulta / 100.0L);
    r.ValorHonorariosSentenca =
        Guardado((Estendido(r.SubTotal1) + r.ValorHonorarios) * p.PercHonorariosSentenca / 100.0L);
    // The grand total adds SubTotal2, fees, fine, both other amounts and sentence fees; each other
    // amount enters with its own sign.
    r.TotalGeral = Guardado(Estendido(r.SubTotal2) + r.ValorHonorarios + r.ValorMulta + p.ValorOutros1
                                       + p.ValorOutros2 + r.ValorHonorariosSentenca);
    return r;
}

} // namespace quintara
