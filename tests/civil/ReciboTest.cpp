/*
 * Drives the receipt window as a user does, through its toolbar buttons, edit boxes and payment
 * radio group. It checks the RECIBO table with SQL and reads each printed document back to compare
 * its user fields. The JanelaRecibo fixture points receipts at a fresh folder, opens the window,
 * and on destruction drops any pending edit and restores the default folder. Scripted dialogs
 * record messages and opened URLs instead of showing them, so a print is checked through the file
 * named in openedUrls. The last tests cover folder and file permissions, planted links and a
 * folder planted by another user.
 */
#include "ReciboBoletoTestSupport.h"
#include "TestSupport.h"

#include "app/Modules.h"
#include "civil/JanelasProcesso.h"
#include "civil/TFormImpRecibo.h"
#include "core/Extenso.h"
#include "core/Formato.h"
#include "db/Dataset.h"
#include "frame/MenuRegistry.h"
#include "office/ModeloDocumento.h"
#include "ui/DbControls.h"
#include "ui/Dialogs.h"
#include "ui/RecordToolbar.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QXmlStreamReader>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace quintara;
using namespace recibotest;

namespace {

// Focus moves to this box after typing, so the typed box loses focus and commits its text. When
// this box itself is typed into, DBEditLocal takes focus instead.
const QString kNeutra = QStringLiteral("DBEditAssina");

struct JanelaRecibo {
    // Declared before the window, so the window is destroyed first while the scripted dialogs are
    // still in place.
    ScriptedDialogsGuard dialogs;
    std::unique_ptr<TFormImpRecibo> w;
    QString pasta;

    JanelaRecibo()
    {
        // Every print in the test goes to a new folder of its own.
        pasta = testsupport::newFolder("recibos");
        TFormImpRecibo::definePastaRecibos(pasta);
        w = std::make_unique<TFormImpRecibo>();
        mostraAtiva(w.get());
    }
    ~JanelaRecibo()
    {
        // Drops an unsaved insert or edit before the window goes away.
        if (w->TableRecibo()->isEditing())
            w->TableRecibo()->cancel();
        // An empty path restores the default receipts folder for later tests.
        TFormImpRecibo::definePastaRecibos({});
    }
    QToolButton* botao(const QString& k) { return w->toolbar()->button(k); }
    void clica(const QString& k)
    {
        // A fatal assertion here only leaves clica, but the failure is still recorded for the
        // test.
        ASSERT_TRUE(botao(k)->isEnabled()) << k.toStdString();
        botao(k)->click();
    }
    void digita(const QString& nome, const QString& texto) { recibotest::digita(w.get(), nome, texto, nome == kNeutra ? "DBEditLocal" : kNeutra); }
    void pagamento(int item)
    {
        // Item 0 is stored as "Dinheiro" and item 1 as "Cheque", as the later SQL checks show.
        auto* g = achar<DbRadioGroup>(w.get(), "DBRadioGroupPagamento");
        g->buttons()[item]->click();
    }
    // A receipt typed in and saved.
    void novoRecibo(const QString& valor, const QString& pagador, int forma)
    {
        clica("BotaoNovo");
        digita("DBEditValor", valor);
        digita("DBEditPagador", pagador);
        digita("DBEditReferente", "honorários de março");
        if (forma >= 0)
            pagamento(forma);
        digita("DBEditBanco", "Banco do Brasil");
        digita("DBEditAgencia", "1234-5");
        digita("DBEditConta", "98765-0");
        digita("DBEditLocal", "Curitiba");
        digita("DBEditAssina", "Ana Souza");
        clica("BotaoSalvar");
    }
};

// The fields of a filled document, read back with unzip and a plain XML reader.
QHash<QString, QString> camposDoDocumento(const QString& arquivo)
{
    // unzip -p writes the archive member to standard output, so the XML arrives as text.
    const QString xml = testsupport::run("unzip", {"-p", arquivo, "content.xml"});
    QHash<QString, QString> campos;
    QXmlStreamReader r(xml);
    // Namespace of the text:name attribute of each user field.
    const QString text = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("user-field-get")) {
            const QString nome = r.attributes().value(text, "name").toString();
            const QString valor = r.readElementText();
            // Every place that shows a field shows the same text.
            if (campos.contains(nome))
                EXPECT_EQ(campos.value(nome), valor) << nome.toStdString();
            campos.insert(nome, valor);
        }
    // A malformed content.xml fails the test even if some fields were read.
    EXPECT_FALSE(r.hasError());
    return campos;
}

