/*
 * Prints the case listing of one case to the printer or to a PDF file, with a small dialog that
 * shows the progress. Showing the dialog starts Imprime once through a zero-delay timer. Imprime
 * opens PROCESSO and PARCELA, limits the entries to this case, and prints each copy. On paper each
 * copy is its own job; in a file the copies are appended to one listing. imprimeCopia draws the
 * headers, wraps each entry's history at 40 characters, keeps an entry's lines on one page and
 * polls events so that the button can raise m_cancelar. The flags m_iniciado and m_terminado
 * decide what the button, Escape and the close box do.
 */
#include "TFormImprimeProcesso.h"

#include "core/Formato.h"
#include "db/Dataset.h"
#include "report/DirectListing.h"
#include "ui/AppState.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"
#include "ui/TableOps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quintara {

namespace {
// An invalid date gives eight spaces, the width of "dd/mm/yy", so the columns after it stay
// aligned.
QString dataCurta(const QDate& d)
{
    return d.isValid() ? FormatDateTime(QStringLiteral("dd/mm/yy"), d) : QString(8, u' ');
}
} // namespace

TFormImprimeProcesso::TFormImprimeProcesso(const QString& identificacao, int copias, const QString& arquivoPdf,
                                           QWidget* parent)
    : QDialog(parent), m_identificacao(identificacao), m_copias(std::max(1, copias)), m_arquivoPdf(arquivoPdf)
{
    setObjectName(QStringLiteral("FormImprimeProcesso"));
    setWindowTitle(QStringLiteral("Processo"));
    setModal(true);
    // A fixed dialog without border icons: the button is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // Mouse tracking is set on the dialog and on each child, so mouseMoveEvent fires without a
    // pressed button; once printing has ended, any move closes the dialog.
    setMouseTracking(true);

    auto* raiz = new QVBoxLayout(this);
    // The dialog takes its layout's size hint and cannot be resized.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    auto rotulo = [&](const char* nome, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(300);
        l->setMouseTracking(true);
        raiz->addWidget(l);
        return l;
    };
    LabelEmImpressao = rotulo("LabelEmImpressao", QStringLiteral("Em Impressão"));
    LabelTitulo = rotulo("LabelTitulo", QStringLiteral("Listagem de Processos"));
    LabelImpressora = rotulo("LabelImpressora", QString());
    LabelProgresso = rotulo("LabelProgresso", QString());

    BitBtnCancelar = new QPushButton(QStringLiteral("Cancelar Impressão"), this);
    BitBtnCancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    BitBtnCancelar->setMouseTracking(true);
    raiz->addWidget(BitBtnCancelar, 0, Qt::AlignHCenter);
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormImprimeProcesso::botao);
}

TFormImprimeProcesso::~TFormImprimeProcesso() = default;

// The field widths in linhaParcela line up under this header. Its width also centres the body in
// imprimeCopia.
QString TFormImprimeProcesso::cabecalhoColunas()
{
    return QStringLiteral("*-Tipo-*   *-Data-*  *---- Valor -----*  Juros  Data_Juros  Correção  "
                          "*-------------- Histórico -------------*");
}

// Type codes "1", "2" and "3" become words padded to 11 characters, and any other code becomes
// blanks. leftJustified pads the history to 40 characters but never truncates it, so a longer text
// makes the line longer.
QString TFormImprimeProcesso::linhaParcela(const QString& tipo, const QDate& data, double valor, const QString& juros,
                                           const QDate& dataJuros, const QString& correcao, const QString& historico)
{
    QString t;
    if (tipo == u"1")
        t = QStringLiteral("Principal  ");
    else if (tipo == u"2")
        t = QStringLiteral("Custas     ");
    else if (tipo == u"3")
        t = QStringLiteral("Deduções   ");
    else
        t = QString(11, u' ');
    return t + dataCurta(data) + QStringLiteral("  ") +
           FormatFloat(kMascaraReais, valor).rightJustified(18, u' ') + QStringLiteral("  ") +
           (juros == u"S" ? QStringLiteral("Sim    ") : QStringLiteral("Não    ")) + dataCurta(dataJuros) +
           QStringLiteral("    ") + (correcao == u"S" ? QStringLiteral("Sim       ") : QStringLiteral("Não       ")) +
           historico.leftJustified(40, u' ');
}

