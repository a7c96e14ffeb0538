/*
 * Runs the whole index download, AtualizaIndices, end to end against one python3 http.server
 * shared by the suite and a fresh database. It then reads INDICE and INDPOUP back to check what
 * each step merged. SetUp empties both tables, publishes one packet per distinct file of the step
 * table and points Servidor/Indices at the server. Tests then change fixtures, republish or remove
 * a file, insert rows or temporary triggers, and check the Resumo, the messages caught by
 * ScriptedDialogsGuard and the stored rows. Expected contents come from the same fixtures through
 * esperado, so changing a fixture changes its expectation too.
 */
#include <gtest/gtest.h>

#include "DownloadSupport.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "core/Datas.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "frame/TFormMenu.h"
#include "indices/DownloadIndices.h"
#include "indices/TAtualizaQuintara.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QVariant>

using namespace quintara;
using namespace testsupport;
using namespace quintara::DownloadIndices;
using downloadtest::Linha;

namespace {

// This exact text is expected when a connection step's request fails.
const QString Falha = QStringLiteral("Falha ao conectar a internet, verifique a sua conexão");

QString dataBr(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A row of INDICE or INDPOUP as stored.
struct Linhas {
    // Keys are the stored date text, e.g. "2019-01-01". QVariant is kept so that a NULL column
    // stays distinguishable from 0.
    QMap<QString, QVariant> valor;   // date -> Percentual / Valor
    QMap<QString, QVariant> extra;   // date -> VariacaoAnual / Expurgo
};

// Reads every INDICE row of one table code. A failed query is recorded as a test failure but still
// returns what was read.
Linhas tabela(int codigo)
{
    Linhas l;
    QSqlQuery q(Database::connection());
    q.prepare("SELECT DataTabela, Percentual, VariacaoAnual FROM INDICE WHERE Tabela = ?");
    q.addBindValue(codigo);
    EXPECT_TRUE(q.exec());
    while (q.next()) {
        l.valor.insert(q.value(0).toString(), q.value(1));
        l.extra.insert(q.value(0).toString(), q.value(2));
    }
    return l;
}

Linhas poupanca()
{
    Linhas l;
    QSqlQuery q(Database::connection());
    EXPECT_TRUE(q.exec("SELECT Data, Valor, Expurgo FROM INDPOUP"));
    while (q.next()) {
        l.valor.insert(q.value(0).toString(), q.value(1));
        l.extra.insert(q.value(0).toString(), q.value(2));
    }
    return l;
}

// Every row of both tables as text, to compare two states exactly.
QStringList despejo()
{
    QStringList s;
    QSqlQuery q(Database::connection());
    // quote() prints each value as an SQL literal, so NULL and 1.0 give different text (e.g.
    // "95|2018-12-01|1.0|NULL"). The ORDER BY makes two dumps comparable line by line.
    q.exec("SELECT Tabela, DataTabela, quote(Percentual), quote(VariacaoAnual) FROM INDICE ORDER BY 1, 2");
    while (q.next())
        s << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                q.value(3).toString());
    q.exec("SELECT Data, quote(Valor), quote(Expurgo) FROM INDPOUP ORDER BY 1");
    while (q.next())
        s << QStringLiteral("P|%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    return s;
}

// Distinct file names in step order. INPC_IBGE.xml feeds nine steps but is listed once, so each
// file gets a single fixture.
QStringList arquivos()
{
    QStringList a;
    for (int i = 0; i < NumeroPassos; ++i)
        if (!a.contains(passos()[i].nomeArquivo()))
            a << passos()[i].nomeArquivo();
    return a;
}

// Step numbers start at 1, so step n is at index n - 1.
const Passo& passo(int numero) { return passos()[numero - 1]; }

} // namespace

class DownloadRun : public ::testing::Test {
protected:
    // The server is created once for the suite and released in TearDownTestSuite. Each test only
    // rewrites its folder.
    static inline std::unique_ptr<downloadtest::ServidorLocal> servidor;
    QMap<QString, QList<Linha>> fixtures;

    static void SetUpTestSuite()
    {
        servidor = std::make_unique<downloadtest::ServidorLocal>(testsupport::newFolder("servidor"));
    }
    static void TearDownTestSuite() { servidor.reset(); }

