#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Database.h"
#include "db/Settings.h"
#include "db/TrocaDados.h"
#include "manutencao/CopiaSeguranca.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace quintara;
using testsupport::conteudo;

namespace {

// A program that opens a data folder as the program does at start-up; it keeps the folder until told to end.
struct Programa {
    QProcess p;
    QString saida;

    void inicia(const QString& pasta, const QStringList& antes = {})
    {
        if (antes.isEmpty()) {
            p.start(QStringLiteral(QUINTARA_ABRE_DADOS), {pasta});
        } else {
            QStringList args = antes.mid(1);
            args << QStringLiteral(QUINTARA_ABRE_DADOS) << pasta;
            p.start(antes.first(), args);
        }
    }
    // Waits for the answer line ("ABERTO" or "ERRO ...").
    QString resposta()
    {
        while (!saida.contains(QLatin1String("ABERTO")) && !saida.contains(QLatin1String("ERRO"))) {
            if (!p.waitForReadyRead(120000))
                break;
            saida += QString::fromUtf8(p.readAllStandardOutput());
        }
        return saida;
    }
    void encerra()
    {
        p.closeWriteChannel();
        p.waitForFinished(60000);
        saida += QString::fromUtf8(p.readAllStandardOutput());
    }
};

int tabelas(const QString& pasta)
{
    Database::setDataFolder(pasta);
    QString erro;
    if (!Database::open(&erro))
        return -1;
    QSqlQuery q(Database::connection());
    const int n = q.exec("SELECT COUNT(*) FROM TABELA") && q.next() ? q.value(0).toInt() : -1;
    Database::close();
    Database::liberaTrava();
    return n;
}


// A sound database of the program, closed and unlocked, for copying into folders that other programs open.
QString bancoModelo()
{
    testsupport::freshDatabase();
    const QString modelo = Database::filePath();
    Database::close();
    Database::liberaTrava();
    return modelo;
}

} // namespace

// Two programs started together on one fresh folder: one creates and opens it, the other says the folder is in
// use and ends without touching it; the folder is sound afterwards. Every trial.
TEST(PastaDados, TwoProgramsStartedTogetherOnAFreshFolder)
{
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        const QString pasta = testsupport::newFolder("disputa") + "/dados";
        Programa a, b;
        a.inicia(pasta);
        b.inicia(pasta);
        const QString ra = a.resposta(), rb = b.resposta();
        const bool aAbriu = ra.contains("ABERTO"), bAbriu = rb.contains("ABERTO");
        EXPECT_NE(aAbriu, bAbriu) << tentativa << ": " << ra.toStdString() << " | " << rb.toStdString();
        const QString perdedor = aAbriu ? rb : ra;
        EXPECT_TRUE(perdedor.contains("ERRO A pasta de dados \"" + QDir(pasta).absolutePath() +
                                      "\" está em uso por outro Quintara. Feche-o antes de abrir o Quintara novamente."))
            << perdedor.toStdString();
        (aAbriu ? b : a).encerra();
        EXPECT_EQ((aAbriu ? b : a).p.exitCode(), 1);
        (aAbriu ? a : b).encerra();
        EXPECT_EQ((aAbriu ? a : b).p.exitCode(), 0);
        // Nothing of the creation left beside the database, and the folder opens whole.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"quintara.db"}) << tentativa;
        EXPECT_GT(tabelas(pasta), 10) << tentativa;
    }
}

TEST(PastaDados, ASecondProgramIsRefusedWhileTheFirstRunsAndALockOfAKilledOneIsTakenOver)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    // This test program holds the folder: another one is refused.
    Programa outro;
    outro.inicia(pasta);
    EXPECT_TRUE(outro.resposta().contains("está em uso por outro Quintara")) << outro.saida.toStdString();
    outro.encerra();
    Database::close();
    Database::liberaTrava();

    // A program killed while it held the folder leaves its lock file; the next start takes it over.
    Programa morto;
    morto.inicia(pasta);
    ASSERT_TRUE(morto.resposta().contains("ABERTO")) << morto.saida.toStdString();
    morto.p.kill();
    morto.p.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(pasta + "/" + Database::NomeTrava));
    QString erro;
    EXPECT_TRUE(Database::open(&erro)) << erro.toStdString();
    // And while this one holds it, the lock is not stolen however long it is held.
    Programa terceiro;
    terceiro.inicia(pasta);
    EXPECT_TRUE(terceiro.resposta().contains("está em uso")) << terceiro.saida.toStdString();
    terceiro.encerra();
    Database::close();
    Database::liberaTrava();
}

