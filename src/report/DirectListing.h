#pragma once
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QString>
#include <memory>

class QPrinter;

namespace quintara {

// A listing printed straight onto the printer page, line by line, in printer pixels: the job, the page
// header with the program's frame of boxes and the character columns. It can write a PDF file instead of
// printing (tests read that file back).
//
// Usage: IniciaImpressao("Courier New", "S", 8); per page CabecalhoPagina(...), then TextOut at
// ColunaImpressao(n) from the body's first y on, NovaPagina() between pages; Finaliza() ends the job.
class DirectListing {
public:
    // On the default printer.
    DirectListing();
    // Into a PDF file (A4 portrait).
    explicit DirectListing(const QString& arquivoPdf);
    ~DirectListing();
    DirectListing(const DirectListing&) = delete;
    DirectListing& operator=(const DirectListing&) = delete;

    // Starts the job and sets the font: size mode "H" makes the font height the printer's pixels per inch
    // divided by n; any other mode makes it n points. false when the printer cannot start the job.
    bool IniciaImpressao(const QString& fonte, const QString& modoTamanho, int n);

    // Draws the page header on the current page. The optional lines are given when not empty; the x of each
    // given optional line and the y of the first body line are written to the three outputs (the x of an
    // optional line not given is left as it was).
    void CabecalhoPagina(const QString& titulo, const QString& linhaNome, const QString& subtitulo, int& xLinha1,
                         int& xLinha2, int& yCorpo, const QString& linha1, const QString& linha2,
                         const QString& linhaProcesso);

    // x of character column n (from 1): half a character of margin, then one character width per column.
    int ColunaImpressao(int n) const;

    // Writes text with its top at y, as the printer canvas does.
    void TextOut(int x, int y, const QString& texto);
    bool NovaPagina();
    // Ends the job; the file or the printer gets the pages.
    void Finaliza();

    bool ativo() const;
    int PageNumber() const { return m_pagina; }
    // Restarts the header's page count (a further copy of a listing in the same document starts at page 1).
    void setPageNumber(int pagina) { m_pagina = pagina; }
    int PageWidth() const;
    int PageHeight() const;
    int AlturaTexto() const;                     // height of "A"
    int LarguraTexto(const QString& texto) const;
    QPainter& canvas() { return m_painter; }
    QPrinter& printer() { return *m_printer; }

    // The header's date and time; the current clock when never set.
    void setAgora(const QDateTime& agora) { m_agora = agora; }

    // The company line printed in the top left box of every header.
    static QString linhaEmpresa();

private:
    QFontMetrics metricas() const;

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_fonte;
    QDateTime m_agora;
    int m_pagina = 1;
};

} // namespace quintara