    void SetUp() override
    {
        // If python3 did not start, every test stops here instead of failing step by step.
        ASSERT_TRUE(servidor->pronto()) << "python3 -m http.server did not start";
        testsupport::freshDatabase();
        Settings::setValue("Servidor/Indices", servidor->base());
        // freshDatabase can come with reference rows (see ShippedRowsAreKept). Deleting them gives
        // every test empty tables to fill.
        executaSql("DELETE FROM INDICE");
        executaSql("DELETE FROM INDPOUP");
        // The folder is emptied and recreated so a file removed or overwritten by a previous test
        // does not carry over.
        QDir(servidor->pasta()).removeRecursively();
        QDir().mkpath(servidor->pasta());
        // Two years of monthly values with four decimals per file, each file its own values; the daily savings
        // file has one month of days; the yearly-adjustment files also have a month no base table has.
        const QStringList nomes = arquivos();
        for (int k = 0; k < nomes.size(); ++k) {
            QList<Linha> linhas;
            // Daily savings: the value is "0." plus 1000 + 7d in four digits. Day 1 gives "0.1007"
            // and day 31 gives "0.1217".
            if (nomes[k] == "POUP_DIARIA.xml") {
                for (int d = 1; d <= 31; ++d)
                    linhas << Linha{dataBr(QDate(2020, 1, d)), QStringLiteral("0.%1").arg(1000 + d * 7, 4, 10, QChar('0'))};
            } else {
                // The yearly-adjustment files start with 06/2018, a month that no base table
                // receives, so they have 25 rows.
                if (nomes[k].contains("ReajusteAnual"))
                    linhas << Linha{"01/06/2018", "7.7"};
                // The value is i % 3, a point, and (k·37 + i·113) % 10000 in four digits. For
                // example, k = 0 and i = 1 give "1.0113". Different files (k) get different
                // values.
                for (int i = 0; i < 24; ++i)
                    linhas << Linha{dataBr(QDate(2019, 1, 1).addMonths(i)),
                                    QStringLiteral("%1.%2").arg(i % 3).arg((k * 37 + i * 113) % 10000, 4, 10, QChar('0'))};
            }
            fixtures.insert(nomes[k], linhas);
        }
        publicaTudo();
    }

    // An ASSERT in this void helper ends only the helper, not the calling test.
    void publica(const QString& nome) { ASSERT_TRUE(downloadtest::grava(servidor->arquivo(nome), downloadtest::pacote(fixtures[nome]))); }
    void publicaTudo()
    {
        for (auto it = fixtures.cbegin(); it != fixtures.cend(); ++it)
            publica(it.key());
    }
    void retira(const QString& nome) { QFile::remove(servidor->arquivo(nome)); }

