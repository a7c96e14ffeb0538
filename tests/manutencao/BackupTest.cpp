#include <gtest/gtest.h>

#include "Janelas.h"
#include "TestSupport.h"
#include "core/ErrosSistema.h"
#include "db/Database.h"
#include "manutencao/CopiaSeguranca.h"
#include "frame/MenuRegistry.h"
#include "manutencao/TFormBackup.h"
#include "frame/TFormMenu.h"
#include "office/PlanilhaXlsx.h"
#include "db/TrocaDados.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTest>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>


using namespace quintara;
using namespace testsupport;

namespace {

QStringList processos()
{
    QSqlQuery q(Database::connection());
    EXPECT_TRUE(q.exec("SELECT Identificacao FROM PROCESSO ORDER BY Identificacao"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Names listed by `unzip -l`, read independently of our own zip code.
QStringList unzipLista(const QString& zip)
{
    int rc = -1;
    const QString out = testsupport::run("unzip", {"-Z1", zip}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
    QStringList nomes = out.split('\n', Qt::SkipEmptyParts);
    nomes.sort();
    // The long listing must agree with the short one.
    const QString longa = testsupport::run("unzip", {"-l", zip});
    for (const QString& n : nomes)
        EXPECT_TRUE(longa.contains(n)) << n.toStdString();
    return nomes;
}

// Every file of a folder (hidden and subfolders included) with a digest of its content.
QMap<QString, QByteArray> retrato(const QString& pasta)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith("-shm"))
            continue;   // SQLite's shared-memory index changes with every read
        QFile arq(f);
        arq.open(QIODevice::ReadOnly);
        out.insert(QDir(pasta).relativeFilePath(f), QCryptographicHash::hash(arq.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

struct Janela {
    ScriptedDialogsGuard dialogs;
    int encerrado = 0;
    std::function<void()> anterior;
    std::unique_ptr<TFormBackup> w;

    explicit Janela(int modo)
    {
        anterior = TFormBackup::encerraPrograma();
        TFormBackup::encerraPrograma() = [this] { ++encerrado; };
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
    void retorna(const QString& escolhido, bool sim = true)
    {
        dialogs->fileNames.enqueue(escolhido);
        dialogs->answers.enqueue(sim);
        w->BitBtnRestore()->click();
    }
};

// A backup of the current data folder under a new temporary name.
QString fazCopia(const QString& nome = "copia")
{
    Janela j(1);
    const QString escolhido = testsupport::newFolder("destino") + "/" + nome;
    j.copia(escolhido);
    EXPECT_EQ(j.dialogs->lastMessage(), "Backup Realizado Com sucesso  !!!");
    return CopiaSeguranca::nomeDoArquivo(escolhido);
}

} // namespace

TEST(Backup, ArchiveNameRules)
{
    struct Caso {
        const char* escolhido;
        const char* gravado;
    } casos[] = {
        {"/tmp/copia", "/tmp/copia.zip"},
        {"/tmp/copia.zip", "/tmp/copia.zip"},   // never "copia.zip.zip"
        {"/tmp/COPIA.ZIP", "/tmp/COPIA.ZIP"},
        {"/tmp/copia.zip.bak", "/tmp/copia.zip.bak.zip"},
        {"/tmp/dados 2024", "/tmp/dados 2024.zip"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CopiaSeguranca::nomeDoArquivo(c.escolhido), c.gravado) << c.escolhido;

    struct Leitura {
        const char* escolhido;
        const char* lido;
        bool suportado;
    } leituras[] = {
        {"/tmp/copia.zip", "/tmp/copia.zip", true},
        {"/tmp/copia.zip.001", "/tmp/copia.zip", true},
        {"/tmp/copia.ZIP", "/tmp/copia.ZIP", true},
        {"/tmp/copia.7z.001", "/tmp/copia.7z", false},
        {"/tmp/copia.txt", "/tmp/copia.txt", false},
        {"/tmp/copia", "/tmp/copia", false},
    };
    for (const Leitura& l : leituras) {
        EXPECT_EQ(CopiaSeguranca::nomeParaLeitura(l.escolhido), l.lido) << l.escolhido;
        EXPECT_EQ(CopiaSeguranca::formatoSuportado(CopiaSeguranca::nomeParaLeitura(l.escolhido)), l.suportado)
            << l.escolhido;
    }
}

TEST(Backup, WindowLayoutAndButtonsOfEachJob)
{
    testsupport::freshDatabase();
    Janela j(1);
    EXPECT_EQ(j.w->windowTitle(), "Cópia de Segurança");
    EXPECT_EQ(j.w->pos(), QPoint(105, 108));
    EXPECT_EQ(j.w->BitBtnSair()->text(), "&Sair");
    EXPECT_EQ(j.w->BitBtnBackup()->text(), "Efetuar Cópia");
    EXPECT_EQ(j.w->BitBtnRestore()->text(), "Retornar Cópia");
    // Each button shows its whole caption, inside the window, and the window fits a laptop's screen.
    j.w->layout()->activate();
    for (QPushButton* b : {j.w->BitBtnSair(), j.w->BitBtnBackup(), j.w->BitBtnRestore()}) {
        EXPECT_TRUE(testsupport::textoInteiro(b, b->text())) << b->text().toStdString();
        EXPECT_TRUE(testsupport::dentroDe(b, j.w.get())) << b->text().toStdString();
    }
    EXPECT_LE(j.w->height(), testsupport::Laptop.height());
    EXPECT_LE(j.w->width(), testsupport::Laptop.width());
    EXPECT_TRUE(j.w->LabelOrigem()->text().isEmpty());
    EXPECT_TRUE(j.w->LabelDestino()->text().isEmpty());
    EXPECT_EQ(j.w->LabelDrive()->text(), "Selecione o Drive de Destino da Cópia");
    EXPECT_FALSE(j.w->findChild<QWidget*>("PanelDrive")->isVisibleTo(j.w.get()));

    TFormBackup nova;
    EXPECT_FALSE(nova.BitBtnBackup()->isEnabled());
    EXPECT_FALSE(nova.BitBtnRestore()->isEnabled());
    AppState::instance().ModoBackup = 2;
    nova.FormActivate();
    EXPECT_EQ(nova.LabelDrive()->text(), "Selecione o Drive de Origem da Cópia");
}

TEST(Backup, ArchiveHoldsTheOpenDatabaseAndLeavesOutLocksAndSubfolders)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    // Written through the open connection and still in the write-ahead log: the copy must carry it.
    executaSql("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES ('0001/2024', 'Fulano')");
    ASSERT_TRUE(QFileInfo::exists(pasta + "/quintara.db-wal"));
    escreve(pasta + "/anotacoes.txt", "notas");
    escreve(pasta + "/PROCESSO.lck", "trava");
    escreve(pasta + "/Pdoxusrs.lck", "trava");
    escreve(pasta + "/INDICE.LCK", "maiúsculas não são \"lck\"");
    escreve(pasta + "/modelos/recibo.txt", "subpasta");

    Janela j(1);
    const QString escolhido = testsupport::newFolder("destino") + "/copia";
    j.copia(escolhido);
    EXPECT_EQ(j.dialogs->lastMessage(), "Backup Realizado Com sucesso  !!!");
    const QString esperado = QDir::toNativeSeparators(QDir(pasta).absolutePath()) + "/";
    ASSERT_EQ(j.dialogs->texts(ScriptedDialogs::Kind::Confirm),
              QStringList{"Confirma cópia\n\nde " + esperado + "\npara " + escolhido + ".zip"});
    EXPECT_EQ(j.w->LabelOrigem()->text(), esperado);
    EXPECT_EQ(j.w->LabelDestino()->text(), escolhido + ".zip");

    EXPECT_EQ(unzipLista(escolhido + ".zip"), (QStringList{"INDICE.LCK", "anotacoes.txt", "quintara.db"}));

    // The archived database, read with Python's own SQLite, holds the row that was only in the log.
    const QString fora = testsupport::newFolder("fora");
    int rc = -1;
    testsupport::run("unzip", {"-q", escolhido + ".zip", "-d", fora}, &rc);
    ASSERT_EQ(rc, 0);
    const QString py = testsupport::run(
        "/usr/bin/python3",
        {"-c", "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]);"
               "print(c.execute('select Requerente from PROCESSO').fetchall(), c.execute('pragma application_id').fetchone()[0],"
               " c.execute('pragma journal_mode').fetchone()[0])",
         fora + "/quintara.db"});
    EXPECT_EQ(py.trimmed(), QString("[('Fulano',)] %1 delete").arg(Database::ApplicationId));
    EXPECT_FALSE(QFileInfo::exists(fora + "/quintara.db-wal"));
    // The program's own connection is untouched.
    EXPECT_TRUE(Database::isOpen());
    EXPECT_EQ(processos(), QStringList{"0001/2024"});
}

TEST(Backup, ChosenNameEndingInZipIsNotDoubledAndAnOldArchiveIsReplaced)
{
    testsupport::freshDatabase();
    const QString destino = testsupport::newFolder("destino");
    escreve(destino + "/copia.zip", "uma cópia antiga qualquer");
    Janela j(1);
    j.copia(destino + "/copia.zip");
    EXPECT_EQ(j.dialogs->lastMessage(), "Backup Realizado Com sucesso  !!!");
    EXPECT_FALSE(QFileInfo::exists(destino + "/copia.zip.zip"));
    EXPECT_EQ(unzipLista(destino + "/copia.zip"), QStringList{"quintara.db"});
    // Nothing left behind beside it.
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.zip"});
}

TEST(Backup, CancelAndNoStopBeforeWriting)
{
    testsupport::freshDatabase();
    const QString destino = testsupport::newFolder("destino");
    Janela j(1);
    j.w->BitBtnBackup()->click();   // dialog cancelled
    EXPECT_TRUE(j.dialogs->log.size() == 0 || j.dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
    j.dialogs->fileNames.enqueue(destino + "/copia");
    j.dialogs->answers.enqueue(false);
    j.w->BitBtnBackup()->click();
    EXPECT_TRUE(j.dialogs->messages().isEmpty());
    EXPECT_TRUE(QDir(destino).isEmpty(QDir::Files | QDir::Hidden));
}

TEST(Backup, AnUnwritableDestinationShowsItsErrorAndNoSuccess)
{
    testsupport::freshDatabase();
    Janela j(1);
    j.copia(testsupport::tempDir() + "/pasta-que-nao-existe/copia");
    ASSERT_EQ(j.dialogs->messages().size(), 1);
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith("Não foi possível gravar")) << j.dialogs->lastMessage().toStdString();
}

TEST(Backup, ReturnBringsBackTheSavedRows)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    executaSql("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES ('ANTIGO', 'Fulano')");
    escreve(pasta + "/anotacoes.txt", "da cópia");
    const QString zip = fazCopia();

    // Changes after the backup: a row removed, one added, a file changed, one added, a subfolder.
    executaSql("DELETE FROM PROCESSO");
    executaSql("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES ('NOVO', 'Beltrano')");
    escreve(pasta + "/anotacoes.txt", "alterado");
    escreve(pasta + "/depois.txt", "depois");
    escreve(pasta + "/modelos/recibo.txt", "subpasta");
    ASSERT_EQ(processos(), QStringList{"NOVO"});

    Janela j(2);
    j.retorna(zip);
    EXPECT_EQ(j.dialogs->lastMessage(), "Backup Retornado com Sucesso !!!");
    const QString esperado = QDir::toNativeSeparators(QDir(pasta).absolutePath()) + "/";
    ASSERT_EQ(j.dialogs->texts(ScriptedDialogs::Kind::Confirm),
              QStringList{"Confirma retorno de cópia\n\nde " + zip + "\npara " + esperado});
    ASSERT_TRUE(Database::isOpen());
    EXPECT_EQ(processos(), QStringList{"ANTIGO"});
    QFile f(pasta + "/anotacoes.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "da cópia");
    // A file that is neither the copy's nor the database's is not the return's to delete.
    EXPECT_TRUE(QFileInfo::exists(pasta + "/depois.txt"));
    // Subfolders are not touched, and no side folder is left behind.
    EXPECT_TRUE(QFileInfo::exists(pasta + "/modelos/recibo.txt"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"modelos"});
}

TEST(Backup, AFolderZippedByHandWithItsLogIsReturnedWhole)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    // Rows still in the write-ahead log when the folder was zipped by another program.
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('NO LOG')");
    ASSERT_TRUE(QFileInfo::exists(pasta + "/quintara.db-wal"));
    const QString zip = testsupport::newFolder("manual") + "/pasta.zip";
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", "import zipfile,sys,os; z=zipfile.ZipFile(sys.argv[1],'w');"
                                                "[z.write(os.path.join(sys.argv[2],n),n) for n in os.listdir(sys.argv[2])];"
                                                "z.close()", zip, pasta}, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(unzipLista(zip).contains("quintara.db-wal"));
    // It also carries this program's lock file: that one is not the copy's to replace.
    ASSERT_TRUE(unzipLista(zip).contains(QString(Database::NomeTrava)));
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(pasta + "/" + Database::NomeTrava).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const auto inodeAntes = inode();
    executaSql("DELETE FROM PROCESSO");

    Janela j(2);
    j.retorna(zip);
    EXPECT_EQ(j.dialogs->lastMessage(), "Backup Retornado com Sucesso !!!");
    EXPECT_EQ(processos(), QStringList{"NO LOG"});
    EXPECT_EQ(inode(), inodeAntes);
}

TEST(Backup, AnExchangeThatFailsHalfwayPutsThePreviousFilesBack)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('DA COPIA')");
    escreve(pasta + "/zz-notas.txt", "da cópia");
    const QString zip = fazCopia();
    executaSql("DELETE FROM PROCESSO");
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('ATUAL')");
    QFile::remove(pasta + "/zz-notas.txt");
    // A folder where the copy has a file: that file cannot be put in place, after the database already was.
    QDir().mkpath(pasta + "/zz-notas.txt/dentro");
    escreve(pasta + "/atual.txt", "atual");
    const QMap<QString, QByteArray> antes = retrato(pasta);

    Janela j(2);
    j.retorna(zip);
    EXPECT_TRUE(j.dialogs->lastMessage().startsWith("Não foi possível gravar")) << j.dialogs->lastMessage().toStdString();
    EXPECT_TRUE(j.dialogs->lastMessage().endsWith("Os dados não foram alterados."));
    ASSERT_TRUE(Database::isOpen());
    EXPECT_EQ(processos(), QStringList{"ATUAL"});
    EXPECT_EQ(retrato(pasta).keys(), antes.keys());
    EXPECT_EQ(retrato(pasta).value("atual.txt"), antes.value("atual.txt"));
}

TEST(Backup, FirstVolumeNameReadsTheArchiveWithoutIt)
{
    testsupport::freshDatabase();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('VOLUME')");
    const QString zip = fazCopia("volume");
    executaSql("DELETE FROM PROCESSO");
    Janela j(2);
    j.retorna(zip + ".001");
    EXPECT_EQ(j.dialogs->lastMessage(), "Backup Retornado com Sucesso !!!");
    EXPECT_EQ(processos(), QStringList{"VOLUME"});
}

TEST(Backup, NoAnswerOrCancelledDialogTouchesNothing)
{
    testsupport::freshDatabase();
    const QString zip = fazCopia();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('FICA')");
    Janela j(2);
    j.w->BitBtnRestore()->click();   // open dialog cancelled
    j.retorna(zip, false);
    EXPECT_TRUE(j.dialogs->messages().isEmpty());
    EXPECT_EQ(processos(), QStringList{"FICA"});
}

// Archives that must not reach the data folder: each gives its message and leaves every file as it was.
TEST(Backup, BadArchivesLeaveTheDataFolderUntouched)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('INTOCADO')");
    escreve(pasta + "/anotacoes.txt", "notas");
    const QString boa = fazCopia("boa");
    QFile fb(boa);
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    const QByteArray bytes = fb.readAll();
    ASSERT_GT(bytes.size(), 2000);

    const QString lugar = testsupport::newFolder("ruins");
    // A plain SQLite database that is not ours.
    const QString alheio = lugar + "/alheio";
    QDir().mkpath(alheio);
    testsupport::run("/usr/bin/python3", {"-c", "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]);"
                                                "c.execute('create table t(x)'); c.commit()",
                                          alheio + "/quintara.db"});
    // Our own database, but written by a newer program.
    const QString nova = lugar + "/nova";
    QDir().mkpath(nova);
    testsupport::run("unzip", {"-q", boa, "quintara.db", "-d", nova});
    testsupport::run("/usr/bin/python3", {"-c", "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]);"
                                                "c.execute('pragma user_version=999'); c.commit()",
                                          nova + "/quintara.db"});
    auto zipPython = [&](const QString& nome, const QString& script) {
        const QString z = lugar + "/" + nome;
        int rc = -1;
        testsupport::run("/usr/bin/python3", {"-c", "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w');" + script +
                                                        "; z.close()", z, lugar}, &rc);
        EXPECT_EQ(rc, 0) << nome.toStdString();
        return z;
    };

    struct Caso {
        QString arquivo;
        QString mensagem;   // regular expression
    };
    QList<Caso> casos;
    escreve(lugar + "/texto.txt", "não é um arquivo compactado");
    casos.append({lugar + "/texto.txt", "^Formato de arquivo não suportado$"});
    escreve(lugar + "/lixo.zip", QByteArray(4096, 'x'));
    casos.append({lugar + "/lixo.zip", "^Não foi possível ler o arquivo compactado .*Os dados não foram alterados\\.$"});
    escreve(lugar + "/metade.zip", bytes.left(bytes.size() / 2));
    casos.append({lugar + "/metade.zip", "^Não foi possível ler o arquivo compactado .*Os dados não foram alterados\\.$"});
    QByteArray danificada = bytes;
    for (int i = 200; i < 1200; ++i)
        danificada[i] = char(danificada[i] ^ 0x5a);
    escreve(lugar + "/danificada.zip", danificada);
    casos.append({lugar + "/danificada.zip", "^Não foi possível ler o arquivo compactado .*Os dados não foram alterados\\.$"});
    casos.append({zipPython("vazia.zip", "pass"), "^O arquivo .* não contém nenhum arquivo\\. Os dados não foram alterados\\.$"});
    casos.append({zipPython("outra.zip", "z.writestr('leiame.txt','x')"),
                  "^O arquivo .* não é uma cópia de segurança dos dados do Quintara\\. Os dados não foram alterados\\.$"});
    casos.append({zipPython("alheia.zip", "z.write(sys.argv[2]+'/alheio/quintara.db','quintara.db')"),
                  "^A cópia .* não pode ser retornada: o arquivo não é um banco de dados deste programa\\. "
                  "Os dados não foram alterados\\.$"});
    casos.append({zipPython("falsa.zip", "z.writestr('quintara.db','isto não é um banco de dados'*100)"),
                  "^A cópia .* não pode ser retornada: o banco de dados (está danificado|não pode ser aberto)\\. "
                  "Os dados não foram alterados\\.$"});
    casos.append({zipPython("nova.zip", "z.write(sys.argv[2]+'/nova/quintara.db','quintara.db')"),
                  "^A cópia .* não pode ser retornada: o banco de dados foi criado por uma versão mais nova do programa\\. "
                  "Os dados não foram alterados\\.$"});
    casos.append({zipPython("fuga.zip", "z.write(sys.argv[2]+'/nova/quintara.db','quintara.db');"
                                        "z.writestr('../fora.txt','x')"),
                  "^O arquivo compactado .* contém um nome inválido: \"\\.\\./fora\\.txt\"\\. Os dados não foram alterados\\.$"});

    const QMap<QString, QByteArray> antes = retrato(pasta);
    for (const Caso& c : casos) {
        Janela j(2);
        j.retorna(c.arquivo);
        ASSERT_EQ(j.dialogs->messages().size(), 1) << c.arquivo.toStdString();
        EXPECT_TRUE(QRegularExpression(c.mensagem).match(j.dialogs->lastMessage()).hasMatch())
            << c.arquivo.toStdString() << " -> " << j.dialogs->lastMessage().toStdString();
        EXPECT_EQ(retrato(pasta), antes) << c.arquivo.toStdString();
        EXPECT_TRUE(Database::isOpen());
        EXPECT_EQ(processos(), QStringList{"INTOCADO"}) << c.arquivo.toStdString();
        EXPECT_FALSE(QFileInfo::exists(testsupport::tempDir() + "/fora.txt"));
    }
    EXPECT_EQ(QDir(pasta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

TEST(Backup, ClosingAnyWayAsksForARestartAndEndsTheProgram)
{
    testsupport::freshDatabase();
    {
        Janela j(1);
        j.w->show();
        j.w->BitBtnSair()->click();
        EXPECT_EQ(j.dialogs->messages(),
                  QStringList{"É necessário reiniciar o Quintara para que o backup seja concluído !!!"});
        EXPECT_EQ(j.encerrado, 1);
        EXPECT_FALSE(j.w->isVisible());
    }
    {
        // After a job, and by the window's own close.
        Janela j(1);
        j.copia(testsupport::newFolder("destino") + "/copia");
        j.w->show();
        j.w->close();
        EXPECT_EQ(j.dialogs->lastMessage(), "É necessário reiniciar o Quintara para que o backup seja concluído !!!");
        EXPECT_EQ(j.encerrado, 1);
    }
}

TEST(Backup, MainMenuOpensTheWindowWithTheButtonOfItsJob)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    registraCopiaSeguranca();
    auto anterior = TFormBackup::encerraPrograma();
    int encerrado = 0;
    TFormBackup::encerraPrograma() = [&] { ++encerrado; };

    const QString programa = testsupport::pastaComSkin();
    TFormMenu menu(programa);
    menu.formActivate();
    for (const char* item : {"Efetuar Backup", "Retornar Backup"}) {
        bool backup = false, restore = false;
        QString titulo;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<TFormBackup*>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << "janela não aberta";
                return;
            }
            titulo = w->windowTitle();
            backup = w->BitBtnBackup()->isEnabled();
            restore = w->BitBtnRestore()->isEnabled();
            w->BitBtnSair()->click();
        });
        menu.item(item)->click();
        EXPECT_EQ(titulo, "Cópia de Segurança");
        EXPECT_EQ(backup, QString(item) == "Efetuar Backup");
        EXPECT_EQ(restore, QString(item) == "Retornar Backup");
    }
    EXPECT_EQ(encerrado, 2);
    TFormBackup::encerraPrograma() = anterior;
}

TEST(Backup, TheRealEndLeavesTheProgramsEventLoop)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    AppState::instance().ModoBackup = 1;
    bool fechou = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            if (auto* w = qobject_cast<TFormBackup*>(QApplication::activeModalWidget())) {
                fechou = true;
                w->BitBtnSair()->click();
            }
        });
        TFormBackup::executa();
    });
    // A watchdog, should the window fail to end the loop.
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guarda.start(20000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(dialogs->lastMessage(), "É necessário reiniciar o Quintara para que o backup seja concluído !!!");
}

