/*
 * Formats and reads numbers and dates the Brazilian way, with a comma for decimals and a dot for
 * thousands. A number becomes a Decimal: the digit string and base-10 exponent of its shortest
 * std::to_chars text. It is rounded in decimal, half away from zero, and laid out by mask. formata
 * picks a mask section by sign and zero, then analisa counts its placeholders, arredondaPara
 * rounds to them and monta lays out the digits. Reading runs the other way: normaliza checks the
 * grammar and rewrites the text for std::from_chars. FormatDateTime scans date masks in runs of
 * equal letters, and LeDataBR parses d/m/yy or d/m/yyyy dates.
 */
#include "Formato.h"
#include "LocalEData.h"
#include "Texto.h"
#include "Money.h"

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

namespace quintara {

namespace {

// ---------------------------------------------------------------------------------------------------------
// A non-negative decimal number: value = 0.d1d2d3... x 10^expoente. No leading or trailing zeros in the
// digits; no digits means zero.
struct Decimal {
    // Significant digits only; the first is never '0'.
    std::string digitos;
    // Where the decimal point sits relative to the digits: 1.005 is "1005" with expoente 1, and
    // 0.05 is "5" with expoente -1.
    int expoente = 0;
    bool zero() const { return digitos.empty(); }
};

void tiraZerosFinais(Decimal& d)
{
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
    // A zero value is always empty digits with expoente 0.
    if (d.digitos.empty())
        d.expoente = 0;
}

// Parses the scientific text of std::to_chars ("-1.005e+00").
Decimal deTextoCientifico(const char* p, const char* fim)
{
    Decimal d;
    if (p < fim && *p == '-')
        ++p;
    int antesDoPonto = 0;
    bool ponto = false;
    // For "1.005e+00": the digits are "1005", antesDoPonto is 1 and exp10 is 0, giving expoente 1.
    for (; p < fim && *p != 'e'; ++p) {
        if (*p == '.') {
            ponto = true;
            continue;
        }
        d.digitos.push_back(*p);
        if (!ponto)
            ++antesDoPonto;
    }
    int exp10 = 0;
    if (p < fim && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), fim, exp10);
    // Leading zeros only occur for the value 0 itself.
    std::size_t z = 0;
    while (z < d.digitos.size() && d.digitos[z] == '0')
        ++z;
    d.digitos.erase(0, z);
    // Each stripped leading zero lowers the exponent by one. For "0e+00" every digit goes, and
    // tiraZerosFinais resets expoente to 0.
    d.expoente = antesDoPonto - static_cast<int>(z) + exp10;
    tiraZerosFinais(d);
    return d;
}

// Keeps the first n digits (n may be zero or negative), rounding half away from zero.
void arredondaEmDigitos(Decimal& d, int n)
{
    // An n at or past the digit count leaves d as it is. A negative n means the value is under a
    // tenth of the last kept place, so it rounds to zero.
    if (d.zero() || n >= static_cast<int>(d.digitos.size()))
        return;
    if (n < 0) {
        d.digitos.clear();
        d.expoente = 0;
        return;
    }
    const bool sobe = d.digitos[n] >= '5';
    d.digitos.resize(n);
    if (sobe) {
        int i = n - 1;
        // Carries through trailing 9s. 9.95 ("995", expoente 1) kept to 2 digits sees '5': "99"
        // becomes "00", a '1' goes in front and expoente becomes 2, giving 10.
        while (i >= 0 && d.digitos[i] == '9') {
            d.digitos[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digitos[i];
        } else {
            d.digitos.insert(d.digitos.begin(), '1');
            ++d.expoente;
        }
    }
    tiraZerosFinais(d);
}

// Decimal places become a digit count. 1.005 (expoente 1) to 2 decimals keeps 3 digits, and the
// dropped '5' lifts "100" to "101", so 1.01. The rounding works on the shortest text, not the
// binary value.
void arredondaEmDecimais(Decimal& d, int decimais) { arredondaEmDigitos(d, d.expoente + decimais); }

// The shortest text that reads back as the same double: what the user typed or what a cents rounding gave.
Decimal decimalDe(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return deTextoCientifico(buf, r.ptr);
}

// long double carries 64 bits of mantissa; its shortest text can show noise in the 19th to 21st digits of
// a sum like 1.0L + 0.005L, so it is cut to 18 significant digits first.
Decimal decimalDe(long double v)
{
    char buf[80];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    Decimal d = deTextoCientifico(buf, r.ptr);
    arredondaEmDigitos(d, 18);
    return d;
}

// Digit at a position counted from the decimal point: 0 is the first decimal, -1 the units.
char digitoNaCasa(const Decimal& d, int casa)
{
    // For 1.5 ("15", expoente 1), place 0 is index 1, giving '5'. Place 1 is past the digits and
    // gives '0'.
    const int i = d.expoente + casa;
    if (i < 0 || i >= static_cast<int>(d.digitos.size()))
        return '0';
    return d.digitos[i];
}

std::string parteInteira(const Decimal& d)
{
    std::string s;
    // Pads with zeros when the exponent passes the digit count: "12" with expoente 4 gives "1200".
    // A value below 1 gives an empty string.
    for (int i = 0; i < d.expoente; ++i)
        s.push_back(i < static_cast<int>(d.digitos.size()) ? d.digitos[i] : '0');
    return s;
}

// ---------------------------------------------------------------------------------------------------------
// Number masks.

QList<QString> divideSecoes(const QString& mascara)
{
    QList<QString> secoes;
    QString atual;
    QChar aspas;
    // A ';' inside quotes stays literal. The quote characters are kept in the section, for analisa
    // and monta to skip.
    for (QChar c : mascara) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
        } else if (c == u'"' || c == u'\'') {
            aspas = c;
        } else if (c == u';') {
            secoes.append(atual);
            atual.clear();
            continue;
        }
        atual.append(c);
    }
    secoes.append(atual);
    return secoes;
}

