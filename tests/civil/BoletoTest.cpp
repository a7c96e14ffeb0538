/*
 * Drives the slip window through its toolbar and fields on a fresh database, checking what a new
 * slip copies from the preferences row and the user data, how buttons follow the edit state, what
 * the bank picker writes, what a printed PDF or a captured preview carries, and what closing while
 * editing asks. JanelaBoleto owns one window together with a scripted-dialogs guard, so questions
 * are answered from its queue and messages are recorded. Typing goes through recibotest::digita
 * with a second field name that is never the field typed into. The PDF test sets the export flag
 * and the image folder back before its checks.
 */
#include "ReciboBoletoTestSupport.h"
#include "TestSupport.h"

#include "app/Modules.h"
#include "civil/JanelasProcesso.h"
#include "civil/BoletoBancario.h"
#include "civil/TFormImpBoleto.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "frame/TFormBancos.h"
#include "report/ModoImpressao.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QTabWidget>
#include <QToolButton>
#include <memory>
#include <optional>

using namespace quintara;
using namespace recibotest;

namespace {

// The second field passed with each typing; typing into this field itself passes DBEditEspecie
// instead, so the two names never coincide.
const QString kNeutra = QStringLiteral("DBEditNroDoc");

// Runs SQL on the shared connection; a failed statement ends only this helper, with the statement
// in the report.
void executa(const QString& s)
{
    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec(s)) << s.toStdString();
}

// Fills the current user's data in AppState, which a new slip copies into NomeSac and the printed
// slip shows with its CEP and city.
void usuario()
{
    DadosUsuario& u = AppState::instance().dadosUsuario;
    u.nome = "Escritório Modelo Ltda";
    u.endereco = "Rua das Flores, 100";
    u.bairro = "Centro";
    u.cidade = "Curitiba";
    u.estado = "PR";
    u.cep = "80010-000";
    u.email = "contato@modelo.com.br";
}

// Members are destroyed in reverse order, so the window goes before the dialogs guard, and
// anything it asks while being destroyed is still scripted.
struct JanelaBoleto {
    ScriptedDialogsGuard dialogs;
    std::unique_ptr<TFormImpBoleto> w;

    JanelaBoleto()
    {
        w = std::make_unique<TFormImpBoleto>();
        mostraAtiva(w.get());
    }
    ~JanelaBoleto()
    {
        // Leaves no row pending in insert or edit when the fixture ends.
        if (w->TableBoleto()->isEditing())
            w->TableBoleto()->cancel();
    }
    QToolButton* botao(const QString& k) { return w->toolbar()->button(k); }
    void clica(const QString& k)
    {
        // A disabled button fails the test rather than being clicked; the assertion returns only
        // from clica.
        ASSERT_TRUE(botao(k)->isEnabled()) << k.toStdString();
        botao(k)->click();
    }
    void digita(const QString& nome, const QString& texto)
    {
        recibotest::digita(w.get(), nome, texto, nome == kNeutra ? "DBEditEspecie" : kNeutra);
    }
    QString texto(const QString& nome) { return achar(w.get(), nome)->text(); }
    Dataset* t() { return w->TableBoleto(); }
};

void preferenciasBradesco()
{
    // Branch 1234-5, account 56789-0, wallet 9 for bank 237; the tests expect these in a new row
    // and as 1234-5 / 0056789-0 on the printed slip.
    executa("UPDATE PREFER SET CodBanco = 237, NomeBanco = 'Banco Bradesco S.A.', CodAgencia = 1234, DigAgencia = 5, "
            "NroConta = 56789, DigConta = 0, CodCedente = 98765, DigCodCedente = 4, Carteira = 9");
}

