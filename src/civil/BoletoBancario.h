#pragma once
#include <QDate>
#include <QString>

namespace quintara {

// The numbers of a bank slip (boleto) by the FEBRABAN standard: the 44-digit bar code, the typeable line and the
// bank's "nosso número" with its check digit, for the banks whose layouts the program knows.
namespace BoletoBancario {

// Check digit "módulo 10": weights 2, 1, 2, 1... from the right, the digits of each product summed;
// (10 - sum mod 10) mod 10. Non-digits are ignored.
int Modulo10(const QString& digitos);
// The sum of the digits weighted 2, 3, ... pesoMaximo, 2, 3... from the right, modulo 11.
int RestoModulo11(const QString& digitos, int pesoMaximo = 9);
// Check digit of the bar code (position 5): 11 - remainder, 1 when that gives 0, 10 or 11.
int DigitoCodigoBarras(const QString& codigo43);
// Check digit of the bank code ("237-2"): 11 - remainder, 0 when that gives 10 or 11.
int DigitoBanco(int codigoBanco);

// The due-date factor: days since 07/10/1997, starting again at 1000 on 22/02/2025 (after 9999).
// An invalid date gives 0 (no due date).
int FatorVencimento(const QDate& vencimento);

// The typeable line of a 44-digit bar code: "AAABC.CCCCX DDDDD.DDDDDY EEEEE.EEEEEZ K UUUUVVVVVVVVVV".
QString LinhaDigitavel(const QString& codigoBarras);
// The bar code of a bank, the due factor, the amount in cents and the 25-digit free field of the bank's layout.
QString MontaCodigoBarras(int banco, int fator, qint64 centavos, const QString& campoLivre);

// The beneficiary's account and the title, as the window passes them (texts of digits; empty = not given).
struct Titulo {
    int banco = 0;
    QString agencia, digitoAgencia;
    QString conta, digitoConta;
    QString codigoCedente, digitoCodigoCedente;
    QString carteira;
    QString nossoNumero;     // the sequence number of the title in the bank agreement
    qint64 centavos = 0;
    QDate vencimento;
};

struct Resultado {
    QString codigoBarras;          // 44 digits
    QString linhaDigitavel;        // formatted, 54 characters
    QString bancoComDigito;        // "237-2"
    QString nossoNumeroImpresso;   // as the slip prints it
    QString agenciaCodigoCedente;  // "Agência / Código do Beneficiário"
    QString carteira;              // as printed
};

// Banks with a known layout: 001, 033, 104, 237, 341.
bool bancoConhecido(int banco);

// Computes the slip's numbers. False, with a message in Portuguese, when the bank has no known layout or a number
// does not fit its place in that layout.
bool Calcula(const Titulo& titulo, Resultado* resultado, QString* erro);

} // namespace BoletoBancario
} // namespace quintara
