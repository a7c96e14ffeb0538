#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quintara {

// Fills the named fields of an OpenDocument text template (.odt) and writes the result as a new document, which the
// user then opens, prints and saves in the word processor.
//
// A field is a user field of the document: its declaration (text:user-field-decl, in content.xml) takes the text as
// its value, and every place that shows it (text:user-field-get, in content.xml or styles.xml) shows the text, so the
// document reads right whether or not the word processor recomputes its fields. Every other part of the template is
// copied as it is, prefixes and all.
namespace ModeloDocumento {

using Campos = QList<QPair<QString, QString>>;   // field name, text; names compared exactly

// Reads `modelo` (a file or a Qt resource) and writes `destino` with the fields filled. Every field must be declared
// in the template, except those named in `opcionais`, which are filled where declared: otherwise, or when a file
// cannot be read or written, nothing is written and `erro` says why in Portuguese. An existing `destino` is
// replaced only by a complete document.
bool preenche(const QString& modelo, const QString& destino, const Campos& campos, QString* erro = nullptr,
              const QStringList& opcionais = {});

// Names of the fields declared in a document, in order (empty when it cannot be read).
QStringList camposDeclarados(const QString& documento);

} // namespace ModeloDocumento
} // namespace quintara
