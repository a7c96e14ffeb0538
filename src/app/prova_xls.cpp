// quintara-prova-xls <file>: opens an .xls workbook, reads every sheet the way the import does and writes the cells
// to its standard output (LeitorXls::leParaProva). The program reads .xls workbooks only through it, so that a file
// on which the .xls library crashes or loops takes down this small process and not the user's session.
#include "office/LeitorPlanilha.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // Tests only: behaves as the library does on a file it loops on.
    if (const char* t = std::getenv("QUINTARA_PROVA_XLS_TRAVA"); t && t[0] == '1')
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(60));
    const int estado = quintara::LeitorXls::leParaProva(QString::fromLocal8Bit(argv[1]), stdout);
    // Ended on the spot: the answer is the status alone, and what the library leaves allocated (which a leak check
    // at exit would turn into a failure under the sanitizers) does not matter to a process that ends here.
    std::fflush(nullptr);
    std::_Exit(estado);
}
