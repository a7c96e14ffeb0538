// The quick calculation window through its widgets: the amounts stored by "&Calcular", and the quick summary and
// statement read back from their PDF files, whose figures are those of the civil engine run here on the same
// entries.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "RelatorioCivilSupport.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "civil/CarregaDadosCivil.h"
#include "civil/CivilEngine.h"
#include "civil/JanelasProcesso.h"
#include "civil/JanelaCalculoRapido.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "db/Database.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormMenu.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

using namespace quintara;
using namespace testsupport;

namespace {

// Points to the helper that turns the Brazilian-format date strings below into QDate values. These
// values are used both to check the stored rows and to build the engine's own entries.
constexpr auto dt = &testsupport::dataBR;
// Formats an amount the way the reports print it, with thousands grouped and two decimals. So
// 1500.5 becomes "1.500,50", the text the later checks look for or rule out.
QString valor(double v) { return FormatFloat(QStringLiteral("###,###,###,##0.00"), v); }

// One typed row: amount text, start date, interest date, correction choice.
struct Linha {
    const char* valor;
    const char* inicio;
    const char* juros;
    // Either "S" or "N". It is set as the combo's text, and the engine's correction flag is true
    // only for "S".
    const char* correcao;
};

// The five amounts of the tests.
const Linha kCinco[5] = {
    {"1.500,50", "15/03/2021", "15/03/2021", "S"},
    {"2000", "10/01/2022", "01/02/2022", "N"},
    {"300,25", "05/07/2022", "05/07/2022", "S"},
    {"4.000", "20/11/2023", "20/12/2023", "S"},
    {"75,4", "02/02/2024", "02/02/2024", "S"},
};
// The numbers the five typed texts must be read as: "4.000" takes the dot as a thousands mark and
// gives 4000, and "75,4" gives 75.40. The stored Valor column holds these times 10000.
const double kValores[5] = {1500.50, 2000, 300.25, 4000, 75.40};

// Each test starts from a new database, a reset application state, an empty quick-calculation
// memory and registered modules. The window itself is opened only through the menu built in
// abre().
class RapidoJanela : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshDatabase();
        AppState::instance().reset();
        // Stores an empty memory for the quick calculation, so a window opened here does not start
        // with rows kept by an earlier test.
        MemoriaModulo<MemoriaCalculoRapido>::guarda({});
        registerModules();
        // A monthly-percentage table from 2021 to 2024 with rates that change every month.
        QList<QPair<QDate, double>> linhas;
        // Builds 48 monthly rows from 01/2021 to 12/2024, which cover every entry date and the
        // final date 15/10/2024. The rate cycles every seven months: i = 0 gives 0.10, i = 6 gives
        // 0.88, and i = 7 gives 0.10 again.
        for (int i = 0; i < 48; ++i)
            linhas.append({QDate(2021, 1, 1).addMonths(i), 0.1 + (i % 7) * 0.13});
        // Table 60 is the default that the preference update below points to, and calculoEsperado
        // loads the same table for the engine.
        relciviltest::insereTabela(60, QStringLiteral("TESTE MENSAL"), QLatin1Char('P'), linhas);
        relciviltest::preferencias(QStringLiteral("Campinas"), QStringLiteral("Escritório Modelo"),
                                   QStringLiteral("Cálculos Judiciais"));
        QSqlQuery q(Database::connection());
        // These preferences are the rates, fine and fee that calculoEsperado repeats by hand (1
        // and 0.5, 10 %, 20 % with the fine). If either side changes alone, the report comparisons
        // stop matching.
        q.exec(QStringLiteral("UPDATE PREFER SET TabelaDefault = 60, Juros = 1, Juros2 = 0.5, Multa = 10, "
                              "Honorarios = 20, HonorariosComMulta = 1, MesFechadoInicial = 0, MesFechadoFinal = 0"));
    }
    void TearDown() override
    {
        // Closes any window a test left open through its exit button. The posted deferred deletes
        // are then flushed so the window is really destroyed before the menu that opened it is
        // reset.
        if (JanelaCalculoRapido* w = testsupport::janelaAberta<JanelaCalculoRapido>()) {
            filho<QPushButton>(w, QStringLiteral("BitBtnSair"))->click();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        menu.reset();
        AppState::instance().reset();
        removeJanelasProcesso();
    }
    // Opens the window as a user would, through the menu item. It returns null when no window
    // appeared, and every test asserts on that before going on.
    JanelaCalculoRapido* abre()
    {
        menu = std::make_unique<TFormMenu>(pastaComSkin());
        menu->show();
        menu->formActivate();
        menu->executaItem(QStringLiteral("Correção de Débitos"));
        JanelaCalculoRapido* w = testsupport::janelaAberta<JanelaCalculoRapido>();
        // FormActivate is called by hand after the menu opens the window. Its first run loads the
        // preferences, which the table-failure test checks on a second opening.
        if (w)
            w->FormActivate();
        return w;
    }
    // Boxes are named with a 1-based row suffix. The start date is typed before the interest date,
    // because typing the start date copies it into the interest box; the typed interest date must
    // then overwrite that copy.
    void digitaLinhas(JanelaCalculoRapido* w, const Linha* linhas, int n)
    {
        for (int i = 0; i < n; ++i) {
            const QString k = QString::number(i + 1);
            digita(filho<QLineEdit>(w, QStringLiteral("valorparc") + k), QString::fromLatin1(linhas[i].valor));
            digita(filho<QLineEdit>(w, QStringLiteral("dataparc") + k), QString::fromLatin1(linhas[i].inicio));
            digita(filho<QLineEdit>(w, QStringLiteral("datajurosparc") + k), QString::fromLatin1(linhas[i].juros));
            // The correction choice is set straight on the combo, not typed, so only the text
            // boxes go through digita's typing path.
            filho<QComboBox>(w, QStringLiteral("correcao") + k)->setCurrentText(QString::fromLatin1(linhas[i].correcao));
        }
    }
    // Reads back what "&Calcular" wrote, in Numero order, as eight columns whose indexes follow
    // the SELECT list. Index 3 is the amount scaled by 10000.
    static QList<QVariantList> linhasRapidas()
    {
        QList<QVariantList> out;
        QSqlQuery q(Database::connection());
        q.exec(QStringLiteral("SELECT Identificacao, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico "
                              "FROM PARCELARAPID ORDER BY Numero"));
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < 8; ++i)
                l << q.value(i);
            out << l;
        }
        return out;
    }
    // Owned by the fixture and reset in TearDown only after the window it opened has been closed
    // and deleted.
    std::unique_ptr<TFormMenu> menu;
};

} // namespace

