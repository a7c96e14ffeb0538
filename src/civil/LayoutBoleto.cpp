/*
 * Draws a bank slip (boleto) into the title band of a Relatorio, in millimetres. The payer's
 * receipt comes first, then a dotted cut line, then the clearing slip with the bar code at the
 * bottom. The Desenho helper writes framed caption-and-value fields, the bank header row and
 * vertical rules into the band. monta lays these out top to bottom with a running y and sets the
 * band height from it. imagemCodigoBarras renders the code as an interleaved 2 of 5 bitmap with
 * zint, and logoBanco looks up the bank's logo file by its zero-padded number.
 */
#include "LayoutBoleto.h"

#include "core/Formato.h"
#include "core/Texto.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <zint.h>

namespace quintara {

namespace {

// An invalid or null date prints as an empty string.
QString data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Cents become a long double amount before formatting: 123456 becomes 1234.56, printed with
// kMascaraReais.
QString valor(qint64 centavos)
{
    return FormatFloat(kMascaraReais, static_cast<long double>(centavos) / 100.0L);
}

// A postal code with exactly eight digits is regrouped: " 12345678 " gives "12345-678". Anything
// else is printed trimmed, as typed.
QString cepFormatado(const QString& cep)
{
    const QString d = SomenteDigitos(cep);
    return d.size() == 8 ? d.left(5) + QLatin1Char('-') + d.mid(5) : cep.trimmed();
}

// Joins the non-empty parts.
QString junta(const QStringList& partes, const QString& separador)
{
    // Blank parts are dropped and the rest are trimmed, so junta({"A", "", " B "}, "/") gives
    // "A/B" with no doubled separator.
    QStringList p;
    for (const QString& s : partes)
        if (!s.trimmed().isEmpty())
            p << s.trimmed();
    return p.join(separador);
}

// Draws into one band; the caller owns the band, which must outlive this helper.
class Desenho {
public:
    explicit Desenho(Banda& b) : m_b(b) {}

    // A framed field: a small caption at the top, the value below it.
    void campo(double x, double y, double w, double h, const QString& rotulo, const QString& nome,
               const QString& texto, Qt::Alignment al = Qt::AlignLeft, bool negrito = false)
    {
        // The frame has a 0.2 rule. The caption sits in the top 2.6 units, and the value box
        // starts at 2.8 and fills the rest of the height.
        m_b.retangulo(QRectF(x, y, w, h), QColor(), 0.2);
        m_b.texto(QString(), QRectF(x + 0.8, y + 0.3, w - 1.6, 2.6), rotulo, Fontes::arial(5.5));
        Elemento& e = m_b.texto(nome, QRectF(x + 0.8, y + 2.8, w - 1.6, h - 3.0), texto, Fontes::arial(8.5, negrito),
                                al | Qt::AlignTop);
        e.estica = false;
    }

    // The bank row: logo or name, the bank code with its digit, and the right-hand text.
    void cabecalho(double y, const DadosBoleto& d, const QString& direita, const QString& nomeDireita, bool grande)
    {
        // The logo takes a 38 by 9 box. Without a logo, the bank name is cut to 30 characters.
        if (!d.logo.isNull())
            m_b.imagem(QRectF(0, y, 38, 9), d.logo);
        else
            // A long name is printed smaller rather than cut at the bank code's rule.
            m_b.texto(QStringLiteral("NomeBanco"), QRectF(0, y + 2, 48, 7), d.nomeBanco.left(30),
                      Fontes::arial(9, true), Qt::AlignLeft | Qt::AlignBottom)
                .reduz = true;
        // The header occupies 10 units, with a rule at 9.5; callers advance y by 10 after calling
        // it.
        m_b.linha(y + 9.5, 0, -1, 0.5);
        // The two vertical rules at 49 and 69 frame the 20-wide box that holds the bank code.
        vertical(49, y + 1, 8.5, 0.5);
        vertical(69, y + 1, 8.5, 0.5);
        m_b.texto(QStringLiteral("BancoComDigito"), QRectF(49, y + 2, 20, 7.5), d.numeros.bancoComDigito,
                  Fontes::arial(14, true), Qt::AlignHCenter | Qt::AlignBottom);
        // `grande` selects an 11-point font (clearing slip) or a 9-point font (receipt) for the
        // right-hand text.
        m_b.texto(nomeDireita, QRectF(71, y + 3, 0, 6.5), direita, Fontes::arial(grande ? 11 : 9, true),
                  Qt::AlignRight | Qt::AlignBottom);
    }

