/*
 * Lays out a report into pages of positioned items, in millimetres from the printable area's
 * top-left corner, and paints them either with a QPainter on any paged device or directly into the
 * streaming PDF writer. Montador measures the four bands once with Metrica, then walks the body
 * sections with a vertical cursor, opening pages that carry the title, header and footer.
 * escrevePdf lays out for a PDF device, painting each page with PintorPdf as it is finished, so
 * only one page is held. monta keeps every page for pinta. Montador reads the device's page layout
 * in its constructor, so preparaDispositivo must run before monta or renderiza.
 */
#include "RenderizadorRelatorio.h"
#include "EscritorPdf.h"
#include "NumeroRelatorio.h"

#include <QBuffer>
#include <QPdfWriter>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

namespace quintara {

namespace {

// Millimetres per inch: it turns device dpi into millimetres, and millimetres into points (72 /
// 25.4 ≈ 2.835 pt per mm).
constexpr double kMmPorPolegada = 25.4;

// Font measures on the target device, in millimetres.
class Metrica {
public:
    // Millimetres per device unit, taken from the vertical dpi and also used for widths; at 96 dpi
    // one unit is 25.4 / 96 ≈ 0.265 mm.
    explicit Metrica(QPaintDevice* dispositivo)
        : m_dispositivo(dispositivo)
        , m_mmPorUnidade(kMmPorPolegada / dispositivo->logicalDpiY())
    {
    }

    // Measures of one font, cached by its key; the metrics object is kept for wrapping, eliding
    // and proportional widths.
    struct Medidas {
        QFontMetricsF fm;
        double altura;      // line spacing, mm
        double ascendente;  // mm
        double avanco = 0;  // one character of a fixed-pitch font, mm (0 = proportional)
    };

    // The returned reference points into a std::map, whose nodes never move, so m_ultima stays
    // valid as other fonts are added.
    const Medidas& medidas(const QFont& f)
    {
        // Lines in a row mostly share their font; its key costs more than the comparison.
        if (m_ultima && m_ultimaFonte == f)
            return *m_ultima;
        m_ultimaFonte = f;
        m_ultima = &medidasPorChave(f);
        return *m_ultima;
    }

    const Medidas& medidasPorChave(const QFont& f)
    {
        // Fonts with the same key share one entry, so equal descriptions are measured on the
        // device only once.
        const QString chave = f.key();
        auto it = m_cache.find(chave);
        if (it == m_cache.end()) {
            QFontMetricsF fm(f, m_dispositivo);
            Medidas m{fm, fm.lineSpacing() * m_mmPorUnidade, fm.ascent() * m_mmPorUnidade};
            // A fixed-pitch font gets the advance of '0' as its one-character width, which enables
            // the shortcut in largura.
            if (QFontInfo(f).fixedPitch())
                m.avanco = fm.horizontalAdvance(QLatin1Char('0')) * m_mmPorUnidade;
            it = m_cache.emplace(chave, std::move(m)).first;
        }
        return it->second;
    }

    // Width in millimetres. Example: with an advance of 1.693 mm, a plain line of 132 characters
    // measures 132 × 1.693 ≈ 223.5 mm, and no shaping is done.
    double largura(const QFont& f, const QString& texto)
    {
        const Medidas& m = medidas(f);
        if (m.avanco > 0) {
            bool simples = true;
            // Combining marks (U+0300 and up) and surrogate pairs do not take one advance per code
            // unit, so they force the full measurement.
            for (QChar c : texto)
                if (c.unicode() >= 0x0300 || c.isSurrogate()) {
                    simples = false;
                    break;
                }
            if (simples)
                return m.avanco * texto.size();
        }
        // Proportional fonts, and texts with such characters, are measured by Qt in device units
        // and converted.
        return m.fm.horizontalAdvance(texto) * m_mmPorUnidade;
    }

    // Height of a text wrapped at the given width.
    double alturaQuebrada(const QFont& f, const QString& texto, double larguraMm, int flags)
    {
        const Medidas& m = medidas(f);
        // An empty text still takes one line, so a stretching object never shrinks below one line.
        if (texto.isEmpty())
            return m.altura;
        // A height of 1e9 units leaves the wrapped block unbounded, so the returned height is the
        // whole text's height; the object's own alignment flags take part in the measurement.
        const QRectF r = m.fm.boundingRect(QRectF(0, 0, larguraMm / m_mmPorUnidade, 1e9), flags | Qt::TextWordWrap,
                                           texto);
        // The result is never less than one line spacing.
        return qMax(m.altura, r.height() * m_mmPorUnidade);
    }

    // A text line cut into pieces no wider than the width, at word boundaries where possible.
    QStringList quebra(const QFont& f, const QString& texto, double larguraMm)
    {
        QStringList out;
        QTextLayout tl(texto, f, m_dispositivo);
        QTextOption op;
        // Wrapping anywhere as a last resort breaks even a single word wider than the width, so no
        // piece can exceed it.
        op.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tl.setTextOption(op);
        tl.beginLayout();
        for (;;) {
            // Each new line takes the text that is left; an invalid line means all of it has been
            // placed.
            QTextLine l = tl.createLine();
            if (!l.isValid())
                break;
            // The width is in device units, so the millimetres are converted back.
            l.setLineWidth(larguraMm / m_mmPorUnidade);
            out.append(texto.mid(l.textStart(), l.textLength()));
        }
        tl.endLayout();
        // An empty text produces no layout lines, so it is returned as one empty piece and still
        // takes a printed line.
        if (out.isEmpty())
            out.append(texto);
        return out;
    }

