#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace quintara;
using namespace testsupport;

namespace {
QStringList colunas(const QString& tabela)
{
    QStringList c;
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabela));
    while (q.next())
        c << q.value(1).toString();
    return c;
}
} // namespace

TEST(AtualizacaoEsquema, ReciboEBoletoSaoDaVersao2)
{
    ASSERT_GE(Schema::currentVersion(), 2);
    const Schema::Version* v2 = nullptr;
    for (const Schema::Version& v : Schema::versions())
        if (v.number == 2)
            v2 = &v;
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v2->tables, QStringList({"RECIBO", "BOLETO"}));
    EXPECT_EQ(Schema::table("RECIBO")->fields.size(), 23);
    EXPECT_EQ(Schema::table("BOLETO")->fields.size(), 34);
    EXPECT_EQ(Schema::table("BOLETO")->field("NossoNumero")->type, FieldType::SmallInt);
    EXPECT_EQ(Schema::table("RECIBO")->field("Valor")->type, FieldType::Currency);
}

TEST(AtualizacaoEsquema, PastaDaVersao1GanhaAsTabelasSemPerderLinhas)
{
    // A data folder as the first version left it: no receipts or slips, and rows of its own.
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    {
        QSqlQuery q(Database::connection());
        // Every table of a later version goes, so that the upgrade creates them all again.
        for (const Schema::Version& v : Schema::versions())
            if (v.number > 1)
                for (const QString& t : v.tables)
                    ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE \"%1\"").arg(t))) << t.toStdString();
        ASSERT_TRUE(q.exec("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES ('P-1', 'Maria')"));
        ASSERT_TRUE(q.exec("INSERT INTO PARCELA (Identificacao, Numero, Tipo, Valor) VALUES ('P-1', 1, '1', 12345678)"));
        ASSERT_TRUE(q.exec("UPDATE PREFER SET CodBanco = 237, NomeBanco = 'Bradesco'"));
        ASSERT_TRUE(q.exec("PRAGMA user_version = 1"));
    }
    const int bancos = valorSql("SELECT COUNT(*) FROM BANCO").toInt();
    Database::close();

    Database::setDataFolder(pasta);
    QString erro;
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_EQ(valorSql("PRAGMA user_version").toInt(), Schema::currentVersion());
    EXPECT_EQ(valorSql("SELECT Requerente FROM PROCESSO WHERE Identificacao = 'P-1'").toString(), "Maria");
    EXPECT_EQ(valorSql("SELECT Valor FROM PARCELA WHERE Identificacao = 'P-1'").toLongLong(), 12345678);
    EXPECT_EQ(valorSql("SELECT CodBanco FROM PREFER").toInt(), 237);
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM BANCO").toInt(), bancos);
    EXPECT_EQ(colunas("RECIBO").size(), 23);
    EXPECT_TRUE(colunas("BOLETO").contains("DigCodCedente"));
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM RECIBO").toInt(), 0);

    // The new tables take rows at once.
    Dataset recibo("RECIBO");
    ASSERT_TRUE(recibo.open());
    recibo.append();
    recibo.setValue("Valor", 10.5);
    recibo.setValue("Pagador", "João");
    ASSERT_TRUE(recibo.post());
    EXPECT_EQ(recibo.asInt("Identificacao"), 1);
    EXPECT_EQ(valorSql("SELECT Valor FROM RECIBO").toLongLong(), 105000);

    // Opening again changes nothing further.
    Database::close();
    Database::setDataFolder(pasta);
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM RECIBO").toInt(), 1);
}

TEST(AtualizacaoEsquema, UmaVersaoDeNumeroMenorNuncaEPulada)
{
    // Modules number their versions apart: a file already at the highest number that lacks the tables of a
    // lower one (it passed that number before the module existed) still gets them when it is next opened.
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    {
        QSqlQuery q(Database::connection());
        ASSERT_TRUE(q.exec("DROP TABLE RECIBO"));
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(Schema::currentVersion() - 1)));
    }
    Database::close();
    Database::setDataFolder(pasta);
    QString erro;
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_EQ(colunas("RECIBO").size(), 23);
    EXPECT_EQ(valorSql("PRAGMA user_version").toInt(), Schema::currentVersion());
}
