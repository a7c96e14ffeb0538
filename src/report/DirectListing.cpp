/*
 * Prints a character-cell listing onto a QPrinter page, or into a PDF file, through one QPainter.
 * IniciaImpressao opens the painter and fixes the font. Every measurement, column and header
 * position is taken from that font's metrics in printer pixels. TextOut, NovaPagina and
 * CabecalhoPagina only draw while the painter is active. Finaliza, which the destructor also
 * calls, closes the job.
 */
#include "DirectListing.h"

#include "core/Formato.h"

#include <QPageSize>
#include <algorithm>
#include <QPrinter>

namespace quintara {

DirectListing::DirectListing() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

DirectListing::DirectListing(const QString& arquivoPdf)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(arquivoPdf);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Portrait);
}

DirectListing::~DirectListing() { Finaliza(); }

QString DirectListing::linhaEmpresa() { return QStringLiteral("Telmora Informática"); }

bool DirectListing::IniciaImpressao(const QString& fonte, const QString& modoTamanho, int n)
{
    // A second call leaves the running job and its font unchanged and still reports success.
    if (m_painter.isActive())
        return true;
    if (!m_painter.begin(m_printer.get()))
        return false;
    m_pagina = 1;
    m_painter.drawText(0, 0, QString());
    m_fonte = QFont(fonte);
    m_fonte.setStyleHint(fonte.contains(QStringLiteral("Courier"), Qt::CaseInsensitive) ? QFont::TypeWriter
                                                                                         : QFont::AnyStyle);
    // In "H" mode the size comes from the printer's resolution. For example, 1200 dpi with n = 8
    // gives a 150-pixel font. n below 1 is treated as 1 in either mode.
    if (modoTamanho == u"H")
        m_fonte.setPixelSize(std::max(1, m_printer->logicalDpiY() / std::max(1, n)));
    else
        m_fonte.setPointSize(std::max(1, n));
    m_painter.setFont(m_fonte);
    QPen pena(Qt::black);
    // The pen width scales with the resolution: 1200 dpi gives a 4-pixel line, and anything up to
    // 599 dpi gives 1 pixel.
    pena.setWidth(std::max(1, m_printer->resolution() / 300));
    m_painter.setPen(pena);
    return true;
}

bool DirectListing::ativo() const { return m_painter.isActive(); }

QFontMetrics DirectListing::metricas() const
{
    // Before the job starts, the font is measured against the printer itself, so layout can be
    // worked out in the same pixels used for drawing.
    return m_painter.isActive() ? m_painter.fontMetrics() : QFontMetrics(m_fonte, m_printer.get());
}

int DirectListing::PageWidth() const { return m_printer->width(); }
int DirectListing::PageHeight() const { return m_printer->height(); }
int DirectListing::AlturaTexto() const { return metricas().height(); }
int DirectListing::LarguraTexto(const QString& texto) const { return metricas().horizontalAdvance(texto); }

int DirectListing::ColunaImpressao(int n) const
{
    const int w = LarguraTexto(QStringLiteral("A"));
    // Uses the width of "A", so columns line up only with a fixed-pitch font. For example, with w
    // = 20, column 1 is at x = 10 and column 3 is at x = 50.
    return w / 2 + w * (n - 1);
}

void DirectListing::TextOut(int x, int y, const QString& texto)
{
    if (!m_painter.isActive())
        return;
    // QPainter places text by its baseline. Adding the ascent turns y into the top of the line.
    m_painter.drawText(x, y + m_painter.fontMetrics().ascent(), texto);
}

bool DirectListing::NovaPagina()
{
    // The page count goes up only when a new page was actually started.
    if (!m_painter.isActive() || !m_printer->newPage())
        return false;
    ++m_pagina;
    return true;
}

void DirectListing::Finaliza()
{
    if (m_painter.isActive())
        m_painter.end();
}

void DirectListing::CabecalhoPagina(const QString& titulo, const QString& linhaNome, const QString& subtitulo,
                                    int& xLinha1, int& xLinha2, int& yCorpo, const QString& linha1,
                                    const QString& linha2, const QString& linhaProcesso)
{
    const int h = AlturaTexto();
    const int w = LarguraTexto(QStringLiteral("A"));
    const int x0 = w / 2;
    const int x1 = PageWidth() - x0;
    auto largura = [this](const QString& s) { return LarguraTexto(s); };

    // A time set with setAgora makes every header carry the same date and time.
    const QDateTime agora = m_agora.isValid() ? m_agora : QDateTime::currentDateTime();
    const QString empresa = linhaEmpresa();
    const QString data = DateToStr(agora.date());
    const QString hora = TimeToStr(agora.time()).left(5) + QStringLiteral("h ");
    const QString pagina = QStringLiteral("Pág: ") + FormatFloat(QStringLiteral("000"), m_pagina);

    // s counts the optional lines (0, 1 or 2). It pushes the body start down one text height for
    // each line.
    const int s = (linha1.isEmpty() ? 0 : 1) + (linha2.isEmpty() ? 0 : 1);
    // The frame runs from y = h down to 4.5 h. The three header rows sit inside it at 1.25 h, 2.25
    // h and 3.25 h.
    const int fundo = 4 * h + h / 2;

    if (m_painter.isActive()) {
        m_painter.save();
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(QRect(QPoint(x0, h), QPoint(x1 - 1, fundo - 1)));
        m_painter.restore();
    }

    const int xL = x0 + std::max(largura(empresa), largura(linhaNome)) + w;
    // The right box is as wide as the widest of its three texts: sizing it by the page text alone (always
    // wider than the time) would run the date, two characters longer, across the box's line.
    const int R = std::max({largura(pagina), largura(hora), largura(data)}) + w;
    const int xR = x1 - R;
    if (m_painter.isActive()) {
        m_painter.drawLine(xL, h, xL, fundo);
        m_painter.drawLine(xR, h, xR, fundo);
    }
    // Centres a text in the middle box, between the left box's line xL and the right box's line
    // xR.
    auto centro = [&](const QString& texto) { return xL + (x1 - xL - R - largura(texto)) / 2; };

    const int y1 = h + h / 4;
    const int y2 = 2 * h + h / 4;
    const int y3 = 3 * h + h / 4;
    TextOut(w, y1, empresa);
    TextOut(centro(titulo), y1, titulo);
    TextOut(x1 - largura(pagina) - x0, y1, pagina);
    TextOut(centro(subtitulo), y2, subtitulo);
    TextOut(x1 - largura(hora) - x0, y2, hora);
    TextOut(w, y3, linhaNome);
    TextOut(centro(linhaProcesso), y3, linhaProcesso);
    TextOut(x1 - largura(data) - x0, y3, data);

    // For example, with no optional lines the body starts at 5.75 h, and with both lines it starts
    // at 7.75 h.
    yCorpo = h * (s + 5) + h / 4 + h / 2;
    if (!linha2.isEmpty()) {
        xLinha2 = (x1 - largura(linha2)) / 2 + x0;
        TextOut(xLinha2, 5 * h, linha2);
    }
    // When both lines are given, linha1 goes one row below linha2 (6 h against 5 h). When only
    // linha1 is given, it takes the 5 h row.
    if (!linha1.isEmpty()) {
        xLinha1 = x0 + (x1 - largura(linha1)) / 2;
        TextOut(xLinha1, h * (s + 4), linha1);
    }
    // The line under the optional lines is drawn only when at least one of them was given.
    if (s > 0 && m_painter.isActive())
        m_painter.drawLine(x0, yCorpo, x1, yCorpo);
}

} // namespace quintara
