/*
 * Exercises the program's self-update against a local HTTP server that holds a signed description
 * file and a zip package. Each test gets a fresh Ed25519 key pair from libsodium, with its public
 * half and the server URL stored in Settings. A scratch program folder holds an executable, a
 * readme and a data folder that must survive every update. The restart and exit hooks are swapped
 * for recorders, and further hooks let tests stop the update at named steps, fake the free disk
 * space or press the progress window's button. Snapshots from `conteudo` before and after
 * `executa` show whether the folder changed.
 */
#include <gtest/gtest.h>

#include "../indices/DownloadSupport.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "core/ErrosSistema.h"
#include "db/Settings.h"
#include "manutencao/AtualizacaoPrograma.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "office/ArquivoZip.h"
#include "ui/Dialogs.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLockFile>
#include <QFile>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <sodium.h>

using namespace quintara;

namespace {

// An Ed25519 key pair as raw bytes, sized by libsodium's crypto_sign constants.
struct Chaves {
    QByteArray publica, secreta;
};

// sodium_init must not fail before keys are made; it returns 1 when already initialised, hence the
// >= 0 check. Each call yields a different pair, which the wrong-key refusal case relies on.
Chaves novasChaves()
{
    EXPECT_GE(sodium_init(), 0);
    Chaves c;
    c.publica.resize(crypto_sign_PUBLICKEYBYTES);
    c.secreta.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(c.publica.data()), reinterpret_cast<unsigned char*>(c.secreta.data()));
    return c;
}

