// The FGTS account register and its statement import, through the real widgets.
#include <gtest/gtest.h>

#include "FgtsTestSupport.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "db/Settings.h"
#include "office/LeitorPlanilha.h"
#include "fgts/ImportaExtratoFgts.h"
#include "fgts/TFormAtualizaFGTS.h"
#include "fgts/TFormCalculoFGTS.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace quintara;
using namespace fgtsteste;

namespace {

// Test fixture that opens the FGTS register form over a fresh database, with scripted dialogs in
// place of real ones, so each test drives the real widgets and then reads the tables the form
// wrote.
struct Registro {
    // Members are built in declaration order, so the scripted dialogs exist before the constructor
    // body creates the form. They are destroyed only after the destructor body has deleted it.
    ScriptedDialogsGuard dialogs;
    TFormCalculoFGTS* w = nullptr;

    // The optional `antes` seeds rows before the form exists, so the form opens already positioned
    // on them. A test that seeds after construction would see an empty register.
    explicit Registro(const std::function<void()>& antes = {})
    {
        // The order matters: the database is emptied first, the dataset error reporter is
        // installed, and the shared window flags are reset before any seeding. Only after that is
        // the form created.
        testsupport::freshDatabase();
        installDatasetErrorReporter();
        AppState::instance().reset();
        // An ASSERT inside `antes` only returns from the lambda, so the form is still built after
        // a failed seed. The failure is still recorded.
        if (antes)
            antes();
        w = new TFormCalculoFGTS;
        mostraAtiva(w);
        // Lets the show and activation events settle before the test starts looking up child
        // widgets or reading labels.
        QApplication::processEvents();
    }
    // The fixture owns the form. It is deleted when the fixture leaves scope, and the dialog guard
    // is torn down after it.
    ~Registro() { delete w; }

    // Looks up a child of the form by object name through `filho`; the default type is QWidget.
    template <class T = QWidget> T* x(const char* nome) const { return filho<T>(w, nome); }
    void clica(const char* nome) const { testsupport::clica(w, nome); }
    void digita(const char* nome, const QString& texto) const { digitaEm(w, nome, texto); }
};

// Writes a workbook with openpyxl (the spreadsheet library of the system's own Python).
QString planilha(const QString& nome, const QString& corpo)
{
    // Every workbook gets its own folder from `newFolder`, so tests can reuse names such as
    // "extrato.xlsx".
    const QString pasta = testsupport::newFolder(QStringLiteral("xlsx"));
    // The workbook path is passed to the script as `sys.argv[1]`, so the script never embeds the
    // path itself.
    const QString arquivo = QDir(pasta).filePath(nome);
    const QString script = QDir(pasta).filePath(QStringLiteral("gera.py"));
    QFile f(script);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The snippet in `corpo` runs with `ws` bound to the active sheet and `D` as a short name for
    // `datetime.date`. After it runs, the workbook is saved to the path argument.
    f.write(("import openpyxl, datetime, sys\nD = datetime.date\nwb = openpyxl.Workbook()\nws = wb.active\n" + corpo +
             "\nwb.save(sys.argv[1])\n")
                .toUtf8());
    f.close();
    // `rc` starts at -1, so the check below fails if the process never reports an exit code.
    int rc = -1;
    testsupport::run(QStringLiteral("/usr/bin/python3"), {script, arquivo}, &rc);
    // These are EXPECTs, so the path is returned even when generation failed. The import that
    // follows then fails on its own message.
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(QFile::exists(arquivo));
    return arquivo;
}

// The statement: three heading rows (one of them looks like a deposit) and lines of every kind.
const QString kExtrato = QStringLiteral(R"(ws.title = 'Extrato'
ws.append(['EXTRATO DO FGTS', None, None])
ws.append([D(2009, 12, 1), 'DEPOSITO NO CABECALHO', 999])
ws.append(['Data', 'Lançamento', 'Valor'])
ws.append([D(2010, 1, 7), 'DEPOSITO JAN/2010', 1000])
ws.append([D(2010, 1, 10), 'CREDITO DE JAM 0,002466', 2.46])
ws.append(['05/02/2010', 'JAM RECOLHIDO EMPRESA', '250,50'])
ws.append([D(2010, 2, 8), 'AC AUT JAM RECOLHIMENTO', 10.25])
ws.append([D(2010, 3, 1), 'SAQUE DEP', -300])
ws.append([D(2010, 3, 2), 'DEP X SAQUE', 100])
ws.append([D(2010, 3, 3), 'deposito', 50])
ws.append([D(2010, 3, 4), 'SAQUE TOTAL', '-1.234,56'])
ws.append([D(2010, 3, 5), 'SAQUE PARCIAL', 'R$ -1.234,56'])
ws2 = wb.create_sheet('Outra')
for i in range(3): ws2.append(['cab'])
ws2.append([D(2011, 5, 2), 'DEPOSITO MAIO', 77.7])
)");

// One PARCELAFGTS row as stored. `tipo` is "1" for a credit and "2" for a withdrawal, `data` is an
// ISO date string, and `valor` is the raw integer column. For example, 1.000,00 is stored as
// 10000000.
struct Linha {
    QString tipo;
    QString data;
    qint64 valor;
    QString historico;
};

// Reads back every entry of one account so tests can compare what the import wrote.
QList<Linha> lancamentos(const QString& id)
{
    QList<Linha> l;
    QSqlQuery q(Database::connection());
    // Ordering by Numero returns the entries in the order they were numbered, which is what lets
    // the tests check positions such as l[8] and l[9].
    q.prepare("SELECT Tipo, DataInicial, Valor, Historico FROM PARCELAFGTS WHERE Identificacao = ? ORDER BY Numero");
    q.addBindValue(id);
    q.exec();
    while (q.next())
        l.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toString()});
    return l;
}

// The revised balance of the imported entries on 01/03/2010, with January 2010's rate at zero (no JAM earned).
double saldoDaRevisao(const QList<Linha>& l)
{
    // Rebuilds the account in memory from the stored rows so the calculation sees exactly what the
    // import wrote.
    ContaFgts conta;
    conta.Identificacao = QStringLiteral("Conta 1");
    // Entries are renumbered from 1 in read order, whatever their stored Numero.
    for (int i = 0; i < l.size(); ++i)
        conta.lancamentos.append({i + 1, TipoLancamentoFgtsDe(l[i].tipo), QDate::fromString(l[i].data, Qt::ISODate),
                                  l[i].valor / 10000.0, l[i].historico});
    ParametrosFgts p;
    p.dataFinal = QDate(2010, 3, 1);
    // A single index of zero from January 2010 earns nothing. The result R is then the plain
    // signed sum of the entries, which is what the callers compare against the totals label.
    p.indices = {{QDate(2010, 1, 1), 0}};
    const ResultadoFgts res = CalculaContaFgts(conta, p);
    // An EXPECT rather than an ASSERT, so R is still returned when the calculation reports a
    // failure.
    EXPECT_TRUE(res.ok) << res.mensagem.toStdString();
    return res.R;
}

} // namespace

