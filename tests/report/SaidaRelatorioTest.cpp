/*
 * Tests the path from a finished report to a file or a preview. This covers the file-name helpers
 * and exportaPdf, which asks for a name, confirms an overwrite, writes the PDF, may open it and
 * reports the result. It also covers emite, which picks preview or PDF from the global
 * ModoImpressao setting, and visualiza. ScriptedDialogsGuard swaps in scripted dialogs: file names
 * and yes/no answers are queued beforehand, and each dialog shown, each message and each opened
 * URL is logged, so tests read what a user would have seen. Each test writes only in its own
 * folder from pasta.
 */
#include "ModeloTeste.h"
#include "PdfLeitura.h"
#include "TestSupport.h"
#include "core/ErrosSistema.h"
#include "report/ModoImpressao.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quintara;

namespace {

// A folder of its own for each test, so files of one test never meet another's.
QString pasta(const QString& nome)
{
    // The "saida_" prefix keeps these folders apart from the other test files in the shared temp
    // folder.
    const QString p = QDir(testsupport::tempDir()).filePath(QStringLiteral("saida_") + nome);
    // Leftovers from an earlier run are removed before the folder is recreated, so file listings
    // start empty.
    QDir(p).removeRecursively();
    QDir().mkpath(p);
    return p;
}

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    // A file that cannot be opened yields an empty array, which differs from any expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreve(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    // A failed ASSERT here returns only from this helper; the calling test keeps running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

QList<ScriptedDialogs::Entry> doTipo(const ScriptedDialogs& d, ScriptedDialogs::Kind k)
{
    // Keeps the dialog log entries of one kind, in the order they were shown.
    QList<ScriptedDialogs::Entry> out;
    for (const auto& e : d.log)
        if (e.kind == k)
            out << e;
    return out;
}

} // namespace

TEST(NomeArquivo, PdfAcrescentadoSomenteQuandoFalta)
{
    // ".pdf" is added only when the name does not already end in it, in any letter case. A dot in
    // a folder name, a ".pdf" in the middle ("calc.pdf.txt") and "pdf" without a dot all still
    // gain it.
    const QList<QPair<QString, QString>> casos = {
        {"calc", "calc.pdf"},
        {"calc.pdf", "calc.pdf"},
        {"calc.PDF", "calc.PDF"},
        {"/pasta/com.ponto/calc", "/pasta/com.ponto/calc.pdf"},
        {"calc.pdf.txt", "calc.pdf.txt.pdf"},
        {"calcpdf", "calcpdf.pdf"},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(SaidaRelatorio::comExtensaoPdf(entrada), esperado) << entrada.toStdString();
}

TEST(NomeArquivo, CaracteresQueNaoCabemNumNomeSaemDoNomeProposto)
{
    // Characters unfit for file names are removed, not replaced: slashes, backslashes, control
    // characters, :*?"<>| and the U+200E mark. Leading and trailing spaces and dots go too, so
    // "../../etc/passwd" becomes "etcpasswd" and "/" becomes empty.
    const QList<QPair<QString, QString>> casos = {
        {"Cálculo Elaborado por José da Silva", "Cálculo Elaborado por José da Silva"},
        {"Cálculo Elaborado por Silva/Souza Advogados", "Cálculo Elaborado por SilvaSouza Advogados"},
        {"a\\b", "ab"},
        {QStringLiteral("x\ty\nz\r") + QChar(0x7f) + QChar(0x1b) + "w", "xyzw"},
        {"a:b*c?d\"e<f>g|h", "abcdefgh"},
        {"  ..nome.. ", "nome"},
        {"../../etc/passwd", "etcpasswd"},
        {"/", ""},
        {"", ""},
        {QStringLiteral("nome") + QChar(0x200e) + "fim", "nomefim"},
    };
    for (const auto& [entrada, esperado] : casos)
        EXPECT_EQ(SaidaRelatorio::nomeArquivoSeguro(entrada), esperado) << entrada.toStdString();
}

TEST(ExportaPdf, ElaboradoPorProporONomeGravarAutorEAbrirOArquivo)
{
    ScriptedDialogsGuard d;
    const QString dir = pasta(QStringLiteral("elaborado"));
    const QString nomeUsuario = QStringLiteral("José Conceição/Assessoria");
    OpcoesPdf op = OpcoesPdf::elaboradoPor(nomeUsuario);
    // From "Proc. 12/2024 " and 15 Oct 2024 the proposed name is "Cálculo Proc. 12-2024 até
    // 15-10-2024". The trailing blank is dropped, the slash becomes '-', and the date is written
    // dd-MM-yyyy.
    op.nomeProposto = OpcoesPdf::nomeDoCalculo(QStringLiteral("Proc. 12/2024 "), QDate(2024, 10, 15));
    op.pastaInicial = dir;
    EXPECT_EQ(op.metadados.autor, nomeUsuario);
    EXPECT_EQ(op.metadados.assunto, QStringLiteral("Cálculo Elaborado por José Conceição/Assessoria"));
    EXPECT_TRUE(op.abreAposGravar);

    // The queued name lacks an extension, so exportaPdf writes to "relatorio.pdf".
    d->fileNames.enqueue(QDir(dir).filePath(QStringLiteral("relatorio")));
    const QString escrito = SaidaRelatorio::exportaPdf(modeloteste::extrato(modeloteste::linhasNumeradas(5)), op);
    const QString esperado = QDir(dir).filePath(QStringLiteral("relatorio.pdf"));
    EXPECT_EQ(escrito, esperado);

    const auto dialogos = doTipo(*d, ScriptedDialogs::Kind::SaveFile);
    ASSERT_EQ(dialogos.size(), 1);
    // The proposed name: the case and the target date, without the folder separator, in the initial folder,
    // with ".pdf".
    EXPECT_EQ(dialogos[0].text, QDir(dir).filePath(QStringLiteral("Cálculo Proc. 12-2024 até 15-10-2024.pdf")));
    // The file did not exist, so no overwrite question is asked.
    EXPECT_TRUE(doTipo(*d, ScriptedDialogs::Kind::Confirm).isEmpty());

    const auto info = pdfleitura::info(esperado);
    EXPECT_EQ(info.value(QStringLiteral("Author")), nomeUsuario);
    EXPECT_EQ(info.value(QStringLiteral("Subject")), QStringLiteral("Cálculo Elaborado por ") + nomeUsuario);
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("Extrato de teste"));
    ASSERT_EQ(d->openedUrls.size(), 1);
    EXPECT_EQ(d->openedUrls[0], QUrl::fromLocalFile(esperado));
    // The export ends by saying where the file went, as the spreadsheet exports do.
    EXPECT_EQ(d->messages(), QStringList{QStringLiteral("Sucesso!!\nArquivo gravado em:\n") + QDir::toNativeSeparators(esperado)});
}

