// Calculation cases kept as data files: tests/civil/casos/*.json hold the inputs of a run (target and rate-change
// dates, options, parameters, table, currency changes, SELIC rows, purges, entries) and the expected results.
// A new case is a new file. Series may be inlined or named by their path in the repository (data/...).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "CivilTestSupport.h"
#include "civil/TextoRelatorioCivil.h"
#include "TestSupport.h"

using namespace quintara;

namespace {

// Case folder, resolved from the source tree rather than the working directory, so the suite finds
// its files wherever the test binary runs.
QString pastaCasos() { return testsupport::sourceDir() + QStringLiteral("/tests/civil/casos"); }

QDate data(const QJsonValue& v)
{
    // A value that is not a JSON string reads as an empty text, so it matches neither format and
    // gives a null QDate.
    const QString t = v.toString();
    // Day-first form is tried first, as the inline series and the case dates are written;
    // "yyyy-MM-dd" is the fallback for CSV rows.
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    // Returns a null QDate when neither format matches; the engine then sees the date as absent,
    // not as an error here.
    return d;
}

QByteArray leArquivo(const QString& relativo)
{
    // The path is relative to the source root, as the case files name series like "data/...".
    QFile f(testsupport::sourceDir() + QLatin1Char('/') + relativo);
    // An unreadable file marks the test as failed without stopping it; readAll on the unopened
    // file then returns an empty array, so the series comes back empty.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << relativo.toStdString();
    return f.readAll();
}

// Rows (date, value) inline as [["dd/mm/yyyy", v], ...], or from a JSON list of {"data", "valor"}, or from a CSV
// whose first two columns are the date (yyyy-mm-dd) and the value.
std::vector<LinhaIndice> linhas(const QJsonValue& v)
{
    std::vector<LinhaIndice> r;
    if (v.isArray()) {
        for (const QJsonValue& l : v.toArray())
            r.push_back({data(l.toArray().at(0)), l.toArray().at(1).toDouble()});
        return r;
    }
    const QString arquivo = v.toString();
    const QByteArray bytes = leArquivo(arquivo);
    // The parser is chosen by the name's extension: ".json" means a JSON array of {"data",
    // "valor"} objects, and any other name is read as CSV.
    if (arquivo.endsWith(QStringLiteral(".json"))) {
        for (const QJsonValue& l : QJsonDocument::fromJson(bytes).array())
            r.push_back({data(l[QStringLiteral("data")]), l[QStringLiteral("valor")].toDouble()});
    } else {
        QTextStream in(bytes);
        // Drops the CSV header line before the data rows.
        in.readLine();
        while (!in.atEnd()) {
            const QStringList c = in.readLine().split(QLatin1Char(','));
            // Rows with fewer than two columns, such as a blank last line, are skipped rather than
            // turned into an invalid row.
            if (c.size() >= 2)
                r.push_back({data(c[0]), c[1].toDouble()});
        }
    }
    return r;
}

// Currency changes come as [date, symbol, divisor] triples inline, or as a CSV with those three
// columns after a header; any other JSON value, an absent key included, gives no changes.
std::vector<MudancaMoeda> moedas(const QJsonValue& v)
{
    std::vector<MudancaMoeda> r;
    if (v.isArray()) {
        for (const QJsonValue& l : v.toArray()) {
            const QJsonArray a = l.toArray();
            r.push_back({data(a.at(0)), a.at(1).toString(), a.at(2).toInt()});
        }
    } else if (v.isString()) {
        QTextStream in(leArquivo(v.toString()));
        in.readLine();
        while (!in.atEnd()) {
            const QStringList c = in.readLine().split(QLatin1Char(','));
            // Rows with fewer than three columns are skipped, as in linhas.
            if (c.size() >= 3)
                r.push_back({data(c[0]), c[1], c[2].toInt()});
        }
    }
    return r;
}

// A flag may be written as the string "S" or as a JSON boolean; any other value, an absent key
// included, is false.
bool sim(const QJsonValue& v) { return v.toString() == QStringLiteral("S") || v.toBool(); }

// Each instance receives one case file name, relative to the case folder.
class CasosCivis : public ::testing::TestWithParam<QString> {};

TEST_P(CasosCivis, ExpectedResults)
{
    QFile f(pastaCasos() + QLatin1Char('/') + GetParam());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonParseError erro;
    // object() of a document whose top level is not an object is empty, so a malformed case fails
    // on the parse check below or on its missing fields.
    const QJsonObject c = QJsonDocument::fromJson(f.readAll(), &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();

    EntradaCalculoCivil e;
    e.dataFinal = data(c[QStringLiteral("dataFinal")]);
    e.dataJuros1 = data(c[QStringLiteral("dataJuros1")]);
    e.dataJuros2 = data(c[QStringLiteral("dataJuros2")]);
    const QJsonObject o = c[QStringLiteral("opcoes")].toObject();
    e.primeiroMes = o[QStringLiteral("primeiroMes")].toBool();
    e.ultimoMes = o[QStringLiteral("ultimoMes")].toBool();
    e.desconsiderarNegativos = o[QStringLiteral("desconsiderarNegativos")].toBool();
    e.jurosAntesCorrecao = o[QStringLiteral("jurosAntesCorrecao")].toBool();
    e.jurosTributarios = o[QStringLiteral("jurosTributarios")].toBool();
    e.honorariosComMulta = o[QStringLiteral("honorariosComMulta")].toBool();
    // An absent unit reads as -1, the same value the engine tests pass for a run without a unit;
    // an absent interest kind or fine base reads as 0.
    e.unidadeTaxa = static_cast<UnidadeTaxa>(o[QStringLiteral("unidadeTaxa")].toInt(-1));
    e.tipoJuros = static_cast<TipoJuros>(o[QStringLiteral("tipoJuros")].toInt(0));
    e.baseMulta = static_cast<BaseMulta>(o[QStringLiteral("baseMulta")].toInt(0));
    const QJsonObject p = c[QStringLiteral("parametros")].toObject();
    e.parametros.TaxaJuros1 = p[QStringLiteral("TaxaJuros1")].toDouble();
    e.parametros.TaxaJuros2 = p[QStringLiteral("TaxaJuros2")].toDouble();
    e.parametros.TaxaJuros3 = p[QStringLiteral("TaxaJuros3")].toDouble();
    e.parametros.PercMulta = p[QStringLiteral("PercMulta")].toDouble();
    e.parametros.ValorFixoMulta = p[QStringLiteral("ValorFixoMulta")].toDouble();
    e.parametros.PercHonorarios = p[QStringLiteral("PercHonorarios")].toDouble();
    e.parametros.ValorFixoHonorarios = p[QStringLiteral("ValorFixoHonorarios")].toDouble();
    e.parametros.PercHonorariosSentenca = p[QStringLiteral("PercHonorariosSentenca")].toDouble();
    e.parametros.ValorOutros1 = p[QStringLiteral("ValorOutros1")].toDouble();
    e.parametros.ValorOutros2 = p[QStringLiteral("ValorOutros2")].toDouble();

    DadosCalculoCivil dados;
    const QJsonObject t = c[QStringLiteral("tabela")].toObject();
    dados.tabela.codigo = t[QStringLiteral("codigo")].toInt();
    dados.tabela.nome = t[QStringLiteral("nome")].toString();
    dados.tabela.tipo = TipoTabelaDe(t[QStringLiteral("tipo")].toString());
    dados.tabela.linhas = linhas(t[QStringLiteral("linhas")]);
    dados.moedas = moedas(c[QStringLiteral("moedas")]);
    // The SELIC series is set only when the case names one, so other cases keep the container's
    // default.
    if (c.contains(QStringLiteral("selic")))
        dados.selic = linhas(c[QStringLiteral("selic")]);
    // Purges are [date, percentage] pairs, inline only.
    for (const QJsonValue& x : c[QStringLiteral("expurgos")].toArray())
        dados.expurgos.push_back({data(x.toArray().at(0)), x.toArray().at(1).toDouble()});
    for (const QJsonValue& x : c[QStringLiteral("parcelas")].toArray()) {
        const QJsonObject q = x.toObject();
        ParcelaCivil pc;
        // An entry without "tipo" is of kind 1.
        pc.tipo = TipoParcelaDe(q[QStringLiteral("tipo")].toInt(1));
        pc.dataInicial = data(q[QStringLiteral("data")]);
        pc.valor = q[QStringLiteral("valor")].toDouble();
        pc.juros = sim(q[QStringLiteral("juros")]);
        // Without "dataJuros", interest runs from the entry's own date.
        pc.dataJuros = q.contains(QStringLiteral("dataJuros")) ? data(q[QStringLiteral("dataJuros")]) : pc.dataInicial;
        // Correction is on by default: only a present key that is neither "S" nor true turns it
        // off.
        pc.correcao = !q.contains(QStringLiteral("correcao")) || sim(q[QStringLiteral("correcao")]);
        pc.taxaSelic = sim(q[QStringLiteral("selic")]);
        pc.historico = q[QStringLiteral("historico")].toString();
        dados.parcelas.push_back(pc);
    }

    CivilEngine motor(e, dados);
    // The reference run, with the trace settings of the default EntradaCalculoCivil; its trace is
    // compared step by step below.
    const ResultadoCalculoCivil r = motor.Executa();
    // The calculation window's run, without the trace, gives the same figures.
    {
        // A copy that differs only in gerarRastro, so ConfereMesmaExecucao compares the trace run
        // against the traceless one on identical input.
        EntradaCalculoCivil semRastro = e;
        semRastro.gerarRastro = false;
        civiltest::ConfereMesmaExecucao(r, civiltest::executa(semRastro, dados));
    }
    // The statement of a run that kept no months walks each entry again alone when it prints it: the same steps, bit
    // for bit, and the same text as from the run that held every entry's months.
    if (r.concluido()) {
        // Only rastroMensal is turned off, so the trace still has one record per entry but no
        // month steps.
        EntradaCalculoCivil semMeses = e;
        semMeses.rastroMensal = false;
        const ResultadoCalculoCivil rs = civiltest::executa(semMeses, dados);
        // Both runs must list the same entries, so the records can be paired by index.
        ASSERT_EQ(rs.rastro.size(), r.rastro.size());
        // A separate engine on the same input, used only to replay single entries the way the
        // statement does.
        CivilEngine sozinha(e, dados);
        for (size_t i = 0; i < r.rastro.size(); ++i) {
            SCOPED_TRACE(i + 1);
            // Confirms the run really kept no steps, so the replay below is what supplies them.
            EXPECT_TRUE(rs.rastro[i].passos.empty());
            RastroParcela x;
            // The replay must succeed for every entry of a run that finished.
            ASSERT_TRUE(sozinha.RastreiaParcela(rs.rastro[i].parcela, x));
            const std::vector<PassoRastro>& a = r.rastro[i].passos;
            ASSERT_EQ(x.passos.size(), a.size());
            for (size_t k = 0; k < a.size(); ++k) {
                const PassoRastro& p = x.passos[k];
                // Every field is compared with ==, with no tolerance, because the replay must
                // reproduce the held steps exactly.
                EXPECT_TRUE(p.tipo == a[k].tipo && p.expurgo == a[k].expurgo && p.nota == a[k].nota
                            && p.dias == a[k].dias && p.diasDoMes == a[k].diasDoMes && p.moeda == a[k].moeda
                            && p.divisor == a[k].divisor && p.data == a[k].data && p.mes == a[k].mes
                            && p.taxa == a[k].taxa && p.taxaNova == a[k].taxaNova && p.incremento == a[k].incremento
                            && p.valor == a[k].valor && p.valorAcumulado == a[k].valorAcumulado)
                    << "step " << k;
            }
            EXPECT_EQ(x.valorCorrecao, r.rastro[i].valorCorrecao);
            EXPECT_EQ(x.valorJuros, r.rastro[i].valorJuros);
            // The currency symbol at the end must also match, since the statement prints it.
            EXPECT_EQ(x.simboloAtual, r.rastro[i].simboloAtual);
        }
        const TextosRelatorioCivil textos;
        QStringList comMeses, entradaAEntrada;
        // Both statements use the same report texts; each printed line is appended to its list
        // through the callback.
        GeraDemonstrativoCivil({e, dados, r, textos}, [&](const QString& l) { comMeses << l; });
        GeraDemonstrativoCivil({semMeses, dados, rs, textos}, [&](const QString& l) { entradaAEntrada << l; });
        // More than three lines per entry, so the equality below cannot pass on two nearly empty
        // statements.
        EXPECT_GT(comMeses.size(), 3 * static_cast<qsizetype>(r.rastro.size()));
        // The statement built from replayed entries must match line for line the one built from
        // held months.
        EXPECT_EQ(entradaAEntrada, comMeses);
    }

    const QJsonObject esp = c[QStringLiteral("esperado")].toObject();
    // Expected figures are checked only for a finished run; otherwise the first message, if any,
    // explains the interruption.
    ASSERT_TRUE(r.concluido()) << (r.mensagens.empty() ? std::string() : r.mensagens[0].texto.toStdString());
    // Half a millionth: well below a cent, but loose enough for differences in the last bits of a
    // double.
    const double tol = 5e-7;
    const QJsonObject et = esp[QStringLiteral("totais")].toObject();
    // Pairs each expected key with its computed figure; only the keys that a case lists under
    // "totais" are checked, so a case may give just the totals it cares about.
    const std::pair<const char*, double> totais[] = {
        {"TotalPrincipal", r.totais.TotalPrincipal},
        {"TotalCorrecaoPrincipal", r.totais.TotalCorrecaoPrincipal},
        {"TotalJurosPrincipal", r.totais.TotalJurosPrincipal},
        {"TotalCustas", r.totais.TotalCustas},
        {"TotalCorrecaoCustas", r.totais.TotalCorrecaoCustas},
        {"TotalDeducoes", r.totais.TotalDeducoes},
        {"TotalCorrecaoDeducoes", r.totais.TotalCorrecaoDeducoes},
        {"TotalJurosDeducoes", r.totais.TotalJurosDeducoes},
        {"SubTotal1", r.resultados.SubTotal1},
        {"SubTotal2", r.resultados.SubTotal2},
        {"ValorMulta", r.resultados.ValorMulta},
        {"ValorHonorarios", r.resultados.ValorHonorarios},
        {"ValorHonorariosSentenca", r.resultados.ValorHonorariosSentenca},
        {"TotalGeral", r.resultados.TotalGeral},
    };
    for (const auto& [nome, valor] : totais) {
        const QString chave = QString::fromLatin1(nome);
        if (et.contains(chave)) {
            EXPECT_NEAR(valor, et[chave].toDouble(), tol) << nome;
        }
    }
    const QJsonArray ep = esp[QStringLiteral("parcelas")].toArray();
    // The expected list must name every result entry, in the engine's output order.
    ASSERT_EQ(static_cast<qsizetype>(r.parcelas.size()), ep.size());
    for (qsizetype i = 0; i < ep.size(); ++i) {
        const QJsonObject x = ep[i].toObject();
        const ResultadoParcela& rp = r.parcelas[static_cast<size_t>(i)];
        SCOPED_TRACE(i + 1);
        if (x.contains(QStringLiteral("tipo"))) {
            EXPECT_EQ(rp.tipo, x[QStringLiteral("tipo")].toString());
        }
        const QJsonValue cor = x[QStringLiteral("correcao")];
        // A number under "correcao" means the entry must have a correction of that amount; null or
        // an absent key means it must have none. "juros" below follows the same rule.
        EXPECT_EQ(rp.temCorrecao, cor.isDouble());
        if (cor.isDouble()) {
            EXPECT_NEAR(rp.correcao, cor.toDouble(), tol);
        }
        const QJsonValue jur = x[QStringLiteral("juros")];
        EXPECT_EQ(rp.temJuros, jur.isDouble());
        if (jur.isDouble()) {
            EXPECT_NEAR(rp.juros, jur.toDouble(), tol);
        }
        if (x.contains(QStringLiteral("simbolo"))) {
            // The symbol is read from the trace record at the same index as the result entry, so
            // this check relies on the main run having kept its trace.
            EXPECT_EQ(r.rastro[static_cast<size_t>(i)].simboloAtual, x[QStringLiteral("simbolo")].toString());
        }
    }
}

std::vector<QString> arquivosDeCasos()
{
    std::vector<QString> r;
    // Sorted by name, so the instances and their order are the same on every run.
    for (const QString& n : QDir(pastaCasos()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        r.push_back(n);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Arquivos, CasosCivis, ::testing::ValuesIn(arquivosDeCasos()), [](const auto& info) {
    QString n = info.param;
    // chop(5) removes ".json", and '-' becomes '_' so the name is valid as a gtest parameter name;
    // "juros-selic.json" gives "juros_selic".
    n.chop(5);
    n.replace(QLatin1Char('-'), QLatin1Char('_'));
    return n.toStdString();
});

// At least four case files must be found, so a wrong folder path cannot pass silently with no
// instances.
TEST(CasosCivis, FolderHoldsCases) { EXPECT_GE(arquivosDeCasos().size(), 4u); }

} // namespace
