/*
 * Sends a report to one of three outputs, all painting through RenderizadorRelatorio: the modal
 * print preview, a printer or a PDF file. emite picks the preview or the PDF by the print mode.
 * exportaPdf gets a path from the Dialogs service, adds ".pdf" and asks before replacing a file
 * the dialog did not ask about, then hands over to gravaPdf, which writes through a QSaveFile. A
 * function given to defineVisualizador is kept in one function-local static and takes the place of
 * the preview dialog while it is non-empty.
 */
#include "SaidaRelatorio.h"
#include "core/ErrosSistema.h"
#include "core/Substituicao.h"
#include "RenderizadorRelatorio.h"
#include "ModoImpressao.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace quintara {

namespace {

// Shared by visualiza and defineVisualizador; a function-local static, so it starts as an empty
// function on first use.
SaidaRelatorio::Visualizador& visualizadorInstalado()
{
    static SaidaRelatorio::Visualizador v;
    return v;
}

// Falls back to the home folder when the platform names no documents folder or names one that is
// not an existing directory.
QString pastaDocumentos()
{
    QString p = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (p.isEmpty() || !QFileInfo(p).isDir())
        p = QDir::homePath();
    return p;
}

} // namespace

// Only the caption, author, subject and opening are set; filtro, pastaInicial, nomeProposto and
// metadados.titulo keep their defaults.
OpcoesPdf OpcoesPdf::elaboradoPor(const QString& nomeUsuario)
{
    OpcoesPdf o;
    const QString assunto = QStringLiteral("Cálculo Elaborado por ") + nomeUsuario;
    o.tituloDialogo = QStringLiteral("Exportar para PDF");
    o.metadados.autor = nomeUsuario;
    o.metadados.assunto = assunto;
    o.abreAposGravar = true;
    return o;
}

QString OpcoesPdf::nomeDoCalculo(const QString& identificacao, const QDate& dataFinal)
{
    // "12/2024" reads as "12-2024" in a file name rather than "122024".
    QString id = identificacao.simplified();
    // '\\' and ':' become '-' as well, so the parts of the identifier stay apart instead of being
    // joined when nomeArquivoSeguro drops them.
    for (QChar& c : id)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    QString nome = QStringLiteral("Cálculo ") + id;
    // " 12/2024 " with 5 March 2024 gives "Cálculo 12-2024 até 05-03-2024"; with an invalid date
    // the " até" part is left out.
    if (dataFinal.isValid())
        nome += QStringLiteral(" até ") + dataFinal.toString(QStringLiteral("dd-MM-yyyy"));
    return SaidaRelatorio::nomeArquivoSeguro(nome);
}

OpcoesPdf OpcoesPdf::selecioneNome(const QString& tituloDialogo)
{
    OpcoesPdf o;
    o.tituloDialogo = tituloDialogo;
    o.filtro = QStringLiteral("Arquivos AcrobatReader (*.pdf)");
    o.abreAposGravar = false;
    return o;
}

// Characters are dropped, not replaced: " a:b?. " keeps " ab. ", then the trimming leaves "ab". A
// name made only of such characters, blanks or dots comes out empty.
QString SaidaRelatorio::nomeArquivoSeguro(const QString& nome)
{
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(nome.size());
    for (QChar c : nome) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || proibidos.contains(c))
            continue;
        out += c;
    }
    // Blanks and dots at the ends make names that some systems trim or hide.
    while (!out.isEmpty() && (out.front().isSpace() || out.front() == QLatin1Char('.')))
        out.remove(0, 1);
    while (!out.isEmpty() && (out.back().isSpace() || out.back() == QLatin1Char('.')))
        out.chop(1);
    return out;
}

