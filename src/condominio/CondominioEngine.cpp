#include "CondominioEngine.h"

#include "core/Money.h"
#include "core/Texto.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <limits>

namespace quintara {

namespace {
using ld = long double;

QString dataCurta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

bool UnidadeEscolhida(const EscolhaUnidades& e, const QString& identificacao, const QString& secretaria)
{
    if (e.todosCondominios && e.todosAptos)
        return true;
    if (e.identificacao.isEmpty())
        return false;
    return secretaria == e.secretaria && (e.todosAptos || identificacao == e.identificacao);
}

CondominioEngine::CondominioEngine(const EntradaCalculoCondominio& entrada, const DadosCalculoCondominio& dados)
    : m_entrada(entrada), m_dados(dados), m_par(entrada.parametros),
      m_kit(PoliticaKit::Condominio(), entrada.proRata)
{
}

void CondominioEngine::interrompe(const QString& texto)
{
    if (!m_interrompido) {
        m_interrompido = true;
        m_erro = texto;
    }
}

bool CondominioEngine::prepara()
{
    for (size_t i = 1; i < m_dados.moedas.size(); ++i)
        if (m_dados.moedas[i].data < m_dados.moedas[i - 1].data) {
            interrompe(QStringLiteral("A tabela de mudanças de moeda não está em ordem de data !!"));
            return false;
        }
    m_linhas = m_dados.tabela.linhas;
    std::stable_sort(m_linhas.begin(), m_linhas.end(),
                     [](const LinhaIndice& a, const LinhaIndice& b) { return a.data < b.data; });
    // The monthly rates by month index: a row counts for its month only when dated on the month's first day.
    m_temTaxa.clear();
    m_taxa.clear();
    if (!m_linhas.empty()) {
        m_mesBase = MesIndice(m_linhas.front().data);
        const size_t n = size_t(MesIndice(m_linhas.back().data) - m_mesBase + 1);
        m_temTaxa.assign(n, 0);
        m_taxa.assign(n, 0.0);
        m_fator.assign(n, 0.0);
        m_fatorMais1.assign(n, 1.0);
        for (const LinhaIndice& l : m_linhas)
            if (l.data.isValid() && l.data.day() == 1) {
                const size_t i = size_t(MesIndice(l.data) - m_mesBase);
                m_temTaxa[i] = 1;
                m_taxa[i] = l.valor;
                m_fator[i] = l.valor / 100.0;
                m_fatorMais1[i] = 1.0 + m_fator[i];
            }
    }
    return true;
}

size_t CondominioEngine::primeiraMoedaAPartirDe(const QDate& d) const
{
    const auto& m = m_dados.moedas;
    return size_t(std::lower_bound(m.begin(), m.end(), d,
                                   [](const MudancaMoeda& x, const QDate& y) { return x.data < y; })
                  - m.begin());
}

// V and C divided by one change, both cut to cents.
bool CondominioEngine::divide(size_t i, const ParcelaCondominio& p)
{
    const MudancaMoeda& m = m_dados.moedas[i];
    if (m.divisor == 0) {
        interrompe(MensagemDivisorZero(m, p.dataInicial));
        return false;
    }
    m_V = Corta(m_V / m.divisor);
    m_C = Corta(m_C / m.divisor);
    return true;
}

// V := the fee's value divided by every change dated on or after its due date and before F. A fee due on or after
// F in a currency that began after F is brought back to F's currency (multiplied by the divisors of the changes
// between them, exactly), so that every total of a run sums one currency.
void CondominioEngine::converte(const ParcelaCondominio& p, LinhaCondominio& l)
{
    m_V = p.valor;
    if (p.dataInicial >= m_F) {
        for (size_t i = primeiraMoedaAPartirDe(m_F); i < m_dados.moedas.size(); ++i) {
            const MudancaMoeda& m = m_dados.moedas[i];
            if (m.data >= p.dataInicial)
                break;
            if (m.divisor == 0) {
                divide(i, p);   // reports the change
                return;
            }
            m_V = Guardado(Estendido(m_V) * m.divisor);
        }
        l.valorConvertido = m_V;
        return;
    }
    for (size_t i = primeiraMoedaAPartirDe(p.dataInicial); i < m_dados.moedas.size(); ++i) {
        const MudancaMoeda& m = m_dados.moedas[i];
        if (m.data >= m_F)
            break;
        if (m.divisor == 0) {
            divide(i, p);   // reports the change
            return;
        }
        m_V = Corta(m_V / m.divisor);
    }
    l.valorConvertido = m_V;
}

// The index in force on a date: the row of that date, else the latest before it; before the first row, the first
// row (a fee older than the table is corrected from the table's start rather than not at all).
double CondominioEngine::indiceEm(const QDate& d, bool* ok) const
{
    auto it = std::upper_bound(m_linhas.begin(), m_linhas.end(), d,
                               [](const QDate& x, const LinhaIndice& y) { return x < y.data; });
    const LinhaIndice& linha = it == m_linhas.begin() ? *it : *(it - 1);
    *ok = linha.valor != 0;
    return linha.valor;
}

bool CondominioEngine::corrigeIndice(const ParcelaCondominio& p, LinhaCondominio& l)
{
    const bool diaria = m_dados.tabela.tipo == TipoTabela::Diario;
    const QDate s = diaria ? p.dataInicial : QDate(p.dataInicial.year(), p.dataInicial.month(), 1);
    const QDate e = diaria ? m_F : QDate(m_F.year(), m_F.month(), 1);
    bool okS = false, okE = false;
    const double is = indiceEm(s, &okS);
    const double ie = indiceEm(e, &okE);
    if (!okS) {
        interrompe(QStringLiteral("O índice da tabela ") + m_dados.tabela.nome + QStringLiteral(" em ") + dataCurta(s)
                   + QStringLiteral(" é zero: não é possível corrigir a parcela de ") + dataCurta(p.dataInicial)
                   + QStringLiteral(". Corrija o índice da tabela !!"));
        return false;
    }
    if (!okE) {
        interrompe(QStringLiteral("O índice da tabela ") + m_dados.tabela.nome + QStringLiteral(" em ") + dataCurta(e)
                   + QStringLiteral(" é zero: não é possível corrigir a parcela de ") + dataCurta(p.dataInicial)
                   + QStringLiteral(" até a data final. Corrija o índice da tabela !!"));
        return false;
    }
    double R = Guardado(Estendido(p.valor) / is * ie);
    converte(p, l);
    if (m_interrompido)
        return false;
    R = Arredonda(R);
    m_C = Guardado(Estendido(R) - m_V);
    // The value with fine in the currency of F, the fine corrected by the same ratio as the value.
    comMultaCorrigida(p, l, false);
    return true;
}

bool CondominioEngine::percentualDoMes(int mes, double* pct) const
{
    const int i = mes - m_mesBase;
    if (i < 0 || i >= int(m_temTaxa.size()) || !m_temTaxa[size_t(i)])
        return false;
    *pct = m_taxa[size_t(i)];
    return true;
}

namespace {
// The nearest whole cent by the 1.5 x 2^52 trick (exact below 2^51).
constexpr double kInteiro = 6755399441055744.0;

// One month's step in whole cents on doubles: true with the new C in *novo when y (the new C before rounding) is
// clearly off the half cent, where the trick's nearest cent is the half-up cent; false when it lies within a hair of
// the half, where the two ways of computing could see different sides.
inline bool passoRapido(double Cc, double Vc, double fatorMais1, double fator, double* novo)
{
    const double y = Cc * fatorMais1 + Vc * fator;
    const double margem = (std::fabs(Cc) + Vc + std::fabs(y)) * 1e-13 + 1e-7;
    const double ay = std::fabs(y);
    const double r = (ay + kInteiro) - kInteiro;
    if (std::fabs(ay - r) < 0.5 - margem && ay < 1e15) {
        *novo = std::copysign(r, y);
        return true;
    }
    return false;
}
} // namespace

// The month i (from m_mesBase) taken the long way, through the very expression and rounding of the rule:
// C + (C + V) x rate / 100 rounded to cents; Cc and the result in cents.
double CondominioEngine::passoDevagar(size_t i, double Cc, double V) const
{
    if (!m_temTaxa[i])
        return Cc;
    const double Creais = Guardado(Estendido(Cc) / 100.0L);
    const ld base = Estendido(Creais) + V;
    const double novo = Arredonda(Guardado(Creais + base * Estendido(m_taxa[i]) / 100.0L));
    return std::nearbyint(Guardado(Estendido(novo) * 100.0L));
}

// C brought through the whole months [de, ate): each month with a rate adds (C + V) x rate / 100 and rounds to cents,
// as Arredonda(C + (C + V) x rate / 100) does. The step runs in whole cents on doubles; only a sum that lands within a
// hair of half a cent is taken the long way, so the result is the rule's to the cent.
double CondominioEngine::passosMensais(int de, int ate, double C, double V) const
{
    const double Vc = std::nearbyint(V * 100.0);          // V and C are whole cents
    double Cc = std::nearbyint(C * 100.0);
    const int n = int(m_fator.size());
    // A month without a rate has the factors 1 and 0: C stays as it is.
    for (int q = std::max(de, m_mesBase); q < ate && q - m_mesBase < n; ++q) {
        const size_t i = size_t(q - m_mesBase);
        if (!passoRapido(Cc, Vc, m_fatorMais1[i], m_fator[i], &Cc))
            Cc = passoDevagar(i, Cc, V);
    }
    // Back to the amount Arredonda gives for these cents.
    return Guardado(Estendido(Cc) / 100.0L);
}

// C after the month of the due date d (month index mesD), before F's month: the share of the month's rate for the
// days from d to the month's end, rounded to cents; 0 without a rate.
double CondominioEngine::primeiroMesPercentual(const ParcelaCondominio& p, int mesD) const
{
    const QDate d = p.dataInicial;
    double pct = 0;
    if (!percentualDoMes(mesD, &pct))
        return 0;
    const int D = DiasDoMes(d);
    double C;
    if (d.day() != 1)
        C = Guardado(Estendido(D - d.day() + 1) * p.valor * pct / (D * 100.0L));
    else
        C = Guardado(Estendido(p.valor) * pct / 100.0L);
    return Arredonda(C);
}

// The walks of the fees that meet no currency change, taken together: a fee's months wait for each other, but the
// fees do not wait for one another, so each month is stepped for every fee already running, which keeps the
// processor busy instead of waiting on one fee's chain of roundings. Each fee's cents go through the same steps, in
// the same order, as passosMensais would take them alone.
void CondominioEngine::caminhaEmLote()
{
    const int mesF = MesIndice(m_F);
    std::vector<Caminho> caminhos;
    std::vector<double> Cc, Vc;
    size_t total = 0;
    for (const UnidadeCondominio& u : m_dados.unidades)
        total += u.parcelas.size();
    m_caminhado.assign(total, std::numeric_limits<double>::quiet_NaN());
    size_t k = 0;
    // Unit by unit, so that the fees being walked stay in the processor's nearest cache.
    for (const UnidadeCondominio& u : m_dados.unidades) {
        caminhos.clear();
        for (const ParcelaCondominio& p : u.parcelas) {
            const size_t esta = k++;
            const QDate& d = p.dataInicial;
            if (!d.isValid() || !p.correcao || d >= m_F || primeiraMoedaAPartirDe(d) < m_dados.moedas.size())
                continue;
            const int mesD = MesIndice(d);
            if (mesD + 1 >= mesF)
                continue;   // nothing between the due month and F's: the fee's own steps do it
            const double C = primeiroMesPercentual(p, mesD);
            caminhos.push_back({mesD + 1, esta, std::nearbyint(C * 100.0), std::nearbyint(p.valor * 100.0), p.valor});
        }
        if (!caminhos.empty())
            caminhaJuntas(caminhos, Cc, Vc);
    }
}

// One unit's walks, from each fee's first month to F's; Cc and Vc are room the units reuse.
void CondominioEngine::caminhaJuntas(std::vector<Caminho>& caminhos, std::vector<double>& Cc, std::vector<double>& Vc)
{
    const int mesF = MesIndice(m_F);
    std::stable_sort(caminhos.begin(), caminhos.end(),
                     [](const Caminho& a, const Caminho& b) { return a.inicio < b.inicio; });
    const size_t m = caminhos.size();
    Cc.resize(m);
    Vc.resize(m);
    for (size_t j = 0; j < m; ++j) {
        Cc[j] = caminhos[j].Cc;
        Vc[j] = caminhos[j].Vc;
    }
    const int n = int(m_fator.size());
    size_t ativos = 0;
    for (int q = caminhos.front().inicio; q < mesF; ++q) {
        while (ativos < m && caminhos[ativos].inicio <= q)
            ++ativos;
        if (q < m_mesBase || q - m_mesBase >= n)
            continue;
        const size_t i = size_t(q - m_mesBase);
        const double f1 = m_fatorMais1[i], f = m_fator[i];
        double* c = Cc.data();
        const double* v = Vc.data();
        size_t j = 0;
#if defined(__SSE2__)
        // Two fees at a time, each lane the very operations of passoRapido (the same products, sums and
        // comparisons, in the same order), so each fee's cents are those of its own walk.
        const __m128d vf1 = _mm_set1_pd(f1), vf = _mm_set1_pd(f), inteiro = _mm_set1_pd(kInteiro);
        const __m128d sinal = _mm_set1_pd(-0.0), e13 = _mm_set1_pd(1e-13), e7 = _mm_set1_pd(1e-7);
        const __m128d meio = _mm_set1_pd(0.5), limite = _mm_set1_pd(1e15);
        for (; j + 2 <= ativos; j += 2) {
            const __m128d cj = _mm_loadu_pd(c + j), vj = _mm_loadu_pd(v + j);
            const __m128d y = _mm_add_pd(_mm_mul_pd(cj, vf1), _mm_mul_pd(vj, vf));
            const __m128d ay = _mm_andnot_pd(sinal, y);
            const __m128d margem =
                _mm_add_pd(_mm_mul_pd(_mm_add_pd(_mm_add_pd(_mm_andnot_pd(sinal, cj), vj), ay), e13), e7);
            const __m128d r = _mm_sub_pd(_mm_add_pd(ay, inteiro), inteiro);
            const __m128d ok = _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(sinal, _mm_sub_pd(ay, r)), _mm_sub_pd(meio, margem)),
                                          _mm_cmplt_pd(ay, limite));
            const __m128d novo = _mm_or_pd(r, _mm_and_pd(y, sinal));
            _mm_storeu_pd(c + j, _mm_or_pd(_mm_and_pd(ok, novo), _mm_andnot_pd(ok, cj)));
            const int mascara = _mm_movemask_pd(ok);
            if (mascara != 3) {
                // Near the half cent: the long way, from the C the lane kept.
                if (!(mascara & 1))
                    c[j] = passoDevagar(i, c[j], caminhos[j].V);
                if (!(mascara & 2))
                    c[j + 1] = passoDevagar(i, c[j + 1], caminhos[j + 1].V);
            }
        }
#endif
        for (; j < ativos; ++j)
            if (!passoRapido(c[j], v[j], f1, f, &c[j]))
                c[j] = passoDevagar(i, c[j], caminhos[j].V);
    }
    for (size_t j = 0; j < m; ++j)
        m_caminhado[caminhos[j].parcela] = Guardado(Estendido(Cc[j]) / 100.0L);
}

