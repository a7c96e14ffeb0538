#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/DataModule.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/ReparoBanco.h"
#include "db/Settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QSqlQuery>

using namespace quintara;
using namespace testsupport;

namespace {
} // namespace

TEST(Database, FreshFolderHoldsTheReferenceRows)
{
    testsupport::freshDatabase();
    // IPCA 12/2003 and the Real change.
    EXPECT_DOUBLE_EQ(valorSql("SELECT Percentual FROM INDICE WHERE Tabela=36 AND DataTabela='2003-12-01'").toDouble(), 0.52);
    EXPECT_EQ(valorSql("SELECT Divisor FROM MOEDA WHERE DataMoeda='1994-07-01'").toInt(), 2750);
    EXPECT_EQ(valorSql("SELECT Simbolo FROM MOEDA WHERE DataMoeda='1994-07-01'").toString(), "R$");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM BANCO").toInt(), 511);
    EXPECT_EQ(valorSql("SELECT Nome FROM BANCO WHERE Identificacao=1").toString(), "Banco do Brasil S.A.");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PREFER").toInt(), 1);
    EXPECT_EQ(valorSql("SELECT Tipo FROM TABELA WHERE Codigo=7").toString(), "V");
    EXPECT_EQ(valorSql("SELECT Tipo FROM TABELA WHERE Codigo=14").toString(), "P");
    // Every shipped series is there: IPCA, INPC, IGP-M, IGP-DI, IPC-FIPE, IPCA-E, SELIC, minimum wage, TJSP.
    for (int code : {36, 24, 6, 9, 11, 12, 14, 1, 7})
        EXPECT_GT(valorSql(QStringLiteral("SELECT COUNT(*) FROM INDICE WHERE Tabela=%1").arg(code)).toInt(), 100) << code;
    // URV values are exact ten-thousandths.
    EXPECT_EQ(valorSql("SELECT Valor FROM URV WHERE Data='1994-06-30'").toLongLong(), 27500000);
    // The default table of the preferences has data.
    EXPECT_GT(valorSql("SELECT COUNT(*) FROM INDICE WHERE Tabela=(SELECT TabelaDefault FROM PREFER)").toInt(), 0);
    EXPECT_DOUBLE_EQ(valorSql("SELECT Juros FROM PREFER").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(valorSql("SELECT Juros2 FROM PREFER").toDouble(), 1.0);
    EXPECT_EQ(valorSql("SELECT DataJuros FROM PREFER").toString(), "2003-01-01");
    EXPECT_FALSE(valorSql("SELECT DataJuros2 FROM PREFER").isNull());
}

TEST(Database, DuplicateKeysAreRefused)
{
    testsupport::freshDatabase();
    QSqlQuery q(Database::connection());
    EXPECT_FALSE(q.exec("INSERT INTO MOEDA (DataMoeda, Simbolo, Divisor) VALUES ('1994-07-01','X',1)"));
    EXPECT_FALSE(q.exec("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (36,'2003-12-01',1)"));
    EXPECT_TRUE(q.exec("INSERT INTO EXPURGOS (Identificacao, Numero, DataInicial, Valor) VALUES ('A',1,'1990-03-01',84.32)"));
    EXPECT_FALSE(q.exec("INSERT INTO EXPURGOS (Identificacao, Numero, DataInicial, Valor) VALUES ('A',1,'1990-04-01',44.8)"));
    EXPECT_FALSE(q.exec("INSERT INTO INDPOUP (Data, Valor) VALUES ('2000-01-01',1), ('2000-01-01',2)"));
}

TEST(Database, ForeignOrNewerOrDamagedFilesAreReportedAndLeftAlone)
{
    struct Case {
        const char* name;
        QByteArray content;
        const char* expected;
    };
    // A database that is not ours: a valid SQLite file without our mark.
    QString foreignFolder = testsupport::newFolder("alheio");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "alheio");
        db.setDatabaseName(foreignFolder + "/quintara.db");
        db.open();
        QSqlQuery(db).exec("CREATE TABLE x (a)");
        db.close();
    }
    QSqlDatabase::removeDatabase("alheio");
    QString newerFolder = testsupport::newFolder("novo");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "novo");
        db.setDatabaseName(newerFolder + "/quintara.db");
        db.open();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA application_id = %1").arg(Database::ApplicationId));
        QSqlQuery(db).exec("PRAGMA user_version = 999");
        db.close();
    }
    QSqlDatabase::removeDatabase("novo");
    QString damagedFolder = testsupport::newFolder("danificado");
    {
        QFile f(damagedFolder + "/quintara.db");
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4000, 'x'));
    }
    const std::pair<QString, QString> cases[] = {
        {foreignFolder, "não é um banco de dados deste programa"},
        {newerFolder, "versão mais nova"},
        {damagedFolder, "danificado"},
    };
    for (const auto& [folder, expected] : cases) {
        QFile f(folder + "/quintara.db");
        f.open(QIODevice::ReadOnly);
        const QByteArray before = f.readAll();
        f.close();
        Database::setDataFolder(folder);
        QString err;
        EXPECT_FALSE(Database::open(&err)) << folder.toStdString();
        EXPECT_TRUE(err.contains(expected)) << err.toStdString();
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), before) << "the file must not be changed";
    }
}