// The lock of a program of this computer that is gone, left by another user: it cannot be taken over as one's own
// (the file is that user's), so it is explained, naming the user, and taken over once the user says so.
TEST(PastaDados, AGoneProgramsLockOfAnotherUserIsExplainedAndTakenOverOnRequest)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user is played by running the program as nobody, which needs root";
    const QString modelo = bancoModelo();
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    QFile::setPermissions(base.path(), QFileDevice::Permissions(0x7777));
    const QString pasta = base.path() + "/compartilhada";
    QDir().mkpath(pasta);
    ASSERT_TRUE(QFile::copy(modelo, pasta + "/quintara.db"));
    QFile::setPermissions(pasta + "/quintara.db", QFileDevice::Permissions(0x6666));
    QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777));
    // A program number that no process has any more.
    QProcess curto;
    curto.start("true");
    ASSERT_TRUE(curto.waitForStarted());
    const qint64 morto = curto.processId();
    curto.waitForFinished();
    {
        QFile f(pasta + "/" + Database::NomeTrava);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("%1\nCálculo\n%2\n").arg(morto).arg(QSysInfo::machineHostName()).toUtf8());
    }
    QFile::setPermissions(pasta + "/" + Database::NomeTrava, QFileDevice::Permissions(0x6444));
    const QStringList comoOutro{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};

    Programa recusado;
    recusado.inicia(pasta, comoOutro);
    const QString r = recusado.resposta();
    recusado.encerra();
    EXPECT_TRUE(QRegularExpression("^ERRO A pasta de dados \"" + QRegularExpression::escape(pasta) +
                                   "\" está travada por um Quintara do usuário \"root\" deste computador desde "
                                   "\\d\\d/\\d\\d/\\d{4} às \\d\\d:\\d\\d que já não está aberto")
                    .match(r)
                    .hasMatch())
        << r.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pasta + "/" + Database::NomeTrava));

    qputenv("QUINTARA_TOMA_TRAVA", "1");
    Programa tomou;
    tomou.inicia(pasta, comoOutro);
    const QString t = tomou.resposta();
    qunsetenv("QUINTARA_TOMA_TRAVA");
    EXPECT_TRUE(t.startsWith("TOMADA A pasta de dados")) << t.toStdString();
    EXPECT_TRUE(t.contains("ABERTO")) << t.toStdString();
    tomou.encerra();
    EXPECT_EQ(tomou.p.exitCode(), 0) << tomou.saida.toStdString();
}

// A backup whose program dies in the middle of the database snapshot (its SQLite journal beside it) or just before
// the archive: the next start removes the snapshot, its journal and the note, and the folder opens whole.
TEST(PastaDados, ABackupWhoseProgramDiesLeavesNothingAfterTheNextStart)
{
    for (const QString passo : {"instantaneo", "compacta"}) {
        testsupport::freshDatabase();
        const QString pasta = Database::dataFolder();
        Database::close();
        Database::liberaTrava();
        const QString zip = testsupport::newFolder("copia") + "/copia.zip";
        QProcess p;
        p.start(QStringLiteral(QUINTARA_ABRE_DADOS), {pasta, "--copia", zip, passo});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 9) << passo.toStdString() << QString::fromUtf8(p.readAllStandardOutput()).toStdString();
        QStringList sobras = QDir(pasta).entryList({".instantaneo-*", ".copia-em-andamento"}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(sobras.contains(".copia-em-andamento")) << passo.toStdString();
        EXPECT_FALSE(QDir(pasta).entryList({".instantaneo-??????.db"}, QDir::Files | QDir::Hidden).isEmpty());
        if (passo == "instantaneo")
            EXPECT_FALSE(QDir(pasta).entryList({".instantaneo-??????.db-journal"}, QDir::Files | QDir::Hidden).isEmpty())
                << sobras.join(' ').toStdString();

        QString erro;
        ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
        sobras = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
        sobras.removeAll(Database::NomeTrava);
        for (const QString& f : Database::arquivosDoBanco(QLatin1String(Database::NomeBanco)))
            sobras.removeAll(f);
        EXPECT_EQ(sobras, QStringList{}) << passo.toStdString();
        EXPECT_FALSE(QFileInfo::exists(zip));
        QSqlQuery q(Database::connection());
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM TABELA") && q.next() && q.value(0).toInt() > 10);
        Database::close();
        Database::liberaTrava();
    }
}

