/*
 * Writes a PDF file in a single pass onto a QIODevice. The catalogue, page tree, shared resources
 * and information dictionary are given object numbers up front, so pages can refer to them before
 * they exist. Each page's drawing operators build up in m_conteudo between iniciaPagina and
 * terminaPagina, which compresses them into a content stream. Fonts are gathered as text is drawn,
 * with the glyphs each one used. finaliza embeds them, writes the shared objects, and closes the
 * file with the cross-reference table built from each object's recorded byte offset. Images are
 * written the first time they appear and reused by cache key.
 */
#include "EscritorPdf.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <zlib.h>

namespace quintara {

namespace {

// Page content is compressed at zlib's fastest level: statements are plain text, which that level already shrinks
// to a fifth, and the default level costs three times the time for a few per cent more.
constexpr int kNivelCompressao = 1;
// Marks a character-to-glyph slot that has not been looked up yet. A stored 0 means it was looked
// up and the font has no glyph for it.
constexpr quint32 kDesconhecido = 0xFFFFFFFFu;

// A number as PDF writes it: up to three decimals, no exponent, no trailing zeros.
void numero(QByteArray& out, double v)
{
    if (!std::isfinite(v))
        v = 0;
    // Rounds to thousandths first and then builds the digits from the right. For example, -2.5
    // gives m = -2500, fraction 500 trimmed to ".5", and the output "-2.5". A value such as
    // -0.0004 rounds to 0 and is written without a sign.
    long long m = std::llround(v * 1000.0);
    char buf[40];
    char* p = buf + sizeof buf;
    int fracao = int((m < 0 ? -m : m) % 1000);
    if (fracao != 0) {
        int casas = 3;
        while (fracao % 10 == 0) {
            fracao /= 10;
            --casas;
        }
        for (int k = 0; k < casas; ++k) {
            *--p = char('0' + fracao % 10);
            fracao /= 10;
        }
        *--p = '.';
    }
    long long inteiro = (m < 0 ? -m : m) / 1000;
    do {
        *--p = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro > 0);
    if (m < 0)
        *--p = '-';
    out.append(p, qsizetype(buf + sizeof buf - p));
}

QByteArray num(double v)
{
    QByteArray b;
    numero(b, v);
    return b;
}

// A text string of the document information: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray textoPdf(const QString& s)
{
    QByteArray b("<FEFF");
    for (QChar c : s)
        b += QByteArray::number(c.unicode() + 0x10000, 16).right(4).toUpper();
    b += '>';
    return b;
}


// A PostScript name made of the font's family and style, without the characters names cannot hold.
QByteArray nomePostScript(const QRawFont& f)
{
    QByteArray out;
    for (QChar c : f.familyName() + QLatin1Char('-') + f.styleName()) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-')
            out.append(char(u));
    }
    // A name with no usable characters falls back to a fixed one, so the font always gets a name.
    return out.isEmpty() ? QByteArray("Fonte") : out;
}

// Sums the table as big-endian 32-bit words, with the last word padded with zero bytes, as the
// font table directory expects.
quint32 somaTabela(const QByteArray& t)
{
    quint32 soma = 0;
    const int n = int(t.size());
    for (int i = 0; i < n; i += 4) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | (i + k < n ? quint8(t[i + k]) : 0);
        soma += v;
    }
    return soma;
}