// Reads the sample workbook directly through the spreadsheet reader, without the form, to pin down
// how cells become text and which rows count as entries.
TEST(FgtsImportacao, CellTextsAsTheStatementReadsThem)
{
    const QString arquivo = planilha(QStringLiteral("e.xlsx"), kExtrato);
    QString erro;
    std::unique_ptr<LeitorPlanilha> leitor = LeitorPlanilha::abre(arquivo, &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    // Both sheets are listed in workbook order; the register's sheet combo later picks them by
    // index.
    EXPECT_EQ(leitor->nomesFolhas(), QStringList({"Extrato", "Outra"}));
    const std::optional<FolhaPlanilha> f = leitor->leFolha(0, &erro);
    ASSERT_TRUE(f);
    // ultimaLinha is a zero-based index: three heading rows plus nine data rows give 11.
    EXPECT_EQ(f->ultimaLinha(), 11);   // rows from 0: twelve rows
    using ImportaExtratoFgts::textoCelula;
    // A date cell becomes dd/MM/yyyy text, and a whole number has no decimal part.
    EXPECT_EQ(textoCelula(f->celula(3, 0)), "07/01/2010");
    EXPECT_EQ(textoCelula(f->celula(3, 2)), "1000");
    // A fractional number is rendered with a decimal comma: 2.46 becomes "2,46".
    EXPECT_EQ(textoCelula(f->celula(4, 2)), "2,46");
    EXPECT_EQ(textoCelula(f->celula(2, 1)), "Lançamento");
    // The None written by openpyxl in the first heading row reads as an empty string.
    EXPECT_EQ(textoCelula(f->celula(0, 1)), "");
    // The rows found: one credit, five lines of credits and debits, the rest ignored.
    const ExtratoFgts e = ImportaExtratoFgts::le(*f);
    ASSERT_TRUE(e.ok);
    // Nine data rows, less "CREDITO DE JAM" and lowercase "deposito" (neither keyword matches),
    // plus one extra line for "DEP X SAQUE", which counts as both a credit and a debit: 9 - 2 + 1
    // = 8.
    EXPECT_EQ(e.linhas.size(), 8);
    // linhaPlanilha is one-based: zero-based row 3 is reported as 4. This also shows that the
    // heading row holding "DEPOSITO NO CABECALHO" was skipped.
    EXPECT_EQ(e.linhas.first().linhaPlanilha, 4);
}

// Keyword matching as the table shows it: upper case only, "DEP" or "JAM RECOLHI…" marks a credit,
// "SAQUE" marks a debit, and a description may be both or neither.
TEST(FgtsImportacao, KeywordRules)
{
    struct Caso {
        const char* d;
        bool credito, debito;
    } casos[] = {{"DEPOSITO", true, false},         {"JAM RECOLHIDO EMPRESA", true, false},
                 {"AC AUT JAM RECOLHIMENTO", true, false}, {"SAQUE DEP", false, true},
                 {"SAQUE FGTS", false, true},       {"DEP MES SAQUE", true, true},
                 {"CREDITO DE JAM", false, false},  {"deposito", false, false},
                 {"saque", false, false}};
    for (const Caso& c : casos) {
        // All descriptions are plain ASCII, so Latin-1 conversion gives the same text as UTF-8.
        EXPECT_EQ(ImportaExtratoFgts::ehCredito(QString::fromLatin1(c.d)), c.credito) << c.d;
        EXPECT_EQ(ImportaExtratoFgts::ehDebito(QString::fromLatin1(c.d)), c.debito) << c.d;
    }
}

// Full import of the sample statement into an account with no prior entries, checked row by row
// against the database.
TEST(FgtsImportacao, CapturarExtratoWritesCreditsAndDebits)
{
    const QString arquivo = planilha(QStringLiteral("extrato.xlsx"), kExtrato);
    // The account is seeded before the form opens, so the import targets it.
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    ASSERT_EQ(r.w->TableProcesso()->asString("Identificacao"), "Conta 1");
    // The queued name answers the file dialog that the import button opens.
    r.dialogs->fileNames.enqueue(arquivo);
    // Clicking the button runs the whole path: file dialog, selected sheet, read, validation and
    // write.
    r.x<QPushButton>("BtnGerarParcelas")->click();
    EXPECT_EQ(r.dialogs->lastMessage(), "Arquivos Importados com sucesso!!!\n8 lançamentos importados para o cálculo \"Conta 1\".");
    const QList<Linha> l = lancamentos("Conta 1");
    const QList<Linha> esperado = {
        {"1", "2010-01-07", 10000000, "DEPOSITO JAN/2010"},
        {"1", "2010-02-05", 2505000, "JAM RECOLHIDO EMPRESA"},
        {"1", "2010-02-08", 102500, "AC AUT JAM RECOLHIMENTO"},
        {"2", "2010-03-01", 3000000, "SAQUE DEP"},
        {"1", "2010-03-02", 1000000, "DEP X SAQUE"},
        {"2", "2010-03-02", 1000000, "DEP X SAQUE"},
        {"2", "2010-03-04", 12345600, "SAQUE TOTAL"},
        {"2", "2010-03-05", 12345600, "SAQUE PARCIAL"},
    };
    ASSERT_EQ(l.size(), esperado.size());
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].tipo, esperado[i].tipo) << i;
        EXPECT_EQ(l[i].data, esperado[i].data) << i;
        EXPECT_EQ(l[i].valor, esperado[i].valor) << i;
        EXPECT_EQ(l[i].historico, esperado[i].historico) << i;
    }
    // The defaults of a first entry.
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFGTS WHERE Juros = 'S' AND Correcao = 'S' AND DataJuros = '1901-01-01'").toInt(), 8);
    // The totals line follows: every withdrawal reduces it, whatever sign its cell had.
    // Credits 1.360,75; debits 300,00 + 100,00 + 1.234,56 + 1.234,56.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "-1.508,37");
}

// Imports from the second sheet into an account that already holds an entry, checking that new
// rows take their interest settings from that last entry.
TEST(FgtsImportacao, SecondSheetAndLastEntryDefaults)
{
    const QString arquivo = planilha(QStringLiteral("extrato.xlsx"), kExtrato);
    Registro r([] {
        ASSERT_TRUE(gravaConta("Conta 1", 0));
        // Numero 5 means the imported row is numbered after it and so reads back as l[1]. The raw
        // Valor 10000 is 1,00.
        ASSERT_TRUE(executaSql("INSERT INTO PARCELAFGTS (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                               "Correcao, Historico) VALUES ('Conta 1', 5, '1', '2011-01-03', 10000, 'N', '2011-02-01', 'N', 'X')"));
    });
    // Index 1 is "Planilha 2", which reads the sheet "Outra". That sheet also starts with three
    // heading rows.
    r.x<QComboBox>("PlanilhaComboBox")->setCurrentIndex(1);
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    const QList<Linha> l = lancamentos("Conta 1");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].historico, "DEPOSITO MAIO");
    // 77.7 scaled by ten thousand gives 777000.
    EXPECT_EQ(l[1].valor, 777000);
    // SQLite `||` joins the three columns, so "N2011-02-01N" shows Juros, DataJuros and Correcao
    // were copied from the entry numbered 5.
    EXPECT_EQ(valorSql("SELECT Juros || DataJuros || Correcao FROM PARCELAFGTS WHERE Historico = 'DEPOSITO MAIO'").toString(),
              "N2011-02-01N");
}