// Builds today's date as the receipt writes it: the day without a leading zero, then the
// lower-case month name, indexed month() - 1 so January is 0.
QString hojePorExtenso()
{
    const QDate d = QDate::currentDate();
    static const char* meses[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                  "agosto", "setembro", "outubro", "novembro", "dezembro"};
    return QStringLiteral("%1 de %2 de %3").arg(d.day()).arg(QString::fromUtf8(meses[d.month() - 1])).arg(d.year());
}

} // namespace

TEST(Recibo, JanelaAbreNaPaginaDoReciboComSuaBarra)
{
    testsupport::freshDatabase();
    JanelaRecibo j;
    EXPECT_EQ(j.w->windowTitle(), "Impressão de Recibo");
    // The window opens on the "Recibo" page, not the search page.
    EXPECT_EQ(j.w->PageControl1()->currentIndex(), 1);
    EXPECT_EQ(j.w->PageControl1()->tabText(0), "Pesquisar Recibos");
    EXPECT_EQ(j.w->PageControl1()->tabText(1), "Recibo");
    EXPECT_TRUE(j.w->TableRecibo()->isOpen());
    // No close box: the window is left by "Sair".
    EXPECT_FALSE(j.w->windowFlags() & Qt::WindowCloseButtonHint);
    const QStringList ordem = {"BotaoNovo", "BotaoSalvar", "BotaoCancelar", "BotaoExcluir", "BotaoImprimir", "BotaoSair"};
    const QStringList textos = {"&Novo", "&Salvar", "Cancelar", "&Excluir", "Imprimir", "Sair"};
    // Each button must sit to the right of the one before, so the bar keeps this order.
    int x = -1;
    for (int i = 0; i < ordem.size(); ++i) {
        QToolButton* b = j.botao(ordem[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), textos[i]);
        EXPECT_GT(b->x(), x) << ordem[i].toStdString();
        x = b->x();
    }
    EXPECT_EQ(j.botao("BotaoImprimir")->shortcut(), QKeySequence(Qt::Key_F10));
    // The page's own print button is there but not shown.
    auto* oculto = achar<QPushButton>(j.w.get(), "Button1");
    EXPECT_EQ(oculto->text(), "&Imprimir");
    EXPECT_FALSE(oculto->isVisible());
    // Grid columns titled by their fields.
    const QStringList colunas = {"Valor", "Pagador", "Referentea", "FormaPgto", "Local1", "Local2"};
    // Column headers are the raw field names, such as "Referentea".
    for (int c = 0; c < colunas.size(); ++c)
        EXPECT_EQ(j.w->grade()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), colunas[c]);
}

TEST(Recibo, BotoesSeguemOEstadoDaTabela)
{
    testsupport::freshDatabase();
    JanelaRecibo j;
    struct Caso {
        bool editando;
        bool novo, salvar, excluir, cancelar, imprimir, sair;
    };
    auto confere = [&](const Caso& c) {
        EXPECT_EQ(j.botao("BotaoNovo")->isEnabled(), c.novo);
        EXPECT_EQ(j.botao("BotaoSalvar")->isEnabled(), c.salvar);
        EXPECT_EQ(j.botao("BotaoExcluir")->isEnabled(), c.excluir);
        EXPECT_EQ(j.botao("BotaoCancelar")->isEnabled(), c.cancelar);
        EXPECT_EQ(j.botao("BotaoImprimir")->isEnabled(), c.imprimir);
        EXPECT_EQ(j.botao("BotaoSair")->isEnabled(), c.sair);
    };
    // Browsing state: Novo, Excluir, Imprimir and Sair are on; Salvar and Cancelar are off. The
    // same toggles invert while inserting.
    confere({false, true, false, true, false, true, true});
    j.clica("BotaoNovo");
    EXPECT_EQ(j.w->TableRecibo()->state(), Dataset::Insert);
    confere({true, false, true, false, true, false, false});
    // Escape does not leave a pending edit behind.
    QTest::keyClick(j.w.get(), Qt::Key_Escape);
    // Escape does not close the window either.
    EXPECT_TRUE(j.w->isVisible());
    j.clica("BotaoCancelar");
    confere({false, true, false, true, false, true, true});
}