TEST_F(RapidoJanela, CalcularGuardaAsCincoParcelas)
{
    // The scripted dialogs record each message and answer file prompts from a queue, so the window
    // never blocks on a real dialog.
    ScriptedDialogsGuard dialogs;
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Execução dos cálculos "));
    digitaLinhas(w, kCinco, 5);
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    // "&Calcular" shows one notice per row with the amount it read, without grouping and without
    // trailing zeros: "1.500,50" is shown as "1500,5".
    EXPECT_EQ(dialogs->messages(), (QStringList{QStringLiteral("1500,5"), QStringLiteral("2000"),
                                                QStringLiteral("300,25"), QStringLiteral("4000"),
                                                QStringLiteral("75,4")}));
    const QList<QVariantList> rows = linhasRapidas();
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i][0].toString(), QString());
        EXPECT_EQ(rows[i][1].toString(), QStringLiteral("P"));
        EXPECT_EQ(rows[i][2].toString(), dt(kCinco[i].inicio).toString(Qt::ISODate));
        // 1500.50 is stored as the integer 15005000. llround keeps a value such as 75.40 × 10000
        // from landing one unit off.
        EXPECT_EQ(rows[i][3].toLongLong(), qint64(std::llround(kValores[i] * 10000)));
        // The interest flag is stored as "S" on every row, whatever was typed.
        EXPECT_EQ(rows[i][4].toString(), QStringLiteral("S"));
        EXPECT_EQ(rows[i][5].toString(), dt(kCinco[i].juros).toString(Qt::ISODate));
        EXPECT_EQ(rows[i][6].toString(), QString::fromLatin1(kCinco[i].correcao));
        EXPECT_EQ(rows[i][7].toString(), QString());
    }
    // Nothing else changes: the three idle buttons stay disabled, the report buttons enabled.
    EXPECT_FALSE(filho<QPushButton>(w, QStringLiteral("BitBtnNovoCalculo"))->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, QStringLiteral("BitBtnExportarPdf"))->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(w, QStringLiteral("BitBtnParcelas"))->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(w, QStringLiteral("BitBtnResumo"))->isEnabled());

    // A second "&Calcular" replaces the stored amounts with the new ones.
    dialogs->clear();
    // Row 1 is left empty and row 3 is set to zero. Both should be read as 0 and left out of the
    // table.
    filho<QLineEdit>(w, QStringLiteral("valorparc1"))->clear();
    filho<QLineEdit>(w, QStringLiteral("valorparc3"))->setText(QStringLiteral("0"));
    // A pasted negative amount is refused, naming the row, and nothing is written.
    filho<QLineEdit>(w, QStringLiteral("valorparc4"))->setText(QStringLiteral("-10"));
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Valor inválido na Parcela 4 !!")});
    // The refusal happens before anything is written, so the five rows of the first run are still
    // there.
    EXPECT_EQ(linhasRapidas().size(), 5);
    dialogs->clear();
    filho<QLineEdit>(w, QStringLiteral("valorparc4"))->setText(QStringLiteral("0"));
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    // Empty and zero rows are reported as "0". Only rows 2 and 5 keep a nonzero amount.
    EXPECT_EQ(dialogs->messages(), (QStringList{QStringLiteral("0"), QStringLiteral("2000"), QStringLiteral("0"),
                                                QStringLiteral("0"), QStringLiteral("75,4")}));
    const QList<QVariantList> depois = linhasRapidas();
    ASSERT_EQ(depois.size(), 2);
    // 2000 × 10000 = 20000000 and 75.40 × 10000 = 754000. The three zero rows were dropped, not
    // stored as zero.
    EXPECT_EQ(depois[0][3].toLongLong(), 20000000);
    EXPECT_EQ(depois[1][3].toLongLong(), 754000);
}

