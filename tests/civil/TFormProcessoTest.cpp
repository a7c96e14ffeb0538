// Window tests of the civil case register: real widgets found by their object names.
#include <gtest/gtest.h>

#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "calculo/PaginasRegistro.h"
#include "civil/TFormProcesso.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/MenuRegistry.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace quintara;
using namespace testsupport;


namespace {

using Kind = ScriptedDialogs::Kind;

// The program's registration also plugs the generators, the duplication and the listing into the register;
// the tests here look at the register on its own.
void registraModulosSemJanelas()
{
    // Registers every module first, then defines each of the four plug-in windows as an empty
    // function. With none defined, the Imprimir, Pensão and Duplicar buttons and the Gerar
    // Parcelas button stay disabled, as LayoutCaptionsAndObjectNames checks.
    registerModules();
    for (auto j : {TFormProcesso::Janela::Imprimir, TFormProcesso::Janela::Pensao, TFormProcesso::Janela::Duplicar,
                   TFormProcesso::Janela::GerarParcelas})
        TFormProcesso::defineJanela(j, {});
}

// Seeds a case row straight into PROCESSO, with no window involved. Registro runs this inside its
// `antes` callback, before the register opens, so its tables see the row. A failed ASSERT here
// returns only from this helper; the calling test carries on.
void gravaCaso(const QString& id, const QString& requerente, const QString& requerido)
{
    QSqlQuery q(Database::connection());
    q.prepare("INSERT INTO PROCESSO (Identificacao, Requerente, Requerido) VALUES (?,?,?)");
    q.addBindValue(id);
    q.addBindValue(requerente);
    q.addBindValue(requerido);
    ASSERT_TRUE(q.exec());
}

// valor4 is the stored integer, ten thousand units per currency unit. For example, 1000000 appears
// in the grid as "100,00", and a typed "1500,5" is stored as 15005000. Correcao is always written
// as 'S'.
void gravaParcela(const QString& id, int numero, const char* tipo, const QDate& data, qint64 valor4, const char* juros,
                  const QDate& dataJuros, const char* historico)
{
    QSqlQuery q(Database::connection());
    q.prepare("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico) "
              "VALUES (?,?,?,?,?,?,?,'S',?)");
    q.addBindValue(id);
    q.addBindValue(numero);
    q.addBindValue(QString::fromLatin1(tipo));
    // Dates are stored as ISO text, so the tests' SQL compares them as strings, such as DataJuros
    // = '2017-06-01'.
    q.addBindValue(data.toString(Qt::ISODate));
    q.addBindValue(valor4);
    q.addBindValue(QString::fromLatin1(juros));
    q.addBindValue(dataJuros.toString(Qt::ISODate));
    // The history is converted from UTF-8 so that accented texts such as "Dedução antiga" survive.
    // Kind and interest flags are plain one-letter codes and go through Latin-1.
    q.addBindValue(QString::fromUtf8(historico));
    ASSERT_TRUE(q.exec());
}

// One register window on a fresh data folder, activated as the menu would.
struct Registro {
    // Replaces the program's message boxes with scripted ones. Tests queue answers in `answers`
    // and read back the texts shown. The destructor body deletes the window while this guard is
    // still alive, so any prompt raised during teardown still meets the script.
    ScriptedDialogsGuard dialogs;
    TFormProcesso* w = nullptr;

    // With fresco false, the database is left as is, so a test can seed rows or settings
    // beforehand and reopen over the same data. `antes` runs after AppState is reset but before
    // the window is built, so its rows are there when the window's tables open.
    explicit Registro(bool fresco = true, const std::function<void()>& antes = {})
    {
        if (fresco)
            testsupport::freshDatabase();
        installDatasetErrorReporter();
        // Clears the shared window-open flags, such as JanelaProcessoAberta, that an earlier test
        // may have left set.
        AppState::instance().reset();
        if (antes)
            antes();
        w = new TFormProcesso;
        // Shows and activates the window as the menu would. The first activation is what moves the
        // notebook to "Dados Processuais" and positions the tables.
        mostraAtiva(w);
        // Lets the queued work from showing and activating run before the test starts inspecting
        // widgets.
        QApplication::processEvents();
    }
    ~Registro() { delete w; }

    // Looks up a child of the register by object name and casts it to T. Every widget lookup in
    // these tests goes through this, so renaming an object breaks the tests that use it.
    template <class T = QWidget> T* x(const char* nome) const { return filho<T>(w, nome); }
    QToolButton* botao(const char* nome) const { return x<QToolButton>(nome); }
    void clica(const char* nome) const { testsupport::clica(w, nome); }
    // Switches pages directly, as a tab click would. The indices follow the tab order: 0 search, 1
    // case data, 2 Parcelas, 3 Expurgos. Any confirmation tied to leaving the case page fires
    // here.
    void pagina(int i) const { w->paginas()->setCurrentIndex(i); }
    void foco(QWidget* c) const
    {
        // The ASSERT checks that the focus really arrived, so a hidden or disabled target fails at
        // once. Processing events afterwards lets focus-out handlers run, such as the value check
        // and the interest-date copy.
        c->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), c);
        QApplication::processEvents();
    }
    // Types into a box as the user does: focus, everything selected, keys.
    void digita(const char* nome, const QString& texto) const
    {
        // The focus is left in the box after typing. Work the window does only when a box is left
        // needs a following sai() or another focus move.
        auto* c = x<QLineEdit>(nome);
        foco(c);
        testsupport::digita(c, texto, Saida::Fica);
    }
    // Types only the digits; for example, 20 Feb 2015 goes in as "20022015".
    void digitaData(const char* nome, const QDate& d) const { digita(nome, d.toString("ddMMyyyy")); }
    Dataset* parcela() const { return w->Tableparcela(); }
    Dataset* caso() const { return w->TableProcesso(); }
    // Moves the focus somewhere neutral of the same page (the value box leaves, the date box leaves...).
    void sai() const { foco(x<QLineEdit>("EditHistorico")); }
};

// Gathers the enabled toolbar buttons, always in this fixed order. Comparisons against kNavegacao
// and kEdicao are exact list equalities, so those constants must list their names in the same
// relative order as this array.
QStringList botoesHabilitados(const Registro& r)
{
    QStringList out;
    for (const char* n : {"BotaoNovo", "BotaoSalvar", "BotaoExcluir", "BotaoCancelar", "BotaoImprimir", "BotaoAnterior",
                          "BotaoProximo", "BotaoPrimeiro", "BotaoUltimo", "BotaoPensao", "BotaoSair", "BotaoDuplicar"})
        if (r.botao(n)->isEnabled())
            out << QString::fromLatin1(n);
    return out;
}

// The browsing set of buttons when no plug-in windows are defined, which is why Imprimir, Pensão
// and Duplicar are absent.
const QStringList kNavegacao = {"BotaoNovo", "BotaoExcluir", "BotaoAnterior", "BotaoProximo", "BotaoPrimeiro",
                                "BotaoUltimo", "BotaoSair"};
// While a row of the active page's table is being inserted or edited, only saving and cancelling
// are offered.
const QStringList kEdicao = {"BotaoSalvar", "BotaoCancelar"};

} // namespace

