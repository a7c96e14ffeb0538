#pragma once
// The condominium statement's text and page: one fixed-width line per result row of the last run, the fee text
// (attorney fee, expert fee, other values) and the totals, laid on an A4 landscape band report. Pure: the statement
// window gathers the input from the calculation window and the tables.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "condominio/CondominioEngine.h"
#include "report/Relatorio.h"

namespace quintara {

// The incidence lists of the calculation window (item indexes).
enum IncidenciaHonorarios : int {
    SobreCorrigidoJuros = 0,        // "Sobre o Valor Corrigido + Juros"
    SobreCorrigido = 1,             // "Sobre o Valor Corrigido"
    SobreCorrigidoComCorrecao = 2,  // "Sobre o Valor Corrigido com correção" (attorney fee only)
};

struct EntradaDemonstrativoCondominio {
    std::vector<LinhaCondominio> linhas;   // the result set, first to last
    QDate dataFinal;
    bool proRata = false;
    ParametrosCondominio parametros;
    double TotalCorrigidoMulta = 0;
    double TotalJuros = 0;
    int incidenciaHonorarios = SobreCorrigidoJuros;
    QString textoIncidenciaHonorarios;
    int incidenciaPericiais = SobreCorrigidoJuros;
    QString textoIncidenciaPericiais;
    QString descricaoOutros1, textoIncidenciaOutros1;
    QString descricaoOutros2, textoIncidenciaOutros2;
    // For the attorney fee corrected month by month: the due date of the current unit's first fee and the table.
    QDate primeiraParcela;
    TabelaIndice tabela;
    std::vector<MudancaMoeda> moedas;
    // Header.
    QString identificacao, secretaria, requerente, requerido, advRequerente;
    QString titulo2, titulo3;
    bool tabelasAbertas = true;   // false: no fee line, empty fee and totals texts
};

struct TextosDemonstrativoCondominio {
    QStringList linhasParcelas;    // Corpo
    QString textoHonorarios;       // Honorarios
    QString textoTotais;           // Totais
    double somaTotal = 0;
    double A = 0, P = 0, O1 = 0, O2 = 0;
    double totalGeral = 0;
};

// The fees of a run's statement and its total (see CalculaHonorariosCondominio).
struct HonorariosCondominio {
    QString texto;                 // the fee text (Honorarios)
    double A = 0, P = 0, O1 = 0, O2 = 0;   // attorney fee, expert fee, other values
    double totalGeral = 0;         // the corrected values, the interest, the fees and the other values
};
HonorariosCondominio CalculaHonorariosCondominio(const EntradaDemonstrativoCondominio& e);

// Builds the three texts. `simbolo` is the currency symbol S of the statement lines, kept by the unit
// (MemoriaCondominio): read, and updated by the lines of a fee dated on or after the final date.
TextosDemonstrativoCondominio MontaDemonstrativoCondominio(const EntradaDemonstrativoCondominio& e, QString& simbolo);

// The column heading of the fee lines.
QString CabecalhoColunasCondominio();

// The band report `TQRDemonstrativoCONDO` filled with the texts.
Relatorio RelatorioCondominio(const EntradaDemonstrativoCondominio& e, const TextosDemonstrativoCondominio& t,
                              const QString& nomeEmpresa, const QString& rodape);

} // namespace quintara