bool CondominioEngine::corrigePercentual(const ParcelaCondominio& p, LinhaCondominio& l)
{
    const QDate d = p.dataInicial;
    const QDate F = m_F;
    m_V = p.valor;
    m_C = 0;
    const auto& moedas = m_dados.moedas;
    size_t iChg = primeiraMoedaAPartirDe(d);
    // The next currency change; none left is never reached.
    auto chg = [&] {
        return iChg < moedas.size() ? moedas[iChg].data.toJulianDay() : std::numeric_limits<qint64>::max();
    };
    const qint64 diaF = F.toJulianDay();
    const int mesF = MesIndice(F);
    const int mesD = MesIndice(d);
    double pct = 0;

    if (mesD == mesF) {
        // Due in F's own month: only the days up to F.
        const int D = DiasDoMes(F);
        l.temCorrecao = true;
        if (percentualDoMes(mesD, &pct))
            m_C = Arredonda(Guardado(Estendido(d.daysTo(F)) * m_V * pct / (D * 100.0L)));
        if (diaF > chg() && iChg < moedas.size() && !divide(iChg, p))
            return false;
        // Counted at its value with fine, corrected by the share of the month's rate it ran.
        comMultaCorrigida(p, l, true);
        return true;
    }

    m_C = primeiroMesPercentual(p, mesD);
    // The walk over the months after d's, each taken whole while its successor's first day is not after F, the
    // month of F for its days before F. The months' rates, first days and lengths come from the run's tables
    // (prepara), so a step is one multiplication and one rounding; a currency change divides V and C once the
    // first day after it has been passed.
    int q = mesD + 1;
    if (m_parcelaAtual < m_caminhado.size() && !std::isnan(m_caminhado[m_parcelaAtual])) {
        m_C = m_caminhado[m_parcelaAtual];   // walked with the others, no change on the way
        q = mesF;
    }
    while (q < mesF) {
        // The month after whose step the next change divides: the change's own month (its next first day is the
        // first one past it), or the current month when the change came before it.
        const int qDivide =
            iChg < moedas.size() ? std::max(q, MesIndice(moedas[iChg].data)) : std::numeric_limits<int>::max();
        const int fim = qDivide < mesF ? qDivide + 1 : mesF;
        m_C = passosMensais(q, fim, m_C, m_V);
        q = std::max(q, fim);
        if (qDivide < mesF) {
            if (!divide(iChg, p))
                return false;
            ++iChg;
        }
    }
    // F's own month, for its days before F (nothing when F is the 1st).
    const qint64 diaQ = PrimeiroDiaJuliano(mesF);
    if (mesF > mesD && diaQ < diaF) {
        if (percentualDoMes(mesF, &pct)) {
            const int D = DiasDoMesIndice(mesF);
            const ld base = Estendido(m_C) + m_V;
            m_C = Guardado(m_C + Estendido(diaF - diaQ) * base * pct / (D * 100.0L));
            m_C = Arredonda(m_C);
        }
        if (diaF > chg() && iChg < moedas.size()) {
            if (!divide(iChg, p))
                return false;
            ++iChg;
        }
    }
    comMultaCorrigida(p, l, true);
    return true;
}