TEST(Database, SelicSumTreatsNoRowsAsZero)
{
    testsupport::freshDatabase();
    EXPECT_DOUBLE_EQ(DataModule::selicSum(QDate(1800, 1, 1), QDate(1800, 12, 31)), 0.0);
    const double jan = valorSql("SELECT Percentual FROM INDICE WHERE Tabela=14 AND DataTabela='2020-01-01'").toDouble();
    const double feb = valorSql("SELECT Percentual FROM INDICE WHERE Tabela=14 AND DataTabela='2020-02-01'").toDouble();
    EXPECT_NEAR(DataModule::selicSum(QDate(2020, 1, 1), QDate(2020, 2, 1)), jan + feb, 1e-12);
    EXPECT_EQ(DataModule::tiposCalculoFGTS().size(), 2);
}

TEST(Settings, UltimoRoundTripsAnyIdentifier)
{
    Settings::setFolder(testsupport::newFolder("ini"));
    EXPECT_EQ(Settings::ultimo(Settings::Processo), QString());
    const QString ids[] = {"0001/2024", "Ação de cobrança, São João", "a=b;c", "\"aspas\" e 'apóstrofo'",
                           "  espaços  ", "[secao]", "ç#%\\barra"};
    for (const QString& id : ids) {
        Settings::setUltimo(Settings::ProcessoCJF, id);
        EXPECT_EQ(Settings::ultimo(Settings::ProcessoCJF), id) << id.toStdString();
    }
    DadosUsuario d{"Escritório Ávila", "Rua A, 1", "Centro", "São Paulo", "SP", "01000-000", "a@b.c"};
    Settings::setDadosUsuario(d);
    EXPECT_EQ(Settings::dadosUsuario().nome, d.nome);
    EXPECT_EQ(Settings::dadosUsuario().email, d.email);
}

// A start reads the whole file only after a program that did not end cleanly (its lock left in the folder): a page
// damaged in the middle of the file is then refused, untouched. A file cut short is refused at any start, from its
// header alone.
TEST(Database, DanoNoMeioApanhadoAposFimIncompletoEArquivoCortadoSempre)
{
    const QString pasta = testsupport::newFolder("dano-paginas");
    Database::setDataFolder(pasta);
    ASSERT_TRUE(Database::open());
    Database::close();
    Database::liberaTrava();
    const QString banco = pasta + "/quintara.db";
    const QString trava = pasta + "/" + Database::NomeTrava;
    EXPECT_FALSE(QFile::exists(trava)) << "a program that ends removes its lock";
    QFile f(banco);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    ASSERT_GT(original.size(), 64 * 4096);
    auto grava = [&](const QByteArray& dados) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dados);
        f.close();
    };
    auto lido = [&] {
        f.open(QIODevice::ReadOnly);
        const QByteArray b = f.readAll();
        f.close();
        return b;
    };

    // A page in the middle written over, and the lock of a program killed while it held the folder.
    QByteArray danificado = original;
    danificado.replace(original.size() / 4096 / 2 * 4096, 4096, QByteArray(4096, '\xff'));
    grava(danificado);
    {
        QFile t(trava);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.close();
        ASSERT_TRUE(t.open(QIODevice::ReadWrite));
        t.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
        t.close();
    }
    QString err;
    EXPECT_FALSE(Database::open(&err));
    EXPECT_TRUE(err.contains("danificado")) << err.toStdString();
    EXPECT_EQ(lido(), danificado) << "the file must not be changed";
    Database::liberaTrava();

    // The file cut short, after a clean end.
    const QByteArray cortado = original.left(original.size() / 2);
    grava(cortado);
    err.clear();
    EXPECT_FALSE(Database::open(&err));
    EXPECT_TRUE(err.contains("danificado")) << err.toStdString();
    EXPECT_EQ(lido(), cortado) << "the file must not be changed";
    Database::liberaTrava();

    // Sound again: it opens.
    grava(original);
    EXPECT_TRUE(Database::open(&err)) << err.toStdString();
    Database::close();
}