namespace {
// The hidden entries of a data folder besides the lock: what an exchange or a backup left behind.
QStringList sobras(const QString& pasta)
{
    QStringList out;
    for (const QString& n : QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (n.startsWith('.') && n != QLatin1String(Database::NomeTrava))
            out << n;
    return out;
}
} // namespace

// A return killed at each step of the exchange: the next start finishes it or undoes it, says which, and the
// folder holds either the previous data or the copy's, whole, with nothing left aside.
TEST(Backup, AReturnKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart)
{
    auto prepara = [](QString* zip) {
        testsupport::freshDatabase();
        const QString pasta = Database::dataFolder();
        executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('DA COPIA')");
        escreve(pasta + "/anotacoes.txt", "da cópia");
        *zip = fazCopia();
        executaSql("DELETE FROM PROCESSO");
        executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('ATUAL')");
        escreve(pasta + "/anotacoes.txt", "atual");
        escreve(pasta + "/outro.txt", "nem da cópia nem do banco");
        return pasta;
    };
    QStringList passos;
    QString zip;
    prepara(&zip);
    TrocaDados::pontoDeParada() = [&](const QString& p) {
        passos << p;
        return true;
    };
    QString erro;
    ASSERT_EQ(CopiaSeguranca::retorna(zip, &erro), CopiaSeguranca::Retorno::Sucesso) << erro.toStdString();
    ASSERT_EQ(passos, (QStringList{"guarda:anotacoes.txt", "guarda:quintara.db", "coloca:anotacoes.txt",
                                   "coloca:quintara.db", "conclui"}));

    for (const QString& parada : passos) {
        const QString pasta = prepara(&zip);
        TrocaDados::pontoDeParada() = [&](const QString& p) { return p != parada; };
        EXPECT_EQ(CopiaSeguranca::retorna(zip, &erro), CopiaSeguranca::Retorno::Falha) << parada.toStdString();
        TrocaDados::pontoDeParada() = {};
        EXPECT_FALSE(Database::isOpen());
        EXPECT_TRUE(QFileInfo::exists(pasta + "/" + TrocaDados::Diario)) << parada.toStdString();

        // Started again.
        ASSERT_TRUE(Database::open(&erro)) << parada.toStdString() << ": " << erro.toStdString();
        const QString aviso = Database::avisoAbertura();
        const bool concluido = aviso.contains("foi concluído agora");
        EXPECT_TRUE(concluido || aviso.contains("foi desfeito agora")) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(zip))) << aviso.toStdString();
        EXPECT_EQ(processos(), QStringList{concluido ? "DA COPIA" : "ATUAL"}) << parada.toStdString();
        QFile f(pasta + "/anotacoes.txt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), concluido ? QByteArray("da cópia") : QByteArray("atual")) << parada.toStdString();
        EXPECT_TRUE(QFileInfo::exists(pasta + "/outro.txt"));
        EXPECT_EQ(sobras(pasta), QStringList{}) << parada.toStdString();
        // The copy was checked before the first file moved: a return stopped once every file was aside is finished.
        if (parada.startsWith("coloca:") || parada == "conclui") {
            EXPECT_TRUE(concluido) << parada.toStdString();
        }
    }
}

