#pragma once
// The fixed-width text of the civil summary ("Resumo") and statement ("Detalhado") reports. It only writes what the
// engine computed and traced: every amount, rate, factor, index value and symbol comes from the engine's result, so
// the printed figures are those the calculation window shows.

#include <QString>
#include <QStringList>
#include <functional>

#include "calculo/TextoDemonstrativo.h"
#include "civil/CivilEngine.h"

namespace quintara {

// Texts of the calculation window and of the preferences that the reports print as they stand.
struct TextosRelatorioCivil {
    QString dataJuros1;      // text of `RzDateTimeEditJuros1` (D1); empty: the snapshot's date
    QString dataJuros2;      // text of `RzDateTimeEditJuros2` (D2); empty: the snapshot's date
    QString unidadeTaxa;     // text of `cbxtaxajuros` ("ao mês", ...)
    QString rotuloOutros1;   // text of `EditOutros1`
    QString rotuloOutros2;   // text of `EditOutros2`
    QString cidade;          // `Cidade` of the preferences
};

// Everything a civil report prints comes from these four.
struct FonteRelatorioCivil {
    const EntradaCalculoCivil& entrada;
    const DadosCalculoCivil& dados;
    const ResultadoCalculoCivil& resultado;   // run with gerarRastro
    const TextosRelatorioCivil& textos;
    // The quick calculation's summary: no interest kind lines in the entry blocks and a fixed "Juros de Mora"
    // line, no judgment-stage fee, the fine labelled on S1. (The quick statement has a builder of its own.)
    bool rapido = false;
};

namespace textocivil {
// Section titles of the summary, by entry kind.
QString tituloTipo(TipoParcela tipo);
// Formats of the civil reports.
QString valor(double v);           // 1.234,56
QString taxa(double v);            // rates of the blocks and interest descriptions: 1,00 or 1.234,5125
QString taxaMes(double v);         // rates of the month lines: 0,50 or 1,2345 (no grouping)
QString indice(double v);          // index values: 105,321 (two to six decimals, no grouping)
QString taxaNota(double v);        // rates of the rate-change notes: 1 or 0,5
} // namespace textocivil

// The summary's entry blocks, with a section title whenever the kind changes.
QStringList LinhasParcelasResumo(const FonteRelatorioCivil& f);
// The statement's text: the entries month by month.
QStringList LinhasParcelasDemonstrativo(const FonteRelatorioCivil& f);
// The quick statement's text: the same months under the entry's own heading, each entry with its interest line.
QStringList LinhasParcelasDemonstrativoRapido(const FonteRelatorioCivil& f);
// The general summary ("R E S U M O   G E R A L"), the same in both reports.
QStringList LinhasResumoGeral(const FonteRelatorioCivil& f);

// Whole bodies: the entries followed by the general summary.
QStringList TextoResumoCivil(const FonteRelatorioCivil& f);
// The statement's body made entry by entry, each line handed to `linha` in turn (the entries' lines followed by the
// general summary), so that a long statement is printed without being held whole.
void GeraDemonstrativoCivil(const FonteRelatorioCivil& f, const std::function<void(const QString&)>& linha);
QStringList TextoDemonstrativoRapido(const FonteRelatorioCivil& f);

// The two lines under the case block. The summary's rates line (`LinhaTaxas`); `nomeJuro` is that of the last entry.
QString LinhaTaxasResumo(const FonteRelatorioCivil& f);
// The summary's date line (`LinhaData`): the last rate, the rate unit and the target date.
QString LinhaDataResumo(const FonteRelatorioCivil& f);
// The quick reports' rates line (`LinhaTaxas`), closed by the target date.
QString LinhaTaxasRapido(const FonteRelatorioCivil& f, bool detalhado);
// The statement's date line (`LinhaData`).
QString LinhaDataDemonstrativo(const EntradaCalculoCivil& e);

} // namespace quintara