// The font file again, from the tables the font engine hands out: the outlines, their metrics and hinting.
QByteArray arquivoFonte(const QRawFont& f, bool* cff)
{
    static const char* const etiquetas[] = {"CFF ", "OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                            "hmtx", "loca", "maxp", "name", "post", "prep"};
    std::map<QByteArray, QByteArray> tabelas;
    for (const char* e : etiquetas) {
        const QByteArray t = f.fontTable(e);
        if (!t.isEmpty())
            tabelas[QByteArray(e)] = t;
    }
    *cff = tabelas.count("CFF ") && !tabelas.count("glyf");
    if (!tabelas.count("head") || (!tabelas.count("glyf") && !*cff))
        return {};
    const quint16 n = quint16(tabelas.size());
    quint16 potencia = 1, expoente = 0;
    // Finds the largest power of two not above the table count. For example, 10 tables give
    // potencia 8, expoente 3, a search range of 128 and a range shift of 32.
    while (potencia * 2 <= n) {
        potencia *= 2;
        ++expoente;
    }
    QByteArray out;
    auto u16 = [&](quint16 v) {
        out.append(char(v >> 8));
        out.append(char(v & 0xFF));
    };
    auto u32 = [&](quint32 v) {
        u16(quint16(v >> 16));
        u16(quint16(v & 0xFFFF));
    };
    // The first four bytes of the file differ for CFF outlines and for glyf outlines.
    u32(*cff ? 0x4F54544Fu : 0x00010000u);
    u16(n);
    u16(quint16(potencia * 16));
    u16(expoente);
    u16(quint16(n * 16 - potencia * 16));
    // The table data starts after the 12-byte header and one 16-byte directory entry per table.
    // Each offset is rounded up to 4 bytes, matching the padding added below.
    quint32 deslocamento = 12 + 16u * n;
    // std::map hands the tables out in ascending byte order of their tags, which is the order the
    // directory lists them in.
    for (const auto& [etiqueta, dados] : tabelas) {
        out.append(etiqueta);
        u32(somaTabela(dados));
        u32(deslocamento);
        u32(quint32(dados.size()));
        deslocamento += (quint32(dados.size()) + 3) & ~3u;
    }
    for (const auto& [etiqueta, dados] : tabelas) {
        out.append(dados);
        while (out.size() % 4)
            out.append('\0');
    }
    return out;
}

} // namespace

struct EscritorPdf::Fonte {
    QRawFont bruta;
    QRawFont emMil; // the same font at 1000 units per size: advances in the units PDF widths are given in
    QByteArray nome;
    int objeto = 0;
    // Indexed by UTF-16 code unit. It covers every unit, so lookups never need a bounds check.
    std::vector<quint32> glifos = std::vector<quint32>(0x10000, kDesconhecido);
    // Advances by glyph index, where -1 means not measured yet. The vector grows on demand in
    // avanco.
    std::vector<float> avancos;
    // Glyphs used, by index, with the characters they stand for (for the widths and the character map).
    std::vector<char> usado;
    std::vector<QString> caracteres;

    // Marks a glyph used; its characters are those first seen with it.
    void usa(quint32 g, QChar c)
    {
        if (g >= usado.size()) {
            usado.resize(g + 1, 0);
            caracteres.resize(g + 1);
        }
        if (!usado[g]) {
            usado[g] = 1;
            if (!c.isNull())
                caracteres[g] = QString(c);
        } else if (caracteres[g].isEmpty() && !c.isNull()) {
            caracteres[g] = QString(c);
        }
    }
    bool usou(quint32 g) const { return g < usado.size() && usado[g]; }
    double avancoBranco = 0;
    quint32 glifoBranco = 0;
};