// Makes a detached signature of crypto_sign_BYTES bytes over the exact bytes given. The length
// out-pointer is null because the size is fixed.
QByteArray assina(const QByteArray& texto, const QByteArray& secreta)
{
    QByteArray sig(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(texto.constData()), texto.size(),
                         reinterpret_cast<const unsigned char*>(secreta.constData()));
    return sig;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Arquivos = QList<std::pair<QString, QByteArray>>;

// A zip package holding the given files.
QByteArray pacoteZip(const Arquivos& arquivos)
{
    const QString origem = testsupport::newFolder("origem");
    QList<ArquivoZip::Item> itens;
    for (const auto& [nome, conteudo] : arquivos) {
        // Each source file gets a flat name in the scratch folder, while the archive entry keeps
        // the name as given. For example, "plugins/extra.so" is written as "plugins_extra.so" but
        // stored as "plugins/extra.so", and "../fora" is stored with its "..".
        const QString caminho = origem + "/" + QString(nome).replace('/', '_');
        EXPECT_TRUE(downloadtest::grava(caminho, conteudo));
        itens << ArquivoZip::Item{caminho, nome};
    }
    const QString zip = origem + "/pacote.zip";
    QString erro;
    EXPECT_TRUE(ArquivoZip::compacta(zip, itens, &erro)) << erro.toStdString();
    return le(zip);
}

// Every file under a folder with its content (the log aside), hidden ones included.
QMap<QString, QByteArray> conteudo(const QString& pasta)
{
    QMap<QString, QByteArray> m;
    // Folders are listed too and recorded as "<pasta>", so a new or leftover work folder, even an
    // empty or hidden one, changes the snapshot. The log is skipped because every run appends to
    // it.
    QDirIterator it(pasta, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        const QString rel = QDir(pasta).relativeFilePath(c);
        if (rel == "WUPDATE.LOG")
            continue;
        m.insert(rel, QFileInfo(c).isDir() ? QByteArray("<pasta>") : le(c));
    }
    return m;
}

// Fixture holding the server, the keys, the program folder and what the replaced restart and exit
// hooks recorded.
class Atualizacao : public ::testing::Test {
public:
    // The server must be ready before its base URL goes into Settings. The public key is stored as
    // base64 of its 32 raw bytes. The executable gets owner execute permission so that a later
    // check can show the installed file keeps it.
    void SetUp() override
    {
        testsupport::freshDatabase();
        raiz = testsupport::newFolder("servidor");
        QDir().mkpath(raiz + "/atualizacao");
        servidor = std::make_unique<downloadtest::ServidorLocal>(raiz);
        ASSERT_TRUE(servidor->pronto());
        chaves = novasChaves();
        Settings::setValue("Servidor/Atualizacao", servidor->base() + "/atualizacao");
        Settings::setValue("Atualizacao/ChavePublica", QString::fromLatin1(chaves.publica.toBase64()));

        programa = testsupport::newFolder("programa");
        ASSERT_TRUE(downloadtest::grava(programa + "/quintara", "programa 1.0"));
        QFile::setPermissions(programa + "/quintara", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        ASSERT_TRUE(downloadtest::grava(programa + "/LEIAME.txt", "leia-me 1.0"));
        QDir().mkpath(programa + "/dados");
        ASSERT_TRUE(downloadtest::grava(programa + "/dados/quintara.db", "dados do usuário"));

        // reinicia and encerra return assignable hooks. Here restarts are recorded as "exe|folder"
        // and answered with reiniciaResponde, and exits are only counted, so nothing really
        // restarts or quits.
        AtualizacaoPrograma::reinicia() = [this](const QString& exe, const QString& pasta) {
            reiniciados << exe + "|" + pasta;
            return reiniciaResponde;
        };
        AtualizacaoPrograma::encerra() = [this] { ++encerrado; };
    }
    // Puts inert hooks back, because the ones set in SetUp capture this and must not outlive the
    // fixture.
    void TearDown() override
    {
        AtualizacaoPrograma::reinicia() = [](const QString&, const QString&) { return false; };
        AtualizacaoPrograma::encerra() = [] {};
    }

    // Starts from the defaults and points them at the scratch folder. Every published version is
    // compared with versaoAtual "1.0.0".
    AtualizacaoPrograma::Opcoes opcoes() const
    {
        AtualizacaoPrograma::Opcoes o = AtualizacaoPrograma::opcoesPadrao();
        o.pastaPrograma = programa;
        o.executavel = "quintara";
        o.versaoAtual = "1.0.0";
        o.tempoLimiteMs = 20000;
        return o;
    }
    AtualizacaoPrograma::Resultado executa() { return AtualizacaoPrograma(opcoes()).executa(); }

    // The new package replaces both existing files and adds one in a new subfolder; it never
    // touches "dados".
    QByteArray pacoteNovo() const
    {
        return pacoteZip({{"quintara", "programa 1.1"}, {"LEIAME.txt", "leia-me 1.1"}, {"plugins/extra.so", "extra"}});
    }
    // Puts a description and its package on the server, signed with the given key (the test's own by default).
    AtualizacaoPrograma::Descricao publica(const QString& versao, const QByteArray& pacote, const QByteArray& secreta = {})
    {
        // Size and SHA-256 hex come from the exact package bytes. The signature covers
        // textoAssinado(d), so changing any signed field afterwards without re-signing makes
        // verification fail.
        AtualizacaoPrograma::Descricao d;
        d.versao = versao;
        d.arquivo = "Quintara-" + versao + ".zip";
        d.tamanho = pacote.size();
        d.sha256 = QString::fromLatin1(QCryptographicHash::hash(pacote, QCryptographicHash::Sha256).toHex());
        d.assinatura = assina(AtualizacaoPrograma::textoAssinado(d), secreta.isEmpty() ? chaves.secreta : secreta);
        escreveDescricao(d);
        EXPECT_TRUE(downloadtest::grava(raiz + "/atualizacao/" + d.arquivo, pacote));
        return d;
    }
    void escreveDescricao(const AtualizacaoPrograma::Descricao& d, const QString& extra = {})
    {
        // Written with CRLF line ends and a leading comment line. `extra` lands after the
        // signature line, inside the same section.
        const QString t = QString("; descrição da atualização\r\n[Quintara]\r\nVersao=%1\r\nArquivo=%2\r\nTamanho=%3\r\n"
                                  "SHA256=%4\r\nAssinatura=%5\r\n%6")
                              .arg(d.versao, d.arquivo)
                              .arg(d.tamanho)
                              .arg(d.sha256, QString::fromLatin1(d.assinatura.toBase64()), extra);
        EXPECT_TRUE(downloadtest::grava(raiz + "/atualizacao/Quintara.inf", t.toUtf8()));
    }
    // Reads the update log that the program writes into its folder; it is empty if there is no
    // log.
    QString log() const { return QString::fromUtf8(le(programa + "/WUPDATE.LOG")); }

    QString raiz, programa;
    std::unique_ptr<downloadtest::ServidorLocal> servidor;
    Chaves chaves;
    QStringList reiniciados;
    bool reiniciaResponde = true;
    int encerrado = 0;
};

// The exact texts of the "no update" notice and the confirmation question that the tests compare
// against.
const QString SemAtualizacao = QStringLiteral("Não existe nenhuma atualização disponível para o Quintara!!!");
const QString Pergunta = QStringLiteral("Existe uma nova versão do Quintara deseja atualizar?");

} // namespace

TEST_F(Atualizacao, SameOrOlderVersionOnlySaysThereIsNoUpdate)
{
    // An equal version, a shorter but numerically equal one, and an older one must all stop before
    // the question and leave the folder as it was.
    for (const char* versao : {"1.0.0", "1.0", "0.9.9"}) {
        publica(versao, pacoteNovo());
        const auto antes = conteudo(programa);
        ScriptedDialogsGuard dialogs;
        EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::SemAtualizacao) << versao;
        EXPECT_EQ(dialogs->messages(), QStringList{SemAtualizacao}) << versao;
        EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::ConfirmOkCancel).isEmpty());
        EXPECT_EQ(conteudo(programa), antes);
    }
    EXPECT_TRUE(reiniciados.isEmpty());
    EXPECT_TRUE(log().contains("Nenhuma versão nova")) << log().toStdString();
}