// A second "&Calcular" with every row empty still rewrites the table: it reports five zeros and
// leaves no stored rows.
TEST_F(RapidoJanela, CalcularSemNadaDigitadoEsvaziaATabela)
{
    ScriptedDialogsGuard dialogs;
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    digitaLinhas(w, kCinco, 1);
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    ASSERT_EQ(linhasRapidas().size(), 1);
    dialogs->clear();
    filho<QLineEdit>(w, QStringLiteral("valorparc1"))->clear();
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    EXPECT_EQ(dialogs->messages(), QStringList(5, QStringLiteral("0")));
    EXPECT_TRUE(linhasRapidas().isEmpty());
}

TEST_F(RapidoJanela, DataInvalidaNaoGravaNada)
{
    ScriptedDialogsGuard dialogs;
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    digitaLinhas(w, kCinco, 2);
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    ASSERT_EQ(linhasRapidas().size(), 2);

    struct Caso {
        const char* caixa;
        const char* texto;
        const char* mensagem;
    };
    // One bad box per case: an impossible date, an unfilled date mask, and amounts with letters, a
    // misplaced separator, a minus sign or too many digits. Each notice names the row.
    const Caso casos[] = {
        {"dataparc2", "31/02/2022", "Data de início da correção inválida na Parcela 2 !!"},
        {"datajurosparc2", "  /  /    ", "Data de início dos juros inválida na Parcela 2 !!"},
        {"valorparc2", "12a", "Valor inválido na Parcela 2 !!"},
        {"valorparc2", "10.50", "Valor inválido na Parcela 2 !!"},
        {"valorparc2", "1,2,3", "Valor inválido na Parcela 2 !!"},
        {"valorparc2", "-250,00", "Valor inválido na Parcela 2 !!"},
        {"valorparc2", "123.456.789.012.345", "Valor inválido na Parcela 2 !!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa);
        // The two valid rows are retyped before each case, so the only fault is the box the case
        // sets.
        digitaLinhas(w, kCinco, 2);
        dialogs->clear();
        filho<QLineEdit>(w, QString::fromLatin1(c.caixa))->setText(QString::fromLatin1(c.texto));
        filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
        EXPECT_EQ(dialogs->messages(), QStringList{QString::fromUtf8(c.mensagem)});
        // The amounts of the last "&Calcular" stay as they were.
        EXPECT_EQ(linhasRapidas().size(), 2);
    }
    // The refused row took the focus back; a valid amount lets the window close without its exit check's notice.
    digita(filho<QLineEdit>(w, QStringLiteral("valorparc2")), QStringLiteral("2000"));
    // The list still holds only the last case's notice, so typing a valid amount into the refused
    // box raised no new message.
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Valor inválido na Parcela 2 !!")});
}

// No dialogs guard is needed here, because typing dates raises no message.
TEST_F(RapidoJanela, DataDosJurosAcompanhaADataInicial)
{
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    QLineEdit* inicio = filho<QLineEdit>(w, QStringLiteral("dataparc1"));
    QLineEdit* juros = filho<QLineEdit>(w, QStringLiteral("datajurosparc1"));
    digita(inicio, QStringLiteral("10/05/2020"));
    EXPECT_EQ(juros->text(), QStringLiteral("10/05/2020"));
    digita(inicio, QStringLiteral("11/05/2020"));
    EXPECT_EQ(juros->text(), QStringLiteral("11/05/2020"));
    // Set apart by the user, the interest date stays.
    digita(juros, QStringLiteral("01/06/2020"));
    digita(inicio, QStringLiteral("12/05/2020"));
    // Once the interest date has been typed apart from the start date, later start dates no longer
    // overwrite it.
    EXPECT_EQ(juros->text(), QStringLiteral("01/06/2020"));
}

TEST_F(RapidoJanela, MesFechadoSoComTabelaPercentual)
{
    {
        // The first window is closed and destroyed and the menu is reset, so the later abre()
        // builds a new menu and window that read the changed default table.
        JanelaCalculoRapido* w = abre();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(filho<QWidget>(w, QStringLiteral("GroupBoxMesFechado"))->isHidden());
        filho<QPushButton>(w, QStringLiteral("BitBtnSair"))->click();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu.reset();
    }
    // Table 961 is of type 'V' rather than 'P'. Making it the default hides the closed-month
    // options.
    relciviltest::insereTabela(961, QStringLiteral("TESTE VALOR"), QLatin1Char('V'), {{QDate(2021, 1, 1), 100.0}});
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("UPDATE PREFER SET TabelaDefault = 961"));
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(filho<QWidget>(w, QStringLiteral("GroupBoxMesFechado"))->isHidden());
}

// ---- Reports --------------------------------------------------------------------------------------------------

