#pragma once
// The monthly series shipped with the program (data/): one manifest lists every file, the tables it fills and the
// months its source does not publish. The build checks each file with these routines before it is packed, and a
// fresh data folder is filled from the same files through the same reader.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace quintara {

// Splits one CSV line (the separator given; double quotes around fields that hold it, "" inside them).
QStringList DivideLinhaCsv(const QString& linha, QChar separador);

struct LinhaSerie {
    QDate data;
    double valor = 0;
};

// A run of months that the source does not publish, first and last included.
struct LacunaSerie {
    QDate de, ate;
};

// One line of the manifest (data/catalog/series.csv, separated by ";"): the `INDICE` tables the file fills (none: the
// file is shipped and checked for reference only), the file
// under data/, the column that holds the value and the months missing at the source ("1986-03/1986-05", blank
// separated). A JSON file is a list of {"data": "YYYY-MM-01", "valor": number}; a CSV file has a header line, the
// date (YYYY-MM-01) in its first column and the value in the named column, with a decimal point or a decimal comma.
struct FonteSerie {
    QList<int> tabelas;
    QString arquivo;
    QString coluna;
    QList<LacunaSerie> lacunas;
};

// The manifest's lines, in order (later files of a table continue the earlier ones). False with the line in *erro
// when a line cannot be read.
bool LeManifestoSeries(const QByteArray& texto, QList<FonteSerie>* fontes, QString* erro);

// The rows of one series file, in file order. False with the line and the reason in *erro when a date is not a
// YYYY-MM-DD date, a value is not a finite number or the column is not there.
bool LeSerie(const QByteArray& texto, const FonteSerie& fonte, QList<LinhaSerie>* linhas, QString* erro);

// What is wrong with a monthly series: a date that is not the 1st of its month, a date not after the one before it,
// a month missing that is not one of the source's gaps, a value that is not finite. Empty when it is sound.
QStringList ConfereSerie(const QList<LinhaSerie>& linhas, const QList<LacunaSerie>& lacunas);

} // namespace quintara