    // What a table must hold after the step's file was merged into it (dates of rows with a value).
    static QMap<QString, double> esperado(const QList<Linha>& linhas, bool dupla = false)
    {
        // The expected table: rows with no value are skipped, dates are turned into ISO keys, and
        // the first row of a date wins. Values are rounded to four decimals unless dupla is set,
        // e.g. 0.12345 becomes 0.1235.
        QMap<QString, double> m;
        for (const auto& [data, valor] : linhas) {
            if (valor.isEmpty())
                continue;
            const QString chave = QDate::fromString(data, "dd/MM/yyyy").toString(Qt::ISODate);
            if (m.contains(chave))
                continue;
            const double v = valor.toDouble();
            m.insert(chave, dupla ? v : std::round(v * 10000.0) / 10000.0);
        }
        return m;
    }
    static QMap<QString, double> comoDouble(const QMap<QString, QVariant>& m)
    {
        QMap<QString, double> r;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            r.insert(it.key(), it.value().toDouble());
        return r;
    }
    // Checks the tables of steps 1 to ate against their files' fixtures. INDPOUP is checked for
    // the savings step and the step's INDICE table for every other step. Decimals are kept in full
    // only for IndiceDupla.
    void confereTabelasDosPassos(int ate = NumeroPassos)
    {
        for (int n = 1; n <= ate; ++n) {
            const Passo& p = passo(n);
            if (p.destino == Destino::Poupanca)
                EXPECT_EQ(comoDouble(poupanca().valor), esperado(fixtures[p.nomeArquivo()])) << n;
            else
                EXPECT_EQ(comoDouble(tabela(p.tabela).valor),
                          esperado(fixtures[p.nomeArquivo()], p.destino == Destino::IndiceDupla))
                    << "step " << n;
        }
    }
};

TEST_F(DownloadRun, FirstRunFillsEmptyTablesAndSecondRunAddsNothing)
{
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    EXPECT_TRUE(r.completo);
    EXPECT_EQ(r.passosExecutados, 48);
    EXPECT_EQ(r.passosComFalha, 0);
    confereTabelasDosPassos();
    // Steps 10 and 20 read the same file into table 24: the second adds nothing. 40 more steps of 24 months,
    // six yearly-adjustment files of 25 months, 31 days of savings.
    EXPECT_EQ(r.inseridas, 40 * 24 + 6 * 25 + 31);
    EXPECT_EQ(tabela(95).valor.size(), 0);   // no TJPR row to start from

    // The second run inserts nothing and leaves every stored value identical, NULLs included.
    const QStringList antes = despejo();
    dialogs->clear();
    const Resumo r2 = AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(r2.completo);
    EXPECT_EQ(r2.inseridas, 0);
    EXPECT_EQ(despejo(), antes);
}

TEST_F(DownloadRun, NewMonthIsAppendedAndStoredValuesAreNeverReplaced)
{
    ScriptedDialogsGuard dialogs;
    AtualizaIndices();
    // The first INPC month is changed to 9.9 and 01/2021 is appended. Only the new month is
    // inserted, once into each of the eight distinct tables this file feeds, and 2019-01 keeps its
    // first-run value.
    const double janeiro2019 = tabela(24).valor.value("2019-01-01").toDouble();
    fixtures["INPC_IBGE.xml"][0].second = "9.9";
    fixtures["INPC_IBGE.xml"] << Linha{"01/01/2021", "0.5"};
    publica("INPC_IBGE.xml");
    dialogs->clear();
    const Resumo r = AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(r.inseridas, 8);   // 24, 4, 90, 5, 91, 93, 96, 98
    for (int t : {24, 4, 90, 5, 91, 93, 96, 98}) {
        const Linhas l = tabela(t);
        EXPECT_EQ(l.valor.size(), 25) << t;
        EXPECT_EQ(l.valor.value("2021-01-01").toDouble(), 0.5) << t;
        EXPECT_EQ(l.valor.value("2019-01-01").toDouble(), janeiro2019) << t;
    }
}

TEST_F(DownloadRun, ShippedRowsAreKept)
{
    // freshDatabase is called again after SetUp's deletes, restoring the reference rows, and the
    // server setting is written again after the reset.
    testsupport::freshDatabase();   // with the reference rows this time
    Settings::setValue("Servidor/Indices", servidor->base());
    const Linhas inpcAntes = tabela(24);
    // The whole map must match afterwards, so the run neither changes nor adds any table-24 row
    // here.
    ASSERT_GT(inpcAntes.valor.size(), 100);
    ScriptedDialogsGuard dialogs;
    AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    const Linhas inpcDepois = tabela(24);
    EXPECT_EQ(inpcDepois.valor, inpcAntes.valor);
}

TEST_F(DownloadRun, FourDecimalsExceptTjdfEmptyValuesSkipped)
{
    // Traced: "0.12345" gives 0.1235, and "0.00004" gives a stored 0.0. The empty value is
    // skipped. The second 01/04/2020 row ("5") loses to the first. Table 90 (step 12, IndiceDupla)
    // keeps 0.12345 and -1.23456 unrounded.
    fixtures["INPC_IBGE.xml"] = {{"01/01/2020", "0.12345"}, {"01/02/2020", "0.00004"}, {"01/03/2020", ""},
                                 {"xx/yy", ""},   // no value: not even its date is read
                                 {"01/04/2020", "-1.23456"}, {"01/04/2020", "5"}};
    publica("INPC_IBGE.xml");
    ScriptedDialogsGuard dialogs;
    AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    for (int t : {24, 4, 5, 91, 93, 96, 98}) {
        EXPECT_EQ(comoDouble(tabela(t).valor),
                  (QMap<QString, double>{{"2020-01-01", 0.1235}, {"2020-02-01", 0.0}, {"2020-04-01", -1.2346}}))
            << t;
    }
    EXPECT_EQ(comoDouble(tabela(90).valor),
              (QMap<QString, double>{{"2020-01-01", 0.12345}, {"2020-02-01", 0.00004}, {"2020-04-01", -1.23456}}));
}

TEST_F(DownloadRun, MissingFileOnAConnectionStepEndsTheRun)
{
    // Step 1 is a connection step, so the run stops at once with a single error. The pre-inserted
    // TJPR row comes out unchanged, showing the TJPR computation did not run either.
    retira("igpm.xml");   // step 1
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '2018-12-01', 1)");
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    EXPECT_EQ(dialogs->messages(), QStringList{Falha});
    EXPECT_EQ(dialogs->log.first().icon, MsgIcon::Error);
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.passosExecutados, 0);
    EXPECT_EQ(despejo(), QStringList{"95|2018-12-01|1.0|NULL"});
}

TEST_F(DownloadRun, MissingFileOnTheSavingsStepEndsTheRunAfterTheStepsBefore)
{
    // Step 18 is a connection step. Steps 1 to 17 stay merged, while savings and step 19's table
    // 15 stay empty.
    retira("POUP_DIARIA.xml");   // step 18
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    EXPECT_EQ(dialogs->messages(), QStringList{Falha});
    EXPECT_EQ(r.passosExecutados, 17);
    confereTabelasDosPassos(17);
    EXPECT_TRUE(poupanca().valor.isEmpty());
    EXPECT_TRUE(tabela(15).valor.isEmpty());
}

