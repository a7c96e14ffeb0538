// A data folder locked by a program that does not run here (a folder on a shared drive whose computer went down, a
// folder copied from another computer): the start says whose lock it is and since when, and takes the folder over
// only after the user answers "Sim".
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "db/Database.h"
#include "frame/AberturaDados.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QRegularExpression>
#include <QFileInfo>
#include <QLockFile>
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

using namespace quintara;
using testsupport::conteudo;

namespace {

// Puts a lock as a program of another computer leaves it: its number, name and computer, taken at a known time.
void travaDeOutro(const QString& pasta, const QString& maquina, const QDateTime& quando)
{
    QFile f(pasta + "/" + Database::NomeTrava);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("4242\nCálculo\n%1\n").arg(maquina).toUtf8());
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}


} // namespace

TEST(AberturaDados, ALockOfAnotherComputerIsExplainedAndTakenOverOnlyAfterYes)
{
    testsupport::freshDatabase();
    const QString pasta = QDir(Database::dataFolder()).absolutePath();
    Database::close();
    Database::liberaTrava();
    const QDateTime quando(QDate(2026, 2, 1), QTime(14, 3));
    travaDeOutro(pasta, "escritorio-antigo", quando);
    const QByteArray trava = conteudo(pasta + "/" + Database::NomeTrava);
    const QString explicacao =
        "A pasta de dados \"" + pasta + "\" está travada pelo Quintara do computador \"escritorio-antigo\" desde "
        "01/02/2026 às 14:03. Se o Quintara estiver aberto naquele computador, feche-o lá antes de abrir esta pasta "
        "aqui. Se não estiver (a pasta foi copiada daquele computador, ou ele foi desligado sem fechar o Quintara), a "
        "pasta pode ser liberada para este computador.";
    const QString pergunta = explicacao + "\n\nConfirma que nenhum Quintara está usando esta pasta no computador "
                                          "\"escritorio-antigo\" e deseja liberá-la e abri-la aqui?";

    // "Não": nothing is touched and the program does not go on.
    {
        ScriptedDialogsGuard dialogs;
        dialogs->answers.enqueue(false);
        EXPECT_FALSE(abrePastaDeDados());
        EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
        EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->lastMessage().toStdString();
        EXPECT_FALSE(Database::isOpen());
        EXPECT_EQ(conteudo(pasta + "/" + Database::NomeTrava), trava);
    }
    // Asked again at every start, however old the lock is.
    {
        ScriptedDialogsGuard dialogs;
        dialogs->answers.enqueue(true);
        EXPECT_TRUE(abrePastaDeDados()) << dialogs->lastMessage().toStdString();
        EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{pergunta});
        EXPECT_TRUE(Database::isOpen());
    }
    // The folder is now held by this program.
    QLockFile nossa(pasta + "/" + Database::NomeTrava);
    qint64 pid = 0;
    QString maquina, app;
    ASSERT_TRUE(nossa.getLockInfo(&pid, &maquina, &app));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_NE(maquina, "escritorio-antigo");
    Database::close();
    Database::liberaTrava();
}

// A lock whose program runs here is no one's to take: the folder is in use, and no question is asked.
TEST(AberturaDados, AFolderInUseHereIsRefusedWithoutOfferingIt)
{
    testsupport::freshDatabase();
    const QString pasta = QDir(Database::dataFolder()).absolutePath();
    Database::close();
    Database::liberaTrava();
    QLockFile outro(pasta + "/" + Database::NomeTrava);
    ASSERT_TRUE(outro.tryLock(0));
    ScriptedDialogsGuard dialogs;
    EXPECT_FALSE(abrePastaDeDados());
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
    EXPECT_EQ(dialogs->lastMessage(), "A pasta de dados \"" + pasta +
                                          "\" está em uso por outro Quintara. Feche-o antes de abrir o Quintara novamente.");
    EXPECT_FALSE(Database::isOpen());
}