// "x.PDF" is returned as it is; "x.pdf.txt" becomes "x.pdf.txt.pdf".
QString SaidaRelatorio::comExtensaoPdf(const QString& caminho)
{
    if (caminho.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return caminho;
    return caminho + QStringLiteral(".pdf");
}

// erro may be null; the falha lambda then only returns false.
bool SaidaRelatorio::gravaPdf(const Relatorio& relatorio, const QString& caminho, const MetadadosPdf& m,
                              QString* erro)
{
    auto falha = [&](const QString& texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    // The pages go to the file as they are painted; the old file stays as it was until the new one is complete.
    QSaveFile arquivo(caminho);
    // Unbuffered: a write the disk refuses fails at once with the system's reason (a buffered QSaveFile keeps it
    // to itself). The PDF writer hands over whole objects, so this costs few system calls.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return falha(TextoFalhaGravacao(caminho, arquivo));
    // The file's own error is read before cancelWriting, and the system's reason is preferred over
    // the generic message. cancelWriting leaves any file already at caminho untouched.
    if (RenderizadorRelatorio::escrevePdf(relatorio, &arquivo, m.titulo, m.autor, m.assunto) < 0) {
        const QString motivo = arquivo.error() != QFileDevice::NoError ? TextoFalhaGravacao(caminho, arquivo) : QString();
        arquivo.cancelWriting();
        return falha(motivo.isEmpty() ? QStringLiteral("Não foi possível gerar o documento PDF.") : motivo);
    }
    // On success, the result and any error text come from ConcluiSubstituicao, which is given the
    // still-open file.
    return ConcluiSubstituicao(arquivo, erro);
}

QString SaidaRelatorio::exportaPdf(const Relatorio& relatorio, const OpcoesPdf& op)
{
    Dialogs& dialogs = Dialogs::instance();
    const QString pasta = op.pastaInicial.isEmpty() ? pastaDocumentos() : op.pastaInicial;
    QString proposto = pasta;
    // When the cleaned name is empty, the dialog is offered only the folder.
    const QString nome = nomeArquivoSeguro(op.nomeProposto);
    if (!nome.isEmpty())
        proposto = QDir(pasta).filePath(comExtensaoPdf(nome));

    const QString escolhido = dialogs.saveFileName(op.tituloDialogo, proposto, op.filtro);
    // An empty result is a cancelled dialog, and nothing is written.
    if (escolhido.isEmpty())
        return QString();
    const QString caminho = comExtensaoPdf(escolhido);
    // The dialog has asked about the name it returned; a name changed here has not been asked about yet.
    if (caminho != escolhido && QFileInfo::exists(caminho)) {
        const QString pergunta = QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo ?")
                                     .arg(QDir::toNativeSeparators(caminho));
        // Declining returns "" with nothing written.
        if (!dialogs.confirm(pergunta, QStringLiteral("Confirmação")))
            return QString();
    }
    QString erro;
    if (!gravaPdf(relatorio, caminho, op.metadados, &erro)) {
        dialogs.message(QStringLiteral("Não foi possível gravar o arquivo %1\n%2")
                            .arg(QDir::toNativeSeparators(caminho), erro),
                        MsgIcon::Error);
        return QString();
    }
    Dialogs::avisaArquivoGravado(caminho, op.tituloDialogo);
    if (op.abreAposGravar)
        dialogs.openUrl(QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath()));
    return caminho;
}

void SaidaRelatorio::visualiza(const Relatorio& relatorio, QWidget* pai)
{
    // A replacement gets only the report: no printer is made or prepared.
    if (visualizadorInstalado()) {
        visualizadorInstalado()(relatorio);
        return;
    }
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(relatorio.nome);
    RenderizadorRelatorio::preparaDispositivo(relatorio, &impressora);
    QPrintPreviewDialog dialogo(&impressora, pai);
    dialogo.setWindowTitle(relatorio.nome.isEmpty() ? QStringLiteral("Visualização")
                                                    : QStringLiteral("Visualização - ") + relatorio.nome);
    // paintRequested may fire many times, for instance when printing from the preview, and each
    // time the report is laid out again. Capturing relatorio by reference holds up because exec
    // returns before visualiza does.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&relatorio](QPrinter* p) { RenderizadorRelatorio::renderiza(relatorio, p); });
    // The zoom is set only when the preview widget is found; otherwise the dialog keeps its own
    // zoom.
    if (auto* w = dialogo.findChild<QPrintPreviewWidget*>()) {
        w->setZoomMode(QPrintPreviewWidget::CustomZoom);
        w->setZoomFactor(1.0);
    }
    dialogo.exec();
}

bool SaidaRelatorio::imprime(const Relatorio& relatorio, QPrinter* impressora)
{
    if (!impressora)
        return false;
    // A document name the caller already set is kept.
    if (impressora->docName().isEmpty())
        impressora->setDocName(relatorio.nome);
    RenderizadorRelatorio::preparaDispositivo(relatorio, impressora);
    // renderiza gives the page count or -1, so a report of zero pages still counts as printed.
    return RenderizadorRelatorio::renderiza(relatorio, impressora) >= 0;
}

QString SaidaRelatorio::emite(const Relatorio& relatorio, const OpcoesPdf& opcoes, QWidget* pai)
{
    if (ModoImpressao::exportaPdf())
        return exportaPdf(relatorio, opcoes);
    visualiza(relatorio, pai);
    return QString();
}

void SaidaRelatorio::defineVisualizador(Visualizador visualizador)
{
    // Assigning an empty function makes the check in visualiza false, which brings back the
    // dialog.
    visualizadorInstalado() = std::move(visualizador);
}

} // namespace quintara