TEST(ExportaPdf, NomeQueJaTerminaEmPdfNaoGanhaOutro)
{
    ScriptedDialogsGuard d;
    const QString dir = pasta(QStringLiteral("ja_pdf"));
    const QString caminho = QDir(dir).filePath(QStringLiteral("calc.pdf"));
    // The dialog itself asked about this existing name, so no second question.
    escreve(caminho, "antigo");
    d->fileNames.enqueue(caminho);
    // selecioneNome sets no author, so the file is written without one.
    EXPECT_EQ(SaidaRelatorio::exportaPdf(modeloteste::extrato({}), OpcoesPdf::selecioneNome()), caminho);
    EXPECT_TRUE(doTipo(*d, ScriptedDialogs::Kind::Confirm).isEmpty());
    EXPECT_TRUE(conteudo(caminho).startsWith("%PDF"));
    // A name already ending in ".pdf" does not become "calc.pdf.pdf".
    EXPECT_FALSE(QFileInfo::exists(caminho + QStringLiteral(".pdf")));
}

TEST(ExportaPdf, SubstituirArquivoExistentePerguntaENaoDeixaOAntigoIntacto)
{
    const QString dir = pasta(QStringLiteral("substitui"));
    const QString caminho = QDir(dir).filePath(QStringLiteral("calc.pdf"));
    escreve(caminho, "conteúdo antigo");
    {
        // Each block has its own guard, so queues and logs start fresh.
        ScriptedDialogsGuard d;
        d->fileNames.enqueue(QDir(dir).filePath(QStringLiteral("calc")));
        // Answering no to the overwrite question returns an empty path and leaves the old bytes,
        // opened URLs and messages untouched.
        d->answers.enqueue(false);
        EXPECT_EQ(SaidaRelatorio::exportaPdf(modeloteste::extrato({}), OpcoesPdf::elaboradoPor("Ana")), QString());
        const auto perguntas = doTipo(*d, ScriptedDialogs::Kind::Confirm);
        ASSERT_EQ(perguntas.size(), 1);
        EXPECT_TRUE(perguntas[0].text.contains(QStringLiteral("calc.pdf")));
        EXPECT_TRUE(perguntas[0].text.contains(QStringLiteral("já existe")));
        EXPECT_EQ(conteudo(caminho), QByteArray("conteúdo antigo"));
        EXPECT_TRUE(d->openedUrls.isEmpty());
        EXPECT_TRUE(d->messages().isEmpty());
    }
    {
        ScriptedDialogsGuard d;
        d->fileNames.enqueue(QDir(dir).filePath(QStringLiteral("calc")));
        // Answering yes replaces the file with a new PDF whose author is "Ana".
        d->answers.enqueue(true);
        EXPECT_EQ(SaidaRelatorio::exportaPdf(modeloteste::extrato({}), OpcoesPdf::elaboradoPor("Ana")), caminho);
        EXPECT_TRUE(conteudo(caminho).startsWith("%PDF"));
        EXPECT_EQ(pdfleitura::info(caminho).value(QStringLiteral("Author")), QStringLiteral("Ana"));
        EXPECT_EQ(d->openedUrls.size(), 1);
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("calc.pdf")}) << "no temporary left";
}