struct AnaliseSecao {
    int nInteiros = 0;         // digit placeholders before the decimal point
    int nDecimais = 0;         // digit placeholders after it
    int primeiroZero = -1;     // index among the integer placeholders of the first '0'
    int minDecimais = 0;       // decimal placeholders up to the last '0'
    // Set by a '.' anywhere outside quotes; later placeholders count as decimals.
    bool temPonto = false;
    // A ',' anywhere outside quotes asks for thousands grouping; its position does not matter.
    bool milhar = false;
    bool cientifico = false;
    // Zeros after the exponent sign, at most 4: the least number of digits the exponent prints.
    int digitosExpoente = 0;
};

bool inicioExpoente(const QString& s, int i)
{
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

AnaliseSecao analisa(const QString& s)
{
    AnaliseSecao a;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const int f = s.indexOf(c, i + 1);
            i = f < 0 ? s.size() : f;
            continue;
        }
        // Once the exponent marker is seen, nothing after it counts as a placeholder.
        if (a.cientifico)
            continue;
        if (c == u'0' || c == u'#') {
            if (a.temPonto) {
                ++a.nDecimais;
                if (c == u'0')
                    a.minDecimais = a.nDecimais;
            } else {
                if (c == u'0' && a.primeiroZero < 0)
                    a.primeiroZero = a.nInteiros;
                ++a.nInteiros;
            }
        } else if (c == u'.') {
            a.temPonto = true;
        } else if (c == u',') {
            a.milhar = true;
        } else if (inicioExpoente(s, i)) {
            a.cientifico = true;
            int j = i + 2;
            // The zeros are consumed here so that they are not counted as integer placeholders.
            while (j < s.size() && s[j] == u'0' && a.digitosExpoente < 4) {
                ++a.digitosExpoente;
                ++j;
            }
            i = j - 1;
        }
    }
    return a;
}