    QString elide(const QFont& f, const QString& texto, double larguraMm)
    {
        // A 0.01 mm tolerance keeps rounding in the measurement from eliding a text that fits.
        if (largura(f, texto) <= larguraMm + 0.01)
            return texto;
        // Cuts the text at the right with an ellipsis so that it fits the width.
        return medidas(f).fm.elidedText(texto, Qt::ElideRight, larguraMm / m_mmPorUnidade);
    }

private:
    QPaintDevice* m_dispositivo;
    double m_mmPorUnidade;
    // Measures by font key; entries are never removed while the Metrica lives.
    std::map<QString, Medidas> m_cache;
    QFont m_ultimaFonte;
    // Last font asked for and its entry, a shortcut for runs of lines in the same font.
    const Medidas* m_ultima = nullptr;
};

// A band with its objects measured: positions relative to the band's top.
struct BandaMontada {
    // Millimetres: the declared height or the lowest bottom of any object after growth and shifts,
    // whichever is larger.
    double altura = 0;
    // Items of the visible objects, with boxes relative to the band's top; coloca shifts copies of
    // them onto a page.
    std::vector<ItemPagina> itens;
};

// Each finished page in turn, with its number from 1, when the pages are not kept.
using EmitePagina = std::function<void(const PaginaMontada&, int)>;

// Lays a report out into pages. m_y is the cursor from the printable area's top, m_limite is where
// the footer (or the sheet) begins, and m_inicioCorpo is where this page's body starts. When an
// emite callback is given, each finished page is passed to it and dropped, so the returned
// Montagem holds no pages.
class Montador {
public:
    // The printable area is the sheet less the margins; A4 portrait with 10 mm margins gives 190 ×
    // 277 mm, and 190 mm is the band width.
    Montador(const Relatorio& r, QPagedPaintDevice* d, EmitePagina emite = {})
        : m_r(r)
        , m_metrica(d)
        , m_emite(std::move(emite))
    {
        const QPageLayout pl = d->pageLayout();
        const QRectF area = pl.paintRect(QPageLayout::Millimeter);
        m_out.area = area.size();
        m_largura = area.width();
    }

    Montagem executa()
    {
        // Each band is measured once, and the same measured band is placed on every page that
        // shows it.
        m_titulo = montaBanda(m_r.titulo);
        m_cabecalho = montaBanda(m_r.cabecalho);
        m_rodape = montaBanda(m_r.rodape);
        m_resumo = montaBanda(m_r.resumo);

        // The first page is opened before any section, so the title and header always come first,
        // even for an empty body.
        abrePagina();
        for (const Secao& s : m_r.corpo) {
            if (const auto* t = std::get_if<CorpoTexto>(&s))
                texto(*t);
            else
                tabela(std::get<Tabela>(s));
        }
        // Cleared here as well, so a page opened for the summary or the footer does not repeat
        // table titles.
        m_tabela = nullptr;
        if (m_resumo.altura > 0) {
            // The summary moves to a new page when it does not fit above the footer, unless
            // nothing of the body stands on the current page.
            if (m_y + m_resumo.altura > m_limite + 1e-6 && m_y > m_inicioCorpo + 1e-6)
                novaPagina();
            coloca(m_resumo, m_y);
            m_y += m_resumo.altura;
        }
        // When the footer is printed on the last page only, m_limite is the full height, so this
        // check makes sure the body's end stays above the footer.
        if (m_r.rodapeSomenteUltimaPagina && m_rodape.altura > 0) {
            if (m_y + m_rodape.altura > m_out.area.height() + 1e-6 && m_y > m_inicioCorpo + 1e-6)
                novaPagina();
            // The footer is placed at the sheet's foot, not at the cursor.
            coloca(m_rodape, m_out.area.height() - m_rodape.altura);
        }
        // Hands over the last page; with a callback, the returned Montagem then holds no pages.
        entregaPagina();
        return std::move(m_out);
    }

    // Pages opened so far; after executa, the report's page count.
    int paginas() const { return m_numPaginas; }

private:
    // ---- bands ----

    QFont fonteDe(const Elemento& e) const { return e.fonte.resolveMask() == 0 ? m_r.fontePadrao : e.fonte; }

    // Measures a band's objects: boxes are completed, stretching texts are grown, and objects
    // below them are pushed down.
    BandaMontada montaBanda(const Banda& b)
    {
        BandaMontada out;
        struct Medido {
            const Elemento* e;
            QRectF caixa;
            double cresce = 0;
        };
        std::vector<Medido> med;
        for (const Elemento& e : b.elementos) {
            QRectF c = e.caixa;
            if (e.tipo == Elemento::Tipo::Linha) {
                // A line with a negative width reaches the right edge, while a width of 0 stays 0
                // and draws a vertical rule; other objects extend on a width of 0 or less (box at
                // 150 in a 190 mm band: 40 mm).
                if (c.width() < 0)
                    c.setWidth(m_largura - c.left());
            } else if (c.width() <= 0) {
                c.setWidth(m_largura - c.left());
            }
            double cresce = 0;
            if (e.tipo == Elemento::Tipo::Texto) {
                const QFont f = fonteDe(e);
                // Explicit lines of the text; a height of 0 becomes that many line spacings, or
                // one for a stretching text, whose height comes from the wrapped measure.
                const int linhas = int(e.texto.count(QLatin1Char('\n'))) + 1;
                if (c.height() <= 0)
                    c.setHeight(m_metrica.medidas(f).altura * (e.estica ? 1 : linhas));
                if (e.estica) {
                    // The wrapped height is measured at the box width; growth is only what exceeds
                    // the box.
                    const double h = m_metrica.alturaQuebrada(f, e.texto, c.width(), int(e.alinhamento));
                    cresce = qMax(0.0, h - c.height());
                }
            }
            med.push_back({&e, c, cresce});
        }
        // An object moves down by the growth of every stretching object that ends above it.
        for (Medido& m : med) {
            // Example: an object spanning 0–5 mm that grows by 7 moves an object whose top is at 6
            // mm down to 13 mm; an object that overlaps it vertically does not move.
            double desloca = 0;
            for (const Medido& s : med)
                if (s.cresce > 0 && &s != &m && s.caixa.bottom() <= m.caixa.top() + 1e-6)
                    desloca += s.cresce;
            QRectF c = m.caixa.translated(0, desloca);
            c.setHeight(c.height() + m.cresce);
            // Invisible objects still count in the band height, so hiding one leaves its space.
            out.altura = qMax(out.altura, c.bottom());
            // Hidden objects are measured and can be filled, but they make no page item.
            if (!m.e->visivel)
                continue;
            out.itens.push_back(item(*m.e, c));
        }
        out.altura = qMax(out.altura, b.altura);
        return out;
    }