// A slip typed in full and saved.
void preencheBoleto(JanelaBoleto& j, const QString& valor, int nosso, const QStringList& instrucoes)
{
    // Each call adds a new row; instructions.value(i) is empty past the list's end, so a short
    // list leaves the remaining instruction fields empty.
    j.clica("BotaoNovo");
    j.digita("DBEditValor", valor);
    j.digita("DBDateEditVencimento", "30/12/2026");
    j.digita("DBEditNroDoc", "NF-123");
    j.digita("DBEditNossoNumero", QString::number(nosso));
    for (int i = 0; i < 4; ++i)
        j.digita(QStringLiteral("DBEditInst%1").arg(i + 1), instrucoes.value(i));
    j.digita("DBEditNomeSac", "Carlos Pagador");
    j.digita("DBEditEnderecoSac", "Av. Brasil, 2000");
    j.digita("DBEditBairroSac", "Batel");
    j.digita("DBEditCidade", "Londrina");
    j.digita("DBEditCEPSac", "86000-123");
    j.digita("DBEditCGCCPFSac", "123.456.789-09");
    j.digita("DBEditEstado", "PR");
    j.clica("BotaoSalvar");
    // A refused save leaves the row in edit, and the last message shown tells why.
    ASSERT_FALSE(j.t()->isEditing()) << j.dialogs->lastMessage().toStdString();
}

} // namespace

TEST(Boleto, JanelaComPaginasGradeEBarra)
{
    testsupport::freshDatabase();
    JanelaBoleto j;
    EXPECT_EQ(j.w->windowTitle(), "Boleto Bancário");
    // The window opens on the slip page (index 1), not on the search page.
    EXPECT_EQ(j.w->PageControl1()->currentIndex(), 1);
    EXPECT_EQ(j.w->PageControl1()->tabText(0), "Pesquisar Boletos");
    EXPECT_EQ(j.w->PageControl1()->tabText(1), "Boleto");
    EXPECT_TRUE(j.w->TableBoleto()->isOpen());
    EXPECT_TRUE(j.w->TableBanco()->isOpen());
    EXPECT_TRUE(j.w->TablePreferencia()->isOpen());
    const QStringList titulos = {"Valor", "Vencimento", "Nome Sacado", "CFP Sacado"};
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(j.w->grade()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), titulos[c]);
    // The account is seen, not edited.
    EXPECT_FALSE(achar<QGroupBox>(j.w.get(), "GroupBoxConta")->isEnabled());
    EXPECT_FALSE(achar(j.w.get(), "DBEditCarteira")->isEnabled());
    const QStringList textos = {"&Novo", "&Salvar", "Cancelar", "&Excluir", "Imprimir", "Sair"};
    const QStringList chaves = {"BotaoNovo", "BotaoSalvar", "BotaoCancelar", "BotaoExcluir", "BotaoImprimir", "BotaoSair"};
    for (int i = 0; i < chaves.size(); ++i)
        EXPECT_EQ(j.botao(chaves[i])->text(), textos[i]);
    EXPECT_EQ(j.botao("BotaoImprimir")->shortcut(), QKeySequence(Qt::Key_F10));
}

TEST(Boleto, BotoesEBuscaDeBancoSeguemOEstado)
{
    testsupport::freshDatabase();
    JanelaBoleto j;
    auto* banco = achar<QToolButton>(j.w.get(), "SpeedButtonBanco");
    // Browse and edit exclude each other: New, Delete, Print and Exit work only outside editing,
    // while Save, Cancel and the bank search work only inside it.
    auto confere = [&](bool editando) {
        EXPECT_EQ(j.botao("BotaoNovo")->isEnabled(), !editando);
        EXPECT_EQ(j.botao("BotaoSalvar")->isEnabled(), editando);
        EXPECT_EQ(j.botao("BotaoExcluir")->isEnabled(), !editando);
        EXPECT_EQ(j.botao("BotaoCancelar")->isEnabled(), editando);
        EXPECT_EQ(j.botao("BotaoImprimir")->isEnabled(), !editando);
        EXPECT_EQ(j.botao("BotaoSair")->isEnabled(), !editando);
        EXPECT_EQ(banco->isEnabled(), editando);
    };
    confere(false);
    j.clica("BotaoNovo");
    confere(true);
    j.clica("BotaoCancelar");
    confere(false);
    // Cancelling the new slip writes no row.
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM BOLETO").toInt(), 0);
}

