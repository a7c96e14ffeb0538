/*
 * Checks the slip calculator against check digits recomputed here by routines that share no code
 * with it, against fixed published numbers, and against a rendered bar code read back pixel by
 * pixel. Calcula takes a Titulo and fills a Resultado, and every resulting code and line goes
 * through confereCodigo, which verifies all four check digits and rebuilds the 44-digit code from
 * the 54-character line. Error cases compare the exact message Calcula returns. The last test
 * prints a slip to PDF and measures word boxes with pdftotext, so that tool must be runnable.
 */
#include "civil/BoletoBancario.h"
#include "civil/LayoutBoleto.h"
#include "TestSupport.h"
#include "report/SaidaRelatorio.h"

#include <QRegularExpression>

#include <QImage>
#include <gtest/gtest.h>
#include <string>

using namespace quintara;
using namespace quintara::BoletoBancario;

namespace {

// Check digits written again from the standard's words, apart from the program's code.
int dvMod10(const std::string& s)
{
    // Digits are weighted 2 and 1 alternately from the right, a two-digit product counts as the
    // sum of its digits (p - 9), and the digit brings the total to a multiple of ten: for "237",
    // 7·2=14→5, 3·1=3, 2·2=4, total 12, digit 10-2=8.
    int total = 0;
    bool dobra = true;   // the rightmost digit is weighted 2
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        int p = (*it - '0') * (dobra ? 2 : 1);
        total += p > 9 ? p - 9 : p;
        dobra = !dobra;
    }
    // A total already divisible by ten gives 0, never 10.
    return total % 10 == 0 ? 0 : 10 - total % 10;
}

int dvGeralMod11(const std::string& s43)
{
    // Weights 2 to 9 repeat from the rightmost digit; the input is the 43 digits left once the
    // check position is taken out.
    static const int pesos[] = {2, 3, 4, 5, 6, 7, 8, 9};
    int total = 0, i = 0;
    for (auto it = s43.rbegin(); it != s43.rend(); ++it, ++i)
        total += (*it - '0') * pesos[i % 8];
    int dv = 11 - total % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not digits, so both yield 1.
    return (dv == 0 || dv > 9) ? 1 : dv;
}

std::string so(const QString& s) { return s.toStdString(); }

// Every check digit of a bar code and its typeable line, and the line read back into the bar code.
void confereCodigo(const QString& codigo, const QString& linha)
{
    // Position 4 holds the general digit, computed over the other 43 digits: positions 0 to 3
    // followed by 5 onward.
    ASSERT_EQ(codigo.size(), 44) << so(codigo);
    const std::string c = so(codigo);
    EXPECT_EQ(c[4] - '0', dvGeralMod11(c.substr(0, 4) + c.substr(5))) << c;
    // The line is 47 digits plus three dots and four spaces, 54 characters in all.
    ASSERT_EQ(linha.size(), 54) << so(linha);
    QString l = linha;
    l.remove('.').remove(' ');
    ASSERT_EQ(l.size(), 47);
    const std::string d = so(l);
    // The first field has nine data digits (bank, currency and five free-field digits), the next
    // two ten each, and each is followed by its own modulo-10 digit at 9, 20 and 31; 32 is the
    // general digit and 33 to 46 the factor and value.
    EXPECT_EQ(d[9] - '0', dvMod10(d.substr(0, 9))) << so(linha);
    EXPECT_EQ(d[20] - '0', dvMod10(d.substr(10, 10))) << so(linha);
    EXPECT_EQ(d[31] - '0', dvMod10(d.substr(21, 10))) << so(linha);
    // The code is rebuilt as bank and currency, general digit, factor and value, then the 5+10+10
    // free-field digits taken from the three fields: 4+1+14+25 = 44 digits, which must equal the
    // code.
    const std::string volta = d.substr(0, 4) + d.substr(32, 1) + d.substr(33, 14) + d.substr(4, 5) +
                              d.substr(10, 10) + d.substr(21, 10);
    EXPECT_EQ(volta, c);
    // The layout of the line: 5.5 5.6 5.6 1 14.
    EXPECT_EQ(linha[5], '.');
    EXPECT_EQ(linha[11], ' ');
    EXPECT_EQ(linha[17], '.');
    EXPECT_EQ(linha[24], ' ');
    EXPECT_EQ(linha[30], '.');
    EXPECT_EQ(linha[37], ' ');
    EXPECT_EQ(linha[39], ' ');
}