    ItemPagina item(const Elemento& e, const QRectF& c)
    {
        ItemPagina it;
        it.caixa = c;
        it.cor = e.cor;
        it.espessura = e.espessura;
        switch (e.tipo) {
        case Elemento::Tipo::Texto:
            it.tipo = ItemPagina::Tipo::Texto;
            it.texto = e.texto;
            it.campo = e.campo;
            it.fonte = fonteDe(e);
            // Shrinking applies only to non-stretching text, since a stretching text wraps
            // instead.
            if (e.reduz && !e.estica) {
                const double largura = m_metrica.largura(it.fonte, e.texto);
                if (largura > c.width() && largura > 0 && it.fonte.pointSizeF() > 0) {
                    // A little under the exact ratio: glyph hinting does not scale exactly.
                    it.fonte.setPointSizeF(qMax(4.0, it.fonte.pointSizeF() * c.width() / largura * 0.97));
                }
            }
            // A stretching text gets word wrap when painted, matching how its height was measured.
            it.flags = int(e.alinhamento) | (e.estica ? int(Qt::TextWordWrap) : 0);
            break;
        case Elemento::Tipo::Linha:
            it.tipo = ItemPagina::Tipo::Linha;
            break;
        case Elemento::Tipo::Retangulo:
            it.tipo = ItemPagina::Tipo::Retangulo;
            it.preenchimento = e.preenchimento;
            break;
        case Elemento::Tipo::Imagem:
            it.tipo = ItemPagina::Tipo::Imagem;
            // Only a pointer to the element's image is kept, so the Relatorio must outlive the
            // laid-out pages.
            it.imagem = &e.imagem;
            break;
        }
        return it;
    }

    // Copies the band's items onto the current page, shifted down to y.
    void coloca(const BandaMontada& b, double y)
    {
        auto& itens = m_out.paginas.back().itens;
        for (ItemPagina it : b.itens) {
            it.caixa.translate(0, y);
            itens.push_back(std::move(it));
        }
    }

    // ---- pages ----

    // A page handed on is not kept: only the page being laid out is held.
    void entregaPagina()
    {
        // Without a callback every page is kept in m_out for the caller.
        if (m_emite && !m_out.paginas.empty()) {
            // The page count already includes this page, so it is passed with its 1-based number.
            m_emite(m_out.paginas.back(), m_numPaginas);
            m_out.paginas.clear();
        }
    }

    void abrePagina()
    {
        // The previous page goes out before the new one is started, so at most one page is held
        // while streaming.
        entregaPagina();
        m_out.paginas.emplace_back();
        ++m_numPaginas;
        const bool primeira = m_numPaginas == 1;
        m_y = 0;
        // The title appears on the first page only, above the header.
        if (primeira && m_titulo.altura > 0) {
            coloca(m_titulo, m_y);
            m_y += m_titulo.altura;
        }
        if (m_cabecalho.altura > 0 && (primeira || !m_r.cabecalhoSomentePrimeiraPagina)) {
            coloca(m_cabecalho, m_y);
            m_y += m_cabecalho.altura;
        }
        // With the footer on every page, the body stops above it, and the footer is placed at once
        // at its fixed position.
        m_limite = m_out.area.height();
        if (!m_r.rodapeSomenteUltimaPagina && m_rodape.altura > 0) {
            m_limite -= m_rodape.altura;
            coloca(m_rodape, m_limite);
        }
        // Body start for this page; garante treats the page as empty while the cursor has not
        // passed it.
        m_inicioCorpo = m_y;
        // A page opened in the middle of a table repeats its column titles.
        if (m_tabela && m_tabela->mostraTitulos)
            titulosTabela(*m_tabela);
    }

    void novaPagina() { abrePagina(); }

    // Room for h more millimetres on this page, opening a new one if needed (unless the page is still empty).
    void garante(double h)
    {
        // Example: cursor at 270 mm, 8 mm needed, limit 277 → 278 > 277 → new page. On an empty
        // page the content is placed anyway and runs over, so oversized content cannot open pages
        // forever.
        if (m_y + h > m_limite + 1e-6 && m_y > m_inicioCorpo + 1e-6)
            novaPagina();
    }

    // ---- text body ----

    void texto(const CorpoTexto& t)
    {
        // The reference points into Metrica's map, so it stays valid during the whole section.
        const auto& m = m_metrica.medidas(t.fonte);
        if (t.espacoAntes > 0) {
            garante(t.espacoAntes);
            m_y += t.espacoAntes;
        }
        auto linha = [&](const QString& s) {
            // Each printed line checks its own room, so a text body breaks between any two lines.
            garante(m.altura);
            ItemPagina it;
            it.tipo = ItemPagina::Tipo::LinhaTexto;
            it.caixa = QRectF(0, m_y, m_largura, m.altura);
            // The baseline is stored so painting can place the glyphs directly at the baseline.
            it.linhaBase = m_y + m.ascendente;
            it.texto = s;
            it.fonte = t.fonte;
            m_out.paginas.back().itens.push_back(std::move(it));
            m_y += m.altura;
        };
        auto umaLinha = [&](const QString& l) {
            // Empty lines and lines that fit are printed whole; a wider line is broken into
            // pieces, one printed line each.
            if (l.isEmpty() || m_metrica.largura(t.fonte, l) <= m_largura + 0.01)
                linha(l);
            else
                for (const QString& parte : m_metrica.quebra(t.fonte, l, m_largura))
                    linha(parte);
        };
        if (t.gerador)
            t.gerador(umaLinha);
        for (const QString& l : t.linhas)
            umaLinha(l);
    }

    // ---- tabular body ----

    std::vector<double> m_x;

    // Row height: line spacing plus respiro above and below; a spacing of 3.2 mm with respiro 0.4
    // gives 4.0 mm.
    double alturaLinha(const QFont& f, const Tabela& t) { return m_metrica.medidas(f).altura + 2 * t.respiro; }

