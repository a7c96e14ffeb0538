/*
 * Reads numbers typed or pasted as text the Brazilian way and builds the Portuguese messages about
 * them. separa does the checking: it drops blanks, the sign and "R$", validates the thousands dots
 * and the single comma, and returns the digits in Partes. canonico rebuilds those parts as
 * "-1234,56" for LeNumeroBRLongo to convert. LeNumeroDigitado, LeNumeroDaCaixa and LimpaNumero all
 * go through this pair; LeNumeroDaCelula first rewrites a cell's separators into the Brazilian
 * form and then hands the text to LeNumeroDigitado.
 */
#include "Texto.h"

#include "Formato.h"

#include <QRegularExpression>

#include <cmath>

namespace quintara {

namespace {

// Splits a typed number into sign, integer digits and decimals, or says why it cannot.
struct Partes {
    bool negativo = false;
    // Digits only, with the thousands dots dropped and leading zeros kept.
    QString inteiros;
    QString decimais;
    // Tells "12," (a comma with no decimals) apart from "12".
    bool temVirgula = false;
};

std::optional<Partes> separa(QStringView bruto, QString* motivo)
{
    auto falha = [motivo](const QString& m) -> std::optional<Partes> {
        if (motivo)
            *motivo = m;
        return std::nullopt;
    };
    QString t = bruto.toString();
    // Needed because pulaBrancos skips only u' '.
    t.replace(QChar(0x00A0), u' ');  // a non-breaking blank pasted from a spreadsheet or a web page
    t = t.trimmed();
    if (t.isEmpty())
        return falha(QStringLiteral("o campo está vazio"));
    Partes p;
    int i = 0;
    auto pulaBrancos = [&] {
        while (i < t.size() && t[i] == u' ')
            ++i;
    };
    auto leSinal = [&] {
        // Only the first "-" is a sign: in "--5" or "- R$ -5" the second one reaches the loop and
        // is refused there.
        if (i < t.size() && t[i] == u'-' && !p.negativo) {
            p.negativo = true;
            ++i;
            pulaBrancos();
        }
    };
    leSinal();
    // The match ignores case, so "r$5" is read as 5.
    if (t.mid(i).startsWith(QStringLiteral("R$"), Qt::CaseInsensitive)) {
        i += 2;
        pulaBrancos();
        // The sign may also follow "R$": "R$ -5" is -5.
        leSinal();
    }
    // Where the digits start, so a "." there (".5") is refused.
    const int inicio = i;
    int grupo = 0;           // digits since the last "."
    bool comPonto = false;   // a thousands mark was seen
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            if (p.temVirgula) {
                p.decimais.append(c);
            } else {
                p.inteiros.append(c);
                ++grupo;
            }
        } else if (c == u'.' && !p.temVirgula) {
            // A thousands mark needs one to three digits before the first one and exactly three between.
            if (i == inicio || (comPonto ? grupo != 3 : grupo > 3))
                return falha(QStringLiteral("o ponto só separa milhares, de três em três algarismos"));
            // "0.500" or "00.123" are decimals typed with a dot, not thousands: a number never starts with a zero
            // group.
            if (!comPonto && p.inteiros.startsWith(u'0'))
                return falha(QStringLiteral("o ponto só separa milhares e não vem depois de um zero à esquerda"));
            comPonto = true;
            grupo = 0;
        } else if (c == u',') {
            if (p.temVirgula)
                return falha(QStringLiteral("há mais de uma vírgula"));
            // A dot group cut short by the comma: "1.23,4" is refused.
            if (comPonto && grupo != 3)
                return falha(QStringLiteral("o ponto só separa milhares, de três em três algarismos"));
            p.temVirgula = true;
        } else if (c == u'-') {
            return falha(QStringLiteral("o sinal \"-\" só pode vir antes do número"));
        } else {
            return falha(QStringLiteral("o caractere \"%1\" não faz parte de um número").arg(c));
        }
    }
    // With no comma, the last dot group must be whole: "10.50" ends with grupo 2 and is refused.
    if (!p.temVirgula && comPonto && grupo != 3)
        return falha(QStringLiteral("o ponto só separa milhares, de três em três algarismos"));
    // A lone "," or a lone "-" reaches this point with no digits.
    if (p.inteiros.isEmpty() && p.decimais.isEmpty())
        return falha(QStringLiteral("não há algarismos"));
    // long double holds 18 significant decimal digits exactly; no box or cell of the program needs more.
    QString significativos = p.inteiros + p.decimais;
    // Leading zeros do not count toward the 18 digits, while trailing decimal zeros do:
    // "1234567890123456,789" has 19 and is refused.
    while (significativos.startsWith(u'0'))
        significativos.remove(0, 1);
    if (significativos.size() > 18)
        return falha(QStringLiteral("o número tem algarismos demais"));
    return p;
}