TEST(Recibo, NovoSalvaAlteraCancelaEExclui)
{
    testsupport::freshDatabase();
    JanelaRecibo j;
    // Starts on the search page to show that Novo switches to the receipt page.
    j.w->PageControl1()->setCurrentIndex(0);
    j.novoRecibo("1234,56", "José da Silva", 1);
    EXPECT_EQ(j.w->PageControl1()->currentIndex(), 1) << "Novo shows the receipt page";
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM RECIBO").toInt(), 1);
    // The column keeps the amount as a scaled integer: 1234,56 × 10000 = 12345600.
    EXPECT_EQ(valorSql("SELECT Valor FROM RECIBO").toLongLong(), 12345600);
    EXPECT_EQ(valorSql("SELECT Pagador FROM RECIBO").toString(), "José da Silva");
    EXPECT_EQ(valorSql("SELECT Referentea FROM RECIBO").toString(), "honorários de março");
    EXPECT_EQ(valorSql("SELECT FormaPgto FROM RECIBO").toString(), "Cheque");
    EXPECT_EQ(valorSql("SELECT Banco || '|' || Agencia || '|' || Conta FROM RECIBO").toString(),
              "Banco do Brasil|1234-5|98765-0");
    EXPECT_EQ(valorSql("SELECT Local1 || '|' || Local2 FROM RECIBO").toString(), "Curitiba|Ana Souza");
    // Receipts are numbered from 1; the second one gets 2.
    EXPECT_EQ(valorSql("SELECT Identificacao FROM RECIBO").toInt(), 1);
    // The grid shows the amount with the receipt's format.
    EXPECT_EQ(j.w->grade()->cellText(0, 0), "1.234,56");
    EXPECT_EQ(achar(j.w.get(), "DBEditValor")->text(), "1.234,56");

    j.novoRecibo("80", "Pedro", 0);
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM RECIBO").toInt(), 2);
    EXPECT_EQ(valorSql("SELECT FormaPgto FROM RECIBO WHERE Identificacao = 2").toString(), "Dinheiro");

    // Typing starts the edit; cancelling puts the stored text back.
    j.digita("DBEditPagador", "Outro");
    EXPECT_EQ(j.w->TableRecibo()->state(), Dataset::Edit);
    j.clica("BotaoCancelar");
    EXPECT_EQ(achar(j.w.get(), "DBEditPagador")->text(), "Pedro");
    EXPECT_EQ(valorSql("SELECT Pagador FROM RECIBO WHERE Identificacao = 2").toString(), "Pedro");

    // Editing and saving.
    j.digita("DBEditPagador", "Pedro Alves");
    j.clica("BotaoSalvar");
    EXPECT_EQ(valorSql("SELECT Pagador FROM RECIBO WHERE Identificacao = 2").toString(), "Pedro Alves");

    // Deleting asks nothing.
    j.clica("BotaoExcluir");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM RECIBO").toInt(), 1);
    EXPECT_EQ(valorSql("SELECT Pagador FROM RECIBO").toString(), "José da Silva");
    EXPECT_TRUE(j.dialogs->log.isEmpty());
    j.clica("BotaoExcluir");
    EXPECT_EQ(valorSql("SELECT COUNT(*) FROM RECIBO").toInt(), 0);
    // Nothing left to delete: nothing happens.
    j.clica("BotaoExcluir");
    EXPECT_TRUE(j.dialogs->log.isEmpty());
}

