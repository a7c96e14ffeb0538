// The civil loader: one case's entries in the ChaveTipoData order, its purges by date, the chosen table with its
// rows, the currency changes and the SELIC rows, read back exactly as stored.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "civil/CarregaDadosCivil.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlQuery>

using namespace quintara;
using namespace testsupport;

namespace {
// Reads a dd/MM/yyyy text as a QDate. A text that does not parse gives an invalid date.
QDate dia(const char* s) { return QDate::fromString(QString::fromLatin1(s), QStringLiteral("dd/MM/yyyy")); }

// Appends and posts one PARCELA row for the case. DataJuros is always five days after the start
// date and NomeJuro is always "Legais", so the first test can check both when they are read back:
// 15/03/2021 gives 20/03/2021. An ASSERT here returns only from this helper, so the calling test
// goes on after a failed post.
void parcela(Dataset& t, const char* id, const char* tipo, const char* data, double valor, const char* juros,
             const char* correcao, const char* historico, const char* selic = "N")
{
    t.append();
    t.setValue("Identificacao", QString::fromLatin1(id));
    t.setValue("Tipo", QString::fromLatin1(tipo));
    t.setValue("DataInicial", dia(data));
    t.setValue("Valor", valor);
    t.setValue("Juros", QString::fromLatin1(juros));
    t.setValue("DataJuros", dia(data).addDays(5));
    t.setValue("Correcao", QString::fromLatin1(correcao));
    t.setValue("Historico", QString::fromUtf8(historico));
    t.setValue("TaxaSelic", QString::fromLatin1(selic));
    t.setValue("NomeJuro", "Legais");
    ASSERT_TRUE(t.post());
}
} // namespace