EscritorPdf::EscritorPdf(QIODevice* saida)
    : m_saida(saida)
    , m_compressor(std::make_unique<Compressor>())
{
    // Object 0 is the list's free entry. Objects 1 to 4 are reserved before anything else is
    // written.
    m_deslocamentos.push_back(0);
    m_catalogo = novoObjeto();
    m_arvore = novoObjeto();
    m_recursos = novoObjeto();
    m_info = novoObjeto();
    // The second line's bytes above 127 mark the file as binary.
    escreve("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

EscritorPdf::~EscritorPdf() = default;

void EscritorPdf::defineInformacoes(const QString& titulo, const QString& autor, const QString& assunto,
                                    const QString& criador)
{
    m_titulo = titulo;
    m_autor = autor;
    m_assunto = assunto;
    m_criador = criador;
}

int EscritorPdf::novoObjeto()
{
    m_deslocamentos.push_back(-1);
    return int(m_deslocamentos.size()) - 1;
}

void EscritorPdf::escreve(const QByteArray& b)
{
    // After the first failed write, nothing more is written. finaliza then reports the failure
    // through m_ok.
    if (!m_ok)
        return;
    // A disk that fills up takes part of a write without an error; the next write then says why it failed.
    for (qint64 escrito = 0; escrito < b.size();) {
        const qint64 n = m_saida->write(b.constData() + escrito, b.size() - escrito);
        if (n <= 0) {
            m_ok = false;
            break;
        }
        escrito += n;
    }
    // The position moves on by the full size even when a write fails. Offsets no longer matter by
    // then, because the file is already reported as failed.
    m_posicao += b.size();
}

void EscritorPdf::iniciaObjeto(int objeto)
{
    // The byte offset recorded here becomes this object's entry in the cross-reference table.
    m_deslocamentos[size_t(objeto)] = m_posicao;
    escreve(QByteArray::number(objeto) + " 0 obj\n");
}

// One deflate stream kept for the whole file and its output buffer reused: setting up zlib for every page (its
// tables cleared, its buffers taken and given back to the system) cost more than compressing the page.
struct EscritorPdf::Compressor {
    z_stream z{};
    bool pronto = false;
    QByteArray saida;

    Compressor() { pronto = deflateInit(&z, kNivelCompressao) == Z_OK; }
    ~Compressor()
    {
        if (pronto)
            deflateEnd(&z);
    }

    const QByteArray& comprime(const QByteArray& dados)
    {
        // The reset also zeroes total_out, so tamanho is the size of this stream alone.
        deflateReset(&z);
        // The buffer is grown to zlib's worst-case bound, so a single Z_FINISH call always
        // compresses the whole input.
        const uLong limite = deflateBound(&z, uLong(dados.size()));
        if (saida.size() < qsizetype(limite))
            saida.resize(qsizetype(limite));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
        z.avail_in = uInt(dados.size());
        z.next_out = reinterpret_cast<Bytef*>(saida.data());
        z.avail_out = uInt(saida.size());
        deflate(&z, Z_FINISH);
        tamanho = qsizetype(z.total_out);
        return saida;
    }
    qsizetype tamanho = 0;
};

void EscritorPdf::escreveFluxo(int objeto, const QByteArray& dicionario, const QByteArray& dados, bool compr)
{
    // If zlib could not be set up, streams are stored uncompressed and carry no filter.
    if (compr && !m_compressor->pronto)
        compr = false;
    QByteArray corpo;
    if (compr) {
        const QByteArray& c = m_compressor->comprime(dados);
        // Points into the compressor's buffer without copying. It is only valid until the next
        // comprime, and it is written out before that can happen.
        corpo = QByteArray::fromRawData(c.constData(), m_compressor->tamanho);
    } else {
        corpo = dados;
    }
    iniciaObjeto(objeto);
    escreve("<<" + dicionario + (compr ? " /Filter /FlateDecode" : "") + " /Length " +
            QByteArray::number(corpo.size()) + ">>\nstream\n");
    escreve(corpo);
    escreve("\nendstream\nendobj\n");
}

EscritorPdf::Fonte& EscritorPdf::fonteDe(const QRawFont& f)
{
    // Lines in a row mostly share their font.
    if (m_fonteUltima && m_brutaUltima == f)
        return *m_fonteUltima;
    m_brutaUltima = f;
    // Faces are matched by family, style name, weight and style, not by size. The same face drawn
    // at several sizes shares one PDF font.
    for (auto& x : m_fontes)
        if (x->bruta.familyName() == f.familyName() && x->bruta.styleName() == f.styleName()
            && x->bruta.weight() == f.weight() && x->bruta.style() == f.style())
            return *(m_fonteUltima = x.get());
    auto nova = std::make_unique<Fonte>();
    nova->bruta = f;
    nova->emMil = f;
    nova->emMil.setPixelSize(1000);
    nova->nome = "F" + QByteArray::number(int(m_fontes.size()) + 1);
    // The font object number is reserved now, so pages can name it. Its body is written only in
    // finaliza.
    nova->objeto = novoObjeto();
    nova->glifoBranco = glifo(*nova, QLatin1Char(' '));
    // A font with no space glyph gets a zero blank advance.
    nova->avancoBranco = nova->glifoBranco != 0 ? avanco(*nova, nova->glifoBranco) : 0;
    m_fontes.push_back(std::move(nova));
    return *(m_fonteUltima = m_fontes.back().get());
}

quint32 EscritorPdf::glifo(Fonte& f, QChar c)
{
    quint32& g = f.glifos[c.unicode()];
    if (g == kDesconhecido) {
        // Surrogates, and characters that map to anything other than exactly one glyph, are
        // recorded as glyph 0, meaning no glyph.
        const QList<quint32> l = c.isSurrogate() ? QList<quint32>{} : f.bruta.glyphIndexesForString(QString(c));
        g = l.size() == 1 ? l.front() : 0;
    }
    return g;
}

double EscritorPdf::avanco(Fonte& f, quint32 g)
{
    if (g >= f.avancos.size())
        f.avancos.resize(g + 1, -1.0f);
    float& a = f.avancos[g];
    if (a < 0) {
        QPointF p;
        // Measured on the 1000-pixel copy with design metrics, so the advance is already in
        // thousandths of the font size.
        f.emMil.advancesForGlyphIndexes(&g, &p, 1, QRawFont::UseDesignMetrics);
        a = float(p.x());
    }
    return a;
}

bool EscritorPdf::cobre(const QRawFont& fonte, const QString& texto)
{
    Fonte& f = fonteDe(fonte);
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        // Uses the same rules as texto: control characters, the soft hyphen, combining diacritical
        // marks (U+0300–U+036F), surrogates and characters without a glyph all make the text
        // unwritable with this font.
        if (u < 0x20 || u == 0xad || (u >= 0x0300 && u < 0x0370) || c.isSurrogate() || glifo(f, c) == 0)
            return false;
    }
    return true;
}

double EscritorPdf::largura(const QRawFont& fonte, double pontos, const QString& texto)
{
    Fonte& f = fonteDe(fonte);
    double soma = 0;
    for (QChar c : texto)
        soma += avanco(f, glifo(f, c));
    // For example, an advance total of 600 at 10 points gives 6 points.
    return soma * pontos / 1000.0;
}

void EscritorPdf::iniciaPagina(const QSizeF& pontos)
{
    m_pagina = pontos;
    m_conteudo.resize(0);
    // Line cap 2 (projecting square ends) applies to every line on the page.
    m_conteudo += "2 J\n";
    m_emTexto = false;
    // Text state does not carry from one page to the next, so the first text on a new page always
    // sets its font and colour again.
    m_fonteAtual = nullptr;
    m_temCorTexto = false;
}

namespace {
// A colour's three components followed by its operator (RG for lines, rg for fills and text).
void cor(QByteArray& out, const QColor& c, const char* operador)
{
    numero(out, c.redF());
    out += ' ';
    numero(out, c.greenF());
    out += ' ';
    numero(out, c.blueF());
    out += operador;
}
} // namespace

void EscritorPdf::corTraco(const QColor& c) { cor(m_conteudo, c, " RG\n"); }

void EscritorPdf::corPreenchimento(const QColor& c) { cor(m_conteudo, c, " rg\n"); }

void EscritorPdf::abreTexto(Fonte& f, double pontos, const QColor& cor)
{
    if (!m_emTexto) {
        m_conteudo += "BT\n";
        m_emTexto = true;
        m_fonteAtual = nullptr;
        m_temCorTexto = false;
    }
    // Tf is emitted only when the font or the size changes. BT clears m_fonteAtual, so the first
    // text after BT always sets the font.
    if (m_fonteAtual != &f || m_tamanhoAtual != pontos) {
        m_conteudo += '/' + f.nome + ' ';
        numero(m_conteudo, pontos);
        m_conteudo += " Tf\n";
        m_fonteAtual = &f;
        m_tamanhoAtual = pontos;
    }
    // The text colour is the fill colour. It is set again only when it differs, or when something
    // else may have changed it.
    if (!m_temCorTexto || m_corTexto != cor.rgba()) {
        corPreenchimento(cor);
        m_corTexto = cor.rgba();
        m_temCorTexto = true;
    }
}

void EscritorPdf::fechaTexto()
{
    if (m_emTexto) {
        m_conteudo += "ET\n";
        m_emTexto = false;
    }
}

namespace {
// A glyph index as two bytes of a literal string; the bytes PDF reads specially are escaped. `p` has room for four.
inline char* byteLiteral(char* p, char b)
{
    // Each byte takes at most two characters, so a glyph's two bytes take at most four.
    switch (b) {
    case '(': *p++ = '\\'; *p++ = '('; break;
    case ')': *p++ = '\\'; *p++ = ')'; break;
    case '\\': *p++ = '\\'; *p++ = '\\'; break;
    case '\r': *p++ = '\\'; *p++ = 'r'; break;
    case '\n': *p++ = '\\'; *p++ = 'n'; break;
    default: *p++ = b;
    }
    return p;
}
inline char* glifoLiteral(char* p, quint32 g)
{
    p = byteLiteral(p, char((g >> 8) & 0xFF));
    return byteLiteral(p, char(g & 0xFF));
}
inline void glifoLiteral(QByteArray& out, quint32 g)
{
    char b[4];
    out.append(b, glifoLiteral(b, g) - b);
}
} // namespace

bool EscritorPdf::texto(const QRawFont& fonte, double pontos, const QPointF& origem, const QString& texto,
                        const QColor& cor)
{
    Fonte& f = fonteDe(fonte);
    // Written as it is read; a character the font cannot show takes back what was written.
    const qsizetype antes = m_conteudo.size();
    const bool estavaEmTexto = m_emTexto;
    Fonte* const fonteAntes = m_fonteAtual;
    const double tamanhoAntes = m_tamanhoAtual;
    const bool tinhaCor = m_temCorTexto;
    const QRgb corAntes = m_corTexto;
    auto desfaz = [&] {
        m_conteudo.resize(antes);
        m_emTexto = estavaEmTexto;
        m_fonteAtual = fonteAntes;
        m_tamanhoAtual = tamanhoAntes;
        m_temCorTexto = tinhaCor;
        m_corTexto = corAntes;
        return false;
    };
    // Leading blanks move the start; runs of blanks inside become displacements rather than glyphs.
    qsizetype inicio = 0;
    while (inicio < texto.size() && texto.at(inicio) == QLatin1Char(' '))
        ++inicio;
    // Text made only of blanks draws nothing and still counts as written.
    if (inicio == texto.size())
        return true;
    abreTexto(f, pontos, cor);
    m_conteudo += "1 0 0 1 ";
    // Leading blanks shift the start by their count times the space advance. For example, 2 blanks
    // at 10 points with an advance of 600 move the start 12 points right.
    numero(m_conteudo, origem.x() + inicio * f.avancoBranco * pontos / 1000.0);
    m_conteudo += ' ';
    // PDF measures y from the bottom of the page, so the caller's top-down y is flipped against
    // the page height.
    numero(m_conteudo, m_pagina.height() - origem.y());
    m_conteudo += " Tm\n[(";
    // The glyphs of a run of text go through a buffer of their own, appended once.
    char buf[1024];
    char* p = buf;
    auto descarrega = [&] {
        m_conteudo.append(buf, p - buf);
        p = buf;
    };
    qsizetype i = inicio;
    const qsizetype n = texto.size();
    while (i < n) {
        const QChar c = texto.at(i);
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0xad || (u >= 0x0300 && u < 0x0370) || c.isSurrogate())
            return desfaz();
        if (c == QLatin1Char(' ')) {
            qsizetype k = i;
            while (k < n && texto.at(k) == QLatin1Char(' '))
                ++k;
            // Trailing blanks are dropped.
            if (k == n)
                break;
            // In TJ, a negative number moves the next glyph to the right, in thousandths of the
            // size. For example, 3 blanks with an advance of 600 become ")-1800(". A single blank
            // is written as a glyph, and fails if the font has no space glyph.
            if (k - i >= 2) {
                descarrega();
                m_conteudo += ")-";
                numero(m_conteudo, double(k - i) * f.avancoBranco);
                m_conteudo += '(';
                i = k;
                continue;
            }
        }
        const quint32 g = glifo(f, c);
        if (g == 0)
            return desfaz();
        // Flushes while at least 8 bytes of room remain, which is enough for the worst-case glyph.
        if (p - buf > qsizetype(sizeof buf) - 8)
            descarrega();
        // With Identity-H encoding, the two bytes are the glyph index itself.
        p = glifoLiteral(p, g);
        if (!f.usou(g))
            f.usa(g, c);
        ++i;
    }
    descarrega();
    m_conteudo += ")]TJ\n";
    return true;
}