    void celula(const Tabela& t, const QFont& f, double x, double y, double w, double h, const QString& s,
                Qt::Alignment a, bool corta)
    {
        ItemPagina it;
        it.tipo = ItemPagina::Tipo::Texto;
        // Side padding is 0.8 mm, or a quarter of a narrow cell: a 20 mm column leaves 18.4 mm for
        // text, a 2 mm column leaves 1 mm.
        const double folga = qMin(0.8, w / 4);
        it.caixa = QRectF(x + folga, y, qMax(0.0, w - 2 * folga), h);
        it.texto = corta ? m_metrica.elide(f, s, it.caixa.width()) : s;
        it.fonte = f;
        // Cells are always one line and vertically centred; only the horizontal part of the
        // column's alignment is kept.
        it.flags = int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter) | int(Qt::TextSingleLine);
        m_out.paginas.back().itens.push_back(std::move(it));
    }

    // A horizontal rule has a zero-height box running from x1 to x2.
    void regra(double y, double x1, double x2, double espessura = 0.2)
    {
        ItemPagina it;
        it.tipo = ItemPagina::Tipo::Linha;
        it.caixa = QRectF(x1, y, x2 - x1, 0);
        it.espessura = espessura;
        m_out.paginas.back().itens.push_back(std::move(it));
    }

    void retangulo(const QRectF& c, const QColor& preenchimento, bool moldura)
    {
        ItemPagina it;
        it.tipo = ItemPagina::Tipo::Retangulo;
        it.caixa = c;
        it.preenchimento = preenchimento;
        // A frame is 0.15 mm thick; a thickness of 0 means that both painters draw no outline.
        it.espessura = moldura ? 0.15 : 0;
        m_out.paginas.back().itens.push_back(std::move(it));
    }

    // The sum of the column widths, taken from the edges that tabela computes in m_x.
    double larguraTabela(const Tabela& t) const { return m_x.empty() ? 0 : m_x.back() - m_x.front(); }

    void titulosTabela(const Tabela& t)
    {
        const double h = alturaLinha(t.fonteTitulos, t);
        for (int i = 0; i < t.colunas.size(); ++i) {
            const Coluna& c = t.colunas.at(i);
            if (t.grade)
                retangulo(QRectF(m_x[i], m_y, c.largura, h), QColor(), true);
            celula(t, t.fonteTitulos, m_x[i], m_y, c.largura, h, c.titulo, c.alinhamento, true);
        }
        m_y += h;
        // Without a grid, a rule separates the titles from the rows.
        if (!t.grade)
            regra(m_y, 0, larguraTabela(t));
        // The body starts below the titles, so a page holding only titles counts as empty and its
        // first row is placed even if it is tall.
        m_inicioCorpo = m_y;
    }

    void linhaTotais(const Tabela& t, const QList<CelulaTotal>& celulas, const std::vector<qint64>& somas)
    {
        const double h = alturaLinha(t.fonteTotais, t);
        garante(h);
        for (const CelulaTotal& c : celulas) {
            // Cells aimed at a column that does not exist are skipped.
            if (c.coluna < 0 || c.coluna >= t.colunas.size())
                continue;
            QString s = c.texto;
            if (c.soma) {
                // The summed column is colunaSomada when it is a valid index, and otherwise the
                // cell's own column.
                const int col = c.colunaSomada >= 0 && c.colunaSomada < t.colunas.size() ? c.colunaSomada : c.coluna;
                // The sums are held as integers scaled to the column's decimals, and are formatted
                // back at that scale.
                s += numero::formata(somas[size_t(col)], casasSoma(t.colunas.at(col)), true);
            }
            const Coluna& coluna = t.colunas.at(c.coluna);
            const Qt::Alignment a = c.alinhamento ? c.alinhamento : coluna.alinhamento;
            // A label may run on into the columns at its right; an amount stays in its column.
            const double w = (a & Qt::AlignRight) ? coluna.largura : larguraTabela(t) - (m_x[size_t(c.coluna)] - m_x[0]);
            celula(t, t.fonteTotais, m_x[size_t(c.coluna)], m_y, w, h, s, a, false);
        }
        m_y += h;
    }

    // Columns that are not numeric are summed at two decimals.
    static int casasSoma(const Coluna& c) { return c.casas >= 0 ? c.casas : 2; }