TEST(ExportaPdf, DialogoCanceladoNaoGravaNada)
{
    ScriptedDialogsGuard d;
    const QString dir = pasta(QStringLiteral("cancelado"));
    // With no file name queued, the scripted save dialog acts as a cancel.
    OpcoesPdf op = OpcoesPdf::elaboradoPor(QStringLiteral("Ana"));
    op.pastaInicial = dir;
    EXPECT_EQ(SaidaRelatorio::exportaPdf(modeloteste::extrato({}), op), QString());
    EXPECT_EQ(doTipo(*d, ScriptedDialogs::Kind::SaveFile).size(), 1);
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(d->openedUrls.isEmpty());
    EXPECT_TRUE(d->messages().isEmpty());
}

TEST(ExportaPdf, SelecioneNomeDasDemonstracoesEmBandas)
{
    // Defaults: a fixed title and filter, no proposed name, no author, and no opening after the
    // write.
    const OpcoesPdf op = OpcoesPdf::selecioneNome();
    EXPECT_EQ(op.tituloDialogo, QStringLiteral("Selecione um nome para o arquivo a ser salvo"));
    EXPECT_EQ(op.filtro, QStringLiteral("Arquivos AcrobatReader (*.pdf)"));
    EXPECT_TRUE(op.nomeProposto.isEmpty());
    EXPECT_TRUE(op.metadados.autor.isEmpty());
    EXPECT_FALSE(op.abreAposGravar);
    EXPECT_EQ(OpcoesPdf::selecioneNome(QStringLiteral("Selecione um nome para o arquivo pdf a ser salvo.")).tituloDialogo,
              QStringLiteral("Selecione um nome para o arquivo pdf a ser salvo."));

    ScriptedDialogsGuard d;
    const QString dir = pasta(QStringLiteral("bandas"));
    OpcoesPdf o = op;
    o.pastaInicial = dir;
    d->fileNames.enqueue(QDir(dir).filePath(QStringLiteral("demonstrativo")));
    const QString escrito = SaidaRelatorio::exportaPdf(modeloteste::extrato({}), o);
    EXPECT_EQ(escrito, QDir(dir).filePath(QStringLiteral("demonstrativo.pdf")));
    const auto dialogos = doTipo(*d, ScriptedDialogs::Kind::SaveFile);
    ASSERT_EQ(dialogos.size(), 1);
    EXPECT_EQ(dialogos[0].caption, QStringLiteral("Selecione um nome para o arquivo a ser salvo"));
    // With no proposed name, the dialog starts at the initial folder itself.
    EXPECT_EQ(dialogos[0].text, dir) << "no name proposed: the dialog opens in the folder";
    EXPECT_TRUE(d->openedUrls.isEmpty());
    EXPECT_FALSE(pdfleitura::info(escrito).contains(QStringLiteral("Author")));
}