TEST_F(DownloadRun, MissingFileOnAnotherStepEndsTheRunWithTheServersAnswer)
{
    // Step 26 is not a connection step, so the message carries the server's answer: the 404 and
    // the file's path.
    retira("CDI.xml");   // step 26
    // A TJPR month both sources will have: it must not be recomputed, the run ends before TJPR.
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '2019-01-01', 1)");
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    ASSERT_EQ(dialogs->messages().size(), 1);
    const QString m = dialogs->lastMessage();
    EXPECT_TRUE(m.contains("HTTP 404")) << m.toStdString();
    EXPECT_TRUE(m.contains("/quintaratabelas/CDI.xml")) << m.toStdString();
    EXPECT_EQ(dialogs->log.first().icon, MsgIcon::Error);
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.passosExecutados, 25);
    confereTabelasDosPassos(25);
    // Tables 24 and 9 are skipped because steps up to 25 also fill them.
    for (int n = 26; n <= 48; ++n)
        if (passo(n).tabela != 24 && passo(n).tabela != 9 && passo(n).tabela != 0)
            EXPECT_TRUE(tabela(passo(n).tabela).valor.isEmpty()) << n;
    // The TJPR value stays at 1, so the TJPR computation never ran after the failed step.
    EXPECT_EQ(tabela(95).valor.value("2019-01-01").toDouble(), 1.0);
}

TEST_F(DownloadRun, ResponseThatIsNotAPacketEndsTheRun)
{
    // A body that is not a packet ends the run at step 29. Step 28's table 61 is filled, while 70
    // and the next step's table 72 stay empty.
    ASSERT_TRUE(downloadtest::grava(servidor->arquivo("TBF.xml"), "isto não é um pacote"));   // step 29
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith("O arquivo \"TBF.xml\" recebido do servidor de índices não pôde ser lido"))
        << dialogs->lastMessage().toStdString();
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.passosExecutados, 28);
    EXPECT_EQ(tabela(61).valor.size(), 24);   // step 28
    EXPECT_TRUE(tabela(70).valor.isEmpty());
    EXPECT_TRUE(tabela(72).valor.isEmpty());
}

TEST_F(DownloadRun, BadRowEndsOnlyItsStepWithTheTwoMessages)
{
    // One bad row in each of steps 26 and 27. "1.234,5" becomes "1,234,5" after the '.' rule and
    // is refused.
    fixtures["UPC.xml"][3].first = "31/02/2019";   // step 27, table 38
    fixtures["CDI.xml"][5].second = "1.234,5";     // step 26, table 37: "1,234,5" is no number
    publica("UPC.xml");
    publica("CDI.xml");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (38, '2019-01-01', 3)");
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    // Each failed step shows its own error text and then the row's reason, prefixed by the raw
    // date, in step order: 26 before 27.
    EXPECT_EQ(dialogs->messages(),
              (QStringList{"Erro ao Acessar Indices do CDI", fixtures["CDI.xml"][5].first + ": valor inválido: \"1.234,5\"",
                           "Erro ao Acessar Indices do UPC", "31/02/2019: data inválida"}));
    EXPECT_TRUE(r.completo);
    EXPECT_EQ(r.passosComFalha, 2);
    // A failed step leaves its table as it was; the run goes on with the next step.
    EXPECT_TRUE(tabela(37).valor.isEmpty());
    // Table 38 keeps only its stored row. None of UPC's good rows were written, so a step writes
    // all of its rows or none.
    EXPECT_EQ(comoDouble(tabela(38).valor), (QMap<QString, double>{{"2019-01-01", 3.0}}));
    EXPECT_EQ(tabela(61).valor.size(), 24);
    EXPECT_EQ(tabela(53).valor.size(), 24);   // last step
}