// A sound database that cannot be written is reported as such, naming the file or folder, never as damaged; and
// nothing is changed. Permissions do not stop the superuser, so as root the program runs as "nobody".
TEST(PastaDados, ASoundDatabaseThatCannotBeWrittenIsReportedAsSuch)
{
    const QString modelo = bancoModelo();
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    QFile::setPermissions(base.path(), QFileDevice::Permissions(0x7755));
    struct Caso {
        const char* nome;
        QFileDevice::Permissions pasta, arquivo;
        bool pastaProtegida;
    };
    const auto rwx = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                     QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto todos = rwx | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const auto leitura = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const Caso casos[] = {
        {"pasta", rwx & ~QFileDevice::WriteOwner, leitura | QFileDevice::WriteOwner | QFileDevice::WriteOther, true},
        {"arquivo", todos, leitura, false},
    };
    const bool root = ::geteuid() == 0;
    for (const Caso& c : casos) {
        const QString pasta = base.path() + "/" + c.nome;
        QDir().mkpath(pasta);
        ASSERT_TRUE(QFile::copy(modelo, pasta + "/quintara.db"));
        QFile::setPermissions(pasta + "/quintara.db", c.arquivo);
        QFile::setPermissions(pasta, c.pasta);
        const QByteArray antes = conteudo(pasta + "/quintara.db");
        Programa p;
        p.inicia(pasta, root ? QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"} : QStringList{});
        const QString r = p.resposta();
        p.encerra();
        const QString esperado = c.pastaProtegida
                                     ? "ERRO A pasta de dados \"" + pasta + "\" não pode ser gravada"
                                     : "ERRO O arquivo \"" + pasta + "/quintara.db\" não pode ser gravado";
        EXPECT_TRUE(r.startsWith(esperado)) << c.nome << ": " << r.toStdString();
        EXPECT_FALSE(r.contains("danificado")) << r.toStdString();
        EXPECT_EQ(conteudo(pasta + "/quintara.db"), antes) << c.nome;
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"quintara.db"}) << c.nome;
        QFile::setPermissions(pasta, todos);
    }

    // A side file of the database that cannot be written (here a folder in its place, which stops root too).
    const QString pasta = testsupport::newFolder("lateral");
    ASSERT_TRUE(QFile::copy(modelo, pasta + "/quintara.db"));
    QDir().mkpath(pasta + "/quintara.db-wal");
    Database::setDataFolder(pasta);
    QString erro;
    EXPECT_FALSE(Database::open(&erro));
    EXPECT_TRUE(erro.startsWith("O arquivo \"" + pasta + "/quintara.db-wal\" não pode ser gravado")) << erro.toStdString();
    Database::liberaTrava();
}

// The settings file cannot be written (a folder stands where the file should be, which stops root too): each
// kind of save says what was not kept; the last-case keys say it once per run.
TEST(PastaDados, AnUnwritableSettingsFileIsReported)
{
    const QString pasta = testsupport::newFolder("ini");
    Settings::setFolder(pasta);
    QDir().mkpath(pasta + "/QUINTARA.INI/x");
    QStringList ditos;
    Settings::setErrorReporter([&](const QString& m) { ditos << m; });
    EXPECT_FALSE(Settings::setUltimo(Settings::Processo, "0001"));
    EXPECT_FALSE(Settings::setUltimo(Settings::ProcessoCJF, "0002"));
    EXPECT_FALSE(Settings::setDadosUsuario(DadosUsuario{"Escritório", "", "", "", "", "", ""}));
    EXPECT_FALSE(Settings::setValue("Servidor/Indices", "https://exemplo"));
    Settings::setErrorReporter({});
    ASSERT_EQ(ditos.size(), 3);
    const QString inicio = "Não foi possível gravar o arquivo de configuração \"" + pasta + "/QUINTARA.INI\"";
    for (const QString& m : ditos)
        EXPECT_TRUE(m.startsWith(inicio)) << m.toStdString();
    EXPECT_TRUE(ditos[0].endsWith("O último processo usado em cada janela não será lembrado na próxima vez que o "
                                  "Quintara for aberto."));
    EXPECT_TRUE(ditos[1].contains("identificação do usuário"));
    EXPECT_TRUE(ditos[2].endsWith("A configuração \"Servidor/Indices\" não foi guardada."));

    // A writable file says nothing.
    Settings::setFolder(testsupport::newFolder("ini"));
    Settings::setErrorReporter([&](const QString& m) { ditos << m; });
    EXPECT_TRUE(Settings::setUltimo(Settings::Processo, "0001"));
    Settings::setErrorReporter({});
    EXPECT_EQ(ditos.size(), 3);
}

