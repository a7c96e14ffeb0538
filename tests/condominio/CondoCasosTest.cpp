// The condominium engine over a table of cases: units with fees in every currency since the cruzado, on the shipped
// IPCA percentages, on the same series kept as index numbers and on a daily table, with simple and compound interest
// by month and by year, pro rata or not. Each row's amounts are pinned, so that a change in how the engine walks
// the months cannot move a cent unnoticed.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <map>

#include "TestSupport.h"
#include "condominio/CondominioEngine.h"

using namespace quintara;

namespace {

// Points at the shared helper, so every date in the tables below is written as "dd/MM/yyyy" text;
// a malformed string gives an invalid QDate rather than a build error.
constexpr auto d = &testsupport::dataBR;

// Each entry is the day a currency starts, its symbol and the divisor that turns old amounts into
// the new currency; the ipca() walk and the engine both read this same list, in date order.
std::vector<MudancaMoeda> moedasDoBrasil()
{
    return {{d("01/11/1942"), QStringLiteral("Cr$"), 1000},  {d("13/02/1967"), QStringLiteral("NCr$"), 1000},
            {d("15/05/1970"), QStringLiteral("Cr$"), 1},     {d("28/02/1986"), QStringLiteral("Cz$"), 1000},
            {d("16/01/1989"), QStringLiteral("NCz$"), 1000}, {d("16/03/1990"), QStringLiteral("Cr$"), 1},
            {d("01/08/1993"), QStringLiteral("CR$"), 1000},  {d("01/07/1994"), QStringLiteral("R$"), 2750}};
}

// The shipped IPCA monthly percentages, as a "P" table or compounded into index numbers for a "V" table.
TabelaIndice ipca(QChar tipo)
{
    // sourceDir() keeps the test reading the table kept in the repository, so the pinned amounts
    // stay tied to those exact percentages.
    QFile f(testsupport::sourceDir() + QStringLiteral("/data/indices/ipca.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    TabelaIndice t;
    t.codigo = 36;
    t.nome = QStringLiteral("IPCA (IBGE)");
    t.tipo = TipoTabelaDe(QString(tipo));
    // Long double keeps the product of hundreds of monthly factors from drifting in the last
    // digits. The series starts at 100 for the first row.
    long double indice = 100.0L;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        const QDate data = QDate::fromString(v[QStringLiteral("data")].toString(), Qt::ISODate);
        const double pct = v[QStringLiteral("valor")].toDouble();
        // A "P" table keeps each month's percentage as it is; every other kind passed here
        // compounds them.
        if (tipo == QLatin1Char('P')) {
            t.linhas.push_back({data, pct});
        } else {
            // Index numbers carry the currency changes, as the published tables do.
            for (const MudancaMoeda& m : moedasDoBrasil())
                if (m.data > data.addMonths(-1) && m.data <= data)
                    indice /= m.divisor;
            // The row is stored before its own month's percentage is applied, so each value is the
            // index at the start of that month.
            t.linhas.push_back({data, static_cast<double>(indice)});
            indice *= 1.0L + pct / 100.0L;
        }
    }
    return t;
}

// A synthetic daily-kind table: one row every 7 days from 01/01/2015 to the end of 2025, starting
// at 1.0 and growing by 0.11% per row. It has no row before 2015, while feesReais() starts in
// 2012.
TabelaIndice diaria()
{
    TabelaIndice t;
    t.codigo = 60;
    t.nome = QStringLiteral("DIARIA");
    t.tipo = TipoTabela::Diario;
    double v = 1.0;
    for (QDate x(2015, 1, 1); x <= QDate(2025, 12, 31); x = x.addDays(7)) {
        t.linhas.push_back({x, v});
        v *= 1.0011;
    }
    return t;
}

// One fee as the cases write it. juros or correcao set to false exclude the fee from interest or
// correction, and a null dataJuros makes interest start on the due date (see the test body).
struct Fee {
    const char* data;
    double valor;
    bool juros = true;
    bool correcao = true;
    const char* dataJuros = nullptr;
};

struct Linha {
    // Expected amounts as text with four decimals, in the same order the test prints the engine's
    // results.
    const char* ValorcMulta;
    // The percentage the fee grew by, from its face value converted without cuts (Cr$ 100.000,00 of 10/01/1993 is
    // R$ 0,0364 at the final date, not the R$ 0,03 the conversion kept); none for a fee under a cent (Cz$).
    const char* Correcao;
    const char* Juros;
    const char* Total;
};

// One pinned run: the table kind ('P', 'V' or 'D'), the final date F, the fine percentage, the two
// interest rates, the three interest flags, the fees, one expected Linha per fee in the same
// order, and the expected total owed. nome also names the test, so it may hold only letters,
// digits and underscores.
struct Caso {
    const char* nome;
    char tipo;
    const char* F;
    double multa, t1, t2;
    bool aoAno, compostos, proRata;
    std::vector<Fee> fees;
    std::vector<Linha> linhas;
    const char* totalDevido;
};

// Four decimals make the text comparison exact to 0.0001 without comparing doubles directly.
QString f4(double x) { return QString::number(x, 'f', 4); }

// Fees of every currency since the cruzado, and the edges of the walk.
const std::vector<Fee>& feesAntigas()
{
    // Built once and returned by reference. Several cases copy it, and the cases table outlives
    // every test.
    static const std::vector<Fee> f = {
        {"10/05/1987", 5000000},  // Cz$
        {"10/06/1989", 80000},    // NCz$
        {"10/03/1993", 3500000},  // Cr$
        {"10/01/1993", 100000},   // Cr$
        {"10/11/1993", 45000},    // CR$
        {"31/05/1994", 1000000},  // CR$, the walk crosses the real
        {"15/07/1994", 120.55},
    };
    return f;
}

const std::vector<Fee>& feesReais()
{
    // The edges covered: a leap day without interest, a month's last day without correction,
    // interest from a later date than the due date, and fees near or after the final date. A fee
    // after F keeps only its fine; for example, 800.00 with a 2% fine gives 816.0000 and no
    // correction or interest.
    static const std::vector<Fee> f = {
        {"10/01/2012", 350.00}, {"10/02/2012", 350.00}, {"29/02/2012", 410.37, false},
        {"31/03/2013", 999.99, true, false}, {"01/06/2015", 1234.56, true, true, "01/07/2015"},
        {"15/12/2024", 500.00}, {"05/10/2025", 700.00}, {"10/10/2025", 800.00}, {"20/11/2025", 900.00},
    };
    return f;
}

const std::vector<Caso>& casos()
{
    // The cases cross each table kind with simple or compound interest, monthly or yearly rates,
    // pro rata or not, and two final dates before the last. In the 17/09/2025 case, the three fees
    // due later carry only the 10% fine, for example 900 × 1.10 = 990.0000.
    static const std::vector<Caso> c = {
        {"ipca_p_antigas", 'P', "10/10/2025", 2, 1, 1, false, false, false, feesAntigas(), {
             {"2354536.4600", "0.0000", "10641581.4600", "12996117.9200"},
             {"597140.1100", "2012420612.5000", "2552481.2500", "3149621.3600"},
             {"1417.5100", "109092.2857", "5433.8100", "6851.3200"},
             {"65.5000", "176505.0000", "252.3800", "317.8800"},
             {"2099.6700", "12479.7222", "7884.0600", "9983.7300"},
             {"4761.9100", "1183.8485", "17553.7100", "22315.6200"},
             {"1025.3100", "733.8532", "3759.4900", "4784.8000"},
         }, "16189992.6300"},
        {"ipca_p_reais_simples", 'P', "10/10/2025", 2, 1, 1, false, false, false, feesReais(), {
             {"770.8200", "115.9171", "1246.9200", "2017.7400"},
             {"766.6700", "114.7543", "1232.6900", "1999.3600"},
             {"896.2700", "114.1238", "0.0000", "896.2700"},
             {"1019.9900", "0.0000", "1499.9900", "2519.9800"},
             {"2167.4800", "72.1245", "2613.7300", "4781.2100"},
             {"530.2300", "3.9660", "46.7800", "577.0100"},
             {"714.1000", "0.0143", "0.0000", "714.1000"},
             {"816.0000", "0.0000", "0.0000", "816.0000"},
             {"918.0000", "0.0000", "0.0000", "918.0000"},
         }, "15239.6700"},
        {"ipca_p_reais_compostos_ano_prorata", 'P', "17/09/2025", 10, 6, 12, true, true, true, feesReais(), {
             {"829.2000", "115.3771", "2799.8900", "3629.0900"},
             {"824.7400", "114.2171", "2751.0400", "3575.7800"},
             {"964.1600", "113.5902", "0.0000", "964.1600"},
             {"1099.9900", "0.0000", "3105.8400", "4205.8300"},
             {"2331.6500", "71.6952", "4623.0100", "6954.6600"},
             {"570.3800", "3.7060", "46.2100", "616.5900"},
             {"770.0000", "0.0000", "0.0000", "770.0000"},
             {"880.0000", "0.0000", "0.0000", "880.0000"},
             {"990.0000", "0.0000", "0.0000", "990.0000"},
         }, "22586.1100"},
        {"ipca_p_antigas_compostos_mes", 'P', "31/01/2003", 2, 0.5, 1, false, true, true, feesAntigas(), {
             {"666656.8100", "0.0000", "1019575.0100", "1686231.8200"},
             {"169072.5800", "569791065.6250", "209003.1200", "378075.7000"},
             {"401.3600", "30817.0714", "318.1000", "719.4600"},
             {"18.5400", "49895.0000", "15.0200", "33.5600"},
             {"594.4700", "3461.6167", "430.0900", "1024.5600"},
             {"1348.2600", "263.5005", "900.7400", "2249.0000"},
             {"290.3400", "136.1261", "190.4600", "480.8000"},
         }, "2068814.9000"},
        {"ipca_v_antigas", 'V', "10/10/2025", 2, 1, 1, false, false, false, feesAntigas(), {
             {"2481143.4500", "0.0000", "11213795.4000", "13694938.8500"},
             {"639723.5800", "0.0000", "2734504.7100", "3374228.2900"},
             {"1511.2600", "0.0000", "5793.1700", "7304.4300"},
             {"70.3400", "0.0000", "271.0100", "341.3500"},
             {"2278.4700", "0.0000", "8555.4200", "10833.8900"},
             {"6760.9600", "0.0000", "24922.7500", "31683.7100"},
             {"1055.5300", "0.0000", "3870.2600", "4925.7900"},
         }, "17124256.3100"},
        {"ipca_v_reais", 'V', "10/10/2025", 2.5, 0.5, 1, false, false, true, feesReais(), {
             {"775.6400", "0.0000", "1248.5900", "2024.2300"},
             {"771.3200", "0.0000", "1233.9700", "2005.2900"},
             {"904.3600", "0.0000", "0.0000", "904.3600"},
             {"1024.9900", "0.0000", "1503.2100", "2528.2000"},
             {"2177.5000", "0.0000", "2619.1700", "4796.6700"},
             {"533.9200", "0.0000", "51.2500", "585.1700"},
             {"717.5000", "0.0000", "1.1300", "718.6300"},
             {"820.0000", "0.0000", "0.0000", "820.0000"},
             {"922.5000", "0.0000", "0.0000", "922.5000"},
         }, "15305.0500"},
        {"diaria_reais", 'D', "10/10/2025", 2, 1, 1, false, true, false, feesReais(), {
             {"662.2100", "0.0000", "2703.7100", "3365.9200"},
             {"662.2100", "0.0000", "2670.5100", "3332.7200"},
             {"776.4400", "0.0000", "0.0000", "776.4400"},
             {"1019.9900", "0.0000", "3448.3900", "4468.3800"},
             {"2282.5500", "0.0000", "5371.5700", "7654.1200"},
             {"534.6800", "0.0000", "49.1100", "583.7900"},
             {"714.7900", "0.0000", "0.0000", "714.7900"},
             {"816.0000", "0.0000", "0.0000", "816.0000"},
             {"918.0000", "0.0000", "0.0000", "918.0000"},
         }, "22630.1600"},
    };
    return c;
}

class CondoCasos : public ::testing::TestWithParam<Caso> {};

} // namespace

TEST_P(CondoCasos, PinnedAmounts)
{
    const Caso& c = GetParam();
    DadosCalculoCondominio dados;
    // 'D' takes the synthetic table. 'P' and 'V' both come from the same IPCA file, so those two
    // kinds are compared on one series.
    dados.tabela = c.tipo == 'D' ? diaria() : ipca(QLatin1Char(c.tipo));
    dados.moedas = moedasDoBrasil();
    UnidadeCondominio u{QStringLiteral("101"), QStringLiteral("Edificio Sol"), {}};
    for (const Fee& fee : c.fees)
        u.parcelas.push_back({d(fee.data), fee.valor, fee.juros, d(fee.dataJuros ? fee.dataJuros : fee.data),
                              fee.correcao});
    dados.unidades.push_back(u);
    EntradaCalculoCondominio e;
    e.dataFinal = d(c.F);
    e.parametros.PercMulta = c.multa;
    e.parametros.TaxaJuros1 = c.t1;
    e.parametros.TaxaJuros2 = c.t2;
    // The fine is given both as a number and as its text, which the engine keeps for its lines.
    e.textoMulta = QString::number(c.multa);
    e.aoAno = c.aoAno;
    e.compostos = c.compostos;
    e.proRata = c.proRata;
    CondominioEngine motor(e, dados);
    const ResultadoCalculoCondominio r = motor.Executa();
    // Stops here on a failed run, so the size check and the row comparisons never read an
    // incomplete result. The engine's message is printed with the failure.
    ASSERT_TRUE(r.concluido()) << r.mensagem.toStdString();
    // The engine must give exactly one line per fee, in fee order, for the row-by-row comparison
    // to pair them.
    ASSERT_EQ(r.linhas.size(), c.fees.size());
    QString atual;
    // The actual rows are printed in the same literal form as the expected ones, so a mismatch
    // shows as a text diff of whole rows.
    for (const LinhaCondominio& l : r.linhas)
        atual += QStringLiteral("{\"%1\", \"%2\", \"%3\", \"%4\"},\n")
                     .arg(f4(l.ValorcMulta), f4(l.Correcao), f4(l.Juros), f4(l.Total));
    QString esperado;
    for (const Linha& l : c.linhas)
        esperado += QStringLiteral("{\"%1\", \"%2\", \"%3\", \"%4\"},\n")
                        .arg(QString::fromLatin1(l.ValorcMulta), QString::fromLatin1(l.Correcao),
                             QString::fromLatin1(l.Juros), QString::fromLatin1(l.Total));
    EXPECT_EQ(esperado.toStdString(), atual.toStdString()) << c.nome;
    EXPECT_EQ(f4(r.TotalDevido).toStdString(), c.totalDevido) << c.nome;
}

// The fourth argument names each instance after its case, for example
// CondoCasos/Casos/diaria_reais, instead of by its position.
INSTANTIATE_TEST_SUITE_P(Casos, CondoCasos, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// The fees that meet no currency change are walked together; the same fees walked one by one must give the same
// amounts to the last bit. Fees of every size (cents to millions) due on every day of the month since 1986, so
// that walks start before, across and after the last currency change, on the shipped table.
TEST(CondoEmLote, SameAmountsAsEachFeeAlone)
{
    DadosCalculoCondominio dados;
    dados.tabela = ipca(QLatin1Char('P'));
    dados.moedas = moedasDoBrasil();
    // A fixed seed makes the same 12 × 482 fees every run.
    quint32 semente = 12345;
    // A linear congruential generator on 32 bits that drops the low 8 bits of each value, which
    // are its least random ones.
    auto aleatorio = [&semente] {
        semente = semente * 1664525u + 1013904223u;
        return semente >> 8;
    };
    for (int u = 0; u < 12; ++u) {
        UnidadeCondominio un{QStringLiteral("Apto %1").arg(u + 1), QStringLiteral("Edificio Sol"), {}};
        // One fee per month from January 1986 through February 2026.
        for (QDate m(1986, 1, 1); m < QDate(2026, 3, 1); m = m.addMonths(1)) {
            // Days 1 to 28 exist in every month, so each due date is valid.
            const QDate venc(m.year(), m.month(), 1 + int(aleatorio() % 28));
            // Scales from 10^0 to 10^7 give amounts from cents to millions.
            const double escala = std::pow(10.0, double(aleatorio() % 8));
            // For example, a draw of 12345 with a scale of 1000 gives 123.45 × 1000 / 100 + 0.01 =
            // 1234.51. The added 0.01 keeps every fee above zero.
            const double valor = double(aleatorio() % 100000) / 100.0 * escala / 100.0 + 0.01;
            // Roughly one fee in three goes without interest and one in seven without correction.
            // A braced list evaluates its elements left to right, so the two draws always happen
            // in the same order.
            un.parcelas.push_back({venc, std::round(valor * 100.0) / 100.0, aleatorio() % 3 != 0, venc,
                                   aleatorio() % 7 != 0});
        }
        dados.unidades.push_back(std::move(un));
    }
    // The last final date, 31/01/1995, falls before most due dates and just after the real began,
    // so many fees are past F.
    for (const QDate& F : {d("15/06/2026"), d("01/03/2026"), d("31/01/1995")}) {
        EntradaCalculoCondominio e;
        e.dataFinal = F;
        e.parametros.PercMulta = 2;
        e.parametros.TaxaJuros1 = 0.5;
        e.parametros.TaxaJuros2 = 1;
        e.textoMulta = QStringLiteral("2");
        // The first run keeps emLote as constructed; the second differs only in turning it off.
        const ResultadoCalculoCondominio juntas = CondominioEngine(e, dados).Executa();
        e.emLote = false;
        const ResultadoCalculoCondominio sozinhas = CondominioEngine(e, dados).Executa();
        ASSERT_TRUE(juntas.concluido()) << juntas.mensagem.toStdString();
        ASSERT_EQ(juntas.linhas.size(), sozinhas.linhas.size());
        for (size_t i = 0; i < juntas.linhas.size(); ++i) {
            const LinhaCondominio& a = juntas.linhas[i];
            const LinhaCondominio& b = sozinhas.linhas[i];
            // Exact equality of doubles: batching must not change a single bit. The first
            // differing row stops the loop, and its index and start date are printed.
            ASSERT_EQ(a.valorCorrecao, b.valorCorrecao) << i << " " << a.Dataini.toString().toStdString();
            ASSERT_EQ(a.ValorcMulta, b.ValorcMulta) << i;
            ASSERT_EQ(a.Correcao, b.Correcao) << i;
            ASSERT_EQ(a.Total, b.Total) << i;
        }
        EXPECT_EQ(juntas.TotalDevido, sozinhas.TotalDevido);
    }
}
