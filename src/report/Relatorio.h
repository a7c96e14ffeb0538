#pragma once
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <variant>
#include <vector>

namespace quintara {

// The fonts the reports ask for. "Courier New", "Arial" and "Times New Roman" resolve to their metric twins of
// fonts-liberation; the style hints keep a fixed-pitch font fixed-pitch even where the family is missing.
namespace Fontes {
QFont courierNew(double pontos = 8);
QFont arial(double pontos = 10, bool negrito = false);
QFont verdana(double pontos = 8, bool negrito = false);
QFont timesNewRoman(double pontos = 10, bool negrito = false);
// Font of the fixed-width statement text: Courier New 8.
QFont extrato();
// A font given in pixels of a 96 dpi screen, as the band layouts state some sizes ("Arial, 27 pixels").
double pixelsParaPontos(double pixels);
} // namespace Fontes

// A value that the renderer supplies when it paints a page; it follows the element's own text.
enum class Campo {
    Nenhum,
    Pagina,       // page number in the report's page format ("000" → 001)
    TotalPaginas, // number of pages of the report
    Data,         // printing date, dd/MM/yyyy
    Hora,         // printing time, hh:mm:ss
    DataHora,     // both, separated by a blank
};

// One object of a band. Positions and sizes are millimetres from the top-left corner of the band, whose width is
// the page's printable width (between the margins).
struct Elemento {
    enum class Tipo { Texto, Linha, Retangulo, Imagem };

    Tipo tipo = Tipo::Texto;
    // Name by which a report fills the object (compared without regard to case); may be empty.
    QString nome;
    QString texto;
    Campo campo = Campo::Nenhum;
    // A width of 0 or less reaches the right edge of the band; a text height of 0 or less is one line of its font.
    // A line runs along the top edge of its box (a horizontal rule) unless its width is 0 (a vertical rule).
    QRectF caixa;
    QFont fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop;
    // The object grows downwards with its text, wrapping words; objects of the band below it move down with it.
    bool estica = false;
    // A one-line text wider than its box is printed in a smaller size of its font, so nothing of it is cut.
    bool reduz = false;
    // Kept and fillable, but not printed.
    bool visivel = true;
    // Thickness of lines and frames, in millimetres.
    double espessura = 0.2;
    QColor cor = Qt::black;
    // Fill of a rectangle; invalid = no fill.
    QColor preenchimento;
    QImage imagem;
};

// A horizontal strip of the page with its objects. Its height is at least `altura` and grows with stretching texts.
struct Banda {
    double altura = 0; // millimetres
    QList<Elemento> elementos;

    bool vazia() const { return elementos.isEmpty() && altura <= 0; }

    // Builders; each returns the new object so that its settings can be changed further.
    Elemento& texto(const QString& nome, const QRectF& caixaMm, const QString& texto, const QFont& fonte,
                    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop);
    // A text followed by a value of the renderer ("Pág:." + page number).
    Elemento& campo(Campo campo, const QRectF& caixaMm, const QString& prefixo, const QFont& fonte,
                    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop);
    // A horizontal rule at height y, from x1 to x2 (x2 < 0: to the right edge).
    Elemento& linha(double yMm, double x1Mm = 0, double x2Mm = -1, double espessuraMm = 0.2);
    Elemento& retangulo(const QRectF& caixaMm, const QColor& preenchimento = QColor(), double espessuraMm = 0.2);
    Elemento& imagem(const QRectF& caixaMm, const QImage& imagem);
};

// Text that flows over as many pages as it needs, one given line per printed line (a line wider than the page
// wraps). Made for the fixed-width statements.
struct CorpoTexto {
    QString nome;
    QStringList linhas;
    // Lines made while the pages are laid out, printed before `linhas`: the function hands each line in turn to the
    // one it is given, so a long statement is never held whole. It may be called more than once (the preview, a
    // count of pages), and must give the same lines each time.
    std::function<void(const std::function<void(const QString&)>&)> gerador;
    QFont fonte = Fontes::extrato();
    // Blank space kept above the text, in millimetres.
    double espacoAntes = 0;
};

// The lines of a text body made on a thread of their own, handed over in blocks while the pages are laid out and
// painted on the calling thread; at most a few blocks wait at any time, so memory stays bounded. The maker must not
// touch widgets or the database connection.
std::function<void(const std::function<void(const QString&)>&)>
GeradorEmParalelo(std::function<void(const std::function<void(const QString&)>&)> gerador);

// A column of a tabular body.
struct Coluna {
    QString titulo;
    double largura = 20; // millimetres
    Qt::Alignment alinhamento = Qt::AlignLeft;
    // Numbers in this column are shown with this many decimals and grouped thousands (1.234,56) and summed exactly
    // at that scale; -1: the column is not numeric.
    int casas = -1;
    // Replaces the standard display of the column's values.
    std::function<QString(const QVariant&)> formato;
};

// A cell of a total row: a fixed text or the sum of a column, placed under column `coluna`.
struct CelulaTotal {
    int coluna = 0;
    QString texto;
    // Sum of the column (per group in a group footer, of every row in the table footer), shown after `texto`.
    bool soma = false;
    // Sum of the column given here instead of `coluna` (for a text cell under another column); -1 = `coluna`.
    int colunaSomada = -1;
    // Alignment in the cell; 0 = the column's own alignment.
    Qt::Alignment alinhamento = {};
};

// A tabular body: one row per data row, optional groups with their footers, a footer after the last row.
struct Tabela {
    QString nome;
    QList<Coluna> colunas;
    QList<QVariantList> linhas;
    QFont fonte = Fontes::arial(8);
    QFont fonteTitulos = Fontes::arial(8, true);
    QFont fonteTotais = Fontes::arial(8, true);
    // Column titles over the rows, repeated at the top of every page.
    bool mostraTitulos = true;
    // Frames around every cell.
    bool grade = false;
    // Rows shaded alternately.
    bool zebrado = false;
    QColor corZebra = QColor(230, 230, 230);
    // Extra height of each row above and below the text, in millimetres.
    double respiro = 0.4;