// A return whose program really dies (killed on the spot, nothing cleaned) at each step of the exchange: the next
// start finishes or undoes it, says which, and the folder holds the previous data or the copy's, whole.
namespace {
// A fresh data folder whose backup `zip` holds the case 'DA COPIA' while the folder now holds 'ATUAL', closed and
// unlocked for a second program to return the copy.
void copiaEDadosAtuais(QString& pasta, QString& zip)
{
    testsupport::freshDatabase();
    pasta = Database::dataFolder();
    QSqlQuery(Database::connection()).exec("INSERT INTO PROCESSO (Identificacao) VALUES ('DA COPIA')");
    zip = testsupport::newFolder("copia") + "/copia.zip";
    QString erro;
    ASSERT_TRUE(CopiaSeguranca::efetua(zip, &erro)) << erro.toStdString();
    QSqlQuery(Database::connection()).exec("DELETE FROM PROCESSO");
    QSqlQuery(Database::connection()).exec("INSERT INTO PROCESSO (Identificacao) VALUES ('ATUAL')");
    Database::close();
    Database::liberaTrava();
}
} // namespace

TEST(PastaDados, AReturnWhoseProgramDiesAtAnyStepIsPutRightAtTheNextStart)
{
    auto linhas = [] {
        QSqlQuery q(Database::connection());
        QStringList out;
        q.exec("SELECT Identificacao FROM PROCESSO ORDER BY Identificacao");
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    for (const char* passo : {"guarda:quintara.db", "coloca:quintara.db", "conclui"}) {
        QString pasta, zip;
        ASSERT_NO_FATAL_FAILURE(copiaEDadosAtuais(pasta, zip));
        QString erro;

        QProcess p;
        p.start(QStringLiteral(QUINTARA_ABRE_DADOS), {pasta, "--retorna", zip, passo});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 9) << passo << ": " << p.readAllStandardOutput().toStdString();
        ASSERT_TRUE(QFileInfo::exists(pasta + "/" + TrocaDados::Diario)) << passo;

        ASSERT_TRUE(Database::open(&erro)) << passo << ": " << erro.toStdString();
        const bool concluido = Database::avisoAbertura().contains("foi concluído agora");
        EXPECT_TRUE(concluido || Database::avisoAbertura().contains("foi desfeito agora"))
            << Database::avisoAbertura().toStdString();
        EXPECT_EQ(linhas(), QStringList{concluido ? "DA COPIA" : "ATUAL"}) << passo;
        // The copy was checked whole before the journal was written: with all its files at hand it is finished.
        EXPECT_TRUE(concluido) << passo;
        QStringList ocultos = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        ocultos = ocultos.filter(QRegularExpression("^\\."));
        EXPECT_EQ(ocultos, QStringList{}) << passo;
    }
}

// A data folder on a disk that is full (nothing free, or a few kilobytes: enough for a small file, not for the
// database's log) is called a full disk at start, with the room left and what to do, never a folder closed to the
// user nor a failing disk; the database is not changed. The disk is a small memory file system mounted for the test.
TEST(PastaDados, AStartOnAFullDiskSaysTheDiskIsFull)
{
    const QString modelo = bancoModelo();
    const qint64 banco = QFileInfo(modelo).size();
    for (const qint64 folga : {qint64(0), qint64(12 * 1024)}) {
        testsupport::DiscoPequeno disco(banco + (1 << 20));
        if (!disco.montado)
            GTEST_SKIP() << "a small file system cannot be mounted here";
        const QString pasta = disco.ponto + "/dados";
        QDir().mkpath(pasta);
        ASSERT_TRUE(QFile::copy(modelo, pasta + "/quintara.db"));
        disco.enche(folga);
        const QByteArray antes = conteudo(pasta + "/quintara.db");
        Database::setDataFolder(pasta);
        QString erro;
        EXPECT_FALSE(Database::open(&erro)) << folga;
        Database::close();
        Database::liberaTrava();
        EXPECT_TRUE(QRegularExpression("^O disco da pasta de dados \"" + QRegularExpression::escape(pasta) +
                                       "\" está cheio \\(há \\d+ KB livres\\), e o Quintara precisa gravar nela para "
                                       "abrir os dados\\. Libere espaço nesse disco .* e abra o Quintara novamente\\. "
                                       "Os dados não foram alterados\\.$")
                        .match(erro)
                        .hasMatch())
            << folga << ": " << erro.toStdString();
        EXPECT_EQ(conteudo(pasta + "/quintara.db"), antes) << folga;
        // With room made, the same folder opens.
        QFile::remove(disco.ponto + "/enchimento.bin");
        EXPECT_EQ(tabelas(pasta) > 0, true) << folga;
    }
}