TEST(Recibo, ImprimirPreencheOModeloEAbreODocumento)
{
    testsupport::freshDatabase();
    JanelaRecibo j;
    j.novoRecibo("1234,56", "José da Silva", 1);
    j.clica("BotaoImprimir");
    // On failure, the last message explains why no document was opened.
    ASSERT_EQ(j.dialogs->openedUrls.size(), 1) << j.dialogs->lastMessage().toStdString();
    const QString arquivo = j.dialogs->openedUrls[0].toLocalFile();
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QDir(j.pasta).absolutePath());
    // The document is named by the receipt's number.
    EXPECT_EQ(QFileInfo(arquivo).fileName(), "Recibo 1.odt");
    const auto campos = camposDoDocumento(arquivo);
    EXPECT_EQ(campos.value("Valor"), "R$ 1.234,56");
    EXPECT_EQ(campos.value("Extenso"), "um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos");
    // The document's words match the library's own conversion.
    EXPECT_EQ(campos.value("Extenso"), ValorPorExtenso(1234.56));
    EXPECT_EQ(campos.value("Pagador"), "José da Silva");
    EXPECT_EQ(campos.value("Referente"), "honorários de março");
    EXPECT_EQ(campos.value("Local"), "Curitiba");
    EXPECT_EQ(campos.value("Assina"), "Ana Souza");
    EXPECT_EQ(campos.value("Tipo"),
              "Pagamento efetuado com o Cheque do Banco: Banco do Brasil, Agência: 1234-5, Conta: 98765-0.");
    EXPECT_EQ(campos.value("Data"), hojePorExtenso());
    // Nothing is written to the table by printing.
    EXPECT_FALSE(j.w->TableRecibo()->isEditing());

    // A second print makes a second document; the first stays as it was.
    j.clica("BotaoImprimir");
    ASSERT_EQ(j.dialogs->openedUrls.size(), 2);
    // A taken name gets " (2)", so the first document is never overwritten.
    EXPECT_EQ(QFileInfo(j.dialogs->openedUrls[1].toLocalFile()).fileName(), "Recibo 1 (2).odt");
    EXPECT_TRUE(QFileInfo::exists(arquivo));

    // The page's own (hidden) button prints too.
    achar<QPushButton>(j.w.get(), "Button1")->click();
    EXPECT_EQ(j.dialogs->openedUrls.size(), 3);
    EXPECT_TRUE(j.dialogs->messages().isEmpty()) << j.dialogs->lastMessage().toStdString();
}

TEST(Recibo, FrasesDePagamento)
{
    struct Caso {
        const char* forma;
        const char* frase;
    };
    const Caso casos[] = {
        {"Dinheiro", "Pagamento em Dinheiro."},
        {"Cheque", "Pagamento efetuado com o Cheque do Banco: Itaú, Agência: 0001, Conta: 123."},
        // Never chosen: the cheque sentence.
        {"", "Pagamento efetuado com o Cheque do Banco: Itaú, Agência: 0001, Conta: 123."},
    };
    // An empty form falls through to the cheque sentence.
    for (const Caso& c : casos)
        EXPECT_EQ(TFormImpRecibo::fraseDePagamento(QString::fromUtf8(c.forma), "Itaú", "0001", "123"),
                  QString::fromUtf8(c.frase));
    EXPECT_EQ(TFormImpRecibo::fraseDePagamento("", "", "", ""),
              "Pagamento efetuado com o Cheque do Banco: , Agência: , Conta: .");
}

// Only the amount is typed: no payment form is chosen and the bank, payer and other texts stay
// empty.
TEST(Recibo, FormaNuncaEscolhidaDaFraseDoChequeComTextosVazios)
{
    testsupport::freshDatabase();
    JanelaRecibo j;
    j.clica("BotaoNovo");
    j.digita("DBEditValor", "0,5");
    j.clica("BotaoSalvar");
    j.clica("BotaoImprimir");
    ASSERT_EQ(j.dialogs->openedUrls.size(), 1) << j.dialogs->lastMessage().toStdString();
    const auto campos = camposDoDocumento(j.dialogs->openedUrls[0].toLocalFile());
    EXPECT_EQ(campos.value("Tipo"), "Pagamento efetuado com o Cheque do Banco: , Agência: , Conta: .");
    // 0,5 is printed with two decimals as 0,50.
    EXPECT_EQ(campos.value("Valor"), "R$ 0,50");
    EXPECT_EQ(campos.value("Extenso"), "cinquenta centavos");
    EXPECT_EQ(campos.value("Pagador"), "");
}

// A receipt saved without an amount is refused at print time, and no file is left in the folder.
TEST(Recibo, ValorVazioMostraOErroENaoFazDocumento)
{
    testsupport::freshDatabase();
    JanelaRecibo j;
    j.clica("BotaoNovo");
    j.digita("DBEditPagador", "Sem valor");
    j.clica("BotaoSalvar");
    j.clica("BotaoImprimir");
    EXPECT_TRUE(j.dialogs->openedUrls.isEmpty());
    ASSERT_EQ(j.dialogs->messages().size(), 1);
    // Named by the box's label, in Portuguese.
    EXPECT_EQ(j.dialogs->lastMessage(), "O campo \"Valor\" está vazio: informe o valor do recibo antes de imprimir !!");
    EXPECT_TRUE(QDir(j.pasta).entryList(QDir::Files).isEmpty());
}