// Sets only the fields the tests vary; the others keep the defaults of Titulo.
Titulo titulo(int banco, const char* agencia, const char* conta, const char* cedente, const char* carteira,
              const char* nosso, qint64 centavos, QDate venc)
{
    Titulo t;
    t.banco = banco;
    t.agencia = agencia;
    t.conta = conta;
    t.codigoCedente = cedente;
    t.carteira = carteira;
    t.nossoNumero = nosso;
    t.centavos = centavos;
    t.vencimento = venc;
    return t;
}

// Reads an Interleaved 2 of 5 symbol from one row of pixels.
QString decodificaI25(const QImage& img)
{
    // Only the middle row is read, and a pixel is dark below gray 128; the symbol must start with
    // a bar at x=0, so an image that opens with a light margin returns a message instead of
    // digits.
    const int y = img.height() / 2;
    std::vector<int> corridas;
    bool escuro = qGray(img.pixel(0, y)) < 128;
    if (!escuro)
        return "começa claro";
    // Run-length encoding: each change of colour closes a run, and the last run is closed after
    // the loop.
    int n = 0;
    for (int x = 0; x < img.width(); ++x) {
        const bool e = qGray(img.pixel(x, y)) < 128;
        if (e == escuro)
            ++n;
        else {
            corridas.push_back(n);
            n = 1;
            escuro = e;
        }
    }
    corridas.push_back(n);
    if (!escuro)
        corridas.pop_back();   // trailing quiet zone
    // The narrowest run is taken as the narrow width and a run wider than 1.5 times it counts as
    // wide; with a narrow of 2 pixels, 2*3/2 = 3, so runs of 4 or more are wide.
    int estreita = *std::min_element(corridas.begin(), corridas.end());
    auto largo = [&](int w) { return w > estreita * 3 / 2; };
    static const char* tabela[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                   "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    // The index of the matching pattern in the table is the digit; a pattern matching none decodes
    // as '?'.
    auto digito = [&](const std::string& p) {
        for (int i = 0; i < 10; ++i)
            if (p == tabela[i])
                return char('0' + i);
        return '?';
    };
    QString out;
    // Start: four narrow elements; stop: wide bar, narrow space, narrow bar.
    size_t i = 4;
    // Each pass reads ten runs: the bars (even k) spell one digit and the interleaved spaces (odd
    // k) the next, so 44 digits take 22 passes, 220 runs between the 4 start runs and the 3 stop
    // runs, 227 in all.
    while (i + 10 <= corridas.size() - 3) {
        std::string barras, espacos;
        for (int k = 0; k < 10; ++k)
            (k % 2 == 0 ? barras : espacos) += largo(corridas[i + k]) ? 'w' : 'n';
        out += digito(barras);
        out += digito(espacos);
        i += 10;
    }
    return out;
}

} // namespace

TEST(BoletoBancario, DigitosDoBanco)
{
    // Pairs of bank code and expected bank digit; a failing pair names its bank.
    const std::pair<int, int> casos[] = {{1, 9}, {33, 7}, {104, 0}, {237, 2}, {341, 7}, {399, 9}};
    for (auto [banco, dv] : casos)
        EXPECT_EQ(DigitoBanco(banco), dv) << banco;
}

TEST(BoletoBancario, Modulo10EModulo11)
{
    // Modulo10 must agree with the local routine, all-zero and all-one input included:
    // "1111111111" weighs five digits by 2 and five by 1, total 15, digit 5.
    for (const char* s : {"0", "1", "237", "00190000", "34191090", "9876543210", "0000000000", "1111111111"})
        EXPECT_EQ(Modulo10(s), dvMod10(s)) << s;
    // Itaú's own example: branch 0057, account 12345, wallet 110, title 12345678 → 8.
    EXPECT_EQ(Modulo10("00571234511012345678"), 8);
    // Bradesco's: wallet 19, title 00000000002 → 8 (base 7).
    EXPECT_EQ(11 - RestoModulo11("1900000000002", 7), 8);
    // These 43 digits are the published code below with its fifth character removed, so the
    // expected 5 is that code's position 4.
    EXPECT_EQ(DigitoCodigoBarras("2379796800000001990001250012446693212345670"), 5);
}