// The fee's face value in the currency of F without the cuts of the conversion (the figure a correction
// percentage compares with): divided by the changes from its due date to F, or multiplied by those from F to a
// later due date.
long double CondominioEngine::convertidoSemCorte(const ParcelaCondominio& p) const
{
    ld v = p.valor;
    const bool adiante = p.dataInicial >= m_F;
    for (size_t i = primeiraMoedaAPartirDe(adiante ? m_F : p.dataInicial); i < m_dados.moedas.size(); ++i) {
        const MudancaMoeda& m = m_dados.moedas[i];
        if (m.data >= (adiante ? p.dataInicial : m_F) || m.divisor == 0)
            break;
        v = adiante ? v * m.divisor : v / m.divisor;
    }
    return v;
}

// The corrected value with fine: the value corrected (V + C, the interest base, in the currency of F) plus the fine,
// the fine's percentage of that corrected value, rounded to cents. The fine is taken after the conversion: a fee of
// an old currency keeps its whole fine (its face-value fine, converted and cut to cents first, could vanish). With a
// percentage table `Correcao` is the percentage the value grew by (the months compounded), so the line reads
// consistently: (V + C) x (1 + fine) = "Vlr Multa", whichever kind of table the same series is kept in. For a fee
// of an old currency the growth is measured from its face value converted without cuts, like with like: V alone
// lost up to a cent at each change and is no measure of it.
void CondominioEngine::comMultaCorrigida(const ParcelaCondominio& p, LinhaCondominio& l, bool percentual) const
{
    const ld base = Estendido(m_V) + m_C;
    const double multaCorrigida = m_comMulta ? Arredonda(Guardado(base * m_par.PercMulta / 100.0L)) : 0.0;
    l.multaCobrada = multaCorrigida;
    if (percentual) {
        const ld origem = convertidoSemCorte(p);
        if (origem == Estendido(m_V)) {
            l.temCorrecao = true;
            l.Correcao = m_V != 0 ? QuatroCasas(Guardado(Estendido(m_C) * 100.0L / m_V)) : 0.0;
        } else {
            l.temCorrecao = std::fabs(origem) >= 0.005L;
            l.Correcao = l.temCorrecao ? QuatroCasas(Guardado((base - origem) * 100.0L / origem)) : 0.0;
        }
    }
    l.ValorcMulta = QuatroCasas(Guardado(base + multaCorrigida));
}

