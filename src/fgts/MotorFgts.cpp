/*
 * Computes an FGTS account's revised balance, and beside it a balance by the CEF factors, month by
 * month up to the calculation date. CalculaContaFgts hands the account and parameters to an
 * Execucao, whose roda checks the inputs, sorts the dated entries and walks each month. Each month
 * after the first gets an opening-balance line, a JAM line on day 1 or day 10, and the month's
 * entries in day order. rodape then works out fees, totals and closing lines, and every figure is
 * checked by ResultadoValido. MesesSemIndice lists the months a run would read from missing index
 * rows, MensagemMesesSemIndice explains them, and LinhaResumo turns a result into a summary row.
 */
#include "MotorFgts.h"

#include "core/Datas.h"
#include "core/Texto.h"
#include "core/Formato.h"
#include "core/Money.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace quintara {

// Any code other than "1" or "2" gives Outro, which lancamento posts as a line with no amount that
// leaves the balances unchanged.
TipoLancamentoFgts TipoLancamentoFgtsDe(const QString& tipo)
{
    if (tipo == QLatin1String("1"))
        return TipoLancamentoFgts::Credito;
    if (tipo == QLatin1String("2"))
        return TipoLancamentoFgts::Debito;
    return TipoLancamentoFgts::Outro;
}

QStringList ParametrosFgts::itensIncidencia()
{
    return {QStringLiteral("Sem Honorários"), QStringLiteral("Sobre o saldo final do cálculo"),
            QStringLiteral("Sobre o total de debito"),
            QStringLiteral("Diferença do saldo da CEF e do saldo final do cálculo")};
}

