// The case register every module builds on, at its own level: a register of the smallest kind (the case table and
// one page of entries) shows what the base does for each of them, whatever the module.

#include "Janelas.h"
#include "TestSupport.h"

#include "calculo/RegistroBase.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quintara;
using namespace testsupport;

namespace {

const char* const kChave = "ProcessoTesteBase";

class RegistroMinimo : public RegistroBase {
public:
    explicit RegistroMinimo(const QString& tabelaParcelas = QStringLiteral("PARCELA")) : RegistroBase(config())
    {
        parcelas = criaDetalhe(tabelaParcelas, QStringLiteral("ChaveTipoData"), true);
        adicionaPagina(new QWidget, QStringLiteral("Parcelas"), parcelas);
        abreTabelas({caso(), parcelas, moeda()});
    }
    static ConfigRegistro config()
    {
        ConfigRegistro c;
        c.titulo = QStringLiteral("Registro de teste");
        c.chaveUltimo = QString::fromLatin1(kChave);
        c.botoes = ConfigRegistro::botoesPadrao({});
        return c;
    }
    Dataset* parcelas = nullptr;
};

class RegistroBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshDatabase();
        installDatasetErrorReporter();
        AppState::instance().reset();
        Settings::setUltimo(QString::fromLatin1(kChave), QString());
        ASSERT_TRUE(executaSql("INSERT INTO PROCESSO (Identificacao, Requerente) VALUES ('A-1', 'Ana'), ('B-2', 'Beto')"));
        ASSERT_TRUE(executaSql("INSERT INTO PARCELA (Identificacao, Tipo, DataInicial, Valor) VALUES "
                               "('A-1', '1', '2020-01-10', 1000000), ('A-1', '1', '2020-02-10', 2000000), "
                               "('B-2', '1', '2020-03-10', 3000000)"));
    }
    // The register shown, active and activated as the program does it.
    void abre(RegistroMinimo& r)
    {
        mostraAtiva(&r);
        r.formActivate();
        QApplication::processEvents();
    }
    void clica(RegistroMinimo& r, const char* botao)
    {
        QToolButton* b = r.barra()->button(QString::fromLatin1(botao));
        ASSERT_NE(b, nullptr) << botao;
        ASSERT_TRUE(b->isEnabled()) << botao;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }

    ScriptedDialogsGuard dialogs;
};

TEST_F(RegistroBaseTest, OpensOnTheLastCaseUsedAndRemembersTheOneSaved)
{
    Settings::setUltimo(QString::fromLatin1(kChave), QStringLiteral("B-2"));
    RegistroMinimo r;
    abre(r);
    ASSERT_TRUE(r.tabelasAbertas());
    EXPECT_EQ(r.paginas()->currentIndex(), int(RegistroBase::PaginaDados));
    EXPECT_EQ(r.identificacaoAtual(), "B-2");

    // A case typed and saved becomes the one the next opening shows.
    clica(r, "BotaoNovo");
    digita(filho<QLineEdit>(&r, QStringLiteral("EditIdentificacao")), QStringLiteral("C-3"));
    clica(r, "BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = 'C-3'"), 1);
    EXPECT_EQ(Settings::ultimo(QString::fromLatin1(kChave)), "C-3");
}

// "Excluir" on the case asks first, counting what goes with it; "Não" deletes nothing, "Sim" deletes the case and
// its entries together, and no other case's entries.
TEST_F(RegistroBaseTest, DeletingACaseTakesItsEntriesAlongAfterTheQuestion)
{
    Settings::setUltimo(QString::fromLatin1(kChave), QStringLiteral("A-1"));
    RegistroMinimo r;
    abre(r);
    ASSERT_EQ(r.identificacaoAtual(), "A-1");

    dialogs->answers.enqueue(false);
    clica(r, "BotaoExcluir");
    ASSERT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), 1);
    const QString pergunta = dialogs->texts(ScriptedDialogs::Kind::Confirm).first();
    EXPECT_TRUE(pergunta.contains(QStringLiteral("A-1"))) << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains(QStringLiteral("2"))) << pergunta.toStdString();
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO"), 2);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA"), 3);

    dialogs->answers.enqueue(true);
    clica(r, "BotaoExcluir");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = 'A-1'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'A-1'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'B-2'"), 1);
}

// A case renamed in its box takes its entries along when it is saved: none is left under the old name.
TEST_F(RegistroBaseTest, ARenamedCaseTakesItsEntriesAlong)
{
    Settings::setUltimo(QString::fromLatin1(kChave), QStringLiteral("A-1"));
    RegistroMinimo r;
    abre(r);
    ASSERT_EQ(r.identificacaoAtual(), "A-1");
    digita(filho<QLineEdit>(&r, QStringLiteral("EditIdentificacao")), QStringLiteral("A-9"));
    clica(r, "BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'A-9'"), 2);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'A-1'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao IN ('A-1', 'A-9')"), 1);
}

// A table that cannot be opened is told by its name, and the register closes itself at its first activation.
TEST_F(RegistroBaseTest, ATableThatCannotBeOpenedClosesTheRegister)
{
    RegistroMinimo r(QStringLiteral("TABELA_QUE_NAO_EXISTE"));
    EXPECT_FALSE(r.tabelasAbertas());
    bool aberto = true;
    QObject::connect(&r, &RegistroBase::ativado, [&aberto](bool a) { aberto = a; });
    r.show();
    r.formActivate();
    QApplication::processEvents();
    EXPECT_FALSE(aberto);
    EXPECT_FALSE(r.isVisible());
    ASSERT_FALSE(dialogs->messages().isEmpty());
    EXPECT_TRUE(dialogs->messages().first().contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")))
        << dialogs->messages().first().toStdString();
}

} // namespace