TEST(ExportaPdf, FalhaAoGravarEhMostradaENadaEhAberto)
{
    ScriptedDialogsGuard d;
    // The "nao/existe" subfolders are never created, so the write fails.
    const QString inexistente = QDir(pasta(QStringLiteral("falha"))).filePath(QStringLiteral("nao/existe/calc"));
    d->fileNames.enqueue(inexistente);
    // On failure exportaPdf returns an empty path and shows a single error message.
    EXPECT_EQ(SaidaRelatorio::exportaPdf(modeloteste::extrato({}), OpcoesPdf::elaboradoPor("Ana")), QString());
    ASSERT_EQ(d->messages().size(), 1);
    EXPECT_TRUE(d->lastMessage().startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
    EXPECT_EQ(d->log.last().icon, MsgIcon::Error);
    EXPECT_TRUE(d->openedUrls.isEmpty());
}

TEST(Emite, ModoDeImpressaoEscolheVisualizacaoOuPdf)
{
    ScriptedDialogsGuard d;
    int visualizacoes = 0;
    QString visto;
    // VisualizadorGuard replaces the preview with this lambda, which counts calls and keeps one
    // filled field.
    VisualizadorGuard v([&](const Relatorio& r) {
        ++visualizacoes;
        visto = r.texto(QStringLiteral("qrprocesso"));
    });
    const Relatorio r = modeloteste::extrato(modeloteste::linhasNumeradas(3));

    // ModoImpressao is global state. It is set to preview first and reset to preview at the end so
    // that later tests start from that mode.
    ModoImpressao::defineExportaPdf(false);
    EXPECT_EQ(SaidaRelatorio::emite(r, OpcoesPdf::elaboradoPor("Ana")), QString());
    EXPECT_EQ(visualizacoes, 1);
    EXPECT_EQ(visto, QStringLiteral("Processo..:0001/2015"));
    EXPECT_TRUE(doTipo(*d, ScriptedDialogs::Kind::SaveFile).isEmpty());

    ModoImpressao::defineExportaPdf(true);
    const QString dir = pasta(QStringLiteral("emite"));
    d->fileNames.enqueue(QDir(dir).filePath(QStringLiteral("x")));
    // In PDF mode emite goes through exportaPdf; the preview count stays at one.
    EXPECT_EQ(SaidaRelatorio::emite(r, OpcoesPdf::elaboradoPor("Ana")), QDir(dir).filePath(QStringLiteral("x.pdf")));
    EXPECT_EQ(visualizacoes, 1);
    ModoImpressao::defineExportaPdf(false);
}

TEST(Visualizacao, DialogoDePreviaMostraAsPaginasA100PorCento)
{
    const Relatorio r = modeloteste::extrato(modeloteste::linhasNumeradas(300));
    int paginas = -1;
    double zoom = 0;
    bool viu = false;
    QTimer t;
    t.setInterval(20);
    // visualiza blocks until its modal dialog closes. This timer, polling every 20 ms, finds the
    // dialog, forces a preview update so pageCount is current, records pages and zoom, then
    // rejects the dialog so the call returns.
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        if (auto* w = dlg->findChild<QPrintPreviewWidget*>()) {
            w->updatePreview();
            paginas = w->pageCount();
            zoom = w->zoomFactor();
        }
        viu = true;
        dlg->reject();
    });
    t.start();
    SaidaRelatorio::visualiza(r);
    t.stop();
    // viu proves the dialog was actually shown and read, not skipped.
    EXPECT_TRUE(viu);
    EXPECT_GE(paginas, 4);
    EXPECT_DOUBLE_EQ(zoom, 1.0);
}

// A PDF written to a full disk: the lack of room is said in Portuguese, and no half document is left.
TEST(ExportaPdf, UmDiscoCheioEDitoComoTalENaoDeixaMeioDocumento)
{
    // A file system of 1 << 20 bytes (1 MiB). enche(0) fills it to zero free bytes.
    testsupport::DiscoPequeno disco(1 << 20);
    if (!disco.montado)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    disco.enche(0);
    QString erro;
    EXPECT_FALSE(SaidaRelatorio::gravaPdf(modeloteste::extrato({"linha 1", "linha 2"}), disco.ponto + "/extrato.pdf", {},
                                          &erro));
    // The message names the target path in quotes followed by the out-of-space reason. On failure,
    // the output also prints the file's size and the free space.
    EXPECT_TRUE(erro.startsWith("Não foi possível gravar \"" + disco.ponto + "/extrato.pdf\": não há espaço livre no "
                                "disco."))
        << erro.toStdString() << " " << QFileInfo(disco.ponto + "/extrato.pdf").size() << " "
        << quintara::EspacoLivre(disco.ponto);
    // The fill file is the only entry left, so no partial PDF or hidden temporary file remains.
    EXPECT_EQ(QDir(disco.ponto).entryList(QDir::Files | QDir::Hidden), QStringList{"enchimento.bin"});
}