    // Groups: a new group starts where the key changes. No key function, no groups.
    std::function<QString(const QVariantList&)> chaveGrupo;
    // Optional group header text, printed when a group opens.
    std::function<QString(const QVariantList&)> tituloGrupo;
    bool linhaAntesDoGrupo = false;
    QList<CelulaTotal> rodapeGrupo;
    // After the last row, under a rule.
    QList<CelulaTotal> rodapeTabela;

    // Text of a cell as printed.
    QString textoCelula(int coluna, const QVariant& valor) const;
};

using Secao = std::variant<CorpoTexto, Tabela>;

enum class Orientacao { Retrato, Paisagem };

// A report: the page frame with its bands, and the body that flows over the pages. The renderer lays it out and
// paints it on any paged device, so the preview, the PDF file and the printer show the same pages.
//
// Page order: the background picture; the title band (first page only); the page header band (every page, or the
// first only); the body sections in turn; the summary band once after the body; the page footer at the foot of
// every page (or of the last only).
//
// A report window builds its frame once, fills it by name and hands it to the output:
//
//     Relatorio r;
//     r.nome = "Resumo";
//     r.titulo.altura = 30;
//     r.titulo.campo(Campo::Pagina, {150, 0, 0, 0}, "Pág:.", {}, Qt::AlignRight);        // Pág:.001
//     r.titulo.texto("QRempresa", {0, 8, 0, 0}, {}, Fontes::arial(20), Qt::AlignHCenter);
//     r.cabecalho.altura = 20;
//     r.cabecalho.texto("qrprocesso", {0, 1, 90, 0}, {}, Fontes::arial(10));
//     r.cabecalho.linha(19);
//     r.adicionaTexto("Corpo");                            // Courier New 8, flows over the pages
//     r.resumo.altura = 8;
//     r.resumo.linha(1);
//     r.resumo.texto("Rodape", {0, 2, 0, 0}, {}, {}, Qt::AlignRight);
//
//     r.preenche("QRempresa", AppState::instance().NomeEmpresa);
//     r.preenche("Corpo", linhas.join('\n'));              // or acrescentaLinha() line by line
//     SaidaRelatorio::emite(r, OpcoesPdf::elaboradoPor(AppState::instance().dadosUsuario.nome));
//
// Boxes are millimetres inside the band; a width of 0 reaches the right margin, a height of 0 is one line.
class Relatorio {
public:
    // Document name: the PDF title and the print job name.
    QString nome;
    Orientacao orientacao = Orientacao::Retrato;
    QMarginsF margens{10, 10, 10, 10}; // millimetres
    // The template's default font, for objects that name none.
    QFont fontePadrao = Fontes::arial(10);

    Banda titulo;
    Banda cabecalho;
    bool cabecalhoSomentePrimeiraPagina = false;
    std::vector<Secao> corpo;
    Banda resumo;
    Banda rodape;
    bool rodapeSomenteUltimaPagina = false;
    // Printed behind every page, stretched over the whole sheet.
    QImage fundo;
    // Page numbers: as many digits as zeros, padded with zeros ("000" → 001; "0" → 1).
    QString formatoPagina = QStringLiteral("000");
    // The printing moment shown by the date and time fields; when invalid, the moment of rendering.
    QDateTime momentoImpressao;

    // Body sections.
    CorpoTexto& adicionaTexto(const QString& nome = {}, const QFont& fonte = Fontes::extrato());
    Tabela& adicionaTabela(const QString& nome = {});
    CorpoTexto* corpoTexto(const QString& nome);
    Tabela* tabela(const QString& nome);

    // Filled by name (without regard to case), in any band or text section: replaces the whole text; false when no
    // object has that name. A text section takes the text split into lines.
    bool preenche(const QString& nome, const QString& texto);
    // Appends one line to a multi-line object or a text section.
    bool acrescentaLinha(const QString& nome, const QString& linha);
    // Current text of a named object ("" when none).
    QString texto(const QString& nome) const;
    Elemento* elemento(const QString& nome);
    const Elemento* elemento(const QString& nome) const;

    // The page number as the page format writes it.
    QString numeroPagina(int pagina) const;
};

} // namespace quintara