// Side folders of a return killed before its journal, or of a program that kept none: the previous files go back
// to their empty places (never a fresh empty database beside them) and nothing is left behind.
TEST(Backup, SideFoldersWithoutAJournalGiveTheDataBackBeforeAnythingIsCreated)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('GUARDADO')");
    Database::close();
    QDir().mkpath(pasta + "/.anterior-Ab12Cd");
    ASSERT_TRUE(QFile::rename(pasta + "/quintara.db", pasta + "/.anterior-Ab12Cd/quintara.db"));
    escreve(pasta + "/.retorno-Xy34Zw/quintara.db", "uma cópia que não chegou a entrar");
    escreve(pasta + "/.instantaneo-Qw12Er.db", "instantâneo de uma cópia interrompida");
    escreve(pasta + "/.quintara-nova-As12Df.db", "criação interrompida");
    escreve(pasta + "/.troca-dados.Zx12Cv", "diário a meio gravar");
    escreve(pasta + "/.meu-arquivo", "oculto, mas não do programa");

    QString erro;
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_TRUE(Database::avisoAbertura().contains("os dados anteriores ao retorno foram recolocados"))
        << Database::avisoAbertura().toStdString();
    EXPECT_EQ(processos(), QStringList{"GUARDADO"});
    EXPECT_EQ(sobras(pasta), QStringList{".meu-arquivo"});
}