    void tabela(const Tabela& t)
    {
        // There are n + 1 column edges: widths 30, 30, 30 give 0, 30, 60, 90, and the last edge is
        // the table width.
        m_x.assign(size_t(t.colunas.size()) + 1, 0);
        for (int i = 0; i < t.colunas.size(); ++i)
            m_x[size_t(i) + 1] = m_x[size_t(i)] + t.colunas.at(i).largura;
        const size_t n = size_t(t.colunas.size());
        std::vector<qint64> somaGrupo(n, 0), somaTotal(n, 0);

        // While set, every page that abrePagina opens begins with this table's titles.
        m_tabela = &t;
        if (t.mostraTitulos) {
            // A new page puts the titles up by itself.
            const int paginas = m_numPaginas;
            // Room is asked for the titles and one row together, so the titles never stand alone
            // at the foot of a page.
            garante(alturaLinha(t.fonteTitulos, t) + alturaLinha(t.fonte, t));
            if (m_numPaginas == paginas)
                titulosTabela(t);
        }

        const double h = alturaLinha(t.fonte, t);
        bool grupoAberto = false;
        QString chave;
        int indice = 0;
        for (const QVariantList& linha : t.linhas) {
            if (t.chaveGrupo) {
                const QString k = t.chaveGrupo(linha);
                // A changed key, or the first row, closes the previous group with its footer and
                // restarts the group sums.
                if (!grupoAberto || k != chave) {
                    if (grupoAberto && !t.rodapeGrupo.isEmpty())
                        linhaTotais(t, t.rodapeGrupo, somaGrupo);
                    std::fill(somaGrupo.begin(), somaGrupo.end(), 0);
                    grupoAberto = true;
                    chave = k;
                    const double hTitulo = t.tituloGrupo ? alturaLinha(t.fonteTotais, t) : 0;
                    // A group title is only placed where its first row also fits.
                    garante(hTitulo + h);
                    if (t.linhaAntesDoGrupo)
                        regra(m_y, 0, larguraTabela(t));
                    if (t.tituloGrupo) {
                        celula(t, t.fonteTotais, 0, m_y, larguraTabela(t), hTitulo, t.tituloGrupo(linha),
                               Qt::AlignLeft, true);
                        m_y += hTitulo;
                    }
                }
            }
            garante(h);
            // Shading follows the row index over the whole table, not within each group.
            if (t.zebrado && indice % 2 == 1)
                retangulo(QRectF(0, m_y, larguraTabela(t), h), t.corZebra, false);
            for (size_t i = 0; i < n; ++i) {
                const Coluna& c = t.colunas.at(qsizetype(i));
                // A row shorter than the columns leaves the rest empty.
                const QVariant v = i < size_t(linha.size()) ? linha.at(qsizetype(i)) : QVariant();
                if (t.grade)
                    retangulo(QRectF(m_x[i], m_y, c.largura, h), QColor(), true);
                celula(t, t.fonte, m_x[i], m_y, c.largura, h, t.textoCelula(int(i), v), c.alinhamento, true);
                // Only values that numero::escalado turns into a scaled integer enter the group
                // and table sums.
                if (auto e = numero::escalado(v, casasSoma(c))) {
                    somaGrupo[i] += *e;
                    somaTotal[i] += *e;
                }
            }
            m_y += h;
            ++indice;
        }
        // The last group is closed after the final row.
        if (grupoAberto && !t.rodapeGrupo.isEmpty())
            linhaTotais(t, t.rodapeGrupo, somaGrupo);
        // Cleared before the table footer, so a page break there does not repeat the titles.
        m_tabela = nullptr;
        if (!t.rodapeTabela.isEmpty()) {
            // The rule, its 0.5 mm gap and the total row are kept together on one page.
            garante(alturaLinha(t.fonteTotais, t) + 0.5);
            regra(m_y, 0, larguraTabela(t));
            m_y += 0.5;
            linhaTotais(t, t.rodapeTabela, somaTotal);
        }
    }

    const Relatorio& m_r;
    Metrica m_metrica;
    EmitePagina m_emite;
    int m_numPaginas = 0;
    Montagem m_out;
    double m_largura = 0;
    // Cursor in millimetres from the top of the printable area.
    double m_y = 0;
    // Lowest point the body may reach on this page.
    double m_limite = 0;
    double m_inicioCorpo = 0;
    // Table being laid out, whose titles a new page repeats; null outside tables.
    const Tabela* m_tabela = nullptr;
    BandaMontada m_titulo, m_cabecalho, m_rodape, m_resumo;
};

// Paints lines of text at their baselines. In a fixed-pitch font character k of a line stands k advances from its
// start, so a line of plain text (no combining marks, no surrogates) goes out as one run of glyphs placed by column,
// without text shaping and without its blanks: the PDF writer spends a positioned glyph on every character, and
// fixed-width statements are half blanks. Proportional fonts, other texts and lines with a character the font lacks
// (which drawText takes from a fallback font) go through drawText, and so does everything on other devices than PDF.
class PintorLinhas {
public:
    // Fixed-pitch runs are used only on the PDF engine.
    PintorLinhas(QPainter& p, QPaintDevice* d)
        : m_p(p)
        , m_d(d)
        // Other engines (the print preview's recorder among them) draw runs without their text as outlines.
        , m_corridas(p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf)
    {
    }

    // The painter's font must be `fonte` already.
    void desenha(const QFont& fonte, const QPointF& origem, const QString& texto)
    {
        // Texts with control characters, combining marks or surrogates, and proportional fonts, go
        // through drawText.
        const Fixa* fixa = m_corridas ? &fixaDe(fonte) : nullptr;
        if (!fixa || fixa->avanco <= 0 || !simples(texto)) {
            m_p.drawText(origem, texto);
            return;
        }
        const QList<quint32> todos = fixa->bruta.glyphIndexesForString(texto);
        // A count that differs from the characters means they do not map one glyph each, so column
        // placement would be wrong.
        if (todos.size() != texto.size()) {
            m_p.drawText(origem, texto);
            return;
        }
        QList<quint32> glifos;
        QList<QPointF> posicoes;
        glifos.reserve(todos.size());
        posicoes.reserve(todos.size());
        for (qsizetype k = 0; k < todos.size(); ++k) {
            // Blanks are left out, but every glyph keeps its column k: in "AB  C", C is placed 4
            // advances from the start.
            if (texto.at(k) == QLatin1Char(' '))
                continue;
            // Glyph 0 means the font lacks the character; drawText can take it from a fallback
            // font.
            if (todos.at(k) == 0) {
                m_p.drawText(origem, texto);
                return;
            }
            glifos.append(todos.at(k));
            posicoes.append(QPointF(double(k) * fixa->avanco, 0));
        }
        // A line of blanks draws nothing.
        if (glifos.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(fixa->bruta);
        run.setGlyphIndexes(glifos);
        run.setPositions(posicoes);
        // The origin is the baseline, as with drawText at a point.
        m_p.drawGlyphRun(origem, run);
    }

private:
    // Per-font data: the font as asked for, its fixed advance on the device, and its raw font.
    struct Fixa {
        QFont fonte;
        double avanco = 0; // device units; 0: proportional
        QRawFont bruta;
    };

    // Characters that drawText shows as one glyph of one advance: no controls, soft hyphens, combining marks or
    // surrogates.
    static bool simples(const QString& s)
    {
        for (QChar c : s) {
            const char16_t u = c.unicode();
            // Rejects C0 and C1 controls, the soft hyphen and everything from U+0300 up.
            if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || u >= 0x0300)
                return false;
        }
        return true;
    }

