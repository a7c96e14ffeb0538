#pragma once
#include "Relatorio.h"

#include <QSizeF>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

namespace quintara {

// One object placed on a page, in millimetres from the top-left corner of the printable area.
struct ItemPagina {
    enum class Tipo { Texto, LinhaTexto, Linha, Retangulo, Imagem };
    Tipo tipo = Tipo::Texto;
    QRectF caixa;
    // LinhaTexto: one line drawn at its baseline (caixa.top() + ascent), no wrapping.
    double linhaBase = 0;
    QString texto;
    Campo campo = Campo::Nenhum;
    QFont fonte;
    int flags = 0;
    QColor cor = Qt::black;
    QColor preenchimento;
    double espessura = 0.2;
    const QImage* imagem = nullptr; // points into the report, which outlives its layout
};

struct PaginaMontada {
    std::vector<ItemPagina> itens;
};

// A report laid out for one device: its pages and what each one holds.
struct Montagem {
    QSizeF area; // printable area, millimetres
    std::vector<PaginaMontada> paginas;
};

// Lays a report out in pages and paints them. The preview, the PDF writer and the printer all go through here.
class RenderizadorRelatorio {
public:
    // Gives the device the report's paper (A4), orientation and margins.
    static void preparaDispositivo(const Relatorio& relatorio, QPagedPaintDevice* dispositivo);
    // Breaks the report into pages with the device's font metrics and printable area.
    static Montagem monta(const Relatorio& relatorio, QPagedPaintDevice* dispositivo);
    // Paints a layout on the device, one device page per laid-out page; false when painting cannot start.
    static bool pinta(const Relatorio& relatorio, const Montagem& montagem, QPagedPaintDevice* dispositivo);
    // The report as a PDF file written to `saida` page by page as each is laid out, holding one page at a time
    // (the body's text may be made as it goes, see CorpoTexto::gerador). The number of pages, or -1 when a write
    // failed.
    static int escrevePdf(const Relatorio& relatorio, QIODevice* saida, const QString& titulo, const QString& autor,
                          const QString& assunto);
    // monta + pinta on a device already prepared; the number of pages, or -1 when painting cannot start.
    static int renderiza(const Relatorio& relatorio, QPagedPaintDevice* dispositivo);
};

} // namespace quintara