TEST_F(Atualizacao, NewerVersionAndCancelChangesNothing)
{
    publica("1.1.0", pacoteNovo());
    const auto antes = conteudo(programa);
    ScriptedDialogsGuard dialogs;
    dialogs->answers.enqueue(false);
    EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Cancelada);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::ConfirmOkCancel), QStringList{Pergunta});
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->lastMessage().toStdString();
    EXPECT_EQ(conteudo(programa), antes);
    EXPECT_TRUE(reiniciados.isEmpty());
    EXPECT_EQ(encerrado, 0);
}

TEST_F(Atualizacao, NewerVersionAndOkInstallsTheVerifiedPackageKeepsBackupsAndRestarts)
{
    publica("1.10.0", pacoteNovo());   // 1.10 is newer than 1.9 and than 1.0.0: numbers, not text
    ScriptedDialogsGuard dialogs;
    dialogs->answers.enqueue(true);
    EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Atualizada);
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::ConfirmOkCancel), QStringList{Pergunta});
    EXPECT_EQ(dialogs->messages(), QStringList{"O Quintara foi atualizado para a versão 1.10.0 e será reiniciado."});

    // Each replaced file keeps its old content as ".bak". The new subfolder appears, and "dados"
    // is left exactly as it was.
    const QMap<QString, QByteArray> esperado = {
        {"quintara", "programa 1.1"},    {"quintara.bak", "programa 1.0"}, {"LEIAME.txt", "leia-me 1.1"},
        {"LEIAME.txt.bak", "leia-me 1.0"}, {"plugins", "<pasta>"},        {"plugins/extra.so", "extra"},
        {"dados", "<pasta>"},            {"dados/quintara.db", "dados do usuário"},
    };
    EXPECT_EQ(conteudo(programa), esperado);   // no work folder and no ".novo" left behind
    EXPECT_TRUE(QFileInfo(programa + "/quintara").isExecutable());
    // The restart gets the full executable path and the program folder, and the program exits once
    // after it.
    EXPECT_EQ(reiniciados, QStringList{programa + "/quintara|" + programa});
    EXPECT_EQ(encerrado, 1);
    const QString l = log();
    for (const char* passo : {"Verificando", "descrição assinada conferida", "Pacote conferido", "Versão 1.10.0 instalada", "Reiniciando"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(passo))) << passo << "\n" << l.toStdString();
}

// When the restart hook answers false, the files are still updated and the result is still
// Atualizada. However, no exit happens and the last message says the program could not be
// restarted.
TEST_F(Atualizacao, ProgramThatCannotBeRestartedSaysSoAndStaysOpen)
{
    publica("2.0", pacoteNovo());
    reiniciaResponde = false;
    ScriptedDialogsGuard dialogs;
    EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Atualizada);
    EXPECT_EQ(le(programa + "/quintara"), "programa 1.1");
    EXPECT_EQ(encerrado, 0);
    EXPECT_TRUE(dialogs->lastMessage().contains("não pôde ser reiniciado")) << dialogs->lastMessage().toStdString();
}