// An empty table gives a message instead of a document.
TEST(Recibo, SemReciboNadaAImprimir)
{
    testsupport::freshDatabase();
    JanelaRecibo j;
    j.clica("BotaoImprimir");
    EXPECT_TRUE(j.dialogs->openedUrls.isEmpty());
    EXPECT_EQ(j.dialogs->lastMessage(), "Não há recibo para imprimir.");
}

TEST(Recibo, ItemDoMenuAbreAJanelaModal)
{
    testsupport::freshDatabase();
    ScriptedDialogsGuard dialogs;
    registerModules();
    // The program's registration also plugs windows into the case register; other tests want it bare.
    removeJanelasProcesso();
    ASSERT_TRUE(MenuRegistry::has("Recibos"));
    bool viu = false;
    quandoModal<TFormImpRecibo>([&](TFormImpRecibo* w) {
        viu = true;
        EXPECT_EQ(w->windowTitle(), "Impressão de Recibo");
        w->toolbar()->button("BotaoSair")->click();
    });
    // modal returns a callable that opens the window modally. The quandoModal callback runs while
    // it is open and clicks Sair, so the call returns.
    MenuRegistry::modal("Recibos")();
    EXPECT_TRUE(viu);
}

// A pasted amount is read exactly or refused naming the box; the record keeps what the box shows afterwards.
TEST(Recibo, ValorColadoLidoOuRecusado)
{
    testsupport::freshDatabase();
    JanelaRecibo j;
    j.clica("BotaoNovo");
    QLineEdit* valor = achar(j.w.get(), "DBEditValor");
    QLineEdit* neutra = achar(j.w.get(), kNeutra);
    // A refused paste keeps the previous stored amount and its display. A point is read as a
    // thousands separator, so "45.024" is 45024, while "10.50" is refused. A third decimal is
    // refused. 0,13 shows as ",13" in the receipt's format.
    const struct {
        const char* colado;
        double guardado;
        const char* mostra;
        bool recusado;
    } casos[] = {
        {"R$ 1.234,56", 1234.56, "1.234,56", false}, {"10.50", 1234.56, "1.234,56", true},
        {"12a", 1234.56, "1.234,56", true},           {"1,2,3", 1234.56, "1.234,56", true},
        {"123.456.789.012.345", 1234.56, "1.234,56", true},
        {"45.024", 45024.0, "45.024,00", false},      {"0,125", 45024.0, "45.024,00", true},   // cents only
        {"0,13", 0.13, ",13", false},   // the receipt's format
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colado);
        // Clears earlier messages so each paste is judged on its own.
        j.dialogs->clear();
        valor->setFocus();
        valor->selectAll();
        valor->insert(QString::fromUtf8(c.colado));
        // Leaving the box is what commits or refuses the pasted text.
        neutra->setFocus();
        EXPECT_DOUBLE_EQ(j.w->TableRecibo()->asFloat("Valor"), c.guardado);
        EXPECT_EQ(valor->text(), QString::fromUtf8(c.mostra));
        const QStringList msgs = j.dialogs->messages();
        if (c.recusado) {
            ASSERT_EQ(msgs.size(), 1);
            EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("\"%1\" não é um valor numérico válido em ")
                                               .arg(QString::fromUtf8(c.colado))))
                << msgs[0].toStdString();
        } else {
            EXPECT_TRUE(msgs.isEmpty());
        }
    }
    // Drops the unsaved insert left by the loop.
    j.w->TableRecibo()->cancel();
}

