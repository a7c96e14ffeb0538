#pragma once
#include "TestSupport.h"   // readable failure messages for Qt texts

#include <QMap>
#include <QString>
#include <QStringList>

// Reads our PDF files back with poppler's tools, independent of the code that wrote them.
namespace pdfleitura {
// Text of the file (or of one page, from 1) as `pdftotext -layout` lays it out, one entry per line, trailing blanks
// removed; pages are separated by a form feed line when the whole file is read.
// With `passoFixo` (points) the columns are taken at that fixed character pitch (`-fixed`); poppler otherwise guesses
// the pitch from the page and may drop or add blanks between the columns of fixed-width lines.
QStringList texto(const QString& arquivo, int pagina = 0, double passoFixo = 0);
// Courier New 8's character pitch, for `passoFixo`.
constexpr double kPassoCourier8 = 4.8;
// The lines without the indentation that all non-empty ones share (the page margin, in the fixed-pitch reading).
QStringList semRecuoComum(QStringList linhas);
// Fields of `pdfinfo` (Title, Author, Subject, Pages, "Page size", ...), values trimmed.
QMap<QString, QString> info(const QString& arquivo);
// Raster of one page at the given resolution (pdftoppm), as an image file path; empty on failure.
QString rasteriza(const QString& arquivo, int pagina, int dpi);
} // namespace pdfleitura