// Each refusal path, run in turn on one form, must leave the account without entries.
TEST(FgtsImportacao, FailuresImportNothing)
{
    const QString arquivo = planilha(QStringLiteral("extrato.xlsx"), kExtrato);
    // Row 4 is a valid deposit and row 5 holds an impossible date, so the test can show that one
    // bad row stops the whole sheet.
    const QString ruim = planilha(QStringLiteral("ruim.xlsx"), QStringLiteral(R"(for i in range(3): ws.append(['cab'])
ws.append([D(2010, 1, 7), 'DEPOSITO', 1000])
ws.append(['31/02/2010', 'DEPOSITO', 500])
)"));
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    auto* botao = r.x<QPushButton>("BtnGerarParcelas");

    // No file name is queued, so the scripted file dialog yields no file.
    botao->click();   // the dialog is cancelled
    EXPECT_EQ(r.dialogs->lastMessage(), "nenhum arquivo selecionado !!!");

    // Index 4 asks for "Planilha 5", but the workbook has only two sheets.
    r.x<QComboBox>("PlanilhaComboBox")->setCurrentIndex(4);
    // A name is queued again, because each click consumes one answer from the file dialog queue.
    r.dialogs->fileNames.enqueue(arquivo);
    botao->click();
    EXPECT_EQ(r.dialogs->lastMessage(), "Não foi localizada a Planilha 5 cadastrada por favor, verifique o arquivo excel !!");

    r.x<QComboBox>("PlanilhaComboBox")->setCurrentIndex(0);
    r.dialogs->fileNames.enqueue(ruim);
    botao->click();
    // The valid row 4 is not saved either: the error is reported before anything is written.
    EXPECT_TRUE(r.dialogs->lastMessage().startsWith("Linha 5 da planilha: '31/02/2010' não é uma data válida"));
    EXPECT_EQ(lancamentos("Conta 1").size(), 0);

    // An account being edited must be saved first.
    r.w->paginas()->setCurrentIndex(1);
    // Typing the holder name on the registration page leaves the account in an unsaved edit, which
    // the import must refuse.
    r.digita("EditNomeTitular", "Outro");
    r.dialogs->fileNames.enqueue(arquivo);
    botao->click();
    EXPECT_EQ(r.dialogs->lastMessage(),
              "É necessário Finalizar o Cadastro ou edição do cálculo primeiro. Clique no botão Salvar.");
    // Still no rows: the refusal came before any file was read.
    EXPECT_EQ(lancamentos("Conta 1").size(), 0);
}

// With no account at all, the import stops before using the queued file and writes nothing
// anywhere.
TEST(FgtsImportacao, NoAccount)
{
    const QString arquivo = planilha(QStringLiteral("extrato.xlsx"), kExtrato);
    Registro r;
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    EXPECT_EQ(r.dialogs->lastMessage(), "É necessário cadastrar um cálculo primeiro");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFGTS").toInt(), 0);
}

// Static layout checks: tab captions, the hidden fourth tab, the page shown on opening, toolbar
// captions and the sheet combo.
TEST(FgtsRegistro, LayoutCaptionsAndToolbar)
{
    Registro r;
    EXPECT_EQ(r.w->windowTitle(), "Cadastro Cálculo de F. G. T. S");
    auto* tabs = r.x<QTabWidget>("TabbedNotebookProcessos");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), "Localizar Cálculo");
    EXPECT_EQ(tabs->tabText(1), "1) Dados Cadastrais");
    EXPECT_EQ(tabs->tabText(2), "2) Lançamentos da Conta");
    EXPECT_FALSE(tabs->isTabVisible(3));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // `nomes` and `captions` are parallel lists compared index by index, so both must stay in the
    // same order and have the same length.
    const QStringList nomes = {"BotaoNovo", "BotaoSalvar", "BotaoExcluir", "BotaoCancelar", "BotaoAnterior",
                               "BotaoProximo", "BotaoPrimeiro", "BotaoUltimo", "BotaoAtualizar", "BotaoSair"};
    const QStringList captions = {"&Novo", "&Salvar", "&Excluir", "Cancelar", "Anterior",
                                  "Próximo", "Primeiro", "Último", "Atualizar !", "Sair"};
    for (int i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(r.x<QToolButton>(nomes[i].toLatin1())->text(), captions[i]);
    EXPECT_EQ(r.x<QToolButton>("BotaoAtualizar")->toolTip(), "Exportar Parcelas para o Excel");
    // findChild is used here instead of `x` because the button is expected to be absent, and the
    // test wants a null result rather than a failed lookup.
    EXPECT_EQ(r.w->findChild<QToolButton*>("BotaoImprimir"), nullptr);
    auto* planilhas = r.x<QComboBox>("PlanilhaComboBox");
    // Combo indexes 0 to 49 read as "Planilha 1" to "Planilha 50". The import takes the sheet at
    // the selected index, as the second-sheet and missing-sheet tests show.
    EXPECT_EQ(planilhas->count(), 50);
    EXPECT_EQ(planilhas->currentText(), "Planilha 1");
    EXPECT_EQ(planilhas->itemText(49), "Planilha 50");
    // With no account in the database the total reads "0,00".
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "0,00");
}

