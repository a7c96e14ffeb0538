// The rebuilding of a damaged database: every row that can be read comes back exactly as it was (same row number,
// same values), what stood on a damaged page is reported lost, the rebuilt file is sound and takes the damaged one's
// place, and the damaged file is kept beside it. A file whose description of the tables is damaged is left as it is.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Database.h"
#include "db/ReparoBanco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace quintara;
using namespace testsupport;

namespace {

// Every row of every table of the open database, by table and row number, with its values quoted by SQLite itself
// (a REAL keeps all its digits, a text its bytes).
QMap<QString, QMap<qint64, QString>> linhas(const QString& soTabela = {})
{
    QMap<QString, QMap<qint64, QString>> out;
    QSqlQuery tabelas(Database::connection());
    tabelas.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    QStringList nomes;
    while (tabelas.next())
        nomes << tabelas.value(0).toString();
    for (const QString& t : nomes) {
        if (!soTabela.isEmpty() && t != soTabela)
            continue;
        QSqlQuery info(Database::connection());
        info.exec(QString("PRAGMA table_info(\"%1\")").arg(t));
        QStringList colunas;
        while (info.next())
            colunas << QString("quote(\"%1\")").arg(info.value(1).toString());
        QSqlQuery q(Database::connection());
        EXPECT_TRUE(q.exec(QString("SELECT rowid, %1 FROM \"%2\"").arg(colunas.join(" || '|' || "), t))) << t.toStdString();
        auto& m = out[t];
        while (q.next())
            m.insert(q.value(0).toLongLong(), q.value(1).toString());
    }
    return out;
}


QStringList arquivosDaPasta(const QString& pasta)
{
    QStringList out;
    for (const QString& n : QDir(pasta).entryList(QDir::Files | QDir::Hidden))
        if (n != QLatin1String(Database::NomeTrava))
            out << n;
    return out;
}

struct Dano {
    const char* objeto;
    const char* tipo;
    int posicao;
};

} // namespace

// The first leaf of the index table, a leaf in its middle, the top page of its tree (which hides every leaf), and a page of an index:
// the rows that can be read come back exactly, the lost ones are at most those the damaged page held or covered, the
// other tables are whole, and the data folder opens as sound with the damaged file kept beside the new one.
TEST(ReparoBanco, EveryReadableRowComesBackExactlyAndTheDamagedFileIsKept)
{
    const QList<Dano> danos = {{"INDICE", "leaf", 0}, {"INDICE", "leaf", 20}, {"INDICE", "internal", 0}, {"sqlite_autoindex_INDICE_1", "leaf", 3}};
    for (const Dano& d : danos) {
        SCOPED_TRACE(std::string(d.objeto) + " " + d.tipo);
        freshDatabase();
        const QString pasta = Database::dataFolder();
        auto antes = linhas();
        ASSERT_GT(antes.value("INDICE").size(), 1000);
        // The rows the damaged page holds, or all those under it for an inner page.
        const int naPagina =
            valorSql("SELECT sum(ncell) FROM dbstat WHERE name = ? AND pagetype = 'leaf' AND path LIKE "
                     "(SELECT path FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY path LIMIT 1 OFFSET ?) || '%'",
                     {d.objeto, d.objeto, d.tipo, d.posicao})
                .toInt();
        ASSERT_GT(naPagina, 0);
        const int pagina = danificaPagina(d.objeto, d.tipo, d.posicao);
        ASSERT_GT(pagina, 1);
        const QByteArray danificado = conteudo(pasta + "/quintara.db");
        QString erro;
        ASSERT_TRUE(abreSemExameInteiro(&erro)) << erro.toStdString();
        // A row written after the damage, still in the database's log when the rebuilding starts, comes along.
        ASSERT_TRUE(executaSql("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES ('DEPOIS DO DANO', 'Zé')"));
        ASSERT_GT(QFileInfo(pasta + "/quintara.db-wal").size(), 0);
        antes["PROCESSO"] = linhas("PROCESSO").value("PROCESSO");
        ASSERT_EQ(antes.value("PROCESSO").size(), 1);

        const ReparoBanco::Resultado r = ReparoBanco::reconstroi();
        ASSERT_TRUE(r.feito) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
        ASSERT_TRUE(Database::isOpen());
        EXPECT_EQ(valorSql("PRAGMA integrity_check").toString(), "ok");
        EXPECT_EQ(valorSql("PRAGMA application_id").toInt(), Database::ApplicationId);

        const auto depois = linhas();
        EXPECT_EQ(depois.keys(), antes.keys());
        for (auto t = antes.cbegin(); t != antes.cend(); ++t) {
            const auto& novas = depois.value(t.key());
            for (auto l = novas.cbegin(); l != novas.cend(); ++l)
                ASSERT_EQ(l.value(), t.value().value(l.key(), "<não existia>"))
                    << t.key().toStdString() << " row " << l.key();
            // Exactly the rows the damaged page held (or covered) are lost: the reading resumes at the next one.
            const bool daTabela = t.key() == d.objeto;
            EXPECT_EQ(novas.size(), t.value().size() - (daTabela ? naPagina : 0)) << t.key().toStdString();
        }
        // Damage to an index loses no row: the index is made again from the table.
        const bool perdeLinhas = QString(d.objeto) == "INDICE";
        QString esperado = "O banco de dados foi reconstruído.\n";
        if (perdeLinhas)
            esperado += QString("Tabela INDICE: %1 registro(s) recuperado(s); um trecho dela estava danificado, e os "
                                "registros desse trecho se perderam.\nConfira os cálculos dessas tabelas: o que faltar "
                                "precisa ser trazido de uma cópia de segurança ou digitado de novo.\n")
                            .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(depois.value("INDICE").size()));
        else
            esperado += "Todos os registros puderam ser lidos.\n";
        esperado += "O arquivo danificado foi guardado como \"" + r.guardado + "\" e pode ser apagado depois de "
                    "conferidos os dados.";
        EXPECT_EQ(r.relatorio(), esperado);
        EXPECT_TRUE(QFileInfo(r.guardado).fileName().startsWith("quintara-danificado-")) << r.guardado.toStdString();
        EXPECT_EQ(QFileInfo(r.guardado).absolutePath(), QFileInfo(pasta).absoluteFilePath());
        // The damaged file as the program last had it: the row written after the damage went into it when the
        // database was closed for the exchange, and the damaged page is still there.
        const QByteArray guardado = conteudo(r.guardado);
        EXPECT_EQ(guardado.size(), danificado.size());
        const int tamanho = (quint8(danificado[16]) << 8) | quint8(danificado[17]);   // the page size, from the header
        EXPECT_EQ(guardado.mid(qint64(pagina - 1) * tamanho, tamanho), QByteArray(tamanho, '\x5a'));
        // Nothing else is left in the folder: the database, its log while open, and the kept file.
        const QStringList esperados = {QFileInfo(r.guardado).fileName(), "quintara.db"};
        EXPECT_EQ(arquivosDaPasta(pasta).filter(QRegularExpression("^(?!quintara\\.db-)")), esperados);
        Database::close();
        Database::liberaTrava();
        // The next start finds it sound even with the whole examination.
        ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
        {
            QSqlDatabase db = Database::connection();
            EXPECT_EQ(Database::examina(db).estado, Database::Exame::Bom);
        }
        Database::close();
        Database::liberaTrava();
    }
}