// Six rows are written out of order. The loader returns the five under "CASO-1", sorted by kind,
// then by date, then by the order written. The two 01/02/2020 principals keep their writing order.
// The "caso-1" row is not among the results.
TEST(CalculoCarregaDados, ReadsTheCaseInIndexOrderWithExactValues)
{
    testsupport::freshDatabase();
    Dataset p(QStringLiteral("PARCELA"));
    ASSERT_TRUE(p.open());
    parcela(p, "CASO-1", "2", "10/05/2022", 300, "N", "S", "custas");
    parcela(p, "CASO-1", "1", "15/03/2021", 1234.5678, "S", "S", "março", "S");
    parcela(p, "caso-1", "1", "01/01/2000", 999, "S", "S", "outro caso");
    parcela(p, "CASO-1", "3", "01/06/2023", 200, "s", "N", "dedução");
    parcela(p, "CASO-1", "1", "01/02/2020", 1000, "S", "S", "fevereiro");
    parcela(p, "CASO-1", "1", "01/02/2020", 50, "N", "S", "fevereiro, segunda");

    Dataset e(QStringLiteral("EXPURGOS"));
    ASSERT_TRUE(e.open());
    // The purges are written 1990 first and 1989 second. They are read back by date, so
    // expurgos[0] is the 1989 row and expurgos[1] holds 44,80.
    for (auto [data, valor] : {std::pair{"01/04/1990", 44.80}, std::pair{"01/01/1989", 70.28}}) {
        e.append();
        e.setValue("Identificacao", "CASO-1");
        e.setValue("DataInicial", dia(data));
        e.setValue("Valor", valor);
        ASSERT_TRUE(e.post());
    }

    DadosCalculoCivil d;
    QString erro;
    // Asks for table 36. On failure the loader's error text is printed with the assertion.
    ASSERT_TRUE(CarregaDadosCivil("CASO-1", 36, &d, &erro)) << erro.toStdString();
    ASSERT_EQ(d.parcelas.size(), 5u);
    const char* historicos[] = {"fevereiro", "fevereiro, segunda", "março", "custas", "dedução"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(d.parcelas[i].historico, QString::fromUtf8(historicos[i])) << i;
    // The 15/03/2021 principal lands third, after the two February principals. It is the only
    // entry written with TaxaSelic "S".
    const ParcelaCivil& m = d.parcelas[2];
    EXPECT_EQ(m.tipo, TipoParcela::Principal);
    EXPECT_EQ(m.dataInicial, dia("15/03/2021"));
    EXPECT_EQ(m.dataJuros, dia("20/03/2021"));
    EXPECT_DOUBLE_EQ(m.valor, 1234.5678);
    EXPECT_TRUE(m.juros);
    EXPECT_TRUE(m.correcao);
    EXPECT_TRUE(m.taxaSelic);
    EXPECT_EQ(m.nomeJuro, "Legais");
    EXPECT_EQ(d.parcelas[3].tipo, TipoParcela::Custas);
    EXPECT_FALSE(d.parcelas[3].juros);
    EXPECT_EQ(d.parcelas[4].tipo, TipoParcela::Deducoes);
    EXPECT_TRUE(d.parcelas[4].juros);   // "s" counts as "S"
    EXPECT_FALSE(d.parcelas[4].correcao);

    ASSERT_EQ(d.expurgos.size(), 2u);
    EXPECT_EQ(d.expurgos[0].dataInicial, dia("01/01/1989"));
    EXPECT_DOUBLE_EQ(d.expurgos[1].valor, 44.80);

    // The chosen table's rows are all the INDICE rows stored for code 36, in strictly rising date
    // order. So no two rows share a date.
    EXPECT_EQ(d.tabela.codigo, 36);
    EXPECT_TRUE(d.tabela.nome.startsWith("IPCA"));
    EXPECT_EQ(d.tabela.tipo, TipoTabela::Percentual);
    EXPECT_EQ(int(d.tabela.linhas.size()), contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 36"));
    for (size_t i = 1; i < d.tabela.linhas.size(); ++i)
        ASSERT_LT(d.tabela.linhas[i - 1].data, d.tabela.linhas[i].data);

    // Every MOEDA row is loaded, with dates strictly rising. The newest change is the one with the
    // "R$" symbol.
    EXPECT_EQ(int(d.moedas.size()), contaSql("SELECT COUNT(*) FROM MOEDA"));
    ASSERT_FALSE(d.moedas.empty());
    for (size_t i = 1; i < d.moedas.size(); ++i)
        ASSERT_LT(d.moedas[i - 1].data, d.moedas[i].data);
    EXPECT_EQ(d.moedas.back().simbolo, "R$");
    EXPECT_EQ(d.moedas.back().divisor, 2750);

    // The SELIC rows are the INDICE rows under table code 14, counted straight from the database.
    EXPECT_EQ(int(d.selic.size()), contaSql("SELECT COUNT(*) FROM INDICE WHERE Tabela = 14"));
    EXPECT_FALSE(d.selic.empty());
}

// An unknown case and table still load successfully, with empty lists. The table keeps the asked
// code (999) and gets no kind.
TEST(CalculoCarregaDados, UnknownTableAndCaseGiveEmptyData)
{
    testsupport::freshDatabase();
    DadosCalculoCivil d;
    ASSERT_TRUE(CarregaDadosCivil("NINGUEM", 999, &d));
    EXPECT_TRUE(d.parcelas.empty());
    EXPECT_TRUE(d.expurgos.empty());
    EXPECT_EQ(d.tabela.codigo, 999);
    EXPECT_TRUE(d.tabela.linhas.empty());
    EXPECT_EQ(d.tabela.tipo, TipoTabela::Nenhum);
}

// The stored letter of a table's kind, in either case and with blanks, gives its kind; any other is no kind.
TEST(CalculoCarregaDados, TableKindFromItsStoredLetter)
{
    EXPECT_EQ(TipoTabelaDe(QStringLiteral("P")), TipoTabela::Percentual);
    EXPECT_EQ(TipoTabelaDe(QStringLiteral(" v")), TipoTabela::Valor);
    EXPECT_EQ(TipoTabelaDe(QStringLiteral("D ")), TipoTabela::Diario);
    EXPECT_EQ(TipoTabelaDe(QStringLiteral("X")), TipoTabela::Nenhum);
    EXPECT_EQ(TipoTabelaDe(QString()), TipoTabela::Nenhum);
    // The enum's values are the stored letters themselves, so a cast to char gives back the letter
    // kept in the database.
    EXPECT_EQ(static_cast<char>(TipoTabela::Percentual), 'P');
    EXPECT_EQ(static_cast<char>(TipoTabela::Valor), 'V');
    EXPECT_EQ(static_cast<char>(TipoTabela::Diario), 'D');
}

namespace {

// The numbers of a case's entries in the order of walking the ChaveTipoData index.
std::vector<int> numerosPeloIndice(const char* caso)
{
    // Builds the expected order straight in SQL. It uses the PTBR_CI collation on case and kind,
    // then the date, then rowid, so rows with equal keys keep the order they were written in.
    QSqlQuery q(Database::connection());
    q.prepare("SELECT Numero FROM PARCELA WHERE Identificacao COLLATE PTBR_CI = ? "
              "ORDER BY Identificacao COLLATE PTBR_CI, Tipo COLLATE PTBR_CI, DataInicial, rowid");
    q.addBindValue(QString::fromLatin1(caso));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(q.exec());
    std::vector<int> r;
    while (q.next())
        r.push_back(q.value(0).toInt());
    return r;
}

// Gives the Numero of each entry the loader returns, in the loader's order. A failed load prints
// its error text.
std::vector<int> numerosCarregados(const char* caso)
{
    std::vector<ParcelaCivil> parcelas;
    QString erro;
    EXPECT_TRUE(CarregaParcelasCivil(QString::fromLatin1(caso), &parcelas, &erro)) << erro.toStdString();
    std::vector<int> r;
    for (const ParcelaCivil& p : parcelas)
        r.push_back(p.numero);
    return r;
}

} // namespace

// Entries written out of order, with equal dates, an empty date, other cases around them, and kinds or dates stored
// in other forms (read as the index orders them): the loader gives the index's order.
TEST(CalculoCarregaDados, OrderOfTheIndexWhateverTheOrderWritten)
{
    testsupport::freshDatabase();
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.prepare("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                          "Correcao, Historico, NomeJuro) VALUES (?, ?, ?, ?, ?, 'S', ?, 'S', ?, ?)"));
    // The interest's name: repeated, changed, or none.
    auto nomeJuro = [](int numero) {
        // Gives a null string (stored as NULL) for multiples of 4, "Contratuais" when the
        // remainder is 3, and "Legais" otherwise. For example, 4 gives null, 7 gives "Contratuais"
        // and 5 gives "Legais".
        return numero % 4 == 0 ? QVariant(QMetaType::fromType<QString>())
                               : QVariant(numero % 4 == 3 ? QStringLiteral("Contratuais") : QStringLiteral("Legais"));
    };
    // Binds the eight placeholders in the INSERT's column order. DataJuros repeats the start date,
    // and Valor is the integer 1000000 + numero.
    auto grava = [&q, &nomeJuro](const char* caso, int numero, const QVariant& tipo, const QVariant& data) {
        q.addBindValue(QString::fromLatin1(caso));
        q.addBindValue(numero);
        q.addBindValue(tipo);
        q.addBindValue(data);
        q.addBindValue(qint64(1000000 + numero));
        q.addBindValue(data);
        q.addBindValue(QStringLiteral("parcela %1").arg(numero));
        q.addBindValue(nomeJuro(numero));
        ASSERT_TRUE(q.exec());
    };
    const char* datas[] = {"2021-03-15", "1999-12-31", "2021-03-15", "2005-07-01", "1999-01-01", "2021-03-14"};
    int numero = 0;
    // Forty rounds over six dates give CASO-A entries 1 to 240. The kind 3 - numero % 3 cycles
    // through 2, 1, 3 (entry 1 is "2", entry 2 is "1", entry 3 is "3"). Each round also writes a
    // "caso-a" row numbered 1000 + numero with kind "1".
    for (int volta = 0; volta < 40; ++volta) {
        for (const char* data : datas) {
            ++numero;
            grava("CASO-A", numero, QString::number(3 - numero % 3), QString::fromLatin1(data));
            grava("caso-a", 1000 + numero, QStringLiteral("1"), QString::fromLatin1(data));
        }
    }
    // Entry 241 has a NULL start date and a NULL interest date.
    grava("CASO-A", ++numero, QStringLiteral("2"), QVariant(QMetaType::fromType<QString>()));   // no date
    const std::vector<int> esperado = numerosPeloIndice("CASO-A");
    // 241 means 240 dated entries plus the undated one. None of the "caso-a" rows count for
    // "CASO-A".
    ASSERT_EQ(esperado.size(), 241u);
    EXPECT_EQ(numerosCarregados("CASO-A"), esperado);
    std::vector<ParcelaCivil> a;
    ASSERT_TRUE(CarregaParcelasCivil("CASO-A", &a));
    // A NULL NomeJuro reads back as an empty name, matching toString of the null QVariant.
    for (const ParcelaCivil& p : a) {
        EXPECT_EQ(p.nomeJuro, nomeJuro(p.numero).toString()) << p.numero;
        EXPECT_EQ(p.nomeJuro.isEmpty(), p.numero % 4 == 0) << p.numero;
    }

    // A kind with a blank and a date with its time: still the index's order, and the values read as before.
    grava("CASO-B", 1, QStringLiteral("2"), QStringLiteral("2020-01-01"));
    // The kind " 1" has a leading blank, and entry 3 stores its date with a time part. The loader
    // must still agree with the SQL order for both.
    grava("CASO-B", 2, QStringLiteral(" 1"), QStringLiteral("2021-01-01"));
    grava("CASO-B", 3, QStringLiteral("1"), QStringLiteral("2019-05-05T00:00:00"));
    grava("CASO-B", 4, QStringLiteral("1"), QStringLiteral("2019-05-04"));
    EXPECT_EQ(numerosCarregados("CASO-B"), numerosPeloIndice("CASO-B"));
    std::vector<ParcelaCivil> b;
    ASSERT_TRUE(CarregaParcelasCivil("CASO-B", &b));
    for (const ParcelaCivil& p : b) {
        if (p.numero == 2) {
            EXPECT_EQ(p.tipo, TipoParcela::Principal);
            EXPECT_EQ(p.dataInicial, QDate(2021, 1, 1));
            // The stored integer 1000002 reads back as 100.0002.
            EXPECT_DOUBLE_EQ(p.valor, 100.0002);
        }
        if (p.numero == 3) {
            // A date stored with its time is read the way Dataset::fromStorage converts that text
            // for the DataInicial field.
            EXPECT_EQ(p.dataInicial,
                      Dataset::fromStorage(*Schema::table("PARCELA")->field("DataInicial"), "2019-05-05T00:00:00").toDate());
        }
    }
}