// Creates an account through the toolbar and checks how an empty account number and unticked boxes
// are saved.
TEST(FgtsRegistro, NewAccountDefaultsAndAccountNumber)
{
    Registro r;
    r.clica("BotaoNovo");
    r.digita("EditIdentificacao", "Nova conta");
    r.digita("EditNroConta", "12a-3");
    // The account number field drops non-digits: "12a-3" keeps only "123".
    EXPECT_EQ(r.x<QLineEdit>("EditNroConta")->text(), "123");
    r.x<QLineEdit>("EditNroConta")->clear();
    // The field is nulled in the dataset as well as in the editor, so the save sees an empty
    // account number; the query below shows it is stored as 0.
    r.w->TableProcesso()->setValue("NroConta", QString());
    auto* a = r.x<QCheckBox>("CheckBoxRegistrodia10");
    auto* b = r.x<QCheckBox>("CheckBoxJamAntesdoSaque");
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(b->isChecked());
    r.clica("BotaoSalvar");
    // One concatenated string checks four columns at once: Registrodia10 'N', JamAntesdoSaque 'N',
    // TipoCalculo 0, then "/" and NroConta 0.
    EXPECT_EQ(valorSql("SELECT Registrodia10 || JamAntesdoSaque || TipoCalculo || '/' || NroConta FROM PROCESSOFGTS "
                       "WHERE Identificacao = 'Nova conta'")
                  .toString(),
              "NN0/0");
    // Saving records the account as the last one used under the key "ProcessoFGTS".
    EXPECT_EQ(Settings::ultimo("ProcessoFGTS"), "Nova conta");
    // Ticking either box ticks both: they share the field.
    a->click();
    // Events are processed so the change can reach the other checkbox before it is read.
    QApplication::processEvents();
    EXPECT_TRUE(b->isChecked());
    r.clica("BotaoSalvar");
    // The second save writes 'S' into Registrodia10, the field both boxes show.
    EXPECT_EQ(valorSql("SELECT Registrodia10 FROM PROCESSOFGTS WHERE Identificacao = 'Nova conta'").toString(), "S");
}

// An account with three entries shows their signed total and C/D letters in the grid. Deleting it
// asks first, and removes its entries but not its EXPURGOSFGTS row.
TEST(FgtsRegistro, TotalsGridAndDeletion)
{
    Registro r([] {
        ASSERT_TRUE(gravaConta("A", 0));
        ASSERT_TRUE(gravaConta("B", 0));
        ASSERT_TRUE(gravaLancamento("A", 1, "1", QDate(2010, 1, 5), 1000));
        ASSERT_TRUE(gravaLancamento("A", 2, "1", QDate(2010, 2, 5), 250.50));
        ASSERT_TRUE(gravaLancamento("A", 3, "2", QDate(2010, 3, 5), 300));
        // The purge row is seeded only to show below that deleting the account leaves it in place.
        ASSERT_TRUE(executaSql("INSERT INTO EXPURGOSFGTS (Identificacao, Numero, DataInicial, Valor) VALUES ('A', 1, '1990-03-01', 84.32)"));
    });
    ASSERT_EQ(r.w->TableProcesso()->asString("Identificacao"), "A");
    // 1.000,00 + 250,50 - 300,00 = 950,50; tipo "2" subtracts.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "950,50");
    auto* grade = r.x<DbGrid>("GridParcelas");
    // Column 1 shows tipo "1" as "C" and tipo "2" as "D" under the header "Tipo".
    EXPECT_EQ(grade->model()->data(grade->model()->index(0, 1)).toString(), "C");
    EXPECT_EQ(grade->model()->data(grade->model()->index(2, 1)).toString(), "D");
    EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), "Tipo");
    r.clica("BotaoProximo");
    EXPECT_EQ(r.w->TableProcesso()->asString("Identificacao"), "B");
    // The total follows the current account: B has no entries.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "0,00");
    r.clica("BotaoPrimeiro");
    r.dialogs->answers.enqueue(false);   // No keeps the account and its entries
    r.clica("BotaoExcluir");
    // The confirmation names the account and counts its entries.
    EXPECT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm),
              QStringList{QString::fromUtf8("Confirma a exclusão de \"A\" com 3 parcelas ?")});
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFGTS WHERE Identificacao = 'A'").toInt(), 3);
    // No answer is queued this time, and the counts below expect the deletion to go ahead.
    r.clica("BotaoExcluir");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFGTS WHERE Identificacao = 'A'").toInt(), 0);
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM EXPURGOSFGTS WHERE Identificacao = 'A'").toInt(), 1);
    // Only B remains in PROCESSOFGTS.
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PROCESSOFGTS").toInt(), 1);
}

// A new entry on the entries page starts as a copy of the last one, with today's date.
TEST(FgtsRegistro, NewEntryCopiesTheLastOne)
{
    Registro r([] {
        ASSERT_TRUE(gravaConta("A", 0));
        ASSERT_TRUE(gravaLancamento("A", 1, "2", QDate(2010, 1, 5), 1000, "SAQUE"));
    });
    // Novo acts on the current page, so switching to the entries page makes it add an entry rather
    // than an account.
    r.w->paginas()->setCurrentIndex(TFormCalculoFGTS::PaginaLancamentos);
    r.clica("BotaoNovo");
    Dataset* p = r.w->Tableparcela();
    EXPECT_EQ(p->state(), Dataset::Insert);
    EXPECT_EQ(p->asString("Tipo"), "2");
    // The date is the current date, not the one copied from the last entry.
    EXPECT_EQ(p->asDate("DataInicial"), QDate::currentDate());
    EXPECT_EQ(p->asString("Historico"), "SAQUE");
    r.digita("EditValor", "123,45");
    // Focus is moved off EditValor and events are processed before Salvar, so the typed value is
    // committed by the time the save runs.
    r.x<QLineEdit>("EditHistorico")->setFocus();
    QApplication::processEvents();
    r.clica("BotaoSalvar");
    // "123,45" is stored as 1234500.
    EXPECT_EQ(valorSql("SELECT Valor FROM PARCELAFGTS WHERE Numero = 2").toLongLong(), 1234500);
    // Two withdrawals: -1.000,00 - 123,45 = -1.123,45.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "-1.123,45");
}

// Atualizar opens the calculation window and raises its flag, and closing that window lowers the
// flag. Closing the register stores the current account as the last one.
TEST(FgtsRegistro, ClosingRemembersTheAccountAndAtualizarOpensTheRevision)
{
    Registro r([] {
        ASSERT_TRUE(gravaConta("A", 0));
        ASSERT_TRUE(gravaConta("B", 1));
    });
    // Ultimo moves to B, the last account; that is what the closing check below expects to be
    // remembered.
    r.clica("BotaoUltimo");
    r.clica("BotaoAtualizar");
    EXPECT_TRUE(AppState::instance().JanelaCalculoAberta);
    TFormAtualizaFGTS* janela = nullptr;
    // The calculation window is a separate top-level widget, so it is found among the
    // application's top-level widgets rather than as a child.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TFormAtualizaFGTS*>(w))
            janela = f;
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), "Execução dos cálculos  de F.G.T.S");
    janela->close();
    QApplication::processEvents();
    // Pending deferred deletions are run so the window is destroyed before the flag is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(AppState::instance().JanelaCalculoAberta);
    r.w->close();
    EXPECT_EQ(Settings::ultimo("ProcessoFGTS"), "B");
}

