#pragma once
// Helpers of the civil report tests: a case written into a fresh data folder, and the PDF read back with poppler.

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <ostream>

#include "TestSupport.h"
#include "civil/TFormImprimeCalculo.h"

namespace relciviltest {

// Rows written straight into the tables, as the registers would store them.
void insereTabela(int codigo, const QString& nome, QChar tipo, const QList<QPair<QDate, double>>& linhas);
void insereProcesso(const QString& id, const QString& requerente = QStringLiteral("João da Silva"));
struct Parcela {
    int tipo = 1;
    QDate data;
    double valor = 0;
    bool juros = false;
    QDate dataJuros;
    bool correcao = true;
    QString historico = QStringLiteral("parcela");
    bool selic = false;
    QString nomeJuro = QStringLiteral("Legais");
};
void insereParcela(const QString& id, const Parcela& p);
void insereExpurgo(const QString& id, const QDate& data, double valor);
void preferencias(const QString& cidade, const QString& titulo2, const QString& titulo3);

// pdftotext -layout at Courier New 8's fixed pitch, every page, trailing blanks removed.
QStringList textoFixo(const QString& pdf);
// pdfinfo fields.
QMap<QString, QString> info(const QString& pdf);

// The read lines that stand in the body, in order: the left margin of the fixed-pitch reading is removed (measured on
// the general summary's title, which starts after 38 blanks) and only lines equal to one of the expected non-empty
// lines are kept, so page headers and footers between pages drop out while a line printed wrongly goes missing.
QStringList linhasDoCorpo(const QStringList& lidas, const QStringList& esperadas);
// The expected lines without the empty ones and without trailing blanks.
QStringList semVazias(const QStringList& linhas);

inline QString pad(const QString& s, int w) { return QString(qMax(0, w - int(s.size())), QLatin1Char(' ')) + s; }

} // namespace relciviltest

