#pragma once
#include <QChar>
#include <QString>
#include <optional>

namespace quintara {

// The one reader of amounts and rates typed, pasted or imported as text, the Brazilian way. It reads the
// number exactly or not at all; nothing is ever rescaled by dropping a character. Accepted:
//   blanks around; an optional "R$" before the number (blanks after it); an optional "-" before the digits
//   (or before "R$"); digits with "." only as a thousands separator between groups of three ("1.234.567",
//   never "1.5" or "10.50"); at most one "," followed by the decimals ("1234,56", ",5", "12,").
// Refused: letters and other signs ("12a"), a second "," ("1,2,3"), a misplaced "." (also after a leading zero
// group: "0.500", "00.123"), a lone "-" or ",",
// an empty text, more than 18 digits. `motivo` (when given) receives a short Portuguese reason.
std::optional<long double> LeNumeroDigitado(QStringView texto, QString* motivo = nullptr);

// A text cell of an imported workbook or statement. The cell may have been written the Brazilian way ("1.234,56")
// or by another program ("1234.56", "1,234.56"), so a separator is read by what follows it:
//   - both "." and "," present: the last one is the decimal mark, the other one marks thousands in groups of three
//     ("1.234,56", "1,234.56", "1,234,567.89");
//   - one "." or one "," that cannot mark thousands is the decimal mark ("0,53", "0.53", "1234.5", "00.123",
//     "0.500": a group of thousands never starts with 0);
//   - a text the two ways read differently is refused, never guessed: "1.234" and "1,234" (1234 or 1,234),
//     "1.234.567" and "1,234,567".
// The number itself is then read by LeNumeroDigitado (sign, "R$", digits), so a cell and a box that hold the same
// unambiguous text hold the same number. `motivo` (when given) receives a short Portuguese reason; `casas` (when
// given) the number of decimals written ("1,234.50": 2).
std::optional<long double> LeNumeroDaCelula(QStringView texto, QString* motivo = nullptr, int* casas = nullptr);

// What a number box accepts: the sign, the decimals it keeps (0: whole numbers only; -1: as many as typed) and the
// integer digits its field holds.
struct RegraNumero {
    bool aceitaNegativo = true;
    int decimais = -1;
    int inteiros = 18;
};

// A box's text read by its rule: LeNumeroDigitado, then a "-" the box refuses, a fraction in a whole-number box
// ("1,5" never becomes 2), more integer digits than the field holds or more decimals than it keeps ("1,234567" in a
// four-decimal box) are refused with a reason; nothing is rounded or cut on the way in.
std::optional<long double> LeNumeroDaCaixa(QStringView texto, const RegraNumero& regra, QString* motivo = nullptr);

// The message for a box or cell whose text was refused by LeNumeroDigitado (or by its sign rule):
// names the place, repeats the text and says why.
QString MensagemNumeroInvalido(const QString& onde, const QString& texto, const QString& motivo);

// A number box that was emptied (or left with a lone sign) where a value is needed: it gets its value back.
QString MensagemCaixaVazia(const QString& onde);
// A number box that may be empty was emptied: what it held is gone.
QString MensagemValorRemovido(const QString& onde);
// A key typed into a box that already holds as many characters as it takes.
QString MensagemCaixaCheia(const QString& onde, int maximo);

// The message of a run that produced a value the program cannot keep (ResultadoValido false: beyond the largest
// amount a field holds, or no number at all, from a rate or a term beyond what the arithmetic holds): the run stops
// and nothing of it is shown, stored, exported or printed.
QString MensagemResultadoForaDoLimite();
// The exclusive bound of an amount a currency field holds: 13 integer digits.
inline constexpr int kDigitosMoeda = 13;
inline constexpr double kLimiteMoeda = 1e13;
// The exclusive bound of a value a float field (rates, percentages, index values) holds: 15 integer digits, what
// its number boxes take.
inline constexpr int kDigitosReal = 15;
inline constexpr double kLimiteReal = 1e15;
// A result the program can show and store: a finite number within the range of a currency field (below
// kLimiteMoeda). A run whose results fail this stops with the message above.
bool ResultadoValido(double v);

// The canonical text of a typed number: "-1234,56" for "R$ -1.234,56" (no thousand marks, the decimals as
// typed). A text that LeNumeroDigitado refuses comes back as it was (blanks around removed), so that the
// conversion that follows refuses it too and the message shows what the user typed; an empty text stays
// empty. `decimais` does not limit the digits after the ",": every one of them is kept.
// "1.234,56" -> "1234,56"; "R$ 5" -> "5"; "10.50" -> "10.50"; "abc" -> "abc"; ",5" -> ",5".
QString LimpaNumero(const QString& texto, int decimais = 2);

// Only the digits of the text, in order ("80.010-000" -> "80010000"): codes, CEPs and bank numbers typed with
// their marks.
QString SomenteDigitos(const QString& texto);

// n copies of c; empty when n <= 0 (pads fixed-width report columns).
QString Replica(int n, QChar c);

// The number of a cleaned text ("1234,56", "-12,34", ",5"). nullopt for an empty text, a lone "-", a lone
// "," or anything that is not a number: the caller shows its own message and keeps the box as it is.
std::optional<double> TextoParaNumero(const QString& texto);
std::optional<long double> TextoParaNumeroLongo(const QString& texto);

} // namespace quintara