// The menu entry opens the register through the same call the application uses, and refuses a
// second copy while the first is open.
TEST(FgtsRegistro, MenuItemOpensTheRegister)
{
    // The registry is filled by registerModules, so the lookup below finds nothing without it.
    registerModules();
    const MenuRegistry::ChildEntry* e = MenuRegistry::child(QStringLiteral("F. G. T. S"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->flag, JanelaFlag::Processo);
    EXPECT_EQ(e->top, 0);
    EXPECT_EQ(e->left, 195);
    // This test does not use Registro, so it repeats the database and state reset itself before
    // opening the window.
    testsupport::freshDatabase();
    AppState::instance().reset();
    ScriptedDialogsGuard dialogs;
    QWidget* w = abreJanelaFilha(e->flag, e->create, e->top, e->left);
    ASSERT_NE(qobject_cast<TFormCalculoFGTS*>(w), nullptr);
    EXPECT_TRUE(AppState::instance().JanelaProcessoAberta);
    // A second opening is refused while the first is open.
    EXPECT_EQ(abreJanelaFilha(e->flag, e->create, e->top, e->left), nullptr);
    delete w;
    // Deleting the window clears the flag, so the register can be opened again.
    EXPECT_FALSE(AppState::instance().JanelaProcessoAberta);
}

// The same import from a legacy .xls workbook, with date cells, numeric cells and text amounts in
// several sign conventions.
TEST(FgtsImportacao, XlsStatement)
{
    int rc = -1;
    // Probes for the xlwt module; a nonzero exit means it is missing, and the test is skipped
    // rather than failed.
    testsupport::run("/usr/bin/python3", {"-c", "import xlwt"}, &rc);
    if (rc != 0)
        GTEST_SKIP() << "python3-xlwt is not installed";
    const QString pasta = testsupport::newFolder(QStringLiteral("xls"));
    const QString arquivo = QDir(pasta).filePath("extrato.xls");
    const QString script = QDir(pasta).filePath("gera.py");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("import sys, datetime, xlwt\n"
            "wb = xlwt.Workbook(encoding='utf-8')\nws = wb.add_sheet('Extrato')\n"
            "fd = xlwt.easyxf(num_format_str='dd/mm/yyyy')\n"
            "for i in range(3): ws.write(i, 0, 'cab')\n"
            "ws.write(3, 0, datetime.date(2010, 1, 7), fd); ws.write(3, 1, 'DEPOSITO'); ws.write(3, 2, 1000.5)\n"
            "ws.write(4, 0, datetime.date(2010, 2, 9), fd); ws.write(4, 1, 'SAQUE'); ws.write(4, 2, -200)\n"
            "ws.write(5, 0, '10/02/2010'); ws.write(5, 1, 'SAQUE B'); ws.write(5, 2, 'R$ -100,00')\n"
            "ws.write(6, 0, '11/02/2010'); ws.write(6, 1, 'SAQUE C'); ws.write(6, 2, '(50,00)')\n"
            "ws.write(7, 0, '12/02/2010'); ws.write(7, 1, 'SAQUE D'); ws.write(7, 2, '25,00-')\n"
            "ws.write(8, 0, '15/02/2010'); ws.write(8, 1, 'SAQUE E'); ws.write(8, 2, 200)\n"
            "ws.write(9, 0, '01/03/2010'); ws.write(9, 1, 'DEPOSITO TEXTO'); ws.write(9, 2, '1234.56')\n"
            "wb.save(sys.argv[1])\n");
    f.close();
    // The same `rc` is reused; it holds this run's exit code.
    testsupport::run("/usr/bin/python3", {script, arquivo}, &rc);
    ASSERT_EQ(rc, 0);
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    EXPECT_EQ(r.dialogs->lastMessage(), "Arquivos Importados com sucesso!!!\n7 lançamentos importados para o cálculo \"Conta 1\".");
    const QList<Linha> l = lancamentos("Conta 1");
    ASSERT_EQ(l.size(), 7);
    // 1000.5 is stored as 10005000.
    EXPECT_EQ(l[0].valor, 10005000);
    EXPECT_EQ(l[1].tipo, "2");
    // -200 is stored as 2000000 with tipo 2.
    EXPECT_EQ(l[1].valor, 2000000);
    EXPECT_EQ(l[1].data, "2010-02-09");
    // The text "1234.56", read with a decimal point, is stored as 12345600.
    EXPECT_EQ(l[6].valor, 12345600);
    // Every withdrawal reduces the balance: 1.000,50 + 1.234,56 - 200 - 100 - 50 - 25 - 200.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "1.660,06");
}

// The example button opens the sample workbook found beside the executable, independent of the
// current folder.
TEST(FgtsRegistro, ExemploExtratoOpensTheSampleBesideTheProgram)
{
    // The sample ships beside the program and is found from any current folder.
    const QString amostra = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("extratofgts.xls");
    ASSERT_TRUE(QFile::exists(amostra));
    const QString antes = QDir::currentPath();
    // Moving to an empty folder makes a lookup relative to the current folder miss the sample, so
    // only the path from the application folder passes.
    ASSERT_TRUE(QDir::setCurrent(testsupport::newFolder(QStringLiteral("outra"))));
    Registro r;
    // The scripted open reports failure; the test then expects no message.
    r.dialogs->openUrlResult = false;   // no program for it: nothing is reported
    r.x<QPushButton>("BtnExemploExtrato")->click();
    // The folder is restored straight after the click and before any ASSERT, because a failing
    // ASSERT returns and would leave later tests in the other folder.
    QDir::setCurrent(antes);
    ASSERT_EQ(r.dialogs->openedUrls.size(), 1);
    EXPECT_EQ(r.dialogs->openedUrls[0].toLocalFile(), amostra);
    EXPECT_TRUE(r.dialogs->messages().isEmpty());
}

// Imports the shipped sample to check that it and the importer stay in agreement.
TEST(FgtsImportacao, TheShippedSampleImports)
{
    const QString amostra = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("extratofgts.xls");
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    r.dialogs->fileNames.enqueue(amostra);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    EXPECT_EQ(r.dialogs->lastMessage(), "Arquivos Importados com sucesso!!!\n9 lançamentos importados para o cálculo \"Conta 1\".");
    // Eight credits of 2.584,35 and a withdrawal of 1.000,00; the bank's own JAM lines are not entries.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "1.584,35");
    // Exactly one row holds a withdrawal of 1.000,00 (10000000 with tipo 2).
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM PARCELAFGTS WHERE Tipo = '2' AND Valor = 10000000").toInt(), 1);
}

// Table of text amounts. Each is either accepted with its value or refused with a non-empty
// reason.
TEST(FgtsImportacao, StatementTextAmounts)
{
    // The statement's text cells, read as every imported text cell is: what only one convention reads is taken as
    // meant, what the two read differently is refused; the accounting forms of a negative amount carry its sign;
    // never a rescaled figure.
    struct Caso {
        const char* texto;
        std::optional<long double> valor;
    } casos[] = {
        {"1.234,56", 1234.56L},     {"1234,56", 1234.56L},    {"R$ -1.234,56", -1234.56L}, {"-1.234,56", -1234.56L},
        {"200", 200.0L},            {"(50,00)", -50.0L},      {"25,00-", -25.0L},          {" ( R$ 7,5 ) ", -7.5L},
        {"1.23", 1.23L},            {"1234.56", 1234.56L},    {"1,234.56", 1234.56L},      {"10.5", 10.5L},
        {"R$ 1234.56", 1234.56L},   {"-1234.56", -1234.56L},  {"1,234,567.8", 1234567.8L}, {"0,0001", 0.0001L},
        {"0.500", 0.5L},            {"-0.125", -0.125L},      {"00.123", 0.123L},
        {"1.234", std::nullopt},    {"1,234", std::nullopt},  {"1.234.567", std::nullopt}, {"(1.234)", std::nullopt},
        {"1.234.56", std::nullopt}, {"1,23.45", std::nullopt}, {"12a", std::nullopt},      {"", std::nullopt},
        {"-", std::nullopt},        {"()", std::nullopt},      {"1,2,3", std::nullopt},    {"1,23456", std::nullopt},
        {"1.5e3", std::nullopt},    {"--5", std::nullopt},     {"(-5,00)", std::nullopt},  {"-5,00-", std::nullopt},
        {"(R$ -50,00)", std::nullopt}, {"R$ -50,00-", std::nullopt},
    };
    for (const Caso& c : casos) {
        QString motivo;
        const auto v = ImportaExtratoFgts::valorTexto(QString::fromUtf8(c.texto), &motivo);
        ASSERT_EQ(v.has_value(), c.valor.has_value()) << c.texto;
        if (v)
            EXPECT_EQ(std::llround(*v * 10000), std::llround(*c.valor * 10000)) << c.texto;
        else
            EXPECT_FALSE(motivo.isEmpty()) << c.texto;
    }
    CelulaPlanilha numero;
    numero.tipo = CelulaPlanilha::Tipo::Numero;
    numero.numero = -375.25;
    // A numeric cell's value is taken as it is, negative sign included.
    EXPECT_EQ(ImportaExtratoFgts::valorCelula(numero), -375.25L);
    CelulaPlanilha data;
    data.tipo = CelulaPlanilha::Tipo::Data;
    data.data = QDate(2010, 1, 1);
    QString motivo;
    // A date cell in the amount column is refused with its own reason.
    EXPECT_FALSE(ImportaExtratoFgts::valorCelula(data, &motivo));
    EXPECT_EQ(motivo, "a célula do valor contém uma data");
}

// Withdrawals written in every sign form all reduce the total, and the calculation agrees with the
// label.
TEST(FgtsImportacao, AWithdrawalAlwaysReducesTheBalance)
{
    // Deposits of 1.000,00 and withdrawals of 375,00 written every way a statement writes them; a line that is
    // both a deposit and a withdrawal leaves the balance as it was.
    const QString arquivo = planilha(QStringLiteral("saques.xlsx"), QStringLiteral(R"(for i in range(3): ws.append(['cab'])
ws.append([D(2010, 1, 7), 'DEPOSITO JAN', 600])
ws.append([D(2010, 1, 8), 'DEPOSITO JAN 2', '400,00'])
ws.append([D(2010, 2, 1), 'SAQUE A', '200'])
ws.append([D(2010, 2, 2), 'SAQUE B', 'R$ -100,00'])
ws.append([D(2010, 2, 3), 'SAQUE C', '(50,00)'])
ws.append([D(2010, 2, 4), 'SAQUE D', '25,00-'])
ws.append([D(2010, 2, 5), 'DEP RECURSAL SAQUE', 100])
)"));
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    EXPECT_EQ(r.dialogs->lastMessage(), "Arquivos Importados com sucesso!!!\n8 lançamentos importados para o cálculo \"Conta 1\".");
    // 600 + 400 in, 200 + 100 + 50 + 25 out, and the two halves of the last line cancel: 1.000 -
    // 375 = 625.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "625,00");
    const QList<Linha> l = lancamentos("Conta 1");
    ASSERT_EQ(l.size(), 8);
    // Every withdrawal is stored as a positive size with tipo 2; the last two values are the two
    // halves of the "DEP RECURSAL SAQUE" line.
    const qint64 valores[] = {6000000, 4000000, 2000000, 1000000, 500000, 250000, 1000000, 1000000};
    const char* tipos[] = {"1", "1", "2", "2", "2", "2", "1", "2"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(l[i].valor, valores[i]) << i;
        EXPECT_EQ(l[i].tipo, tipos[i]) << i;
    }

    // The revision reads the entries the same way: 1.000,00 in, 375,00 out.
    EXPECT_DOUBLE_EQ(saldoDaRevisao(l), 625);
}

// Text amounts using a decimal point are read as the same figure as the Brazilian form. A
// malformed text stops a later import without touching the rows already saved.
TEST(FgtsImportacao, TextAmountsWithADecimalPointAreReadExactly)
{
    const QString arquivo = planilha(QStringLiteral("ponto.xlsx"), QStringLiteral(R"(for i in range(3): ws.append(['cab'])
ws.append(['07/01/2010', 'DEPOSITO A', '1234.56'])
ws.append(['08/01/2010', 'DEPOSITO B', '1,234.56'])
ws.append(['09/01/2010', 'DEPOSITO C', '1.234,56'])
)"));
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    const QList<Linha> l = lancamentos("Conta 1");
    ASSERT_EQ(l.size(), 3);
    // All three forms become 12345600.
    for (const Linha& x : l)
        EXPECT_EQ(x.valor, 12345600) << x.historico.toStdString();
    // 3 × 1.234,56 = 3.703,68.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "3.703,68");

    // A text that is no amount stops the import, naming the line and the text.
    const QString ruim = planilha(QStringLiteral("ruim.xlsx"), QStringLiteral(R"(for i in range(3): ws.append(['cab'])
ws.append(['07/01/2010', 'DEPOSITO A', '10'])
ws.append(['08/01/2010', 'DEPOSITO B', '1.234.56'])
)"));
    r.dialogs->fileNames.enqueue(ruim);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    // The message gives the one-based sheet row and the cell address: row 5, column C.
    EXPECT_TRUE(r.dialogs->lastMessage().startsWith("Linha 5 da planilha (célula C5): '1.234.56' não é um valor numérico válido: "))
        << r.dialogs->lastMessage().toStdString();
    EXPECT_TRUE(r.dialogs->lastMessage().endsWith("Nenhum lançamento foi importado."));
    // The three rows from the first import remain, and the refused file adds none, not even its
    // valid row 4.
    EXPECT_EQ(lancamentos("Conta 1").size(), 3);
}

// Minus signs written twice around or after "R$" must stop the import with the double-sign reason.
TEST(FgtsImportacao, AMinusWrittenTwiceAfterTheCurrencySymbolIsRefused)
{
    // The accounting forms around an amount that already carries its minus after "R$": refused like "(-50,00)",
    // never read as a deposit of 50,00.
    const char* celulas[] = {"(R$ -50,00)", "R$ -50,00-", "( R$ -50,00 )", "(-50,00)"};
    // One form serves every case; the dialogs are cleared each round so lastMessage belongs to the
    // current import.
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    for (const char* celula : celulas) {
        const QString arquivo = planilha(QStringLiteral("sinal.xlsx"), QStringLiteral(R"(for i in range(3): ws.append(['cab'])
ws.append(['07/01/2010', 'DEPOSITO A', '10'])
ws.append(['08/01/2010', 'SAQUE B', '%1'])
)").arg(QString::fromUtf8(celula)));
        r.dialogs->clear();
        r.dialogs->fileNames.enqueue(arquivo);
        r.x<QPushButton>("BtnGerarParcelas")->click();
        const QString msg = r.dialogs->lastMessage();
        EXPECT_TRUE(msg.startsWith(QStringLiteral("Linha 5 da planilha (célula C5): '%1' não é um valor numérico válido: "
                                                  "o sinal negativo aparece duas vezes")
                                       .arg(QString::fromUtf8(celula))))
            << celula << ": " << msg.toStdString();
        EXPECT_TRUE(msg.endsWith("Nenhum lançamento foi importado.")) << celula;
        // Each refusal leaves the account empty, including the valid deposit on row 4.
        EXPECT_TRUE(lancamentos("Conta 1").isEmpty()) << celula;
    }
}

// A sheet with no recognisable line gives one warning, and no success message is shown.
TEST(FgtsImportacao, NothingToImportIsSaidPlainly)
{
    // Only the sheet title is set, so the sheet holds no rows.
    const QString vazia = planilha(QStringLiteral("vazia.xlsx"), QStringLiteral("ws.title = 'Vazia'\n"));
    // Description and amount swapped: no line is recognised.
    const QString trocada = planilha(QStringLiteral("trocada.xlsx"), QStringLiteral(R"(for i in range(3): ws.append(['cab'])
ws.append([D(2010, 1, 7), 1000, 'DEPOSITO'])
ws.append([D(2010, 2, 7), -200, 'SAQUE'])
)"));
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    for (const QString& arquivo : {vazia, trocada}) {
        r.dialogs->clear();
        r.dialogs->fileNames.enqueue(arquivo);
        r.x<QPushButton>("BtnGerarParcelas")->click();
        // Exactly one message: the warning, with no success report after it.
        ASSERT_EQ(r.dialogs->messages().size(), 1);
        EXPECT_TRUE(r.dialogs->lastMessage().startsWith("Nenhum lançamento foi importado: a Planilha 1 não tem"))
            << r.dialogs->lastMessage().toStdString();
        // The warning icon separates this outcome from the success message.
        EXPECT_EQ(r.dialogs->log.last().icon, MsgIcon::Warning);
        EXPECT_FALSE(r.dialogs->lastMessage().contains("sucesso"));
    }
    EXPECT_EQ(lancamentos("Conta 1").size(), 0);
}

// Re-importing a statement compares date, description and value with the account's existing
// entries. An exact repeat adds nothing, and a partial overlap asks first.
TEST(FgtsImportacao, ASecondImportAddsNothingWithoutTheUsersYes)
{
    const QString arquivo = planilha(QStringLiteral("extrato.xlsx"), kExtrato);
    // The same statement a month later: every line of the first and two new ones.
    const QString maior = planilha(QStringLiteral("maior.xlsx"), kExtrato + QStringLiteral(R"(ws.append([D(2010, 4, 5), 'DEPOSITO ABR/2010', 500])
ws.append([D(2010, 4, 9), 'SAQUE FINAL', -20])
)"));
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    // Each import starts with cleared dialogs. When `resposta` is empty no answer is queued, so a
    // confirmation the test does not expect gets no scripted yes.
    auto importa = [&](const QString& f, std::optional<bool> resposta = std::nullopt) {
        r.dialogs->clear();
        if (resposta)
            r.dialogs->answers.enqueue(*resposta);
        r.dialogs->fileNames.enqueue(f);
        r.x<QPushButton>("BtnGerarParcelas")->click();
    };
    importa(arquivo);
    ASSERT_EQ(lancamentos("Conta 1").size(), 8);
    // The total is kept so the repeat import can be shown to leave it unchanged.
    const QString total = r.x<QLabel>("lbltotallancado")->text();

    // The same file again: recognised, nothing added, nothing asked.
    importa(arquivo);
    EXPECT_EQ(r.dialogs->lastMessage(), "Todos os 8 lançamentos deste extrato já constam do cálculo \"Conta 1\" (mesma "
                                        "data, histórico e valor). Nenhum lançamento foi importado.");
    // No question is asked when every line is already present.
    EXPECT_TRUE(r.dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
    EXPECT_EQ(lancamentos("Conta 1").size(), 8);
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), total);

    // The longer statement: the user is asked first; "No" adds nothing.
    importa(maior, false);
    ASSERT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), 1);
    EXPECT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm)[0],
              "8 dos 10 lançamentos deste extrato já constam do cálculo \"Conta 1\" (mesma data, histórico e valor) e não "
              "serão importados de novo.\nImportar somente os 2 lançamentos novos?");
    // Answering No writes nothing and says so.
    EXPECT_EQ(r.dialogs->lastMessage(), "Nenhum lançamento foi importado.");
    EXPECT_EQ(lancamentos("Conta 1").size(), 8);

    // "Yes" adds the two new lines only.
    importa(maior, true);
    const QList<Linha> l = lancamentos("Conta 1");
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l[8].historico, "DEPOSITO ABR/2010");
    EXPECT_EQ(l[9].historico, "SAQUE FINAL");
    // -20 is stored as 200000 with tipo 2.
    EXPECT_EQ(l[9].valor, 200000);
    EXPECT_EQ(r.dialogs->lastMessage(), "Arquivos Importados com sucesso!!!\n2 lançamentos importados para o cálculo "
                                        "\"Conta 1\". 8 lançamentos já constavam do cálculo e não foram importados de novo.");
}

// Identical lines within one statement are separate entries. Only the lines that have a matching
// entry in the account count as already present.
TEST(FgtsImportacao, EqualLinesOfOneStatementAreNotTakenForARepetition)
{
    // Two equal deposits on one day are two entries; an account holding one of them receives the other.
    const QString arquivo = planilha(QStringLiteral("iguais.xlsx"), QStringLiteral(R"(for i in range(3): ws.append(['cab'])
ws.append([D(2010, 1, 7), 'DEPOSITO', 100])
ws.append([D(2010, 1, 7), 'DEPOSITO', 100])
)"));
    Registro r([] {
        ASSERT_TRUE(gravaConta("Conta 1", 0));
        ASSERT_TRUE(gravaConta("Conta 2", 0));
        ASSERT_TRUE(gravaLancamento("Conta 2", 1, "1", QDate(2010, 1, 7), 100));
    });
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    EXPECT_TRUE(r.dialogs->texts(ScriptedDialogs::Kind::Confirm).isEmpty());
    // Both equal deposits are saved without a question, so duplicates inside one file are not
    // merged.
    EXPECT_EQ(lancamentos("Conta 1").size(), 2);

    // Proximo moves from "Conta 1" to "Conta 2", which already holds one matching deposit.
    r.clica("BotaoProximo");
    ASSERT_EQ(r.w->TableProcesso()->asString("Identificacao"), "Conta 2");
    r.dialogs->answers.enqueue(true);
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    ASSERT_EQ(r.dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), 1);
    // "1 dos 2": the single stored entry matches only one of the two equal lines, so matching
    // pairs lines with entries one to one.
    EXPECT_TRUE(r.dialogs->texts(ScriptedDialogs::Kind::Confirm)[0].startsWith("1 dos 2 lançamentos deste extrato já consta "));
    EXPECT_EQ(lancamentos("Conta 2").size(), 2);
    // The stored deposit plus the one imported: 100 + 100 = 200,00.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "200,00");
}

// Credits keep whatever sign their cell carries, while withdrawals are always stored as positive
// sizes with tipo 2; the expected total is built from that rule.
TEST(FgtsImportacao, CreditsKeepTheirSignAndWithdrawalsAlwaysReduce)
{
    // Every way a statement writes a sign, on credit lines and on withdrawals, as numbers and as texts.
    struct Caso {
        const char* historico;
        // Quoted literals become text cells, and bare literals become numeric cells.
        const char* celula;   // Python literal of the amount cell
        const char* tipo;
        // Stored values are in ten-thousandths, as every PARCELAFGTS Valor is.
        qint64 gravado;       // ten-thousandths
    } casos[] = {
        {"DEPOSITO JAN", "1000", "1", 10000000},          {"ESTORNO DEPOSITO", "-200", "1", -2000000},
        {"DEPOSITO FEV", "'300,00'", "1", 3000000},       {"ESTORNO DEP FEV", "'-100,00'", "1", -1000000},
        {"ESTORNO DEP MAR", "'(50,00)'", "1", -500000},   {"ESTORNO DEP ABR", "'25,00-'", "1", -250000},
        {"ESTORNO DEP MAI", "'R$ -5,00'", "1", -50000},   {"SAQUE A", "100", "2", 1000000},
        {"SAQUE B", "-100", "2", 1000000},                {"SAQUE C", "'(10,00)'", "2", 100000},
        {"SAQUE D", "'10,00-'", "2", 100000},             {"SAQUE E", "'10,00'", "2", 100000},
        {"SAQUE F", "'R$ -10.5'", "2", 105000},
    };
    QString corpo = QStringLiteral("for i in range(3): ws.append(['cab'])\n");
    qint64 saldo = 0;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        // Each case gets its own day, 1 to 13 January, so no two rows share a date.
        corpo += QStringLiteral("ws.append([D(2010, 1, %1), '%2', %3])\n")
                     .arg(i + 1)
                     .arg(QString::fromLatin1(casos[i].historico), QString::fromLatin1(casos[i].celula));
        // This mirrors the totals rule: tipo "1" adds the signed stored value, and tipo "2"
        // subtracts it.
        saldo += QLatin1String(casos[i].tipo) == QLatin1String("1") ? casos[i].gravado : -casos[i].gravado;
    }
    const QString arquivo = planilha(QStringLiteral("sinais.xlsx"), corpo);
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    EXPECT_TRUE(r.dialogs->lastMessage().startsWith("Arquivos Importados com sucesso!!!")) << r.dialogs->lastMessage().toStdString();
    const QList<Linha> l = lancamentos("Conta 1");
    ASSERT_EQ(l.size(), int(std::size(casos)));
    for (int i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(casos[i].historico);
        EXPECT_EQ(l[i].tipo, QString::fromLatin1(casos[i].tipo));
        EXPECT_EQ(l[i].valor, casos[i].gravado);
    }
    // 1.000 - 200 + 300 - 100 - 50 - 25 - 5 in, 100 + 100 + 10 + 10 + 10 + 10,50 out.
    ASSERT_EQ(saldo, 6795000);
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "679,50");

    // The revision reads the entries the same way.
    EXPECT_DOUBLE_EQ(saldoDaRevisao(l), 679.5);
}