TEST_F(DownloadRun, DailySavingsGoToIndpoup)
{
    // The stored day keeps Valor 9 and Expurgo 1.5. Every row the run adds has a NULL Expurgo.
    executaSql("INSERT INTO INDPOUP (Data, Valor, Expurgo) VALUES ('2020-01-05', 9, 1.5)");
    ScriptedDialogsGuard dialogs;
    AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    const Linhas p = poupanca();
    QMap<QString, double> esperadoPoup = esperado(fixtures["POUP_DIARIA.xml"]);
    esperadoPoup["2020-01-05"] = 9.0;
    EXPECT_EQ(comoDouble(p.valor), esperadoPoup);
    for (auto it = p.extra.cbegin(); it != p.extra.cend(); ++it) {
        if (it.key() == "2020-01-05")
            EXPECT_EQ(it.value().toDouble(), 1.5);
        else
            EXPECT_TRUE(it.value().isNull()) << it.key().toStdString();
    }
    // The savings step writes no INDICE row.
    QSqlQuery q(Database::connection());
    // Step 18's table code is 0. No INDICE row with that code may appear.
    q.exec("SELECT count(*) FROM INDICE WHERE Tabela = 0");
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(DownloadRun, YearlyAdjustmentSetsVariacaoAnualOfTheBaseTable)
{
    // Steps 38 to 43 fill tables 105 to 110 and set the VariacaoAnual of base-table rows with the
    // same date. The base table gets no new month: 2018-06, present only in the yearly files, must
    // not appear.
    const int bases[] = {9, 6, 11, 36, 24, 34};
    const char* arquivosAnuais[] = {"IGP_DI_ReajusteAnual.xml", "IGP_M_ReajusteAnual.xml", "IPC_ReajusteAnual.xml",
                                    "IPCA_ReajusteAnual.xml",   "INPC_ReajusteAnual.xml",  "ICVDIEESE_ReajusteAnual.xml"};
    fixtures["IPCA_ReajusteAnual.xml"][3].second = "1.23456";   // 01/03/2019
    publica("IPCA_ReajusteAnual.xml");
    // Table 36 (IPCA) is filled by no step: only its stored months get their variation.
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (36, '2019-02-01', 0.3)");
    // 99 is overwritten by 1.23456 rounded to four decimals, 1.2346, while Percentual 0.4 stays.
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual, VariacaoAnual) VALUES (36, '2019-03-01', 0.4, 99)");
    ScriptedDialogsGuard dialogs;
    AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    for (int i = 0; i < 6; ++i) {
        const QList<Linha>& linhas = fixtures[arquivosAnuais[i]];
        // The adjustment table gets every row, the month no base table has included.
        EXPECT_EQ(comoDouble(tabela(105 + i).valor), esperado(linhas)) << 105 + i;
        const Linhas base = tabela(bases[i]);
        const QMap<QString, double> variacao = esperado(linhas);
        for (auto it = base.extra.cbegin(); it != base.extra.cend(); ++it)
            EXPECT_EQ(it.value().toDouble(), variacao.value(it.key())) << bases[i] << " " << it.key().toStdString();
        EXPECT_FALSE(base.valor.contains("2018-06-01")) << bases[i];
    }
    const Linhas ipca = tabela(36);
    EXPECT_EQ(ipca.valor.size(), 2);
    EXPECT_EQ(ipca.extra.value("2019-03-01").toDouble(), 1.2346);   // overwritten, four decimals
    EXPECT_EQ(ipca.valor.value("2019-03-01").toDouble(), 0.4);

    // A new variation overwrites the old one; the adjustment table keeps its stored value.
    fixtures["IGP_DI_ReajusteAnual.xml"][1].second = "12.5";   // 01/01/2019
    // On the next run the new 12.5 overwrites table 9's VariacaoAnual for 2019-01, but table 105
    // keeps its stored value because stored rows are never replaced.
    publica("IGP_DI_ReajusteAnual.xml");
    const double anual = tabela(105).valor.value("2019-01-01").toDouble();
    AtualizaIndices();
    EXPECT_EQ(tabela(9).extra.value("2019-01-01").toDouble(), 12.5);
    EXPECT_EQ(tabela(105).valor.value("2019-01-01").toDouble(), anual);
}

