// Workbooks chosen by the user: .xlsx (zip + XML) and .xls, told apart by their content.
#include "FuzzApoio.h"
#include "office/LeitorPlanilha.h"

using namespace quintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    fuzzapoio::iniciaQt();
    const QString arquivo = fuzzapoio::gravaArquivo(QStringLiteral("entrada.planilha"), dados, tamanho);
    QString erro;
    if (auto leitor = LeitorPlanilha::abre(arquivo, &erro)) {
        const int folhas = static_cast<int>(leitor->nomesFolhas().size());
        for (int i = 0; i < folhas && i < 8; ++i)
            if (auto f = leitor->leFolha(i, &erro))
                (void)f->celula(f->primeiraLinha(), f->primeiraColuna());
    }
    return 0;
}
