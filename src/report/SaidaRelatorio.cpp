#include "SaidaRelatorio.h"
#include "core/ErrosSistema.h"
#include "RenderizadorRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace quintara {

namespace {

SaidaRelatorio::Visualizador& visualizadorInstalado()
{
    static SaidaRelatorio::Visualizador v;
    return v;
}

// Pages painted by one worker at least: a shorter report is painted in one go, since each part carries its own copy
// of the fonts and has to be joined to the others.
constexpr int kPaginasPorParte = 40;
// Parts painted at once at most: each painter holds its own font caches and page buffers.
constexpr int kMaximoPartes = 4;

// Laid-out pages [primeira, fim) of the report as a PDF document of their own.
bool pdfDasPaginas(const Relatorio& r, const Montagem& m, const MetadadosPdf& md, int primeira, int fim,
                   QByteArray* dados)
{
    QBuffer buffer(dados);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter w(&buffer);
    w.setTitle(md.titulo.isEmpty() ? r.nome : md.titulo);
    w.setCreator(QStringLiteral("Quintara"));
    RenderizadorRelatorio::preparaDispositivo(r, &w);
    return RenderizadorRelatorio::pinta(r, m, &w, primeira, fim);
}

// The report as PDF documents of consecutive pages: a long report is painted in parts at once, one per processor.
// Empty when painting cannot start.
std::vector<QByteArray> pdfEmPartes(const Relatorio& r, const MetadadosPdf& md)
{
    QBuffer medida;
    medida.open(QIODevice::WriteOnly);
    QPdfWriter w(&medida);
    RenderizadorRelatorio::preparaDispositivo(r, &w);
    const Montagem montagem = RenderizadorRelatorio::monta(r, &w);
    const int paginas = int(montagem.paginas.size());
    const int n = qBound(1, qMin(QThread::idealThreadCount(), paginas / kPaginasPorParte), kMaximoPartes);
    std::vector<QByteArray> partes(static_cast<size_t>(n));
    std::vector<char> pintadas(static_cast<size_t>(n), 0);
    auto parte = [&](int k) {
        pintadas[size_t(k)] =
            pdfDasPaginas(r, montagem, md, paginas * k / n, paginas * (k + 1) / n, &partes[size_t(k)]);
    };
    std::vector<std::thread> auxiliares;
    for (int k = 1; k < n; ++k)
        auxiliares.emplace_back(parte, k);
    parte(0);
    for (std::thread& t : auxiliares)
        t.join();
    if (std::find(pintadas.begin(), pintadas.end(), 0) != pintadas.end())
        return {};
    return partes;
}

// Joins the parts of a report painted apart, in order, into one document (the first part gives the document's
// information), and adds the author and the subject: Qt 6.4's PDF writer sets only the title and the creator, so
// they go into the document information dictionary afterwards. Qt's XMP packet would then disagree with it, so it is
// dropped and the viewers read the dictionary.
QByteArray finalizaPdf(const std::vector<QByteArray>& partes, const MetadadosPdf& m)
{
    const bool informacoes = !m.autor.isEmpty() || !m.assunto.isEmpty();
    if (partes.size() == 1 && !informacoes)
        return partes.front();
    QPDF doc;
    doc.processMemoryFile("relatorio.pdf", partes.front().constData(), size_t(partes.front().size()));
    // Pages copied from the other parts read their data from them until the document is written.
    std::vector<std::unique_ptr<QPDF>> outras;
    QPDFPageDocumentHelper paginas(doc);
    for (size_t i = 1; i < partes.size(); ++i) {
        auto outra = std::make_unique<QPDF>();
        outra->processMemoryFile("parte.pdf", partes[i].constData(), size_t(partes[i].size()));
        for (QPDFPageObjectHelper& pagina : QPDFPageDocumentHelper(*outra).getAllPages())
            paginas.addPage(pagina, false);
        outras.push_back(std::move(outra));
    }
    if (informacoes) {
        QPDFObjectHandle trailer = doc.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        if (!m.autor.isEmpty())
            info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(m.autor.toStdString()));
        if (!m.assunto.isEmpty())
            info.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(m.assunto.toStdString()));
        QPDFObjectHandle raiz = doc.getRoot();
        if (raiz.hasKey("/Metadata"))
            raiz.removeKey("/Metadata");
    }
    QPDFWriter w(doc);
    w.setOutputMemory();
    w.write();
    std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(b->getBuffer()), qsizetype(b->getSize()));
}

