#pragma once
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;

namespace quintara {

// A PDF file written as it is painted: each page goes to the device when it is finished, so a report of thousands
// of pages holds one page's content at a time. Text is placed as glyphs of TrueType fonts, which are embedded whole
// (the glyph data Qt resolved for the font) with a character map, so readers and text extractors get the text back.
// Coordinates are points from the top-left corner of the sheet.
class EscritorPdf {
public:
    explicit EscritorPdf(QIODevice* saida);
    ~EscritorPdf();
    EscritorPdf(const EscritorPdf&) = delete;
    EscritorPdf& operator=(const EscritorPdf&) = delete;

    // Document information; empty texts are left out.
    void defineInformacoes(const QString& titulo, const QString& autor, const QString& assunto,
                           const QString& criador);

    void iniciaPagina(const QSizeF& pontos);
    // True when the font has a glyph for every character of the text (one glyph per character).
    bool cobre(const QRawFont& fonte, const QString& texto);
    // One line of text with its baseline at `origem`, in the font at `pontos` size, one glyph per character placed
    // by the font's advances. False, with nothing written, when the font does not cover the text (see cobre).
    bool texto(const QRawFont& fonte, double pontos, const QPointF& origem, const QString& texto,
               const QColor& cor = Qt::black);
    // Glyphs placed one by one (text shaped elsewhere, fallback fonts); `texto` gives their characters to the
    // character map.
    void glifos(const QRawFont& fonte, double pontos, const QPointF& origem, const QList<quint32>& indices,
                const QList<QPointF>& posicoes, const QString& texto, const QColor& cor = Qt::black);
    // Width of a text in that font and size, in points (the advances the text is placed with).
    double largura(const QRawFont& fonte, double pontos, const QString& texto);
    void linha(const QPointF& de, const QPointF& ate, double espessura, const QColor& cor);
    // A frame (espessura > 0) and/or a fill (valid `preenchimento`).
    void retangulo(const QRectF& caixa, double espessura, const QColor& cor, const QColor& preenchimento);
    void imagem(const QRectF& caixa, const QImage& imagem);
    void terminaPagina();

    // Writes the fonts, the page tree and the cross-reference table. False when the device refused a write.
    bool finaliza();
    bool ok() const { return m_ok; }
    int paginas() const { return int(m_paginas.size()); }

private:
    struct Fonte;
    struct Compressor;
    struct ImagemPdf {
        int objeto = 0;
        QByteArray nome;
    };

    int novoObjeto();
    void iniciaObjeto(int objeto);
    void escreve(const QByteArray& b);
    void escreveFluxo(int objeto, const QByteArray& dicionario, const QByteArray& dados, bool comprime);
    Fonte& fonteDe(const QRawFont& f);
    void escreveFonte(Fonte& f);
    void corTraco(const QColor& c);
    void corPreenchimento(const QColor& c);
    void abreTexto(Fonte& f, double pontos, const QColor& cor);
    void fechaTexto();
    quint32 glifo(Fonte& f, QChar c);
    double avanco(Fonte& f, quint32 glifo);

    QIODevice* m_saida;
    std::unique_ptr<Compressor> m_compressor;
    qint64 m_posicao = 0;
    bool m_ok = true;
    std::vector<qint64> m_deslocamentos; // by object number (0 unused)
    int m_catalogo = 0, m_arvore = 0, m_recursos = 0, m_info = 0;
    std::vector<int> m_paginas;
    std::vector<std::unique_ptr<Fonte>> m_fontes;
    QRawFont m_brutaUltima;
    Fonte* m_fonteUltima = nullptr;
    QHash<qint64, ImagemPdf> m_imagens;
    QString m_titulo, m_autor, m_assunto, m_criador;

    // The page being painted.
    QByteArray m_conteudo;
    QSizeF m_pagina;
    bool m_emTexto = false;
    Fonte* m_fonteAtual = nullptr;
    double m_tamanhoAtual = 0;
    QRgb m_corTexto = 0;
    bool m_temCorTexto = false;
};

} // namespace quintara
