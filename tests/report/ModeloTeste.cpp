/*
 * Builds a fixed sample Relatorio for the report tests, plus numbered body lines of fixed width.
 * extrato lays out all bands first and fills the named text elements afterwards with preenche,
 * which matches them by the names given when each element was added. The print moment is pinned,
 * so the date and time field renders the same on every run.
 */
#include "ModeloTeste.h"

using namespace quintara;

namespace modeloteste {

Relatorio extrato(const QStringList& linhas)
{
    Relatorio r;
    r.nome = QStringLiteral("Extrato de teste");
    r.momentoImpressao = QDateTime(QDate(2015, 3, 5), QTime(14, 5, 33));

    r.titulo.altura = 32;
    r.titulo.texto({}, {0, 0, 120, 0}, QStringLiteral("Quintara :: Correção e Atualização Monetária"), {});
    r.titulo.campo(Campo::Pagina, {140, 0, 0, 0}, QStringLiteral("Pág:."), {}, Qt::AlignRight);
    r.titulo.texto(QStringLiteral("QRempresa"), {0, 7, 0, 0}, {}, Fontes::arial(20), Qt::AlignHCenter);
    r.titulo.texto(QStringLiteral("Titulo2"), {0, 16, 0, 0}, {}, Fontes::arial(15), Qt::AlignHCenter);
    r.titulo.texto({}, {0, 25, 40, 0}, QStringLiteral("Empresa"), Fontes::arial(10));
    r.titulo.campo(Campo::DataHora, {120, 25, 0, 0}, {}, Fontes::arial(10), Qt::AlignRight);
    r.titulo.linha(31);

    r.cabecalho.altura = 16;
    r.cabecalho.texto(QStringLiteral("qrprocesso"), {0, 1, 90, 0}, {}, Fontes::arial(10));
    r.cabecalho.texto(QStringLiteral("qrrequerente"), {95, 1, 0, 0}, {}, Fontes::arial(10));
    r.cabecalho.texto(QStringLiteral("LinhaData"), {0, 8, 150, 0}, {}, Fontes::arial(10));
    r.cabecalho.campo(Campo::Pagina, {160, 8, 0, 0}, QStringLiteral("Pág:."), {}, Qt::AlignRight);
    r.cabecalho.linha(15);

    // The body is a single text element that holds the caller's lines unchanged.
    r.adicionaTexto(QStringLiteral("Corpo")).linhas = linhas;

    r.resumo.altura = 8;
    r.resumo.linha(1);
    r.resumo.texto(QStringLiteral("Rodape"), {0, 2, 0, 0}, {}, {}, Qt::AlignRight);

    r.rodape.altura = 6;
    r.rodape.campo(Campo::Pagina, {0, 1, 60, 0}, QStringLiteral("Página "), Fontes::arial(8));
    // Placed side by side, the two footer fields read as "Página n" followed by "de m".
    r.rodape.campo(Campo::TotalPaginas, {60, 1, 40, 0}, QStringLiteral("de "), Fontes::arial(8));

    r.preenche(QStringLiteral("QRempresa"), QStringLiteral("Escritório Conceição"));
    r.preenche(QStringLiteral("Titulo2"), QStringLiteral("Atualização de Débitos"));
    r.preenche(QStringLiteral("qrprocesso"), QStringLiteral("Processo..:0001/2015"));
    r.preenche(QStringLiteral("qrrequerente"), QStringLiteral("Requerente...: João"));
    r.preenche(QStringLiteral("LinhaData"), QStringLiteral("  Cálculo atualizado até 05/03/2015"));
    r.preenche(QStringLiteral("Rodape"), QStringLiteral("Ardentia - rodapé do relatório"));
    return r;
}

QStringList linhasNumeradas(int n)
{
    QStringList out;
    // For i = 12 the line is "00012  Linha do extrato ", then five dots, a blank and 36
    // right-justified to twelve characters, so the last column ends at the same place on every
    // line; every seventh line has no dots.
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("%1  Linha do extrato %2 %3")
                   .arg(QString::number(i).rightJustified(5, QLatin1Char('0')))
                   .arg(QString(i % 7, QLatin1Char('.')))
                   .arg(QString::number(i * 3).rightJustified(12));
    return out;
}

} // namespace modeloteste