TEST_F(DownloadRun, TjprIsTheMeanOfInpcAndIgpdi)
{
    // INPC from 06/2019 to 12/2020 and 07/1995; IGP-DI the same but without 08/2020.
    QList<Linha> inpc{{"01/07/1995", "2.5"}}, igpdi{{"01/07/1995", "1.75"}};
    // The v maps hold the numbers parsed from the published texts, so the means below use the same
    // four-decimal values the run reads.
    QMap<QString, double> vInpc, vIgpdi;
    vInpc["1995-07-01"] = 2.5;
    vIgpdi["1995-07-01"] = 1.75;
    for (int i = 0; i < 19; ++i) {
        const QDate d = QDate(2019, 6, 1).addMonths(i);
        const double a = 0.1 + i * 0.0137, b = 0.9 - i * 0.0211;
        inpc << Linha{dataBr(d), QString::number(a, 'f', 4)};
        vInpc[d.toString(Qt::ISODate)] = QString::number(a, 'f', 4).toDouble();
        if (d != QDate(2020, 8, 1)) {
            igpdi << Linha{dataBr(d), QString::number(b, 'f', 4)};
            vIgpdi[d.toString(Qt::ISODate)] = QString::number(b, 'f', 4).toDouble();
        }
    }
    fixtures["INPC_IBGE.xml"] = inpc;
    fixtures["IGP_DI_FGV.xml"] = igpdi;
    publica("INPC_IBGE.xml");
    publica("IGP_DI_FGV.xml");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '1995-06-01', 10)");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '1995-07-01', 20)");
    // The stored rows for 1995-07 and 2019-12 are recomputed as the mean of the two sources, e.g.
    // (2.5 + 1.75) / 2 = 2.125 for 1995-07, making atualizadas 2. 1995-06 has no source rows and
    // keeps 10.
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '2019-12-01', 30)");
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_TRUE(r.completo);
    const auto media = [&](const QString& d) { return (vInpc[d] + vIgpdi[d]) / 2; };
    QMap<QString, double> esperadoTjpr{{"1995-06-01", 10.0}, {"1995-07-01", media("1995-07-01")},
                                       {"2019-12-01", media("2019-12-01")}};
    // December is followed by January of the next year; the first month IGP-DI lacks ends the appending.
    for (int m = 1; m <= 7; ++m) {
        // Appending starts after the last stored month, 2019-12, and covers 2020-01 to 2020-07
        // (seven inserted). It stops at 2020-08, which IGP-DI lacks. 2019-06 to 2019-11 are not
        // added.
        const QString d = QDate(2020, m, 1).toString(Qt::ISODate);
        esperadoTjpr[d] = media(d);
    }
    EXPECT_EQ(comoDouble(tabela(95).valor), esperadoTjpr);
    EXPECT_EQ(r.tjpr.atualizadas, 2);
    EXPECT_EQ(r.tjpr.inseridas, 7);
    EXPECT_NEAR(esperadoTjpr["1995-07-01"], 2.125, 1e-12);

    // Once IGP-DI publishes August, the next run carries TJPR on from there.
    igpdi << Linha{"01/08/2020", "0.3333"};
    // With August published, the next run appends 2020-08 to 2020-12, five months.
    vIgpdi["2020-08-01"] = 0.3333;
    fixtures["IGP_DI_FGV.xml"] = igpdi;
    publica("IGP_DI_FGV.xml");
    dialogs->clear();
    const Resumo r2 = AtualizaIndices();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(r2.tjpr.inseridas, 5);
    for (int m = 8; m <= 12; ++m) {
        const QString d = QDate(2020, m, 1).toString(Qt::ISODate);
        esperadoTjpr[d] = media(d);
    }
    EXPECT_EQ(comoDouble(tabela(95).valor), esperadoTjpr);
}

TEST_F(DownloadRun, TjprWithoutARowFromJuly1995AddsNothing)
{
    // A stored TJPR row dated before 07/1995, on its own, leads to no change and no new month.
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '1995-06-01', 10)");
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    EXPECT_TRUE(r.completo);
    EXPECT_EQ(comoDouble(tabela(95).valor), (QMap<QString, double>{{"1995-06-01", 10.0}}));
}

TEST_F(DownloadRun, PlainHttpToAnotherComputerIsRefused)
{
    // Plain http to another computer is refused before any step: one error, no step run, no row
    // written.
    Settings::setValue("Servidor/Indices", "http://www.ardentia.com.br");
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().contains("https://")) << dialogs->lastMessage().toStdString();
    EXPECT_EQ(dialogs->log.first().icon, MsgIcon::Error);
    EXPECT_EQ(r.passosExecutados, 0);
    EXPECT_TRUE(despejo().isEmpty());
}