// A backup killed while writing leaves its half-written archive beside the chosen name; the next start removes it
// and nothing else of that folder.
TEST(Backup, AHalfWrittenArchiveOfAKilledBackupIsRemovedAtTheNextStart)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    const QString destino = testsupport::newFolder("destino");
    escreve(destino + "/.copia.zip.Gh56Jk", "meia cópia");
    escreve(destino + "/.outra.zip.Gh56Jk", "de outro programa");
    escreve(destino + "/copia.zip.txt", "do usuário");
    escreve(pasta + "/.copia-em-andamento", (destino + "/copia.zip").toUtf8());
    QString erro;
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), (QStringList{".outra.zip.Gh56Jk", "copia.zip.txt"}));
    EXPECT_EQ(sobras(pasta), QStringList{});
    // A finished backup leaves no note nor snapshot behind.
    fazCopia();
    EXPECT_EQ(sobras(pasta), QStringList{});
}

// What a backup or a folder creation killed part way leaves (snapshots with their SQLite journals, half-written
// journals, test files of the write check) is removed at the next start; the database's own journal, which
// SQLite needs to put an interrupted write right, and files that only look alike are never touched.
TEST(Backup, LeftoversOfKilledBackupsGoButTheDatabasesOwnJournalStays)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    Database::close();
    Database::liberaTrava();
    const QStringList sobrasMortas = {".instantaneo-a1B2c3.db", ".instantaneo-a1B2c3.db-journal",
                                      ".instantaneo-Zz9Yy8.db-journal", ".instantaneo-Zz9Yy8.db-wal",
                                      ".quintara-nova-Q1w2E3.db-journal", ".troca-dados.Rt5Yu6", ".gravacao-Hj7Kl8"};
    const QStringList ficam = {".instantaneo-curto.db-journal", ".instantaneo-a1B2c3.db.txt", "instantaneo-a1B2c3.db-journal"};
    for (const QString& n : sobrasMortas + ficam)
        escreve(pasta + "/" + n, "sobra");
    QString erro;
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    for (const QString& n : sobrasMortas)
        EXPECT_FALSE(QFileInfo::exists(pasta + "/" + n)) << n.toStdString();
    for (const QString& n : ficam)
        EXPECT_TRUE(QFileInfo::exists(pasta + "/" + n)) << n.toStdString();

    // A hot journal of quintara.db (a write cut by a kill) is left for SQLite, which rolls it back on opening.
    Database::close();
    Database::liberaTrava();
    escreve(pasta + "/quintara.db-journal", "");
    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_EQ(sobras(pasta), QStringList({".instantaneo-a1B2c3.db.txt", ".instantaneo-curto.db-journal"}));
}