    // A font whose glyphs drawText places one advance apart, undecorated.
    static bool semAjustes(const QFont& f)
    {
        // Spacing, capitalization, stretch or decoration would move or change glyphs in drawText,
        // so such fonts keep drawText.
        return f.letterSpacing() == 0 && f.wordSpacing() == 0 && f.capitalization() == QFont::MixedCase &&
               (f.stretch() == QFont::AnyStretch || f.stretch() == QFont::Unstretched) && !f.underline() &&
               !f.strikeOut() && !f.overline();
    }

    const Fixa& fixaDe(const QFont& fonte)
    {
        if (m_ultima && m_ultima->fonte == fonte)
            return *m_ultima;
        // A linear search is done; the deque keeps the addresses of its entries when more are
        // added, so m_ultima stays valid.
        for (const Fixa& f : m_fixas)
            if (f.fonte == fonte)
                return *(m_ultima = &f);
        Fixa f;
        f.fonte = fonte;
        // Measured on a copy for the device: the laid-out pages, and their fonts, may be painted by several threads.
        const QFont noDispositivo(fonte, m_d);
        if (semAjustes(noDispositivo) && QFontInfo(noDispositivo).fixedPitch()) {
            // The advance of a blank in device units, the same units as the origin the painter
            // receives.
            f.avanco = QFontMetricsF(noDispositivo).horizontalAdvance(QLatin1Char(' '));
            f.bruta = QRawFont::fromFont(noDispositivo);
            // Without a usable raw font, the advance is set to 0, so every line of this font uses
            // drawText.
            if (!f.bruta.isValid())
                f.avanco = 0;
        }
        m_fixas.push_back(std::move(f));
        return *(m_ultima = &m_fixas.back());
    }

