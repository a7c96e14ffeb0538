#include "CronogramaFinanciamento.h"

#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "core/Texto.h"

#include <cmath>
#include <stdexcept>

namespace quintara {

double R4(long double x)
{
    // rintl rounds in the current mode, which the program never changes from to-nearest-even.
    return static_cast<double>(rintl(x * 10000.0L) / 10000.0L);
}

double R2Par(long double x) { return static_cast<double>(rintl(x * 100.0L) / 100.0L); }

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

constexpr long double kDezMil = 10000.0L;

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
    return R4(prestacaoExata(R4(valor), n, i, potencias(i, n)[n]));
}

QString MensagemNaoCabeEmCentavos(int linhasAbaixo, int n)
{
    return QStringLiteral("Este contrato não pode ser representado em centavos: a amortização fica abaixo de "
                          "R$ 0,01 em %1 das %2 parcelas. Confira o valor financiado, a taxa de juros e o número "
                          "de períodos !!")
        .arg(linhasAbaixo)
        .arg(n);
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

LinhaFin linhaZero(const ParametrosFin& p)
{
    LinhaFin l;
    l.mes = 0;
    l.data = p.DataInicial;
    l.SaldoDevedor = p.ValorFinanciado;
    return l;
}

// Price and SAC. Grace rows step from the balance before them (the Part's rule: interest paid, or added to the
// balance). The n payment rows never carry a rounded balance forward: each balance is the closed form of the
// system over the balance the payments start from (Price: B * (C - (1+i)^j) / (C - 1); SAC: B * (n - j) / n),
// rounded once to the ten-thousandth it is stored with. The amortization is the difference of two stored
// balances, so the columns add up, no balance is ever negative and the last one is exactly zero.
ResultadoFin percorre(const ParametrosFin& p, bool price)
{
    ResultadoFin r;
    const Esqueleto e = esqueleto(p);
    const int n = p.NumeroPeriodos;
    if (e.totalLinhas <= 0)
        return r;
    r.linhas.reserve(e.totalLinhas);
    r.linhas.append(linhaZero(p));
    const double VF = p.ValorFinanciado;
    const long double i = static_cast<long double>(p.TaxaJuros1) / 100.0L;
    double S = R4(VF);
    QDate data = p.DataInicial;
    auto proximaData = [&] {
        data = AddCalendarMonths(data, 1);
        return data;
    };
    for (int k = 1; k <= e.ultimaCarencia && k < e.totalLinhas; ++k) {
        LinhaFin l;
        l.mes = k;
        l.data = proximaData();
        const double J = S * p.TaxaJuros1 / 100.0;
        l.Amortizacao = 0;
        if (p.carencia == TipoCarencia::ComPgtoJuros) {
            // SAC charges the grace interest on the amount financed as typed, Price on its stored balance.
            l.Juros = price ? J : VF * p.TaxaJuros1 / 100.0;
            l.Prestacao = l.Juros;
            S = R4(VF);
        } else {
            l.Juros = J;
            l.Prestacao = 0;
            S = R4(S + J);
        }
        l.SaldoDevedor = S;
        r.linhas.append(l);
    }
    const int pagamentos = e.totalLinhas - 1 - e.ultimaCarencia;
    if (pagamentos <= 0)
        return r;
    if (n <= 0) {
        r.erro = kDivisaoPorZero;
        return r;
    }
    const long double base = S;
    const QVector<long double> q = price ? potencias(i, n) : QVector<long double>();
    const long double C = price ? q[n] : 1;
    auto saldo = [&](int j) -> long double {
        if (j >= n)
            return 0;
        if (!price || i == 0)
            return base * (n - j) / n;
        return base * (C - q[j]) / (C - 1);
    };
    // Amounts in whole ten-thousandths: the stored figures, added and subtracted exactly.
    auto dezMilesimos = [](long double v, long long& out) {
        const long double x = v * kDezMil;
        if (!(fabsl(x) < 9e17L))
            return false;
        out = llrintl(x);
        return true;
    };
    long long prestacao = 0;
    long long anterior = 0;
    if ((price && !dezMilesimos(prestacaoExata(base, n, i, C), prestacao)) || !dezMilesimos(base, anterior)) {
        r.erro = MensagemResultadoInvalido();
        r.linhas.clear();
        return r;
    }
    int abaixoDeUmCentavo = 0;
    for (int j = 1; j <= n; ++j) {
        LinhaFin l;
        l.mes = e.ultimaCarencia + j;
        l.data = proximaData();
        long long atual = 0;
        if (!dezMilesimos(saldo(j), atual)) {
            r.erro = MensagemResultadoInvalido();
            r.linhas.clear();
            return r;
        }
        const long long amortizacao = anterior - atual;
        if (llabs(amortizacao) < 100)
            ++abaixoDeUmCentavo;
        l.Amortizacao = static_cast<double>(amortizacao / kDezMil);
        if (price) {
            // The instalment is the same in every row; the interest is what it pays beyond the amortization,
            // within two ten-thousandths of the balance times the rate.
            const bool semJuros = i == 0;
            l.Prestacao = static_cast<double>((semJuros ? amortizacao : prestacao) / kDezMil);
            l.Juros = semJuros ? 0.0 : static_cast<double>((prestacao - amortizacao) / kDezMil);
        } else {
            l.Juros = static_cast<double>(anterior / kDezMil) * p.TaxaJuros1 / 100.0;
            l.Prestacao = l.Juros + l.Amortizacao;
        }
        l.SaldoDevedor = static_cast<double>(atual / kDezMil);
        r.linhas.append(l);
        anterior = atual;
    }
    // A schedule whose amortization shows as 0,00 month after month cannot be signed: the cents printed would
    // not repay the loan.
    if (2 * abaixoDeUmCentavo > n) {
        r.erro = MensagemNaoCabeEmCentavos(abaixoDeUmCentavo, n);
        r.linhas.clear();
    }
    return r;
}

} // namespace