TEST(Recibo, ValorEmCentavosDizOMesmoNosAlgarismosENoExtenso)
{
    // The amount is kept in cents (a third decimal is refused when typed): figures and words say the same.
    struct Caso {
        const char* digitado;
        double guardado;
        const char* valor;
        const char* extenso;
    };
    for (const Caso& c : {Caso{"2,68", 2.68, "R$ 2,68", "dois reais e sessenta e oito centavos"},
                          Caso{"1,01", 1.01, "R$ 1,01", "um real e um centavo"},
                          Caso{"10,99", 10.99, "R$ 10,99", "dez reais e noventa e nove centavos"}}) {
        SCOPED_TRACE(c.digitado);
        // A fresh database per case makes each receipt the only one, numbered 1.
        testsupport::freshDatabase();
        JanelaRecibo j;
        j.novoRecibo(QString::fromLatin1(c.digitado), "José", 0);
        EXPECT_DOUBLE_EQ(j.w->TableRecibo()->asFloat("Valor"), c.guardado);
        j.clica("BotaoImprimir");
        ASSERT_EQ(j.dialogs->openedUrls.size(), 1) << j.dialogs->lastMessage().toStdString();
        const auto campos = camposDoDocumento(j.dialogs->openedUrls[0].toLocalFile());
        EXPECT_EQ(campos.value("Valor"), QString::fromLatin1(c.valor));
        EXPECT_EQ(campos.value("Extenso"), QString::fromUtf8(c.extenso));
    }
}

TEST(Recibo, ModeloComOsSeteCamposSemADataServe)
{
    testsupport::freshDatabase();
    const QString pasta = testsupport::newFolder("modelo7");
    const QString modelo = pasta + "/RECIBO.odt";
    int rc = -1;
    // Copies the shipped template, removing the Data declaration and every place that shows it; rc
    // gets the script's exit status.
    const QString saida = testsupport::run(
        "/usr/bin/python3",
        {"-c",
         "import sys,re,zipfile\n"
         "src=zipfile.ZipFile(sys.argv[1])\n"
         "dst=zipfile.ZipFile(sys.argv[2],'w')\n"
         "for i in src.infolist():\n"
         "    d=src.read(i.filename)\n"
         "    if i.filename=='content.xml':\n"
         "        t=d.decode('utf-8')\n"
         "        t=re.sub(r'<text:user-field-decl[^>]*text:name=\"Data\"/>','',t)\n"
         "        t=re.sub(r'<text:user-field-get text:name=\"Data\">[^<]*</text:user-field-get>','',t)\n"
         "        d=t.encode('utf-8')\n"
         "    dst.writestr(i,d)\n"
         "dst.close()\n",
         QStringLiteral(QUINTARA_SOURCE_DIR "/data/templates/RECIBO.odt"), modelo},
        &rc);
    ASSERT_EQ(rc, 0) << saida.toStdString();
    const QStringList declarados = ModeloDocumento::camposDeclarados(modelo);
    // Seven declared fields remain once Data is gone.
    EXPECT_EQ(declarados.size(), 7) << declarados.join(',').toStdString();
    EXPECT_FALSE(declarados.contains("Data"));
    TFormImpRecibo::defineModeloRecibo(modelo);
    JanelaRecibo j;
    j.novoRecibo("100", "Ana", 0);
    j.clica("BotaoImprimir");
    // Restored before the assertions below, so a failed check cannot leave the modified template
    // in use.
    TFormImpRecibo::defineModeloRecibo({});
    ASSERT_EQ(j.dialogs->openedUrls.size(), 1) << j.dialogs->lastMessage().toStdString();
    const auto campos = camposDoDocumento(j.dialogs->openedUrls[0].toLocalFile());
    EXPECT_EQ(campos.value("Valor"), "R$ 100,00");
    EXPECT_FALSE(campos.contains("Data"));
}