namespace {

// Keeps the engine's input and data together with its result. The expected report lines need both
// the rows (via rastro's parcela index) and the final date.
struct Execucao {
    EntradaCalculoCivil entrada;
    DadosCalculoCivil dados;
    ResultadoCalculoCivil r;
};

// The run of the civil engine on the five typed entries, built here from what was typed.
Execucao calculoEsperado(const QDate& T, int unidade, bool compostos)
{
    // Rebuilds, from the same typed rows and the fixture's preferences, the run the window should
    // perform. ValorOutros1 = 150 matches the "Custas do perito" amount the report test types.
    Execucao x;
    for (int i = 0; i < 5; ++i) {
        ParcelaCivil p;
        p.tipo = TipoParcela::Principal;
        p.dataInicial = dt(kCinco[i].inicio);
        p.valor = kValores[i];
        p.juros = true;
        p.dataJuros = dt(kCinco[i].juros);
        p.correcao = QString::fromLatin1(kCinco[i].correcao) == QStringLiteral("S");
        x.dados.parcelas.push_back(p);
    }
    // Loads table 60 and the currencies from the same database the window uses, so both runs see
    // identical indexes.
    EXPECT_TRUE(CarregaTabelaIndice(60, &x.dados.tabela));
    EXPECT_TRUE(CarregaMoedas(&x.dados.moedas));
    EntradaCalculoCivil& e = x.entrada;
    e.modo = ModoCalculo::Relatorio;
    e.jurosRapidos = true;
    e.dataFinal = T;
    e.unidadeTaxa = static_cast<UnidadeTaxa>(unidade);
    e.tipoJuros = compostos ? TipoJuros::Compostos : TipoJuros::Simples;
    e.honorariosComMulta = true;
    e.parametros.TaxaJuros1 = 1;
    e.parametros.TaxaJuros2 = 0.5;
    e.parametros.TaxaJuros3 = 0.5;
    e.parametros.PercMulta = 10;
    e.parametros.PercHonorarios = 20;
    e.parametros.ValorOutros1 = 150;
    x.r = CivilEngine(e, x.dados).Executa();
    EXPECT_TRUE(x.r.concluido());
    return x;
}

// Pads a label with dots to 25 characters and adds ": ", the width of the fixed labels. For
// example, "Custas do perito" has 16 characters, so it gets 9 dots.
QString rotulo(const QString& s) { return s + Replica(25 - int(s.size()), QLatin1Char('.')) + QStringLiteral(": "); }

// The general summary's amount lines of a run.
QStringList linhasDeTotais(const ResultadoCalculoCivil& r)
{
    // The currency symbol of the run goes between each label and its amount, and the amount is
    // padded to 17 characters.
    const QString s = r.simboloAtual;
    auto linha = [&](const QString& rot, double v, const char* marca) {
        return rot + s + relciviltest::pad(valor(v), 17) + QString::fromLatin1(marca);
    };
    // The nine amount lines in the order the general summary prints them. Only the last one
    // carries "Responsável" after 19 spaces.
    return {
        linha(QStringLiteral("Principal ...............: "), r.totais.TotalPrincipal, " (+)"),
        linha(QStringLiteral("Correção do Principal ...: "), r.totais.TotalCorrecaoPrincipal, " (+)"),
        linha(QStringLiteral("Juros do Principal ......: "), r.totais.TotalJurosPrincipal, " (+)"),
        linha(QStringLiteral("Sub-Total 1 .............: "), r.resultados.SubTotal1, " (=)"),
        linha(QStringLiteral("Sub-Total 2 .............: "), r.resultados.SubTotal2, " (=)"),
        linha(rotulo(QStringLiteral("Honorários (20,00%)")), r.resultados.ValorHonorarios, " (+)"),
        linha(rotulo(QStringLiteral("Multa (10,00 % S1) ")), r.resultados.ValorMulta, " (+)"),
        linha(rotulo(QStringLiteral("Custas do perito")), 150, " (+)"),
        linha(QStringLiteral("TOTAL GERAL .............: "), r.resultados.TotalGeral, " (=)")
            + Replica(19, QLatin1Char(' ')) + QStringLiteral("Responsável"),
    };
}

} // namespace