TEST(TFormProcesso, LayoutCaptionsAndObjectNames)
{
    Registro r;
    EXPECT_EQ(r.w->windowTitle(), "Cadastro de Processos");
    // Every button is inside the window (that the window fits a laptop's screen is JanelasNaTela's).
    for (QToolButton* b : r.w->findChildren<QToolButton*>())
        if (b->objectName().startsWith("Botao"))
            EXPECT_LE(b->mapTo(r.w, QPoint(b->width(), 0)).x(), r.w->width()) << b->objectName().toStdString();
    QTabWidget* tabs = r.x<QTabWidget>("TabbedNotebookProcessos");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Localizar Processo");
    EXPECT_EQ(tabs->tabText(1), "Dados Processuais");
    EXPECT_EQ(tabs->tabText(2), "Parcelas");
    EXPECT_EQ(tabs->tabText(3), "Expurgos de Inflação");
    // The first activation shows the case data.
    EXPECT_EQ(tabs->currentIndex(), 1);

    // Captions run parallel to `nomes` by index. The '&' marks the mnemonic letter, so it is part
    // of the expected text.
    const QStringList captions = {"&Novo", "&Salvar", "&Excluir", "Cancelar", "Imprimir", "Anterior", "Próximo",
                                  "Primeiro", "Último", "Pensão", "Sair", "Duplicar"};
    const QStringList nomes = {"BotaoNovo", "BotaoSalvar", "BotaoExcluir", "BotaoCancelar", "BotaoImprimir",
                               "BotaoAnterior", "BotaoProximo", "BotaoPrimeiro", "BotaoUltimo", "BotaoPensao",
                               "BotaoSair", "BotaoDuplicar"};
    for (int i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(r.botao(nomes[i].toLatin1())->text(), captions[i]);
    EXPECT_EQ(r.botao("BotaoPensao")->toolTip(), "Criar parcelas de pensão alimentícia para o processo em destaque");
    EXPECT_EQ(r.botao("BotaoDuplicar")->toolTip(), "Duplicar processo em destaque");
    EXPECT_EQ(r.botao("BotaoProximo")->toolTip(), "Próximo");
    EXPECT_EQ(r.botao("BotaoNovo")->toolTip(), "Novo");

    EXPECT_EQ(r.x<QPushButton>("BotaoBuscaChave")->text(), "Identificação");
    EXPECT_EQ(r.x<QPushButton>("BotaoBuscaChave")->toolTip(), "Procura pela idenficação");
    EXPECT_EQ(r.x<QPushButton>("BotaoBuscaRequerente")->toolTip(), "Procura pelo nome do requerente");
    EXPECT_EQ(r.x<QPushButton>("BotaoBuscaRequerido")->toolTip(), "Procura pelo nome do requerido");
    // Line edits are checked with their exact type; the remaining widgets below are only required
    // to exist under their names.
    for (const char* n : {"EditIdentificacao", "EditSecretaria", "EditRequerente", "EditRequerido", "EditAdvRequerente",
                          "EditAdvRequerido", "EditTipoDeAcao", "EditProcura", "EditDataInicial", "EditValor",
                          "EditHistorico", "EditDataJuros", "EditDataExpurgos", "EditValorExpourgos"})
        EXPECT_NE(r.w->findChild<QLineEdit*>(n), nullptr) << n;
    for (const char* n : {"CheckBoxJuros", "CheckBoxCorrecao", "SelicCheckBox", "GroupBoxJuros", "LabelMoeda",
                          "LabelMoedaExpurgos", "Memo1", "RadioGroupTipo", "ComboBoxNomeJuro", "BtnGerarParcelas",
                          "GridProcessos", "GridParcelas", "GridExpurgos", "LabelIdentificacao"})
        EXPECT_NE(r.w->findChild<QWidget*>(n), nullptr) << n;

    auto* radio = r.x<DbRadioGroup>("RadioGroupTipo");
    EXPECT_EQ(radio->title(), " Tipo da parcela ");
    // The three buttons in order map to the kind codes "1", "2" and "3" that
    // CustasRuleAndInterestGroup reads from the Tipo field.
    ASSERT_EQ(radio->buttons().size(), 3);
    EXPECT_EQ(radio->buttons()[0]->text(), "Principal");
    EXPECT_EQ(radio->buttons()[1]->text(), "Custas");
    EXPECT_EQ(radio->buttons()[2]->text(), "Deduções");
    EXPECT_EQ(r.x<QCheckBox>("CheckBoxJuros")->text(), "Calcular Juros");
    EXPECT_EQ(r.x<QCheckBox>("CheckBoxCorrecao")->text(), "Calcular Correção");
    EXPECT_EQ(r.x<QCheckBox>("SelicCheckBox")->text(), "Utilizar a Taxa Selic nos Juros");
    EXPECT_EQ(r.x<QGroupBox>("GroupBoxJuros")->title(), "Configuração dos Juros");
    EXPECT_EQ(r.x<QLabel>("LabelMoeda")->text(), "Valor");
    EXPECT_EQ(r.x<QLabel>("LabelMoedaExpurgos")->text(), "Valor");
    EXPECT_EQ(r.x<QLabel>("LabelIdentificacao")->font().pixelSize(), 20);
    auto* combo = r.x<QComboBox>("ComboBoxNomeJuro");
    EXPECT_TRUE(combo->isEditable());
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens << combo->itemText(i);
    EXPECT_EQ(itens, QStringList({"Legais", "Compensatórios", "Remuneratórios", "Moratórios"}));

    // The read-only memo shows the shared text of PaginaExpurgos line for line. The next check
    // pins one of those lines, so a change to the shared text fails here as well.
    EXPECT_EQ(r.x<QPlainTextEdit>("Memo1")->toPlainText().split('\n'), PaginaExpurgos::textoExpurgos());
    EXPECT_EQ(PaginaExpurgos::textoExpurgos().value(6), "01/1989 = 42,72%       07/1990 = 12,92%      ");
    EXPECT_TRUE(r.x<QPlainTextEdit>("Memo1")->isReadOnly());

    // The windows of other units are not plugged in here: their buttons stay disabled.
    EXPECT_FALSE(r.botao("BotaoImprimir")->isEnabled());
    EXPECT_FALSE(r.botao("BotaoPensao")->isEnabled());
    EXPECT_FALSE(r.botao("BotaoDuplicar")->isEnabled());
    EXPECT_FALSE(r.x<QPushButton>("BtnGerarParcelas")->isEnabled());
    // The register found among the open windows is the one this Registro built.
    EXPECT_EQ(testsupport::janelaAberta<TFormProcesso>(), r.w);
}

TEST(TFormProcesso, MenuItemOpensTheRegisterOnceUnderItsFlag)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    registraModulosSemJanelas();
    // Finds the menu entry the program uses to open the register, along with its window flag and
    // position.
    const MenuRegistry::ChildEntry* e = MenuRegistry::child("Processos");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flag, JanelaFlag::Processo);
    EXPECT_EQ(e->top, 0);
    EXPECT_EQ(e->left, 195);
    // Opens the register as the menu would. The arguments are top then left, while the resulting
    // position is (left, top), which gives (195, 0).
    QWidget* w = abreJanelaFilha(e->flag, e->create, e->top, e->left);
    ASSERT_NE(qobject_cast<TFormProcesso*>(w), nullptr);
    EXPECT_TRUE(AppState::instance().JanelaProcessoAberta);
    EXPECT_EQ(w->pos(), QPoint(195, 0));
    // While the flag is set, a second request returns nothing, so the register opens only once.
    EXPECT_EQ(abreJanelaFilha(e->flag, e->create, e->top, e->left), nullptr);
    QPointer<QWidget> guard(w);
    w->close();
    // Closing schedules the window for deferred deletion. Flushing DeferredDelete events destroys
    // it now, which lets the guard and flag checks see the final state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(AppState::instance().JanelaProcessoAberta);
}

TEST(TFormProcesso, CreatesACaseAndToolbarFollowsTheActivePageTable)
{
    Registro r;
    // Even with an empty database, the register opens browsing, with the navigation buttons
    // enabled.
    EXPECT_EQ(botoesHabilitados(r), kNavegacao);
    r.clica("BotaoNovo");
    EXPECT_EQ(r.caso()->state(), Dataset::Insert);
    // Starting a new case puts the cursor in the identification box.
    EXPECT_EQ(QApplication::focusWidget(), r.x<QWidget>("EditIdentificacao"));
    EXPECT_EQ(botoesHabilitados(r), kEdicao);
    r.digita("EditIdentificacao", "0001234-56.2020");
    r.digita("EditRequerente", "José Araújo");
    r.digita("EditRequerido", "Banco Ômega S/A");
    r.digita("EditTipoDeAcao", "Cobrança");
    r.clica("BotaoSalvar");
    EXPECT_EQ(r.caso()->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = ? AND Requerente = ?",
                       {"0001234-56.2020", QString("José Araújo")}),
              1);
    // Every post of a case remembers it at once.
    EXPECT_EQ(Settings::ultimo(Settings::Processo), "0001234-56.2020");
    // The heading label shows the identifier of the case just posted.
    EXPECT_EQ(r.x<QLabel>("LabelIdentificacao")->text(), "0001234-56.2020");
    EXPECT_EQ(botoesHabilitados(r), kNavegacao);

    // An entry being inserted on "Parcelas" drives the toolbar there; the case page shows the case's state.
    r.pagina(2);
    r.clica("BotaoNovo");
    EXPECT_EQ(botoesHabilitados(r), kEdicao);
    r.pagina(3);
    // The entry on page 2 is still being inserted, but page 3's purge table is browsing, and the
    // toolbar follows the active page's table.
    EXPECT_EQ(botoesHabilitados(r), kNavegacao);   // the purges browse
    r.clica("BotaoNovo");
    EXPECT_EQ(r.w->TableExpurgos()->state(), Dataset::Insert);
    r.clica("BotaoCancelar");
    r.pagina(2);
    EXPECT_EQ(botoesHabilitados(r), kEdicao);
    // Cancelling on page 2 drops the pending entry, and the toolbar returns to browsing.
    r.clica("BotaoCancelar");
    EXPECT_EQ(botoesHabilitados(r), kNavegacao);
    // On the search page the table buttons do nothing.
    r.pagina(0);
    r.clica("BotaoNovo");
    EXPECT_EQ(r.caso()->state(), Dataset::Browse);
    EXPECT_EQ(r.parcela()->state(), Dataset::Browse);
}