// Every refusal: a Portuguese message, the program folder as it was, nothing restarted.
TEST_F(Atualizacao, RefusedUpdatesLeaveTheProgramFolderUntouched)
{
    // perguntou says whether the confirmation appeared before the refusal. Checks of the settings,
    // the description and its signature fail before the question, while checks of the package fail
    // after it.
    struct Caso {
        const char* nome;
        std::function<void(Atualizacao&)> prepara;
        const char* mensagem;
        bool perguntou;
    };
    const QString pasta = raiz + "/atualizacao/";
    const std::vector<Caso> casos = {
        {"assinada por outra chave",
         [](Atualizacao& t) { t.publica("1.1.0", t.pacoteNovo(), novasChaves().secreta); },
         "A assinatura da atualização do Quintara não confere", false},
        {"versão trocada depois de assinada",
         [](Atualizacao& t) {
             // The version is changed and rewritten without re-signing, so the signed text no
             // longer matches the signature.
             auto d = t.publica("1.0.1", t.pacoteNovo());
             d.versao = "9.0";
             t.escreveDescricao(d);
         },
         "A assinatura da atualização do Quintara não confere", false},
        {"pacote trocado no servidor (SHA-256)",
         [pasta](Atualizacao& t) {
             const auto d = t.publica("1.1.0", t.pacoteNovo());
             QByteArray outro = le(pasta + d.arquivo);
             // Flips bits of one byte in the middle of the package, keeping its size, so only the
             // SHA-256 check can catch it.
             outro[outro.size() / 2] = char(outro[outro.size() / 2] ^ 0x55);
             downloadtest::grava(pasta + d.arquivo, outro);
         },
         "não confere com a sua descrição assinada (SHA-256 diferente)", true},
        {"pacote truncado",
         [pasta](Atualizacao& t) {
             const auto d = t.publica("1.1.0", t.pacoteNovo());
             // Cuts the package to half its described size.
             downloadtest::grava(pasta + d.arquivo, le(pasta + d.arquivo).left(int(d.tamanho / 2)));
         },
         "chegou incompleto", true},
        {"pacote maior que o descrito",
         [pasta](Atualizacao& t) {
             const auto d = t.publica("1.1.0", t.pacoteNovo());
             // Appends 100 bytes beyond the described size.
             downloadtest::grava(pasta + d.arquivo, le(pasta + d.arquivo) + QByteArray(100, 'x'));
         },
         "é grande demais", true},
        {"pacote ausente (404)",
         [pasta](Atualizacao& t) {
             const auto d = t.publica("1.1.0", t.pacoteNovo());
             QFile::remove(pasta + d.arquivo);
         },
         "HTTP 404", true},
        {"descrição ausente (404)",
         [pasta](Atualizacao& t) {
             t.publica("1.1.0", t.pacoteNovo());
             QFile::remove(pasta + "Quintara.inf");
         },
         "Não foi possível verificar se há atualização do Quintara", false},
        {"pacote sem o programa",
         [](Atualizacao& t) { t.publica("1.1.0", pacoteZip({{"LEIAME.txt", "leia-me 1.1"}})); },
         "não contém o programa \"quintara\"", true},
        {"pacote que escreveria nos dados",
         [](Atualizacao& t) {
             t.publica("1.1.0", pacoteZip({{"quintara", "programa 1.1"}, {"dados/quintara.db", "vazio"}}));
         },
         "contém um arquivo que não pode ser instalado: \"dados/quintara.db\"", true},
        {"pacote que sairia da pasta",
         [](Atualizacao& t) {
             t.publica("1.1.0", pacoteZip({{"quintara", "programa 1.1"}, {"../fora", "x"}}));
         },
         "nome inválido", true},
        {"arquivo do pacote que é uma pasta no programa",
         [](Atualizacao& t) {
             // A folder named "manual" exists in the program, and the package holds a plain file
             // with that name.
             QDir().mkpath(t.programa + "/manual");
             t.publica("1.1.0", pacoteZip({{"quintara", "programa 1.1"}, {"manual", "x"}}));
         },
         "não é um arquivo e não pode ser substituído", true},
        {"pacote que não é zip",
         [](Atualizacao& t) { t.publica("1.1.0", QByteArray("isto não é um zip")); },
         "Não foi possível ler o arquivo compactado", true},
        {"descrição sem o SHA-256",
         [pasta](Atualizacao& t) {
             t.publica("1.1.0", t.pacoteNovo());
             QByteArray inf = le(pasta + "Quintara.inf");
             // Renaming the key leaves the description without "sha256".
             inf.replace("SHA256=", "XSHA=");
             downloadtest::grava(pasta + "Quintara.inf", inf);
         },
         "é inválido: falta a chave \"sha256\"", false},
        {"nome de pacote com caminho",
         [pasta](Atualizacao& t) {
             auto d = t.publica("1.1.0", t.pacoteNovo());
             d.arquivo = "../Quintara-1.1.0.zip";
             // Re-signed with the test's key, so only the rule on the package name can refuse it.
             d.assinatura = assina(AtualizacaoPrograma::textoAssinado(d), t.chaves.secreta);
             t.escreveDescricao(d);
         },
         "o nome do pacote \"../Quintara-1.1.0.zip\" não é válido", false},
        {"servidor em http fora deste computador",
         [](Atualizacao& t) {
             t.publica("1.1.0", t.pacoteNovo());
             // Plain http to another host, which the update refuses before any download.
             Settings::setValue("Servidor/Atualizacao", "http://192.0.2.10/atualizacao");
         },
         "usa http://", false},
        {"chave pública inválida",
         [](Atualizacao& t) {
             t.publica("1.1.0", t.pacoteNovo());
             Settings::setValue("Atualizacao/ChavePublica", "curta");
         },
         "A chave pública de atualização", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Some cases change the server URL or the key, so both are put back before each case. The
        // snapshot is taken after prepara, so it reflects only what executa does.
        Settings::setValue("Servidor/Atualizacao", servidor->base() + "/atualizacao");
        Settings::setValue("Atualizacao/ChavePublica", QString::fromLatin1(chaves.publica.toBase64()));
        c.prepara(*this);
        const auto antes = conteudo(programa);
        ScriptedDialogsGuard dialogs;
        EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Falhou);
        ASSERT_EQ(dialogs->messages().size(), 1) << dialogs->messages().join(" | ").toStdString();
        EXPECT_TRUE(dialogs->lastMessage().contains(QString::fromUtf8(c.mensagem))) << dialogs->lastMessage().toStdString();
        EXPECT_EQ(dialogs->log.last().icon, MsgIcon::Error);
        // Every refusal after the question must also say that the program files were not changed.
        EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::ConfirmOkCancel).size(), c.perguntou ? 1 : 0);
        if (c.perguntou)
            EXPECT_TRUE(dialogs->lastMessage().contains("Os arquivos do programa não foram alterados."));
        EXPECT_EQ(conteudo(programa), antes);
        EXPECT_TRUE(reiniciados.isEmpty());
        EXPECT_EQ(encerrado, 0);
        EXPECT_TRUE(log().contains("Falha: ")) << log().toStdString();
    }
}