// Lays the digits out along the mask section.
QString monta(const QString& s, const AnaliseSecao& a, const std::string& inteiro, std::string decimais,
              int expoente)
{
    // Zeros past the last '0' placeholder are dropped, so '#' decimals print only when non-zero:
    // 2,5 under "0.0#" prints "2,5".
    while (static_cast<int>(decimais.size()) > a.minDecimais && decimais.back() == '0')
        decimais.pop_back();

    QString out;
    const int L = static_cast<int>(inteiro.size());
    auto emiteInteiro = [&](int i) {
        out.append(QChar(inteiro[i]));
        const int casa = L - i;
        // A dot follows a digit whenever a multiple of three places remains after it, so 1234567
        // prints 1.234.567.
        if (a.milhar && casa > 1 && (casa - 1) % 3 == 0)
            out.append(u'.');
    };
    int k = 0;                 // integer placeholders seen
    int j = 0;                 // decimal placeholders seen
    bool pontoVisto = false;
    bool expoenteFeito = false;
    bool inteiroEmitido = false;
    auto emiteTodoInteiro = [&]() {
        for (int i = 0; i < L; ++i)
            emiteInteiro(i);
        inteiroEmitido = true;
    };

    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const int f = s.indexOf(c, i + 1);
            out.append(s.mid(i + 1, (f < 0 ? s.size() : f) - i - 1));
            i = f < 0 ? s.size() : f;
            continue;
        }
        if (expoenteFeito) {
            out.append(c);
            continue;
        }
        if ((c == u'0' || c == u'#') && !pontoVisto) {
            if (k == 0) {
                // At the first integer placeholder, digits beyond the mask's count are written
                // first, so 12345 under "#0" still prints all five digits.
                for (int x = 0; x < L - a.nInteiros; ++x)
                    emiteInteiro(x);
                inteiroEmitido = true;
            }
            const int casa = a.nInteiros - k;
            // A placeholder to the left of the number's length prints nothing. Any leading zero a
            // '0' asks for was already put into inteiro by arredondaPara.
            if (casa <= L)
                emiteInteiro(L - casa);
            ++k;
        } else if (c == u'0' || c == u'#') {
            if (j < static_cast<int>(decimais.size()))
                out.append(QChar(decimais[j]));
            ++j;
        } else if (c == u'.') {
            if (!pontoVisto) {
                pontoVisto = true;
                if (!inteiroEmitido)
                    emiteTodoInteiro();
                // The comma is written only when decimals survive the trimming, so 3 under "0.##"
                // prints "3".
                if (!decimais.empty())
                    out.append(u',');
            }
        } else if (c == u',') {
            // only asks for grouping
        } else if (a.cientifico && inicioExpoente(s, i)) {
            out.append(c);
            // A negative exponent always shows '-'. A positive one shows '+' only when the mask
            // wrote "E+".
            if (expoente < 0)
                out.append(u'-');
            else if (s[i + 1] == u'+')
                out.append(u'+');
            QString e = QString::number(std::abs(expoente));
            while (e.size() < a.digitosExpoente)
                e.prepend(u'0');
            out.append(e);
            int jj = i + 2;
            int n = 0;
            while (jj < s.size() && s[jj] == u'0' && n < 4) {
                ++jj;
                ++n;
            }
            i = jj - 1;
            expoenteFeito = true;
        } else {
            out.append(c);
        }
    }
    // A mask with neither placeholders nor a point still prints the integer, after its literal
    // text.
    if (!inteiroEmitido && a.nInteiros == 0 && !a.temPonto)
        emiteTodoInteiro();
    return out;
}

struct Resultado {
    std::string inteiro;
    std::string decimais;
    int expoente = 0;
    bool zero = true;
};

Resultado arredondaPara(Decimal d, const AnaliseSecao& a)
{
    Resultado r;
    if (a.cientifico) {
        // In scientific form the number keeps one significant digit per placeholder. The exponent
        // leaves nInteiros digits before the point, so 12345 under "0.00E+00" gives "1,23E+04".
        const int significativos = std::max(1, a.nInteiros + a.nDecimais);
        arredondaEmDigitos(d, significativos);
        r.zero = d.zero();
        r.expoente = d.zero() ? 0 : d.expoente - a.nInteiros;
        std::string m = d.digitos;
        m.resize(significativos, '0');
        r.inteiro = m.substr(0, a.nInteiros);
        r.decimais = m.substr(a.nInteiros);
        // A '#' before the first '0' does not print a leading zero.
        const int minInteiros = a.primeiroZero < 0 ? 0 : a.nInteiros - a.primeiroZero;
        std::size_t z = 0;
        while (z < r.inteiro.size() && r.inteiro[z] == '0' && static_cast<int>(r.inteiro.size() - z) > minInteiros)
            ++z;
        r.inteiro.erase(0, z);
        return r;
    }
    arredondaEmDecimais(d, a.nDecimais);
    r.zero = d.zero();
    r.inteiro = parteInteira(d);
    // primeiroZero is where zero-padding starts: under "#00", 5 prints "05".
    const int minInteiros = a.primeiroZero < 0 ? 0 : a.nInteiros - a.primeiroZero;
    while (static_cast<int>(r.inteiro.size()) < minInteiros)
        r.inteiro.insert(r.inteiro.begin(), '0');
    for (int c = 0; c < a.nDecimais; ++c)
        r.decimais.push_back(digitoNaCasa(d, c));
    return r;
}

