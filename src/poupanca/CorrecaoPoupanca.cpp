#include "CorrecaoPoupanca.h"

#include "core/Texto.h"

#include "core/Money.h"

#include <algorithm>

namespace quintara {

namespace {
using ld = long double;

const QDate kMudancaJuros(2003, 1, 1);

bool mesmoMes(const QDate& a, const QDate& b) { return a.year() == b.year() && a.month() == b.month(); }
} // namespace

QString SimboloEmVigor(const std::vector<MudancaMoeda>& moedas, const QDate& data)
{
    QString s = QStringLiteral("$$$");
    if (!data.isValid())
        return s;
    // A change dated on the day itself does not apply yet.
    for (const MudancaMoeda& m : moedas) {
        if (m.data >= data)
            break;
        s = m.simbolo;
    }
    return s;
}

QDate InicioCorrecaoPoupanca(const QDate& dataInicial) { return SomaUmMes(dataInicial); }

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
    m_porData.reserve(dados.indices.size());
    for (const DiaPoupanca& d : dados.indices)
        if (d.data.isValid())
            m_porData.push_back(&d);
    std::stable_sort(m_porData.begin(), m_porData.end(),
                     [](const DiaPoupanca* a, const DiaPoupanca* b) { return a->data < b->data; });
}

bool CorrecaoPoupanca::taxaDoDia(const QDate& d, double* taxa, bool* expurgo) const
{
    auto it = std::lower_bound(m_porData.begin(), m_porData.end(), d,
                               [](const DiaPoupanca* x, const QDate& v) { return x->data < v; });
    if (it == m_porData.end() || (*it)->data != d)
        return false;
    const DiaPoupanca& dia = **it;
    const bool usaExpurgo = m_e.incluiExpurgos && dia.expurgo != 0;
    *taxa = usaExpurgo ? dia.expurgo : dia.valor;
    *expurgo = m_e.incluiExpurgos && dia.expurgo > 0;
    return true;
}