bool CondominioEngine::calculaJuros(const ParcelaCondominio& p, LinhaCondominio& l)
{
    const QDate S = p.dataJuros;
    if (!S.isValid()) {
        interrompe(QStringLiteral("A parcela de ") + dataCurta(p.dataInicial)
                   + QStringLiteral(" tem juros sem data de início dos juros: informe a data no cadastro !!"));
        return false;
    }
    const QDate F = m_F;
    const ld B = Estendido(m_V) + m_C;
    ld J = 0;
    auto n = [this](const QDate& a, const QDate& b) {
        return m_entrada.aoAno ? m_kit.AnosProRata(a, b) : m_kit.MesesProRata(a, b);
    };
    auto segmento = [&](const QDate& a, const QDate& b, double taxa) {
        // The month and year counts measure a distance: a start on or after the end earns nothing.
        if (!(a < b))
            return;
        const ld periodos = n(a, b);
        if (m_entrada.compostos)
            J += B * (ExtendedPower(1.0L + Estendido(taxa) / 100.0L, periodos) - 1.0L);
        else
            J += periodos * taxa / 100.0L * B;
    };
    const QDate corte = DataMudancaJurosCondominio();
    if (m_par.TaxaJuros1 == m_par.TaxaJuros2) {
        segmento(S, F, m_par.TaxaJuros1);
    } else if (F > corte) {
        if (corte > S) {
            segmento(S, corte, m_par.TaxaJuros1);
            segmento(corte, F, m_par.TaxaJuros2);
        } else {
            segmento(S, F, m_par.TaxaJuros2);
        }
    } else {
        segmento(S, F, m_par.TaxaJuros1);
    }
    l.Juros = Arredonda(Guardado(J));
    return true;
}

