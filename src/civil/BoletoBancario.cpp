/*
 * Computes the numbers printed on a bank slip. Calcula checks the title and pads each field to its
 * place with ajusta. A branch for each bank then builds the 25-digit free field, the printed title
 * number and the branch/beneficiary text. MontaCodigoBarras adds bank, fixed digit, due factor,
 * amount and the general check digit to that field, and LinhaDigitavel splits the resulting
 * 44-digit code into the typeable line. The check-digit helpers (Modulo10, RestoModulo11 and the
 * variants built on it) are shared by the branches, each bank choosing its weights and how a
 * remainder maps to a digit.
 */
#include "BoletoBancario.h"

#include "core/Texto.h"

namespace quintara {

namespace {

// The number padded with zeros to its place; false when it does not fit.
bool ajusta(const QString& texto, int largura, QString* saida)
{
    // Leading zeros are dropped only while the number is too long, so "000123" fits 4 places as
    // "0123" while "12345" fails; an empty text gives all zeros, not an error.
    QString d = SomenteDigitos(texto);
    while (d.size() > largura && d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    if (d.size() > largura)
        return false;
    *saida = d.rightJustified(largura, QLatin1Char('0'));
    return true;
}

// "1234-5", or just "1234" without a digit.
QString comDigito(const QString& numero, const QString& digito)
{
    const QString d = SomenteDigitos(digito);
    return d.isEmpty() ? numero : numero + QLatin1Char('-') + d;
}

// Check digit 11 - remainder, 0 when that gives 10 or 11 (Caixa, bank codes).
int dv11Zero(const QString& digitos, int pesoMaximo = 9)
{
    // Remainders 0 and 1 give 11 and 10, both mapped to 0; remainder 5 gives 6.
    const int dv = 11 - BoletoBancario::RestoModulo11(digitos, pesoMaximo);
    return dv > 9 ? 0 : dv;
}

struct Campos {
    QString agencia, conta, cedente, carteira, nosso;
};

// Writes the message only when the caller passed a place for it, and returns false so a failing
// check can end with return falha(...).
bool falha(QString* erro, const QString& msg)
{
    if (erro)
        *erro = msg;
    return false;
}

bool naoCabe(QString* erro, const QString& oque, int largura, int banco)
{
    // The bank code is printed in three digits, so bank 1 reads "001".
    return falha(erro, QStringLiteral("%1 não cabe no boleto do banco %2 (até %3 dígitos).")
                           .arg(oque)
                           .arg(banco, 3, 10, QLatin1Char('0'))
                           .arg(largura));
}

} // namespace

int BoletoBancario::Modulo10(const QString& digitos)
{
    const QString d = SomenteDigitos(digitos);
    int soma = 0, peso = 2;
    // Worked example, "1234": 4×2, 3×1, 2×2 and 1×1 sum to 16, so the digit is (10 − 6) mod 10 =
    // 4; a two-digit product such as 7×2 = 14 counts as 1 + 4.
    for (int i = d.size() - 1; i >= 0; --i) {
        int p = d[i].digitValue() * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

int BoletoBancario::RestoModulo11(const QString& digitos, int pesoMaximo)
{
    const QString d = SomenteDigitos(digitos);
    int soma = 0, peso = 2;
    // With pesoMaximo 9, "123" sums 3×2 + 2×3 + 1×4 = 16, remainder 5; with 7 the weights wrap
    // from 7 back to 2 after six digits.
    for (int i = d.size() - 1; i >= 0; --i) {
        soma += d[i].digitValue() * peso;
        peso = peso >= pesoMaximo ? 2 : peso + 1;
    }
    return soma % 11;
}

int BoletoBancario::DigitoCodigoBarras(const QString& codigo43)
{
    // The remainder lies in 0..10, so dv is 1..11; remainders 0 and 1 both end as digit 1.
    const int dv = 11 - RestoModulo11(codigo43, 9);
    return (dv == 0 || dv == 10 || dv == 11) ? 1 : dv;
}

int BoletoBancario::DigitoBanco(int codigoBanco)
{
    // Bank 237 is weighted 7×2 + 3×3 + 2×4 = 31, remainder 9, digit 2, hence "237-2"; bank 1 is
    // read as "001" and gets 9.
    return dv11Zero(QString::number(codigoBanco).rightJustified(3, QLatin1Char('0')));
}

int BoletoBancario::FatorVencimento(const QDate& vencimento)
{
    // A date before the base day would give a negative count here; Calcula rejects such dates
    // before calling.
    if (!vencimento.isValid())
        return 0;
    const qint64 dias = QDate(1997, 10, 7).daysTo(vencimento);
    // Trace: 9999 days gives factor 9999, 10000 gives 1000, 10500 gives 1500 and 19000 gives 1000
    // again.
    if (dias < 10000)
        return int(dias);
    // The factor ran out at 9999 (21/02/2025) and starts again at 1000 every 9000 days.
    return int(1000 + (dias - 10000) % 9000);
}

QString BoletoBancario::MontaCodigoBarras(int banco, int fator, qint64 centavos, const QString& campoLivre)
{
    // Bank (3), the fixed digit 9, factor (4) and amount (10) make 18 digits; only with a 25-digit
    // free field is the text 43 digits long, giving the 44 that LinhaDigitavel needs. A longer
    // amount is not cut, so Calcula bounds it first.
    const QString semDv = QString::number(banco).rightJustified(3, QLatin1Char('0')) + QLatin1Char('9') +
                          QString::number(fator).rightJustified(4, QLatin1Char('0')) +
                          QString::number(centavos).rightJustified(10, QLatin1Char('0')) + campoLivre;
    // The general check digit is computed on the 43 digits and inserted at the fifth position,
    // after the bank and the fixed digit.
    return semDv.left(4) + QString::number(DigitoCodigoBarras(semDv)) + semDv.mid(4);
}

QString BoletoBancario::LinhaDigitavel(const QString& c)
{
    // Any other length gives an empty line rather than slicing positions that are not there.
    if (c.size() != 44)
        return {};
    // Each field gets its Modulo10 digit appended and a dot after its fifth character: nine digits
    // become "XXXXX.XXXXX", ten become "XXXXX.XXXXXX".
    auto campo = [](const QString& nove) {
        const QString comDv = nove + QString::number(Modulo10(nove));
        return comDv.left(5) + QLatin1Char('.') + comDv.mid(5);
    };
    // Field 1 is bank and fixed digit plus the first 5 free-field digits (positions 19..23),
    // fields 2 and 3 the other 20; then the general check digit (position 4) and factor and amount
    // (positions 5..18). Parts of 11, 12, 12, 1 and 14 with four blanks make 54.
    return campo(c.left(4) + c.mid(19, 5)) + QLatin1Char(' ') + campo(c.mid(24, 10)) + QLatin1Char(' ') +
           campo(c.mid(34, 10)) + QLatin1Char(' ') + c.mid(4, 1) + QLatin1Char(' ') + c.mid(5, 14);
}

bool BoletoBancario::bancoConhecido(int banco)
{
    // These are exactly the cases of Calcula's switch, which has no default, so the check against
    // this list is what guarantees a free field gets built.
    return banco == 1 || banco == 33 || banco == 104 || banco == 237 || banco == 341;
}

bool BoletoBancario::Calcula(const Titulo& t, Resultado* r, QString* erro)
{
    const int b = t.banco;
    // Zero or less means no bank was given; above 999 the code would not fit its three places in
    // the bar code.
    if (b <= 0 || b > 999)
        return falha(erro, QStringLiteral("Informe o banco do boleto."));
    if (!bancoConhecido(b))
        return falha(erro, QStringLiteral("O banco %1 não tem leiaute de boleto neste programa.")
                               .arg(b, 3, 10, QLatin1Char('0')));
    if (t.centavos < 0)
        return falha(erro, QStringLiteral("O valor do boleto não pode ser negativo."));
    // The largest amount the ten amount places of the bar code hold.
    if (t.centavos > 9999999999LL)
        return falha(erro, QStringLiteral("O valor do boleto é maior que o boleto comporta."));
    // An invalid, empty due date passes this check and later gives factor 0.
    if (t.vencimento.isValid() && t.vencimento < QDate(1997, 10, 7))
        return falha(erro, QStringLiteral("O vencimento não pode ser anterior a 07/10/1997."));

    const QString ag = QStringLiteral("A agência"), ct = QStringLiteral("A conta"),
                  ced = QStringLiteral("O código do cedente"), car = QStringLiteral("A carteira"),
                  nn = QStringLiteral("O nosso número");
    // Every failing check below returns before anything is written to *r, so the result is filled
    // only on success.
    QString campoLivre;
    Campos c;
    switch (b) {
    case 237: { // Bradesco
        if (!ajusta(t.agencia, 4, &c.agencia)) return naoCabe(erro, ag, 4, b);
        if (!ajusta(t.carteira, 2, &c.carteira)) return naoCabe(erro, car, 2, b);
        if (!ajusta(t.nossoNumero, 11, &c.nosso)) return naoCabe(erro, nn, 11, b);
        if (!ajusta(t.conta, 7, &c.conta)) return naoCabe(erro, ct, 7, b);
        // 4 + 2 + 11 + 7 + 1 = 25 digits.
        campoLivre = c.agencia + c.carteira + c.nosso + c.conta + QLatin1Char('0');
        // Wallet and number are weighted 2 to 7; remainder 1 prints "P", remainder 0 prints "0",
        // any other remainder r prints 11 − r.
        const int resto = RestoModulo11(c.carteira + c.nosso, 7);
        const QString dv = resto == 0 ? QStringLiteral("0") : resto == 1 ? QStringLiteral("P")
                                                                         : QString::number(11 - resto);
        r->nossoNumeroImpresso = c.carteira + QLatin1Char('/') + c.nosso + QLatin1Char('-') + dv;
        r->agenciaCodigoCedente =
            comDigito(c.agencia, t.digitoAgencia) + QStringLiteral(" / ") + comDigito(c.conta, t.digitoConta);
        r->carteira = c.carteira;
        break;
    }
    case 341: { // Itaú
        if (!ajusta(t.agencia, 4, &c.agencia)) return naoCabe(erro, ag, 4, b);
        if (!ajusta(t.carteira, 3, &c.carteira)) return naoCabe(erro, car, 3, b);
        if (!ajusta(t.nossoNumero, 8, &c.nosso)) return naoCabe(erro, nn, 8, b);
        if (!ajusta(t.conta, 5, &c.conta)) return naoCabe(erro, ct, 5, b);
        // A few wallets leave the branch and account out of the title's check digit.
        static const QStringList semConta = {QStringLiteral("126"), QStringLiteral("131"), QStringLiteral("146"),
                                             QStringLiteral("150"), QStringLiteral("168")};
        const int dac = semConta.contains(c.carteira) ? Modulo10(c.carteira + c.nosso)
                                                      : Modulo10(c.agencia + c.conta + c.carteira + c.nosso);
        // The account's digit, taken by module 10 over branch and account, goes into the free
        // field and is also printed after the account.
        const int dacConta = Modulo10(c.agencia + c.conta);
        // 3 + 8 + 1 + 4 + 5 + 1 + 3 = 25 digits.
        campoLivre = c.carteira + c.nosso + QString::number(dac) + c.agencia + c.conta + QString::number(dacConta) +
                     QStringLiteral("000");
        r->nossoNumeroImpresso = c.carteira + QLatin1Char('/') + c.nosso + QLatin1Char('-') + QString::number(dac);
        r->agenciaCodigoCedente = c.agencia + QStringLiteral(" / ") + c.conta + QLatin1Char('-') +
                                  QString::number(dacConta);
        r->carteira = c.carteira;
        break;
    }
    case 1: { // Banco do Brasil: the agreement (convênio) in the beneficiary code sets the layout
        if (!ajusta(t.codigoCedente, 7, &c.cedente)) return naoCabe(erro, ced, 7, b);
        if (!ajusta(t.carteira, 2, &c.carteira)) return naoCabe(erro, car, 2, b);
        // The agreement's size is counted without leading zeros: "0012345" has 5 digits and takes
        // the 6-place layout, 4 or fewer take 4 places, and 7 takes the 17-digit title number.
        const int digitosConvenio = QString::number(c.cedente.toLongLong()).size();
        if (digitosConvenio == 7) {
            if (!ajusta(t.nossoNumero, 10, &c.nosso)) return naoCabe(erro, nn, 10, b);
            const QString nosso17 = c.cedente + c.nosso;
            // 6 + 17 + 2 = 25 digits; this layout carries neither branch nor account.
            campoLivre = QStringLiteral("000000") + nosso17 + c.carteira;
            r->nossoNumeroImpresso = nosso17;
        } else {
            const int largura = digitosConvenio <= 4 ? 4 : 6;
            const QString convenio = c.cedente.right(largura);
            // Agreement and title number always make 11 digits together: 4 + 7 or 6 + 5.
            if (!ajusta(t.nossoNumero, 11 - largura, &c.nosso)) return naoCabe(erro, nn, 11 - largura, b);
            if (!ajusta(t.agencia, 4, &c.agencia)) return naoCabe(erro, ag, 4, b);
            if (!ajusta(t.conta, 8, &c.conta)) return naoCabe(erro, ct, 8, b);
            const QString nosso11 = convenio + c.nosso;
            campoLivre = nosso11 + c.agencia + c.conta + c.carteira;
            // Remainder 0 gives 11 mod 11 = 0; remainder 1 gives 10, printed as "X".
            const int dv = (11 - RestoModulo11(nosso11, 9)) % 11;
            r->nossoNumeroImpresso = nosso11 + QLatin1Char('-') + (dv == 10 ? QStringLiteral("X") : QString::number(dv));
        }
        // The printed branch and account are read again from the title in both layouts; an account
        // too long for 8 places is printed from SomenteDigitos of the title's account, unpadded.
        QString agencia, conta;
        ajusta(t.agencia, 4, &agencia);
        if (!ajusta(t.conta, 8, &conta))
            conta = SomenteDigitos(t.conta);
        r->agenciaCodigoCedente =
            comDigito(agencia, t.digitoAgencia) + QStringLiteral(" / ") + comDigito(conta, t.digitoConta);
        r->carteira = c.carteira;
        break;
    }
    case 33: { // Santander
        if (!ajusta(t.codigoCedente, 7, &c.cedente)) return naoCabe(erro, ced, 7, b);
        if (!ajusta(t.nossoNumero, 12, &c.nosso)) return naoCabe(erro, nn, 12, b);
        if (!ajusta(t.carteira, 3, &c.carteira)) return naoCabe(erro, car, 3, b);
        // Remainder 10 gives 1, remainders 0 and 1 give 0, any other remainder r gives 11 − r.
        const int resto = RestoModulo11(c.nosso, 9);
        const int dv = resto == 10 ? 1 : resto <= 1 ? 0 : 11 - resto;
        // 1 + 7 + 12 + 1 + 1 + 3 = 25 digits.
        campoLivre = QLatin1Char('9') + c.cedente + c.nosso + QString::number(dv) + QLatin1Char('0') + c.carteira;
        r->nossoNumeroImpresso = c.nosso + QLatin1Char('-') + QString::number(dv);
        QString agencia;
        ajusta(t.agencia, 4, &agencia);
        r->agenciaCodigoCedente = comDigito(agencia, t.digitoAgencia) + QStringLiteral(" / ") + c.cedente;
        r->carteira = c.carteira;
        break;
    }
    case 104: { // Caixa, beneficiary code of six digits
        if (!ajusta(t.codigoCedente, 6, &c.cedente)) return naoCabe(erro, ced, 6, b);
        // The wallet gives the first two digits of the title number: registered or not, issued by the beneficiary.
        QString modalidade = t.carteira.trimmed().toUpper();
        // "rg" or "sr" in any case, with blanks around, maps to its numeric form; "14" and "24"
        // are also accepted as entered.
        if (modalidade == QLatin1String("RG"))
            modalidade = QStringLiteral("14");
        else if (modalidade == QLatin1String("SR"))
            modalidade = QStringLiteral("24");
        if (modalidade != QLatin1String("14") && modalidade != QLatin1String("24"))
            return falha(erro, QStringLiteral("A carteira do boleto da Caixa deve ser 14 (RG) ou 24 (SR)."));
        if (!ajusta(t.nossoNumero, 15, &c.nosso)) return naoCabe(erro, nn, 15, b);
        const QString n17 = modalidade + c.nosso;
        const int dvCedente = dv11Zero(c.cedente);
        // The 17 digits are spread over the field: the 6-digit code and its digit, digits 2..4,
        // digit 0, digits 5..7, digit 1, then digits 8..16, making 24; the field's own check digit
        // makes 25.
        const QString semDv = c.cedente + QString::number(dvCedente) + n17.mid(2, 3) + n17[0] + n17.mid(5, 3) +
                              n17[1] + n17.mid(8, 9);
        campoLivre = semDv + QString::number(dv11Zero(semDv));
        r->nossoNumeroImpresso = n17 + QLatin1Char('-') + QString::number(dv11Zero(n17));
        QString agencia;
        ajusta(t.agencia, 4, &agencia);
        r->agenciaCodigoCedente = agencia + QStringLiteral(" / ") + c.cedente + QLatin1Char('-') +
                                  QString::number(dvCedente);
        // The printed wallet is always the letter form, whichever form was entered.
        r->carteira = modalidade == QLatin1String("14") ? QStringLiteral("RG") : QStringLiteral("SR");
        break;
    }
    }
    // A missing due date goes in as factor 0, and the amount was bounded above; the typeable line
    // is then cut from the finished code.
    r->codigoBarras = MontaCodigoBarras(b, FatorVencimento(t.vencimento), t.centavos, campoLivre);
    r->linhaDigitavel = LinhaDigitavel(r->codigoBarras);
    r->bancoComDigito = QString::number(b).rightJustified(3, QLatin1Char('0')) + QLatin1Char('-') +
                        QString::number(DigitoBanco(b));
    return true;
}

} // namespace quintara