TEST_F(DownloadRun, WindowShowsEachStepAndIsFreedAfterTheRun)
{
    ScriptedDialogsGuard dialogs;
    TAtualizaQuintara janela;
    EXPECT_EQ(janela.objectName(), "AtualizaQuintara");
    EXPECT_TRUE(janela.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(janela.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(janela.findChild<QLabel*>("Label1"), janela.label1());
    ASSERT_EQ(janela.findChild<QLabel*>("Label2"), janela.label2());
    ASSERT_EQ(janela.findChild<QProgressBar*>("Gauge1"), janela.gauge1());
    EXPECT_EQ(janela.label1()->text(), "Aguarde .. . ..");
    // Its texts and its bar are seen whole.
    EXPECT_TRUE(testsupport::textoInteiro(janela.label1(), janela.label1()->text()));
    EXPECT_TRUE(testsupport::dentroDe(janela.label2(), &janela));
    EXPECT_TRUE(testsupport::dentroDe(janela.gauge1(), &janela));
    EXPECT_EQ(janela.label1()->font().pixelSize(), 27);
    EXPECT_TRUE(janela.label2()->font().bold());
    // The maximum is 47 while there are 48 steps, so the bar shows min(i + 1, 47). Both of the
    // last two steps show 47.
    EXPECT_EQ(janela.gauge1()->maximum(), 47);

    QStringList textos;
    QList<int> progresso;
    QObject::connect(&janela, &TAtualizaQuintara::passoMostrado, [&](int) {
        // Records what the window shows each time a step is signalled, to compare with the step
        // table.
        textos << janela.label2()->text();
        progresso << janela.gauge1()->value();
    });
    janela.show();
    janela.formActivate();
    EXPECT_TRUE(janela.executado());
    EXPECT_TRUE(janela.resumo().completo);
    ASSERT_EQ(textos.size(), 48);
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(textos[i], passos()[i].textoProgresso());
        EXPECT_EQ(progresso[i], std::min(i + 1, 47));
    }
    // Later activations do not run it again.
    const int linhas = despejo().size();
    // The row count taken above proves the first activation wrote rows. After these deletes, a
    // second formActivate must write nothing.
    executaSql("DELETE FROM INDICE");
    executaSql("DELETE FROM INDPOUP");
    janela.formActivate();
    EXPECT_EQ(textos.size(), 48);
    EXPECT_TRUE(despejo().isEmpty());
    EXPECT_GT(linhas, 0);

    // The launcher leaves no window behind.
    AtualizaIndices();
    // After AtualizaIndices returns, no other top-level TAtualizaQuintara may remain.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &janela)
            EXPECT_EQ(qobject_cast<TAtualizaQuintara*>(w), nullptr);
}

// The window's "Cancelar" button stops the run: the steps merged so far stay, the rest is not asked for, and the
// run says it was cancelled, never that it succeeded.
TEST_F(DownloadRun, CancelButtonStopsTheRunAndSaysSo)
{
    ScriptedDialogsGuard dialogs;
    TAtualizaQuintara janela;
    auto* cancelar = janela.findChild<QPushButton*>("BitBtnCancelar");
    ASSERT_EQ(cancelar, janela.botaoCancelar());
    EXPECT_EQ(cancelar->text(), "Cancelar");
    EXPECT_FALSE(cancelar->isEnabled());
    // The button must be enabled while steps are shown. It is clicked when the signal carries 3,
    // and the run then reports 3 steps executed.
    QObject::connect(&janela, &TAtualizaQuintara::passoMostrado, [&](int indice) {
        EXPECT_TRUE(cancelar->isEnabled());
        if (indice == 3)
            cancelar->click();
    });
    janela.show();
    janela.formActivate();
    const Resumo& r = janela.resumo();
    EXPECT_TRUE(r.cancelado);
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.passosExecutados, 3);
    EXPECT_EQ(dialogs->messages(), QStringList{"A atualização dos índices foi cancelada. As tabelas baixadas antes do "
                                               "cancelamento foram gravadas; as demais ficaram como estavam."});
    EXPECT_FALSE(cancelar->isEnabled());
    // The steps before the cancel were merged; the last step was never asked for.
    EXPECT_GT(r.inseridas, 0);
    EXPECT_TRUE(tabela(53).valor.isEmpty());
}

TEST_F(DownloadRun, MainMenuItemRunsTheDownload)
{
    // The menu needs a program folder with a skin and the registered modules. Table 53 is the last
    // step's table, so its 24 rows show the run reached the end.
    const QString programa = testsupport::pastaComSkin();
    registerModules();
    ScriptedDialogsGuard dialogs;
    TFormMenu menu(programa);
    ASSERT_TRUE(menu.criadoComSucesso());
    menu.executaItem(QStringLiteral("Atualiza Índices"));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    EXPECT_EQ(tabela(53).valor.size(), 24);   // the last step ran
}