// A return killed before its exchange began (while the copy was read, extracted or checked) leaves the data as they
// were; the next start says that the copy was not returned, naming it, and nothing of the return is left behind.
TEST(PastaDados, AReturnKilledBeforeTheExchangeIsToldAtTheNextStart)
{
    QString pasta, zip;
    ASSERT_NO_FATAL_FAILURE(copiaEDadosAtuais(pasta, zip));
    QString erro;

    QProcess p;
    p.start(QStringLiteral(QUINTARA_ABRE_DADOS), {pasta, "--retorna", zip, "extraido"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 9) << p.readAllStandardOutput().toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta + "/" + TrocaDados::Diario));

    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_EQ(Database::avisoAbertura(),
              "O retorno da cópia de segurança \"" + QDir::toNativeSeparators(zip) +
                  "\" foi interrompido antes de trocar os arquivos: a pasta de dados continua com os dados de antes do "
                  "retorno. Para retornar a cópia, use \"Retornar Backup\" novamente.");
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec("SELECT Identificacao FROM PROCESSO") && q.next());
    EXPECT_EQ(q.value(0).toString(), "ATUAL");
    EXPECT_FALSE(q.next());
    QStringList ocultos = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ocultos = ocultos.filter(QRegularExpression("^\\."));
    ocultos.removeAll(Database::NomeTrava);
    EXPECT_EQ(ocultos, QStringList{});
    // A second start has nothing to say.
    Database::close();
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_EQ(Database::avisoAbertura(), QString());
    Database::close();
    Database::liberaTrava();
}

// A journal of a return that cannot be read: with no side folder of the return in the folder there is nothing half
// done, so the journal goes and the start goes on, saying so; with side folders, the start stops and names the
// folders that exist and what to do, journal included.
TEST(PastaDados, ADamagedReturnJournalSaysWhatToDoWithIt)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    Database::close();
    Database::liberaTrava();
    const QString diario = pasta + "/" + TrocaDados::Diario;
    auto escreve = [](const QString& f, const QByteArray& b) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        QFile a(f);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(b);
    };
    escreve(diario, "{\"versao\": 1, \"copia\": \"\\u0000");
    QString erro;
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_TRUE(Database::avisoAbertura().startsWith("O registro de um retorno de cópia de segurança (\"" + diario +
                                                     "\") estava danificado e foi removido."))
        << Database::avisoAbertura().toStdString();
    EXPECT_FALSE(QFileInfo::exists(diario));
    Database::close();
    Database::liberaTrava();

    escreve(diario, "lixo");
    escreve(pasta + "/.anterior-Ab12Cd/quintara.db", "dados de antes");
    erro.clear();
    EXPECT_FALSE(Database::open(&erro));
    Database::liberaTrava();
    EXPECT_TRUE(erro.startsWith("O registro \"" + diario + "\" de um retorno de cópia de segurança interrompido está "
                                "danificado"))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains("\"" + pasta + "/.anterior-Ab12Cd\" (arquivos de antes do retorno)")) << erro.toStdString();
    EXPECT_FALSE(erro.contains(".retorno-")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("apague o arquivo \"" + diario + "\"")) << erro.toStdString();
    EXPECT_TRUE(QFileInfo::exists(diario));
    EXPECT_TRUE(QFileInfo::exists(pasta + "/.anterior-Ab12Cd/quintara.db"));
    QFile::remove(diario);
    QDir(pasta + "/.anterior-Ab12Cd").removeRecursively();
}