// "ESTORNO DEPOSITO" contains the credit keyword, so it is a credit that keeps its -200 and
// offsets the deposit.
TEST(FgtsImportacao, AReversedDepositTakesBackWhatItReverses)
{
    const QString arquivo = planilha(QStringLiteral("estorno.xlsx"), QStringLiteral(R"(for i in range(3): ws.append(['cab'])
ws.append([D(2010, 1, 7), 'DEPOSITO JAN/2010', '1.000,00'])
ws.append([D(2010, 1, 8), 'ESTORNO DEPOSITO', -200])
)"));
    Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
    r.dialogs->fileNames.enqueue(arquivo);
    r.x<QPushButton>("BtnGerarParcelas")->click();
    // 1.000,00 - 200,00 = 800,00.
    EXPECT_EQ(r.x<QLabel>("lbltotallancado")->text(), "800,00");
}

TEST(FgtsImportacao, AmbiguousTextAmountsStopTheImportNamingTheCell)
{
    // Each text is paired with the reason the refusal message must quote.
    const struct {
        const char* texto;
        const char* motivo;
    } casos[] = {
        {"1.234", "pode ser lido como 1234 ou como 1,234"},
        {"1,234", "pode ser lido como 1234 ou como 1,234"},
        {"1.234.567", "o \".\" repetido separa milhares à brasileira (1234567)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString arquivo = planilha(QStringLiteral("ambiguo.xlsx"),
                                         QStringLiteral("for i in range(3): ws.append(['cab'])\n"
                                                        "ws.append([D(2010, 1, 7), 'DEPOSITO A', '10,00'])\n"
                                                        "ws.append([D(2010, 1, 8), 'DEPOSITO B', '%1'])\n")
                                             .arg(QString::fromLatin1(c.texto)));
        // The fixture is built inside the loop, so every case starts from a fresh database and a
        // new form, and the previous one is deleted.
        Registro r([] { ASSERT_TRUE(gravaConta("Conta 1", 0)); });
        r.dialogs->fileNames.enqueue(arquivo);
        r.x<QPushButton>("BtnGerarParcelas")->click();
        // The message names row 5 and cell C5, quotes the text and gives the reason.
        EXPECT_TRUE(r.dialogs->lastMessage().startsWith(
            QStringLiteral("Linha 5 da planilha (célula C5): '%1' não é um valor numérico válido: %2")
                .arg(QString::fromLatin1(c.texto), QString::fromUtf8(c.motivo))))
            << r.dialogs->lastMessage().toStdString();
        // The valid row 4 is not saved either.
        EXPECT_EQ(lancamentos("Conta 1").size(), 0);
    }
}