namespace fgts {

// True when the trimmed number holds nothing but '0' characters, so an empty or blank number
// counts as zeroed too: "000 " gives true, "0010" false.
bool contaZerada(const QString& nroConta)
{
    const QString t = nroConta.trimmed();
    for (QChar c : t)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace fgts

namespace {

const QString kSaldoAnterior = QStringLiteral("Saldo do Mes Anterior");

// Keys each rate by its date's Julian day; rows without a valid date are dropped, and of two rows
// on one date the later one stays. Every lookup below uses a month's first day, so only rows dated
// on that day are ever read.
QHash<qint64, double> porDia(const QList<ValorIndice>& valores)
{
    QHash<qint64, double> h;
    h.reserve(valores.size());
    for (const ValorIndice& v : valores)
        if (v.data.isValid())
            h.insert(v.data.toJulianDay(), v.percentual);
    return h;
}

// Two decimals with thousands grouping, as the description lines print amounts.
QString moeda(double v) { return FormatFloat(QStringLiteral("##,##0.00"), v); }

// Holds references to the account and the parameters, so both must outlive the run;
// CalculaContaFgts keeps them for the length of the call.
class Execucao {
public:
    Execucao(const ContaFgts& conta, const ParametrosFgts& p) : m_conta(conta), m_p(p) {}

    ResultadoFgts roda();

private:
    // Rows are numbered from 1 in the order they are added. The returned reference points into
    // m_r.linhas, so each caller fills its row before the next append can move the list's storage.
    LinhaFgts& novaLinha(const QDate& data, const QString& historico, LinhaFgts::Tipo tipo)
    {
        LinhaFgts l;
        l.tipo = tipo;
        l.DataDeposito = data;
        l.Historico = historico;
        l.numero = m_r.linhas.size() + 1;
        m_r.linhas.append(l);
        return m_r.linhas.last();
    }
    void lancamento(const LancamentoFgts& e);
    void saldoAnterior(int mes);
    void jam(int mes);
    void rodape();
    void descricao(const QDate& inicio);

    const ContaFgts& m_conta;
    const ParametrosFgts& m_p;
    ResultadoFgts m_r;
    // By use below: R and C feed each line's Saldo and SaldoCEF; RM and CM copy them at each
    // month's opening line; CR, DR, CC and DC add up the credits and debits of each side; w is
    // added to every table percentage.
    double R = 0, C = 0, RM = 0, CM = 0, CR = 0, DR = 0, CC = 0, DC = 0, w = 0;
    QHash<qint64, double> m_indices, m_fatores;
};

void Execucao::lancamento(const LancamentoFgts& e)
{
    LinhaFgts& l = novaLinha(e.data, e.historico, LinhaFgts::Tipo::Lancamento);
    // A debit always subtracts its amount, also when it was stored with a minus (as older imports left some); a
    // credit adds its amount with its sign, so a reversed deposit (a credit line of -200,00) takes it back.
    const double valor = e.tipo == TipoLancamentoFgts::Debito ? std::fabs(e.valor) : e.valor;
    if (e.tipo == TipoLancamentoFgts::Credito) {
        l.VlrCredito = l.VlrCreditoCEF = valor;
        // As a withdrawal, a reversal never takes a balance below zero.
        R = std::max(0.0, Arredonda(R + valor));
        // The sums take the full amount even when the clamp stopped the balance at zero: R 100 and
        // a credit of -200 leave R at 0 while CR falls by 200.
        CR += valor;
        C = std::max(0.0, Arredonda(C + valor));
        CC += valor;
    } else if (e.tipo == TipoLancamentoFgts::Debito) {
        l.VlrDebito = l.VlrDebitoCEF = valor;
        // A withdrawal never takes a balance below zero.
        R = std::max(0.0, Arredonda(R - valor));
        DR += valor;
        C = std::max(0.0, Arredonda(C - valor));
        DC += valor;
    }
    // Each line records both balances as they stand after it, an Outro line included.
    l.Saldo = R;
    l.SaldoCEF = C;
}

void Execucao::saldoAnterior(int mes)
{
    // Dated on the month's first day. A balance at or above zero shows as a credit; a negative one
    // shows as a debit of its size.
    LinhaFgts& l = novaLinha(PrimeiroDiaDoMesIndice(mes), kSaldoAnterior, LinhaFgts::Tipo::SaldoAnterior);
    if (R >= 0)
        l.VlrCredito = R;
    else
        l.VlrDebito = -R;
    if (C >= 0)
        l.VlrCreditoCEF = C;
    else
        l.VlrDebitoCEF = -C;
    l.Saldo = R;
    l.SaldoCEF = C;
    // The month's opening balances. jam always bases the CEF side on CM, and the revised side on
    // RM only for a comparative account.
    RM = R;
    CM = C;
}

void Execucao::jam(int mes)
{
    const QDate primeiro = PrimeiroDiaDoMesIndice(mes);
    // JAM for month M takes the chosen table's rate of month M-1, plus w, and the CEF factor dated
    // on M's first day.
    const QDate anterior = PrimeiroDiaDoMesIndice(mes - 1);
    // A month the table does not hold would earn no correction: MesesSemIndice lets no run reach here without it.
    const double P = m_indices.value(anterior.toJulianDay(), 0.0);
    // A rate of 0.5 with TaxaJuros1 3 gives w = 3 / 365 * 30, about 0.246575, so taxa is about
    // 0.746575 (percent).
    const double taxa = P + w;

    QString historico = QStringLiteral("Crédito de JAM. ") + FormatDateTime(QStringLiteral("mm/yyyy"), anterior);
    // The rate is written into the history only when the account number is zeroed.
    if (fgts::contaZerada(m_conta.NroConta))
        historico += QStringLiteral(" de (") + FormatFloat(QStringLiteral("###,##0.000000%"), taxa) + QLatin1Char(')');

    // The row is dated on day 10 whether roda posts it on day 1 or on day 10.
    LinhaFgts& l = novaLinha(primeiro.addDays(9), historico, LinhaFgts::Tipo::Jam);
    // The rate applied, as a fraction, beside the bank's factor.
    l.PercCorrecao = ArredondaNasCasas(taxa / 100.0, 6);

    // The JAM is taken as currency (four decimals) and credited in cents: the row prints the amount the balance
    // took, so each row cross-foots and the credits add up to the balance.
    const double base = m_conta.comparativo() ? RM : R;
    if (R >= 0) {
        const double v = Arredonda(QuatroCasas(taxa / 100.0 * base));
        l.VlrCredito = v;
        R = Arredonda(R + v);
        CR += v;
    } else {
        // A negative balance takes the same rate on its size, recorded as a debit that moves it
        // further below zero.
        const double v = Arredonda(QuatroCasas(-taxa / 100.0 * base));
        l.VlrDebito = v;
        R = Arredonda(R - v);
        DR += v;
    }
    l.Saldo = R;

    // With no factor for the month, F is 0 and the CEF side earns nothing.
    const double F = ArredondaNasCasas(m_fatores.value(primeiro.toJulianDay(), 0.0), 6);
    l.PercCorrecaoCEF = F;
    if (C >= 0) {
        // The CEF credit goes through Corta, where every other JAM amount here goes through
        // Arredonda.
        const double v = Corta(QuatroCasas(F * CM));
        l.VlrCreditoCEF = v;
        C = Arredonda(C + v);
        CC += v;
    } else {
        const double v = Arredonda(QuatroCasas(-F * CM));
        l.VlrDebitoCEF = v;
        C = Arredonda(C - v);
        DC += v;
    }
    l.SaldoCEF = C;
}

// The report's heading lines, running from the first entry's date to the calculation date; the CEF
// lines appear only on a comparative account, and each fee line only when its figure is not zero.
void Execucao::descricao(const QDate& inicio)
{
    QStringList& d = m_r.descricao;
    d << QStringLiteral("Correção Monetária de ") + DateToStr(inicio) + QStringLiteral(" a ") + DateToStr(m_p.dataFinal);
    d << QStringLiteral("Índice utilizado: ") + m_p.nomeTabela + QStringLiteral(" (com juros de ") + m_p.textoJuros +
             QStringLiteral(" % ") + m_p.textoUnidadeJuros + QStringLiteral(" ) ");
    if (m_conta.comparativo()) {
        d << QStringLiteral("Cálculo da CEF efeturado pelo índice do fundo de garantia TR com juros de 3% ao ano");
        d << QStringLiteral("O Crédito da correção monetária calculada no dia 10 de cada mês correspondente ao "
                            "percentual de correção do mês anterior aplicada sobre o saldo do mês anterior");
    }
    if (m_p.PercHonorarios != 0)
        d << QStringLiteral("Honorários Advocácitos de ") + FormatFloat(QStringLiteral("##,##0.0000 %"), m_p.PercHonorarios) +
                 QLatin1Char(' ') + m_p.textoIncidencia;
    if (m_p.ValorFixoHonorarios != 0)
        d << QStringLiteral("Honorários Advocácitos de ") + moeda(m_p.ValorFixoHonorarios) + QLatin1Char(' ') +
                 m_p.textoIncidencia;
    if (m_p.incidencia == IncidenciaHonorarios::DiferencaCEF && m_p.SaldoFinalCEF != 0)
        d << QStringLiteral("Saldo Final do extrato do FGTS da CEF: ") + moeda(m_p.SaldoFinalCEF);
}

void Execucao::rodape()
{
    const bool comparativo = m_conta.comparativo();
    // Percentage by which R exceeds C: R 1100 and C 1000 give 10; a zero C gives 100.
    m_r.Diferenca = comparativo ? (C != 0 ? (R / C - 1) * 100 : 100) : 0;
    m_r.ValorFixoHonorarios = m_p.ValorFixoHonorarios;
    m_r.ValorHonorarios = 0;
    // A fixed fee above zero replaces the percentage: 10 % on the final balance with R 2000 gives
    // 200 only when no fixed fee is set.
    if (m_p.ValorFixoHonorarios <= 0 && m_p.PercHonorarios > 0) {
        m_r.honorarioPercentualAplicado = true;
        switch (m_p.incidencia) {
        case IncidenciaHonorarios::SaldoFinal: m_r.ValorHonorarios = m_p.PercHonorarios / 100 * R; break;
        case IncidenciaHonorarios::TotalDebito: m_r.ValorHonorarios = m_p.PercHonorarios / 100 * DR; break;
        case IncidenciaHonorarios::DiferencaCEF:
            // A comparative account compares with the calculated CEF balance; otherwise it uses
            // the typed CEF statement balance.
            m_r.ValorHonorarios = comparativo ? m_p.PercHonorarios / 100 * std::fabs(R - C)
                                              : m_p.PercHonorarios / 100 * std::fabs(m_p.SaldoFinalCEF - R);
            break;
        case IncidenciaHonorarios::Sem: break;
        }
        // The fee is an amount of the statement: in cents, so that the total and the summary's column of fees
        // add up to the figures printed.
        m_r.ValorHonorarios = Arredonda(m_r.ValorHonorarios);
    }
    const double honorarios = m_r.ValorHonorarios + m_p.ValorFixoHonorarios;
    // Total leaves C out on a non-comparative account, while TotalResumo always subtracts C, which
    // lancamento and jam keep up on both kinds of account.
    m_r.Total = comparativo ? R - C + honorarios : R + honorarios;
    m_r.TotalResumo = R - C + honorarios;
    // The line shows the figure the fee was computed on.
    m_r.diferencaSaldoCEF = comparativo ? std::fabs(R - C) : std::fabs(m_p.SaldoFinalCEF - R);

    // Closing lines in print order: the balances, the fixed fee, the fee base when the base is the
    // CEF difference, the percentage fee, then the total.
    QList<LinhaFechamento>& f = m_r.fechamento;
    if (comparativo) {
        f.append({QStringLiteral("Saldo Final do Cálculo de Revisão de FGTS: "), R});
        f.append({QStringLiteral("Saldo Final do Cálculo da CEF: "), C});
        f.append({QStringLiteral("Diferença entro o Cálculo da CEF e a Revisão do FGTS: (") +
                      FormatFloat(QStringLiteral("#0.00 %"), m_r.Diferenca) + QLatin1Char(')'),
                  R - C});
    } else {
        f.append({QStringLiteral("Saldo Final do Cálculo: "), R});
    }
    if (m_p.ValorFixoHonorarios > 0)
        f.append({QStringLiteral("Honorarios fixo de "), m_p.ValorFixoHonorarios});
    if (m_r.honorarioPercentualAplicado && m_p.incidencia == IncidenciaHonorarios::DiferencaCEF)
        f.append({QStringLiteral("Diferença Saldo da CEF: "), m_r.diferencaSaldoCEF});
    if (m_r.ValorHonorarios != 0)
        f.append({QStringLiteral("Honorários Advocácitos "), m_r.ValorHonorarios});
    f.append({QStringLiteral("Total: "), m_r.Total});
}

ResultadoFgts Execucao::roda()
{
    // Each early return hands back a result with only mensagem set and ok still false.
    if (m_p.incidencia == IncidenciaHonorarios::DiferencaCEF && m_p.SaldoFinalCEF == 0) {
        m_r.mensagem = QStringLiteral("informe o saldo do extrato de FGTS da CEF");
        return m_r;
    }
    // The month walk covers the supported dates only.
    if (m_p.dataFinal.isValid() && !DataSuportada(m_p.dataFinal)) {
        m_r.mensagem = MensagemDataForaDaFaixa(m_p.dataFinal, QStringLiteral("data do cálculo"));
        return m_r;
    }
    // Entries without a valid date pass this check and are dropped from the walk below.
    for (const LancamentoFgts& e : m_conta.lancamentos)
        if (e.data.isValid() && !DataSuportada(e.data)) {
            m_r.mensagem = MensagemDataForaDaFaixa(e.data, QStringLiteral("data de um lançamento"));
            return m_r;
        }
    // The entries by month, each month by day and then entry number; entries without a date cannot be placed.
    QList<LancamentoFgts> ordem;
    for (const LancamentoFgts& e : m_conta.lancamentos)
        if (e.data.isValid())
            ordem.append(e);
    if (ordem.isEmpty()) {
        m_r.mensagem = QStringLiteral("O cálculo \"%1\" não possui lançamentos !!").arg(m_conta.Identificacao);
        return m_r;
    }
    // Stable, so entries sharing both date and number keep their stored order.
    std::stable_sort(ordem.begin(), ordem.end(), [](const LancamentoFgts& a, const LancamentoFgts& b) {
        return a.data != b.data ? a.data < b.data : a.numero < b.numero;
    });
    const int primeiroMes = MesIndice(ordem.first().data);
    const int mesFinal = MesIndice(m_p.dataFinal);
    // The calculation date's own month is never walked. With the first entry in month M and the
    // date in M+1, the run posts M's entries only and no JAM.
    if (!m_p.dataFinal.isValid() || mesFinal <= primeiroMes) {
        m_r.mensagem = QStringLiteral("A data do cálculo deve estar num mês posterior ao do primeiro lançamento (%1) !!")
                           .arg(FormatDateTime(QStringLiteral("mm/yyyy"), ordem.first().data));
        return m_r;
    }
    m_indices = porDia(m_p.indices);
    m_fatores = porDia(m_p.fatoresCEF);
    // The annual rate spread over 30 days: 3 gives about 0.246575 per month.
    if (m_p.TaxaJuros1 > 0)
        w = m_p.TaxaJuros1 / 365 * 30;

    descricao(ordem.first().data);

    // Any value other than "S" or "N" gives months with an opening line and entries but no JAM
    // row.
    const bool jamNoDia1 = m_conta.Registrodia10 == QLatin1String("S");
    const bool jamNoDia10 = m_conta.Registrodia10 == QLatin1String("N");
    int i = 0;
    for (int mes = primeiroMes; mes < mesFinal; ++mes) {
        if (mes == primeiroMes) {
            // The opening month: its entries only; the first balance and JAM come the month after.
            for (; i < ordem.size() && MesIndice(ordem[i].data) == mes; ++i)
                lancamento(ordem[i]);
            continue;
        }
        saldoAnterior(mes);
        // On a JAM day, the JAM comes before that day's entries. Entries dated in the calculation
        // date's month or later are never reached.
        for (int dia = 1; dia <= 31; ++dia) {
            if ((dia == 1 && jamNoDia1) || (dia == 10 && jamNoDia10))
                jam(mes);
            for (; i < ordem.size() && MesIndice(ordem[i].data) == mes && ordem[i].data.day() == dia; ++i)
                lancamento(ordem[i]);
        }
    }
    m_r.R = R;
    m_r.C = C;
    m_r.CR = CR;
    m_r.DR = DR;
    m_r.CC = CC;
    m_r.DC = DC;
    rodape();
    // A result that is not a finite number within the fields' range is never shown, stored or printed.
    bool valido = true;
    // On any invalid figure, a fresh result carrying only the message is returned and all built
    // lines are discarded.
    for (double v : {m_r.R, m_r.C, m_r.CR, m_r.DR, m_r.CC, m_r.DC, m_r.ValorHonorarios, m_r.ValorFixoHonorarios,
                     m_r.Total, m_r.TotalResumo, m_r.diferencaSaldoCEF})
        valido = valido && ResultadoValido(v);
    for (const LinhaFgts& l : m_r.linhas)
        valido = valido && ResultadoValido(l.Saldo) && ResultadoValido(l.SaldoCEF);
    if (!valido) {
        ResultadoFgts parado;
        parado.mensagem = MensagemResultadoForaDoLimite();
        return parado;
    }
    m_r.ok = true;
    return m_r;
}

} // namespace

ResultadoFgts CalculaContaFgts(const ContaFgts& conta, const ParametrosFgts& p)
{
    Execucao e(conta, p);
    return e.roda();
}

// For each JAM month M, a missing table row of month M-1 goes to tabela and, when comFatoresCEF is
// set, a missing factor of month M goes to fatoresCEF; both lists come out in ascending order.
MesesSemIndiceFgts MesesSemIndice(const ContaFgts& conta, const ParametrosFgts& p, bool comFatoresCEF)
{
    MesesSemIndiceFgts m;
    // A JAM row exists only for "S" or "N", in every month after the first entry's and before the final date's.
    if (conta.Registrodia10 != QLatin1String("S") && conta.Registrodia10 != QLatin1String("N"))
        return m;
    std::optional<int> primeiroMes;
    for (const LancamentoFgts& e : conta.lancamentos)
        if (e.data.isValid() && (!primeiroMes || MesIndice(e.data) < *primeiroMes))
            primeiroMes = MesIndice(e.data);
    if (!primeiroMes || !p.dataFinal.isValid())
        return m;
    const QHash<qint64, double> indices = porDia(p.indices);
    const QHash<qint64, double> fatores = porDia(p.fatoresCEF);
    // The same months roda posts JAM in: after the earliest valid entry's month and before the
    // calculation date's month.
    for (int mes = *primeiroMes + 1; mes < MesIndice(p.dataFinal); ++mes) {
        if (!indices.contains(PrimeiroDiaDoMesIndice(mes - 1).toJulianDay()))
            m.tabela.append(mes - 1);
        if (comFatoresCEF && !fatores.contains(PrimeiroDiaDoMesIndice(mes).toJulianDay()))
            m.fatoresCEF.append(mes);
    }
    return m;
}

namespace {
// "01/2010 a 03/2010, 06/2010": runs of consecutive months written as ranges.
QString descreveMeses(const QList<int>& meses)
{
    // Expects ascending months, as MesesSemIndice builds them: months 5, 6, 7 and 9 give two
    // parts, the first a range from 5 to 7.
    auto mes = [](int m) { return FormatDateTime(QStringLiteral("mm/yyyy"), PrimeiroDiaDoMesIndice(m)); };
    QStringList partes;
    for (int i = 0; i < meses.size();) {
        int j = i;
        while (j + 1 < meses.size() && meses[j + 1] == meses[j] + 1)
            ++j;
        partes << (j == i ? mes(meses[i]) : mes(meses[i]) + QStringLiteral(" a ") + mes(meses[j]));
        i = j + 1;
    }
    return partes.join(QStringLiteral(", "));
}

QString faltas(int codigo, const QString& nome, const QList<int>& meses, bool tabelaVazia)
{
    QString t = QStringLiteral("Tabela %1").arg(codigo);
    if (!nome.trimmed().isEmpty())
        t += QStringLiteral(" (%1)").arg(nome.trimmed());
    t += tabelaVazia ? QStringLiteral(": não há nenhum índice cadastrado; ") : QStringLiteral(": ");
    // One month takes the singular wording, more than one the plural; tabelaVazia adds that the
    // table has no rows at all.
    t += (meses.size() == 1 ? QStringLiteral("falta o mês ") : QStringLiteral("faltam os meses ")) + descreveMeses(meses) + u'.';
    return t;
}
} // namespace

namespace {
// The last month a table holds (MesIndice), if any.
std::optional<int> ultimoMes(const QList<ValorIndice>& valores)
{
    std::optional<int> u;
    for (const ValorIndice& v : valores)
        if (v.data.isValid() && (!u || MesIndice(v.data) > *u))
            u = MesIndice(v.data);
    return u;
}

QString nomeDaTabela(int codigo, const QString& nome)
{
    // The code alone when the name is blank, otherwise the code with the trimmed name in brackets.
    return nome.trimmed().isEmpty() ? QStringLiteral("%1").arg(codigo) : QStringLiteral("%1 (%2)").arg(codigo).arg(nome.trimmed());
}

QString mesAno(int mes) { return FormatDateTime(QStringLiteral("mm/yyyy"), PrimeiroDiaDoMesIndice(mes)); }
} // namespace

QString MensagemMesesSemIndice(const ContaFgts& conta, const ParametrosFgts& p, const MesesSemIndiceFgts& m)
{
    // Months missing only after a table's last row: the table ends before the date. Each JAM month M reads the
    // chosen table's month before M and table 111's month M, so the last month a run can post is the chosen
    // table's last month plus one, or table 111's last month; the balances are corrected to that month's end, and
    // the calculation date may lie in the month after it (its own month is never posted).
    const std::optional<int> fimTabela = ultimoMes(p.indices);
    const std::optional<int> fimFatores = ultimoMes(p.fatoresCEF);
    // True for an empty list, or when every month lies past the table's last month; a non-empty
    // list with no last month gives false.
    auto soDepois = [](const QList<int>& meses, std::optional<int> fim) {
        return meses.isEmpty() || (fim && std::all_of(meses.begin(), meses.end(), [&](int mes) { return mes > *fim; }));
    };
    // When every missing month lies past the end of its table, the message explains how far the
    // tables reach instead of listing gaps.
    if (!m.vazio() && soDepois(m.tabela, fimTabela) && soDepois(m.fatoresCEF, fimFatores)) {
        std::optional<int> ultimoPostado;
        QString tabela;
        int fim = 0;
        if (!m.tabela.isEmpty()) {
            // A table ending at month E lets JAM reach month E+1; corrigido is then the last day
            // of E+1 and ultimaData the last day of E+2.
            ultimoPostado = *fimTabela + 1;
            tabela = nomeDaTabela(p.codigoTabela, p.nomeTabela);
            fim = *fimTabela;
        }
        // The tighter limit wins: the factors name the end when their last month comes before the
        // chosen table's last month plus one.
        if (!m.fatoresCEF.isEmpty() && (!ultimoPostado || *fimFatores < *ultimoPostado)) {
            ultimoPostado = *fimFatores;
            tabela = nomeDaTabela(CodigoTabelaCEF, p.nomeTabelaCEF.isEmpty() ? QStringLiteral("fatores de JAM da CEF")
                                                                              : p.nomeTabelaCEF);
            fim = *fimFatores;
        }
        const QString corrigido = DateToStr(UltimoDiaDoMes(PrimeiroDiaDoMesIndice(*ultimoPostado)));
        const QString ultimaData = DateToStr(UltimoDiaDoMes(PrimeiroDiaDoMesIndice(*ultimoPostado + 1)));
        return QStringLiteral("O cálculo \"%1\" não foi feito: a tabela %2 tem índices até %3, e com ela o cálculo vai no "
                              "máximo até a data %4 (o saldo fica corrigido até %5; o mês da data do cálculo não é "
                              "calculado).\nPara calcular até %6, baixe os índices novos pelo \"Atualiza Índices\" (grupo "
                              "Manutenção) ou cadastre-os na janela de índices; ou informe em \"Calcular até a data\" "
                              "uma data até %4.")
            .arg(conta.Identificacao, tabela, mesAno(fim), ultimaData, corrigido, DateToStr(p.dataFinal));
    }
    // Otherwise some month is missing before a table's end, so each table's missing months are
    // listed.
    QStringList l;
    l << QStringLiteral("O cálculo \"%1\" não foi feito: faltam índices nos meses que ele usa, e esses meses ficariam "
                        "sem correção.")
             .arg(conta.Identificacao);
    if (!m.tabela.isEmpty())
        l << faltas(p.codigoTabela, p.nomeTabela, m.tabela, p.indices.isEmpty());
    if (!m.fatoresCEF.isEmpty())
        l << faltas(CodigoTabelaCEF, p.nomeTabelaCEF.isEmpty() ? QStringLiteral("fatores de JAM da CEF") : p.nomeTabelaCEF,
                    m.fatoresCEF, p.fatoresCEF.isEmpty());
    l << QStringLiteral("Cadastre ou importe esses meses na janela de índices, ou escolha uma data de cálculo anterior.");
    return l.join(u'\n');
}

LinhaResumoFgts LinhaResumo(const ContaFgts& conta, const ResultadoFgts& r)
{
    LinhaResumoFgts l;
    l.identificacao = conta.Identificacao;
    l.SaldoCEF = r.C;
    l.Saldo = r.R;
    // A non-comparative account shows no difference; the total is TotalResumo, which always
    // subtracts the CEF balance.
    l.Diferenca = conta.comparativo() ? r.Diferenca : 0;
    l.Honorarios = r.ValorHonorarios;
    l.Honorariossv = r.ValorFixoHonorarios;
    l.total = r.TotalResumo;
    return l;
}

} // namespace quintara