QString pastaDocumentos()
{
    QString p = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (p.isEmpty() || !QFileInfo(p).isDir())
        p = QDir::homePath();
    return p;
}

} // namespace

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
    for (QChar& c : id)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    QString nome = QStringLiteral("Cálculo ") + id;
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

QString SaidaRelatorio::comExtensaoPdf(const QString& caminho)
{
    if (caminho.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return caminho;
    return caminho + QStringLiteral(".pdf");
}

bool SaidaRelatorio::gravaPdf(const Relatorio& relatorio, const QString& caminho, const MetadadosPdf& m,
                              QString* erro)
{
    auto falha = [&](const QString& texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    // Every part prints the same moment.
    Relatorio r = relatorio;
    if (!r.momentoImpressao.isValid())
        r.momentoImpressao = QDateTime::currentDateTime();
    std::vector<QByteArray> partes = pdfEmPartes(r, m);
    if (partes.empty())
        return falha(QStringLiteral("Não foi possível gerar o documento PDF."));
    QByteArray dados;
    try {
        dados = finalizaPdf(partes, m);
    } catch (const std::exception& e) {
        return falha(QStringLiteral("Não foi possível gravar as informações do documento PDF: ") +
                     QString::fromLocal8Bit(e.what()));
    }
    partes.clear();
    // The old file stays as it was until the new one is complete.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !GravaTudo(arquivo, dados) || !arquivo.commit())
        return falha(TextoFalhaGravacao(caminho, arquivo));
    return true;
}

QString SaidaRelatorio::exportaPdf(const Relatorio& relatorio, const OpcoesPdf& op)
{
    Dialogs& dialogs = Dialogs::instance();
    const QString pasta = op.pastaInicial.isEmpty() ? pastaDocumentos() : op.pastaInicial;
    QString proposto = pasta;
    const QString nome = nomeArquivoSeguro(op.nomeProposto);
    if (!nome.isEmpty())
        proposto = QDir(pasta).filePath(comExtensaoPdf(nome));

    const QString escolhido = dialogs.saveFileName(op.tituloDialogo, proposto, op.filtro);
    if (escolhido.isEmpty())
        return QString();
    const QString caminho = comExtensaoPdf(escolhido);
    // The dialog has asked about the name it returned; a name changed here has not been asked about yet.
    if (caminho != escolhido && QFileInfo::exists(caminho)) {
        const QString pergunta = QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo ?")
                                     .arg(QDir::toNativeSeparators(caminho));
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
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&relatorio](QPrinter* p) { RenderizadorRelatorio::renderiza(relatorio, p); });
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
    if (impressora->docName().isEmpty())
        impressora->setDocName(relatorio.nome);
    RenderizadorRelatorio::preparaDispositivo(relatorio, impressora);
    return RenderizadorRelatorio::renderiza(relatorio, impressora) >= 0;
}

QString SaidaRelatorio::emite(const Relatorio& relatorio, const OpcoesPdf& opcoes, QWidget* pai)
{
    if (AppState::instance().ExportaPDF)
        return exportaPdf(relatorio, opcoes);
    visualiza(relatorio, pai);
    return QString();
}

void SaidaRelatorio::defineVisualizador(Visualizador visualizador)
{
    visualizadorInstalado() = std::move(visualizador);
}

} // namespace quintara