ResultadoPoupanca CorrecaoPoupanca::Executa()
{
    ResultadoPoupanca res;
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
    if (!m_porData.empty()) {
        res.ultimoIndice = m_porData.back()->data;
        res.indiceDesatualizado = MesIndice(m_e.dataFinal) > MesIndice(res.ultimoIndice);
    } else {
        res.situacao = SituacaoPoupanca::SemIndices;
        return res;
    }

    Totalizadores& t = res.totais;
    ZeraTotalizadores(t, m_e.politica.zera);
    t.NonoTotal = m_d.saldos.front().valor;
    const QDate T = m_e.dataFinal;

    for (const SaldoPoupanca& s : m_d.saldos) {
        RastroPoupanca r;
        r.saldo = s;
        ++t.ContadorParcelas;
        if (s.tipo == 1)
            t.TemPrincipal = true;
        else if (s.tipo == 2)
            t.TemCustas = true;
        else if (s.tipo == 3)
            t.TemDeducoes = true;
        // Each row starts one month after its own plan date (several plans may be run together).
        r.dataInicioCorrecao = InicioCorrecaoPoupanca(s.dataInicial);
        r.simboloInicial = SimboloEmVigor(m_d.moedas, s.dataInicial);
        r.simboloCorrecao = SimboloEmVigor(m_d.moedas, r.dataInicioCorrecao);
        // The register asks each plan's balance in the plan's currency: the Verão balance, dated days before the
        // cruzado novo came in, is typed in NCz$. When the correction starts in that currency the balance is in it.
        if (const QString moedaPlano = MoedaDoPlanoPoupanca(s.tipoPlano);
            !moedaPlano.isEmpty() && moedaPlano == r.simboloCorrecao)
            r.simboloInicial = moedaPlano;
        r.simboloAtual = r.simboloCorrecao;
        r.valorInicial = s.baseCalc;
        r.noPrazo = r.dataInicioCorrecao < T;
        if (r.noPrazo && s.correcao)
            corrige(r);
        else
            converte(r);

        double* valor = s.tipo == 2 ? &t.TotalCustas : s.tipo == 3 ? &t.TotalDeducoes : &t.TotalPrincipal;
        double* correcao = s.tipo == 2   ? &t.TotalCorrecaoCustas
                           : s.tipo == 3 ? &t.TotalCorrecaoDeducoes
                                         : &t.TotalCorrecaoPrincipal;
        *valor = static_cast<double>(static_cast<ld>(*valor) + r.V);
        if (!r.somenteConversao)
            *correcao = static_cast<double>(static_cast<ld>(*correcao) + r.C);

        const ParametrosPoupanca& p = m_e.parametros;
        if (r.noPrazo && s.juros && (p.TaxaJuros1 != 0 || p.TaxaJuros2 != 0)) {
            juros(r);
            if (s.tipo == 1)
                t.TotalJurosPrincipal = static_cast<double>(static_cast<ld>(t.TotalJurosPrincipal) + r.J);
            else if (s.tipo == 3)
                t.TotalJurosDeducoes = static_cast<double>(static_cast<ld>(t.TotalJurosDeducoes) + r.J);
        }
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
        ResultadoPoupanca parado;
        parado.situacao = SituacaoPoupanca::ResultadoInvalido;
        parado.mensagem = MensagemResultadoNaoFinito();
        return parado;
    }
    return res;
}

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
        V = Corta(static_cast<double>(static_cast<ld>(V) / (m.divisor ? m.divisor : 1)));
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

    if (mesmoMes(S, T)) {
        if (taxaDoDia(S, &taxa, &expurgo)) {
            const bool fechado = m_e.mesFechadoInicial || m_e.mesFechadoFinal;
            double percentual = taxa;
            if (fechado) {
                C = static_cast<double>(static_cast<ld>(V) * taxa / 100.0L);
            } else {
                const ld dias = static_cast<ld>(S.daysTo(T));
                C = static_cast<double>(dias * V * taxa / (static_cast<ld>(DiasDoMes(T)) * 100.0L));
                percentual = static_cast<double>(static_cast<ld>(taxa) * dias / DiasDoMes(T));
            }
            C = Arredonda(C);
            PassoPoupanca passo;
            passo.data = T;
            passo.inicioPeriodo = S;
            passo.percentual = percentual;
            passo.marcaExpurgo = expurgo;
            passo.mesUnico = true;
            passo.valor = C;
            passo.acumulado = static_cast<double>(static_cast<ld>(V) + C);
            r.passos.push_back(passo);
        }
        if (haMudancaAntes(T)) {
            // Applied without a line of its own; the amounts are in the new currency from here on.
            const int d = divisor();
            V = Corta(static_cast<double>(static_cast<ld>(V) / d));
            C = Corta(static_cast<double>(static_cast<ld>(C) / d));
            simbolo = m_d.moedas[proxima].simbolo;
        }
        r.V = V;
        r.C = C;
        r.simboloAtual = simbolo;
        return;
    }

    const QDate E = m_e.mesFechadoFinal ? SomaUmMes(T) : T;

    // The first period always counts whole.
    double composto = V;   // the base compounded by the printed rates (what the statement shows)
    QDate q = SomaUmMes(S);
    if (taxaDoDia(S, &taxa, &expurgo)) {
        C = Arredonda(static_cast<double>(static_cast<ld>(V) * taxa / 100.0L));
        composto = static_cast<double>(static_cast<ld>(V) + static_cast<ld>(V) * taxa / 100.0L);
        PassoPoupanca passo;
        passo.data = q;
        passo.inicioPeriodo = S;
        passo.percentual = taxa;
        passo.marcaExpurgo = expurgo;
        passo.valor = composto;
        passo.acumulado = static_cast<double>(static_cast<ld>(V) + C);
        r.passos.push_back(passo);
    }

    while (q < E) {
        const QDate p = q;
        q = SomaUmMes(p);
        if (taxaDoDia(p, &taxa, &expurgo)) {
            double percentual = taxa;
            if (q > E) {
                // The last, partial period: its days over the days of its first month.
                const ld dias = static_cast<ld>(SubtraiUmMes(q).daysTo(E));
                C = static_cast<double>(static_cast<ld>(C)
                                        + dias * (static_cast<ld>(C) + V) * taxa / (static_cast<ld>(DiasDoMes(p)) * 100.0L));
                percentual = static_cast<double>(static_cast<ld>(taxa) * dias / DiasDoMes(p));
                q = E;
            } else {
                C = static_cast<double>(static_cast<ld>(C) + (static_cast<ld>(C) + V) * taxa / 100.0L);
            }
            C = Arredonda(C);
            composto = static_cast<double>(static_cast<ld>(composto) + static_cast<ld>(composto) * percentual / 100.0L);
            PassoPoupanca passo;
            passo.data = q;
            passo.inicioPeriodo = p;
            passo.percentual = percentual;
            passo.marcaExpurgo = expurgo;
            passo.valor = composto;
            passo.acumulado = static_cast<double>(static_cast<ld>(V) + C);
            r.passos.push_back(passo);
        }
        // At most one change after each period.
        if (haMudancaAntes(q)) {
            const int d = divisor();
            V = Corta(static_cast<double>(static_cast<ld>(V) / d));
            C = Corta(static_cast<double>(static_cast<ld>(C) / d));
            composto = Corta(static_cast<double>(static_cast<ld>(composto) / d));
            PassoPoupanca passo;
            passo.tipo = PassoPoupanca::Tipo::MudancaMoeda;
            passo.data = m_d.moedas[proxima].data;
            passo.acumulado = static_cast<double>(static_cast<ld>(V) + C);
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
    r.temJuros = true;
    r.J = 0;
    const QDate D = r.saldo.dataJuros;
    if (!D.isValid())
        return;   // a row without an interest date bears no interest
    const QDate T = m_e.dataFinal;
    const ParametrosPoupanca& p = m_e.parametros;
    const ld B = static_cast<ld>(r.V) + r.C;
    auto n = [this](const QDate& a, const QDate& b) {
        return m_e.unidadeTaxa == 1 ? m_kit.AnosProRata(a, b) : m_kit.MesesProRata(a, b);
    };
    auto termo = [&](double taxa, const QDate& a, const QDate& b) -> ld {
        const ld periodos = n(a, b);
        if (m_e.jurosCompostos)
            return (ExtendedPower(1.0L + static_cast<ld>(taxa) / 100.0L, periodos) - 1.0L) * B;
        return periodos * taxa / 100.0L * B;
    };
    ld J;
    if (p.TaxaJuros1 == p.TaxaJuros2 || T <= kMudancaJuros)
        J = termo(p.TaxaJuros1, D, T);
    else if (D < kMudancaJuros)
        J = termo(p.TaxaJuros1, D, kMudancaJuros) + termo(p.TaxaJuros2, kMudancaJuros, T);
    else
        J = termo(p.TaxaJuros2, D, T);
    r.J = Arredonda(static_cast<double>(J));
}

ResultadosPoupanca CorrecaoPoupanca::FechaTotais(Totalizadores& t, const EntradaPoupanca& e)
{
    const ParametrosPoupanca& p = e.parametros;
    const SubtotaisCivis s =
        FechaSubtotaisCivis(t, p.PercMulta, p.ValorFixoHonorarios, p.PercHonorarios, e.honorariosComMulta);
    ResultadosPoupanca r;
    r.SubTotal1 = s.SubTotal1;
    r.SubTotal2 = s.SubTotal2;
    r.ValorMulta = s.ValorMulta;
    r.ValorHonorarios = s.ValorHonorarios;
    if (e.multa475J)
        r.ValorMulta = static_cast<double>((static_cast<ld>(r.SubTotal1) + r.ValorHonorarios) * p.PercMulta / 100.0L);
    r.ValorHonorariosSentenca =
        static_cast<double>((static_cast<ld>(r.SubTotal1) + r.ValorHonorarios) * p.PercHonorariosSentenca / 100.0L);
    r.TotalGeral = static_cast<double>(static_cast<ld>(r.SubTotal2) + r.ValorHonorarios + r.ValorMulta + p.ValorOutros1
                                       + p.ValorOutros2 + r.ValorHonorariosSentenca);
    return r;
}

} // namespace quintara
