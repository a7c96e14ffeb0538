/*
 * Tests the preferences window, TFormPreferencia, which edits the single PREFER row through a
 * Dataset bound to named boxes and keeps the user identification in Settings. The Preferencias
 * helper builds and shows the window with captured dialogs. It drives a box the way a user does:
 * focus it, type, then move the focus away so the box's leave step writes into the row. prefer()
 * reads the stored row straight from the database, so checks see what a save actually wrote.
 * Editing any box puts the dataset in Edit and swaps the toolbar buttons; Save writes and returns
 * to Browse, Cancel drops the edit, and a refused value leaves the field with its prior value.
 */
#include <gtest/gtest.h>
#include <QHash>

#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/TFormBancos.h"
#include "frame/TFormMenu.h"
#include "frame/TFormPreferencia.h"
#include "report/Relatorio.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace quintara;
using namespace testsupport;

namespace {

// The stored row, read with a plain query.
QVariant prefer(const QString& campo)
{
    // Uses the shared connection directly, bypassing the window's Dataset, so only committed
    // values are seen.
    QSqlQuery q(Database::connection());
    // The column name is spliced into the SQL as text; ordering by Software and taking one row
    // picks the single preferences row.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM PREFER ORDER BY Software LIMIT 1").arg(campo)));
    // Gives an invalid QVariant when the table has no row.
    return q.next() ? q.value(0) : QVariant();
}

// Member order matters: dialogs is built before the window and destroyed after it, so anything the
// window shows while closing is still captured.
struct Preferencias {
    ScriptedDialogsGuard dialogs;
    std::unique_ptr<TFormPreferencia> w;

    Preferencias()
    {
        // Banks chosen and names stored by earlier tests would otherwise reach the new window.
        AppState::instance().reset();
        w = std::make_unique<TFormPreferencia>();
        // The window must be shown and active for setFocus to take effect, which digita asserts.
        mostraAtiva(w.get());
    }
    ~Preferencias()
    {
        // Nothing asked on the way out of a test.
        if (w->tablePreferencia()->isEditing())
            w->tablePreferencia()->cancel();
    }
    // Finds a child of the window by object name; the type defaults to QLineEdit because most
    // boxes are line edits.
    template <class T = QLineEdit> T* achar(const QString& nome) { return filho<T>(w.get(), nome); }
    QToolButton* botao(const QString& nome) { return w->toolbar()->button(nome); }
    Dataset* tabela() { return w->tablePreferencia(); }
    // Types into a box as the user does: the box gets the focus, its text is selected and replaced.
    void digita(const QString& nome, const QString& texto)
    {
        QLineEdit* c = achar(nome);
        // Tab focus is the reason a keyboard user would give, and it selects the existing text so
        // typing replaces it.
        c->setFocus(Qt::TabFocusReason);
        // Fails here, naming the box, when the window is not active and the box could not take the
        // focus.
        ASSERT_EQ(QApplication::focusWidget(), c) << nome.toStdString();
        // The focus stays in the box, so its leave step has not run yet; sai or another box's
        // focus triggers it.
        testsupport::digita(c, texto, Saida::Fica);
    }
    // Leaves the box that has the focus for the first title box.
    void sai()
    {
        // Title 3 is the neutral target, or title 2 when title 3 already has the focus, since
        // refocusing the focused box would not be a leave.
        QLineEdit* neutra = achar(QStringLiteral("DBEditTitulo3"));
        if (QApplication::focusWidget() == neutra)
            neutra = achar(QStringLiteral("DBEditTitulo2"));
        neutra->setFocus(Qt::TabFocusReason);
    }
    void digitaESai(const QString& nome, const QString& texto)
    {
        digita(nome, texto);
        sai();
    }
    // Chooses a combo item by name with the keyboard.
    void escolhe(const QString& nome, const QString& item)
    {
        auto* c = achar<QComboBox>(nome);
        // The item must exist and cannot be the first one, because it is reached by pressing Down
        // from the item before it.
        const int i = c->findText(item);
        ASSERT_GT(i, 0) << item.toStdString();
        c->setFocus(Qt::TabFocusReason);
        // Starting one item above and pressing Down makes the change come from a key press, as a
        // user's choice would.
        c->setCurrentIndex(i - 1);
        QTest::keyClick(c, Qt::Key_Down);
        // Confirms that the key press landed on the named item.
        ASSERT_EQ(c->currentText(), item);
    }
};

} // namespace

class PreferenciasTest : public ::testing::Test {
protected:
    // Every test starts from the shipped database with its one preferences row.
    void SetUp() override { testsupport::freshDatabase(); }
};