TEST_F(Atualizacao, OpenWindowsAreClosedFirst)
{
    ASSERT_TRUE(testsupport::escreveSkin(programa));
    publica("1.1.0", pacoteNovo());
    ScriptedDialogsGuard dialogs;
    TFormMenu menu(programa);
    ASSERT_TRUE(menu.criadoComSucesso());
    // One open MDI subwindow is enough to refuse the update with the count of open windows.
    menu.mdiArea()->addSubWindow(new QWidget)->show();
    const auto antes = conteudo(programa);
    EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Falhou);
    EXPECT_EQ(dialogs->lastMessage(), "Você possui 1 janela(s) aberta(s) !\nFeche todas antes de executar esta rotina !");
    EXPECT_EQ(conteudo(programa), antes);
    EXPECT_TRUE(reiniciados.isEmpty());
}

TEST_F(Atualizacao, ServerPasswordNeverReachesTheLog)
{
    publica("1.0.0", pacoteNovo());
    // Credentials are put into the server URL; neither the log nor the message may show the
    // password.
    Settings::setValue("Servidor/Atualizacao", servidor->base().replace("http://", "http://usuario:segredo123@") + "/atualizacao");
    ScriptedDialogsGuard dialogs;
    executa();
    EXPECT_FALSE(log().isEmpty());
    EXPECT_FALSE(log().contains("segredo123")) << log().toStdString();
    EXPECT_FALSE(dialogs->lastMessage().contains("segredo123"));
}

TEST_F(Atualizacao, MainMenuItemRunsTheRegisteredUpdate)
{
    // The program registers the update of the running program (tests/app checks it); here the folder is the test's.
    publica("1.0.0", pacoteNovo());
    // The registered action runs this fixture's update. Since version 1.0.0 is published, clicking
    // the item must only show the "no update" notice.
    MenuRegistry::registerModal("#AtualizarPrograma", [this] { executa(); });
    ASSERT_TRUE(testsupport::escreveSkin(programa));
    ScriptedDialogsGuard dialogs;
    TFormMenu menu(programa);
    ASSERT_TRUE(menu.criadoComSucesso());
    menu.formActivate();
    ASSERT_TRUE(menu.item("Atualizar Quintara")->isEnabled());
    menu.item("Atualizar Quintara")->click();
    EXPECT_EQ(dialogs->messages(), QStringList{SemAtualizacao});
}