TEST(Recibo, PastaPrivadaDoUsuarioSemSeguirLigacoes)
{
    testsupport::freshDatabase();
    const QString base = testsupport::newFolder("privada");
    const QString alvo = testsupport::newFolder("alvo");
    // lstat does not follow links, so this reads the link's own mode; only the permission bits are
    // kept.
    auto modo = [](const QString& caminho) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(caminho).constData(), &st), 0) << caminho.toStdString();
        return st.st_mode & 07777;
    };

    // A missing folder is created closed to everyone else; the receipt is readable by the user alone.
    {
        JanelaRecibo j;
        const QString pasta = base + "/nova";
        TFormImpRecibo::definePastaRecibos(pasta);
        j.novoRecibo("10", "Ana", 0);
        j.clica("BotaoImprimir");
        ASSERT_EQ(j.dialogs->openedUrls.size(), 1) << j.dialogs->lastMessage().toStdString();
        // The folder was created by the print with no access for group or others.
        EXPECT_EQ(modo(pasta), 0700u);
        EXPECT_EQ(modo(j.dialogs->openedUrls[0].toLocalFile()), 0600u);

        // A link planted under the next receipt's name is not followed: its target stays untouched.
        const QString planta = alvo + "/vitima.odt";
        // Replaces the first receipt with a link whose target does not exist.
        QFile::remove(pasta + "/Recibo 1.odt");
        ASSERT_TRUE(QFile::link(planta, pasta + "/Recibo 1.odt"));
        j.clica("BotaoImprimir");
        ASSERT_EQ(j.dialogs->openedUrls.size(), 2);
        // The name held by the link is skipped, so the next free name is used.
        EXPECT_EQ(QFileInfo(j.dialogs->openedUrls[1].toLocalFile()).fileName(), "Recibo 1 (2).odt");
        EXPECT_FALSE(QFileInfo::exists(planta));
        EXPECT_TRUE(QFileInfo(pasta + "/Recibo 1.odt").isSymLink());
    }
    // A folder link planted as the receipts folder is refused: nothing is written at its target.
    {
        JanelaRecibo j;
        const QString ligacao = base + "/ligada";
        // The receipts folder is itself a link to another folder.
        ASSERT_TRUE(QFile::link(alvo, ligacao));
        TFormImpRecibo::definePastaRecibos(ligacao);
        j.novoRecibo("10", "Ana", 0);
        j.clica("BotaoImprimir");
        EXPECT_TRUE(j.dialogs->openedUrls.isEmpty());
        EXPECT_TRUE(j.dialogs->lastMessage().startsWith(QString::fromUtf8("A pasta dos recibos"))) << j.dialogs->lastMessage().toStdString();
        // QDir::System also lists entries that Files alone would skip, such as links.
        EXPECT_TRUE(QDir(alvo).entryList(QDir::Files | QDir::System).isEmpty());
    }
}

// Another user of the computer cannot stand in the way of the receipts: a folder they created first under the shared
// temporary folder, with the name receipts once had there, is neither used nor an obstacle; the receipt goes to the
// user's own cache folder, closed to everyone else.
TEST(Recibo, AFolderPlantedByAnotherUserDoesNotStopTheReceipts)
{
    testsupport::freshDatabase();
    const QString cache = testsupport::newFolder("cache");
    // Saved so the variable can be restored or unset at the end.
    const QByteArray antes = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    // The planted name carries the effective user id.
    const QString plantada = QDir(QDir::tempPath()).filePath(QString("Quintara Recibos %1").arg(::geteuid()));
    // The folder is created, and later removed, only if it was not already there.
    const bool jaHavia = QFileInfo::exists(plantada);
    if (!jaHavia) {
        QDir().mkpath(plantada);
        // When running as root, the folder is handed to another uid so the running user does not
        // own it.
        if (::geteuid() == 0)
            EXPECT_EQ(::chown(QFile::encodeName(plantada).constData(), 65534, 65534), 0);
    }
    {
        JanelaRecibo j;
        // An empty path selects the default folder, which must lie under the cache folder set
        // above.
        TFormImpRecibo::definePastaRecibos({});
        const QString pasta = TFormImpRecibo::pastaRecibos();
        EXPECT_TRUE(pasta.startsWith(cache + "/")) << pasta.toStdString();
        j.novoRecibo("10", "Ana", 0);
        j.clica("BotaoImprimir");
        ASSERT_EQ(j.dialogs->openedUrls.size(), 1) << j.dialogs->lastMessage().toStdString();
        const QString recibo = j.dialogs->openedUrls[0].toLocalFile();
        EXPECT_EQ(QFileInfo(recibo).absolutePath(), pasta);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(pasta).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        // The folder belongs to the running user, not to whoever planted the other one.
        EXPECT_EQ(st.st_uid, ::geteuid());
        int rc = -1;
        // unzip -l succeeds only if the receipt is a readable archive.
        const QString lista = testsupport::run("unzip", {"-l", recibo}, &rc);
        EXPECT_EQ(rc, 0) << lista.toStdString();
    }
    if (!jaHavia)
        QDir(plantada).removeRecursively();
    // Puts the environment back as it was before the test.
    if (antes.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", antes);
}