void EscritorPdf::glifos(const QRawFont& fonte, double pontos, const QPointF& origem, const QList<quint32>& indices,
                         const QList<QPointF>& posicoes, const QString& texto, const QColor& cor)
{
    Fonte& f = fonteDe(fonte);
    // Characters of the text this font has give its glyphs their characters for the character map.
    for (QChar c : texto)
        if (const quint32 g = glifo(f, c); g != 0 && !f.usou(g))
            f.usa(g, c);
    abreTexto(f, pontos, cor);
    // Pairs indices and positions up to the shorter list. Each glyph gets its own text matrix,
    // offset from origin, with y flipped.
    for (qsizetype k = 0; k < indices.size() && k < posicoes.size(); ++k) {
        const quint32 g = indices.at(k);
        // Glyphs reached only through shaping still appear in the widths, even without a character
        // mapping.
        f.usa(g, QChar());
        m_conteudo += "1 0 0 1 ";
        numero(m_conteudo, origem.x() + posicoes.at(k).x());
        m_conteudo += ' ';
        numero(m_conteudo, m_pagina.height() - origem.y() - posicoes.at(k).y());
        m_conteudo += " Tm\n(";
        glifoLiteral(m_conteudo, g);
        m_conteudo += ")Tj\n";
    }
}

void EscritorPdf::linha(const QPointF& de, const QPointF& ate, double espessura, const QColor& cor)
{
    fechaTexto();
    corTraco(cor);
    numero(m_conteudo, espessura);
    m_conteudo += " w\n";
    numero(m_conteudo, de.x());
    m_conteudo += ' ';
    numero(m_conteudo, m_pagina.height() - de.y());
    m_conteudo += " m ";
    numero(m_conteudo, ate.x());
    m_conteudo += ' ';
    numero(m_conteudo, m_pagina.height() - ate.y());
    m_conteudo += " l S\n";
}