// comparaVersoes compares numbers field by field and returns 1, 0, -1 or no value for a malformed
// version. Missing fields count as zero ("1.0" against "1.0.0" gives 0) and leading zeros are
// ignored ("01.2" equals "1.2"). Letters, empty strings, empty fields and a minus sign give no
// value.
TEST(AtualizacaoVersoes, NumbersAreComparedOneByOne)
{
    struct Caso {
        const char *a, *b;
        std::optional<int> esperado;
    } casos[] = {
        {"1.10", "1.9", 1}, {"1.0", "1.0.0", 0}, {"2", "10", -1}, {"1.0.1", "1", 1}, {"01.2", "1.2", 0},
        {"1.a", "1", std::nullopt}, {"", "1", std::nullopt}, {"1..2", "1", std::nullopt}, {"-1", "1", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AtualizacaoPrograma::comparaVersoes(c.a, c.b), c.esperado) << c.a << " x " << c.b;
}

TEST(AtualizacaoDescricao, KeysCommentsAndOtherSections)
{
    const QByteArray assinatura(64, 'a');
    // Section and key names are case-insensitive, spaces around '=' are trimmed, CRLF and '#'
    // comments are accepted, and keys in other sections are ignored. The SHA-256 comes back in
    // lower case.
    const QByteArray texto = "# comentario\n[Outra]\nVersao=9\n[QUINTARA]\nversao = 1.2\r\nARQUIVO=Q-1.2.zip\nTamanho=10\n"
                             "Sha256=" + QByteArray(64, 'A') + "\nAssinatura=" + assinatura.toBase64() + "\n";
    QString erro;
    const auto d = AtualizacaoPrograma::leDescricao(texto, &erro);
    ASSERT_TRUE(d) << erro.toStdString();
    EXPECT_EQ(d->versao, "1.2");
    EXPECT_EQ(d->arquivo, "Q-1.2.zip");
    EXPECT_EQ(d->tamanho, 10);
    EXPECT_EQ(d->sha256, QString(64, 'a'));
    EXPECT_EQ(d->assinatura, assinatura);
    // The signed text is rebuilt in a fixed key order with LF line ends after a header line,
    // regardless of how the file was laid out.
    EXPECT_EQ(AtualizacaoPrograma::textoAssinado(*d),
              "Quintara.inf\nVersao=1.2\nArquivo=Q-1.2.zip\nTamanho=10\nSHA256=" + QByteArray(64, 'a') + "\n");

    // Each input is refused with the same message prefix: a repeated key, a negative size, a
    // non-numeric size, a signature that is not valid base64, and text with no section.
    for (const QByteArray& ruim : {texto + "Versao=1.3\n", QByteArray(texto).replace("Tamanho=10", "Tamanho=-1"),
                                   QByteArray(texto).replace("Tamanho=10", "Tamanho=dez"),
                                   QByteArray(texto).replace("Assinatura=", "Assinatura=!!"), QByteArray("lixo")}) {
        EXPECT_FALSE(AtualizacaoPrograma::leDescricao(ruim, &erro)) << ruim.constData();
        EXPECT_TRUE(erro.startsWith("O arquivo de descrição da atualização (Quintara.inf) é inválido")) << erro.toStdString();
    }
}

// The maker signs with any Ed25519 tool; the steps the README gives with OpenSSL make a package the program takes.
TEST_F(Atualizacao, PackageSignedWithOpenSslIsAccepted)
{
    const QString pasta = testsupport::newFolder("openssl");
    int rc = -1;
    // Creates the key pair with the OpenSSL command line.
    testsupport::run("openssl", {"genpkey", "-algorithm", "ED25519", "-out", pasta + "/chave.pem"}, &rc);
    ASSERT_EQ(rc, 0);
    testsupport::run("openssl", {"pkey", "-in", pasta + "/chave.pem", "-pubout", "-outform", "DER", "-out", pasta + "/pub.der"}, &rc);
    ASSERT_EQ(rc, 0);
    // The last 32 bytes of the DER public key are the raw Ed25519 key, which is the form the
    // setting expects.
    Settings::setValue("Atualizacao/ChavePublica", QString::fromLatin1(le(pasta + "/pub.der").right(32).toBase64()));

    const QByteArray pacote = pacoteNovo();
    AtualizacaoPrograma::Descricao d;
    d.versao = "1.1";
    d.arquivo = "Quintara-1.1.zip";
    d.tamanho = pacote.size();
    d.sha256 = QString::fromLatin1(QCryptographicHash::hash(pacote, QCryptographicHash::Sha256).toHex());
    ASSERT_TRUE(downloadtest::grava(pasta + "/texto", AtualizacaoPrograma::textoAssinado(d)));
    // -rawin signs the text file's bytes as they are, which Ed25519 needs; the result is a 64-byte
    // signature.
    testsupport::run("openssl", {"pkeyutl", "-sign", "-inkey", pasta + "/chave.pem", "-rawin", "-in", pasta + "/texto",
                                 "-out", pasta + "/assinatura"}, &rc);
    ASSERT_EQ(rc, 0);
    d.assinatura = le(pasta + "/assinatura");
    ASSERT_EQ(d.assinatura.size(), 64);
    escreveDescricao(d);
    ASSERT_TRUE(downloadtest::grava(raiz + "/atualizacao/" + d.arquivo, pacote));

    ScriptedDialogsGuard dialogs;
    EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Atualizada) << dialogs->lastMessage().toStdString();
    EXPECT_EQ(le(programa + "/quintara"), "programa 1.1");
}