// The history is cut into pieces of at most 40 characters, at the last space at or before index
// 40, or hard at 40 when there is none. Example: 50 characters with a space at index 30 give
// pieces of 30 and 19 characters.
QStringList TFormImprimeProcesso::linhasParcela(const QString& tipo, const QDate& data, double valor,
                                               const QString& juros, const QDate& dataJuros, const QString& correcao,
                                               const QString& historico)
{
    constexpr int largura = 40;
    QStringList pedacos;
    QString resto = historico.trimmed();
    while (resto.size() > largura) {
        int corte = resto.lastIndexOf(u' ', largura);
        if (corte <= 0)
            corte = largura;
        pedacos << resto.left(corte).trimmed();
        resto = resto.mid(corte).trimmed();
    }
    pedacos << resto;
    const QString primeira = linhaParcela(tipo, data, valor, juros, dataJuros, correcao,
                                          pedacos.size() == 1 ? historico : pedacos.first());
    QStringList linhas{primeira};
    // This is the start of the history column, because the first line ends with a 40-character
    // history field; continuation lines are indented to it.
    const int coluna = int(primeira.size()) - largura;
    for (qsizetype i = 1; i < pedacos.size(); ++i)
        linhas << QString(coluna, u' ') + pedacos[i].leftJustified(largura, u' ');
    return linhas;
}

// Printing waits for the event loop, so the dialog is painted first. The isVisible check skips it
// if the dialog was closed meanwhile.
void TFormImprimeProcesso::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_iniciado)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Imprime();
        });
}

// Before printing ends, the button only raises the cancel flag; the next printed entry then asks
// for confirmation. Afterwards it closes the dialog.
void TFormImprimeProcesso::botao()
{
    if (m_terminado)
        accept();
    else
        m_cancelar = true;
}

// Escape closes the dialog before printing starts or after it ends. During printing it only asks
// for cancellation.
void TFormImprimeProcesso::reject()
{
    if (m_terminado || !m_iniciado)
        QDialog::reject();
    else
        m_cancelar = true;
}

