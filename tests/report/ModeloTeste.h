#pragma once
#include "report/Relatorio.h"

// A report in the shape of the program's statements: title band, case block in the page header, a fixed-width
// body, a summary band with the footer text and a page footer with "page of pages".
namespace modeloteste {
quintara::Relatorio extrato(const QStringList& linhas);
QStringList linhasNumeradas(int n);
} // namespace modeloteste
