#pragma once
// The financing statement (a band report over fixed-width text) and the leasing schedule report (a table filled from
// the stored rows and the contract row).

#include "CronogramaFinanciamento.h"
#include "report/Relatorio.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace quintara {

// The case block of a report header.
struct DadosProcesso {
    QString Identificacao, Secretaria, Requerente, Requerido, AdvRequerente, AdvRequerido, TipoDeAcao;
};

// What the financing statement reads from the schedule window.
struct DadosDemonstrativoFin {
    QVector<LinhaFin> linhas;
    DadosProcesso processo;
    // The last contract computed.
    double ValorBem = 0;
    double ValorEntrada = 0;
    double ValorFinanciado = 0;
    QString TipoSistema;
    double TaxaJuros1 = 0;
    double IndicePrestacao = 0;
    // The boxes' texts as the run read them.
    QString textoPeriodos;
    QString textoTaxa;
    QString textoInflacao;
    QString textoMeses;
    QString textoCarencia;
    // PREFER.
    QString Cidade, Titulo2, Titulo3;
    QDate hoje = QDate::currentDate();
};

struct TextoDemonstrativoFin {
    QStringList linhas;
    // A box text that is not a number stops the statement with this message.
    QString erro;
    double TotalJuros = 0;
    double TotalAmortizacao = 0;
    double TotalPrestacao = 0;
};

// The titles over the schedule columns ("Mes", "Saldo Devedor", ...), each ending over its figures.
QString TitulosColunasFinanciamento();

// ProcessaImpressao (one line per schedule row, with the totals) and ImprimeResumo (the summary block).
TextoDemonstrativoFin TextoDemonstrativoFinanciamento(const DadosDemonstrativoFin& d);

// The band layout TQRDemonstrativoFin, filled with the header texts and the statement text.
Relatorio RelatorioDemonstrativoFinanciamento(const DadosDemonstrativoFin& d, const QStringList& texto,
                                              const QString& nomeEmpresa, const QString& rodape);

// The leasing contract row as the report prints it.
struct ContratoLeasingRelatorio {
    QString Identificacao, Contrato;
    QDate DataContrato;
    double ValordoBem = 0, ValorVRGVista = 0, ValorFinanciado = 0, TarifaFinanciada = 0;
    int VidaUtilBem = 0, QtdParcelas = 0;
    double JurosApropriar = 0, JurosParcela = 0;
    double VRGMensal = 0, ContraPrestacaoMensal = 0, ValorParcelaMensal = 0;
};

// What a generation of a leasing schedule used and made: the payment period chosen (the list is not stored) and the
// contract as it was computed. The schedule's report prints these, not the boxes as they stand later.
struct GeracaoLeasing {
    QString periodo;
    ContratoLeasingRelatorio contrato;
};

// The payment period a generated schedule shows: the months from ENTRADA to "1 Pagamento" ("Mensal", "Trimestral",
// "Semestral", "Anual"); "" when the rows show none (no such rows, or edited by hand).
QString PeriodoDoCronograma(const QVector<LinhaLeasing>& linhas);

// The leasing template: title, contract block, one line per schedule row shaded alternately, three sums, footer.
Relatorio RelatorioLeasing(const ContratoLeasingRelatorio& c, const QVector<LinhaLeasing>& linhas,
                           const QString& periodo, const QString& nomeEmpresa, const QString& rodape);

} // namespace quintara