// An update killed at each step of its exchange: the next start finishes it or undoes it, says which, and the program
// folder holds one whole version, with no ".novo", work folder or journal left.
TEST_F(Atualizacao, AnUpdateKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart)
{
    const QByteArray pacote = pacoteNovo();
    publica("1.1", pacote);
    const QMap<QString, QByteArray> antigo = conteudo(programa);
    QStringList passos;
    {
        ScriptedDialogsGuard dialogs;
        dialogs->answers.enqueue(true);
        // On the first run the hook records every step name and lets each one go on, giving the
        // list of places where an update can stop.
        AtualizacaoPrograma::pontoDeParada() = [&](const QString& p) {
            passos << p;
            return true;
        };
        EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Atualizada);
        AtualizacaoPrograma::pontoDeParada() = {};
    }
    const QMap<QString, QByteArray> novo = conteudo(programa);
    // The sum gives 11 named steps.
    ASSERT_EQ(passos.size(), 2 + 3 + 2 + 3 + 1) << passos.join(' ').toStdString();

    for (const QString& parada : passos) {
        if (parada == "pacote" || parada == "extraido")
            continue;   // before the journal: AnUpdateKilledBeforeItsJournalLeavesNothingAtTheNextStart
        programa = testsupport::newFolder("programa");
        downloadtest::grava(programa + "/quintara", "programa 1.0");
        downloadtest::grava(programa + "/LEIAME.txt", "leia-me 1.0");
        QDir().mkpath(programa + "/dados");
        downloadtest::grava(programa + "/dados/quintara.db", "dados do usuário");
        ASSERT_EQ(conteudo(programa), antigo);
        ScriptedDialogsGuard dialogs;
        dialogs->answers.enqueue(true);
        // The run stops at the named step and fails there, leaving a journal in the program
        // folder. The folder is rebuilt with the old files first, so each stop starts from the
        // same state.
        AtualizacaoPrograma::pontoDeParada() = [&](const QString& p) { return p != parada; };
        EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Falhou) << parada.toStdString();
        AtualizacaoPrograma::pontoDeParada() = {};
        ASSERT_TRUE(QFileInfo::exists(programa + "/" + AtualizacaoPrograma::Diario)) << parada.toStdString();

        QString aviso;
        EXPECT_TRUE(AtualizacaoPrograma::recupera(programa, &aviso)) << aviso.toStdString();
        const bool concluida = aviso.contains("foi concluída agora");
        EXPECT_TRUE(concluida || aviso.contains("foi desfeita")) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains("versão 1.1")) << aviso.toStdString();
        EXPECT_EQ(conteudo(programa), concluida ? novo : antigo) << parada.toStdString();
        // Once every new file stands beside its target the update is finished, never undone.
        EXPECT_EQ(concluida, parada.startsWith("troca:") || parada == "conclui") << parada.toStdString();
        // A second start finds nothing to do.
        aviso.clear();
        EXPECT_TRUE(AtualizacaoPrograma::recupera(programa, &aviso));
        EXPECT_TRUE(aviso.isEmpty());
    }
}

// An update killed before its journal (package written, package extracted) or while writing the journal leaves its
// work folder with the package, or a half-written journal. The next start removes them however young they are,
// unless another program of this folder is installing an update right now (it holds the update lock).
TEST_F(Atualizacao, AnUpdateKilledBeforeItsJournalLeavesNothingAtTheNextStart)
{
    publica("1.1", pacoteNovo());
    const QMap<QString, QByteArray> antigo = conteudo(programa);
    // These stops happen before the journal exists. The work folder, named ".atualizacao-" plus
    // six characters, stays behind with content. A truncated journal under a temporary-looking
    // name is added by hand.
    for (const QString parada : {"pacote", "extraido"}) {
        ScriptedDialogsGuard dialogs;
        dialogs->answers.enqueue(true);
        AtualizacaoPrograma::pontoDeParada() = [&](const QString& p) { return p != parada; };
        EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Falhou) << parada.toStdString();
        AtualizacaoPrograma::pontoDeParada() = {};
        const QStringList trabalho = QDir(programa).entryList({".atualizacao-??????"}, QDir::Dirs | QDir::Hidden);
        ASSERT_EQ(trabalho.size(), 1) << parada.toStdString();
        EXPECT_FALSE(QDir(programa + "/" + trabalho.first()).isEmpty()) << parada.toStdString();
        downloadtest::grava(programa + "/" + AtualizacaoPrograma::Diario + ".Ab12Cd", "{\"versao\": \"1.");

        // Another program installing an update in this folder keeps its work.
        {
            // While this lock is held, recupera succeeds but must leave the work folder alone.
            // Releasing the lock at the end of the block lets the next call remove the folder and
            // the partial journal.
            QLockFile outro(programa + "/" + AtualizacaoPrograma::Trava);
            ASSERT_TRUE(outro.tryLock(0));
            QString aviso;
            EXPECT_TRUE(AtualizacaoPrograma::recupera(programa, &aviso));
            EXPECT_EQ(QDir(programa).entryList({".atualizacao-??????"}, QDir::Dirs | QDir::Hidden), trabalho);
        }
        QString aviso;
        EXPECT_TRUE(AtualizacaoPrograma::recupera(programa, &aviso)) << aviso.toStdString();
        EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();
        EXPECT_EQ(conteudo(programa), antigo) << parada.toStdString();
    }
}