    void vertical(double x, double y, double altura, double espessura)
    {
        // The line is created at height y with both ends at x. Its box is then reset to zero width
        // and the given height, so it spans vertically.
        Elemento& e = m_b.linha(y, x, x, espessura);
        e.caixa = QRectF(x, y, 0, altura);
    }

private:
    Banda& m_b;
};

} // namespace

QImage LayoutBoleto::imagemCodigoBarras(const QString& codigo44, QString* erro)
{
    // The deleter frees the zint symbol on every return path below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gerar o código de barras.");
        return {};
    }
    s->symbology = BARCODE_C25INTER;
    // No human-readable text under the bars; the height is 50 modules.
    s->show_hrt = 0;
    s->height = 50;
    s->scale = 0.5f;   // one pixel per module
    s->whitespace_width = 0;
    const QByteArray bytes = codigo44.toLatin1();
    int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    // A result below ZINT_ERROR, such as a warning, still goes on to buffering.
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer(s.get(), 0);
    // Either step failing, or a missing bitmap, gives a null image plus zint's own error text.
    if (rc >= ZINT_ERROR || !s->bitmap) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gerar o código de barras: %1").arg(QString::fromLatin1(s->errtxt));
        return {};
    }
    // zint's bitmap holds three bytes (red, green, blue) per pixel, row after row. It is copied
    // pixel by pixel into an RGB32 image.
    QImage img(s->bitmap_width, s->bitmap_height, QImage::Format_RGB32);
    const unsigned char* p = s->bitmap;
    for (int y = 0; y < s->bitmap_height; ++y)
        for (int x = 0; x < s->bitmap_width; ++x, p += 3)
            img.setPixel(x, y, qRgb(p[0], p[1], p[2]));
    return img;
}

QImage LayoutBoleto::logoBanco(const QString& pastaImagens, int banco)
{
    // Bank 7 gives "007.bmp" in the folder. A missing file gives a null image, and cabecalho then
    // prints the bank name instead.
    const QString arquivo =
        QDir(pastaImagens).filePath(QString::number(banco).rightJustified(3, QLatin1Char('0')) + QStringLiteral(".bmp"));
    return QFile::exists(arquivo) ? QImage(arquivo) : QImage();
}

