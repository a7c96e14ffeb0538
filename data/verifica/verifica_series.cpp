// Run by the build before the reference files are packed into the program: every series of the manifest must read,
// be in date order without a month its source does not miss, hold finite values and fill catalogued tables. A bad
// file stops the build with the file, the line and the reason.
//
//   verifica_series <data folder> [<stamp file written when all is sound>]

#include "core/SerieMensal.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <cstdio>

using namespace quintara;

namespace {

bool le(const QString& caminho, QByteArray* texto)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *texto = f.readAll();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: verifica_series <pasta data> [<marca>]\n");
        return 2;
    }
    const QString pasta = args[1] + QLatin1Char('/');
    QStringList problemas;

    QSet<int> catalogo;
    QByteArray texto;
    if (!le(pasta + QStringLiteral("catalog/tabelas.csv"), &texto))
        problemas << QStringLiteral("catalog/tabelas.csv: não foi possível ler");
    const QStringList linhasCatalogo = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    for (int i = 1; i < linhasCatalogo.size(); ++i)
        if (!linhasCatalogo[i].trimmed().isEmpty())
            catalogo.insert(DivideLinhaCsv(linhasCatalogo[i], QLatin1Char(';')).value(0).toInt());

    QList<FonteSerie> fontes;
    QString erro;
    if (!le(pasta + QStringLiteral("catalog/series.csv"), &texto))
        problemas << QStringLiteral("catalog/series.csv: não foi possível ler");
    else if (!LeManifestoSeries(texto, &fontes, &erro))
        problemas << erro;
    for (const FonteSerie& fonte : fontes) {
        for (int t : fonte.tabelas)
            if (!catalogo.contains(t))
                problemas << QStringLiteral("%1: a tabela %2 não está no catálogo").arg(fonte.arquivo).arg(t);
        QList<LinhaSerie> linhas;
        if (!le(pasta + fonte.arquivo, &texto)) {
            problemas << QStringLiteral("%1: não foi possível ler").arg(fonte.arquivo);
            continue;
        }
        if (!LeSerie(texto, fonte, &linhas, &erro)) {
            problemas << erro;
            continue;
        }
        for (const QString& p : ConfereSerie(linhas, fonte.lacunas))
            problemas << fonte.arquivo + QStringLiteral(": ") + p;
    }

    if (!problemas.isEmpty()) {
        for (const QString& p : problemas)
            std::fprintf(stderr, "série com defeito: %s\n", p.toUtf8().constData());
        return 1;
    }
    if (args.size() > 2) {
        QFile marca(args[2]);
        if (!marca.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        marca.write(QByteArray::number(fontes.size()) + " séries conferidas\n");
    }
    return 0;
}