QString formata(const QString& mascara, const Decimal& valor, bool negativo)
{
    const QList<QString> secoes = divideSecoes(mascara);
    auto existe = [&](int i) { return i < secoes.size() && !secoes[i].isEmpty(); };

    int indice = 0;
    // Section 2 serves zero and section 1 negatives, each only when present and non-empty.
    // Otherwise section 0 is used, and it gets a '-' prefix for negatives.
    if (valor.zero())
        indice = existe(2) ? 2 : 0;
    else if (negativo)
        indice = existe(1) ? 1 : 0;

    AnaliseSecao a = analisa(secoes[indice]);
    Resultado r = arredondaPara(valor, a);
    if (r.zero && !valor.zero()) {
        // Rounded away to nothing: it is shown as zero, never as "-0,00".
        indice = existe(2) ? 2 : 0;
        a = analisa(secoes[indice]);
        r = arredondaPara(Decimal{}, a);
        negativo = false;
    }
    QString out = monta(secoes[indice], a, r.inteiro, r.decimais, r.expoente);
    if (negativo && indice == 0)
        out.prepend(u'-');
    return out;
}

template <typename F>
QString formataFlutuante(const QString& mascara, F valor)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // An empty mask falls back to general formatting, with a long double narrowed to double.
    if (mascara.isEmpty())
        return FloatToStr(static_cast<double>(valor));
    if constexpr (std::is_same_v<F, double>) {
        // An amount printed with n decimals is the amount rounded to n decimals by the one rule of core/Money, so
        // that a figure prints as the engines round it (10 % of 4.509.207,05 prints 450.920,71).
        const QList<QString> secoes = divideSecoes(mascara);
        // Picks the section the same way formata does, so ArredondaNasCasas uses that section's
        // decimal count. Scientific sections skip this step and round by significant digits in
        // arredondaPara.
        const int indice = valor == 0 ? (secoes.size() > 2 && !secoes[2].isEmpty() ? 2 : 0)
                                      : (valor < 0 && secoes.size() > 1 && !secoes[1].isEmpty() ? 1 : 0);
        const AnaliseSecao a = analisa(secoes[indice]);
        if (!a.cientifico)
            valor = ArredondaNasCasas(valor, a.nDecimais);
    }
    // signbit together with valor != 0 keeps -0.0 from counting as negative.
    return formata(mascara, decimalDe(valor), std::signbit(valor) && valor != 0);
}

// ---------------------------------------------------------------------------------------------------------
// Number reading.

// Checks the Brazilian number grammar and gives the text in the form std::from_chars reads.
std::optional<std::string> normaliza(QStringView texto)
{
    // Accepts an optional sign, digits, then optionally a comma with digits and an exponent with
    // digits; there are no thousands dots. "-1234,5" becomes "-1234.5", "1.234" is refused, and
    // ",5" is accepted as ".5". A '+' sign is dropped.
    const QString t = texto.trimmed().toString();
    std::string s;
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-')
            s.push_back('-');
        ++i;
    }
    int digitos = 0;
    while (i < n && t[i] >= u'0' && t[i] <= u'9') {
        s.push_back(static_cast<char>(t[i].unicode()));
        ++i;
        ++digitos;
    }
    if (i < n && t[i] == u',') {
        s.push_back('.');
        ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            s.push_back(static_cast<char>(t[i].unicode()));
            ++i;
            ++digitos;
        }
    }
    if (digitos == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        s.push_back('e');
        ++i;
        if (i < n && (t[i] == u'-' || t[i] == u'+')) {
            s.push_back(static_cast<char>(t[i].unicode()));
            ++i;
        }
        int expDigitos = 0;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            s.push_back(static_cast<char>(t[i].unicode()));
            ++i;
            ++expDigitos;
        }
        if (expDigitos == 0)
            return std::nullopt;
    }
    // Any character left over, including a thousands dot, refuses the whole text.
    if (i != n)
        return std::nullopt;
    return s;
}

