#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>
#include <concepts>
#include <optional>

// Brazilian number and date formats, written once for the whole program. Nothing here reads the system
// locale: thousands are always ".", decimals ",", dates dd/mm/yyyy, names in Portuguese.
namespace quintara {

// ---- numbers ----

// Number masks as the program writes them ("###,###,###,##0.00", "##0.00##", "000", "#0.00 %", ...):
//   0  digit, always shown;   #  digit, shown only when significant;
//   .  decimal point (the first one); the output uses ",";
//   ,  anywhere in a section: group the integer digits by three with ".";
//   E+ E- e+ e-  scientific notation, exponent digits given by the 0s that follow;
//   "..." '...'  literal text; any other character is copied as it is ("%" and blanks included: the values
//                this program formats with "%" are already percentages, so "%" does not scale);
//   ;  separates the sections positive;negative;zero. A missing or empty negative section means the first
//      section with a leading "-"; a missing or empty zero section means the first section.
// The value is rounded half away from zero to the mask's decimals on its shortest exact decimal text (1.005
// gives "1,01" with "0.00", as the user reads it, not the binary 1.00499999...). A value that rounds to zero
// prints with the zero section and without a minus sign. An empty mask gives FloatToStr.
QString FormatFloat(const QString& mascara, double valor);
QString FormatFloat(const QString& mascara, long double valor);
template <std::integral T>
QString FormatFloat(const QString& mascara, T valor)
{
    return FormatFloat(mascara, static_cast<long double>(valor));
}

// The masks most windows and reports share: amounts in reais, and index values (percentages, factors).
inline const QString kMascaraReais = QStringLiteral("###,###,###,##0.00");
inline const QString kMascaraIndice = QStringLiteral("###,##0.00####");

// A stored field through a mask, for grids and data-aware boxes: an empty field shows nothing.
QString FormataCampo(const QString& mascara, const QVariant& valor);

// The general number text: up to 15 significant digits, no grouping, "," for decimals, no trailing zeros;
// scientific ("1,5E-7", "1E20") below 0,00001 or above 15 integer digits.
QString FloatToStr(double valor);

// The "n" format of the program's Format calls ("%.2n"): grouped thousands and a fixed number of decimals.
QString FormataNumero(double valor, int decimais);

// Reads a number typed the Brazilian way, as the program's text-to-number conversion does: blanks around
// it, an optional sign, digits with at most one "," and optional exponent (E, sign, digits). At least one
// digit is required; "." is not accepted (thousand marks must be removed first). nullopt when the text is
// not a number.
std::optional<double> LeNumeroBR(QStringView texto);
std::optional<long double> LeNumeroBRLongo(QStringView texto);
// A value shown with grouped thousands ("1.234,56"), read as LeNumeroDigitado does: a "." that is not a
// thousands mark makes the text unreadable instead of being dropped.
std::optional<double> LeValorFormatado(QStringView texto);

// ---- dates and times ----

// Date and time masks (letters in either case):
//   d dd  day;  ddd dddd  short and full day name ("dom", "domingo");  ddddd  dd/mm/yyyy;
//   dddddd  the long date ("segunda-feira, 1 de janeiro de 2024");
//   m mm  month (minutes right after h or hh);  mmm mmmm  short and full month name ("jan", "janeiro");
//   yy yyyy  year;  h hh  hour;  n nn  minute;  s ss  second;  z zzz  milliseconds;
//   t  hh:nn;  tt  hh:nn:ss;  c  the date and, when not midnight, the time;
//   am/pm a/p ampm  12-hour clock markers;  / and :  separators;  "..." '...'  literal text.
// Portuguese names are lower case, as Brazilian writing puts them inside sentences.
QString FormatDateTime(const QString& mascara, const QDateTime& quando);
QString FormatDateTime(const QString& mascara, const QDate& dia);
QString FormatDateTime(const QString& mascara, const QTime& hora);

QString DateToStr(const QDate& dia);   // dd/mm/yyyy
QString TimeToStr(const QTime& hora);  // hh:nn:ss

// Full and short month names, 1..12; full and short day names, 1 = Monday .. 7 = Sunday (Qt's numbering).
QString NomeMes(int mes);
QString NomeMesCurto(int mes);
QString NomeDiaSemana(int diaQt);
QString NomeDiaSemanaCurto(int diaQt);

// Reads a date typed as d/m/y (one or two digits for day and month; two or four for the year). A two-digit
// year falls within 50 years of anoReferencia (the current year when 0). nullopt for anything else,
// including a date that does not exist and the blank mask "  /  /    ".
std::optional<QDate> LeDataBR(QStringView texto, int anoReferencia = 0);

} // namespace quintara