// A lock that changed while the question was open (a program of that computer took the folder again) is not
// removed by the answer given to the old one.
TEST(AberturaDados, TheAnswerTakesOverOnlyTheLockItWasAskedAbout)
{
    testsupport::freshDatabase();
    const QString pasta = QDir(Database::dataFolder()).absolutePath();
    Database::close();
    Database::liberaTrava();
    travaDeOutro(pasta, "escritorio-antigo", QDateTime(QDate(2026, 2, 1), QTime(14, 3)));
    QString erro;
    ASSERT_FALSE(Database::open(&erro));
    ASSERT_TRUE(Database::travaAlheia().has_value());
    travaDeOutro(pasta, "escritorio-antigo", QDateTime(QDate(2026, 2, 2), QTime(9, 0)));
    const QByteArray nova = conteudo(pasta + "/" + Database::NomeTrava);
    EXPECT_FALSE(Database::tomaTravaAlheia(&erro));
    EXPECT_TRUE(erro.contains("02/02/2026 às 09:00")) << erro.toStdString();
    EXPECT_EQ(conteudo(pasta + "/" + Database::NomeTrava), nova);
    EXPECT_FALSE(Database::isOpen());
}

namespace {
// The lock of a program killed while it held the folder: empty and old.
void travaDeixada(const QString& pasta)
{
    QFile t(pasta + "/" + Database::NomeTrava);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.close();
    ASSERT_TRUE(t.open(QIODevice::ReadWrite));
    ASSERT_TRUE(t.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
}

// The text of the progress window on screen when the start's first painting runs (empty when none is shown).
struct JanelaVistaNaPintura : QObject {
    QString texto;
    JanelaVistaNaPintura()
    {
        QTimer::singleShot(0, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible())
                    texto = p->labelText();
        });
    }
};

bool janelaAndamentoAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
            return true;
    return false;
}
} // namespace