TEST(Backup, ACopyInsideTheDataFolderIsRefused)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    QDir().mkpath(pasta + "/copias");
    for (const QString& escolhido : {pasta + "/copia", pasta + "/copias/copia.zip", pasta + "/../" +
                                                                                    QFileInfo(pasta).fileName() + "/c"}) {
        Janela j(1);
        j.copia(escolhido);
        ASSERT_EQ(j.dialogs->messages().size(), 1);
        EXPECT_TRUE(j.dialogs->lastMessage().startsWith("A cópia de segurança não pode ser gravada dentro da pasta de dados"))
            << j.dialogs->lastMessage().toStdString();
    }
    EXPECT_EQ(QDir(pasta).entryList({"*.zip", "copia*", "c"}, QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_TRUE(QDir(pasta + "/copias").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// An archive whose items inflate past the bound is refused before anything is extracted.
TEST(Backup, AnArchiveThatInflatesPastTheBoundIsRefused)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('INTOCADO')");
    const QString boa = fazCopia();
    const QString fora = testsupport::newFolder("bomba");
    testsupport::run("unzip", {"-q", boa, "quintara.db", "-d", fora});
    const qint64 banco = QFileInfo(fora + "/quintara.db").size();
    const QString zip = fora + "/bomba.zip";
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED);"
                                                "z.write(sys.argv[2],'quintara.db'); z.writestr('enchimento.bin', b'\\0'*(8<<20));"
                                                "z.close()", zip, fora + "/quintara.db"}, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_LT(QFileInfo(zip).size(), banco + (1 << 20));
    const qint64 antes = CopiaSeguranca::limiteRetorno();
    CopiaSeguranca::limiteRetorno() = banco + (4 << 20);
    const QMap<QString, QByteArray> retratoAntes = retrato(pasta);
    Janela j(2);
    j.retorna(zip);
    CopiaSeguranca::limiteRetorno() = antes;
    EXPECT_TRUE(QRegularExpression("^O arquivo compactado .* se expande para mais de \\d+ MB, .*ele não foi extraído\\. "
                                   "Os dados não foram alterados\\.$")
                    .match(j.dialogs->lastMessage())
                    .hasMatch())
        << j.dialogs->lastMessage().toStdString();
    EXPECT_EQ(retrato(pasta), retratoAntes);
    EXPECT_EQ(sobras(pasta), QStringList{});
    EXPECT_EQ(processos(), QStringList{"INTOCADO"});
}