TEST(TFormProcesso, LeavingTheCasePageConfirmsThePendingEdit)
{
    // The only case is current when the window opens, so typing into the requerente box puts it
    // straight into Edit.
    Registro r(true, [] { gravaCaso("A-1", "Ana", "Beto"); });
    r.digita("EditRequerente", "Ana Lúcia");
    EXPECT_EQ(r.caso()->state(), Dataset::Edit);
    // Answers Yes to the confirmation that leaving the case page with a pending edit raises.
    r.dialogs->answers.enqueue(true);
    r.pagina(2);
    r.foco(r.x<QLineEdit>("EditHistorico"));
    EXPECT_EQ(r.dialogs->texts(Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
    EXPECT_EQ(r.caso()->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Requerente = ?", {QString("Ana Lúcia")}), 1);

    // A new case left without saving, answered No: nothing is written.
    r.pagina(1);
    r.clica("BotaoNovo");
    r.digita("EditIdentificacao", "B-2");
    // No cancels the unsaved insertion instead of writing it, so the table returns to Browse and
    // the count stays at the seeded case.
    r.dialogs->answers.enqueue(false);
    r.pagina(2);
    r.foco(r.x<QLineEdit>("EditHistorico"));
    EXPECT_EQ(r.dialogs->texts(Kind::Confirm).last(), "Deseja Gravar Novo Registro ?");
    EXPECT_EQ(r.caso()->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO"), 1);
}

TEST(TFormProcesso, NewEntryDefaultsAndInterestDate)
{
    Registro r(true, [] { gravaCaso("P-1", "Ana", "Beto"); });
    r.pagina(2);
    r.clica("BotaoNovo");
    Dataset* p = r.parcela();
    ASSERT_EQ(p->state(), Dataset::Insert);
    EXPECT_EQ(p->asString("Identificacao"), "P-1");
    // A case with no entries yet gives the fixed defaults: kind "1", interest and correction "S",
    // and 1901-01-01 as the interest date until the start date is settled.
    EXPECT_EQ(p->asString("Tipo"), "1");
    EXPECT_EQ(p->asString("Juros"), "S");
    EXPECT_EQ(p->asDate("DataJuros"), QDate(1901, 1, 1));
    EXPECT_EQ(p->asString("Correcao"), "S");
    EXPECT_EQ(p->asString("Historico"), "");
    EXPECT_TRUE(p->isNull("TaxaSelic"));
    EXPECT_TRUE(p->isNull("NomeJuro"));
    EXPECT_EQ(p->asDate("DataInicial"), QDate::currentDate());
    // The cursor goes to the start-date box of the new entry.
    EXPECT_EQ(QApplication::focusWidget(), r.x<QWidget>("EditDataInicial"));
    EXPECT_EQ(r.x<DbRadioGroup>("RadioGroupTipo")->itemIndex(), 0);
    EXPECT_FALSE(r.x<QGroupBox>("GroupBoxJuros")->isHidden());
    // Leaving the start-date box of a new entry copies today into the interest date.
    r.foco(r.x<QLineEdit>("EditValor"));
    EXPECT_EQ(p->asDate("DataJuros"), QDate::currentDate());
    r.digita("EditValor", "1500,5");
    r.sai();
    r.clica("BotaoSalvar");
    // "1500,5" uses the comma as decimal mark: 1500.5 × 10000 = 15005000 stored.
    EXPECT_EQ(contaSql("SELECT Valor FROM PARCELA WHERE Identificacao = 'P-1'"), 15005000);
    // Once stored, the box shows a thousands dot and two decimals.
    EXPECT_EQ(r.x<QLineEdit>("EditValor")->text(), "1.500,50");
}

TEST(TFormProcesso, DefaultsComeFromTheLastEntryInKindThenDateOrder)
{
    Registro r(true, [] {
        gravaCaso("P-2", "Ana", "Beto");
        // Entered last, but kind 1 sorts before kind 3.
        gravaParcela("P-2", 1, "3", QDate(2000, 5, 10), 1000000, "N", QDate(2001, 1, 1), "Dedução antiga");
        // Entries are listed by kind, then date. The kind-1 entry of 2010 comes first, and the
        // kind-3 entry of 2000 is last, even though it was entered first.
        gravaParcela("P-2", 2, "1", QDate(2010, 3, 1), 5000000, "S", QDate(2010, 3, 1), "Principal novo");
    });
    r.pagina(2);
    EXPECT_EQ(r.x<DbGrid>("GridParcelas")->cellText(0, 3), "Principal");
    EXPECT_EQ(r.x<DbGrid>("GridParcelas")->cellText(1, 3), "Deduções");
    // Column 5 shows the stored 1000000 as 100.00 in the comma format.
    EXPECT_EQ(r.x<DbGrid>("GridParcelas")->cellText(1, 5), "100,00");
    r.clica("BotaoNovo");
    Dataset* p = r.parcela();
    // A new entry copies kind, interest flag, interest date and history from the last listed
    // entry. Its start date is still today.
    EXPECT_EQ(p->asString("Tipo"), "3");
    EXPECT_EQ(p->asString("Juros"), "N");
    EXPECT_EQ(p->asDate("DataJuros"), QDate(2001, 1, 1));
    EXPECT_EQ(p->asString("Historico"), "Dedução antiga");
    EXPECT_EQ(p->asDate("DataInicial"), QDate::currentDate());
    EXPECT_TRUE(r.x<QGroupBox>("GroupBoxJuros")->isHidden());   // interest "N"
}

TEST(TFormProcesso, NewEntryWithoutACaseIsRefused)
{
    Registro r;
    r.pagina(2);
    r.clica("BotaoNovo");
    // Without a current case, the refusal message is shown and no insertion starts.
    EXPECT_EQ(r.dialogs->messages(), QStringList({"Processo inexistente !!"}));
    EXPECT_EQ(r.parcela()->state(), Dataset::Browse);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA"), 0);
    EXPECT_EQ(botoesHabilitados(r), kNavegacao);
}

TEST(TFormProcesso, CustasRuleAndInterestGroup)
{
    Registro r(true, [] { gravaCaso("P-3", "Ana", "Beto"); });
    r.pagina(2);
    r.clica("BotaoNovo");
    auto* radio = r.x<DbRadioGroup>("RadioGroupTipo");
    auto* juros = r.x<QCheckBox>("CheckBoxJuros");
    auto* grupo = r.x<QGroupBox>("GroupBoxJuros");
    // Choosing Custas writes kind "2" and forces interest to "N". It unticks and disables the
    // interest box and hides the group, so custas never carry interest.
    radio->buttons()[1]->click();   // Custas
    EXPECT_EQ(r.parcela()->asString("Tipo"), "2");
    EXPECT_EQ(r.parcela()->asString("Juros"), "N");
    EXPECT_FALSE(juros->isChecked());
    EXPECT_FALSE(juros->isEnabled());
    EXPECT_TRUE(grupo->isHidden());
    r.digita("EditValor", "80");
    r.sai();
    r.clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Tipo = '2' AND Juros = 'N'"), 1);
    // Column 3 shows the kind's name, not its code.
    EXPECT_EQ(r.x<DbGrid>("GridParcelas")->cellText(0, 3), "Custas");

    // Principal turns the interest on again, starting the edit of the browsing entry.
    radio->buttons()[0]->click();
    // The radio group writes to the entry itself, so clicking it on a browsing entry starts an
    // edit without any other step.
    EXPECT_EQ(r.parcela()->state(), Dataset::Edit);
    EXPECT_EQ(r.parcela()->asString("Juros"), "S");
    EXPECT_TRUE(juros->isEnabled());
    EXPECT_TRUE(juros->isChecked());
    EXPECT_FALSE(grupo->isHidden());
    // Unticking hides the interest group, ticking shows it.
    juros->click();
    EXPECT_EQ(r.parcela()->asString("Juros"), "N");
    EXPECT_TRUE(grupo->isHidden());
    juros->click();
    EXPECT_FALSE(grupo->isHidden());
    // Deduções keeps the interest on.
    radio->buttons()[2]->click();
    EXPECT_EQ(r.parcela()->asString("Juros"), "S");
    r.clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Tipo = '3' AND Juros = 'S'"), 1);
}

TEST(TFormProcesso, InterestDateFollowsTheStartDateOnlyWhenTheyWereEqual)
{
    Registro r(true, [] {
        gravaCaso("P-4", "Ana", "Beto");
        gravaParcela("P-4", 1, "1", QDate(2015, 1, 10), 10000, "S", QDate(2015, 1, 10), "igual");
        gravaParcela("P-4", 2, "1", QDate(2016, 1, 10), 10000, "S", QDate(2017, 6, 1), "diferente");
    });
    r.pagina(2);
    Dataset* p = r.parcela();
    // On entering the page, the current entry is the first in kind-then-date order, the 2015 one,
    // whose interest date equals its start date.
    ASSERT_EQ(p->asString("Historico"), "igual");
    r.digitaData("EditDataInicial", QDate(2015, 2, 20));
    r.sai();
    // The interest date equalled the old start date, so it follows the new one.
    EXPECT_EQ(p->asDate("DataJuros"), QDate(2015, 2, 20));
    r.clica("BotaoSalvar");

    // Locates the second entry by identifier, kind and start date, the fields findKey is given
    // here.
    ASSERT_TRUE(p->findKey({"P-4", "1", QDate(2016, 1, 10)}));
    ASSERT_EQ(p->asString("Historico"), "diferente");
    r.digitaData("EditDataInicial", QDate(2016, 3, 5));
    r.sai();
    EXPECT_EQ(p->asDate("DataInicial"), QDate(2016, 3, 5));
    // Its interest date differed from the old start date, so changing the start date leaves it
    // alone.
    EXPECT_EQ(p->asDate("DataJuros"), QDate(2017, 6, 1));
    r.clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE DataJuros = '2017-06-01' AND DataInicial = '2016-03-05'"), 1);
}

TEST(TFormProcesso, CurrencyLabelAroundEveryCurrencyChange)
{
    Registro r(true, [] { gravaCaso("P-5", "Ana", "Beto"); });
    r.pagina(2);
    r.clica("BotaoNovo");
    // The label shows the currency symbol for the typed date while the value box has the focus,
    // and goes back to "Valor" once the box is left.
    auto* rotulo = r.x<QLabel>("LabelMoeda");
    const struct {
        QDate data;
        const char* rotulo;
    } casos[] = {
        {QDate(1900, 1, 1), "Valor $$$"},     {QDate(1942, 11, 1), "Valor $$$"},   {QDate(1942, 11, 2), "Valor Cr$"},
        {QDate(1986, 2, 27), "Valor Cr$"},    {QDate(1986, 2, 28), "Valor Cr$"},   {QDate(1986, 3, 1), "Valor Cz$"},
        {QDate(1989, 1, 15), "Valor Cz$"},    {QDate(1989, 1, 16), "Valor Cz$"},   {QDate(1989, 1, 17), "Valor NCz$"},
        {QDate(1990, 3, 16), "Valor NCz$"},   {QDate(1990, 3, 17), "Valor Cr$"},   {QDate(1993, 8, 1), "Valor Cr$"},
        {QDate(1993, 8, 2), "Valor CR$"},     {QDate(1994, 7, 1), "Valor CR$"},    {QDate(1994, 7, 2), "Valor R$"},
        {QDate(2024, 12, 31), "Valor R$"},
    };
    for (const auto& c : casos) {
        r.digitaData("EditDataInicial", c.data);
        r.foco(r.x<QLineEdit>("EditValor"));
        EXPECT_EQ(rotulo->text(), c.rotulo) << c.data.toString(Qt::ISODate).toStdString();
        r.sai();
        EXPECT_EQ(rotulo->text(), "Valor");
    }
    // The same rule without the widgets.
    EXPECT_EQ(SimboloMoeda(*r.w->TableMoeda(), QDate()), "$$$");
    EXPECT_EQ(SimboloMoeda(*r.w->TableMoeda(), QDate(1994, 7, 2)), "R$");
}

TEST(TFormProcesso, ValueBoxRefusesMinusAndCleansOnLeaving)
{
    Registro r(true, [] { gravaCaso("P-6", "Ana", "Beto"); });
    r.pagina(2);
    r.clica("BotaoNovo");
    auto* valor = r.x<QLineEdit>("EditValor");
    r.digita("EditValor", "-12a34,56");
    // The key filter lets every character through here; the text is only judged when the box is
    // left.
    EXPECT_EQ(valor->text(), "-12a34,56");   // every key stays; the text is refused when the box is left
    r.sai();
    EXPECT_FALSE(r.dialogs->messages().isEmpty());
    // The new entry had no value, and the refused text does not set one.
    EXPECT_TRUE(r.parcela()->isNull("Valor"));
    r.digita("EditValor", "1234,56");
    r.sai();
    EXPECT_DOUBLE_EQ(r.parcela()->asFloat("Valor"), 1234.56);
    // Pasted text with thousand marks and a currency sign is cleaned on leaving.
    r.foco(valor);
    valor->selectAll();
    // Inserting text, as a paste does, goes around the key filter. On leaving, the currency sign
    // and thousands dots are removed, which leaves 2345.67.
    valor->insert("R$ 2.345,67");
    r.sai();
    EXPECT_DOUBLE_EQ(r.parcela()->asFloat("Valor"), 2345.67);
    // Pasted texts the box refuses, "-" included (the key filter does not see a paste): a message naming the
    // box, and the value stays.
    const struct {
        const char* colado;
        // Only the start of the message is compared, because the refusal text goes on after the
        // colon.
        QString mensagem;   // its start
    } colados[] = {
        {"-250,00", QStringLiteral("O valor do campo \"Valor\" não pode ser negativo !!")},
        {"R$ -1,00", QStringLiteral("O valor do campo \"Valor\" não pode ser negativo !!")},
        {"10.50", QStringLiteral("\"10.50\" não é um valor numérico válido em Valor: ")},
        {"12a", QStringLiteral("\"12a\" não é um valor numérico válido em Valor: ")},
        {"1,2,3", QStringLiteral("\"1,2,3\" não é um valor numérico válido em Valor: ")},
        {"123.456.789.012.345", QStringLiteral("\"123.456.789.012.345\" não é um valor numérico válido em Valor: ")},
    };
    for (const auto& [colado, mensagem] : colados) {
        SCOPED_TRACE(colado);
        // Clears the scripted messages, so the single-message check applies to each paste alone.
        r.dialogs->clear();
        r.foco(valor);
        valor->selectAll();
        valor->insert(QString::fromUtf8(colado));
        r.sai();
        ASSERT_EQ(r.dialogs->messages().size(), 1);
        EXPECT_TRUE(r.dialogs->lastMessage().startsWith(mensagem)) << r.dialogs->lastMessage().toStdString();
        EXPECT_DOUBLE_EQ(r.parcela()->asFloat("Valor"), 2345.67);
        // The focus comes back to the box, which then shows the value as it is typed (no thousands marks).
        EXPECT_TRUE(valor->hasFocus());
        // After a refusal, the box goes back to the stored value in typing form, "2345,67", with
        // no thousands dot.
        EXPECT_EQ(valor->text(), "2345,67");
    }
    r.dialogs->clear();
    // A box left without a number: a message, and the value stays.
    r.digita("EditValor", "");
    r.sai();
    EXPECT_EQ(r.dialogs->messages().size(), 1);
    EXPECT_TRUE(r.dialogs->lastMessage().contains("não pode ficar vazio: o valor anterior foi mantido"))
        << r.dialogs->lastMessage().toStdString();
    EXPECT_DOUBLE_EQ(r.parcela()->asFloat("Valor"), 2345.67);
    r.clica("BotaoSalvar");
    // 2345.67 × 10000 = 23456700, stored after an empty box failed to clear the value.
    EXPECT_EQ(contaSql("SELECT Valor FROM PARCELA"), 23456700);
}

TEST(TFormProcesso, APastedNegativeValueIsRefusedOnLeavingAndOnSaving)
{
    Registro r(true, [] {
        gravaCaso("P-6", "Ana", "Beto");
        // A value of -50000 stored before gives this case an existing negative entry, used at the
        // end of the test.
        gravaParcela("P-6", 1, "1", QDate(2010, 1, 1), -50000, "S", QDate(2010, 1, 1), "antiga");
    });
    r.pagina(2);
    auto* valor = r.x<QLineEdit>("EditValor");
    auto cola = [&](const QString& texto) {
        r.foco(valor);
        valor->selectAll();
        // insert() does not pass through the key filter, so only the checks on leaving or on
        // saving can catch the minus sign.
        valor->insert(texto);   // as Ctrl+V does: no key filter sees it
    };

    // Left after the paste: a message, and the value it had.
    r.clica("BotaoNovo");
    r.digita("EditValor", "100");
    r.sai();
    cola("-250,00");
    r.sai();
    EXPECT_EQ(r.dialogs->messages(), QStringList({"O valor do campo \"Valor\" não pode ser negativo !!"}));
    // The refused paste leaves the last accepted value, 100.
    EXPECT_DOUBLE_EQ(r.parcela()->asFloat("Valor"), 100.0);

    // Saved with the focus still in the box: the post is refused and the row stays to be corrected.
    r.dialogs->clear();
    cola("-250,00");
    // Saving with the focus still in the box checks the box's text before posting. The insertion
    // is refused and stays open, and only the seeded row exists.
    r.clica("BotaoSalvar");
    EXPECT_EQ(r.dialogs->messages(), QStringList({"O valor do campo \"Valor\" não pode ser negativo !!"}));
    EXPECT_EQ(r.parcela()->state(), Dataset::Insert);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA"), 1);
    r.dialogs->clear();
    r.digita("EditValor", "250,00");
    // The typed "250,00" is taken at save time without leaving the box first: 250 × 10000 =
    // 2500000.
    r.clica("BotaoSalvar");
    EXPECT_TRUE(r.dialogs->messages().isEmpty());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Valor = 2500000"), 1);

    // The purge box the same.
    r.pagina(3);
    r.clica("BotaoNovo");
    auto* expurgo = r.x<QLineEdit>("EditValorExpourgos");
    r.foco(expurgo);
    expurgo->selectAll();
    expurgo->insert("-26,06");
    // The purge value box refuses a pasted negative on saving in the same way, and no purge row is
    // written.
    r.clica("BotaoSalvar");
    EXPECT_EQ(r.dialogs->lastMessage(), "O valor do campo \"Valor\" não pode ser negativo !!");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM EXPURGOS"), 0);
    r.clica("BotaoCancelar");

    // An entry stored negative before may still have its history changed.
    r.pagina(2);
    // The first entry in order is the seeded one with a negative stored value. Changing only its
    // history saves without any message.
    r.clica("BotaoPrimeiro");
    ASSERT_EQ(r.parcela()->asString("Historico"), "antiga");
    r.dialogs->clear();
    r.digita("EditHistorico", "corrigida");
    r.clica("BotaoSalvar");
    EXPECT_TRUE(r.dialogs->messages().isEmpty());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Historico = 'corrigida' AND Valor = -50000"), 1);
}

TEST(TFormProcesso, SelicNoticeAndFreeInterestName)
{
    Registro r(true, [] { gravaCaso("P-7", "Ana", "Beto"); });
    r.pagina(2);
    r.clica("BotaoNovo");
    r.x<QCheckBox>("SelicCheckBox")->click();
    // Ticking the Selic box shows the notice once and writes "S". Unticking below adds no second
    // notice.
    EXPECT_EQ(r.dialogs->texts(Kind::Notice),
              QStringList({"Ao Marcar esta opção, o cálculo utilizará os percentuais da Taxa Selic como juros."}));
    EXPECT_EQ(r.parcela()->asString("TaxaSelic"), "S");
    r.x<QCheckBox>("SelicCheckBox")->click();   // unticking explains nothing
    EXPECT_EQ(r.dialogs->texts(Kind::Notice).size(), 1);
    auto* combo = r.x<QComboBox>("ComboBoxNomeJuro");
    r.foco(combo);
    // The combo is editable, and typed text that is not one of its items reaches NomeJuro as it
    // is.
    teclas(combo, "Juros contratual");
    EXPECT_EQ(r.parcela()->asString("NomeJuro"), "Juros contratual");
    r.digita("EditValor", "10");
    r.sai();
    r.clica("BotaoSalvar");
    r.clica("BotaoNovo");
    combo->setCurrentIndex(2);
    // A list choice is made through the index and the edit text together, which the field follows.
    combo->setEditText(combo->itemText(2));
    EXPECT_EQ(r.parcela()->asString("NomeJuro"), "Remuneratórios");
    r.digita("EditValor", "20");   // no entry is saved without its value
    r.sai();
    r.clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE NomeJuro IN ('Juros contratual', 'Remuneratórios')"), 2);
}

TEST(TFormProcesso, PurgesPage)
{
    Registro r(true, [] { gravaCaso("P-8", "Ana", "Beto"); });
    r.pagina(3);
    r.x<QToolButton>("BotaoExplicaExpurgo")->click();
    // The explanation button shows the shared explanation text as a notice.
    EXPECT_EQ(r.dialogs->texts(Kind::Notice), QStringList({PaginaExpurgos::explicacao()}));
    EXPECT_EQ(PaginaExpurgos::explicacao(), "O Percentual do expurgo irá substituir o percentual do índice definido para o "
                                            "cálculo na data (Mês/Ano) especificada.");
    r.clica("BotaoNovo");
    Dataset* e = r.w->TableExpurgos();
    // A new purge starts dated today.
    EXPECT_EQ(e->asDate("DataInicial"), QDate::currentDate());
    r.digitaData("EditDataExpurgos", QDate(1987, 6, 1));
    r.foco(r.x<QLineEdit>("EditValorExpourgos"));
    // June 1987 falls in the "Cz$" range seen in CurrencyLabelAroundEveryCurrencyChange.
    EXPECT_EQ(r.x<QLabel>("LabelMoedaExpurgos")->text(), "Valor Cz$");
    // The focus is already in the value box, so keys go straight in; the minus sign stays until
    // the box is left.
    teclas(r.x<QLineEdit>("EditValorExpourgos"), "-26,06");   // kept, and refused when the box is left
    r.foco(r.x<QLineEdit>("EditDataExpurgos"));
    EXPECT_EQ(r.dialogs->lastMessage(), "O valor do campo \"Valor\" não pode ser negativo !!");
    EXPECT_TRUE(e->isNull("Valor"));
    // The refusal sends the focus back into the value box, and the value stays null.
    EXPECT_EQ(QApplication::focusWidget(), r.x<QLineEdit>("EditValorExpourgos"));   // the focus came back
    r.foco(r.x<QLineEdit>("EditValorExpourgos"));
    teclas(r.x<QLineEdit>("EditValorExpourgos"), "26,06");
    r.foco(r.x<QLineEdit>("EditDataExpurgos"));
    EXPECT_EQ(r.x<QLabel>("LabelMoedaExpurgos")->text(), "Valor");
    EXPECT_DOUBLE_EQ(e->asFloat("Valor"), 26.06);
    r.clica("BotaoSalvar");
    r.clica("BotaoNovo");
    r.digitaData("EditDataExpurgos", QDate(1989, 1, 1));
    r.digita("EditValorExpourgos", "42,72");
    r.foco(r.x<QLineEdit>("EditDataExpurgos"));
    r.clica("BotaoSalvar");
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM EXPURGOS WHERE Identificacao = 'P-8'"), 2);
    auto* grade = r.x<DbGrid>("GridExpurgos");
    EXPECT_EQ(grade->cellText(0, 0), "01/06/1987");
    // The purge grid shows dates as dd/MM/yyyy and values with four decimals.
    EXPECT_EQ(grade->cellText(0, 1), "26,0600");
    EXPECT_EQ(grade->cellText(1, 1), "42,7200");
}

TEST(TFormProcesso, SearchByTheThreeOrdersWithAccents)
{
    Registro r(true, [] {
        gravaCaso("003/2020", "Édson Araújo", "Banco Ômega");
        gravaCaso("001/2021", "andré Souza", "Çarlos Lima");
        gravaCaso("002/2019", "Zé Maria", "ávila Ltda");
        gravaCaso("004/2018", "Otávio", "Érica");
    });
    r.pagina(0);
    auto* procura = r.x<QLineEdit>("EditProcura");
    // The search moves the case table's current row, so the found case is read from the table
    // itself.
    auto id = [&] { return r.caso()->asString("Identificacao"); };
    auto procurar = [&](const QString& t) {
        r.foco(procura);
        procura->selectAll();
        // Selecting everything and pressing Backspace empties the box. Each key in teclas then
        // seeks again from that empty start.
        QTest::keyClick(procura, Qt::Key_Backspace);
        teclas(procura, t);
        return id();
    };
    // The active search order is marked by the dark-red text of its button; the other buttons stay
    // black.
    auto cor = [&](const char* n) { return r.x<QPushButton>(n)->palette().color(QPalette::ButtonText); };

    // In identifier order, a search lands on the first case at or after the typed text: "0" gives
    // 001/2021, the lowest identifier.
    EXPECT_EQ(procurar("002"), "002/2019");
    EXPECT_EQ(procurar("0"), "001/2021");
    EXPECT_EQ(procurar("003/2"), "003/2020");

    r.x<QPushButton>("BotaoBuscaRequerente")->click();
    // Choosing an order empties the search box and puts the cursor in it.
    EXPECT_EQ(procura->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), procura);
    EXPECT_EQ(cor("BotaoBuscaRequerente"), QColor(128, 0, 0));
    EXPECT_EQ(cor("BotaoBuscaChave"), QColor(Qt::black));
    EXPECT_EQ(cor("BotaoBuscaRequerido"), QColor(Qt::black));
    // Searching by requerente switches the case table to the ChaveRequerente index.
    EXPECT_EQ(r.caso()->indexName(), "ChaveRequerente");
    // Every keystroke seeks; case and accents do not matter.
    r.foco(procura);
    QTest::keyClick(procura, Qt::Key_E);
    // Case and accents are folded, so the requerente order is andré, Édson, Otávio, Zé. "e" is the
    // first text at or after "andre", so it lands on Édson.
    EXPECT_EQ(id(), "003/2020");   // Édson after andré
    EXPECT_EQ(procurar("ANDRE"), "001/2021");
    EXPECT_EQ(procurar("edso"), "003/2020");
    EXPECT_EQ(procurar("ota"), "004/2018");
    EXPECT_EQ(procurar("ze"), "002/2019");
    // "p" falls between Otávio and Zé, so the search lands on Zé Maria.
    EXPECT_EQ(procurar("p"), "002/2019");   // the first at or after "p"
    // The grid's highlighted row follows the table's current record.
    EXPECT_EQ(r.x<DbGrid>("GridProcessos")->currentIndex().row(), r.caso()->recNo());

    r.x<QPushButton>("BotaoBuscaRequerido")->click();
    EXPECT_EQ(cor("BotaoBuscaRequerido"), QColor(128, 0, 0));
    EXPECT_EQ(cor("BotaoBuscaRequerente"), QColor(Qt::black));
    EXPECT_EQ(procurar("AVILA"), "002/2019");
    // The requerido order is ávila, Banco, Çarlos, Érica once accents are folded, so "b" gives
    // Banco Ômega.
    EXPECT_EQ(procurar("b"), "003/2020");
    EXPECT_EQ(procurar("carl"), "001/2021");
    EXPECT_EQ(procurar("eri"), "004/2018");

    r.x<QPushButton>("BotaoBuscaChave")->click();
    // An empty index name is the identifier order.
    EXPECT_EQ(r.caso()->indexName(), "");
    EXPECT_EQ(procurar("004"), "004/2018");
}

TEST(TFormProcesso, DeletingACaseDeletesItsEntriesAndPurgesTogether)
{
    Registro r(true, [] {
        gravaCaso("DEL-1", "Ana", "Beto");
        gravaCaso("FICA-1", "Caio", "Dora");
        for (int i = 1; i <= 3; ++i)
            gravaParcela("DEL-1", i, "1", QDate(2010, i, 1), 10000, "S", QDate(2010, i, 1), "x");
        gravaParcela("FICA-1", 4, "1", QDate(2010, 1, 1), 10000, "S", QDate(2010, 1, 1), "y");
        QSqlQuery q(Database::connection());
        q.exec("INSERT INTO EXPURGOS (Identificacao, Numero, DataInicial, Valor) VALUES "
               "('DEL-1', 1, '1987-06-01', 26.06), ('DEL-1', 2, '1989-01-01', 42.72), ('FICA-1', 3, '1990-03-01', 84.32)");
    });
    // DEL-1 sorts first, so it is current when the window opens.
    ASSERT_EQ(r.caso()->asString("Identificacao"), "DEL-1");
    r.pagina(2);
    // The entries table holds only the current case's rows: three, not four.
    EXPECT_EQ(r.parcela()->recordCount(), 3);
    r.pagina(1);

    // The question names the case and what goes with it; No keeps everything.
    r.dialogs->answers.enqueue(false);
    r.clica("BotaoExcluir");
    // The question counts the case's entries and purges, and No leaves the case and both tables
    // untouched.
    EXPECT_EQ(r.dialogs->texts(Kind::Confirm), QStringList({"Confirma a exclusão de \"DEL-1\" com 3 parcelas e 2 expurgos ?"}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = 'DEL-1'"), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'DEL-1'"), 3);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM EXPURGOS WHERE Identificacao = 'DEL-1'"), 2);
    EXPECT_EQ(r.caso()->asString("Identificacao"), "DEL-1");
    EXPECT_EQ(r.parcela()->recordCount(), 3);

    r.dialogs->clear();
    // With no answer queued, the confirmation counts as Yes, as the deletion that follows shows.
    r.clica("BotaoExcluir");   // Yes
    EXPECT_EQ(r.dialogs->texts(Kind::Confirm).size(), 1);
    EXPECT_TRUE(r.dialogs->messages().isEmpty());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = 'DEL-1'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'DEL-1'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM EXPURGOS WHERE Identificacao = 'DEL-1'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'FICA-1'"), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM EXPURGOS WHERE Identificacao = 'FICA-1'"), 1);
    // After the deletion, the next case becomes current and brings its single entry.
    EXPECT_EQ(r.caso()->asString("Identificacao"), "FICA-1");
    EXPECT_EQ(r.parcela()->recordCount(), 1);

    // A case created again under the deleted identifier starts empty.
    r.clica("BotaoNovo");
    r.digita("EditIdentificacao", "DEL-1");
    r.clica("BotaoSalvar");
    // No entries or purges of the deleted case remain to be picked up by a new case under the same
    // identifier.
    EXPECT_EQ(r.parcela()->recordCount(), 0);
    EXPECT_EQ(r.w->TableExpurgos()->recordCount(), 0);
}

TEST(TFormProcesso, AWholeNameTypedInLowerCaseFindsThatCaseAndDeletingItNamesIt)
{
    Registro r(true, [] {
        gravaCaso("0007/2019", "José Araújo", "Banco Ômega");
        gravaCaso("0008/2019", "Zélia Prado", "José Araújo");
        gravaCaso("0009/2019", "Ana Lima", "Zélia Prado");
        gravaParcela("0007/2019", 1, "1", QDate(2019, 1, 10), 10000, "S", QDate(2019, 1, 10), "x");
        gravaParcela("0008/2019", 2, "1", QDate(2019, 1, 10), 10000, "S", QDate(2019, 1, 10), "y");
        gravaParcela("0008/2019", 3, "1", QDate(2019, 2, 10), 10000, "S", QDate(2019, 2, 10), "y");
    });
    r.pagina(0);
    auto* procura = r.x<QLineEdit>("EditProcura");
    // Clicking the order button also empties the box, so each call searches from scratch.
    auto procurar = [&](const char* botao, const QString& t) {
        r.x<QPushButton>(botao)->click();
        r.foco(procura);
        teclas(procura, t);
        return r.caso()->asString("Identificacao");
    };
    const struct {
        const char* botao;
        const char* texto;
        const char* caso;
    } casos[] = {
        {"BotaoBuscaRequerente", "josé araújo", "0007/2019"}, {"BotaoBuscaRequerente", "jose araujo", "0007/2019"},
        {"BotaoBuscaRequerente", "JOSÉ ARAÚJO", "0007/2019"}, {"BotaoBuscaRequerente", "zelia prado", "0008/2019"},
        {"BotaoBuscaRequerido", "josé araújo", "0008/2019"},  {"BotaoBuscaRequerido", "jose araujo", "0008/2019"},
        {"BotaoBuscaRequerido", "banco omega", "0007/2019"},  {"BotaoBuscaRequerido", "zélia prado", "0009/2019"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.botao) + " " + c.texto);
        EXPECT_EQ(procurar(c.botao, QString::fromUtf8(c.texto)), QString::fromLatin1(c.caso));
        EXPECT_EQ(r.x<DbGrid>("GridProcessos")->currentIndex().row(), r.caso()->recNo());
    }

    // The case found is the one the deletion names; No leaves it with its entries.
    procurar("BotaoBuscaRequerente", "jose araujo");
    r.pagina(1);
    r.dialogs->answers.enqueue(false);
    r.clica("BotaoExcluir");
    // One entry gives the singular "parcela" in the question, and zero purges gives "0 expurgos".
    EXPECT_EQ(r.dialogs->texts(Kind::Confirm), QStringList({"Confirma a exclusão de \"0007/2019\" com 1 parcela e 0 expurgos ?"}));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO"), 3);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA"), 3);
}