TEST(Boleto, NovoTomaAContaDasPreferencias)
{
    testsupport::freshDatabase();
    preferenciasBradesco();
    usuario();
    JanelaBoleto j;
    // Starting from the search page shows that New switches to the slip page.
    j.w->PageControl1()->setCurrentIndex(0);
    j.clica("BotaoNovo");
    EXPECT_EQ(j.w->PageControl1()->currentIndex(), 1);
    EXPECT_EQ(j.t()->state(), Dataset::Insert);
    // Both dates default to today, so a slip saved without a typed due date carries today's
    // factor.
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(j.t()->asDate("DataDoc"), hoje);
    EXPECT_EQ(j.t()->asDate("Vencimento"), hoje);
    EXPECT_EQ(j.t()->asString("Carteira"), "9");
    EXPECT_EQ(j.t()->asInt("Codigo"), 237);
    EXPECT_EQ(j.t()->asString("Banco"), "Banco Bradesco S.A.");
    EXPECT_EQ(j.t()->asInt("CodAgencia"), 1234);
    EXPECT_EQ(j.t()->asInt("DigAgencia"), 5);
    EXPECT_EQ(j.t()->asInt("NroConta"), 56789);
    EXPECT_EQ(j.t()->asInt("DigConta"), 0);
    EXPECT_EQ(j.t()->asInt("CodCedente"), 98765);
    EXPECT_EQ(j.t()->asInt("DigCodCedente"), 4);
    EXPECT_EQ(j.t()->asString("NomeSac"), "Escritório Modelo Ltda");
    // The title number starts empty, to be typed for each slip.
    EXPECT_TRUE(j.t()->isNull("NossoNumero"));
    EXPECT_EQ(j.texto("DBEditCodAgencia"), "1234");
    EXPECT_EQ(j.texto("DBEditCarteira"), "9");
    j.clica("BotaoSalvar");
    EXPECT_EQ(valorSql("SELECT Codigo || '|' || Banco || '|' || NroConta || '|' || Carteira FROM BOLETO").toString(),
              "237|Banco Bradesco S.A.|56789|9");
    // Deleting asks nothing.
    j.clica("BotaoExcluir");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM BOLETO").toInt(), 0);
    // The log stays empty: neither the save nor the delete showed a question or a message.
    EXPECT_TRUE(j.dialogs->log.isEmpty());
}

TEST(Boleto, SemPreferenciasZerosEBrancos)
{
    testsupport::freshDatabase();
    executa("DELETE FROM PREFER");
    usuario();
    JanelaBoleto j;
    j.clica("BotaoNovo");
    for (const char* campo : {"Codigo", "CodAgencia", "DigAgencia", "NroConta", "DigConta", "CodCedente", "DigCodCedente"})
        EXPECT_EQ(j.t()->value(campo), QVariant(0)) << campo;
    EXPECT_EQ(j.t()->asString("Carteira"), "");
    EXPECT_EQ(j.t()->asString("Banco"), "");
    EXPECT_EQ(j.t()->asString("NomeSac"), "Escritório Modelo Ltda");
}

TEST(Boleto, BancoEscolhidoSoQuandoEscolhidoNestaVez)
{
    testsupport::freshDatabase();
    JanelaBoleto j;
    // Cleared first so that the check at the end proves this pick stored 7 in the shared choice.
    AppState::instance().CodBancoEscolhido = 0;
    j.clica("BotaoNovo");
    // The handler runs when the picker opens modally: it selects and double-clicks the row whose
    // Identificacao is 7, or rejects the picker if no such row exists.
    quandoModal<TFormBancos>([](TFormBancos* picker) {
        Dataset* b = picker->tabelaBanco();
        for (int i = 0; i < b->recordCount(); ++i)
            if (b->valueAt(i, "Identificacao").toInt() == 7) {
                const QModelIndex idx = picker->grade()->model()->index(i, 0);
                picker->grade()->setCurrentIndex(idx);
                emit picker->grade()->doubleClicked(idx);
                return;
            }
        picker->reject();
    });
    achar<QToolButton>(j.w.get(), "SpeedButtonBanco")->click();
    EXPECT_EQ(j.t()->asInt("Codigo"), 7);
    // The name is cut to the field's 30 characters.
    EXPECT_EQ(j.t()->asString("Banco"), "BANCO NACIONAL DE DESENVOLVIME");
    EXPECT_EQ(j.texto("DBEditBanco"), "BANCO NACIONAL DE DESENVOLVIME");

    // Closed without a choice: the earlier choice is not applied again.
    j.t()->setValue("Codigo", 237);
    j.t()->setValue("Banco", "Bradesco");
    quandoModal<TFormBancos>([](TFormBancos* picker) { picker->reject(); });
    achar<QToolButton>(j.w.get(), "SpeedButtonBanco")->click();
    EXPECT_EQ(j.t()->asInt("Codigo"), 237);
    EXPECT_EQ(j.t()->asString("Banco"), "Bradesco");
    // The shared choice still holds 7 from the first pick, yet the rejected picker left the row
    // untouched.
    EXPECT_EQ(AppState::instance().CodBancoEscolhido, 7);
}