ResultadoFin CalculaPrice(const ParametrosFin& p)
{
    if (p.NumeroPeriodos == 0) {
        // The instalment's factor sum is zero.
        ResultadoFin r;
        r.erro = kDivisaoPorZero;
        return r;
    }
    return percorre(p, true);
}

ResultadoFin CalculaSAC(const ParametrosFin& p) { return percorre(p, false); }

ResultadoFin CalculaGAUSS(const ParametrosFin& p)
{
    ResultadoFin r;
    const int n = p.NumeroPeriodos;
    if (n == 0) {
        r.erro = kDivisaoPorZero;
        return r;
    }
    const long double i = (static_cast<long double>(R4(p.TaxaJuros1)) + R4(p.Inflacao)) / 100.0L;
    const long double indice = (1 + i * n) / (n * (1 + i * (n - 1) / 2));
    r.IndicePrestacao = static_cast<double>(indice);
    // The instalment, the interest and the balance run in full precision and are rounded only where they are
    // stored, so the digits' sum closes the balance at zero however long the term and however large the amount.
    const long double P = p.ValorFinanciado * indice;
    const long double S0 = R4(p.ValorFinanciado);
    const long double J1 = (P * n - S0) / (n * (n + 1) / 2.0L);
    if (n < 0)
        return r;
    long double saldo = S0;
    r.linhas.append(linhaZero(p));
    QDate data = p.DataInicial;
    for (int k = 1; k <= n; ++k) {
        LinhaFin l;
        l.mes = k;
        data = AddCalendarMonths(data, 1);
        l.data = data;
        const long double juros = (n - k + 1) * J1;
        l.Prestacao = static_cast<double>(P);
        l.Juros = static_cast<double>(juros);
        l.Amortizacao = static_cast<double>(P - juros);
        saldo -= P - juros;
        l.SaldoDevedor = R4(saldo) + 0.0;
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

QString MensagemResultadoInvalido() { return MensagemResultadoNaoFinito(); }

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

    // CalculaValores: the stored fields are currency values.
    r.ValorFinanciado = R4(static_cast<long double>(c.ValordoBem) - c.ValorVRGVista);
    r.VRGMensal = R4(static_cast<long double>(r.ValorFinanciado) / N);
    r.ContraPrestacaoMensal = c.ContraPrestacaoMensal;
    r.ValorParcelaMensal = R4(static_cast<long double>(r.VRGMensal) + c.ContraPrestacaoMensal);

    const long double a = static_cast<long double>(c.JurosApropriar) / 100.0L;
    const long double rp = static_cast<long double>(c.JurosParcela) / 100.0L;
    const long double PV = static_cast<long double>(c.ValordoBem) + c.TarifaFinanciada - c.ValorVRGVista;
    auto G = [&](long double S, const QDate& d1, const QDate& d2) {
        const long double periodos = static_cast<long double>(d1.daysTo(d2)) / dias;
        return S * (ExtendedPower(1 + a, periodos) - 1);
    };

    LinhaLeasing entrada;
    entrada.DataInicial = c.DataContrato;
    entrada.Historico = QStringLiteral("ENTRADA");
    entrada.Valor = c.ValorVRGVista;
    entrada.JurosApropriar = 0;
    entrada.Saldo = R4(PV);
    entrada.Correcao = QStringLiteral("S");
    entrada.Juros = QStringLiteral("S");
    r.linhas.append(entrada);
    double sUltimo = R4(PV);
    QDate dUltimo = c.DataContrato;

    auto fimDeMes = [&](const QDate& d, double saldo) {
        LinhaLeasing l;
        l.DataInicial = UltimoDiaDoMes(d);
        l.Valor = 0;
        l.JurosApropriar = R4(G(saldo, d, l.DataInicial));
        l.Saldo = R4(static_cast<long double>(saldo) + l.JurosApropriar);
        l.Correcao = QStringLiteral("N");
        l.Juros = QStringLiteral("N");
        return l;
    };
    r.linhas.append(fimDeMes(c.DataContrato, PV));

    const int meses = dias / 30;
    const int dia = c.DataContrato.day();
    double P;
    try {
        P = R4(-AnnuityPayment(rp, N, R4(PV), 0, MomentoPagamento::FimDoPeriodo));
    } catch (const std::invalid_argument&) {
        r.linhas.clear();
        r.erro = QStringLiteral("\"Juros da Parcela\" deve ser maior que -100 !!");
        return r;
    }
    // An instalment of 0,00 or less (a rate near -100 %), or a counter-instalment below zero, is no lease.
    if (!(P >= 0.005) || !(static_cast<long double>(P) - r.VRGMensal > -0.00005L)) {
        ResultadoLeasing recusado;
        recusado.erro = MensagemParcelaLeasing(c.JurosParcela, P, static_cast<long double>(P) - r.VRGMensal);
        return recusado;
    }
    for (int i = 1; i <= N; ++i) {
        const LinhaLeasing& anterior = r.linhas.last();
        // The contract's day, `meses` months after the previous row's month; a day the due month lacks is
        // lowered to its last day, so 31/01 pays on 28/02, then 31/03.
        const QDate mes = AddCalendarMonths(QDate(anterior.DataInicial.year(), anterior.DataInicial.month(), 1), meses);
        const QDate D(mes.year(), mes.month(), qMin(dia, mes.daysInMonth()));
        LinhaLeasing l;
        l.DataInicial = D;
        l.Valor = P;
        l.JurosApropriar = R4(G(sUltimo, dUltimo, D) - anterior.JurosApropriar);
        l.Saldo = R4(static_cast<long double>(anterior.Saldo) - P + l.JurosApropriar);
        l.Historico = QString::number(i) + QStringLiteral(" Pagamento");
        l.Correcao = QStringLiteral("S");
        l.Juros = QStringLiteral("S");
        sUltimo = l.Saldo;
        dUltimo = D;
        r.linhas.append(l);
        if (i == 1) {
            r.ContraPrestacaoMensal = R4(static_cast<long double>(P) - r.VRGMensal);
            r.ValorParcelaMensal = R4(static_cast<long double>(r.VRGMensal) + r.ContraPrestacaoMensal);
        }
        if (i < N)
            r.linhas.append(fimDeMes(D, l.Saldo));
    }
    // Extreme rates or amounts overflow: refused rather than stored as garbage.
    bool cabe = cabeNoCampo(r.ValorFinanciado) && cabeNoCampo(r.VRGMensal) && cabeNoCampo(r.ContraPrestacaoMensal) &&
                cabeNoCampo(r.ValorParcelaMensal);
    for (const LinhaLeasing& l : r.linhas)
        cabe = cabe && cabeNoCampo(l.Valor) && cabeNoCampo(l.JurosApropriar) && cabeNoCampo(l.Saldo);
    if (!cabe) {
        r.linhas.clear();
        r.erro = QStringLiteral("Os valores calculados excedem o limite que o programa guarda: confira as taxas e os "
                                "valores do contrato !!");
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