// A journal of an interrupted update that cannot be read (not JSON, or without its version, phase or files): nothing
// is finished nor undone on a guess, the message says so and what to do, and the journal is set aside so that the
// next start does not stop on it again.
TEST_F(Atualizacao, ADamagedJournalIsToldAsSuchAndSetAside)
{
    const QMap<QString, QByteArray> antes = conteudo(programa);
    // The three journals are truncated JSON, a journal without its version, and one whose file
    // list is empty.
    for (const QByteArray texto : {QByteArray("{\"versao\": \"1."), QByteArray("{\"fase\": \"preparando\"}"),
                                   QByteArray("{\"versao\": \"1.1\", \"fase\": \"trocando\", \"arquivos\": []}")}) {
        const QString diario = programa + "/" + AtualizacaoPrograma::Diario;
        downloadtest::grava(diario, texto);
        QString aviso;
        EXPECT_FALSE(AtualizacaoPrograma::recupera(programa, &aviso)) << texto.toStdString();
        EXPECT_TRUE(aviso.startsWith("Uma atualização do Quintara foi interrompida, e o arquivo \"" + diario +
                                     "\" que a registra está danificado: não se sabe quais arquivos do programa ela já "
                                     "tinha trocado, e nenhum foi alterado agora. Instale o Quintara novamente"))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.endsWith("O arquivo danificado foi guardado como \"" + diario +
                                   ".danificado\" e pode ser apagado depois."))
            << aviso.toStdString();
        // The message must not contain an empty version between two spaces, since the version is
        // unknown.
        EXPECT_FALSE(aviso.contains("versão  ")) << aviso.toStdString();
        // The journal is renamed to ".danificado". The test then deletes that copy so the snapshot
        // and the next clean start can be compared.
        EXPECT_FALSE(QFileInfo::exists(diario));
        QFile::remove(diario + ".danificado");
        EXPECT_EQ(conteudo(programa), antes) << texto.toStdString();
        aviso.clear();
        EXPECT_TRUE(AtualizacaoPrograma::recupera(programa, &aviso));
        EXPECT_TRUE(aviso.isEmpty()) << aviso.toStdString();
    }
}

// A disk without room for the update is told so, with the figures, before anything of the program changes; with
// room the same update installs.
TEST_F(Atualizacao, ADiskWithoutRoomForTheUpdateIsToldBeforeAnythingChanges)
{
    publica("1.1", pacoteNovo());
    const QMap<QString, QByteArray> antigo = conteudo(programa);
    {
        // Reports 1 MB free, which is below what the update plus its 1 MB of slack needs. The hook
        // is cleared before the checks so the later install sees the real disk.
        espacoLivreSimulado() = [](const QString&) { return qint64(1 << 20); };
        ScriptedDialogsGuard dialogs;
        dialogs->answers.enqueue(true);
        EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Falhou);
        espacoLivreSimulado() = {};
        EXPECT_TRUE(QRegularExpression("^Não foi possível instalar a atualização do Quintara\\.\\nNão há espaço livre "
                                       "suficiente no disco de \"" + QRegularExpression::escape(programa) +
                                       "\": são necessários 1,\\d MB \\(\\d+ KB da atualização e 1,0 MB de folga para o "
                                       "diário e o registro da atualização\\) e há 1,0 MB livres\\. Libere espaço nesse "
                                       "disco .* e tente de novo\\.\\nOs arquivos do programa não foram alterados\\.$")
                        .match(dialogs->lastMessage())
                        .hasMatch())
            << dialogs->lastMessage().toStdString();
        // "não foram alterados" must appear once, so the note is not repeated in the message.
        EXPECT_EQ(dialogs->lastMessage().count("não foram alterados"), 1) << dialogs->lastMessage().toStdString();
    }
    EXPECT_EQ(conteudo(programa), antigo);
    ScriptedDialogsGuard dialogs;
    dialogs->answers.enqueue(true);
    EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Atualizada) << dialogs->lastMessage().toStdString();
}

// The package's progress window has a "Cancelar" button: pressing it stops the download, says the update was
// cancelled and changes nothing.
TEST_F(Atualizacao, CancellingThePackageDownloadChangesNothing)
{
    publica("1.1", pacoteNovo());
    const QMap<QString, QByteArray> antes = conteudo(programa);
    ScriptedDialogsGuard dialogs;
    dialogs->answers.enqueue(true);
    QString botao;
    // Called when the progress window opens: it presses the window's first push button and records
    // the button's label.
    AtualizacaoPrograma::progressoAberto() = [&](QProgressDialog& p) {
        if (auto* b = p.findChild<QPushButton*>()) {
            botao = b->text();
            b->click();
        }
    };
    EXPECT_EQ(executa(), AtualizacaoPrograma::Resultado::Cancelada);
    AtualizacaoPrograma::progressoAberto() = {};
    EXPECT_EQ(botao, "Cancelar");
    EXPECT_EQ(dialogs->messages(), QStringList{"A atualização do Quintara foi cancelada. Os arquivos do programa não foram "
                                               "alterados."});
    EXPECT_EQ(conteudo(programa), antes);
    EXPECT_EQ(encerrado, 0);
    // A cancelled download leaves a log line, no exit and an unchanged folder.
    EXPECT_TRUE(log().contains("Download cancelado pelo usuário"));
}