template <typename F>
std::optional<F> le(QStringView texto)
{
    const std::optional<std::string> s = normaliza(texto);
    if (!s)
        return std::nullopt;
    F v{};
    const auto r = std::from_chars(s->data(), s->data() + s->size(), v);
    // Out-of-range values come back with an error code from std::from_chars, so they read as
    // nullopt, not as infinity.
    if (r.ec != std::errc() || r.ptr != s->data() + s->size())
        return std::nullopt;
    return v;
}

// ---------------------------------------------------------------------------------------------------------
// Dates.

const char16_t* const kMeses[12] = {u"janeiro", u"fevereiro", u"março",    u"abril",   u"maio",     u"junho",
                                    u"julho",   u"agosto",    u"setembro", u"outubro", u"novembro", u"dezembro"};
const char16_t* const kMesesCurtos[12] = {u"jan", u"fev", u"mar", u"abr", u"mai", u"jun",
                                          u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
// Qt numbering: 1 = Monday .. 7 = Sunday.
const char16_t* const kDias[7] = {u"segunda-feira", u"terça-feira", u"quarta-feira", u"quinta-feira",
                                  u"sexta-feira",   u"sábado",      u"domingo"};
const char16_t* const kDiasCurtos[7] = {u"seg", u"ter", u"qua", u"qui", u"sex", u"sáb", u"dom"};

QString doisDigitos(int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); }

QString dataCurta(const QDate& d)
{
    // The year is zero-padded to four digits: year 5 prints "0005".
    return doisDigitos(d.day()) + u'/' + doisDigitos(d.month()) + u'/' +
           QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'));
}

QString horaLonga(const QTime& t)
{
    return doisDigitos(t.hour()) + u':' + doisDigitos(t.minute()) + u':' + doisDigitos(t.second());
}

QString dataLonga(const QDate& d)
{
    return NomeDiaSemana(d.dayOfWeek()) + QStringLiteral(", ") + QString::number(d.day()) +
           QStringLiteral(" de ") + NomeMes(d.month()) + QStringLiteral(" de ") + QString::number(d.year());
}

bool comecaCom(const QString& s, int i, QStringView alvo)
{
    return QStringView(s).mid(i).startsWith(alvo, Qt::CaseInsensitive);
}

} // namespace

// ---- numbers ----

QString FormatFloat(const QString& mascara, double valor) { return formataFlutuante(mascara, valor); }
QString FormatFloat(const QString& mascara, long double valor) { return formataFlutuante(mascara, valor); }

QString FormataCampo(const QString& mascara, const QVariant& valor)
{
    // A null variant gives an empty string, not "0".
    return valor.isNull() ? QString() : FormatFloat(mascara, valor.toDouble());
}

QString FloatToStr(double valor)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    Decimal d = decimalDe(valor);
    // Cut to 15 significant digits, so the shortest text of 0.1 + 0.2, 0.30000000000000004, prints
    // "0,3".
    arredondaEmDigitos(d, 15);
    if (d.zero())
        return QStringLiteral("0");
    QString out;
    if (valor < 0)
        out.append(u'-');
    const QString digitos = QString::fromLatin1(d.digitos.data(), static_cast<qsizetype>(d.digitos.size()));
    // Scientific form is used past 15 integer digits or below 0.00001. 1e20 prints "1E20" and
    // 0.000001 prints "1E-6", while 0.00001 still prints "0,00001".
    if (d.expoente > 15 || d.expoente < -4) {
        out.append(digitos[0]);
        if (digitos.size() > 1)
            out.append(u',').append(digitos.mid(1));
        out.append(u'E').append(QString::number(d.expoente - 1));
    } else if (d.expoente <= 0) {
        out.append(QStringLiteral("0,")).append(QString(-d.expoente, u'0')).append(digitos);
    } else {
        out.append(QString::fromLatin1(parteInteira(d).c_str()));
        if (digitos.size() > d.expoente)
            out.append(u',').append(digitos.mid(d.expoente));
    }
    return out;
}