TEST_F(PreferenciasTest, OpensOnTheShippedRowWithNamesForTableCodes)
{
    Preferencias p;
    ASSERT_TRUE(p.w->tabelasAbertas());
    EXPECT_EQ(p.w->windowTitle(), "Preferências");
    EXPECT_EQ(p.achar("DBEditTitulo2")->text(), "Atualização Monetária");
    // Codes stored, names shown.
    EXPECT_EQ(p.achar<QComboBox>("DBLookupTabelaDefault")->currentText(), "IPCA (IBGE)");
    EXPECT_EQ(p.achar<QComboBox>("DBLookupTabelaMinimo")->currentText(), "SALARIO MINIMO");
    EXPECT_EQ(p.achar<QComboBox>("DBLookupTabelaDefaultCondominio")->currentText(), "IPCA (IBGE)");
    EXPECT_EQ(p.achar<QComboBox>("DBLookupTableDefaultFGTS")->currentText(), "TR");
    // Rates are shown with a decimal comma: the stored 0.5 reads "0,5".
    EXPECT_EQ(p.achar("DBEditJuros")->text(), "0,5");
    // The rate-period labels show the stored change dates as soon as the row is loaded.
    EXPECT_EQ(p.achar<QLabel>("LabelJuros2")->text(), "Depois de 01/01/2003");
    EXPECT_EQ(p.achar<QLabel>("LabelJuros3")->text(), "Depois de 30/08/2024");
    // Toolbar of a browsing row.
    EXPECT_FALSE(p.botao("BotaoSalvar")->isEnabled());
    EXPECT_FALSE(p.botao("BotaoCancelar")->isEnabled());
    EXPECT_TRUE(p.botao("BotaoSair")->isEnabled());
    EXPECT_EQ(p.botao("BotaoSalvar")->text(), "&Salvar");
    // F5 saves and F10 cancels.
    EXPECT_EQ(p.botao("BotaoSalvar")->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(p.botao("BotaoCancelar")->shortcut(), QKeySequence(Qt::Key_F10));
    // Opening on a valid row shows no message at all.
    EXPECT_TRUE(p.dialogs->log.isEmpty());
}

TEST_F(PreferenciasTest, EveryKindOfBoxReachesThePreferencesRow)
{
    Preferencias p;
    // The first edit puts the row in Edit, which enables Save and Cancel and disables Sair until
    // the edit ends.
    p.digitaESai("DBEditTitulo2", "Cálculo Judicial");
    EXPECT_EQ(p.tabela()->state(), Dataset::Edit);
    EXPECT_TRUE(p.botao("BotaoSalvar")->isEnabled());
    EXPECT_TRUE(p.botao("BotaoCancelar")->isEnabled());
    EXPECT_FALSE(p.botao("BotaoSair")->isEnabled());
    p.digitaESai("DBEditTitulo3", "Vara Cível");
    p.digitaESai("DBEditCidade", "São Paulo / SP");
    // Choosing by name should store the table's code, checked after the save.
    p.escolhe("DBLookupTabelaDefault", "INPC (IBGE)");
    p.escolhe("DBLookupTabelaMinimo", "TR");
    p.escolhe("DBLookupTabelaDefaultCondominio", "IGP-M (FGV)");
    p.escolhe("DBLookupTableDefaultFGTS", "SELIC");
    p.digitaESai("DBEditJuros", "1,5");
    p.digitaESai("DBEditJuros2", "0,75");
    p.digitaESai("DBEditJuros3", "1");
    // The thousand mark cannot be typed; the value is the same as written with it.
    p.digitaESai("DBEditMulta", "12.500,75");
    // Honorários accepts a negative value, unlike the rate and fine boxes.
    p.digitaESai("DBEditHonorarios", "-10");
    p.digitaESai("DBEditHonorariosSentenca", "15,5");
    // The date box takes bare digits ddMMyyyy, and leaving it updates the next period's label at
    // once.
    p.digitaESai("MaskEditJuros1", "01072009");
    EXPECT_EQ(p.achar<QLabel>("LabelJuros2")->text(), "Depois de 01/07/2009");
    p.digitaESai("MaskEditJuros2", "31122020");
    EXPECT_EQ(p.achar<QLabel>("LabelJuros3")->text(), "Depois de 31/12/2020");
    // Each checkbox starts unchecked, so one click stores 1.
    p.achar<QCheckBox>("DBCheckBoxMesFechadoInicial")->click();
    p.achar<QCheckBox>("DBCheckBoxMesFechadoFinal")->click();
    p.achar<QCheckBox>("DBCheckBoxHonorariosComMulta")->click();
    p.digitaESai("DBEditCodAgencia", "1234");
    p.digitaESai("DBEditDigAgencia", "5");
    p.digitaESai("DBEditNroConta", "98765");
    p.digitaESai("DBEditDigConta", "0");
    p.digitaESai("DBEditCodCedente", "4321");
    p.digitaESai("DBEditDigCodCedente", "7");
    p.digitaESai("DBEditCarteira", "17");
    p.digitaESai("DBEditNomeBanco", "Banco Teste");
    p.digitaESai("DBEditJurosCondominio", "1");
    p.digitaESai("DBEditJuros2Condominio", "2");
    p.digitaESai("DBEditMultaCondominio", "2,5");
    p.digitaESai("DBEditJurosFGTS", "3");
    p.botao("BotaoSalvar")->click();
    EXPECT_EQ(p.tabela()->state(), Dataset::Browse);
    EXPECT_TRUE(p.dialogs->log.isEmpty()) << p.dialogs->lastMessage().toStdString();

    EXPECT_EQ(prefer("Titulo2").toString(), "Cálculo Judicial");
    EXPECT_EQ(prefer("Titulo3").toString(), "Vara Cível");
    EXPECT_EQ(prefer("Cidade").toString(), "São Paulo / SP");
    // The chosen names come back as codes: INPC 24, TR 2, IGP-M 6 and SELIC 14.
    EXPECT_EQ(prefer("TabelaDefault").toInt(), 24);
    EXPECT_EQ(prefer("TabelaMinimo").toInt(), 2);
    EXPECT_EQ(prefer("TabelaDefaultCondominio").toInt(), 6);
    EXPECT_EQ(prefer("TableDefaultFGTS").toInt(), 14);
    EXPECT_DOUBLE_EQ(prefer("Juros").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(prefer("Juros2").toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(prefer("Juros3").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(prefer("Multa").toDouble(), 12500.75);
    EXPECT_DOUBLE_EQ(prefer("Honorarios").toDouble(), -10.0);
    EXPECT_DOUBLE_EQ(prefer("HonorariosSentenca").toDouble(), 15.5);
    // Dates are stored as ISO text, year first.
    EXPECT_EQ(prefer("DataJuros").toString(), "2009-07-01");
    EXPECT_EQ(prefer("DataJuros2").toString(), "2020-12-31");
    EXPECT_EQ(prefer("MesFechadoInicial").toInt(), 1);
    EXPECT_EQ(prefer("MesFechadoFinal").toInt(), 1);
    EXPECT_EQ(prefer("HonorariosComMulta").toInt(), 1);
    EXPECT_EQ(prefer("CodAgencia").toInt(), 1234);
    EXPECT_EQ(prefer("DigAgencia").toInt(), 5);
    EXPECT_EQ(prefer("NroConta").toInt(), 98765);
    EXPECT_EQ(prefer("DigConta").toInt(), 0);
    EXPECT_EQ(prefer("CodCedente").toInt(), 4321);
    EXPECT_EQ(prefer("DigCodCedente").toInt(), 7);
    EXPECT_EQ(prefer("Carteira").toInt(), 17);
    EXPECT_EQ(prefer("NomeBanco").toString(), "Banco Teste");
    EXPECT_DOUBLE_EQ(prefer("JurosCondominio").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(prefer("Juros2Condominio").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(prefer("MultaCondominio").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(prefer("JurosFGTS").toDouble(), 3.0);
    // Fields without a box are left as they were.
    EXPECT_EQ(prefer("Software").toInt(), 1);
    EXPECT_EQ(prefer("TabelaDefaultPoupanca").toInt(), 15);
}

TEST_F(PreferenciasTest, MinusSignIsRefusedInRatesAndFinesOnly)
{
    // Each case names a box, the row field it writes and whether that field refuses a minus sign.
    struct Caso {
        const char* caixa;
        const char* campo;
        bool recusa;
    };
    const Caso casos[] = {
        {"DBEditJuros", "Juros", true},
        {"DBEditJuros2", "Juros2", true},
        {"DBEditJuros3", "Juros3", true},
        {"DBEditMulta", "Multa", true},
        {"DBEditHonorarios", "Honorarios", false},
        {"DBEditHonorariosSentenca", "HonorariosSentenca", false},
        {"DBEditJurosCondominio", "JurosCondominio", true},
        {"DBEditJuros2Condominio", "Juros2Condominio", true},
        {"DBEditMultaCondominio", "MultaCondominio", true},
        {"DBEditJurosFGTS", "JurosFGTS", true},
    };
    // The sign is typed into the box (never dropped) and refused, naming the box, when the box is left: the
    // field keeps its value.
    Preferencias p;
    // Each field's value is kept before its attempt, so both the refused field and the later save
    // can be compared with it.
    QHash<QString, double> antes;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        antes.insert(c.campo, p.tabela()->asFloat(c.campo));
        // Clearing the log leaves only this box's messages for the checks that follow.
        p.dialogs->log.clear();
        p.digita(c.caixa, "-2,5");
        // The minus sign reaches the box's text, so the refusal happens at the leave step and not
        // in the key filter.
        EXPECT_EQ(p.achar(c.caixa)->text(), "-2,5");
        p.sai();
        // A refused field keeps its earlier value; an accepted one takes -2.5.
        EXPECT_DOUBLE_EQ(p.tabela()->asFloat(c.campo), c.recusa ? antes[c.campo] : -2.5);
        if (c.recusa)
            EXPECT_TRUE(p.dialogs->lastMessage().endsWith(QString::fromUtf8(": o campo não aceita valores negativos !!")))
                << p.dialogs->lastMessage().toStdString();
        else
            EXPECT_TRUE(p.dialogs->log.isEmpty());
    }
    // Saving writes exactly what the leave steps left in the row, so refused fields keep their old
    // values in the database.
    p.botao("BotaoSalvar")->click();
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(prefer(c.campo).toDouble(), c.recusa ? antes[c.campo] : -2.5) << c.campo;
}

TEST_F(PreferenciasTest, TextThatIsNotANumberKeepsThePreviousValue)
{
    Preferencias p;
    // A lone minus sign where it may be typed.
    p.digitaESai("DBEditHonorarios", "-");
    EXPECT_TRUE(p.dialogs->lastMessage().startsWith(QString::fromUtf8("\"-\" não é um valor numérico válido em Honorários")))
        << p.dialogs->lastMessage().toStdString();
    // The field keeps its earlier 0, is never made null, and the box shows "0" again.
    EXPECT_TRUE(p.tabela()->value("Honorarios").isValid());
    EXPECT_DOUBLE_EQ(p.tabela()->asFloat("Honorarios"), 0.0);
    EXPECT_FALSE(p.tabela()->isNull("Honorarios"));
    EXPECT_EQ(p.achar("DBEditHonorarios")->text(), "0");

    // An emptied box.
    p.digitaESai("DBEditJuros", "");
    EXPECT_EQ(p.dialogs->lastMessage(),
              QString::fromUtf8("O campo \"Juros\" não pode ficar vazio: o valor anterior foi mantido !!"));
    EXPECT_DOUBLE_EQ(p.tabela()->asFloat("Juros"), 0.5);

    // A negative rate pasted past the key filter.
    QLineEdit* juros2 = p.achar("DBEditJuros2");
    juros2->setFocus(Qt::TabFocusReason);
    juros2->selectAll();
    juros2->insert("-3,25");
    p.sai();
    EXPECT_TRUE(p.dialogs->lastMessage().endsWith(QString::fromUtf8(": o campo não aceita valores negativos !!")))
        << p.dialogs->lastMessage().toStdString();
    EXPECT_DOUBLE_EQ(p.tabela()->asFloat("Juros2"), 1.0);

    // A pasted amount with thousand marks and letters is cleaned when the box is left.
    QLineEdit* multa = p.achar("DBEditMulta");
    multa->setFocus(Qt::TabFocusReason);
    multa->selectAll();
    multa->insert("R$ 12.500,75");
    p.sai();
    EXPECT_DOUBLE_EQ(p.tabela()->asFloat("Multa"), 12500.75);

    p.botao("BotaoSalvar")->click();
    EXPECT_DOUBLE_EQ(prefer("Honorarios").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(prefer("Juros").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(prefer("Juros2").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(prefer("Multa").toDouble(), 12500.75);
}

TEST_F(PreferenciasTest, SaveShortcutAppliesTheBoxBeingTyped)
{
    Preferencias p;
    // The value is only typed, not left, so the shortcut has to apply the focused box before
    // saving.
    p.digita("DBEditJuros3", "2,5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    // A shortcut presses its button the way a click does, after the button has shown itself down.
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.tabela()->state() == Dataset::Browse; }));
    EXPECT_EQ(p.tabela()->state(), Dataset::Browse);
    EXPECT_DOUBLE_EQ(prefer("Juros3").toDouble(), 2.5);

    // A refused number stops the save: the message first, nothing written, the edit still open.
    p.digita("DBEditHonorarios", "-");
    p.botao("BotaoSalvar")->click();
    EXPECT_TRUE(p.dialogs->lastMessage().startsWith(QString::fromUtf8("\"-\" não é um valor numérico válido em Honorários")))
        << p.dialogs->lastMessage().toStdString();
    EXPECT_EQ(p.tabela()->state(), Dataset::Edit);
    EXPECT_DOUBLE_EQ(p.tabela()->asFloat("Honorarios"), 0.0);
    // The refusal put 0 back into the field, so the second save passes and writes 0.
    p.botao("BotaoSalvar")->click();
    EXPECT_EQ(p.tabela()->state(), Dataset::Browse);
    EXPECT_DOUBLE_EQ(prefer("Honorarios").toDouble(), 0.0);
}

TEST_F(PreferenciasTest, CancelDropsTheEdit)
{
    Preferencias p;
    p.digitaESai("DBEditTitulo2", "Outro título");
    // The user name lives in Settings rather than the row, yet Cancel discards it too.
    p.digitaESai("EditUsuarioNome", "Nome Provisório");
    p.botao("BotaoCancelar")->click();
    EXPECT_EQ(p.tabela()->state(), Dataset::Browse);
    EXPECT_EQ(p.achar("DBEditTitulo2")->text(), "Atualização Monetária");
    EXPECT_EQ(p.achar("EditUsuarioNome")->text(), "");
    // Neither the row nor the settings were written.
    EXPECT_EQ(prefer("Titulo2").toString(), "Atualização Monetária");
    EXPECT_EQ(Settings::dadosUsuario().nome, "");
    EXPECT_TRUE(p.botao("BotaoSair")->isEnabled());
}

TEST_F(PreferenciasTest, LeavingCarteiraStoresThePortfolioOnly)
{
    Preferencias p;
    // 2,5 is applied first; then 9 is typed over it without an explicit leave.
    p.digitaESai("DBEditHonorariosSentenca", "2,5");
    p.digita("DBEditHonorariosSentenca", "9");   // typed over but not yet left
    p.digitaESai("DBEditCarteira", "18");
    // Leaving Carteira writes the new value into the row at once, before any save.
    EXPECT_EQ(p.tabela()->asInt("Carteira"), 18);
    p.digitaESai("DBEditCarteira", "19");
    EXPECT_EQ(p.tabela()->asInt("Carteira"), 19);
    p.botao("BotaoSalvar")->click();
    EXPECT_EQ(prefer("Carteira").toInt(), 19);
    // The 9 typed over the earlier 2,5 is what the save stores, so it is not lost when another box
    // takes the focus.
    EXPECT_DOUBLE_EQ(prefer("HonorariosSentenca").toDouble(), 9.0);
    // Whole numbers only in the account boxes.
    p.digitaESai("DBEditCarteira", "2,5x");
    EXPECT_EQ(p.achar("DBEditCarteira")->text(), "19");
    EXPECT_EQ(p.tabela()->asInt("Carteira"), 19);
    EXPECT_TRUE(p.dialogs->lastMessage().startsWith(QString::fromUtf8("\"2,5x\" não é um valor numérico válido")))
        << p.dialogs->lastMessage().toStdString();
}

TEST_F(PreferenciasTest, HiddenTwinsFollowTheCondominiumFields)
{
    Preferencias p;
    // These hidden boxes mirror the condominium rate and fine: they start from the shipped 0,5 and
    // 2, and follow later edits.
    QLineEdit* juros = p.achar("DBEditJurosCondominioFGTS");
    QLineEdit* multa = p.achar("DBEditMultaCondominioFGTS");
    EXPECT_TRUE(juros->isHidden());
    EXPECT_TRUE(multa->isHidden());
    EXPECT_TRUE(p.achar<QLabel>("LabelJurosCondominioFGTS")->isHidden());
    EXPECT_EQ(juros->text(), "0,5");
    EXPECT_EQ(multa->text(), "2");
    p.digitaESai("DBEditMultaCondominio", "3,5");
    EXPECT_EQ(multa->text(), "3,5");
}

TEST_F(PreferenciasTest, ChoosesABankByDoubleClick)
{
    Preferencias p;
    bool vista = false;
    // The callback runs on the bank picker while it is shown modally, before the button's click
    // returns.
    quandoModal<TFormBancos>([&](TFormBancos* picker) {
        vista = true;
        EXPECT_EQ(picker->windowTitle(), "FormBancos");
        EXPECT_FALSE(picker->escolheu());
        DbGrid* grade = picker->grade();
        ASSERT_EQ(grade->objectName(), "DBGrid1");
        Dataset* banco = picker->tabelaBanco();
        ASSERT_TRUE(banco->isOpen());
        // The shipped bank table has 511 rows.
        EXPECT_EQ(banco->recordCount(), 511);
        int linha = -1;
        // Finds the row whose code is 7; linha stays -1 if it is missing, which the next assertion
        // catches.
        for (int i = 0; i < banco->recordCount(); ++i)
            if (banco->valueAt(i, "Identificacao").toInt() == 7)
                linha = i;
        ASSERT_GE(linha, 0);
        const QModelIndex idx = grade->model()->index(linha, 1);
        grade->scrollTo(idx);
        // A single click selects the row and the double click chooses it; the picker is rejected
        // only if the double click left it open.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(idx).center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(idx).center());
        if (picker->isVisible())
            picker->reject();
    });
    p.achar<QToolButton>("SpeedButtonBanco")->click();
    ASSERT_TRUE(vista);
    // The choice reaches AppState and the row, and putting the code into the row starts an edit.
    EXPECT_EQ(AppState::instance().CodBancoEscolhido, 7);
    EXPECT_EQ(AppState::instance().NomeBancoEscolhido, "BANCO NACIONAL DE DESENVOLVIMENTO ECONOMICO E SOCIAL");
    EXPECT_EQ(p.tabela()->state(), Dataset::Edit);
    EXPECT_EQ(p.tabela()->asInt("CodBanco"), 7);
    // The row keeps the part of the name that fits its field.
    EXPECT_EQ(p.achar("DBEditNomeBanco")->text(), "BANCO NACIONAL DE DESENVOLVIME");
    EXPECT_TRUE(p.dialogs->log.isEmpty()) << p.dialogs->lastMessage().toStdString();

    // Closing with the bank chosen asks first; No leaves the row as it was.
    p.dialogs->answers.enqueue(false);
    p.w->close();
    EXPECT_EQ(p.dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{"Deseja Alterar Registro ?"});
    EXPECT_FALSE(p.w->isVisible());
    EXPECT_EQ(prefer("CodBanco").toInt(), 0);
}

TEST_F(PreferenciasTest, ClosingAfterABankChoiceSavesOnYes)
{
    Preferencias p;
    quandoModal<TFormBancos>([](TFormBancos* picker) {
        DbGrid* grade = picker->grade();
        int linha = -1;
        for (int i = 0; i < picker->tabelaBanco()->recordCount(); ++i)
            if (picker->tabelaBanco()->valueAt(i, "Identificacao").toInt() == 237)
                linha = i;
        // Unlike the previous test, the double click lands on the first column, which chooses as
        // well.
        const QModelIndex idx = grade->model()->index(linha, 0);
        grade->scrollTo(idx);
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(idx).center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(idx).center());
        if (picker->isVisible())
            picker->reject();
    });
    p.achar<QToolButton>("SpeedButtonBanco")->click();
    EXPECT_FALSE(p.botao("BotaoSair")->isEnabled());
    // With Yes queued, closing saves the chosen bank's code and name before the window goes.
    p.dialogs->answers.enqueue(true);
    p.w->close();
    EXPECT_EQ(p.dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{"Deseja Alterar Registro ?"});
    EXPECT_EQ(prefer("CodBanco").toInt(), 237);
    EXPECT_EQ(prefer("NomeBanco").toString(), "Banco Bradesco S.A.");
}

TEST_F(PreferenciasTest, PickerClosedWithoutChoosingChangesNothing)
{
    Preferencias p;
    // A bank chosen earlier in the run (for instance for a bank slip).
    AppState::instance().CodBancoEscolhido = 1;
    AppState::instance().NomeBancoEscolhido = "Banco do Brasil S.A.";
    bool vista = false;
    quandoModal<TFormBancos>([&](TFormBancos* picker) {
        vista = true;
        EXPECT_FALSE(picker->escolheu());
        picker->close();
    });
    p.achar<QToolButton>("SpeedButtonBanco")->click();
    ASSERT_TRUE(vista);
    // Nothing was chosen, so the row stays in Browse and its bank fields stay empty.
    EXPECT_EQ(p.tabela()->state(), Dataset::Browse);
    EXPECT_EQ(p.tabela()->asInt("CodBanco"), 0);
    EXPECT_EQ(p.achar("DBEditNomeBanco")->text(), "");
    // The earlier choice stays for its own caller.
    EXPECT_EQ(AppState::instance().CodBancoEscolhido, 1);
    EXPECT_TRUE(p.botao("BotaoSair")->isEnabled());
    p.w->close();
    EXPECT_TRUE(p.dialogs->log.isEmpty());
}

TEST_F(PreferenciasTest, UserIdentificationIsSavedWithTheRow)
{
    Preferencias p;
    // The user boxes are not row fields, but editing them still puts the row in Edit and disables
    // Sair.
    p.digitaESai("EditUsuarioNome", "Escritório Silva & Souza");
    EXPECT_EQ(p.tabela()->state(), Dataset::Edit);
    EXPECT_FALSE(p.botao("BotaoSair")->isEnabled());
    p.digitaESai("EditUsuarioEndereco", "Rua Direita, 100");
    p.digitaESai("EditUsuarioBairro", "Sé");
    p.digitaESai("EditUsuarioCidade", "São Paulo");
    // The state abbreviation is turned to upper case when the box is left.
    p.digitaESai("EditUsuarioEstado", "sp");
    EXPECT_EQ(p.achar("EditUsuarioEstado")->text(), "SP");
    p.digitaESai("EditUsuarioCEP", "01002000");
    p.digitaESai("EditUsuarioEmail", "contato@silvasouza.adv.br");
    p.botao("BotaoSalvar")->click();
    EXPECT_EQ(p.tabela()->state(), Dataset::Browse);
    const DadosUsuario d = Settings::dadosUsuario();
    EXPECT_EQ(d.nome, "Escritório Silva & Souza");
    EXPECT_EQ(d.endereco, "Rua Direita, 100");
    EXPECT_EQ(d.bairro, "Sé");
    EXPECT_EQ(d.cidade, "São Paulo");
    EXPECT_EQ(d.estado, "SP");
    // The eight CEP digits are stored and shown with the hyphen after the fifth.
    EXPECT_EQ(d.cep, "01002-000");
    EXPECT_EQ(d.email, "contato@silvasouza.adv.br");
    EXPECT_EQ(p.achar("EditUsuarioCEP")->text(), "01002-000");
    // Saving also refreshes the program-wide company name and user data.
    EXPECT_EQ(AppState::instance().NomeEmpresa, "Escritório Silva & Souza");
    EXPECT_EQ(AppState::instance().dadosUsuario.cidade, "São Paulo");

    // A new window shows what was kept.
    p.w->close();
    // A second window reads the identification back from Settings.
    Preferencias outra;
    EXPECT_EQ(outra.achar("EditUsuarioNome")->text(), "Escritório Silva & Souza");
    EXPECT_EQ(outra.achar("EditUsuarioEmail")->text(), "contato@silvasouza.adv.br");
}

// The settings file cannot be written (a folder stands in its place, which stops root too): the save says the
// identification will not be kept, instead of letting the old one come back silently at the next start.
TEST_F(PreferenciasTest, UserIdentificationThatCannotBeWrittenIsSaidSo)
{
    // Settings is pointed at a new folder where a directory sits in the INI file's place, so
    // writing the file fails.
    const QString pasta = testsupport::newFolder("ini-protegido");
    Settings::setFolder(pasta);
    QDir().mkpath(pasta + "/QUINTARA.INI/x");
    installDatasetErrorReporter();
    Preferencias p;
    p.digitaESai("EditUsuarioNome", "Escritório Novo");
    p.botao("BotaoSalvar")->click();
    // The row is still saved; only the identification part fails, with exactly one message naming
    // the file.
    EXPECT_EQ(p.tabela()->state(), Dataset::Browse);
    ASSERT_EQ(p.dialogs->messages().size(), 1);
    EXPECT_TRUE(p.dialogs->lastMessage().startsWith("Não foi possível gravar o arquivo de configuração \"" + pasta +
                                                     "/QUINTARA.INI\""))
        << p.dialogs->lastMessage().toStdString();
    EXPECT_TRUE(p.dialogs->lastMessage().contains("A identificação do usuário vale só até o Quintara ser fechado"));
}

TEST_F(PreferenciasTest, InvalidUserDataIsRefusedAndNothingIsLost)
{
    struct Caso {
        const char* caixa;
        const char* texto;
        const char* mensagem;
    };
    // Each case is a malformed identification value and the exact message its save must give.
    const Caso casos[] = {
        {"EditUsuarioCEP", "123", "CEP inválido: informe os oito dígitos (99999-999)."},
        {"EditUsuarioEstado", "S", "Estado inválido: informe a sigla de duas letras (por exemplo SP)."},
        {"EditUsuarioEmail", "contato arroba", "E-mail inválido: informe um endereço como nome@provedor.com.br."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        // A fresh window per case, so one case's refused save cannot carry into the next.
        Preferencias p;
        p.digitaESai("DBEditTitulo2", "Título novo");
        p.digitaESai("EditUsuarioNome", "Fulano");
        p.digitaESai(c.caixa, c.texto);
        p.botao("BotaoSalvar")->click();
        EXPECT_EQ(p.dialogs->lastMessage(), c.mensagem);
        EXPECT_EQ(p.tabela()->state(), Dataset::Edit);
        EXPECT_EQ(p.achar(c.caixa)->text(), c.texto);
        // Neither the row title nor the user name was written, so the identification is validated
        // before anything is stored.
        EXPECT_EQ(prefer("Titulo2").toString(), "Atualização Monetária");
        EXPECT_EQ(Settings::dadosUsuario().nome, "");
        // Closing and answering Yes does not close over a refused save.
        p.dialogs->answers.enqueue(true);
        p.w->close();
        EXPECT_TRUE(p.w->isVisible());
    }
}

TEST_F(PreferenciasTest, MissingRowIsMadeAgainOnTheFirstEdit)
{
    // With the row deleted, the window still opens, and the first edit starts an insert instead of
    // an edit.
    executaSql("DELETE FROM PREFER");
    Preferencias p;
    ASSERT_TRUE(p.w->tabelasAbertas());
    p.digitaESai("DBEditTitulo2", "Novo");
    EXPECT_EQ(p.tabela()->state(), Dataset::Insert);
    p.botao("BotaoSalvar")->click();
    // The new row gets Software 1 along with the typed title.
    EXPECT_EQ(prefer("Software").toInt(), 1);
    EXPECT_EQ(prefer("Titulo2").toString(), "Novo");
}

TEST_F(PreferenciasTest, TableThatCannotBeOpenedClosesTheWindow)
{
    // Without the bank table, opening fails with a message naming the table, and the preferences
    // dataset is left closed.
    executaSql("DROP TABLE BANCO");
    ScriptedDialogsGuard dialogs;
    {
        TFormPreferencia w;
        EXPECT_FALSE(w.tabelasAbertas());
        EXPECT_FALSE(w.tablePreferencia()->isOpen());
    }
    EXPECT_EQ(dialogs->messages(), QStringList{"Não Foi Possível abrir a tabela \"BANCO\""});
    // The menu's runner does not show the window.
    bool mostrou = false;
    // If the runner showed the window modally, this callback would record it and reject the
    // dialog.
    quandoModal<TFormPreferencia>([&](TFormPreferencia* w) {
        mostrou = true;
        w->reject();
    }, 5);
    TFormPreferencia::executa();
    // The wait gives a shown dialog time to reach the callback before the test concludes that none
    // appeared.
    QTest::qWait(50);
    EXPECT_FALSE(mostrou);
}

TEST_F(PreferenciasTest, NewUserNameReachesTheMainWindowStatusBar)
{
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    // The real modules are registered so that the Preferências item is enabled in the menu.
    registerModules();
    const QString pasta = testsupport::pastaComSkin();
    TFormMenu menu(pasta);
    ASSERT_TRUE(menu.criadoComSucesso());
    menu.formActivate();
    EXPECT_EQ(menu.labelUsuario()->text(), "");
    ASSERT_TRUE(menu.item("Preferências")->isEnabled());

    bool vista = false;
    quandoModal<TFormPreferencia>([&](TFormPreferencia* w) {
        vista = true;
        auto* nome = w->findChild<QLineEdit*>("EditUsuarioNome");
        ASSERT_NE(nome, nullptr);
        // The name is typed into the live modal window, then saved, and Sair ends the modal run.
        teclas(nome, "Advocacia Pereira");
        w->toolbar()->button("BotaoSalvar")->click();
        w->toolbar()->button("BotaoSair")->click();
    });
    menu.item("Preferências")->click();
    ASSERT_TRUE(vista);
    // After the modal returns, the menu's status label shows the new name.
    EXPECT_EQ(menu.labelUsuario()->text(), "Advocacia Pereira");
    EXPECT_EQ(AppState::instance().NomeEmpresa, "Advocacia Pereira");
    EXPECT_EQ(AppState::instance().dadosUsuario.nome, "Advocacia Pereira");
    EXPECT_TRUE(dialogs->log.isEmpty()) << dialogs->lastMessage().toStdString();
}

TEST_F(PreferenciasTest, EnterDownAndUpWalkTheTitleRateAndFeeBoxes)
{
    Preferencias p;
    QLineEdit* titulo2 = p.achar("DBEditTitulo2");
    titulo2->setFocus(Qt::TabFocusReason);
    // Enter moves to the next title box, and Down and Up walk the same sequence.
    QTest::keyClick(titulo2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "DBEditTitulo3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "DBEditCidade");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "DBEditTitulo3");

    // Leaving a number box with Enter runs its step.
    p.digita("DBEditMulta", "7,25");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "DBEditHonorarios");
    EXPECT_DOUBLE_EQ(p.tabela()->asFloat("Multa"), 7.25);
    EXPECT_EQ(p.achar("DBEditMulta")->text(), "7,25");
}

TEST_F(PreferenciasTest, NewUserNameReachesAReportHeaderAndThePdfAuthor)
{
    {
        Preferencias p;
        p.digitaESai("EditUsuarioNome", "Contabilidade Ramos Ltda");
        p.botao("BotaoSalvar")->click();
        ASSERT_EQ(p.tabela()->state(), Dataset::Browse);
    }
    // A report header as the report windows fill it: the company line from the program-wide user data.
    Relatorio r;
    r.nome = "Resumo";
    r.titulo.altura = 20;
    r.titulo.texto("QRempresa", {0, 2, 0, 0}, {}, Fontes::arial(14), Qt::AlignHCenter);
    r.adicionaTexto("Corpo");
    // preenche gives false when the report has no text of that name.
    ASSERT_TRUE(r.preenche("QRempresa", AppState::instance().NomeEmpresa));
    r.preenche("Corpo", "Linha do demonstrativo");
    const QString pdf = testsupport::newFolder("relatorio") + "/resumo.pdf";
    // The PDF author metadata is built from the saved user name.
    const OpcoesPdf opcoes = OpcoesPdf::elaboradoPor(AppState::instance().dadosUsuario.nome);
    QString erro;
    ASSERT_TRUE(SaidaRelatorio::gravaPdf(r, pdf, opcoes.metadados, &erro)) << erro.toStdString();
    // The first non-empty line of the extracted text is the header's company line.
    const QStringList linhas = testsupport::pdfText(pdf).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_EQ(linhas.first().trimmed(), "Contabilidade Ramos Ltda");
    // pdfinfo, run as an external tool, must list the saved name as the Author.
    EXPECT_TRUE(testsupport::run("pdfinfo", {pdf}).contains(QRegularExpression("Author:\\s+Contabilidade Ramos Ltda")));
}