TEST_F(RapidoJanela, ResumoEDetalhadoEmPdfComOsTotaisDoMotor)
{
    ScriptedDialogsGuard dialogs;
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    // Company name and footer are set so that the report can be shown to leave them out. The
    // office name comes from the preferences instead.
    AppState::instance().NomeEmpresa = QStringLiteral("Empresa Que Não Aparece");
    AppState::instance().RodapeRelatorio = QStringLiteral("Rodapé Que Não Aparece");
    AppState::instance().dadosUsuario.nome = QStringLiteral("Ana Ramos");
    digitaLinhas(w, kCinco, 5);
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    digita(filho<QLineEdit>(w, QStringLiteral("MaskEditUltima")), QStringLiteral("15/10/2024"));
    digita(filho<QLineEdit>(w, QStringLiteral("EditJuros2")), QStringLiteral("0,5"));
    filho<QLineEdit>(w, QStringLiteral("EditOutros1"))->setText(QStringLiteral("Custas do perito"));
    digita(filho<QLineEdit>(w, QStringLiteral("EditOutros1v")), QStringLiteral("150"));
    // After typing, the box reformats "150" to two decimals.
    EXPECT_EQ(filho<QLineEdit>(w, QStringLiteral("EditOutros1v"))->text(), QStringLiteral("150,00"));
    dialogs->clear();

    // Unit 0 and simple interest are the window's defaults here. The engine's result supplies
    // every figure the PDFs must show.
    const Execucao x = calculoEsperado(dt("15/10/2024"), 0, false);
    // A positive total keeps the comparisons from passing on an all-zero run.
    ASSERT_GT(x.r.resultados.TotalGeral, 0);
    const QStringList totais = linhasDeTotais(x.r);

    const QString pasta = testsupport::newFolder(QStringLiteral("rapidopdf"));
    // Queues the file name for the save prompt, picks the report with its radio button and exports
    // it. It then checks the PDF's metadata and returns its text lines.
    auto pdf = [&](const char* radio, const QString& nome) {
        const QString arquivo = QDir(pasta).filePath(nome);
        dialogs->fileNames.enqueue(arquivo);
        filho<QRadioButton>(w, QString::fromLatin1(radio))->setChecked(true);
        filho<QPushButton>(w, QStringLiteral("BitBtnOkPdf"))->click();
        EXPECT_TRUE(QFile::exists(arquivo)) << nome.toStdString();
        // No author and no subject on these reports.
        const auto inf = relciviltest::info(arquivo);
        EXPECT_TRUE(inf.value(QStringLiteral("Author")).isEmpty());
        EXPECT_TRUE(inf.value(QStringLiteral("Subject")).isEmpty());
        return relciviltest::textoFixo(arquivo);
    };

    // The summary.
    const QStringList resumo = pdf("RadioResumoPdf", QStringLiteral("resumo.pdf"));
    // Only save-file prompts count. After the summary export exactly one is expected, with this
    // caption and filter.
    const QList<ScriptedDialogs::Entry> salvar = [&] {
        QList<ScriptedDialogs::Entry> l;
        for (const auto& e : dialogs->log)
            if (e.kind == ScriptedDialogs::Kind::SaveFile)
                l << e;
        return l;
    }();
    ASSERT_EQ(salvar.size(), 1);
    EXPECT_EQ(salvar[0].caption, QStringLiteral("Selecione um nome para o arquivo pdf a ser salvo."));
    EXPECT_EQ(salvar[0].filter, QStringLiteral("Arquivos AcrobatReader (*.pdf)"));

    // Each principal entry's interest line, and the totals, whole lines.
    QStringList esperadasResumo;
    // The days run from the entry's interest date to the final date, grouped by "#,##0". The dots
    // fill 13 − 4 − the length of the day count. For example, 15/03/2021 to 15/10/2024 is 1310
    // days, printed "1.310", which leaves 4 dots.
    for (const RastroParcela& r : x.r.rastro) {
        const ParcelaCivil& p = x.dados.parcelas[static_cast<size_t>(r.parcela)];
        const QString d = FormatFloat(QStringLiteral("#,##0"), p.dataJuros.daysTo(x.entrada.dataFinal));
        esperadasResumo << QStringLiteral("          Juros de Mora ..... (1,00 % e 0,50 % ao ano / ") + d
                               + QStringLiteral(" dias ") + Replica(13 - 4 - int(d.size()), QLatin1Char('.'))
                               + relciviltest::pad(valor(r.valorJuros), 18) + QStringLiteral("  ") + r.simboloAtual;
    }
    esperadasResumo << totais;
    // The expected lines are matched as whole lines against the PDF body. The empty expected lines
    // are dropped from the comparison.
    EXPECT_EQ(relciviltest::linhasDoCorpo(resumo, esperadasResumo), relciviltest::semVazias(esperadasResumo));
    const QString tudoResumo = resumo.join(QLatin1Char('\n'));
    EXPECT_TRUE(tudoResumo.contains(QStringLiteral("Quintara - Correcao e Atualizacao Monetaria")));
    // The rates sentence names both rates around the fixed split date 01/01/2003 and ends with the
    // final date.
    EXPECT_TRUE(tudoResumo.contains(QStringLiteral("Juros de mora de 1,00 % antes de 01/01/2003 e 0,50 % depois de "
                                                   "01/01/2003 ao ano. Cálculo atualizado até 15/10/2024")));
    EXPECT_TRUE(tudoResumo.contains(QStringLiteral("Escritório Modelo")));
    EXPECT_FALSE(tudoResumo.contains(QStringLiteral("Empresa Que Não Aparece")));
    EXPECT_FALSE(tudoResumo.contains(QStringLiteral("Rodapé Que Não Aparece")));
    // The quick summary has neither a sentence-fee line nor an interest-type line.
    EXPECT_FALSE(tudoResumo.contains(QStringLiteral("Honorários Sent.")));
    EXPECT_FALSE(tudoResumo.contains(QStringLiteral("Tipo de Juros")));

    // The statement.
    const QStringList detalhado = pdf("RadioDetalhadoPdf", QStringLiteral("detalhado.pdf"));
    QStringList esperadasDetalhado;
    // Each entry gives three statement lines: the interest start date, a line dated at the final
    // date with its days, interest and running value, and a per-entry summary of correction and
    // interest.
    for (const RastroParcela& r : x.r.rastro) {
        const ParcelaCivil& p = x.dados.parcelas[static_cast<size_t>(r.parcela)];
        const qint64 dias = p.dataJuros.daysTo(x.entrada.dataFinal);
        esperadasDetalhado << Replica(22, QLatin1Char(' ')) + QStringLiteral("Juros calculados a partir de ")
                                  + p.dataJuros.toString(QStringLiteral("dd/MM/yyyy"));
        // Here the day count is printed without grouping, unlike the summary's "#,##0". The
        // running value is the converted amount plus its correction plus its interest.
        esperadasDetalhado << QStringLiteral("          15/10/2024  Juros de ") + QString::number(dias)
                                  + QStringLiteral(" dias    ") + relciviltest::pad(valor(r.valorJuros), 18)
                                  + QLatin1Char(' ')
                                  + relciviltest::pad(valor(r.valorConvertido + r.valorCorrecao + r.valorJuros), 18)
                                  + QLatin1Char(' ') + r.simboloAtual;
        esperadasDetalhado << QStringLiteral("Resumo: Correção: ") + r.simboloAtual + QLatin1Char(' ')
                                  + valor(r.valorCorrecao) + QStringLiteral(" / Juros: ") + r.simboloAtual
                                  + QLatin1Char(' ') + valor(r.valorJuros);
    }
    esperadasDetalhado << totais;
    EXPECT_EQ(relciviltest::linhasDoCorpo(detalhado, esperadasDetalhado), relciviltest::semVazias(esperadasDetalhado));
    const QString tudoDetalhado = detalhado.join(QLatin1Char('\n'));
    EXPECT_TRUE(tudoDetalhado.contains(QStringLiteral("Quintara - Correcao e Atualizacao Monetaria")));
    // The quick statement has no rate-change note and no accumulated-value column.
    EXPECT_FALSE(tudoDetalhado.contains(QStringLiteral("Mudança de Juros")));
    EXPECT_FALSE(tudoDetalhado.contains(QStringLiteral("Valor Acumulado")));
    // Only the closing word of each export.
    for (const QString& m : dialogs->messages())
        EXPECT_TRUE(m.startsWith(QStringLiteral("Sucesso!!\nArquivo gravado em:\n"))) << m.toStdString();
}

