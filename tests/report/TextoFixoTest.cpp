/*
 * Tests fixed-width text helpers. Padding fills to a width without cutting text that is already
 * longer. Summary labels are dotted out to 27 characters, and value lines join a label, a symbol,
 * a right-aligned amount and a marker.
 */
#include "PdfLeitura.h"
#include "report/TextoFixo.h"

#include <gtest/gtest.h>

using namespace quintara;

TEST(TextoFixo, AlinhamentosNuncaCortam)
{
    struct Caso {
        QString s;
        int w;
        QString dir, esq, cen;
    };
    // Centring puts the odd space on the right ("abc" in 6 gives 1 before and 2 after). "Ç" counts
    // as one character.
    const Caso casos[] = {
        {"1,00", 8, "    1,00", "1,00    ", "  1,00  "},
        {"abc", 6, "   abc", "abc   ", " abc  "},
        {"1.234.567,89", 5, "1.234.567,89", "1.234.567,89", "1.234.567,89"},
        {"", 3, "   ", "   ", "   "},
        {"Ç", 2, " Ç", "Ç ", "Ç "},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(textofixo::direita(c.s, c.w), c.dir);
        EXPECT_EQ(textofixo::esquerda(c.s, c.w), c.esq);
        EXPECT_EQ(textofixo::centro(c.s, c.w), c.cen);
    }
}

TEST(TextoFixo, RotulosDoResumoTem27Caracteres)
{
    // Label, dots and ": " make 27 characters. A label already past that room keeps all its text
    // and gets no dots.
    EXPECT_EQ(textofixo::rotulo(QStringLiteral("Multa")), QStringLiteral("Multa....................: "));
    EXPECT_EQ(textofixo::rotulo(QStringLiteral("Honorários (10,00%)")), QStringLiteral("Honorários (10,00%)......: "));
    EXPECT_EQ(textofixo::rotulo(QStringLiteral("Honorários ")).size(), 27);
    // A label longer than its room keeps its text and gets no dots.
    EXPECT_EQ(textofixo::rotulo(QStringLiteral("Um rótulo muito maior que o espaço")),
              QStringLiteral("Um rótulo muito maior que o espaço: "));
    EXPECT_EQ(textofixo::linhaValor(QStringLiteral("Sub-Total 1 .............: "), QStringLiteral("R$"),
                                    QStringLiteral("1.200,50"), textofixo::kIgual),
              QStringLiteral("Sub-Total 1 .............: R$         1.200,50 (=)"));
    EXPECT_EQ(textofixo::kSimboloIndefinido, QStringLiteral("$$$"));
    EXPECT_EQ(textofixo::kMais + textofixo::kMenos, QStringLiteral(" (+) (-)"));
}