QString FormataNumero(double valor, int decimais)
{
    // "#,##0" groups thousands and always prints at least one integer digit. Each added '0' forces
    // a decimal place, so 1234,5 with 2 decimals lays out as "1.234,50".
    QString mascara = QStringLiteral("#,##0");
    if (decimais > 0)
        mascara += u'.' + QString(decimais, u'0');
    return FormatFloat(mascara, valor);
}

std::optional<double> LeNumeroBR(QStringView texto) { return le<double>(texto); }
std::optional<long double> LeNumeroBRLongo(QStringView texto) { return le<long double>(texto); }

std::optional<double> LeValorFormatado(QStringView texto)
{
    if (const auto v = LeNumeroDigitado(texto))
        return static_cast<double>(*v);
    return std::nullopt;
}

// ---- dates ----

QString NomeMes(int mes) { return mes >= 1 && mes <= 12 ? QString::fromUtf16(kMeses[mes - 1]) : QString(); }
QString LocalEData(const QString& cidade, const QDate& dia)
{
    // The day is zero-padded to two digits, and the month is spelled out by NomeMes.
    const QString data = dia.isValid() ? QStringLiteral("%1 de %2 de %3")
                                             .arg(dia.day(), 2, 10, QLatin1Char('0'))
                                             .arg(NomeMes(dia.month()))
                                             .arg(dia.year())
                                       : QString();
    const QString local = cidade.trimmed();
    // An invalid day leaves just the city, and an empty city just the date.
    if (local.isEmpty() || data.isEmpty())
        return local.isEmpty() ? data : local;
    return local + QStringLiteral(", ") + data;
}
QString NomeMesCurto(int mes)
{
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(kMesesCurtos[mes - 1]) : QString();
}
QString NomeDiaSemana(int dia) { return dia >= 1 && dia <= 7 ? QString::fromUtf16(kDias[dia - 1]) : QString(); }
QString NomeDiaSemanaCurto(int dia)
{
    return dia >= 1 && dia <= 7 ? QString::fromUtf16(kDiasCurtos[dia - 1]) : QString();
}