TEST_F(RapidoJanela, BotoesAbremAVisualizacaoMesmoSemCalcular)
{
    ScriptedDialogsGuard dialogs;
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    QList<Relatorio> vistos;
    {
        // The guard catches each report sent to the preview and stops catching at the end of its
        // block, before the checks run.
        VisualizadorGuard g([&](const Relatorio& r) { vistos << r; });
        filho<QPushButton>(w, QStringLiteral("BitBtnResumo"))->click();
        filho<QPushButton>(w, QStringLiteral("BitBtnDetalhado"))->click();
    }
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0].nome, QStringLiteral("Resumo"));
    EXPECT_EQ(vistos[1].nome, QStringLiteral("Detalhado"));
    // No entries stored: the general summary with every total at 0,00.
    const CorpoTexto* corpo = vistos[0].corpoTexto(QStringLiteral("Corpo"));
    ASSERT_NE(corpo, nullptr);
    // With nothing stored, the total line shows 0,00 and no symbol between the label and the
    // padded amount.
    EXPECT_TRUE(corpo->linhas.contains(QStringLiteral("TOTAL GERAL .............: ") + relciviltest::pad(QStringLiteral("0,00"), 17)
                                       + QStringLiteral(" (=)") + Replica(19, QLatin1Char(' '))
                                       + QStringLiteral("Responsável")))
        << corpo->linhas.join(QLatin1Char('\n')).toStdString();
    // Opening the previews without a prior "&Calcular" raises no message.
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(RapidoJanela, OpcoesDaJanelaChegamAoMotor)
{
    // Rate per year, compound, pro rata and a fixed fee chosen in the window: the report's general summary is the
    // engine's run with the same choices.
    ScriptedDialogsGuard dialogs;
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    digitaLinhas(w, kCinco, 5);
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    digita(filho<QLineEdit>(w, QStringLiteral("MaskEditUltima")), QStringLiteral("15/10/2024"));
    digita(filho<QLineEdit>(w, QStringLiteral("EditJuros")), QStringLiteral("12"));
    digita(filho<QLineEdit>(w, QStringLiteral("EditJuros2")), QStringLiteral("6"));
    digita(filho<QLineEdit>(w, QStringLiteral("EditHonorariosv")), QStringLiteral("1.000"));
    // The fixed fee is reformatted to "1000,00", with two decimals but without the grouping that
    // valor() uses.
    EXPECT_EQ(filho<QLineEdit>(w, QStringLiteral("EditHonorariosv"))->text(), QStringLiteral("1000,00"));
    // Index 1 of the unit combo is matched by UnidadeTaxa::Ano in the expected run below.
    filho<QComboBox>(w, QStringLiteral("cbxtaxajuros"))->setCurrentIndex(1);
    filho<QRadioButton>(w, QStringLiteral("RadioJurosCompostos"))->setChecked(true);
    filho<QCheckBox>(w, QStringLiteral("CheckBoxProrata"))->setChecked(true);
    dialogs->clear();

    Execucao x;
    for (int i = 0; i < 5; ++i) {
        ParcelaCivil p;
        p.dataInicial = dt(kCinco[i].inicio);
        p.valor = kValores[i];
        p.juros = true;
        p.dataJuros = dt(kCinco[i].juros);
        p.correcao = QString::fromLatin1(kCinco[i].correcao) == QStringLiteral("S");
        x.dados.parcelas.push_back(p);
    }
    ASSERT_TRUE(CarregaTabelaIndice(60, &x.dados.tabela));
    ASSERT_TRUE(CarregaMoedas(&x.dados.moedas));
    x.entrada.modo = ModoCalculo::Relatorio;
    x.entrada.jurosRapidos = true;
    x.entrada.dataFinal = dt("15/10/2024");
    x.entrada.unidadeTaxa = UnidadeTaxa::Ano;
    x.entrada.tipoJuros = TipoJuros::Compostos;
    x.entrada.proRata = true;
    x.entrada.honorariosComMulta = true;
    x.entrada.parametros.TaxaJuros1 = 12;
    x.entrada.parametros.TaxaJuros2 = 6;
    x.entrada.parametros.TaxaJuros3 = 6;
    x.entrada.parametros.PercMulta = 10;
    x.entrada.parametros.PercHonorarios = 20;
    // A fixed fee of 1000 takes the place of the 20 % fee, as the next check confirms on the
    // engine's result.
    x.entrada.parametros.ValorFixoHonorarios = 1000;
    x.r = CivilEngine(x.entrada, x.dados).Executa();
    ASSERT_TRUE(x.r.concluido());
    EXPECT_DOUBLE_EQ(x.r.resultados.ValorHonorarios, 1000.0);

    QList<Relatorio> vistos;
    {
        VisualizadorGuard g([&](const Relatorio& r) { vistos << r; });
        filho<QPushButton>(w, QStringLiteral("BitBtnResumo"))->click();
        filho<QPushButton>(w, QStringLiteral("BitBtnDetalhado"))->click();
    }
    ASSERT_EQ(vistos.size(), 2);
    const QString s = x.r.simboloAtual;
    const QString total = QStringLiteral("TOTAL GERAL .............: ") + s
                          + relciviltest::pad(valor(x.r.resultados.TotalGeral), 17) + QStringLiteral(" (=)")
                          + Replica(19, QLatin1Char(' ')) + QStringLiteral("Responsável");
    const QString juros = QStringLiteral("Juros do Principal ......: ") + s
                          + relciviltest::pad(valor(x.r.totais.TotalJurosPrincipal), 17) + QStringLiteral(" (+)");
    // With a fixed fee, the label carries no percentage, only "Honorários " padded by rotulo.
    const QString honorarios = rotulo(QStringLiteral("Honorários ")) + s + relciviltest::pad(valor(1000), 17)
                               + QStringLiteral(" (+)");
    for (Relatorio& r : vistos) {
        SCOPED_TRACE(r.nome.toStdString());
        const QStringList linhas = r.corpoTexto(QStringLiteral("Corpo"))->linhas;
        EXPECT_TRUE(linhas.contains(total)) << linhas.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(linhas.contains(juros));
        EXPECT_TRUE(linhas.contains(honorarios));
        // The rates line keeps "ao ano." whatever the unit.
        EXPECT_EQ(r.texto(QStringLiteral("LinhaTaxas")).left(82),
                  QStringLiteral("Juros de mora de 12,00 % antes de 01/01/2003 e 6,00 % depois de 01/01/2003 ao ano."));
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(RapidoJanela, DataFinalInvalidaNaoGeraRelatorio)
{
    ScriptedDialogsGuard dialogs;
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    // setText puts the impossible date in the box without the typing path. Only the report
    // button's own check sees it.
    filho<QLineEdit>(w, QStringLiteral("MaskEditUltima"))->setText(QStringLiteral("31/02/2024"));
    int vistos = 0;
    VisualizadorGuard g([&](const Relatorio&) { ++vistos; });
    filho<QPushButton>(w, QStringLiteral("BitBtnResumo"))->click();
    // No report reaches the preview, and a single notice names the invalid final date.
    EXPECT_EQ(vistos, 0);
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Data final inválida !!")});
}

TEST_F(RapidoJanela, TabelaQueNaoAbreFechaAJanela)
{
    ScriptedDialogsGuard dialogs;
    QSqlQuery q(Database::connection());
    // Renaming the currency table makes the window's table opening fail. The original name is
    // restored further down.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE MOEDA RENAME TO MOEDA_FORA")));
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->TabelasAbertas());
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Não Foi Possível abrir a tabela \"MOEDA\"")});
    // Closed once the opening has finished; the calculation flag is free again.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(testsupport::janelaAberta<JanelaCalculoRapido>(), nullptr);
    EXPECT_FALSE(flagRef(JanelaFlag::Calculo));
    // The next opening is a first activation: it loads the preferences.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE MOEDA_FORA RENAME TO MOEDA")));
    // The first rate preference is changed to 1.5, so a first activation that loads preferences
    // shows "1,50".
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE PREFER SET Juros = 1.5")));
    // The menu from the first abre() is reused to open the window again.
    menu->executaItem(QStringLiteral("Correção de Débitos"));
    w = testsupport::janelaAberta<JanelaCalculoRapido>();
    ASSERT_NE(w, nullptr);
    w->FormActivate();
    EXPECT_TRUE(w->TabelasAbertas());
    EXPECT_EQ(filho<QLineEdit>(w, QStringLiteral("EditJuros"))->text(), QStringLiteral("1,50"));
}

