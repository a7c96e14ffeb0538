#include "CivilTestSupport.h"

namespace civiltest {

std::vector<quintara::MudancaMoeda> moedasDoBrasil()
{
    return {
        {d("01/11/1942"), QStringLiteral("Cr$"), 1000},  {d("13/02/1967"), QStringLiteral("NCr$"), 1000},
        {d("15/05/1970"), QStringLiteral("Cr$"), 1},     {d("28/02/1986"), QStringLiteral("Cz$"), 1000},
        {d("16/01/1989"), QStringLiteral("NCz$"), 1000}, {d("16/03/1990"), QStringLiteral("Cr$"), 1},
        {d("01/08/1993"), QStringLiteral("CR$"), 1000},  {d("01/07/1994"), QStringLiteral("R$"), 2750},
    };
}

} // namespace civiltest