void EscritorPdf::retangulo(const QRectF& c, double espessura, const QColor& cor, const QColor& preenchimento)
{
    const bool traco = espessura > 0, fundo = preenchimento.isValid();
    if (!traco && !fundo)
        return;
    fechaTexto();
    if (traco) {
        corTraco(cor);
        numero(m_conteudo, espessura);
        m_conteudo += " w\n";
    }
    if (fundo)
        corPreenchimento(preenchimento);
    numero(m_conteudo, c.left());
    m_conteudo += ' ';
    numero(m_conteudo, m_pagina.height() - c.bottom());
    m_conteudo += ' ';
    numero(m_conteudo, c.width());
    m_conteudo += ' ';
    numero(m_conteudo, c.height());
    // B fills and strokes, S only strokes, and f only fills.
    m_conteudo += traco && fundo ? " re B\n" : traco ? " re S\n" : " re f\n";
    // A fill colour set here also becomes the text colour, so the next text must set its own
    // colour again.
    m_temCorTexto = false;
}

void EscritorPdf::imagem(const QRectF& caixa, const QImage& imagem)
{
    if (imagem.isNull())
        return;
    fechaTexto();
    // The same image drawn again, on any page, reuses the object written the first time.
    auto it = m_imagens.find(imagem.cacheKey());
    if (it == m_imagens.end()) {
        ImagemPdf im;
        im.objeto = novoObjeto();
        im.nome = "Im" + QByteArray::number(int(m_imagens.size()) + 1);
        const QImage rgb = imagem.convertToFormat(QImage::Format_RGB888);
        QByteArray dados;
        dados.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
        for (int y = 0; y < rgb.height(); ++y)
            dados.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
        QByteArray mascara;
        // Transparency goes into a separate grey soft mask, which the colour image refers to.
        if (imagem.hasAlphaChannel()) {
            const int objMascara = novoObjeto();
            const QImage a = imagem.convertToFormat(QImage::Format_ARGB32);
            QByteArray alfa;
            alfa.reserve(qsizetype(a.width()) * a.height());
            for (int y = 0; y < a.height(); ++y) {
                const QRgb* l = reinterpret_cast<const QRgb*>(a.constScanLine(y));
                for (int x = 0; x < a.width(); ++x)
                    alfa.append(char(qAlpha(l[x])));
            }
            escreveFluxo(objMascara,
                         " /Type /XObject /Subtype /Image /Width " + QByteArray::number(a.width()) + " /Height " +
                             QByteArray::number(a.height()) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                         alfa, true);
            mascara = " /SMask " + QByteArray::number(objMascara) + " 0 R";
        }
        escreveFluxo(im.objeto,
                     " /Type /XObject /Subtype /Image /Width " + QByteArray::number(rgb.width()) + " /Height " +
                         QByteArray::number(rgb.height()) + " /ColorSpace /DeviceRGB /BitsPerComponent 8" + mascara,
                     dados, true);
        it = m_imagens.insert(imagem.cacheKey(), im);
    }
    // The matrix stretches the image's unit square over the box. q and Q keep that matrix from
    // affecting anything drawn afterwards.
    m_conteudo += "q ";
    numero(m_conteudo, caixa.width());
    m_conteudo += " 0 0 ";
    numero(m_conteudo, caixa.height());
    m_conteudo += ' ';
    numero(m_conteudo, caixa.left());
    m_conteudo += ' ';
    numero(m_conteudo, m_pagina.height() - caixa.bottom());
    m_conteudo += " cm /" + it->nome + " Do Q\n";
}

