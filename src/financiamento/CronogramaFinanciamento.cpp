#include "CronogramaFinanciamento.h"

#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "core/Texto.h"

#include <cmath>
#include <stdexcept>

namespace quintara {

QString TextoSistema(SistemaFin s)
{
    switch (s) {
    case SistemaFin::Price: return QStringLiteral("Price");
    case SistemaFin::SAC: return QStringLiteral("SAC");
    case SistemaFin::Gauss: return QStringLiteral("GAUSS");
    case SistemaFin::Nenhum: break;
    }
    return QString();
}

QString TipoSistemaDe(SistemaFin s) { return TextoSistema(s).toUpper(); }

SistemaFin SistemaDeTipo(const QString& t)
{
    const QString u = t.trimmed().toUpper();
    if (u == QLatin1String("PRICE"))
        return SistemaFin::Price;
    if (u == QLatin1String("SAC"))
        return SistemaFin::SAC;
    if (u == QLatin1String("GAUSS"))
        return SistemaFin::Gauss;
    return SistemaFin::Nenhum;
}

QString TextoCarencia(TipoCarencia c)
{
    switch (c) {
    case TipoCarencia::SemCarencia: return QStringLiteral("Sem Carência");
    case TipoCarencia::ComPgtoJuros: return QStringLiteral("Com Carencia e Pgto de Juros");
    case TipoCarencia::ComCapitalizacao: return QStringLiteral("Com Carencia e Captalização de Juros");
    }
    return QString();
}

QString MensagemSemDataFinanciamento()
{
    return QStringLiteral("Informe a Data Financiamento do contrato !!");
}

namespace {

const QString kDivisaoPorZero = QStringLiteral("Divisão por zero: informe um número de períodos maior que zero.");

// (1 + i)^j for j = 0..n, by one product per month: every balance and the total factor (1 + i)^n come from the
// same products, so the balances fall steadily to the last one.
QVector<long double> potencias(long double i, int n)
{
    QVector<long double> q(n + 1);
    q[0] = 1;
    for (int j = 1; j <= n; ++j)
        q[j] = q[j - 1] * (1 + i);
    return q;
}

// The Price instalment of `base` over n periods at the monthly fraction i, unrounded: base * i * C / (C - 1).
long double prestacaoExata(long double base, int n, long double i, long double C)
{
    return i == 0 ? base / n : base * i * C / (C - 1);
}

} // namespace

std::optional<double> PrestacaoPrice(double valor, int n, double taxaPercent)
{
    // The same rate as the interest column: an instalment at a rate cut to 0,01 % leaves the loan unpaid (or
    // overpaid) when the rate has more decimals.
    if (n <= 0)
        return std::nullopt;
    const long double i = static_cast<long double>(taxaPercent) / 100.0L;
    return Arredonda(Guardado(prestacaoExata(Arredonda(valor), n, i, potencias(i, n)[n])));
}

QString MensagemNaoCabeEmCentavos(int linhasAbaixo, int n)
{
    return QStringLiteral("Este contrato não pode ser representado em centavos: a amortização fica abaixo de "
                          "R$ 0,01 em %1 das %2 parcelas. Confira o valor financiado, a taxa de juros e o número "
                          "de períodos !!")
        .arg(linhasAbaixo)
        .arg(n);
}

QString MensagemJurosNaoCabemEmCentavos(int linhasAbaixo, int n)
{
    return QStringLiteral("Este contrato não pode ser representado em centavos: os juros ficam abaixo de R$ 0,01 em "
                          "%1 das %2 parcelas. Confira o valor financiado, a taxa de juros e o número de períodos !!")
        .arg(linhasAbaixo)
        .arg(n);
}

QString MensagemPrestacaoNaoCabeEmCentavos(int n, double prestacao, double valor)
{
    return QStringLiteral("Este contrato não pode ser representado em centavos: %1 prestações de R$ %2 não pagam o "
                          "valor financiado de R$ %3. Confira o valor financiado, a taxa de juros e o número de "
                          "períodos !!")
        .arg(n)
        .arg(FormatFloat(kMascaraReais, prestacao), FormatFloat(kMascaraReais, valor));
}

namespace {

// The rows common to every system: row 0, the dates, the row count and which rows are grace rows.
struct Esqueleto {
    int totalLinhas = 0;
    int ultimaCarencia = 0;   // grace rows are 1..ultimaCarencia
};

Esqueleto esqueleto(const ParametrosFin& p)
{
    Esqueleto e;
    const int g = p.MesesCarencia;
    if (g <= 0 || p.carencia == TipoCarencia::SemCarencia) {
        e.totalLinhas = p.NumeroPeriodos + 1;
        e.ultimaCarencia = 0;
    } else {
        e.totalLinhas = g + p.NumeroPeriodos;
        e.ultimaCarencia = g - 1;
    }
    return e;
}

// The schedule's amounts are whole cents, added and subtracted as integers: what the statement prints is what was
// computed, so every row cross-foots and every column sums to its total.
double reais(long long centavos) { return static_cast<double>(centavos) / 100.0; }

// A computed amount taken to cents (Arredonda's rule), or false when it is no amount a currency field holds.
bool emCentavos(long double valor, long long& centavos)
{
    const double v = Guardado(valor);
    if (!ResultadoValido(v))
        return false;
    centavos = Centavos(v);
    return true;
}

// The interest of a month on a balance in cents, rounded to cents.
long long jurosDoMes(long long saldo, double taxaPercent)
{
    return Centavos(Guardado(Estendido(reais(saldo)) * taxaPercent / 100.0L));
}

LinhaFin linhaZero(const ParametrosFin& p, long long saldo)
{
    LinhaFin l;
    l.mes = 0;
    l.data = p.DataInicial;
    l.SaldoDevedor = reais(saldo);
    return l;
}

ResultadoFin recusado(const QString& erro)
{
    ResultadoFin r;
    r.erro = erro;
    return r;
}

// Price and SAC, in cents. Grace rows step from the balance before them: with the interest paid the instalment is
// the interest; with the interest added to the balance nothing is paid and the row amortizes minus the interest, so
// that it cross-foots and the amortization column still sums to the amount financed. The n payment rows never
// carry a rounded balance forward: each balance is the closed form of the system over the balance the payments
// start from (Price: B * (C - (1+i)^j) / (C - 1); SAC: B * (n - j) / n), rounded to cents, and the amortization
// is the difference of two printed balances, so the last balance is exactly zero. Price: the instalment is the
// annuity rounded to cents, the same in every row, and the interest is the instalment less the amortization
// (within a cent of the balance times the rate: a recursion on the rounded interest instead would carry the
// instalment's rounding forward, R$ 1.993,14 left unpaid after 360 months at 3 %). SAC: the interest is the
// balance times the rate rounded to cents, and the instalment is amortization plus interest.
ResultadoFin percorre(const ParametrosFin& p, bool price)
{
    ResultadoFin r;
    const Esqueleto e = esqueleto(p);
    const int n = p.NumeroPeriodos;
    if (e.totalLinhas <= 0)
        return r;
    long long S = 0;
    if (!emCentavos(p.ValorFinanciado, S))
        return recusado(MensagemResultadoInvalido());
    r.linhas.reserve(e.totalLinhas);
    r.linhas.append(linhaZero(p, S));
    const long double i = static_cast<long double>(p.TaxaJuros1) / 100.0L;
    QDate data = p.DataInicial;
    auto proximaData = [&] {
        data = AddCalendarMonths(data, 1);
        return data;
    };
    for (int k = 1; k <= e.ultimaCarencia && k < e.totalLinhas; ++k) {
        LinhaFin l;
        l.mes = k;
        l.data = proximaData();
        const long long J = jurosDoMes(S, p.TaxaJuros1);
        if (p.carencia == TipoCarencia::ComPgtoJuros) {
            l.Prestacao = reais(J);
            l.Amortizacao = 0;
        } else {
            l.Prestacao = 0;
            l.Amortizacao = reais(-J);
            S += J;
            if (!ResultadoValido(reais(S)))
                return recusado(MensagemResultadoInvalido());
        }
        l.Juros = reais(J);
        l.SaldoDevedor = reais(S);
        r.linhas.append(l);
    }
    const int pagamentos = e.totalLinhas - 1 - e.ultimaCarencia;
    if (pagamentos <= 0)
        return r;
    if (n <= 0)
        return recusado(kDivisaoPorZero);
    const long double base = Estendido(reais(S));
    const QVector<long double> q = price ? potencias(i, n) : QVector<long double>();
    const long double C = price ? q[n] : 1;
    auto saldoExato = [&](int j) -> long double {
        if (j >= n)
            return 0;
        if (!price || i == 0)
            return base * (n - j) / n;
        return base * (C - q[j]) / (C - 1);
    };
    long long prestacao = 0;
    if (price && !emCentavos(prestacaoExata(base, n, i, C), prestacao))
        return recusado(MensagemResultadoInvalido());
    // At a positive rate n instalments in cents that do not even repay the amount would print negative interest.
    if (price && i > 0 && prestacao * n < S)
        return recusado(MensagemPrestacaoNaoCabeEmCentavos(n, reais(prestacao), reais(S)));
    long long anterior = S;
    long double anteriorExato = base;
    int abaixoDeUmCentavo = 0;
    int jurosAbaixoDeUmCentavo = 0;
    for (int j = 1; j <= n; ++j) {
        LinhaFin l;
        l.mes = e.ultimaCarencia + j;
        l.data = proximaData();
        const long double exato = saldoExato(j);
        long long atual = 0;
        if (!emCentavos(exato, atual))
            return recusado(MensagemResultadoInvalido());
        // Counted on the exact amortization: a contract is refused for what it is, not for how it rounds.
        if (fabsl(anteriorExato - exato) < 0.01L)
            ++abaixoDeUmCentavo;
        if (price && i > 0 && anteriorExato * i < 0.01L)
            ++jurosAbaixoDeUmCentavo;
        long long amortizacao = anterior - atual;
        long long juros;
        long long paga;
        if (price) {
            // At no interest the instalment is the amortization: B / n, within a cent in every row.
            paga = i == 0 ? amortizacao : prestacao;
            // Where a month's interest is below a cent or so (a tiny balance or rate), the rounded balances may
            // amortize a cent more than the instalment: the row pays no interest and amortizes the instalment, and
            // the cent stays in the balance for the next rows; only the last row may then pay the cents left.
            if (i > 0 && amortizacao > paga) {
                if (j < n) {
                    amortizacao = paga;
                    atual = anterior - amortizacao;
                } else {
                    paga = amortizacao;
                }
            }
            juros = paga - amortizacao;
        } else {
            juros = jurosDoMes(anterior, p.TaxaJuros1);
            paga = amortizacao + juros;
        }
        l.Amortizacao = reais(amortizacao);
        l.Juros = reais(juros);
        l.Prestacao = reais(paga);
        l.SaldoDevedor = reais(atual);
        r.linhas.append(l);
        anterior = atual;
        anteriorExato = exato;
    }
    // A schedule whose amortization shows as 0,00 month after month cannot be signed: the cents printed would
    // not repay the loan.
    if (2 * abaixoDeUmCentavo > n)
        return recusado(MensagemNaoCabeEmCentavos(abaixoDeUmCentavo, n));
    // Nor can an equal instalment carry interest that shows as 0,00 month after month: its cents would pile up on
    // the last instalment.
    if (2 * jurosAbaixoDeUmCentavo > n)
        return recusado(MensagemJurosNaoCabemEmCentavos(jurosAbaixoDeUmCentavo, n));
    return r;
}

} // namespace

ResultadoFin CalculaPrice(const ParametrosFin& p)
{
    if (p.NumeroPeriodos == 0)
        return recusado(kDivisaoPorZero);   // the instalment's factor sum is zero
    return percorre(p, true);
}

ResultadoFin CalculaSAC(const ParametrosFin& p) { return percorre(p, false); }

// Gauss, in cents: the instalment is VF times the factor, rounded to cents, the same in every row; the interest
// (n instalments less the amount financed) is spread by the sum of the digits, each row's share being the
// difference of two cumulative shares rounded to cents, so the shares add up to the total; the amortization is
// the instalment less the interest, and the balance closes at exactly zero however long the term.
ResultadoFin CalculaGAUSS(const ParametrosFin& p)
{
    ResultadoFin r;
    const int n = p.NumeroPeriodos;
    if (n == 0)
        return recusado(kDivisaoPorZero);
    const long double i = (Estendido(QuatroCasas(p.TaxaJuros1)) + QuatroCasas(p.Inflacao)) / 100.0L;
    const long double indice = (1 + i * n) / (n * (1 + i * (n - 1) / 2));
    r.IndicePrestacao = static_cast<double>(indice);
    if (n < 0)
        return r;
    long long S = 0;
    long long P = 0;
    if (!emCentavos(p.ValorFinanciado, S) || !std::isfinite(*r.IndicePrestacao) ||
        !emCentavos(Estendido(reais(S)) * indice, P) || !ResultadoValido(reais(P) * static_cast<double>(n))) {
        r.erro = MensagemResultadoInvalido();
        return r;
    }
    const long long totalJuros = P * n - S;
    if (i > 0 && totalJuros < 0) {
        r.erro = MensagemPrestacaoNaoCabeEmCentavos(n, reais(P), reais(S));
        return r;
    }
    // Sum of the digits of the first k rows over the sum of all n: k (2n - k + 1) / (n (n + 1)).
    const long double somaDigitos = static_cast<long double>(n) * (n + 1);
    long long jurosAteAqui = 0;
    r.linhas.append(linhaZero(p, S));
    QDate data = p.DataInicial;
    for (int k = 1; k <= n; ++k) {
        LinhaFin l;
        l.mes = k;
        data = AddCalendarMonths(data, 1);
        l.data = data;
        long long acumulado = totalJuros;
        if (k < n && !emCentavos(Estendido(reais(totalJuros)) * k * (2.0L * n - k + 1) / somaDigitos, acumulado)) {
            r.linhas.clear();
            r.erro = MensagemResultadoInvalido();
            return r;
        }
        const long long juros = acumulado - jurosAteAqui;
        jurosAteAqui = acumulado;
        l.Prestacao = reais(P);
        l.Juros = reais(juros);
        l.Amortizacao = reais(P - juros);
        S -= P - juros;
        l.SaldoDevedor = reais(S);
        r.linhas.append(l);
    }
    return r;
}

namespace {
// A schedule is shown, stored, exported or printed only when every value is a finite number and every date lies
// within the supported dates: an overflowing rate or term stops the run with a message instead.
QString confereCronograma(const QVector<LinhaFin>& linhas, const std::optional<double>& indice)
{
    if (indice && !std::isfinite(*indice))
        return MensagemResultadoInvalido();
    for (const LinhaFin& l : linhas) {
        if (!std::isfinite(l.SaldoDevedor) || !std::isfinite(l.Prestacao) || !std::isfinite(l.Amortizacao) ||
            !std::isfinite(l.Juros))
            return MensagemResultadoInvalido();
        if (l.data.isValid() && !DataSuportada(l.data))
            return MensagemDataForaDaFaixa(l.data, QStringLiteral("vencimento de uma parcela"));
        // A debt that turns into a credit half-way is no schedule an expert signs (a negative rate can do it).
        if (l.SaldoDevedor < 0)
            return MensagemSaldoNegativo(l.mes, l.SaldoDevedor);
    }
    return {};
}
} // namespace

QString MensagemResultadoInvalido() { return MensagemResultadoForaDoLimite(); }

QString MensagemSaldoNegativo(int mes, double saldo)
{
    return QStringLiteral("O saldo devedor ficaria negativo no mês %1 (R$ %2): o cronograma não fecha com estes "
                          "valores. Confira a taxa de juros e o número de períodos !!")
        .arg(mes)
        .arg(FormatFloat(kMascaraReais, saldo));
}

QString MensagemValorFinanciadoFin()
{
    return QStringLiteral("Informe o Vlr. Financiado do contrato (maior que zero) !!");
}

ResultadoFin CalculaFinanciamento(const ParametrosFin& p)
{
    ResultadoFin r;
    if (p.sistema != SistemaFin::Nenhum && !p.DataInicial.isValid()) {
        r.erro = MensagemSemDataFinanciamento();
        return r;
    }
    if (p.DataInicial.isValid() && !DataSuportada(p.DataInicial)) {
        r.erro = MensagemDataForaDaFaixa(p.DataInicial, QStringLiteral("data inicial"));
        return r;
    }
    if (p.sistema != SistemaFin::Nenhum && !(p.ValorFinanciado > 0)) {
        r.erro = MensagemValorFinanciadoFin();
        return r;
    }
    switch (p.sistema) {
    case SistemaFin::Price: r = CalculaPrice(p); break;
    case SistemaFin::SAC: r = CalculaSAC(p); break;
    case SistemaFin::Gauss: r = CalculaGAUSS(p); break;
    case SistemaFin::Nenhum: r.erro = QStringLiteral("Informe o Sistema de calculo !!!"); return r;
    }
    if (r.erro.isEmpty())
        if (const QString m = confereCronograma(r.linhas, r.IndicePrestacao); !m.isEmpty()) {
            r.erro = m;
            r.linhas.clear();
        }
    return r;
}

// ---- leasing -----------------------------------------------------------------------------------------------

long double AnnuityPayment(long double r, long double n, long double pv, long double fv, MomentoPagamento quando)
{
    if (!(r > -1.0L))
        throw std::invalid_argument("Invalid argument to financial function Payment");
    long double C;
    long double F;
    if (r == 0) {
        C = 1;
        F = n;
    } else if (fabsl(r) < 0.000061L) {
        C = expl(n * log1pl(r));
        F = n * (1 + r * (n - 1) / 2);
    } else {
        C = ExtendedPower(1 + r, n);
        F = (C - 1) / r;
    }
    if (quando == MomentoPagamento::InicioDoPeriodo)
        F = F * (1 + r);
    if (C > 1e16L)
        return quando == MomentoPagamento::InicioDoPeriodo ? -pv * r / (1 + r) : -pv * r;
    return (-pv * C - fv) / F;
}

QStringList PeriodosPagamento()
{
    return {QStringLiteral("Mensal"), QStringLiteral("Trimestral"), QStringLiteral("Semestral"), QStringLiteral("Anual")};
}

int DiasDoPeriodo(const QString& periodo)
{
    if (periodo == QLatin1String("Trimestral"))
        return 90;
    if (periodo == QLatin1String("Semestral"))
        return 180;
    if (periodo == QLatin1String("Anual"))
        return 360;
    return 30;
}

QString MensagemValorDoBemLeasing()
{
    return QStringLiteral("Informe o Valor do Bem (maior que zero) antes de gerar as parcelas !!");
}

QString MensagemFinanciadoLeasing(long double financiado)
{
    return QStringLiteral("O Valor Financiado (Valor do Bem menos Valor VRG a Vista) deve ser maior que zero; com "
                          "estes valores ficaria R$ %1. Confira o Valor VRG a Vista !!")
        .arg(FormatFloat(kMascaraReais, static_cast<double>(financiado)));
}

QString MensagemParcelaLeasing(double jurosParcela, double parcela, long double contraPrestacao)
{
    return QStringLiteral("Com \"Juros da Parcela\" de %1 % a parcela seria de R$ %2 e a contraprestação mensal "
                          "de R$ %3: informe uma taxa que dê parcela e contraprestação positivas !!")
        .arg(FormatFloat(QStringLiteral("##0.00##"), jurosParcela), FormatFloat(kMascaraReais, parcela),
             FormatFloat(kMascaraReais, static_cast<double>(contraPrestacao)));
}

bool QuantidadeParcelasValida(int qtd) { return qtd >= MinParcelasLeasing && qtd <= MaxParcelasLeasing; }

QString MensagemQuantidadeParcelas()
{
    return QStringLiteral("Informe a Quantidade de Parcelas (de %1 a %2) !!").arg(MinParcelasLeasing).arg(MaxParcelasLeasing);
}

namespace {

// An amount a currency field holds: finite and within the range the Dataset checks before a write.
bool cabeNoCampo(double v) { return ResultadoValido(v); }

} // namespace

ResultadoLeasing GeraParcelasLeasing(const ContratoLeasing& c)
{
    ResultadoLeasing r;
    const int N = c.QtdParcelas;
    if (!QuantidadeParcelasValida(N)) {
        // Nothing is deleted or written: the contract keeps the schedule it has.
        r.erro = MensagemQuantidadeParcelas();
        return r;
    }
    if (!c.DataContrato.isValid()) {
        r.erro = QStringLiteral("Informe a Data do Contrato !!");
        return r;
    }
    if (!DataSuportada(c.DataContrato)) {
        r.erro = MensagemDataForaDaFaixa(c.DataContrato, QStringLiteral("Data do Contrato"));
        return r;
    }
    // The annuity and the compounding need 1 + rate > 0.
    if (!(c.JurosParcela > -100.0)) {
        r.erro = QStringLiteral("\"Juros da Parcela\" deve ser maior que -100 !!");
        return r;
    }
    if (!(c.JurosApropriar > -100.0)) {
        r.erro = QStringLiteral("\"Juros a Apropriar\" deve ser maior que -100 !!");
        return r;
    }
    // A contract whose financed balance is not positive has nothing to pay off: its "instalments" would be refunds.
    if (!(c.ValordoBem > 0)) {
        r.erro = MensagemValorDoBemLeasing();
        return r;
    }
    if (const long double financiado = static_cast<long double>(c.ValordoBem) - c.ValorVRGVista; !(financiado > 0)) {
        r.erro = MensagemFinanciadoLeasing(financiado);
        return r;
    }
    if (const long double saldo = static_cast<long double>(c.ValordoBem) + c.TarifaFinanciada - c.ValorVRGVista;
        !(saldo > 0)) {
        r.erro = QStringLiteral("O saldo a financiar (Valor do Bem mais Tarifa Financiada menos Valor VRG a Vista) "
                                "deve ser maior que zero; com estes valores ficaria R$ %1. Confira a Tarifa "
                                "Financiada !!")
                     .arg(FormatFloat(kMascaraReais, static_cast<double>(saldo)));
        return r;
    }
    const int dias = c.Dias > 0 ? c.Dias : 30;

    const QString excede = QStringLiteral("Os valores calculados excedem o limite que o programa guarda: confira as "
                                          "taxas e os valores do contrato !!");
    // Every amount in whole cents, added and subtracted as integers: the printed schedule is the stored one, each
    // balance is the one before it less the instalment plus the interest, and the report's sums are exact.
    long long financiado = 0, vrgMensal = 0, vrgVista = 0, PV = 0;
    if (!emCentavos(Estendido(c.ValordoBem) - c.ValorVRGVista, financiado) ||
        !emCentavos(Estendido(c.ValorVRGVista), vrgVista) ||
        !emCentavos(Estendido(c.ValordoBem) + c.TarifaFinanciada - c.ValorVRGVista, PV) ||
        !emCentavos(Estendido(reais(financiado)) / N, vrgMensal)) {
        r.erro = excede;
        return r;
    }
    // CalculaValores.
    r.ValorFinanciado = reais(financiado);
    r.VRGMensal = reais(vrgMensal);
    r.ContraPrestacaoMensal = c.ContraPrestacaoMensal;
    r.ValorParcelaMensal = Arredonda(Guardado(Estendido(r.VRGMensal) + c.ContraPrestacaoMensal));

    const long double a = static_cast<long double>(c.JurosApropriar) / 100.0L;
    const long double rp = static_cast<long double>(c.JurosParcela) / 100.0L;
    auto G = [&](long long S, const QDate& d1, const QDate& d2) {
        const long double periodos = static_cast<long double>(d1.daysTo(d2)) / dias;
        return Estendido(reais(S)) * (ExtendedPower(1 + a, periodos) - 1);
    };

    LinhaLeasing entrada;
    entrada.DataInicial = c.DataContrato;
    entrada.Historico = QStringLiteral("ENTRADA");
    entrada.Valor = reais(vrgVista);
    entrada.JurosApropriar = 0;
    entrada.Saldo = reais(PV);
    entrada.Correcao = QStringLiteral("S");
    entrada.Juros = QStringLiteral("S");
    r.linhas.append(entrada);
    long long saldo = PV;
    long long sUltimo = PV;
    QDate dUltimo = c.DataContrato;
    // The interest appropriated at the last month end, as computed: a payment row appropriates the rest of its
    // period, each row its own stretch of days rounded to cents.
    long double jurosFimDeMesExato = 0;

    // The month-end row after a row dated d: the interest from d to the month's end on the balance, appropriated.
    auto fimDeMes = [&](const QDate& d) {
        LinhaLeasing l;
        l.DataInicial = UltimoDiaDoMes(d);
        l.Valor = 0;
        long long jurosFimDeMes = 0;
        jurosFimDeMesExato = G(saldo, d, l.DataInicial);
        if (!emCentavos(jurosFimDeMesExato, jurosFimDeMes))
            return false;
        saldo += jurosFimDeMes;
        l.JurosApropriar = reais(jurosFimDeMes);
        l.Saldo = reais(saldo);
        l.Correcao = QStringLiteral("N");
        l.Juros = QStringLiteral("N");
        r.linhas.append(l);
        return true;
    };
    if (!fimDeMes(c.DataContrato)) {
        ResultadoLeasing parado;
        parado.erro = excede;
        return parado;
    }

    const int meses = dias / 30;
    const int dia = c.DataContrato.day();
    long double parcelaExata;
    try {
        parcelaExata = -AnnuityPayment(rp, N, reais(PV), 0, MomentoPagamento::FimDoPeriodo);
    } catch (const std::invalid_argument&) {
        r.linhas.clear();
        r.erro = QStringLiteral("\"Juros da Parcela\" deve ser maior que -100 !!");
        return r;
    }
    long long P = 0;
    if (!emCentavos(parcelaExata, P)) {
        ResultadoLeasing parado;
        parado.erro = excede;
        return parado;
    }
    // An instalment of 0,00 or less (a rate near -100 %), or a counter-instalment below zero, is no lease.
    if (P < 1 || P < vrgMensal) {
        ResultadoLeasing recusado;
        recusado.erro = MensagemParcelaLeasing(c.JurosParcela, reais(P), reais(P - vrgMensal));
        return recusado;
    }
    for (int i = 1; i <= N; ++i) {
        const QDate anterior = r.linhas.last().DataInicial;
        // The contract's day, `meses` months after the previous row's month; a day the due month lacks is
        // lowered to its last day, so 31/01 pays on 28/02, then 31/03.
        const QDate mes = AddCalendarMonths(QDate(anterior.year(), anterior.month(), 1), meses);
        const QDate D(mes.year(), mes.month(), qMin(dia, mes.daysInMonth()));
        LinhaLeasing l;
        l.DataInicial = D;
        l.Valor = reais(P);
        long long J = 0;
        if (!emCentavos(G(sUltimo, dUltimo, D) - jurosFimDeMesExato, J)) {
            ResultadoLeasing parado;
            parado.erro = excede;
            return parado;
        }
        saldo += J - P;
        l.JurosApropriar = reais(J);
        l.Saldo = reais(saldo);
        l.Historico = QString::number(i) + QStringLiteral(" Pagamento");
        l.Correcao = QStringLiteral("S");
        l.Juros = QStringLiteral("S");
        sUltimo = saldo;
        dUltimo = D;
        r.linhas.append(l);
        if (i == 1) {
            r.ContraPrestacaoMensal = reais(P - vrgMensal);
            r.ValorParcelaMensal = reais(P);
        }
        if (i < N && !fimDeMes(D)) {
            ResultadoLeasing parado;
            parado.erro = excede;
            return parado;
        }
    }
    // Extreme rates or amounts overflow: refused rather than stored as garbage.
    bool cabe = cabeNoCampo(r.ValorFinanciado) && cabeNoCampo(r.VRGMensal) && cabeNoCampo(r.ContraPrestacaoMensal) &&
                cabeNoCampo(r.ValorParcelaMensal);
    for (const LinhaLeasing& l : r.linhas)
        cabe = cabe && cabeNoCampo(l.Valor) && cabeNoCampo(l.JurosApropriar) && cabeNoCampo(l.Saldo);
    if (!cabe) {
        r.linhas.clear();
        r.erro = excede;
        return r;
    }
    // No instalment falls after the supported dates.
    for (const LinhaLeasing& l : std::as_const(r.linhas))
        if (!DataSuportada(l.DataInicial)) {
            ResultadoLeasing parado;
            parado.erro = MensagemDataForaDaFaixa(l.DataInicial, QStringLiteral("vencimento de uma parcela"));
            return parado;
        }
    return r;
}

} // namespace quintara