TEST_F(RapidoJanela, RelatoriosImprimemAsParcelasDaTela)
{
    // "&Calcular" stored five entries; the rows were then changed on screen to one of 777,00: both reports print
    // that row, not the stored ones, and the stored rows stay as "&Calcular" left them.
    ScriptedDialogsGuard dialogs;
    JanelaCalculoRapido* w = abre();
    ASSERT_NE(w, nullptr);
    digitaLinhas(w, kCinco, 5);
    filho<QPushButton>(w, QStringLiteral("BitBtnProcessar"))->click();
    ASSERT_EQ(linhasRapidas().size(), 5);
    // The on-screen rows are changed without pressing "&Calcular", so the table still holds the
    // five stored rows while the screen shows one row of 777.
    filho<QLineEdit>(w, QStringLiteral("valorparc1"))->setText(QStringLiteral("777"));
    for (int i = 2; i <= 5; ++i)
        filho<QLineEdit>(w, QStringLiteral("valorparc") + QString::number(i))->clear();
    digita(filho<QLineEdit>(w, QStringLiteral("MaskEditUltima")), QStringLiteral("15/10/2024"));
    dialogs->clear();

    Execucao x;
    // The expected run has only the on-screen row: 777 from row 1's dates, with default correction
    // and interest settings.
    ParcelaCivil p;
    p.dataInicial = dt(kCinco[0].inicio);
    p.valor = 777;
    p.juros = true;
    p.dataJuros = dt(kCinco[0].juros);
    x.dados.parcelas.push_back(p);
    ASSERT_TRUE(CarregaTabelaIndice(60, &x.dados.tabela));
    ASSERT_TRUE(CarregaMoedas(&x.dados.moedas));
    x.entrada.modo = ModoCalculo::Relatorio;
    x.entrada.jurosRapidos = true;
    x.entrada.dataFinal = dt("15/10/2024");
    x.entrada.honorariosComMulta = true;
    x.entrada.parametros.TaxaJuros1 = 1;
    x.entrada.parametros.TaxaJuros2 = 0.5;
    x.entrada.parametros.TaxaJuros3 = 0.5;
    x.entrada.parametros.PercMulta = 10;
    x.entrada.parametros.PercHonorarios = 20;
    x.r = CivilEngine(x.entrada, x.dados).Executa();
    ASSERT_TRUE(x.r.concluido());

    QList<Relatorio> vistos;
    {
        VisualizadorGuard g([&](const Relatorio& r) { vistos << r; });
        filho<QPushButton>(w, QStringLiteral("BitBtnResumo"))->click();
        filho<QPushButton>(w, QStringLiteral("BitBtnDetalhado"))->click();
    }
    ASSERT_EQ(vistos.size(), 2);
    const QString total = QStringLiteral("TOTAL GERAL .............: ") + x.r.simboloAtual
                          + relciviltest::pad(valor(x.r.resultados.TotalGeral), 17) + QStringLiteral(" (=)")
                          + Replica(19, QLatin1Char(' ')) + QStringLiteral("Responsável");
    for (Relatorio& r : vistos) {
        SCOPED_TRACE(r.nome.toStdString());
        const QString texto = r.corpoTexto(QStringLiteral("Corpo"))->linhas.join(QLatin1Char('\n'));
        EXPECT_TRUE(texto.contains(total)) << texto.toStdString();
        // Neither stored amount appears in either report, so the reports are built from the screen
        // rows.
        EXPECT_FALSE(texto.contains(QStringLiteral("1.500,50")));
        EXPECT_FALSE(texto.contains(QStringLiteral("4.000,00")));
    }
    // Only the statement (the second preview) prints the entry amount itself. The summary shows
    // per-entry interest, not amounts.
    EXPECT_TRUE(vistos[1].corpoTexto(QStringLiteral("Corpo"))->linhas.join(QLatin1Char('\n')).contains(
        QStringLiteral("777,00")));
    // Printing the reports leaves the stored rows as "&Calcular" wrote them.
    EXPECT_EQ(linhasRapidas().size(), 5);
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(QStringLiteral(" | ")).toStdString();
}
