#include "CondominioEngine.h"

#include "core/Money.h"
#include "core/Texto.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quintara {

namespace {
using ld = long double;

QString dataCurta(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
} // namespace

double CampoMoeda(double valor) { return static_cast<double>(std::llround(valor * 10000.0)) / 10000.0; }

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

// V := the fee's value divided by every change dated on or after its due date and before F.
void CondominioEngine::converte(const ParcelaCondominio& p, LinhaCondominio& l)
{
    m_V = p.valor;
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
    comMultaCorrigida(l, false);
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

// C brought through the whole months [de, ate): each month with a rate adds (C + V) x rate / 100 and rounds to cents,
// as Arredonda(C + (C + V) x rate / 100) does. The step runs in whole cents on doubles; only a sum that lands within a
// hair of half a cent (where the two ways of computing could see different sides) is taken the long way, through
// the very expression and rounding of the rule, so the result is the rule's to the cent.
double CondominioEngine::passosMensais(int de, int ate, double C, double V) const
{
    const double Vc = std::nearbyint(V * 100.0);          // V and C are whole cents
    double Cc = std::nearbyint(C * 100.0);
    const int n = int(m_fator.size());
    // A month without a rate has the factors 1 and 0: C stays as it is.
    for (int q = std::max(de, m_mesBase); q < ate && q - m_mesBase < n; ++q) {
        const size_t i = size_t(q - m_mesBase);
        const double y = Cc * m_fatorMais1[i] + Vc * m_fator[i];   // the new C in cents, before rounding
        const double margem = (std::fabs(Cc) + Vc + std::fabs(y)) * 1e-13 + 1e-7;
        // The nearest whole cent by the 1.5 x 2^52 trick (exact below 2^51); it is the half-up cent whenever y
        // is clearly off the half, the only case taken here.
        constexpr double kInteiro = 6755399441055744.0;
        const double ay = std::fabs(y);
        const double r = (ay + kInteiro) - kInteiro;
        if (std::fabs(ay - r) < 0.5 - margem && ay < 1e15) {
            Cc = std::copysign(r, y);
            continue;
        }
        if (!m_temTaxa[i])
            continue;
        const double Creais = Guardado(Estendido(Cc) / 100.0L);
        const ld base = Estendido(Creais) + V;
        const double novo = Arredonda(Guardado(Creais + base * Estendido(m_taxa[i]) / 100.0L));
        Cc = std::nearbyint(Guardado(Estendido(novo) * 100.0L));
    }
    // Back to the amount Arredonda gives for these cents.
    return Guardado(Estendido(Cc) / 100.0L);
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
        comMultaCorrigida(l, true);
        return true;
    }

    if (percentualDoMes(mesD, &pct)) {
        const int D = DiasDoMes(d);
        if (d.day() != 1)
            m_C = Guardado(Estendido(D - d.day() + 1) * m_V * pct / (D * 100.0L));
        else
            m_C = Guardado(Estendido(m_V) * pct / 100.0L);
        m_C = Arredonda(m_C);
    }
    // The walk over the months after d's, each taken whole while its successor's first day is not after F, the
    // month of F for its days before F. The months' rates, first days and lengths come from the run's tables
    // (prepara), so a step is one multiplication and one rounding; a currency change divides V and C once the
    // first day after it has been passed.
    int q = mesD + 1;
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
    comMultaCorrigida(l, true);
    return true;
}

// The corrected value with fine: the value corrected (V + C, the interest base, in the currency of F) plus the fine,
// the fine's percentage of that corrected value, rounded to cents. The fine is taken after the conversion: a fee of
// an old currency keeps its whole fine (its face-value fine, converted and cut to cents first, could vanish). With a
// percentage table `Correcao` is the percentage the value grew by (the months compounded), so the line reads
// consistently: (V + C) x (1 + fine) = "Vlr Multa", whichever kind of table the same series is kept in.
void CondominioEngine::comMultaCorrigida(LinhaCondominio& l, bool percentual) const
{
    const ld base = Estendido(m_V) + m_C;
    const double multaCorrigida = m_comMulta ? Arredonda(Guardado(base * m_par.PercMulta / 100.0L)) : 0.0;
    if (percentual) {
        l.temCorrecao = true;
        l.Correcao = m_V != 0 ? CampoMoeda(Guardado(Estendido(m_C) * 100.0L / m_V)) : 0.0;
    }
    l.ValorcMulta = CampoMoeda(Guardado(base + multaCorrigida));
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

    const unsigned v = e.caixasVazias;
    if (v & CaixaCondoJuros) m_par.TaxaJuros1 = 0;
    if (v & CaixaCondoJuros2) m_par.TaxaJuros2 = 0;
    if (v & CaixaCondoMulta) m_par.PercMulta = 0;
    if (v & CaixaCondoHonorarios) m_par.PercHonorarios = 0;
    if (v & CaixaCondoHonorariosSentenca) m_par.PercHonorariosSentenca = 0;
    if (v & CaixaCondoHonorariosv) m_par.ValorFixoHonorarios = 0;
    if (v & CaixaCondoOutros1v) m_par.ValorOutros1 = 0;
    if (v & CaixaCondoOutros2v) m_par.ValorOutros2 = 0;
    res.parametros = m_par;

    size_t taxas = 0;
    for (const UnidadeCondominio& u : m_dados.unidades)
        taxas += u.parcelas.size();
    res.linhas.reserve(taxas);
    const TipoTabela tipo = m_dados.tabela.tipo;
    const bool comMulta = !e.textoMulta.isEmpty() && !(v & CaixaCondoMulta);
    m_comMulta = comMulta;
    for (const UnidadeCondominio& u : m_dados.unidades) {
        for (const ParcelaCondominio& p : u.parcelas) {
            LinhaCondominio l;
            l.Apartamento = u.identificacao;
            l.Dataini = p.dataInicial;
            l.ValorOriginal = CampoMoeda(p.valor);
            l.Multa = comMulta ? e.textoMulta : QString();
            l.ValorMulta = comMulta ? CampoMoeda(l.ValorOriginal * m_par.PercMulta / 100.0) : 0.0;
            l.ValorOriMulta = CampoMoeda(l.ValorOriginal + l.ValorMulta);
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
                comMultaCorrigida(l, false);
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
            l.Total = CampoMoeda(l.ValorcMulta + l.Juros);
            res.TotalDevido = CampoMoeda(res.TotalDevido + l.Total);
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
        parado.mensagem = MensagemResultadoNaoFinito();
        return parado;
    }
    return res;
}

} // namespace quintara