TEST(TFormProcesso, CaseDeletionIsAllOrNothing)
{
    Registro r(true, [] {
        gravaCaso("T-1", "Ana", "Beto");
        gravaParcela("T-1", 1, "1", QDate(2010, 1, 1), 10000, "S", QDate(2010, 1, 1), "x");
        QSqlQuery q(Database::connection());
        // The case row cannot go: its deletion fails after the entries were deleted.
        ASSERT_TRUE(q.exec("CREATE TRIGGER trava BEFORE DELETE ON PROCESSO BEGIN SELECT RAISE(ABORT, 'travado'); END"));
    });
    r.clica("BotaoExcluir");
    // The failure is reported, and the entry rows are back as well, so the case and its entries go
    // together or not at all.
    EXPECT_FALSE(r.dialogs->messages().isEmpty());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = 'T-1'"), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'T-1'"), 1);
    EXPECT_EQ(r.caso()->asString("Identificacao"), "T-1");
    // Drops the trigger so it stops blocking deletions on this database.
    QSqlQuery(Database::connection()).exec("DROP TRIGGER trava");
}

TEST(TFormProcesso, ReopensOnTheLastCaseOfTheSettingsFile)
{
    // Seeds the data before constructing Registro(false), which keeps this database instead of
    // making a fresh one.
    testsupport::freshDatabase();
    gravaCaso("A-100", "Ana", "Beto");
    gravaCaso("B-200", "Caio", "Dora");
    gravaCaso("C-300", "Eva", "Fábio");
    {
        Registro r(false);
        EXPECT_EQ(r.caso()->asString("Identificacao"), "A-100");   // nothing remembered yet
        r.clica("BotaoUltimo");
        r.clica("BotaoAnterior");
        EXPECT_EQ(r.caso()->asString("Identificacao"), "B-200");
        // Sair hides the window, clears the open flag and stores the current case, B-200, as the
        // last one.
        r.clica("BotaoSair");
        EXPECT_FALSE(r.w->isVisible());
        EXPECT_FALSE(AppState::instance().JanelaProcessoAberta);
    }
    EXPECT_EQ(Settings::ultimo(Settings::Processo), "B-200");
    {
        Registro r(false);
        EXPECT_EQ(r.w->paginas()->currentIndex(), 1);
        EXPECT_EQ(r.caso()->asString("Identificacao"), "B-200");
        EXPECT_EQ(r.x<QLineEdit>("EditRequerente")->text(), "Caio");
    }
    // An identifier no longer there: the nearest one after it.
    Settings::setUltimo(Settings::Processo, "B-250");
    {
        Registro r(false);
        EXPECT_EQ(r.caso()->asString("Identificacao"), "C-300");
    }
}