TEST_F(DownloadRun, FailedWriteEndsItsStepAndTjprMonthErrorsAreReportedAndPassedOver)
{
    // The database refuses one row of table 4 (step 11) and the TJPR month 2019-03.
    executaSql("CREATE TEMP TRIGGER recusa BEFORE INSERT ON INDICE WHEN (NEW.Tabela = 4 AND NEW.DataTabela = '2019-05-01')"
               " OR (NEW.Tabela = 95 AND NEW.DataTabela = '2019-03-01') BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    // TEMP triggers belong to this connection only. Here one refuses table 4's 2019-05 row (step
    // 11) and TJPR's 2019-03.
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '2019-01-01', 0)");
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    EXPECT_EQ(dialogs->messages(),
              (QStringList{"Erro ao Acessar Indices do FORUM DE MINAS ",
                           "01/05/2019: o banco de dados recusou a gravação: recusado", "Erro TJPR"}));
    EXPECT_TRUE(r.completo);
    // Step 11 fails as a whole, so table 4 is empty, while table 5 from a later step is filled.
    EXPECT_TRUE(tabela(4).valor.isEmpty());
    EXPECT_EQ(tabela(5).valor.size(), 24);
    // 2019-02 and 2019-04 to 2020-12 were appended around the refused month.
    const Linhas tjpr = tabela(95);
    // TJPR: the stored 2019-01, then 2019-02 appended, 2019-03 refused and reported as "Erro
    // TJPR", then 2019-04 to 2020-12 (21 months). That is 23 rows, 22 of them inserted.
    EXPECT_EQ(tjpr.valor.size(), 1 + 1 + 21);
    EXPECT_FALSE(tjpr.valor.contains("2019-03-01"));
    EXPECT_TRUE(tjpr.valor.contains("2020-12-01"));
    EXPECT_EQ(r.tjpr.inseridas, 22);
}

TEST_F(DownloadRun, FailedTjprUpdateEndsTheComputation)
{
    // Any UPDATE of a TJPR row aborts, so the computation stops at its first update with one
    // error. Nothing is appended, and completo is false even though all the steps ran.
    executaSql("CREATE TEMP TRIGGER recusa BEFORE UPDATE ON INDICE WHEN NEW.Tabela = 95 "
               "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    executaSql("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (95, '2019-01-01', 0)");
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->lastMessage().startsWith("Erro ao calcular a tabela TJPR")) << dialogs->lastMessage().toStdString();
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(comoDouble(tabela(95).valor), (QMap<QString, double>{{"2019-01-01", 0.0}}));
    EXPECT_EQ(tabela(53).valor.size(), 24);   // the steps all ran
}

TEST_F(DownloadRun, DatesOutsideTheSupportedPeriodEndTheirStepAndWriteNothingOfIt)
{
    // Steps 26 (CDI, table 37), 27 (UPC, 38), 29 (TBF, 70) and 18 (daily savings) each get one row dated outside
    // 01/01/1900 to 31/12/2100, after rows that are fine.
    fixtures["CDI.xml"] << Linha{"01/01/1850", "0.5"};
    // Inserted at index 3 it becomes UPC's fourth row. Appended rows are the 25th of CDI and TBF
    // and the 32nd of the daily savings file. These line numbers appear in the messages below.
    fixtures["UPC.xml"].insert(3, Linha{"01/06/2150", "0.5"});
    fixtures["TBF.xml"] << Linha{"01/01/9999", "0.5"};
    fixtures["POUP_DIARIA.xml"] << Linha{"31/12/1899", "0.1"};
    for (const char* f : {"CDI.xml", "UPC.xml", "TBF.xml", "POUP_DIARIA.xml"})
        publica(f);
    ScriptedDialogsGuard dialogs;
    const Resumo r = AtualizaIndices();
    const auto fora = [](const QDate& d, int linha, const char* arquivo) {
        return QStringLiteral("%1: %2").arg(d.toString("dd/MM/yyyy"),
                                           MensagemDataForaDaFaixa(d, QStringLiteral("linha %1 do arquivo %2")
                                                                          .arg(linha)
                                                                          .arg(QLatin1String(arquivo))));
    };
    EXPECT_EQ(dialogs->messages(),
              (QStringList{"Erro ao Acessar da Poupança Diária", fora(QDate(1899, 12, 31), 32, "POUP_DIARIA.xml"),
                           "Erro ao Acessar Indices do CDI", fora(QDate(1850, 1, 1), 25, "CDI.xml"),
                           "Erro ao Acessar Indices do UPC", fora(QDate(2150, 6, 1), 4, "UPC.xml"),
                           "Erro ao Acessar Indices do TBF", fora(QDate(9999, 1, 1), 25, "TBF.xml")}));
    EXPECT_TRUE(r.completo);
    EXPECT_EQ(r.passosComFalha, 4);
    // Nothing of those steps was written, not even their rows that were fine; the other steps were.
    for (int t : {37, 38, 70})
        EXPECT_TRUE(tabela(t).valor.isEmpty()) << t;
    // Each step with an out-of-range date writes none of its rows, but the run goes on, so other
    // steps such as 28 and 48 fill their tables.
    EXPECT_TRUE(poupanca().valor.isEmpty());
    EXPECT_EQ(tabela(61).valor.size(), 24);
    EXPECT_EQ(tabela(53).valor.size(), 24);
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM INDICE WHERE DataTabela < '1900-01-01' OR DataTabela > '2100-12-31'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}