void EscritorPdf::terminaPagina()
{
    fechaTexto();
    // Both numbers are reserved here, so page objects are numbered in the order the pages are
    // finished.
    const int conteudo = novoObjeto();
    const int pagina = novoObjeto();
    escreveFluxo(conteudo, QByteArray(), m_conteudo, true);
    iniciaObjeto(pagina);
    // Every page refers to the one shared resources object, which finaliza fills in once all fonts
    // and images are known.
    escreve("<< /Type /Page /Parent " + QByteArray::number(m_arvore) + " 0 R /MediaBox [0 0 " +
            num(m_pagina.width()) + ' ' + num(m_pagina.height()) + "] /Resources " +
            QByteArray::number(m_recursos) + " 0 R /Contents " + QByteArray::number(conteudo) + " 0 R >>\nendobj\n");
    m_paginas.push_back(pagina);
    m_conteudo.resize(0); // keeps its room for the next page
}

void EscritorPdf::escreveFonte(Fonte& f)
{
    bool cff = false;
    const QByteArray arquivo = arquivoFonte(f.bruta, &cff);
    const QByteArray nome = nomePostScript(f.bruta);
    const int descendente = novoObjeto(), descritor = novoObjeto(), mapa = novoObjeto();
    int dadosFonte = 0;
    if (!arquivo.isEmpty()) {
        dadosFonte = novoObjeto();
        // TrueType data carries its uncompressed length in Length1. CFF-based data is marked with
        // the OpenType subtype.
        escreveFluxo(dadosFonte,
                     cff ? QByteArray(" /Subtype /OpenType") : " /Length1 " + QByteArray::number(arquivo.size()),
                     arquivo, true);
    }
    // The font's box and vertical measures, from its header, in thousandths of the size.
    const QByteArray head = f.bruta.fontTable("head");
    double caixa[4] = {0, -250, 1000, 1000};
    // Reads units per em at byte 18 and the four box values from byte 36 of the head table, then
    // scales them to thousandths. A short or missing table leaves the default box.
    if (head.size() >= 54) {
        const double unidades = qFromBigEndian<quint16>(head.constData() + 18);
        for (int k = 0; k < 4; ++k)
            caixa[k] = qFromBigEndian<qint16>(head.constData() + 36 + 2 * k) * 1000.0 / qMax(1.0, unidades);
    }
    // Bit 1 (fixed pitch) is set when the post table marks the font as monospaced. Bit 4
    // (symbolic) is always set.
    const bool fixa = f.bruta.fontTable("post").size() >= 16
                      && qFromBigEndian<quint32>(f.bruta.fontTable("post").constData() + 12) != 0;
    QByteArray d = "<< /Type /FontDescriptor /FontName /" + nome + " /Flags " + QByteArray::number(fixa ? 5 : 4) +
                   " /FontBBox [" + num(caixa[0]) + ' ' + num(caixa[1]) + ' ' + num(caixa[2]) + ' ' + num(caixa[3]) +
                   "] /ItalicAngle " + (f.bruta.style() == QFont::StyleNormal ? "0" : "-12") + " /Ascent " +
                   num(f.emMil.ascent()) + " /Descent " + num(-f.emMil.descent()) + " /CapHeight " +
                   num(f.emMil.capHeight()) + " /StemV " + (f.bruta.weight() >= QFont::Bold ? "120" : "80");
    if (dadosFonte)
        d += (cff ? " /FontFile3 " : " /FontFile2 ") + QByteArray::number(dadosFonte) + " 0 R";
    d += " >>\nendobj\n";
    iniciaObjeto(descritor);
    escreve(d);

    // Lists a width only for glyphs actually used, each as "index [width]". Any other glyph falls
    // back to the default width of 1000.
    QByteArray larguras = "[";
    for (quint32 g = 0; g < f.usado.size(); ++g) {
        if (!f.usado[g])
            continue;
        larguras += QByteArray::number(g) + " [";
        numero(larguras, avanco(f, g));
        larguras += "] ";
    }
    larguras += ']';
    iniciaObjeto(descendente);
    escreve("<< /Type /Font /Subtype /" + QByteArray(cff ? "CIDFontType0" : "CIDFontType2") + " /BaseFont /" + nome +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
            QByteArray::number(descritor) + " 0 R /DW 1000 /W " + larguras +
            (cff ? "" : " /CIDToGIDMap /Identity") + " >>\nendobj\n");

    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, QString>> com;
    for (quint32 g = 0; g < f.usado.size(); ++g)
        if (f.usado[g] && !f.caracteres[g].isEmpty())
            com.emplace_back(g, f.caracteres[g]);
    // Writes the character map in blocks of at most 100 entries, the most one bfchar block may
    // hold.
    for (size_t i = 0; i < com.size(); i += 100) {
        const size_t fim = std::min(com.size(), i + 100);
        cmap += QByteArray::number(int(fim - i)) + " beginbfchar\n";
        for (size_t k = i; k < fim; ++k) {
            cmap += '<' + QByteArray::number(com[k].first + 0x10000, 16).right(4) + "> <";
            for (QChar c : com[k].second)
                cmap += QByteArray::number(c.unicode() + 0x10000, 16).right(4);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    escreveFluxo(mapa, QByteArray(), cmap, true);

    iniciaObjeto(f.objeto);
    escreve("<< /Type /Font /Subtype /Type0 /BaseFont /" + nome + " /Encoding /Identity-H /DescendantFonts [" +
            QByteArray::number(descendente) + " 0 R] /ToUnicode " + QByteArray::number(mapa) + " 0 R >>\nendobj\n");
}

bool EscritorPdf::finaliza()
{
    // Fonts are written last because only now is every glyph they must cover known.
    for (auto& f : m_fontes)
        escreveFonte(*f);

    QByteArray recursos = "<< /ProcSet [/PDF /Text /ImageC] /Font <<";
    for (const auto& f : m_fontes)
        recursos += " /" + f->nome + ' ' + QByteArray::number(f->objeto) + " 0 R";
    recursos += " >> /XObject <<";
    for (auto it = m_imagens.cbegin(); it != m_imagens.cend(); ++it)
        recursos += " /" + it->nome + ' ' + QByteArray::number(it->objeto) + " 0 R";
    recursos += " >> >>\nendobj\n";
    iniciaObjeto(m_recursos);
    escreve(recursos);

    QByteArray arvore = "<< /Type /Pages /Count " + QByteArray::number(int(m_paginas.size())) + " /Kids [";
    for (int p : m_paginas)
        arvore += QByteArray::number(p) + " 0 R ";
    arvore += "] >>\nendobj\n";
    iniciaObjeto(m_arvore);
    escreve(arvore);

    iniciaObjeto(m_catalogo);
    escreve("<< /Type /Catalog /Pages " + QByteArray::number(m_arvore) + " 0 R >>\nendobj\n");

    const QDateTime agora = QDateTime::currentDateTime();
    const int fuso = agora.offsetFromUtc() / 60;
    // The time-zone offset is written as sign, hours and minutes. For example, -180 minutes
    // becomes "-03'00'".
    const QByteArray data = "(D:" + agora.toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() +
                            (fuso >= 0 ? "+" : "-") + QByteArray::number(100 + qAbs(fuso) / 60).right(2) + '\'' +
                            QByteArray::number(100 + qAbs(fuso) % 60).right(2) + "')";
    QByteArray info = "<<";
    auto campo = [&](const char* chave, const QString& valor) {
        if (!valor.isEmpty())
            info += QByteArray(" /") + chave + ' ' + textoPdf(valor);
    };
    campo("Title", m_titulo);
    campo("Author", m_autor);
    campo("Subject", m_assunto);
    campo("Creator", m_criador);
    // The creator is also written as the producer.
    campo("Producer", m_criador);
    info += " /CreationDate " + data + " >>\nendobj\n";
    iniciaObjeto(m_info);
    escreve(info);

    const qint64 xref = m_posicao;
    // Every cross-reference line is exactly 20 bytes. Object numbers that were reserved but never
    // written are listed as free.
    QByteArray tabela = "xref\n0 " + QByteArray::number(int(m_deslocamentos.size())) + "\n0000000000 65535 f \n";
    for (size_t i = 1; i < m_deslocamentos.size(); ++i) {
        if (m_deslocamentos[i] < 0) {
            tabela += "0000000000 65535 f \n";
            continue;
        }
        // Adding 10^10 and keeping the last ten digits zero-pads the offset.
        tabela += QByteArray::number(m_deslocamentos[i] + 10000000000LL).right(10) + " 00000 n \n";
    }
    // The identifier is an MD5 hash of the date, the title and the file size, so two files with
    // different content or a different time get different identifiers.
    const QByteArray id =
        QCryptographicHash::hash(data + m_titulo.toUtf8() + QByteArray::number(m_posicao), QCryptographicHash::Md5)
            .toHex();
    tabela += "trailer\n<< /Size " + QByteArray::number(int(m_deslocamentos.size())) + " /Root " +
              QByteArray::number(m_catalogo) + " 0 R /Info " + QByteArray::number(m_info) + " 0 R /ID [<" + id +
              "> <" + id + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    escreve(tabela);
    return m_ok;
}

} // namespace quintara