QString FormatDateTime(const QString& mascara, const QDateTime& quando)
{
    // An invalid date or time falls back to the same fixed base day and midnight the QTime
    // overload uses.
    const QDate d = quando.date().isValid() ? quando.date() : QDate(1899, 12, 30);
    const QTime t = quando.time().isValid() ? quando.time() : QTime(0, 0);

    // Any am/pm marker anywhere in the mask switches every H run to a 12-hour clock.
    const bool doze = mascara.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive) ||
                      mascara.contains(QStringLiteral("a/p"), Qt::CaseInsensitive) ||
                      mascara.contains(QStringLiteral("ampm"), Qt::CaseInsensitive);
    QString out;
    QChar ultimo;
    const int n = mascara.size();
    for (int i = 0; i < n;) {
        const QChar c = mascara[i];
        if (c == u'"' || c == u'\'') {
            const int f = mascara.indexOf(c, i + 1);
            const int fim = f < 0 ? n : f;
            out.append(QStringView(mascara).mid(i + 1, fim - i - 1));
            i = fim + 1;
            continue;
        }
        if (!c.isLetter()) {
            out.append(c);
            ++i;
            continue;
        }
        QChar token = c.toUpper();
        if (token == u'A') {
            if (comecaCom(mascara, i, u"am/pm")) {
                const QString s = mascara.mid(i, 5);
                // The mask's own letter case is kept: "AM/PM" prints "AM" or "PM".
                out.append(t.hour() < 12 ? s.left(2) : s.mid(3, 2));
                i += 5;
            } else if (comecaCom(mascara, i, u"a/p")) {
                const QString s = mascara.mid(i, 3);
                out.append(t.hour() < 12 ? s[0] : s[2]);
                i += 3;
            } else if (comecaCom(mascara, i, u"ampm")) {
                out.append(t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
                i += 4;
            } else {
                out.append(c);
                ++i;
            }
            ultimo = token;
            continue;
        }
        // Equal letters, in any case, form one token of length cont: "dd" and "DD" are both the
        // two-digit day.
        int cont = 1;
        while (i + cont < n && mascara[i + cont].toUpper() == token)
            ++cont;
        // An M run right after an H run means minutes. Non-letters do not reset ultimo, so "hh:mm"
        // prints minutes while "dd/mm" prints the month.
        if (token == u'M' && ultimo == u'H')
            token = u'N';
        switch (token.unicode()) {
        case u'D':
            switch (cont) {
            case 1: out.append(QString::number(d.day())); break;
            case 2: out.append(doisDigitos(d.day())); break;
            case 3: out.append(NomeDiaSemanaCurto(d.dayOfWeek())); break;
            case 4: out.append(NomeDiaSemana(d.dayOfWeek())); break;
            case 5: out.append(dataCurta(d)); break;
            // Six or more d's print the long date, with weekday and month names.
            default: out.append(dataLonga(d)); break;
            }
            break;
        case u'M':
            switch (cont) {
            case 1: out.append(QString::number(d.month())); break;
            case 2: out.append(doisDigitos(d.month())); break;
            case 3: out.append(NomeMesCurto(d.month())); break;
            default: out.append(NomeMes(d.month())); break;
            }
            break;
        case u'Y':
            // One or two y's give the last two digits, three or more the four-digit year.
            if (cont <= 2)
                out.append(doisDigitos(d.year() % 100));
            else
                out.append(QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0')));
            break;
        case u'H': {
            int h = t.hour();
            if (doze) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out.append(cont == 1 ? QString::number(h) : doisDigitos(h));
            break;
        }
        case u'N':
            out.append(cont == 1 ? QString::number(t.minute()) : doisDigitos(t.minute()));
            break;
        case u'S':
            out.append(cont == 1 ? QString::number(t.second()) : doisDigitos(t.second()));
            break;
        case u'Z':
            out.append(cont == 1 ? QString::number(t.msec()) : QStringLiteral("%1").arg(t.msec(), 3, 10, QChar(u'0')));
            break;
        case u'T':
            if (cont == 1)
                out.append(doisDigitos(t.hour()) + u':' + doisDigitos(t.minute()));
            else
                out.append(horaLonga(t));
            break;
        case u'C':
            out.append(dataCurta(d));
            // C prints the short date, plus the time only when it is not midnight.
            if (t != QTime(0, 0))
                out.append(u' ').append(horaLonga(t));
            break;
        default:
            // Any other letter is copied as written, repeated as often as it appeared.
            out.append(QStringView(mascara).mid(i, cont));
            break;
        }
        ultimo = token;
        i += cont;
    }
    return out;
}

QString FormatDateTime(const QString& mascara, const QDate& dia) { return FormatDateTime(mascara, QDateTime(dia, QTime(0, 0))); }

QString FormatDateTime(const QString& mascara, const QTime& hora)
{
    return FormatDateTime(mascara, QDateTime(QDate(1899, 12, 30), hora));
}

QString DateToStr(const QDate& dia) { return dataCurta(dia); }
QString TimeToStr(const QTime& hora) { return horaLonga(hora); }

std::optional<QDate> LeDataBR(QStringView texto, int anoReferencia)
{
    const QList<QStringView> partes = texto.trimmed().split(u'/');
    if (partes.size() != 3)
        return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const QStringView p = partes[i];
        if (p.isEmpty() || p.size() > 4)
            return std::nullopt;
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        v[i] = p.toInt();
    }
    // The day and month take one or two digits and the year two or four; inner spaces fail the
    // digit check above.
    if (partes[0].size() > 2 || partes[1].size() > 2 || (partes[2].size() != 2 && partes[2].size() != 4))
        return std::nullopt;
    int ano = v[2];
    if (partes[2].size() == 2) {
        const int referencia = anoReferencia > 0 ? anoReferencia : QDate::currentDate().year();
        // Two-digit years fall in the hundred years starting 50 before the reference. With
        // reference 2030 the base is 1980, so "79" gives 2079 and "80" gives 1980.
        const int base = referencia - 50;
        ano += base / 100 * 100;
        if (ano < base)
            ano += 100;
    }
    // QDate refuses impossible days such as 31/02, and those read as nullopt.
    const QDate d(ano, v[1], v[0]);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace quintara