// The first pages of small tables written over in a file closed cleanly: the start reads the first page of every
// table and index, finds the damage and refuses the file untouched, as a backup of it would be refused.
TEST(Database, DamagedFirstPagesOfATableAreFoundAtACleanStart)
{
    const QString pasta = testsupport::newFolder("dano-raiz");
    Database::setDataFolder(pasta);
    ASSERT_TRUE(Database::open());
    Database::close();
    Database::liberaTrava();
    QFile f(pasta + "/quintara.db");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray cabecalho = f.read(100);
    const int pagina = (quint8(cabecalho[16]) << 8) | quint8(cabecalho[17]);
    ASSERT_TRUE(f.seek(4LL * pagina));   // pages 5 and 6
    ASSERT_EQ(f.write(QByteArray(2 * pagina, '\x5a')), 2 * pagina);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray danificado = f.readAll();
    f.close();
    QString err;
    EXPECT_FALSE(Database::open(&err));
    Database::liberaTrava();
    EXPECT_EQ(err, "O banco de dados \"" + pasta + "/quintara.db\" está danificado e não pode ser aberto.");
    EXPECT_TRUE(Database::recusouDanificado());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), danificado) << "the file must not be changed";
}

namespace {
// For its lifetime: every file is checked whole in the background after a clean start, and what that check finds
// is collected here.
struct VerificacaoEmFundo {
    ComoBancoGrande grande;
    QStringList avisos;
    VerificacaoEmFundo()
    {
        Database::defineAvisoDeDano([this](const QString& t) { avisos << t; });
    }
    bool esperaAviso()
    {
        for (int i = 0; i < 600 && avisos.isEmpty(); ++i)
            QTest::qWait(50);
        return !avisos.isEmpty();
    }
};
} // namespace

// A page written over in the middle of a large table, in a file closed cleanly: the start finds it as a backup would.
// A small file is checked whole before it opens and refused untouched. A large one opens after the cheap check and
// is checked whole in the background: the damage is told, the folder marked, and the next start checks it whole and
// refuses it (where the rebuilding is offered); once rebuilt, the mark goes. A sound large file gives no word.
TEST(Database, DamageInTheMiddleOfATableIsFoundAfterACleanEnd)
{
    freshDatabase();
    const QString pasta = Database::dataFolder();
    ASSERT_GT(danificaPagina("INDICE", "leaf", 20), 8);
    const QByteArray danificado = [&] {
        QFile f(pasta + "/quintara.db");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QString err;
    {
        SCOPED_TRACE("small: checked whole at the start");
        EXPECT_FALSE(Database::open(&err));
        EXPECT_TRUE(Database::recusouDanificado());
        EXPECT_EQ(err, "O banco de dados \"" + pasta + "/quintara.db\" está danificado e não pode ser aberto.");
        QFile f(pasta + "/quintara.db");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), danificado) << "the file must not be changed";
        Database::liberaTrava();
    }
    {
        SCOPED_TRACE("large: checked whole in the background");
        VerificacaoEmFundo fundo;
        ASSERT_TRUE(Database::open(&err)) << err.toStdString();
        ASSERT_TRUE(fundo.esperaAviso());
        EXPECT_EQ(fundo.avisos, QStringList{"Foi encontrado um dano no banco de dados \"" + pasta + "/quintara.db\": há "
                                            "partes dele que não podem ser lidas. Feche o Quintara e abra-o novamente: "
                                            "ao abrir, ele confere o banco de dados inteiro e oferece reconstruí-lo com "
                                            "os registros que ainda podem ser lidos."});
        EXPECT_TRUE(QFileInfo::exists(Database::marcaDeDano()));
        Database::close();
        EXPECT_FALSE(Database::open(&err));
        EXPECT_TRUE(Database::recusouDanificado());
        ASSERT_TRUE(ReparoBanco::reconstroi().feito);
        EXPECT_TRUE(QFileInfo::exists(Database::marcaDeDano()));
        ASSERT_TRUE(Database::open(&err)) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Database::marcaDeDano()));
        Database::close();
        // Sound now: the check in the background says nothing, and closing waits for it.
        fundo.avisos.clear();
        ASSERT_TRUE(Database::open(&err)) << err.toStdString();
        Database::close();
        QTest::qWait(100);
        EXPECT_TRUE(fundo.avisos.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Database::marcaDeDano()));
    }
    Database::liberaTrava();
}
