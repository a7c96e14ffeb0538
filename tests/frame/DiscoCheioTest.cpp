// A disk without room: a backup that cannot be extracted, a backup that cannot be written, a database that cannot
// grow. Each is told as a lack of space, in Portuguese, with what to do; no sound file is blamed and nothing is lost.
// The disk is a small memory file system mounted for the test (as root); where mounting is not allowed, the free
// space is simulated instead and the tests that need a real full disk are skipped.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/ErrosSistema.h"
#include "db/Database.h"
#include "frame/CopiaSeguranca.h"
#include "frame/TFormBackup.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cerrno>
#include <unistd.h>

using namespace quintara;

namespace {

// A small file system of its own, gone with the object.
struct DiscoPequeno {
    QString ponto;
    bool montado = false;
    explicit DiscoPequeno(qint64 bytes)
    {
        ponto = testsupport::newFolder("disco");
        if (::geteuid() != 0)
            return;
        QProcess p;
        p.start("mount", {"-t", "tmpfs", "-o", QString("size=%1").arg(bytes), "tmpfs", ponto});
        montado = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~DiscoPequeno()
    {
        if (montado)
            QProcess::execute("umount", {"-l", ponto});
    }
    // Fills the disk up to `folga` free bytes with a file that can be removed later.
    void enche(qint64 folga)
    {
        QFile f(ponto + "/enchimento.bin");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray bloco(64 * 1024, 'x');
        while (EspacoLivre(ponto) > folga + bloco.size())
            if (f.write(bloco) != bloco.size())
                break;
        f.close();
    }
};

struct EspacoSimulado {
    explicit EspacoSimulado(qint64 livre) { espacoLivreSimulado() = [livre](const QString&) { return livre; }; }
    ~EspacoSimulado() { espacoLivreSimulado() = {}; }
};

void executaSql(const QString& sql)
{
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
}

QStringList processos()
{
    QSqlQuery q(Database::connection());
    EXPECT_TRUE(q.exec("SELECT Identificacao FROM PROCESSO ORDER BY Identificacao"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

QByteArray conteudo(const QString& f)
{
    QFile a(f);
    a.open(QIODevice::ReadOnly);
    return a.readAll();
}

QStringList ocultos(const QString& pasta)
{
    QStringList out;
    for (const QString& n : QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (n.startsWith('.') && n != QLatin1String(Database::NomeTrava))
            out << n;
    return out;
}

struct Janela {
    ScriptedDialogsGuard dialogs;
    std::function<void()> anterior;
    std::unique_ptr<TFormBackup> w;
    explicit Janela(int modo)
    {
        anterior = TFormBackup::encerraPrograma();
        TFormBackup::encerraPrograma() = [] {};
        AppState::instance().ModoBackup = qint16(modo);
        w = std::make_unique<TFormBackup>();
        (modo == 1 ? w->BitBtnBackup() : w->BitBtnRestore())->setEnabled(true);
        w->FormActivate();
    }
    ~Janela()
    {
        w.reset();
        TFormBackup::encerraPrograma() = anterior;
    }
    void copia(const QString& escolhido)
    {
        dialogs->fileNames.enqueue(escolhido);
        dialogs->answers.enqueue(true);
        w->BitBtnBackup()->click();
    }
    void retorna(const QString& escolhido)
    {
        dialogs->fileNames.enqueue(escolhido);
        dialogs->answers.enqueue(true);
        w->BitBtnRestore()->click();
    }
};

// A backup of the current folder with an incompressible file of `extra` bytes beside the database.
QString copiaComAnexo(qint64 extra)
{
    const QString pasta = Database::dataFolder();
    QFile f(pasta + "/anexo.bin");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray b(int(extra), '\0');
    quint32 x = 12345;
    for (char& c : b) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    f.write(b);
    f.close();
    const QString zip = testsupport::newFolder("copias") + "/copia.zip";
    QString erro;
    EXPECT_TRUE(CopiaSeguranca::efetua(zip, &erro)) << erro.toStdString();
    QFile::remove(pasta + "/anexo.bin");
    return zip;
}

// The data folder moved onto the small disk: the current database copied there and opened.
void pastaNoDisco(const QString& disco)
{
    const QString modelo = Database::filePath();
    Database::close();
    Database::liberaTrava();
    const QString pasta = disco + "/dados";
    QDir().mkpath(pasta);
    ASSERT_TRUE(QFile::copy(modelo, pasta + "/quintara.db"));
    Database::setDataFolder(pasta);
    QString erro;
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
}

const QString LeituraRuim = QStringLiteral("Não foi possível ler o arquivo compactado");

} // namespace

// The copy needs more room than the disk has: said before anything is read, with the figures; the archive is not
// blamed, the data stay as they were, and with room made the same archive is returned.
TEST(DiscoCheio, ASoundBackupOnANearlyFullDiskIsRefusedForLackOfRoomAndReturnsOnceThereIsRoom)
{
    testsupport::freshDatabase();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('DA COPIA')");
    const qint64 banco = QFileInfo(Database::filePath()).size();
    const QString zip = copiaComAnexo(6 << 20);
    executaSql("DELETE FROM PROCESSO");
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('ATUAL')");

    DiscoPequeno disco(banco * 2 + (16 << 20));
    std::unique_ptr<EspacoSimulado> simulado;
    if (disco.montado) {
        pastaNoDisco(disco.ponto);
        disco.enche(banco + (4 << 20));
    } else {
        simulado = std::make_unique<EspacoSimulado>(3 << 20);
    }
    const QString pasta = Database::dataFolder();
    const QByteArray bancoAntes = conteudo(Database::filePath());
    const QByteArray zipAntes = conteudo(zip);
    {
        Janela j(2);
        j.retorna(zip);
        const QString m = j.dialogs->lastMessage();
        EXPECT_TRUE(QRegularExpression("^Não há espaço livre suficiente no disco de \".*\": são necessários [\\d.]+ MB e "
                                       "há [\\d.]+ MB livres\\. Libere espaço nesse disco .* e tente de novo\\. A cópia "
                                       "\".*copia\\.zip\" não foi lida e pode ser guardada\\. Os dados não foram "
                                       "alterados\\.$")
                        .match(m)
                        .hasMatch())
            << m.toStdString();
        EXPECT_FALSE(m.contains(LeituraRuim)) << m.toStdString();
    }
    EXPECT_EQ(processos(), QStringList{"ATUAL"});
    EXPECT_EQ(ocultos(pasta), QStringList{});
    EXPECT_EQ(conteudo(zip), zipAntes);
    Q_UNUSED(bancoAntes);

    // Room made: the very same archive comes back whole.
    simulado.reset();
    QFile::remove(disco.ponto + "/enchimento.bin");
    {
        Janela j(2);
        j.retorna(zip);
        EXPECT_EQ(j.dialogs->lastMessage(), "Backup Retornado com Sucesso !!!");
    }
    EXPECT_EQ(processos(), QStringList{"DA COPIA"});
    Database::close();
    Database::liberaTrava();
}

// The disk fills up while the copy is extracted (its sizes said it would fit): the write is what failed, and the
// message says so, naming the disk's lack of room, not the archive.
TEST(DiscoCheio, ADiskThatFillsUpDuringTheReturnIsToldAsSuch)
{
    testsupport::freshDatabase();
    const qint64 banco = QFileInfo(Database::filePath()).size();
    const QString zip = copiaComAnexo(6 << 20);
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('ATUAL')");
    DiscoPequeno disco(banco * 2 + (16 << 20));
    if (!disco.montado)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    pastaNoDisco(disco.ponto);
    disco.enche(banco + (3 << 20));
    const QString pasta = Database::dataFolder();
    {
        EspacoSimulado fingeEspaco(1LL << 40);   // the check before extracting is passed
        Janela j(2);
        j.retorna(zip);
        const QString m = j.dialogs->lastMessage();
        EXPECT_TRUE(QRegularExpression("^Não foi possível gravar \".*\": não há espaço livre no disco\\. Libere espaço .* "
                                       "Os dados não foram alterados\\.$")
                        .match(m)
                        .hasMatch())
            << m.toStdString();
        EXPECT_FALSE(m.contains(LeituraRuim)) << m.toStdString();
    }
    EXPECT_EQ(processos(), QStringList{"ATUAL"});
    EXPECT_EQ(ocultos(pasta), QStringList{});
    Database::close();
    Database::liberaTrava();
}

// A backup written to a full disk (a pen drive without room): the lack of room is named and no half archive stays.
TEST(DiscoCheio, ABackupToAFullDiskSaysThereIsNoRoomAndLeavesNoHalfArchive)
{
    testsupport::freshDatabase();
    DiscoPequeno disco(1 << 20);
    if (!disco.montado)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    disco.enche(16 << 10);
    QFile::rename(disco.ponto + "/enchimento.bin", disco.ponto + "/.enchimento");
    Janela j(1);
    j.copia(disco.ponto + "/copia");
    const QString m = j.dialogs->lastMessage();
    EXPECT_TRUE(m.startsWith("Não foi possível gravar \"" + disco.ponto + "/copia.zip\": não há espaço livre no disco."))
        << m.toStdString();
    EXPECT_EQ(QDir(disco.ponto).entryList(QDir::Files | QDir::Hidden), QStringList{".enchimento"});
    EXPECT_EQ(ocultos(Database::dataFolder()), QStringList{});
}

// A database that cannot grow: the record is not stored and the user reads why in Portuguese, with what to do.
TEST(DiscoCheio, ADatabaseThatCannotGrowSaysTheDiskIsFull)
{
    testsupport::freshDatabase();
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec("PRAGMA page_count") && q.next());
    const int paginas = q.value(0).toInt();
    q.finish();
    // SQLite answers "database or disk is full" once the file reaches this bound, as on a full disk.
    ASSERT_TRUE(q.exec(QString("PRAGMA max_page_count = %1").arg(paginas)));
    QString erro;
    const bool ok = inTransaction(
        [&] {
            QSqlQuery ins(Database::connection());
            ins.prepare("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES (?, ?)");
            for (int i = 0; i < 2000; ++i) {
                ins.addBindValue(QString("P%1").arg(i));
                ins.addBindValue(QString(40, QChar('r')));
                if (!ins.exec()) {
                    erro = TextoErroBanco(ins.lastError());
                    return false;
                }
            }
            return true;
        },
        &erro);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(erro.startsWith("o disco da pasta de dados está cheio, e o banco de dados não pôde ser gravado. Libere "
                                "espaço"))
        << erro.toStdString();
    EXPECT_EQ(processos(), QStringList{});
    ASSERT_TRUE(q.exec("PRAGMA max_page_count = 1073741823"));
}

// Every code of SQLite and of the system that reaches the user has Portuguese words and a way out.
TEST(DiscoCheio, SqliteAndSystemErrorsAreToldInPortugueseWithWhatToDo)
{
    struct Caso {
        int codigo;
        const char* inicio;
    };
    const Caso sqlite[] = {
        {13, "o disco da pasta de dados está cheio"},            // SQLITE_FULL
        {10, "erro de leitura ou gravação no disco"},            // SQLITE_IOERR
        {10 | (3 << 8), "erro de leitura ou gravação no disco"}, // SQLITE_IOERR_WRITE
        {8, "o banco de dados não pode ser gravado"},            // SQLITE_READONLY
        {11, "o banco de dados está danificado"},                // SQLITE_CORRUPT
        {26, "o banco de dados está danificado"},                // SQLITE_NOTADB
        {5, "o banco de dados está ocupado"},                    // SQLITE_BUSY
        {6, "o banco de dados está ocupado"},                    // SQLITE_LOCKED
        {14, "o arquivo do banco de dados não pode ser aberto"}, // SQLITE_CANTOPEN
        {7, "falta memória"},                                    // SQLITE_NOMEM
    };
    for (const Caso& c : sqlite) {
        const QString t = TextoErroSqlite(c.codigo);
        EXPECT_TRUE(t.startsWith(QString::fromUtf8(c.inicio))) << c.codigo << ": " << t.toStdString();
        EXPECT_TRUE(t.contains("tente de novo") || t.contains("Restaure") || t.contains("restaure") ||
                    t.contains("Peça") || t.contains("Verifique"))
            << t.toStdString();
        EXPECT_FALSE(t.contains("disk") || t.contains("database")) << t.toStdString();
    }
    const Caso sistema[] = {
        {ENOSPC, "não há espaço livre no disco"}, {EDQUOT, "não há espaço livre no disco"},
        {EIO, "erro de leitura ou gravação no disco"}, {EROFS, "o disco está protegido contra gravação"},
        {EACCES, "o usuário não tem permissão"},
    };
    for (const Caso& c : sistema)
        EXPECT_TRUE(TextoErroArquivo(c.codigo).startsWith(QString::fromUtf8(c.inicio)))
            << c.codigo << ": " << TextoErroArquivo(c.codigo).toStdString();
    // A write refused by the system: the code is found again from the file's error.
    QFile cheio("/dev/full");
    ASSERT_TRUE(cheio.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(cheio.write(QByteArray(4096, 'x')), -1);
    EXPECT_EQ(CodigoErroArquivo(cheio), ENOSPC);
    EXPECT_EQ(TextoFalhaGravacao("/dev/full", cheio),
              "Não foi possível gravar \"/dev/full\": " + TextoErroArquivo(ENOSPC) + ".");
}