Relatorio LayoutBoleto::monta(const DadosBoleto& d, const QImage& codigoBarras)
{
    Relatorio r;
    r.nome = QStringLiteral("Boleto Bancário");
    r.margens = QMarginsF(10, 10, 10, 10);
    Banda& b = r.titulo;
    Desenho p(b);
    const double W = 190;   // printable width
    const QString valorDoc = valor(d.centavos);
    // The CPF/CNPJ label is added only when the number is not blank.
    const QString sacado = junta({d.sacadoNome, d.sacadoCpfCnpj.trimmed().isEmpty()
                                                    ? QString()
                                                    : QStringLiteral("CPF/CNPJ: ") + d.sacadoCpfCnpj},
                                 QStringLiteral(" - "));
    const QString enderecoSacado = junta({d.sacadoEndereco, d.sacadoBairro}, QStringLiteral(" - "));
    // The postal code comes first, then "city/state", for example "12345-678 - City/ST".
    const QString cidadeSacado =
        junta({cepFormatado(d.sacadoCep), junta({d.sacadoCidade, d.sacadoEstado}, QStringLiteral("/"))},
              QStringLiteral(" - "));
    const QString enderecoCedente =
        junta({d.cedenteEndereco, d.cedenteBairro, cepFormatado(d.cedenteCep),
               junta({d.cedenteCidade, d.cedenteEstado}, QStringLiteral("/"))},
              QStringLiteral(" - "));

    // Payer's receipt.
    double y = 0;
    b.texto(QString(), QRectF(0, y, W, 4), QStringLiteral("Recibo do Pagador"), Fontes::arial(7, true),
            Qt::AlignRight | Qt::AlignTop);
    y += 4;
    p.cabecalho(y, d, d.numeros.linhaDigitavel, QStringLiteral("LinhaDigitavelRecibo"), false);
    // 10 matches the header height drawn by cabecalho.
    y += 10;
    const double h = 8;
    p.campo(0, y, 80, h, QStringLiteral("Beneficiário"), QStringLiteral("CedenteRecibo"), d.cedenteNome);
    p.campo(80, y, 45, h, QStringLiteral("Agência / Código do Beneficiário"), QString(), d.numeros.agenciaCodigoCedente);
    p.campo(125, y, 15, h, QStringLiteral("Espécie"), QString(), QStringLiteral("R$"));
    // The last column is W - 140 = 50 wide, the same as the clearing slip's right column.
    p.campo(140, y, W - 140, h, QStringLiteral("Nosso Número"), QString(), d.numeros.nossoNumeroImpresso,
            Qt::AlignRight);
    y += h;
    p.campo(0, y, 50, h, QStringLiteral("Número do Documento"), QString(), d.numeroDocumento);
    p.campo(50, y, 50, h, QStringLiteral("Data do Documento"), QString(), data(d.dataDocumento));
    p.campo(100, y, 40, h, QStringLiteral("Vencimento"), QString(), data(d.vencimento), Qt::AlignRight, true);
    p.campo(140, y, W - 140, h, QStringLiteral("(=) Valor do Documento"), QString(), valorDoc, Qt::AlignRight, true);
    y += h;
    // 15 units high, giving room for the name, street and city lines.
    p.campo(0, y, W, h + 7, QStringLiteral("Pagador"), QStringLiteral("SacadoRecibo"),
            junta({sacado, enderecoSacado, cidadeSacado}, QStringLiteral("\n")));
    y += h + 7;
    b.texto(QString(), QRectF(120, y + 0.5, W - 120, 4), QStringLiteral("Autenticação Mecânica"), Fontes::arial(6),
            Qt::AlignRight | Qt::AlignTop);
    // 19 units leave blank space after the authentication caption. The cut caption and the dashes
    // are placed just above the new y.
    y += 19;
    b.texto(QString(), QRectF(0, y - 3.5, W, 3), QStringLiteral("Corte na linha pontilhada"), Fontes::arial(5.5),
            Qt::AlignRight | Qt::AlignTop);
    // The dashes are repeated 170 times inside a box W wide.
    b.texto(QString(), QRectF(0, y - 1.5, W, 3), QString(QStringLiteral("- ")).repeated(170), Fontes::arial(6),
            Qt::AlignLeft | Qt::AlignTop);
    y += 6;

    // Clearing slip.
    p.cabecalho(y, d, d.numeros.linhaDigitavel, QStringLiteral("LinhaDigitavel"), true);
    y += 10;
    // The clearing slip's right column starts at 140 and is 50 wide.
    const double dir = 140, wd = W - dir;
    p.campo(0, y, dir, h, QStringLiteral("Local de Pagamento"), QStringLiteral("LocalPagamento"), d.localPagamento);
    p.campo(dir, y, wd, h, QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), data(d.vencimento),
            Qt::AlignRight, true);
    y += h;
    // 11 units high, so the payee's name and address fit on two lines.
    p.campo(0, y, dir, h + 3, QStringLiteral("Beneficiário"), QStringLiteral("Cedente"),
            junta({d.cedenteNome, enderecoCedente}, QStringLiteral("\n")));
    p.campo(dir, y, wd, h + 3, QStringLiteral("Agência / Código do Beneficiário"), QStringLiteral("AgenciaCodigo"),
            d.numeros.agenciaCodigoCedente, Qt::AlignRight);
    y += h + 3;
    p.campo(0, y, 28, h, QStringLiteral("Data do Documento"), QStringLiteral("DataDocumento"), data(d.dataDocumento));
    p.campo(28, y, 40, h, QStringLiteral("Nº do Documento"), QStringLiteral("NumeroDocumento"), d.numeroDocumento);
    p.campo(68, y, 20, h, QStringLiteral("Espécie Doc."), QString(), d.especieDocumento);
    p.campo(88, y, 14, h, QStringLiteral("Aceite"), QString(), d.aceite);
    p.campo(102, y, 38, h, QStringLiteral("Data do Processamento"), QStringLiteral("DataProcessamento"),
            data(d.dataProcessamento));
    p.campo(dir, y, wd, h, QStringLiteral("Nosso Número"), QStringLiteral("NossoNumero"), d.numeros.nossoNumeroImpresso,
            Qt::AlignRight);
    y += h;
    p.campo(0, y, 28, h, QStringLiteral("Uso do Banco"), QString(), QString());
    p.campo(28, y, 20, h, QStringLiteral("Carteira"), QStringLiteral("Carteira"), d.numeros.carteira);
    p.campo(48, y, 20, h, QStringLiteral("Espécie"), QString(), QStringLiteral("R$"));
    p.campo(68, y, 34, h, QStringLiteral("Quantidade"), QString(), QString());
    p.campo(102, y, 38, h, QStringLiteral("Valor"), QString(), QString());
    p.campo(dir, y, wd, h, QStringLiteral("(=) Valor do Documento"), QStringLiteral("ValorDocumento"), valorDoc,
            Qt::AlignRight, true);
    y += h;
    // 40 units: the five right-hand fields of 8 each line up with the instructions box.
    const double hInst = 5 * h;
    b.retangulo(QRectF(0, y, dir, hInst));
    b.texto(QString(), QRectF(0.8, y + 0.3, dir - 1.6, 2.6),
            QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"), Fontes::arial(5.5));
    // Four instruction lines, 4.5 apart. value(i) gives an empty string for any missing line.
    for (int i = 0; i < 4; ++i)
        b.texto(QStringLiteral("Instrucao%1").arg(i + 1), QRectF(0.8, y + 4 + i * 4.5, dir - 1.6, 4),
                d.instrucoes.value(i), Fontes::arial(8.5));
    const QStringList rotulos = {QStringLiteral("(-) Desconto / Abatimento"), QStringLiteral("(-) Outras Deduções"),
                                 QStringLiteral("(+) Mora / Multa"), QStringLiteral("(+) Outros Acréscimos"),
                                 QStringLiteral("(=) Valor Cobrado")};
    // These five amount fields are printed blank, to be filled in by hand.
    for (int i = 0; i < rotulos.size(); ++i)
        p.campo(dir, y + i * h, wd, h, rotulos[i], QString(), QString(), Qt::AlignRight);
    y += hInst;
    p.campo(0, y, W, 15, QStringLiteral("Pagador"), QStringLiteral("Sacado"),
            junta({sacado, enderecoSacado, cidadeSacado}, QStringLiteral("\n")));
    y += 15;
    b.texto(QString(), QRectF(0.8, y + 0.5, 80, 3), QStringLiteral("Sacador / Avalista"), Fontes::arial(5.5));
    b.texto(QString(), QRectF(110, y + 0.5, W - 110, 3),
            QStringLiteral("Autenticação Mecânica - Ficha de Compensação"), Fontes::arial(6, true),
            Qt::AlignRight | Qt::AlignTop);
    y += 5;
    // The standard bar code: about 103 mm long and 13 mm high, with a quiet zone on the left.
    Elemento& barras = b.imagem(QRectF(2, y, 103, 13), codigoBarras);
    barras.nome = QStringLiteral("CodigoBarras");
    // 16 covers the 13-unit bar code plus a 3-unit gap.
    y += 16;
    // Summing every step gives a final y, and so a band height, of 191.
    b.altura = y;
    return r;
}

} // namespace quintara