QString canonico(const Partes& p)
{
    // The decimals are kept as typed, so "12," comes back as "12,".
    QString out = p.negativo ? QStringLiteral("-") : QString();
    out += p.inteiros;
    if (p.temVirgula)
        out += u',' + p.decimais;
    return out;
}

} // namespace

std::optional<long double> LeNumeroDigitado(QStringView texto, QString* motivo)
{
    const auto p = separa(texto, motivo);
    if (!p)
        return std::nullopt;
    const auto v = LeNumeroBRLongo(canonico(*p));
    // separa accepted the text but the conversion did not: the reason it may have written is
    // replaced.
    if (!v && motivo)
        *motivo = QStringLiteral("não é um número");
    return v;
}

namespace {

// The digits around a separator that only marks thousands: one to three digits first (never starting with 0, which no
// one writes before a thousands mark), then groups of exactly three.
bool gruposDeMilhar(const QStringList& grupos)
{
    // {"1","234"} is true; {"0","500"} and {"1234","567"} are false, as is a single group.
    if (grupos.size() < 2 || grupos[0].isEmpty() || grupos[0].size() > 3 || grupos[0].startsWith(u'0'))
        return false;
    for (qsizetype i = 1; i < grupos.size(); ++i)
        if (grupos[i].size() != 3)
            return false;
    return true;
}

} // namespace