TEST(BoletoBancario, FatorDeVencimento)
{
    struct Caso {
        QDate data;
        int fator;
    };
    // The factor counts days from 07/10/1997 (0), reaches 9999 on 21/02/2025 and restarts at 1000
    // the next day, runs through 9000 values again to 9999 on 13/10/2049, and restarts at 1000; an
    // invalid date gives 0.
    const Caso casos[] = {
        {QDate(1997, 10, 7), 0},     {QDate(1997, 10, 8), 1},     {QDate(2000, 7, 3), 1000},
        {QDate(2019, 8, 1), 7968},   {QDate(2025, 2, 21), 9999},  {QDate(2025, 2, 22), 1000},
        {QDate(2025, 2, 23), 1001},  {QDate(2026, 12, 12), 1658}, {QDate(2049, 10, 13), 9999},
        {QDate(2049, 10, 14), 1000}, {QDate(), 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FatorVencimento(c.data), c.fator) << so(c.data.toString("dd/MM/yyyy"));
    // Independent count: 1000 at 22/02/2025, one a day after it.
    EXPECT_EQ(FatorVencimento(QDate(2026, 12, 12)), 1000 + QDate(2025, 2, 22).daysTo(QDate(2026, 12, 12)));
}

TEST(BoletoBancario, ExemploPublicadoBradesco)
{
    // Branch 1, wallet 25, title 124466932, account 1234567, R$ 1,99 due 01/08/2019.
    Resultado r;
    QString erro;
    // On failure Calcula returns false and leaves its reason in erro, which the assertion prints.
    ASSERT_TRUE(Calcula(titulo(237, "1", "1234567", "", "25", "124466932", 199, QDate(2019, 8, 1)), &r, &erro))
        << so(erro);
    // Positions 5 to 8 carry 7968, the factor of 01/08/2019 in the table above, and 9 to 18 the
    // 199 cents.
    EXPECT_EQ(r.codigoBarras, "23795796800000001990001250012446693212345670");
    EXPECT_EQ(r.bancoComDigito, "237-2");
    confereCodigo(r.codigoBarras, r.linhaDigitavel);
    // The first field is 2379 followed by the free field's first five digits 00012, printed as
    // 23790.0012 with its check digit 4.
    EXPECT_EQ(r.linhaDigitavel.left(11), "23790.00124");
}

TEST(BoletoBancario, ExemploPublicadoLinhaDigitavel)
{
    // A Banco do Brasil slip as printed: its bar code is built back from the line and gives the same line.
    const QString campoLivre = "0000000000067432988663917";
    // Bank 1, factor 8273 and 1500 cents around the 25-digit free field; MontaCodigoBarras inserts
    // the general digit, expected at position 4 as 1.
    const QString codigo = MontaCodigoBarras(1, 8273, 1500, campoLivre);
    EXPECT_EQ(codigo.mid(4, 1), "1");
    EXPECT_EQ(LinhaDigitavel(codigo), "00190.00009 00000.067439 29886.639177 1 82730000001500");
    confereCodigo(codigo, LinhaDigitavel(codigo));
}

TEST(BoletoBancario, CamposLivresPorBanco)
{
    struct Caso {
        Titulo t;
        const char* campoLivre;
        const char* nossoNumero;
        const char* agenciaCodigo;
        const char* carteira;
    };
    const QDate v(2026, 12, 30);
    // Each case gives the free field expected from position 19 on, the printed title number,
    // branch and beneficiary text, and printed wallet; for bank 237, wallet 9 pads to 09, the
    // title to 11 digits and the account to 7, the printed title digit can be a letter (P), and
    // for bank 104 wallet 24 prints as SR.
    const Caso casos[] = {
        // Bradesco: branch, wallet, title, account, 0.
        {titulo(237, "1234", "56789", "", "9", "2", 150000, v), "1234090000000000200567890", "09/00000000002-P",
         "1234 / 0056789", "09"},
        {titulo(237, "278", "39232", "", "19", "2", 100, v), "0278190000000000200392320", "19/00000000002-8",
         "0278 / 0039232", "19"},
        // Itaú: wallet, title, DAC, branch, account, DAC, 000.
        {titulo(341, "57", "12345", "", "110", "12345678", 100, v), "1101234567880057123457000", "110/12345678-8",
         "0057 / 12345-7", "110"},
        // Banco do Brasil, agreement of seven digits: six zeros, agreement and sequence, wallet.
        {titulo(1, "1234", "5678", "1234567", "18", "99", 100, v), "0000001234567000000009918",
         "12345670000000099", "1234 / 00005678", "18"},
        // Agreement of six digits: agreement, sequence, branch, account, wallet.
        {titulo(1, "1234", "5678", "123456", "18", "42", 100, v), "1234560004212340000567818", "12345600042-4",
         "1234 / 00005678", "18"},
        // Santander: 9, beneficiary code, title with its digit, 0, wallet.
        {titulo(33, "1234", "", "1234567", "101", "123", 100, v), "9123456700000000012360101", "000000000123-6",
         "1234 / 1234567", "101"},
        // Caixa: beneficiary code and digit, the title's pieces with the two constants, digit.
        {titulo(104, "1234", "", "123456", "24", "12345", 100, v), "1234560000200040000123453", "24000000000012345-9",
         "1234 / 123456-0", "SR"},
    };
    for (const Caso& c : casos) {
        Resultado r;
        QString erro;
        ASSERT_TRUE(Calcula(c.t, &r, &erro)) << so(erro);
        EXPECT_EQ(r.codigoBarras.mid(19), c.campoLivre) << c.t.banco;
        EXPECT_EQ(r.nossoNumeroImpresso, c.nossoNumero) << c.t.banco;
        EXPECT_EQ(r.agenciaCodigoCedente, c.agenciaCodigo) << c.t.banco;
        EXPECT_EQ(r.carteira, c.carteira) << c.t.banco;
        // The fixed head of every code: bank in 0 to 2, currency 9 at 3, factor at 5 to 8 and the
        // value zero-padded to ten digits at 9 to 18, so 150000 cents gives 0000150000.
        EXPECT_EQ(r.codigoBarras.left(3).toInt(), c.t.banco);
        EXPECT_EQ(r.codigoBarras.mid(3, 1), "9");
        EXPECT_EQ(r.codigoBarras.mid(5, 4), QString::number(FatorVencimento(v)));
        EXPECT_EQ(r.codigoBarras.mid(9, 10), QString::number(c.t.centavos).rightJustified(10, '0'));
        confereCodigo(r.codigoBarras, r.linhaDigitavel);
    }
}

TEST(BoletoBancario, DigitosInternosConferidosAParte)
{
    // Itaú: the two DACs of the free field.
    Resultado r;
    ASSERT_TRUE(Calcula(titulo(341, "4321", "98765", "", "109", "555", 4321, QDate(2027, 1, 5)), &r, nullptr));
    const std::string cl = so(r.codigoBarras.mid(19));
    // For bank 341 the free field is wallet(3), title(8), digit, branch(4), account(5), digit,
    // 000, which puts the digits at 11 and 21; the first covers branch, account, wallet and title
    // in that order, not in field order.
    EXPECT_EQ(cl[11] - '0', dvMod10("4321" "98765" "109" "00000555"));
    EXPECT_EQ(cl[21] - '0', dvMod10("4321" "98765"));
    // Santander: title digit by modulo 11 (weights 2 to 9), 0 for remainders 0 and 1, 1 for 10.
    for (const char* nn : {"1", "7", "123456789012", "999999999999", "282"}) {
        // For bank 33 the free field is 9, the seven-digit code, the 12-digit title and its digit,
        // 0 and the wallet, so mid(27, 13) is the title with its digit.
        ASSERT_TRUE(Calcula(titulo(33, "1", "", "7654321", "101", nn, 1, QDate(2027, 1, 5)), &r, nullptr));
        const std::string n12 = so(QString(nn).rightJustified(12, '0'));
        int total = 0, peso = 2;
        for (auto it = n12.rbegin(); it != n12.rend(); ++it) {
            total += (*it - '0') * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = total % 11;
        // Worked example: title 123 weighs 3·2 + 2·3 + 1·4 = 16, remainder 5, digit 11-5 = 6, the
        // 000000000123-6 expected in the cases above.
        const int dv = resto == 10 ? 1 : resto < 2 ? 0 : 11 - resto;
        EXPECT_EQ(so(r.codigoBarras.mid(19 + 8, 13)), n12 + std::to_string(dv)) << nn;
    }
}

TEST(BoletoBancario, ErrosComMensagem)
{
    struct Caso {
        Titulo t;
        const char* mensagem;
    };
    const QDate v(2027, 1, 5);
    // Each title breaks one limit just past its bound: a fifth branch digit, an eighth account
    // digit, a fourth wallet digit, 10000000000 cents, one more than ten value digits hold, or a
    // due date before the factor's base date; bank 0 counts as not given.
    const Caso casos[] = {
        {titulo(0, "1", "1", "1", "1", "1", 1, v), "Informe o banco do boleto."},
        {titulo(999, "1", "1", "1", "1", "1", 1, v), "O banco 999 não tem leiaute de boleto neste programa."},
        {titulo(237, "12345", "1", "", "9", "1", 1, v), "A agência não cabe no boleto do banco 237 (até 4 dígitos)."},
        {titulo(237, "1", "12345678", "", "9", "1", 1, v), "A conta não cabe no boleto do banco 237 (até 7 dígitos)."},
        {titulo(341, "1", "1", "", "1234", "1", 1, v), "A carteira não cabe no boleto do banco 341 (até 3 dígitos)."},
        {titulo(237, "1", "1", "", "9", "1", -1, v), "O valor do boleto não pode ser negativo."},
        {titulo(237, "1", "1", "", "9", "1", 10000000000LL, v), "O valor do boleto é maior que o boleto comporta."},
        {titulo(104, "1", "1", "1", "99", "1", 1, v), "A carteira do boleto da Caixa deve ser 14 (RG) ou 24 (SR)."},
        {titulo(237, "1", "1", "", "9", "1", 1, QDate(1997, 1, 1)), "O vencimento não pode ser anterior a 07/10/1997."},
    };
    for (const Caso& c : casos) {
        Resultado r;
        QString erro;
        EXPECT_FALSE(Calcula(c.t, &r, &erro));
        // The message must match exactly, accented letters included, hence the UTF-8 decoding.
        EXPECT_EQ(erro, QString::fromUtf8(c.mensagem));
    }
}

TEST(BoletoBancario, ImagemDoCodigoDeBarrasLeDeVolta)
{
    const QString codigo = "23795796800000001990001250012446693212345670";
    QString erro;
    // The image is drawn from the published code's digits and must read back as the same 44 digits
    // through the local reader.
    const QImage img = LayoutBoleto::imagemCodigoBarras(codigo, &erro);
    ASSERT_FALSE(img.isNull()) << so(erro);
    EXPECT_GT(img.height(), 10);
    EXPECT_EQ(decodificaI25(img), codigo);
}

TEST(LayoutBoleto, NomeDoBancoSemLogoInteiroNaSuaCaixa)
{
    // Without a logo the bank's name stands in its place: a long name is printed whole, left of the code's rule.
    DadosBoleto d;
    d.banco = 756;
    d.nomeBanco = QStringLiteral("BANCO COOPERATIVO DO BRASIL SA");
    d.numeros.bancoComDigito = QStringLiteral("756-0");
    d.vencimento = QDate(2026, 12, 30);
    d.centavos = 268;
    const QString pdf = testsupport::newFolder(QStringLiteral("boletonome")) + QStringLiteral("/b.pdf");
    ASSERT_TRUE(SaidaRelatorio::gravaPdf(LayoutBoleto::monta(d, QImage()), pdf));
    // With -bbox, pdftotext writes each word of page 1 as an element carrying its box in points;
    // the expression captures xMin, xMax and the word.
    const QString html = testsupport::run(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                           QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    double fimNome = -1, inicioCodigo = -1;
    QStringList palavras;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        palavras << m.captured(3);
        // Only the first match of each word counts: the right edge of SA is the end of the name,
        // the left edge of 756-0 the start of the code's box.
        if (m.captured(3) == QStringLiteral("SA") && fimNome < 0)
            fimNome = m.captured(2).toDouble();
        if (m.captured(3) == QStringLiteral("756-0") && inicioCodigo < 0)
            inicioCodigo = m.captured(1).toDouble();
    }
    for (const QString& p : d.nomeBanco.split(QLatin1Char(' ')))
        EXPECT_TRUE(palavras.contains(p)) << p.toStdString();
    ASSERT_GT(fimNome, 0) << html.toStdString();
    ASSERT_GT(inicioCodigo, 0);
    // The name ends before the rule at 49 mm from the margin (10 mm): 59 mm = 167 points.
    EXPECT_LT(fimNome, 59.0 / 25.4 * 72.0);
}
