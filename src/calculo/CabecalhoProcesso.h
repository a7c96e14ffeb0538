#pragma once
// The case block that the statements of the savings and benefit runs print under their titles. It is taken from the
// case's row and the preferences when a run ends, so a later edit of the register or the preferences never reaches
// a page of that run.

#include <QString>

namespace quintara {

class Dataset;
class Relatorio;

struct CabecalhoProcesso {
    QString identificacao, tipoDeAcao, secretaria, requerente, advRequerente, requerido, advRequerido;
    QString titulo2, titulo3;   // `Titulo2` and `Titulo3` of the preferences
};

// From the case's current row and the preferences' current row; a table that is closed or empty leaves its texts
// empty.
CabecalhoProcesso CabecalhoDoProcesso(const Dataset* processo, const Dataset* preferencia);

// The two titles and the case block's labels ("Processo..:" and the rest).
void PreencheCabecalhoProcesso(Relatorio& r, const CabecalhoProcesso& c);

} // namespace quintara