// After a program that did not end cleanly the start checks the database page by page: a window says so on screen
// (and goes away when the check is over), and a page damaged in the middle of the file is still refused, with the
// file untouched. After a clean end there is no check and no window.
TEST(AberturaDados, VerificacaoAposQuedaApareceNaTelaERecusaPaginaDanificada)
{
    testsupport::freshDatabase();
    const QString pasta = QDir(Database::dataFolder()).absolutePath();
    Database::close();
    Database::liberaTrava();
    const QString banco = pasta + "/" + Database::NomeBanco;
    const QString texto = "Verificando o banco de dados ...";
    using Kind = ScriptedDialogs::Kind;

    {
        SCOPED_TRACE("sound, after a program that did not end");
        ScriptedDialogsGuard dialogs;
        travaDeixada(pasta);
        const JanelaVistaNaPintura vista;
        ASSERT_TRUE(abrePastaDeDados()) << dialogs->lastMessage().toStdString();
        EXPECT_TRUE(vista.texto.startsWith(texto + "\n")) << vista.texto.toStdString();
        ASSERT_EQ(dialogs->texts(Kind::Andamento).size(), 1);
        EXPECT_TRUE(dialogs->texts(Kind::Andamento).front().startsWith(texto));
        EXPECT_TRUE(dialogs->messages().isEmpty());
        EXPECT_FALSE(janelaAndamentoAberta());
        Database::close();
        Database::liberaTrava();
    }
    {
        SCOPED_TRACE("after a clean end");
        ScriptedDialogsGuard dialogs;
        ASSERT_TRUE(abrePastaDeDados());
        EXPECT_TRUE(dialogs->log.isEmpty());
        Database::close();
        Database::liberaTrava();
    }
    {
        SCOPED_TRACE("a damaged page, after a program that did not end");
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 paginas = f.size() / 4096;
        ASSERT_GT(paginas, 64);
        ASSERT_TRUE(f.seek(paginas / 2 * 4096));
        f.write(QByteArray(4096, '\xff'));
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray danificado = f.readAll();
        f.close();
        travaDeixada(pasta);
        const QString pergunta =
            "O banco de dados \"" + banco + "\" está danificado e não pode ser aberto.\n\nDeseja reconstruí-lo agora "
            "(\"Reparar Tabelas\")? Os registros que ainda podem ser lidos serão copiados para um banco de dados novo, "
            "e o arquivo danificado ficará guardado na pasta de dados. Respondendo Não, o Quintara será fechado sem "
            "alterar nada.";
        {
            SCOPED_TRACE("Não");
            ScriptedDialogsGuard dialogs;
            dialogs->answers.enqueue(false);
            const JanelaVistaNaPintura vista;
            EXPECT_FALSE(abrePastaDeDados());
            EXPECT_TRUE(vista.texto.startsWith(texto)) << vista.texto.toStdString();
            ASSERT_EQ(dialogs->log.size(), 2);
            EXPECT_EQ(dialogs->log[0].kind, Kind::Andamento);
            EXPECT_EQ(dialogs->log[1].kind, Kind::Confirm);
            EXPECT_EQ(dialogs->log[1].text, pergunta);
            EXPECT_FALSE(janelaAndamentoAberta());
            EXPECT_FALSE(Database::isOpen());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), danificado) << "the file must not be changed";
            f.close();
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files).filter(QRegularExpression("^(?!quintara\\.db-)")),
                      QStringList({"quintara.db", "quintara.lck"}));
            Database::liberaTrava();
        }
        {
            // "Sim", at a start after a clean end (the file is small, and checked whole at every start): the database
            // is rebuilt with every row that reads, the damaged file kept aside, and opened.
            SCOPED_TRACE("Sim");
            ScriptedDialogsGuard dialogs;
            dialogs->answers.enqueue(true);
            ASSERT_TRUE(abrePastaDeDados()) << dialogs->lastMessage().toStdString();
            // The question, the rebuilding and its report.
            ASSERT_EQ(dialogs->log.size(), 3);
            EXPECT_EQ(dialogs->log[0].text, pergunta);
            EXPECT_EQ(dialogs->log[1].kind, Kind::Andamento);
            EXPECT_TRUE(dialogs->log[1].text.startsWith("Reconstruindo o banco de dados ..."));
            EXPECT_EQ(dialogs->log[2].kind, Kind::Message);
            EXPECT_TRUE(dialogs->log[2].text.startsWith("O banco de dados foi reconstruído.\n"))
                << dialogs->lastMessage().toStdString();
            EXPECT_FALSE(janelaAndamentoAberta());
            ASSERT_TRUE(Database::isOpen());
            EXPECT_EQ(testsupport::valorSql("PRAGMA integrity_check").toString(), "ok");
            const QStringList guardados = QDir(pasta).entryList({"quintara-danificado-*.db"}, QDir::Files);
            ASSERT_EQ(guardados.size(), 1);
            EXPECT_TRUE(dialogs->log[2].text.endsWith("O arquivo danificado foi guardado como \"" + pasta + "/" +
                                                        guardados.front() + "\" e pode ser apagado depois de conferidos "
                                                        "os dados."));
            QFile g(pasta + "/" + guardados.front());
            ASSERT_TRUE(g.open(QIODevice::ReadOnly));
            EXPECT_EQ(g.readAll(), danificado);
            Database::close();
        }
        Database::liberaTrava();
    }
}

// A large database opened after a clean end is checked whole in the background: damage found there is told in a
// message while the program runs, and the next start checks it whole and offers the rebuilding.
TEST(AberturaDados, DamageFoundInTheBackgroundIsToldAndOfferedAtTheNextStart)
{
    testsupport::freshDatabase();
    const QString pasta = QDir(Database::dataFolder()).absolutePath();
    ASSERT_GT(testsupport::danificaPagina("INDICE", "leaf", 20), 8);
    const testsupport::ComoBancoGrande grande;
    instalaAvisoDeDano();
    {
        ScriptedDialogsGuard dialogs;
        ASSERT_TRUE(abrePastaDeDados());
        for (int i = 0; i < 600 && dialogs->messages().isEmpty(); ++i)
            QTest::qWait(50);
        ASSERT_EQ(dialogs->log.size(), 1);
        EXPECT_EQ(dialogs->log[0].icon, MsgIcon::Warning);
        EXPECT_TRUE(dialogs->lastMessage().startsWith("Foi encontrado um dano no banco de dados \"" + pasta +
                                                      "/quintara.db\""))
            << dialogs->lastMessage().toStdString();
        Database::close();
    }
    {
        ScriptedDialogsGuard dialogs;
        dialogs->answers.enqueue(false);
        EXPECT_FALSE(abrePastaDeDados());
        ASSERT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), 1);
        EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Confirm).front().contains("Deseja reconstruí-lo agora"));
    }
}