TEST(Boleto, PdfDoBoletoComLinhaDigitavelCodigoDeBarrasELogo)
{
    testsupport::freshDatabase();
    preferenciasBradesco();
    usuario();
    // A logo for the bank, named by its three-digit code.
    const QString imagens = testsupport::newFolder("imagens");
    // A plain 160×40 red image saved as 237.bmp in the folder the window takes logos from.
    QImage logo(160, 40, QImage::Format_RGB32);
    logo.fill(QColor(200, 0, 0));
    ASSERT_TRUE(logo.save(imagens + "/237.bmp", "BMP"));
    TFormImpBoleto::definePastaImagens(imagens);

    JanelaBoleto j;
    preencheBoleto(j, "1500,75", 321, {"Não receber após 30 dias", "", "Multa de 2%", "Juros de 1% ao mês"});
    EXPECT_EQ(valorSql("SELECT CEPSac FROM BOLETO").toString(), "86000-123");

    const QString pdf = testsupport::newFolder("pdf") + "/boleto.pdf";
    // With PDF export on, Print writes to the file name taken from the dialog queue; both globals
    // are reset right after, before any assertion can end the test.
    ModoImpressao::defineExportaPdf(true);
    j.dialogs->fileNames.enqueue(pdf);
    j.clica("BotaoImprimir");
    ModoImpressao::defineExportaPdf(false);
    TFormImpBoleto::definePastaImagens({});
    ASSERT_TRUE(QFileInfo::exists(pdf)) << j.dialogs->lastMessage().toStdString();

    // The numbers the slip must carry, computed for the same title.
    BoletoBancario::Titulo t;
    t.banco = 237;
    t.agencia = "1234";
    t.conta = "56789";
    t.carteira = "9";
    t.nossoNumero = "321";
    t.centavos = 150075;
    t.vencimento = QDate(2026, 12, 30);
    BoletoBancario::Resultado r;
    ASSERT_TRUE(BoletoBancario::Calcula(t, &r, nullptr));
    EXPECT_EQ(r.codigoBarras.mid(5, 4), QString::number(1000 + QDate(2025, 2, 22).daysTo(t.vencimento)));
    EXPECT_EQ(r.codigoBarras.mid(9, 10), "0000150075");

    const QString texto = testsupport::pdfText(pdf);
    // The title's last character is its check digit, taken from the computed result; the branch
    // prints with its digit as 1234-5 and the account, padded to seven digits, as 0056789-0.
    for (const QString& esperado :
         {r.linhaDigitavel, QString("237-2"), QString("09/00000000321-") + r.nossoNumeroImpresso.right(1),
          QString("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"), QString("30/12/2026"), QString("1.500,75"),
          QString("Escritório Modelo Ltda"), QString("Rua das Flores, 100"), QString("Carlos Pagador"),
          QString("CPF/CNPJ: 123.456.789-09"), QString("86000-123 - Londrina/PR"), QString("80010-000 - Curitiba/PR"),
          QString("Não receber após 30 dias"), QString("Multa de 2%"), QString("Juros de 1% ao mês"),
          QString("NF-123"), QString("1234-5 / 0056789-0"), QString("Ficha de Compensação")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // The bank's name gives way to its logo; a CEP typed with a hyphen keeps all its eight digits.
    EXPECT_FALSE(texto.contains("Banco Bradesco S.A."));
    // A space right after seven CEP digits would show a CEP cut by one character.
    EXPECT_FALSE(texto.contains("86000-12 "));
    EXPECT_FALSE(texto.contains("80010-00 "));

    // The bar code and the logo are images of the page.
    const QString imagensPdf = testsupport::run("pdfimages", {"-list", pdf});
    const QStringList linhas = imagensPdf.trimmed().split('\n');
    EXPECT_GE(linhas.size(), 4) << imagensPdf.toStdString();   // two header lines, two logos and the bar code
}

TEST(Boleto, DuasVisualizacoesCadaUmaComSuasInstrucoes)
{
    testsupport::freshDatabase();
    preferenciasBradesco();
    JanelaBoleto j;
    preencheBoleto(j, "100", 1, {"Primeira A", "Primeira B", "Primeira C", "Primeira D"});
    preencheBoleto(j, "200", 2, {"Segunda A", "", "", ""});
    std::vector<std::optional<Relatorio>> vistos;
    {
        // The guard collects each report handed to the viewer while this block lasts.
        VisualizadorGuard guarda([&](const Relatorio& r) { vistos.emplace_back(r); });
        // locateRowId moves the dataset to the saved row, so each Print uses that row's own
        // instructions.
        ASSERT_TRUE(j.t()->locateRowId(valorSql("SELECT rowid FROM BOLETO WHERE NossoNumero = 1").toLongLong()));
        j.clica("BotaoImprimir");
        ASSERT_TRUE(j.t()->locateRowId(valorSql("SELECT rowid FROM BOLETO WHERE NossoNumero = 2").toLongLong()));
        j.clica("BotaoImprimir");
    }
    ASSERT_EQ(vistos.size(), 2u) << j.dialogs->lastMessage().toStdString();
    EXPECT_EQ(vistos[0]->texto("Instrucao4"), "Primeira D");
    EXPECT_EQ(vistos[1]->texto("Instrucao1"), "Segunda A");
    // The second slip's empty instructions stay empty instead of carrying the first slip's text.
    for (const char* n : {"Instrucao2", "Instrucao3", "Instrucao4"})
        EXPECT_EQ(vistos[1]->texto(n), "") << n;
    EXPECT_TRUE(vistos[1]->texto("NossoNumero").startsWith("09/00000000002-"));
    EXPECT_EQ(vistos[1]->texto("ValorDocumento"), "200,00");
    // Without a logo the bank's name is printed.
    EXPECT_EQ(vistos[1]->texto("NomeBanco"), "Banco Bradesco S.A.");
    const Elemento* barras = vistos[1]->elemento("CodigoBarras");
    ASSERT_NE(barras, nullptr);
    EXPECT_FALSE(barras->imagem.isNull());
}

TEST(Boleto, CadaBancoConhecidoVisualiza)
{
    testsupport::freshDatabase();
    struct Caso {
        int banco;
        int carteira;
        int cedente;
    };
    // Bank, wallet and beneficiary code for each bank the calculator lays out; bank 104 uses
    // wallet 14, one of the two it accepts.
    const Caso casos[] = {{1, 18, 1234567}, {33, 101, 7654321}, {104, 14, 123456}, {237, 9, 0}, {341, 109, 0}};
    for (const Caso& c : casos) {
        // The preferences change before the window opens, since New copies them into the row.
        executa(QStringLiteral("UPDATE PREFER SET CodBanco = %1, NomeBanco = 'B', CodAgencia = 123, NroConta = 4567, "
                               "Carteira = %2, CodCedente = %3")
                    .arg(c.banco)
                    .arg(c.carteira)
                    .arg(c.cedente));
        JanelaBoleto j;
        j.clica("BotaoNovo");
        // No due date is typed, so it stays today; 10 is 1000 cents.
        j.digita("DBEditValor", "10");
        j.digita("DBEditNossoNumero", "77");
        j.clica("BotaoSalvar");
        std::optional<Relatorio> visto;
        {
            VisualizadorGuard guarda([&](const Relatorio& r) { visto = r; });
            j.clica("BotaoImprimir");
        }
        ASSERT_TRUE(visto.has_value()) << c.banco << " " << j.dialogs->lastMessage().toStdString();
        const QString linha = visto->texto("LinhaDigitavel");
        // left(3).toInt() turns 001 into 1.
        EXPECT_EQ(linha.left(3).toInt(), c.banco);
        EXPECT_EQ(linha.size(), 54);
        // The line ends with the four factor digits and the ten value digits: today's factor, then
        // 0000001000.
        EXPECT_TRUE(linha.endsWith(QString::number(BoletoBancario::FatorVencimento(QDate::currentDate())) + "0000001000"))
            << linha.toStdString();
        EXPECT_TRUE(visto->texto("NossoNumero").contains("77")) << visto->texto("NossoNumero").toStdString();
    }
}

TEST(Boleto, BancoSemLeiauteAvisaENaoImprime)
{
    testsupport::freshDatabase();
    executa("UPDATE PREFER SET CodBanco = 999, NomeBanco = 'Outro'");
    JanelaBoleto j;
    j.clica("BotaoNovo");
    j.digita("DBEditValor", "10");
    j.clica("BotaoSalvar");
    int vistos = 0;
    VisualizadorGuard guarda([&](const Relatorio&) { ++vistos; });
    j.clica("BotaoImprimir");
    EXPECT_EQ(vistos, 0);
    // The window shows the message Calcula gives for a bank without a layout, and no report
    // reaches the viewer.
    EXPECT_EQ(j.dialogs->lastMessage(), "O banco 999 não tem leiaute de boleto neste programa.");
}

TEST(Boleto, NossoNumeroAlemDoCampoERecusado)
{
    testsupport::freshDatabase();
    JanelaBoleto j;
    j.clica("BotaoNovo");
    // 32767 is the largest signed 16-bit value; setValue returns false for 32768 and leaves the
    // stored value unchanged.
    j.t()->setValue("NossoNumero", 32767);
    EXPECT_EQ(j.t()->asInt("NossoNumero"), 32767);
    EXPECT_FALSE(j.t()->setValue("NossoNumero", 32768));
    EXPECT_EQ(j.t()->asInt("NossoNumero"), 32767);
}

TEST(Boleto, FecharEditandoPerguntaAntesDePerderALinha)
{
    testsupport::freshDatabase();
    preferenciasBradesco();
    {
        JanelaBoleto j;
        j.clica("BotaoNovo");
        j.digita("DBEditValor", "55");
        // The scripted yes answers the question asked on close.
        j.dialogs->answers.enqueue(true);
        j.w->close();
        EXPECT_EQ(j.dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList({"Deseja Gravar Novo Registro ?"}));
        EXPECT_FALSE(j.w->isVisible());
        // Valor is stored scaled by 10000: 55 typed is 550000.
        EXPECT_EQ(valorSql("SELECT Valor FROM BOLETO").toLongLong(), 550000);
    }
    {
        // The second window opens on the saved row without New, so typing edits it and the
        // question on Escape is about changing, not recording.
        JanelaBoleto j;
        j.digita("DBEditValor", "66");
        j.dialogs->answers.enqueue(false);
        QTest::keyClick(j.w.get(), Qt::Key_Escape);
        EXPECT_EQ(j.dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList({"Deseja Alterar Registro ?"}));
        EXPECT_FALSE(j.w->isVisible());
        // Answering no discards the change: Valor stays 550000, not 660000.
        EXPECT_EQ(valorSql("SELECT Valor FROM BOLETO").toLongLong(), 550000);
    }
}

TEST(Boleto, ItemDoMenuAbreAJanelaModal)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    registerModules();
    // The program's registration also plugs windows into the case register; other tests want it bare.
    removeJanelasProcesso();
    // registerModules adds the Boleto entry; modal returns a callable that opens the window
    // modally, and the handler closes it through Exit.
    ASSERT_TRUE(MenuRegistry::has("Boleto"));
    bool viu = false;
    quandoModal<TFormImpBoleto>([&](TFormImpBoleto* w) {
        viu = true;
        EXPECT_EQ(w->windowTitle(), "Boleto Bancário");
        w->toolbar()->button("BotaoSair")->click();
    });
    MenuRegistry::modal("Boleto")();
    EXPECT_TRUE(viu);
}

TEST(Boleto, ValorEmCentavosUmaVezNoDocumentoENoCodigoDeBarras)
{
    // 2,68 saved: the slip's figures and its bar code carry 268 cents (a third decimal is refused when typed).
    testsupport::freshDatabase();
    preferenciasBradesco();
    usuario();
    JanelaBoleto j;
    preencheBoleto(j, "2,68", 321, {"", "", "", ""});
    // 2,68 is kept as 2.68 in Valor; dadosDoBoleto then yields 268 cents once, so the bar code's
    // value field reads 0000000268, not a value scaled twice.
    EXPECT_DOUBLE_EQ(j.w->TableBoleto()->asFloat("Valor"), 2.68);
    DadosBoleto d;
    QString erro;
    ASSERT_TRUE(TFormImpBoleto::dadosDoBoleto(*j.w->TableBoleto(), &d, &erro)) << erro.toStdString();
    EXPECT_EQ(d.centavos, 268);
    EXPECT_EQ(d.numeros.codigoBarras.mid(9, 10), "0000000268");
}
