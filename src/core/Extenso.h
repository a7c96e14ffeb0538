#pragma once
#include <QString>
#include <concepts>

namespace quintara {

// An amount of money in Portuguese words, as receipts print it: "um mil, um real",
// "um milhão de reais", "um real e cinquenta centavos".
// The amount is first rounded to cents as the program prints it (half away from zero), so the words always
// agree with the figures beside them (0,999 reads "um real"). An amount that rounds to zero reads "zero";
// a negative one reads "menos " and the words of its absolute value; from 10^15 up (and for a value that is
// not a number) the answer is "Erro: valor superior a 999 trilhões.".
QString ValorPorExtenso(double valor);
QString ValorPorExtenso(long double valor);
template <std::integral T>
QString ValorPorExtenso(T valor)
{
    return ValorPorExtenso(static_cast<long double>(valor));
}

} // namespace quintara