ResultadoCalculoCondominio CondominioEngine::Executa()
{
    ResultadoCalculoCondominio res;
    const EntradaCalculoCondominio& e = m_entrada;
    if (!e.dataFinal.isValid()) {
        res.situacao = SituacaoCondominio::DataInvalida;
        res.mensagem = QStringLiteral("Data final inválida !!");
        return res;
    }
    if (!DataSuportada(e.dataFinal)) {
        res.situacao = SituacaoCondominio::DataInvalida;
        res.mensagem = MensagemDataFinalForaDaFaixa();
        return res;
    }
    // The currency changes and indices cover the supported dates only.
    for (const UnidadeCondominio& u : m_dados.unidades)
        for (const ParcelaCondominio& p : u.parcelas)
            if (p.dataInicial.isValid() && !DataSuportada(p.dataInicial)) {
                res.situacao = SituacaoCondominio::Interrompido;
                res.mensagem = MensagemDataForaDaFaixa(p.dataInicial, QStringLiteral("data inicial de uma parcela"));
                return res;
            }
    m_F = e.dataFinal;
    res.simboloFinal = SimboloAntesDe(m_dados.moedas, m_F);
    if (!prepara()) {
        res.situacao = SituacaoCondominio::Interrompido;
        res.mensagem = m_erro;
        return res;
    }
    if (!m_linhas.empty())
        res.avisoIndice = AvisoIndiceDesatualizado(m_F, m_dados.tabela.nome, m_linhas.back().data);
    if (m_linhas.empty()) {
        res.situacao = SituacaoCondominio::TabelaSemIndices;
        res.mensagem = QStringLiteral("Tabela sem índices cadastrados !");
        return res;
    }

    const unsigned v = e.parametrosVazios;
    ZeraParametrosVazios(v, m_par);
    res.parametros = m_par;

    size_t taxas = 0;
    for (const UnidadeCondominio& u : m_dados.unidades)
        taxas += u.parcelas.size();
    res.linhas.reserve(taxas);
    const TipoTabela tipo = m_dados.tabela.tipo;
    const bool comMulta = !e.textoMulta.isEmpty() && !(v & VazioPercMulta);
    m_comMulta = comMulta;
    m_caminhado.clear();
    if (tipo == TipoTabela::Percentual && e.emLote)
        caminhaEmLote();
    size_t indice = 0;
    for (const UnidadeCondominio& u : m_dados.unidades) {
        for (const ParcelaCondominio& p : u.parcelas) {
            m_parcelaAtual = indice++;
            LinhaCondominio l;
            l.Apartamento = u.identificacao;
            l.Dataini = p.dataInicial;
            l.ValorOriginal = QuatroCasas(p.valor);
            l.Multa = comMulta ? e.textoMulta : QString();
            l.ValorMulta = comMulta ? QuatroCasas(l.ValorOriginal * m_par.PercMulta / 100.0) : 0.0;
            l.ValorOriMulta = QuatroCasas(l.ValorOriginal + l.ValorMulta);
            l.simboloParcela = SimboloAntesDe(m_dados.moedas, p.dataInicial);
            l.simboloFinal = res.simboloFinal;
            l.convertida = p.dataInicial.isValid() && primeiraMoedaAPartirDe(std::min(p.dataInicial, m_F))
                                                          != primeiraMoedaAPartirDe(std::max(p.dataInicial, m_F));
            m_V = 0;
            m_C = 0;
            if (!p.dataInicial.isValid()) {
                interrompe(QStringLiteral("A parcela da unidade \"") + u.identificacao.trimmed()
                           + QStringLiteral("\" não tem data de vencimento: informe a data no cadastro !!"));
                break;
            }
            // A fee that is not corrected still counts: at its converted value with its fine.
            auto semCorrecao = [&] {
                converte(p, l);
                m_C = 0;
                comMultaCorrigida(p, l, false);
            };
            if (p.dataInicial >= m_F) {
                semCorrecao();
            } else {
                if (!p.correcao)
                    semCorrecao();
                else if (TabelaDeValores(tipo))
                    corrigeIndice(p, l);
                else if (tipo == TipoTabela::Percentual)
                    corrigePercentual(p, l);
                else
                    semCorrecao();
                if (!m_interrompido && p.juros && (m_par.TaxaJuros1 != 0 || m_par.TaxaJuros2 != 0))
                    calculaJuros(p, l);
            }
            if (m_interrompido)
                break;
            l.valorConvertido = m_V;
            l.valorCorrecao = m_C;
            l.Total = QuatroCasas(l.ValorcMulta + l.Juros);
            res.TotalDevido = QuatroCasas(res.TotalDevido + l.Total);
            res.TotalJuros += l.Juros;
            res.TotalCorrigidoMulta += l.ValorcMulta;
            res.linhas.push_back(l);
        }
        if (m_interrompido)
            break;
    }
    if (m_interrompido) {
        res.situacao = SituacaoCondominio::Interrompido;
        res.mensagem = m_erro;
        return res;
    }
    // A result that is not a finite number within the fields' range is never shown, stored or printed.
    bool valido = ResultadoValido(res.TotalDevido) && ResultadoValido(res.TotalJuros) &&
                  ResultadoValido(res.TotalCorrigidoMulta);
    for (const LinhaCondominio& l : res.linhas)
        valido = valido && ResultadoValido(l.Total) && ResultadoValido(l.Juros) && ResultadoValido(l.ValorcMulta);
    if (!valido) {
        ResultadoCalculoCondominio parado;
        parado.situacao = SituacaoCondominio::Interrompido;
        parado.mensagem = MensagemResultadoForaDoLimite();
        return parado;
    }
    return res;
}

} // namespace quintara