// When the copy's files are no longer all there (a side folder emptied by hand), the interrupted return cannot be
// finished: it is undone, and the previous data comes back whole.
TEST(Backup, AnInterruptedReturnThatCannotBeFinishedIsUndone)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('DA COPIA')");
    const QString zip = fazCopia();
    executaSql("DELETE FROM PROCESSO");
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('ATUAL')");
    TrocaDados::pontoDeParada() = [](const QString& p) { return p != "coloca:quintara.db"; };
    QString erro;
    EXPECT_EQ(CopiaSeguranca::retorna(zip, &erro), CopiaSeguranca::Retorno::Falha);
    TrocaDados::pontoDeParada() = {};
    const QStringList copia = QDir(pasta).entryList({".retorno-*"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(copia.size(), 1);
    ASSERT_TRUE(QFile::remove(pasta + "/" + copia.first() + "/quintara.db"));

    ASSERT_TRUE(Database::open(&erro)) << erro.toStdString();
    EXPECT_TRUE(Database::avisoAbertura().contains("foi desfeito agora")) << Database::avisoAbertura().toStdString();
    EXPECT_EQ(processos(), QStringList{"ATUAL"});
    EXPECT_EQ(sobras(pasta), QStringList{});
}

// ---- A disk without room ---------------------------------------------------------------------------------------
// A backup that cannot be extracted, a backup that cannot be written, a database that cannot grow: each is told as a
// lack of space, in Portuguese, with what to do; no sound file is blamed and nothing is lost. The disk is a small
// memory file system mounted for the test (as root); where mounting is not allowed, the free space is simulated
// instead and the tests that need a real full disk are skipped.
namespace {

using testsupport::DiscoPequeno;

struct EspacoSimulado {
    explicit EspacoSimulado(qint64 livre) { espacoLivreSimulado() = [livre](const QString&) { return livre; }; }
    ~EspacoSimulado() { espacoLivreSimulado() = {}; }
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

// The message of a return that the disk's lack of room stopped: it reads as the pattern and never blames the archive.
void semCulparACopia(const QString& m, const QString& padrao)
{
    EXPECT_TRUE(QRegularExpression(padrao).match(m).hasMatch()) << m.toStdString();
    EXPECT_FALSE(m.contains("Não foi possível ler o arquivo compactado")) << m.toStdString();
}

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
    const QByteArray zipAntes = conteudo(zip);
    {
        Janela j(2);
        j.retorna(zip);
        semCulparACopia(j.dialogs->lastMessage(),
                        "^Não há espaço livre suficiente no disco de \".*\": são necessários [\\d.]+,\\d MB \\([\\d.]+,\\d "
                        "MB da cópia descompactada e 1,0 MB de folga para o banco de dados registrar suas alterações "
                        "ao ser aberto\\) e há [\\d.]+,\\d MB livres\\. Libere espaço nesse disco .* e tente de "
                        "novo\\. A cópia \".*copia\\.zip\" não foi lida e pode ser guardada\\. Os dados não foram "
                        "alterados\\.$");
    }
    EXPECT_EQ(processos(), QStringList{"ATUAL"});
    EXPECT_EQ(sobras(pasta), QStringList{});
    EXPECT_EQ(conteudo(zip), zipAntes);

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
        semCulparACopia(j.dialogs->lastMessage(), "^Não foi possível gravar \".*\": não há espaço livre no disco\\. "
                                                  "Libere espaço .* Os dados não foram alterados\\.$");
    }
    EXPECT_EQ(processos(), QStringList{"ATUAL"});
    EXPECT_EQ(sobras(pasta), QStringList{});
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
    EXPECT_EQ(sobras(Database::dataFolder()), QStringList{});
}

// A spreadsheet export written to a full disk: the lack of room is named and no half file is left.
TEST(DiscoCheio, ASpreadsheetToAFullDiskSaysThereIsNoRoom)
{
    DiscoPequeno disco(1 << 20);
    if (!disco.montado)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    disco.enche(0);
    PlanilhaXlsx p(disco.ponto + "/calculo.xlsx");
    for (int l = 0; l < 2000; ++l)
        p.texto(l, 0, QString("linha %1 de um cálculo que não cabe no disco").arg(l));
    QString erro;
    EXPECT_FALSE(p.fecha(&erro));
    EXPECT_TRUE(erro.startsWith("Não foi possível gravar a planilha \"" + disco.ponto + "/calculo.xlsx\": não há espaço "
                                "livre no disco."))
        << erro.toStdString();
    EXPECT_EQ(QDir(disco.ponto).entryList(QDir::Files | QDir::Hidden), QStringList{"enchimento.bin"});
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

// The figures of a lack of room: what is needed rounded up, what is free rounded down, with a decimal (or in KB
// below one megabyte), so that they never read as equal nor as room enough; a margin is shown apart, sized as said.
TEST(DiscoCheio, SpaceFiguresAreRoundedHonestlyAndTheMarginIsShown)
{
    EXPECT_EQ(TextoSemEspaco("/d", 9125902, 8523776),
              "Não há espaço livre suficiente no disco de \"/d\": são necessários 8,8 MB e há 8,1 MB livres. Libere "
              "espaço nesse disco (apague ou mova arquivos que não usa) e tente de novo.");
    struct Caso {
        qint64 bytes;
        const char* acima;
        const char* abaixo;
    };
    const Caso casos[] = {
        {0, "0 KB", "0 KB"},
        {1, "1 KB", "0 KB"},
        {121856, "119 KB", "119 KB"},
        {1048575, "1,0 MB", "1.023 KB"},
        {1048576, "1,0 MB", "1,0 MB"},
        {2404352, "2,3 MB", "2,2 MB"},
        {1073741823, "1,00 GB", "1.023,9 MB"},
        {5LL << 30, "5,00 GB", "5,00 GB"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(TamanhoLegivel(c.bytes, Arredondamento::ParaCima), QString::fromUtf8(c.acima)) << c.bytes;
        EXPECT_EQ(TamanhoLegivel(c.bytes, Arredondamento::ParaBaixo), QString::fromUtf8(c.abaixo)) << c.bytes;
    }
    // Need and free a few bytes apart never show the same figure.
    for (qint64 livre : {qint64(1023), qint64(1048575), qint64(8523776), qint64(1073741823)})
        EXPECT_NE(TamanhoLegivel(livre + 1, Arredondamento::ParaCima), TamanhoLegivel(livre, Arredondamento::ParaBaixo))
            << livre;

    // A 119 KB backup on a disk with 900 KB free: the copy and the margin, each shown.
    testsupport::freshDatabase();
    const QString fora = testsupport::newFolder("copia119");
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w');"
                                                "z.writestr('quintara.db', b'x'*121856); z.close()", fora + "/c.zip"},
                     &rc);
    ASSERT_EQ(rc, 0);
    EspacoSimulado livre(900 * 1024);
    QString erro;
    EXPECT_EQ(CopiaSeguranca::retorna(fora + "/c.zip", &erro), CopiaSeguranca::Retorno::SemEspaco);
    EXPECT_TRUE(erro.contains("são necessários 1,2 MB (119 KB da cópia descompactada e 1,0 MB de folga para o banco de "
                              "dados registrar suas alterações ao ser aberto) e há 900 KB livres."))
        << erro.toStdString();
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

// A database with a page written over in the middle of a large table (damage that appears while the program runs, or
// that the start of a large file does not read before it opens) is not backed up: a copy of it would be refused by the return. The message says the database is damaged and
// that the old archive was kept, and offers the rebuilding right there; "Não" changes nothing. "Sim" rebuilds it
// with every row that reads, and the backup clicked again is made and can be returned.
TEST(Backup, ADamagedDatabaseIsRefusedTheOldArchiveKeptAndTheRebuildingOffered)
{
    testsupport::freshDatabase();
    const QString pasta = Database::dataFolder();
    const int indices = contaSql("SELECT count(*) FROM INDICE");
    // A leaf of the index table far from its first row.
    ASSERT_GT(testsupport::danificaPagina("INDICE", "leaf", 20), 8);
    QString erro;
    ASSERT_TRUE(testsupport::abreSemExameInteiro(&erro)) << erro.toStdString();
    const QString destino = testsupport::newFolder("destino");
    escreve(destino + "/copia.zip", "a cópia anterior, boa");
    const QString oferta =
        "\n\nDeseja reconstruí-lo agora (\"Reparar Tabelas\")? Os registros que ainda podem ser lidos serão copiados "
        "para um banco de dados novo, e o arquivo danificado ficará guardado na pasta de dados. Depois faça a cópia de "
        "segurança novamente. Respondendo Não, nada é alterado; os dados podem também ser recuperados retornando a "
        "última cópia de segurança boa (\"Retornar Backup\"), e o que foi gravado depois dela precisará ser digitado "
        "de novo.";
    for (const QString& nome : {QString("copia"), QString("outra")}) {
        Janela j(1);
        j.dialogs->fileNames.enqueue(destino + "/" + nome);
        j.dialogs->answers.enqueue(true);    // the copy
        j.dialogs->answers.enqueue(false);   // not now
        QTest::mouseClick(j.w->BitBtnBackup(), Qt::LeftButton);
        EXPECT_TRUE(j.dialogs->messages().isEmpty()) << j.dialogs->lastMessage().toStdString();
        const QStringList perguntas = j.dialogs->texts(ScriptedDialogs::Kind::Confirm);
        ASSERT_EQ(perguntas.size(), 2);
        EXPECT_EQ(perguntas[1],
                  "O banco de dados \"" + pasta + "/quintara.db\" está danificado, e a cópia de segurança não foi "
                  "feita: uma cópia dele não poderia ser retornada. " +
                      (nome == "copia" ? "O arquivo \"" + destino + "/copia.zip\" não foi alterado."
                                       : QString("Nenhum arquivo foi gravado.")) +
                      oferta);
    }
    EXPECT_EQ(conteudo(destino + "/copia.zip"), "a cópia anterior, boa");
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.zip"});
    EXPECT_EQ(sobras(pasta), QStringList{});
    EXPECT_TRUE(QDir(pasta).entryList({"quintara-danificado-*"}).isEmpty());

    {
        Janela j(1);
        j.dialogs->fileNames.enqueue(destino + "/copia");
        j.dialogs->answers.enqueue(true);    // the copy
        j.dialogs->answers.enqueue(true);    // the rebuilding
        QTest::mouseClick(j.w->BitBtnBackup(), Qt::LeftButton);
        ASSERT_EQ(j.dialogs->messages().size(), 1);
        EXPECT_TRUE(j.dialogs->lastMessage().startsWith("O banco de dados foi reconstruído.\nTabela INDICE: "))
            << j.dialogs->lastMessage().toStdString();
        ASSERT_TRUE(Database::isOpen());
        EXPECT_LT(contaSql("SELECT count(*) FROM INDICE"), indices);
        EXPECT_GT(contaSql("SELECT count(*) FROM INDICE"), indices - 1000);
        // Clicked again, the backup is made.
        j.dialogs->fileNames.enqueue(destino + "/copia");
        j.dialogs->answers.enqueue(true);
        QTest::mouseClick(j.w->BitBtnBackup(), Qt::LeftButton);
        EXPECT_EQ(j.dialogs->lastMessage(), "Backup Realizado Com sucesso  !!!");
    }
    EXPECT_NE(conteudo(destino + "/copia.zip"), "a cópia anterior, boa");
    EXPECT_EQ(QDir(pasta).entryList({"quintara-danificado-*"}).size(), 1);
    EXPECT_EQ(sobras(pasta), QStringList{});
    Database::close();
    Database::liberaTrava();
}

// A backup whose data folder's disk has no room for the snapshot it writes there: the lack of room is named, with the
// figures; the database, which is sound and untouched, is not said to have failed; nothing is left behind.
TEST(DiscoCheio, ABackupWhoseDataFolderDiskIsFullSaysSoAndBlamesNotTheDatabase)
{
    testsupport::freshDatabase();
    executaSql("INSERT INTO PROCESSO (Identificacao) VALUES ('INTOCADO')");
    const qint64 banco = QFileInfo(Database::filePath()).size();
    DiscoPequeno disco(banco * 2 + (2 << 20));
    std::unique_ptr<EspacoSimulado> simulado;
    if (disco.montado) {
        pastaNoDisco(disco.ponto);
        disco.enche(banco / 2);
    } else {
        simulado = std::make_unique<EspacoSimulado>(banco / 2);
    }
    const QString pasta = Database::dataFolder();
    const QString destino = testsupport::newFolder("destino");
    {
        Janela j(1);
        j.copia(destino + "/copia");
        const QString m = j.dialogs->lastMessage();
        EXPECT_TRUE(QRegularExpression("^Não há espaço livre suficiente no disco de \"" + QRegularExpression::escape(pasta) +
                                       "\": são necessários [\\d.]+(,\\d)? [KM]B e há [\\d.]+(,\\d)? [KM]B livres\\. "
                                       "Libere espaço nesse disco .* e tente de novo\\. A cópia de segurança grava ali, "
                                       "por um instante, uma cópia do banco de dados antes de compactá-la\\. A cópia de "
                                       "segurança não foi feita; os dados não foram alterados\\.$")
                        .match(m)
                        .hasMatch())
            << m.toStdString();
        EXPECT_FALSE(m.contains("não pôde ser gravado")) << m.toStdString();
    }
    EXPECT_EQ(QDir(destino).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(sobras(pasta), QStringList{});
    EXPECT_EQ(processos(), QStringList{"INTOCADO"});
    simulado.reset();
    Database::close();
    Database::liberaTrava();
}