void TFormImprimeProcesso::closeEvent(QCloseEvent* e)
{
    // The close box follows the same rule as Escape: while printing, the close is ignored and
    // turned into a cancel request.
    if (m_iniciado && !m_terminado) {
        m_cancelar = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TFormImprimeProcesso::mouseMoveEvent(QMouseEvent* e)
{
    QDialog::mouseMoveEvent(e);
    if (m_terminado)
        accept();
}

void TFormImprimeProcesso::Imprime()
{
    // This guard keeps a second show from starting a second run.
    if (m_iniciado)
        return;
    m_iniciado = true;
    {
        BusyGuard ampulheta;
        // The label shows the PDF file name, else the chosen printer, else the system's default
        // printer.
        LabelImpressora->setText(!m_arquivoPdf.isEmpty()   ? QFileInfo(m_arquivoPdf).fileName()
                                 : !m_impressora.isEmpty() ? m_impressora
                                                           : QPrinterInfo::defaultPrinterName());
        m_processo = std::make_unique<Dataset>(QStringLiteral("PROCESSO"));
        m_parcela = std::make_unique<Dataset>(QStringLiteral("PARCELA"));
        // If either table fails to open, nothing is printed and the dialog goes straight to its
        // finished state.
        bool abertas = AbreTabela(*m_processo) && AbreTabela(*m_parcela);
        if (abertas) {
            // PROCESSO is positioned on the case. PARCELA is limited to the case's rows under the
            // index ChaveTipoData.
            m_processo->findKey({m_identificacao});
            m_parcela->setIndexName(QStringLiteral("ChaveTipoData"));
            m_parcela->setRange({m_identificacao});
        }
        if (abertas && m_parcela->isEmpty()) {
            // The arrow cursor overrides the hourglass while the message is up.
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            Dialogs::instance().message(QStringLiteral("Nada a Imprimir !!"));
            QApplication::restoreOverrideCursor();
        } else if (abertas) {
            // On paper every copy is its own job; in a file the copies follow each other, each from page 1.
            std::unique_ptr<DirectListing> arquivo;
            // A paper listing is created and finalized inside each pass, even when that copy is
            // cancelled. The file listing is created on the first pass and finalized once, after
            // the loop.
            for (int copia = 1; copia <= m_copias; ++copia) {
                std::unique_ptr<DirectListing> porCopia;
                DirectListing* l = nullptr;
                if (m_arquivoPdf.isEmpty()) {
                    porCopia = std::make_unique<DirectListing>();
                    if (!m_impressora.isEmpty())
                        porCopia->printer().setPrinterName(m_impressora);
                    l = porCopia.get();
                } else {
                    if (!arquivo)
                        arquivo = std::make_unique<DirectListing>(m_arquivoPdf);
                    l = arquivo.get();
                }
                if (m_agora.isValid())
                    l->setAgora(m_agora);
                // For a file, ativo() is already true after the first copy, so printing is started
                // only once. A failed start stops all copies.
                if (!l->ativo() && !l->IniciaImpressao(QStringLiteral("Courier New"), QStringLiteral("S"), 8)) {
                    QApplication::setOverrideCursor(Qt::ArrowCursor);
                    Dialogs::instance().message(QStringLiteral("Não foi possível iniciar a impressão !!"),
                                                MsgIcon::Error);
                    QApplication::restoreOverrideCursor();
                    break;
                }
                // In a file, each later copy begins on a new page, and page numbering restarts at
                // 1.
                if (copia > 1 && !m_arquivoPdf.isEmpty()) {
                    l->NovaPagina();
                    l->setPageNumber(1);
                }
                const bool continua = imprimeCopia(*l, copia);
                if (porCopia)
                    porCopia->Finaliza();
                // False means the user confirmed cancellation, so the remaining copies are
                // skipped. A file is still finalized.
                if (!continua)
                    break;
            }
            if (arquivo)
                arquivo->Finaliza();
        }
    }
    // This is reached after success, cancellation, failure or an empty case; the button then
    // closes the dialog.
    LabelProgresso->setText(QStringLiteral("Fim de Impressão !!"));
    BitBtnCancelar->setText(QStringLiteral("Finaliza Tarefa"));
    m_terminado = true;
}

// Returns false only when the user confirms cancellation. lh is the line height and cw the width
// of "A"; m, half a character, is the side margin.
bool TFormImprimeProcesso::imprimeCopia(DirectListing& l, int copia)
{
    const AppState& app = AppState::instance();
    const int lh = l.AlturaTexto();
    const int cw = l.LarguraTexto(QStringLiteral("A"));
    const int m = cw / 2;
    const QString colunas = cabecalhoColunas();
    // The column header line is centred on the page; every line of the body starts at its x.
    const int x = (l.PageWidth() - (m + l.LarguraTexto(colunas))) / 2 + m;
    const QString linhaProcesso = QStringLiteral("Processo ") + m_identificacao;

    int yCorpo = 0;
    int linha = 0;
    int capacidade = 0;
    int pagina = 0;

    // The frame runs from just below the page header (4¾ lines down) to the bottom of the last
    // printed line. It is drawn before each page break and at the end or on cancel.
    auto moldura = [&] {
        QPainter& p = l.canvas();
        p.save();
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(m, 4 * lh + 3 * (lh / 4)), QPoint(l.PageWidth() - m, yCorpo + (linha + 1) * lh)));
        p.restore();
    };
    auto iniciaPagina = [&] {
        int xLinha1 = 0, xLinha2 = 0;
        if (pagina == 0) {
            l.CabecalhoPagina(app.TituloSistema, app.NomeEmpresa, QStringLiteral("Listagem de Processos"), xLinha1,
                              xLinha2, yCorpo, QString(), QString(), linhaProcesso);
            auto campo = [&](const char* nome) { return m_processo->asString(QString::fromLatin1(nome)); };
            const bool temCaso = m_processo->findKey({m_identificacao});
            auto valor = [&](const char* nome) { return temCaso ? campo(nome) : QString(); };
            l.TextOut(x, yCorpo, QStringLiteral("Requerente.: ") + valor("Requerente"));
            l.TextOut(x + 57 * cw, yCorpo, QStringLiteral("Secretaria...: ") + valor("Secretaria"));
            l.TextOut(x, yCorpo + lh, QStringLiteral("Requerido..: ") + valor("Requerido"));
            l.TextOut(x + 57 * cw, yCorpo + lh, QStringLiteral("Tipo de Ação.: ") + valor("TipoDeAcao"));
            l.TextOut(x, yCorpo + 2 * lh, QStringLiteral("Adv. do requerente.: ") + valor("AdvRequerente"));
            l.TextOut(x, yCorpo + 3 * lh, QStringLiteral("Adv. do requerido..: ") + valor("AdvRequerido"));
            l.TextOut(x, yCorpo + 5 * lh, colunas);
            l.canvas().drawLine(m, yCorpo + 6 * lh, l.PageWidth() - m, yCorpo + 6 * lh);
            linha = 6;
        } else {
            l.CabecalhoPagina(app.TituloSistema, app.NomeEmpresa, QStringLiteral("Listagem de Processos"), xLinha1,
                              xLinha2, yCorpo, QString(), colunas, linhaProcesso);
            linha = 0;
        }
        // Example: page height 3000, lh 50 and yCorpo 400 give (3000 - 100 - 400) / 50 = 50 lines.
        capacidade = (l.PageHeight() - 2 * lh - yCorpo) / lh;
        ++pagina;
        LabelProgresso->setText(QStringLiteral("Cópia %1 / Página %2").arg(copia).arg(pagina));
        Q_EMIT paginaIniciada(copia, pagina);
    };

    for (m_parcela->first(); !m_parcela->eof(); m_parcela->next()) {
        const QStringList linhas =
            linhasParcela(m_parcela->asString(QStringLiteral("Tipo")), m_parcela->asDate(QStringLiteral("DataInicial")),
                          m_parcela->asFloat(QStringLiteral("Valor")), m_parcela->asString(QStringLiteral("Juros")),
                          m_parcela->asDate(QStringLiteral("DataJuros")), m_parcela->asString(QStringLiteral("Correcao")),
                          m_parcela->asString(QStringLiteral("Historico")));
        // An entry's lines are never split across pages: when they do not all fit, the frame is
        // closed and a new page begins.
        if (pagina == 0) {
            iniciaPagina();
        } else if (linha + int(linhas.size()) > capacidade) {
            moldura();
            l.NovaPagina();
            iniciaPagina();
        }
        for (const QString& texto : linhas) {
            ++linha;
            // Line n is drawn at yCorpo + (n - 1) * lh + lh / 4.
            l.TextOut(x, (linha - 1) * lh + yCorpo + lh / 4, texto);
        }
        // Lets the cancel button be pressed while printing.
        QApplication::processEvents();
        if (m_cancelar) {
            // The flag is cleared before asking. If the user answers no, printing resumes, and a
            // later press asks again.
            m_cancelar = false;
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            const bool sim = Dialogs::instance().confirm(QStringLiteral("Confirma Cancelamento da Impressão "));
            QApplication::restoreOverrideCursor();
            if (sim) {
                moldura();
                return false;
            }
        }
    }
    moldura();
    return true;
}

} // namespace quintara