// The page that describes the tables is the first of the file: written over, no row can be told from another. The
// rebuilding says so and touches nothing: the file is as it was, and no file is added to the folder.
TEST(ReparoBanco, ADamagedDescriptionOfTheTablesIsRefusedAndNothingChanges)
{
    freshDatabase();
    const QString pasta = Database::dataFolder();
    Database::close();
    Database::liberaTrava();
    {
        QFile f(pasta + "/quintara.db");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(100));   // past the file's header: the first page of the description
        ASSERT_EQ(f.write(QByteArray(3000, '\x5a')), 3000);
    }
    const QByteArray danificado = conteudo(pasta + "/quintara.db");
    ASSERT_TRUE(Database::trava());
    const ReparoBanco::Resultado r = ReparoBanco::reconstroi();
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.erro, "O banco de dados não pôde ser reconstruído: a parte do arquivo que descreve as tabelas está "
                      "danificada, e sem ela nenhum registro pode ser lido. Retorne a última cópia de segurança boa "
                      "(\"Retornar Backup\").");
    EXPECT_EQ(conteudo(pasta + "/quintara.db"), danificado);
    EXPECT_EQ(arquivosDaPasta(pasta), QStringList{"quintara.db"});
    EXPECT_FALSE(Database::isOpen());
    Database::liberaTrava();
}

// A program killed at any step of a rebuilding loses nothing: until the new file has taken the database's name, the
// damaged file is in place byte for byte and the next start refuses it as before (and removes the half-made file);
// after, the rebuilt one opens sound, with the damaged file kept beside it.
TEST(ReparoBanco, AProgramKilledAtAnyStepLeavesTheOldFileOrTheNewOne)
{
    for (const QString passo : {"copia", "montado", "guardado", "trocado"}) {
        SCOPED_TRACE(passo.toStdString());
        freshDatabase();
        const QString pasta = Database::dataFolder();
        const int indices = contaSql("SELECT count(*) FROM INDICE");
        ASSERT_GT(danificaPagina("INDICE", "leaf", 20), 8);
        const QByteArray danificado = conteudo(pasta + "/quintara.db");
        QProcess p;
        p.start(QStringLiteral(QUINTARA_ABRE_DADOS), {pasta, "--repara", passo});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 9) << QString::fromUtf8(p.readAllStandardOutput()).toStdString();

        QString erro;
        const bool trocado = passo == "trocado";
        EXPECT_EQ(Database::open(&erro), trocado) << erro.toStdString();
        const QStringList guardados = QDir(pasta).entryList({"quintara-danificado-*.db"}, QDir::Files);
        if (trocado) {
            EXPECT_EQ(valorSql("PRAGMA integrity_check").toString(), "ok");
            EXPECT_GT(contaSql("SELECT count(*) FROM INDICE"), indices - 1000);
            ASSERT_EQ(guardados.size(), 1);
        } else {
            EXPECT_TRUE(Database::recusouDanificado());
            EXPECT_EQ(conteudo(pasta + "/quintara.db"), danificado);
            // A second name of the damaged file may be there; nothing else.
            EXPECT_EQ(guardados.size(), passo == "guardado" ? 1 : 0);
        }
        for (const QString& g : guardados)
            EXPECT_EQ(conteudo(pasta + "/" + g), danificado);
        QStringList sobras = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
        sobras.removeAll(Database::NomeTrava);
        for (const QString& f : Database::arquivosDoBanco(QLatin1String(Database::NomeBanco)) + guardados)
            sobras.removeAll(f);
        EXPECT_EQ(sobras, QStringList{});
        Database::close();
        Database::liberaTrava();
    }
}