std::optional<long double> LeNumeroDaCelula(QStringView bruto, QString* motivo, int* casas)
{
    auto falha = [motivo](const QString& m) -> std::optional<long double> {
        if (motivo)
            *motivo = m;
        return std::nullopt;
    };
    QString t = bruto.toString();
    t.replace(QChar(0x00A0), u' ');
    t = t.trimmed();
    // The sign and "R$" are LeNumeroDigitado's; what matters here is what the separators of the digits mean.
    static const QRegularExpression forma(QStringLiteral("^((?:-\\s*)?(?:R\\$\\s*)?(?:-\\s*)?)([0-9.,]+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(t);
    // No match (letters, inner blanks, an empty text): LeNumeroDigitado refuses it and gives its
    // own reason.
    if (!m.hasMatch())
        return LeNumeroDigitado(t, motivo);
    const QString prefixo = m.captured(1);
    const QString corpo = m.captured(2);
    const bool temPonto = corpo.contains(u'.'), temVirgula = corpo.contains(u',');
    QString canonico = corpo;
    if (temPonto && temVirgula) {
        // The later separator is the decimal one: in "1,234.56" the last "." (index 5) comes after
        // the last "," (index 1), so "." is decimal and "," marks thousands.
        const QChar decimal = corpo.lastIndexOf(u'.') > corpo.lastIndexOf(u',') ? u'.' : u',';
        const QChar milhar = decimal == u'.' ? u',' : u'.';
        const qsizetype marca = corpo.lastIndexOf(decimal);
        // "1.234,5,6" has its decimal "," twice and is refused.
        if (corpo.indexOf(decimal) != marca)
            return falha(QStringLiteral("o \"%1\" aparece mais de uma vez").arg(decimal));
        const QString inteiros = corpo.left(marca);
        // "12,34.5" splits into {"12","34"}, which are not thousands groups, and is refused.
        if (!gruposDeMilhar(inteiros.split(milhar)))
            return falha(QStringLiteral("o \"%1\" só separa milhares, de três em três algarismos").arg(milhar));
        // "1,234.56" becomes "1234" + "," + "56".
        canonico = QString(inteiros).remove(milhar) + u',' + corpo.mid(marca + 1);
    } else if (temPonto || temVirgula) {
        const QChar sep = temPonto ? u'.' : u',';
        const QStringList grupos = corpo.split(sep);
        if (gruposDeMilhar(grupos)) {
            const QString milhares = grupos.join(QString());
            // Two groups read both ways: "1.234" is 1234 or 1,234, so it is refused and both
            // readings are named.
            if (grupos.size() == 2)
                return falha(QStringLiteral("pode ser lido como %1 ou como %2 (o \"%3\" separa milhares ou decimais, "
                                            "conforme o programa que escreveu a planilha)")
                                 .arg(milhares, grupos[0] + u',' + grupos[1], sep));
            // Three or more groups ("1.234.567") are Brazilian thousands, but the same text is a
            // decimal mark elsewhere, so it is refused with the digits to type instead.
            return falha(QStringLiteral("o \"%1\" repetido separa milhares à brasileira (%2), mas é o separador "
                                        "decimal de outros programas; escreva %2")
                             .arg(sep)
                             .arg(milhares));
        }
        // Not thousands and repeated: "1.2.3" is refused.
        if (grupos.size() > 2)
            return falha(QStringLiteral("o \"%1\" aparece mais de uma vez").arg(sep));
        // "0.53" becomes "0,53"; "1234.5" becomes "1234,5".
        canonico = grupos[0] + u',' + grupos[1];
    }
    if (casas) {
        const qsizetype virgula = canonico.indexOf(u',');
        *casas = virgula < 0 ? 0 : int(canonico.size() - virgula - 1);
    }
    // The prefix goes back in front so that the sign and "R$" pass LeNumeroDigitado's own checks.
    return LeNumeroDigitado(QString(prefixo + canonico), motivo);
}

std::optional<long double> LeNumeroDaCaixa(QStringView texto, const RegraNumero& regra, QString* motivo)
{
    auto falha = [motivo](const QString& m) -> std::optional<long double> {
        if (motivo)
            *motivo = m;
        return std::nullopt;
    };
    const auto p = separa(texto, motivo);
    if (!p)
        return std::nullopt;
    if (p->negativo && !regra.aceitaNegativo)
        return falha(QStringLiteral("o campo não aceita valores negativos"));
    QString inteiros = p->inteiros;
    // One zero is kept: "0005" counts 1 integer digit and "000" becomes "0".
    while (inteiros.size() > 1 && inteiros.startsWith(u'0'))
        inteiros.remove(0, 1);
    // With regra.inteiros 3, "1.234" has 4 digits and is refused.
    if (inteiros.size() > regra.inteiros)
        return falha(QStringLiteral("o campo aceita no máximo %1 algarismos antes da vírgula").arg(regra.inteiros));
    // Decimals are digits only: any but "0" makes a fraction.
    if (regra.decimais == 0 && p->decimais.count(u'0') != p->decimais.size())
        return falha(QStringLiteral("o campo só aceita números inteiros"));
    // More decimals than the field keeps are refused rather than rounded or cut: zeros after them change nothing.
    Partes q = *p;
    // regra.decimais -1 skips this. With 2, "1,2300" has "00" beyond and is read as "1,23";
    // "1,234" has "4" beyond and is refused.
    if (regra.decimais >= 0 && q.decimais.size() > regra.decimais) {
        const QString alem = q.decimais.mid(regra.decimais);
        if (alem.count(u'0') != alem.size())
            return falha(regra.decimais == 0
                             ? QStringLiteral("o campo só aceita números inteiros")
                             : QStringLiteral("o campo guarda no máximo %1 casas decimais").arg(regra.decimais));
        q.decimais = q.decimais.left(regra.decimais);
    }
    const auto v = LeNumeroBRLongo(canonico(q));
    if (!v)
        return falha(QStringLiteral("não é um número"));
    return v;
}

QString MensagemNumeroInvalido(const QString& onde, const QString& texto, const QString& motivo)
{
    QString m = QStringLiteral("\"%1\" não é um valor numérico válido").arg(texto.trimmed());
    if (!onde.isEmpty())
        m += QStringLiteral(" em %1").arg(onde);
    if (!motivo.isEmpty())
        m += QStringLiteral(": %1").arg(motivo);
    return m + QStringLiteral(" !!");
}

namespace {
// A box's name in quotes (some names already carry them).
QString entreAspas(const QString& nome)
{
    // The size test makes a lone '"' get wrapped instead of passing as already quoted.
    return nome.startsWith(u'"') && nome.endsWith(u'"') && nome.size() > 1 ? nome : u'"' + nome + u'"';
}
} // namespace

QString MensagemCaixaVazia(const QString& onde)
{
    return QStringLiteral("O campo %1 não pode ficar vazio: o valor anterior foi mantido !!").arg(entreAspas(onde));
}

QString MensagemValorRemovido(const QString& onde)
{
    return QStringLiteral("O valor do campo %1 foi removido !!").arg(entreAspas(onde));
}

QString MensagemCaixaCheia(const QString& onde, int maximo)
{
    return QStringLiteral("O campo %1 aceita no máximo %2 caracteres: a tecla não foi aceita !!")
        .arg(entreAspas(onde))
        .arg(maximo);
}

QString MensagemResultadoForaDoLimite()
{
    return QStringLiteral("O cálculo não pôde ser concluído: com os valores informados (taxas, índices ou prazo), um "
                          "resultado passa de 9.999.999.999.999,99, o maior valor que o programa guarda. Nada foi "
                          "gravado !!");
}

// The bound is exclusive and NaN or infinity fail isfinite: 9999999999999.99 passes, 1e13 fails.
bool ResultadoValido(double v) { return std::isfinite(v) && std::fabs(v) < kLimiteMoeda; }

// The decimals argument is unused; a refused text comes back only trimmed.
QString LimpaNumero(const QString& texto, int /*decimais*/)
{
    const auto p = separa(texto, nullptr);
    return p ? canonico(*p) : texto.trimmed();
}

QString SomenteDigitos(const QString& texto)
{
    QString d;
    // QChar::isDigit accepts every Unicode decimal digit, not only ASCII 0-9.
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

// The guard keeps a zero or negative n away from the QString(n, c) constructor.
QString Replica(int n, QChar c) { return n > 0 ? QString(n, c) : QString(); }

std::optional<double> TextoParaNumero(const QString& texto) { return LeNumeroBR(texto); }
std::optional<long double> TextoParaNumeroLongo(const QString& texto) { return LeNumeroBRLongo(texto); }

} // namespace quintara