    QPainter& m_p;
    QPaintDevice* m_d;
    bool m_corridas;
    std::deque<Fixa> m_fixas;
    const Fixa* m_ultima = nullptr;
};

// Text that a field adds when a page is painted; page and total use the report's page format
// ("000", total 12 → "012").
QString valorCampo(Campo c, const Relatorio& r, int pagina, int total, const QDateTime& momento)
{
    switch (c) {
    case Campo::Nenhum: return QString();
    case Campo::Pagina: return r.numeroPagina(pagina);
    case Campo::TotalPaginas: return r.numeroPagina(total);
    case Campo::Data: return momento.toString(QStringLiteral("dd/MM/yyyy"));
    case Campo::Hora: return momento.toString(QStringLiteral("hh:mm:ss"));
    case Campo::DataHora: return momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return QString();
}

// Paints laid-out pages on the streaming PDF writer: the same places, fonts and colours as the painter path, in
// points of the sheet.
class PintorPdf {
public:
    // Sheet, printable area and points of the sheet; the device is used only for measuring.
    PintorPdf(const Relatorio& r, EscritorPdf& e, QPaintDevice* medida, const QRectF& folhaMm, const QRectF& areaMm,
              const QDateTime& momento, int total)
        : m_r(r)
        , m_e(e)
        , m_medida(medida)
        , m_metrica(medida)
        // Whole points, as Qt's PDF writer gives the sheet (A4 is 595 x 842).
        , m_folha(QSizeF(std::round(folhaMm.width() * kPt), std::round(folhaMm.height() * kPt)))
        , m_area(areaMm)
        , m_momento(momento)
        , m_total(total)
    {
    }

    // Writes one page: the background over the whole sheet, then the items in the order they were
    // laid out.
    void pagina(const PaginaMontada& p, int numero)
    {
        m_e.iniciaPagina(m_folha);
        if (!m_r.fundo.isNull())
            m_e.imagem(QRectF(QPointF(0, 0), m_folha), m_r.fundo);
        for (const ItemPagina& it : p.itens) {
            switch (it.tipo) {
            case ItemPagina::Tipo::LinhaTexto:
                linhaTexto(it.fonte, QPointF(x(it.caixa.left()), y(it.linhaBase)), it.texto, it.cor);
                break;
            case ItemPagina::Tipo::Texto:
                caixaTexto(it, numero);
                break;
            case ItemPagina::Tipo::Linha: {
                const QRectF c = pt(it.caixa);
                // A zero-width line is a vertical rule down the box; any other runs along its top
                // edge.
                if (it.caixa.width() == 0)
                    m_e.linha(c.topLeft(), c.bottomLeft(), it.espessura * kPt, it.cor);
                else
                    m_e.linha(c.topLeft(), c.topRight(), it.espessura * kPt, it.cor);
                break;
            }
            case ItemPagina::Tipo::Retangulo:
                m_e.retangulo(pt(it.caixa), it.espessura * kPt, it.cor, it.preenchimento);
                break;
            case ItemPagina::Tipo::Imagem:
                if (it.imagem && !it.imagem->isNull())
                    m_e.imagem(pt(it.caixa), *it.imagem);
                break;
            }
        }
        m_e.terminaPagina();
    }

private:
    // Points per millimetre, about 2.835.
    static constexpr double kPt = 72.0 / kMmPorPolegada;

    // Items are relative to the printable area, so the margin is added: margin 10 mm and x 5 mm →
    // 15 mm ≈ 42.52 pt.
    double x(double mm) const { return (m_area.left() + mm) * kPt; }
    double y(double mm) const { return (m_area.top() + mm) * kPt; }
    QRectF pt(const QRectF& mm) const { return QRectF(x(mm.left()), y(mm.top()), mm.width() * kPt, mm.height() * kPt); }

    // A font given in pixels is read at 96 dpi: 12 px → 9 pt.
    static double pontos(const QFont& f)
    {
        return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
    }

    // Raw fonts are cached by font key; map nodes are stable, so m_ultima can point into the map.
    const QRawFont& bruta(const QFont& f)
    {
        if (m_ultima && m_ultimaFonte == f)
            return *m_ultima;
        const QString chave = f.key();
        auto it = m_brutas.find(chave);
        if (it == m_brutas.end())
            it = m_brutas.emplace(chave, QRawFont::fromFont(f)).first;
        m_ultimaFonte = f;
        m_ultima = &it->second;
        return it->second;
    }

    double largura(const QFont& f, const QString& s)
    {
        const QRawFont& b = bruta(f);
        // The writer measures with its own glyph widths when it reports that the raw font covers
        // the text; otherwise Metrica's millimetres are turned into points.
        if (b.isValid() && m_e.cobre(b, s))
            return m_e.largura(b, pontos(f), s);
        return m_metrica.largura(f, s) * kPt;
    }

    // One line at its baseline: the font's glyphs one per character, or Qt's shaping with its fallback fonts for a
    // text the font does not cover.
    void linhaTexto(const QFont& f, const QPointF& base, const QString& s, const QColor& cor)
    {
        if (s.isEmpty())
            return;
        const QRawFont& b = bruta(f);
        // When the writer takes the line with the raw font, nothing more is done; otherwise Qt
        // shapes it, with fallback fonts.
        if (b.isValid() && m_e.texto(b, pontos(f), base, s, cor))
            return;
        QTextLayout tl(s, f, m_medida);
        tl.beginLayout();
        QTextLine l = tl.createLine();
        tl.endLayout();
        if (!l.isValid())
            return;
        // Device units to points.
        const double escala = 72.0 / m_medida->logicalDpiY();
        // The layout's glyph positions are measured from the line's top, so the origin moves up
        // from the baseline by the ascent.
        const QPointF origem(base.x(), base.y() - l.ascent() * escala);
        for (const QGlyphRun& run : tl.glyphRuns()) {
            QList<QPointF> posicoes = run.positions();
            for (QPointF& q : posicoes)
                q *= escala;
            m_e.glifos(run.rawFont(), run.rawFont().pixelSize() * escala, origem, run.glyphIndexes(), posicoes, s,
                       cor);
        }
    }

    // A text in its box as drawText places it: lines broken at '\n' (and at the box's width when it wraps), set
    // by the alignment.
    void caixaTexto(const ItemPagina& it, int numero)
    {
        // A field's value follows the object's text, with this page's number and the counted
        // total.
        QString s = it.campo == Campo::Nenhum ? it.texto
                                               : it.texto + valorCampo(it.campo, m_r, numero, m_total, m_momento);
        if (s.isEmpty())
            return;
        // Single-line cells turn line breaks into blanks.
        if (it.flags & Qt::TextSingleLine)
            s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QStringList linhas;
        for (const QString& paragrafo : s.split(QLatin1Char('\n'))) {
            // Only wrapping boxes break a paragraph that is wider than the box, at the same width
            // as the layout.
            if ((it.flags & Qt::TextWordWrap) && !paragrafo.isEmpty()
                && m_metrica.largura(it.fonte, paragrafo) > it.caixa.width() + 0.01)
                linhas << m_metrica.quebra(it.fonte, paragrafo, it.caixa.width());
            else
                linhas << paragrafo;
        }
        const auto& m = m_metrica.medidas(it.fonte);
        // One line's height without leading; spacing between lines is the line spacing. Three
        // lines with spacing 4 and height 3.6 take 2 × 4 + 3.6 = 11.6 mm.
        const double alturaUma = m.fm.height() * kMmPorPolegada / m_medida->logicalDpiY();
        const double entre = m.altura;
        const double total = entre * (linhas.size() - 1) + alturaUma;
        double topo = it.caixa.top();
        // Bottom and centre alignment place the whole block of lines inside the box.
        if (it.flags & Qt::AlignBottom)
            topo = it.caixa.bottom() - total;
        else if (it.flags & Qt::AlignVCenter)
            topo = it.caixa.top() + (it.caixa.height() - total) / 2;
        const QRectF c = pt(it.caixa);
        for (int i = 0; i < linhas.size(); ++i) {
            const QString& l = linhas.at(i);
            // Blanks at the end take no room in the alignment, as with drawText.
            qsizetype n = l.size();
            // Trailing blanks are left out of the width, but they are still written with the line.
            while (n > 0 && l.at(n - 1) == QLatin1Char(' '))
                --n;
            const double w = largura(it.fonte, l.left(n));
            double esquerda = c.left();
            if (it.flags & Qt::AlignRight)
                esquerda = c.right() - w;
            else if (it.flags & Qt::AlignHCenter)
                esquerda = c.left() + (c.width() - w) / 2;
            // The baseline of line i is the block's top plus the ascent plus i spacings.
            linhaTexto(it.fonte, QPointF(esquerda, y(topo + m.ascendente + i * entre)), l, it.cor);
        }
    }

    const Relatorio& m_r;
    EscritorPdf& m_e;
    QPaintDevice* m_medida;
    Metrica m_metrica;
    QSizeF m_folha;
    QRectF m_area;
    QDateTime m_momento;
    int m_total;
    std::map<QString, QRawFont> m_brutas;
    QFont m_ultimaFonte;
    const QRawFont* m_ultima = nullptr;
};

// Whether a page shows the number of pages: then the pages are counted before they are painted.
bool mostraTotalPaginas(const Relatorio& r)
{
    // Only band objects are checked.
    for (const Banda* b : {&r.titulo, &r.cabecalho, &r.resumo, &r.rodape})
        for (const Elemento& e : b->elementos)
            if (e.campo == Campo::TotalPaginas)
                return true;
    return false;
}

} // namespace

int RenderizadorRelatorio::escrevePdf(const Relatorio& r, QIODevice* saida, const QString& titulo,
                                      const QString& autor, const QString& assunto)
{
    // Fonts are measured and pages laid out for a PDF device, as on the painter path; nothing is painted on it.
    QByteArray nada;
    // A PDF writer on a buffer that is thrown away gives the same font measures as the painter
    // path.
    QBuffer medida(&nada);
    medida.open(QIODevice::WriteOnly);
    QPdfWriter dispositivo(&medida);
    preparaDispositivo(r, &dispositivo);
    const QPageLayout pl = dispositivo.pageLayout();
    const QRectF folha = pl.fullRect(QPageLayout::Millimeter);
    const QRectF area = pl.paintRect(QPageLayout::Millimeter);
    // One moment serves every page, so the date and time fields agree across pages.
    const QDateTime momento = r.momentoImpressao.isValid() ? r.momentoImpressao : QDateTime::currentDateTime();

    int total = 0;
    // Counting lays the report out a second time and discards each page; a text generator is
    // therefore called twice.
    if (mostraTotalPaginas(r)) {
        Montador contagem(r, &dispositivo, [](const PaginaMontada&, int) {});
        contagem.executa();
        total = contagem.paginas();
    }
    EscritorPdf escritor(saida);
    escritor.defineInformacoes(titulo.isEmpty() ? r.nome : titulo, autor, assunto, QStringLiteral("Quintara"));
    PintorPdf pintor(r, escritor, &dispositivo, folha, area, momento, total);
    // Once the writer has failed, pages are still laid out but no longer written.
    Montador montador(r, &dispositivo, [&](const PaginaMontada& p, int numero) {
        if (escritor.ok())
            pintor.pagina(p, numero);
    });
    montador.executa();
    // Returns −1 when the file could not be finished, and otherwise the number of pages written.
    if (!escritor.finaliza())
        return -1;
    return escritor.paginas();
}

void RenderizadorRelatorio::preparaDispositivo(const Relatorio& r, QPagedPaintDevice* d)
{
    // The sheet is always A4; only the orientation and margins come from the report.
    const QPageLayout pl(QPageSize(QPageSize::A4),
                         r.orientacao == Orientacao::Paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                         r.margens, QPageLayout::Millimeter);
    d->setPageLayout(pl);
}

Montagem RenderizadorRelatorio::monta(const Relatorio& r, QPagedPaintDevice* d)
{
    // Without a callback every page is kept, so all pages are in memory for pinta.
    return Montador(r, d).executa();
}

bool RenderizadorRelatorio::pinta(const Relatorio& r, const Montagem& m, QPagedPaintDevice* d)
{
    QPainter p;
    if (!p.begin(d))
        return false;
    // Separate vertical and horizontal factors keep millimetres right on devices with unequal dpi.
    const double f = d->logicalDpiY() / kMmPorPolegada; // device units per millimetre
    const double fx = d->logicalDpiX() / kMmPorPolegada;
    auto px = [&](const QRectF& mm) { return QRectF(mm.left() * fx, mm.top() * f, mm.width() * fx, mm.height() * f); };
    const QDateTime momento = r.momentoImpressao.isValid() ? r.momentoImpressao : QDateTime::currentDateTime();
    const QPageLayout pl = d->pageLayout();
    const QRectF folha = pl.fullRect(QPageLayout::Millimeter);
    const QRectF area = pl.paintRect(QPageLayout::Millimeter);
    // The background is placed in the printable area's coordinates, starting at minus the margins:
    // 10 mm margins on A4 give (−10, −10, 210, 297).
    const QRectF fundoMm(-area.left(), -area.top(), folha.width(), folha.height());
    // The total for the page fields comes from the pages that were laid out.
    const int total = int(m.paginas.size());

    PintorLinhas linhas(p, d);
    QFont fonteAtual;
    bool temFonte = false;
    // The font is set only when it changes, since statement lines mostly share one font.
    auto usaFonte = [&](const QFont& fonte) {
        if (!temFonte || !(fonte == fonteAtual)) {
            p.setFont(fonte);
            fonteAtual = fonte;
            temFonte = true;
        }
    };

    for (int i = 0; i < int(m.paginas.size()); ++i) {
        // Pages after the first need newPage; if it fails, painting ends and false is returned.
        if (i > 0 && !d->newPage()) {
            p.end();
            return false;
        }
        if (!r.fundo.isNull())
            p.drawImage(px(fundoMm), r.fundo);
        for (const ItemPagina& it : m.paginas[size_t(i)].itens) {
            switch (it.tipo) {
            case ItemPagina::Tipo::LinhaTexto:
                usaFonte(it.fonte);
                p.setPen(it.cor);
                // The baseline is taken from layout, so text lines land where the layout measured
                // them.
                linhas.desenha(it.fonte, QPointF(it.caixa.left() * fx, it.linhaBase * f), it.texto);
                break;
            case ItemPagina::Tipo::Texto: {
                usaFonte(it.fonte);
                p.setPen(it.cor);
                const QString s = it.campo == Campo::Nenhum ? it.texto
                                                            : it.texto + valorCampo(it.campo, r, i + 1, total, momento);
                p.drawText(px(it.caixa), it.flags, s);
                break;
            }
            case ItemPagina::Tipo::Linha: {
                QPen pen(it.cor);
                pen.setWidthF(it.espessura * f);
                p.setPen(pen);
                const QRectF c = px(it.caixa);
                if (it.caixa.width() == 0)
                    p.drawLine(QPointF(c.left(), c.top()), QPointF(c.left(), c.bottom()));
                else
                    p.drawLine(QPointF(c.left(), c.top()), QPointF(c.right(), c.top()));
                break;
            }
            case ItemPagina::Tipo::Retangulo: {
                if (it.espessura > 0) {
                    QPen pen(it.cor);
                    pen.setWidthF(it.espessura * f);
                    p.setPen(pen);
                } else {
                    p.setPen(Qt::NoPen);
                }
                p.setBrush(it.preenchimento.isValid() ? QBrush(it.preenchimento) : QBrush(Qt::NoBrush));
                p.drawRect(px(it.caixa));
                // The brush is reset so later shapes are not filled with it.
                p.setBrush(Qt::NoBrush);
                break;
            }
            case ItemPagina::Tipo::Imagem:
                if (it.imagem && !it.imagem->isNull())
                    p.drawImage(px(it.caixa), *it.imagem);
                break;
            }
        }
    }
    // The result of ending the painter is the result of the whole painting.
    return p.end();
}

int RenderizadorRelatorio::renderiza(const Relatorio& r, QPagedPaintDevice* d)
{
    // Lays out and then paints on the same device; returns −1 on failure, and otherwise the page
    // count.
    const Montagem m = monta(r, d);
    if (!pinta(r, m, d))
        return -1;
    return int(m.paginas.size());
}

} // namespace quintara
