// quintara-prova-xls <file> [<sheet> [<parent pid>]]: opens an .xls workbook, writes the names of its sheets and the
// cells of the one sheet asked for (the first when none is), read the way the import does, to its standard output
// (LeitorXls::leParaProva); a sheet past the readers' bounds comes back as a refusal, never as millions of cells.
// The program reads .xls workbooks only through it, so that a file on which the .xls library crashes or loops takes
// down this small process and not the user's session.
#include "office/LeitorPlanilha.h"

#include <QString>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
        return 2;
    // Ends with the program that started it: a reading nobody waits for any more must not go on (a looping library
    // would keep a core busy until the next reboot). The parent may already have ended before this line ran; then
    // this process was handed to another one, and ends at once.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc == 4 && getppid() != pid_t(std::atoll(argv[3])))
        std::_Exit(3);
    const int folha = argc >= 3 ? std::atoi(argv[2]) : 0;
    // Tests only: behaves as the library does on a file it loops on.
    if (const char* t = std::getenv("QUINTARA_PROVA_XLS_TRAVA"); t && t[0] == '1')
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(60));
    const int estado = quintara::LeitorXls::leParaProva(QString::fromLocal8Bit(argv[1]), folha, stdout);
    // Ended on the spot: the answer is the status alone, and what the library leaves allocated (which a leak check
    // at exit would turn into a failure under the sanitizers) does not matter to a process that ends here.
    std::fflush(nullptr);
    std::_Exit(estado);
}