TEST(TFormProcesso, ClosingSettlesAPendingEntry)
{
    Registro r(true, [] { gravaCaso("Q-1", "Ana", "Beto"); });
    r.pagina(2);
    r.clica("BotaoNovo");
    r.digita("EditValor", "77");
    r.sai();
    r.dialogs->answers.enqueue(true);
    r.w->close();
    // Closing with a pending new entry asks the same question as leaving the page; Yes saves it.
    EXPECT_EQ(r.dialogs->texts(Kind::Confirm), QStringList({"Deseja Gravar Novo Registro ?"}));
    // 77 × 10000 = 770000 stored. Closing also stores the case as the last one.
    EXPECT_EQ(contaSql("SELECT Valor FROM PARCELA WHERE Identificacao = 'Q-1'"), 770000);
    EXPECT_EQ(Settings::ultimo(Settings::Processo), "Q-1");
}

TEST(TFormProcesso, ATableThatCannotBeOpenedClosesTheWindow)
{
    const struct {
        const char* tabela;
        bool moedaAberta;
        bool expurgosAbertos;
    } casos[] = {{"PARCELA", false, false}, {"MOEDA", false, false}, {"EXPURGOS", true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        testsupport::freshDatabase();
        // Dropping one table per case makes opening fail at that table.
        ASSERT_TRUE(QSqlQuery(Database::connection()).exec(QString("DROP TABLE %1").arg(c.tabela)));
        ScriptedDialogsGuard dialogs;
        AppState::instance().reset();
        registraModulosSemJanelas();
        const MenuRegistry::ChildEntry* e = MenuRegistry::child("Processos");
        QWidget* w = abreJanelaFilha(e->flag, e->create, e->top, e->left);
        ASSERT_NE(w, nullptr);
        auto* f = qobject_cast<TFormProcesso*>(w);
        // The message names the table that failed, and it is the only message.
        EXPECT_EQ(dialogs->messages(), QStringList({QString("Não Foi Possível abrir a tabela \"%1\"").arg(c.tabela)}));
        EXPECT_FALSE(f->tabelasAbertas());
        // The expected open states pin which tables are open after each failure. After a PARCELA
        // or MOEDA failure, neither MOEDA nor EXPURGOS is open. After an EXPURGOS failure, MOEDA
        // stays open.
        EXPECT_EQ(f->TableMoeda()->isOpen(), c.moedaAberta);
        EXPECT_EQ(f->TableExpurgos()->isOpen(), c.expurgosAbertos);
        QPointer<QWidget> guard(w);
        // Activating the window is what makes it close and delete itself. The DeferredDelete flush
        // then destroys it and clears the flag without a second message.
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
        EXPECT_FALSE(AppState::instance().JanelaProcessoAberta);
        EXPECT_EQ(dialogs->messages().size(), 1);
    }
}

TEST(TFormProcesso, WindowsOfOtherUnitsPlugInWithTheirChecks)
{
    // Counts openings per window: Imprimir, Pensão, Duplicar, Gerar Parcelas.
    int abertas[4] = {0, 0, 0, 0};
    int paginaNaPensao = -1;
    TFormProcesso* vista = nullptr;
    // defineJanela is called on the class, so each function stays defined after the window goes
    // away, until the end of this test sets it back to empty.
    TFormProcesso::defineJanela(TFormProcesso::Janela::Imprimir, [&](TFormProcesso& f) { ++abertas[0]; vista = &f; });
    TFormProcesso::defineJanela(TFormProcesso::Janela::Pensao, [&](TFormProcesso& f) {
        ++abertas[1];
        paginaNaPensao = f.paginas()->currentIndex();
    });
    TFormProcesso::defineJanela(TFormProcesso::Janela::Duplicar, [&](TFormProcesso& f) {
        ++abertas[2];
        // The entries table must be on its first row when the duplication window opens.
        EXPECT_TRUE(f.Tableparcela()->bof());   // the entries wait on their first row
    });
    TFormProcesso::defineJanela(TFormProcesso::Janela::GerarParcelas, [&](TFormProcesso& f) {
        ++abertas[3];
        // A generator writes through its own table; the register shows the rows when it returns.
        gravaParcela(f.TableProcesso()->asString("Identificacao"), 90, "1", QDate(2020, 1, 1), 10000, "S",
                     QDate(2020, 1, 1), "gerada");
    });
    {
        Registro r;
        for (const char* b : {"BotaoImprimir", "BotaoPensao", "BotaoDuplicar"})
            EXPECT_TRUE(r.botao(b)->isEnabled()) << b;
        // Without a case: the message, and no window.
        for (const char* b : {"BotaoImprimir", "BotaoPensao", "BotaoDuplicar"})
            r.clica(b);
        // With the functions defined, the buttons are enabled even without a case. Clicking one
        // then gives the refusal message, and no window opens.
        EXPECT_EQ(r.dialogs->messages(),
                  QStringList({"Processo inexistente !!", "Processo inexistente !!", "Processo inexistente !!"}));
        EXPECT_EQ(abertas[0] + abertas[1] + abertas[2], 0);

        r.clica("BotaoNovo");
        r.digita("EditIdentificacao", "X-1");
        // While a case is being inserted, Duplicar stays enabled, but Pensão and Imprimir do not.
        EXPECT_TRUE(r.botao("BotaoDuplicar")->isEnabled());   // always enabled
        EXPECT_FALSE(r.botao("BotaoPensao")->isEnabled());
        EXPECT_FALSE(r.botao("BotaoImprimir")->isEnabled());
        r.clica("BotaoSalvar");

        r.dialogs->answers.enqueue(false);
        // Printing asks for confirmation with the case identifier, and No opens nothing. The next
        // click has no answer queued, counts as Yes, and passes the register itself to the
        // function.
        r.clica("BotaoImprimir");
        EXPECT_EQ(r.dialogs->texts(Kind::Confirm), QStringList({"Confirma Impressão do Processo \"X-1\""}));
        EXPECT_EQ(abertas[0], 0);
        r.clica("BotaoImprimir");
        EXPECT_EQ(abertas[0], 1);
        EXPECT_EQ(vista, r.w);

        r.clica("BotaoPensao");
        EXPECT_EQ(abertas[1], 1);
        // The register switches to the Parcelas page before the pensão window is called.
        EXPECT_EQ(paginaNaPensao, TFormProcesso::PaginaParcelas);

        r.clica("BotaoDuplicar");
        EXPECT_EQ(abertas[2], 1);

        // An entry just started is settled as on leaving it: No drops it, Yes saves it, then the window opens.
        r.pagina(TFormProcesso::PaginaParcelas);
        // Duplicating with a new entry pending asks about it first. The window opens after either
        // answer, so the count goes to 2 after No and 3 after Yes.
        for (bool grava : {false, true}) {
            SCOPED_TRACE(grava);
            r.dialogs->clear();
            r.clica("BotaoNovo");
            r.digita("EditValor", "12,34");
            r.dialogs->answers.enqueue(grava);
            r.clica("BotaoDuplicar");
            EXPECT_EQ(r.dialogs->texts(Kind::Confirm), QStringList({"Deseja Gravar Novo Registro ?"}));
            EXPECT_EQ(r.parcela()->state(), Dataset::Browse);
            EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'X-1'"), grava ? 1 : 0);
            EXPECT_EQ(abertas[2], grava ? 3 : 2);
        }
        QSqlQuery(Database::connection()).exec("DELETE FROM PARCELA");
        // Entries deleted behind the table's back need a refresh before the next step.
        r.parcela()->refresh();

        // A case typed and dropped: nothing opens for the case left on screen.
        r.pagina(1);
        r.clica("BotaoNovo");
        r.digita("EditIdentificacao", "X-2");
        r.dialogs->clear();
        r.dialogs->answers.enqueue(false);
        r.clica("BotaoDuplicar");
        EXPECT_EQ(r.dialogs->texts(Kind::Confirm), QStringList({"Deseja Gravar Novo Registro ?"}));
        // When the new case itself is dropped, nothing opens, and the count stays at 3.
        EXPECT_EQ(abertas[2], 3);
        EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO"), 1);

        auto* gerar = r.x<QPushButton>("BtnGerarParcelas");
        EXPECT_TRUE(gerar->isEnabled());
        gerar->click();
        EXPECT_EQ(abertas[3], 1);
        // The generated row appears in the register without a manual refresh.
        EXPECT_EQ(r.parcela()->recordCount(), 1);
        EXPECT_EQ(r.parcela()->asString("Historico"), "gerada");
    }
    // Sets all four functions back to empty, so no later test inherits these functions and the
    // counters they write to.
    for (auto j : {TFormProcesso::Janela::Imprimir, TFormProcesso::Janela::Pensao, TFormProcesso::Janela::Duplicar,
                   TFormProcesso::Janela::GerarParcelas})
        TFormProcesso::defineJanela(j, {});
}

TEST(TFormProcesso, EnterAndArrowsMoveBetweenBoxes)
{
    Registro r(true, [] { gravaCaso("K-1", "Ana", "Beto"); });
    r.foco(r.x<QLineEdit>("EditIdentificacao"));
    // Return moves to the next box in the case page's order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), r.x<QWidget>("EditSecretaria"));
    // The down and up arrows move forward and back through the same order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), r.x<QWidget>("EditRequerente"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), r.x<QWidget>("EditSecretaria"));
}

TEST(TFormProcesso, OpensAsAFixedChildOfTheMainArea)
{
    testsupport::freshDatabase();
    gravaCaso("M-1", "Ana", "Beto");
    ScriptedDialogsGuard dialogs;
    AppState::instance().reset();
    registraModulosSemJanelas();
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // With a main area set, opening from the menu wraps the register in a sub-window of that area.
    mdiAreaSlot() = &area;
    const MenuRegistry::ChildEntry* e = MenuRegistry::child("Processos");
    QWidget* w = abreJanelaFilha(e->flag, e->create, e->top, e->left);
    ASSERT_NE(w, nullptr);
    // Two event passes let the sub-window show and the register's first activation run.
    QApplication::processEvents();
    QApplication::processEvents();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    // The frame is customised: it has no close or maximise button, so Sair is the way out. It sits
    // at the menu position.
    EXPECT_TRUE(sub->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(sub->pos(), QPoint(195, 0));
    auto* f = qobject_cast<TFormProcesso*>(w);
    EXPECT_EQ(f->paginas()->currentIndex(), 1);   // first activation ran
    EXPECT_EQ(f->TableProcesso()->asString("Identificacao"), "M-1");
    // "Sair" closes the frame with it.
    QPointer<QMdiSubWindow> guard(sub);
    // Sair closes the sub-window with the register, clears the flag and stores the current case.
    f->findChild<QToolButton*>("BotaoSair")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_FALSE(AppState::instance().JanelaProcessoAberta);
    EXPECT_EQ(Settings::ultimo(Settings::Processo), "M-1");
    // Unsets the main area so later tests open the register as a top-level window.
    mdiAreaSlot() = nullptr;
}

TEST(TFormProcesso, ARenamedCaseKeepsItsEntriesAndPurges)
{
    Registro r(true, [] {
        gravaCaso("OLD-1", "Ana", "Beto");
        gravaCaso("OUTRO", "Caio", "Dora");
        gravaParcela("OLD-1", 1, "1", QDate(2010, 1, 1), 10000, "S", QDate(2010, 1, 1), "x");
        QSqlQuery(Database::connection())
            .exec("INSERT INTO EXPURGOS (Identificacao, Numero, DataInicial, Valor) VALUES ('OLD-1', 1, '1987-06-01', 26.06)");
    });
    ASSERT_EQ(r.caso()->asString("Identificacao"), "OLD-1");
    // A name already taken: refused, nothing moves, the edit stays.
    r.digita("EditIdentificacao", "OUTRO");
    r.clica("BotaoSalvar");
    // Renaming to an identifier that is already used is refused. The edit stays open, and the
    // entries keep the old identifier.
    EXPECT_TRUE(r.dialogs->lastMessage().startsWith("Registro duplicado"));
    EXPECT_EQ(r.caso()->state(), Dataset::Edit);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'OLD-1'"), 1);
    r.digita("EditIdentificacao", "NEW-1");
    r.clica("BotaoSalvar");
    EXPECT_EQ(r.caso()->state(), Dataset::Browse);
    // A valid rename replaces the case row. The entries and purges move to the new identifier with
    // it, and the setting stores the new name.
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao IN ('OLD-1', 'NEW-1')"), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'NEW-1'"), 1);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM EXPURGOS WHERE Identificacao = 'NEW-1'"), 1);
    EXPECT_EQ(r.parcela()->recordCount(), 1);
    EXPECT_EQ(Settings::ultimo(Settings::Processo), "NEW-1");
}
