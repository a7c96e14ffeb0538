/*
 * Loads a savings run's inputs through LeLinhas, one query per table, each callback turning a row
 * into an element appended to the caller's vector. CarregaDadosPoupanca chains the three loaders
 * and stops at the first failure, leaving the later members of DadosPoupanca as they were.
 */
#include "CarregaDadosPoupanca.h"

#include "calculo/CarregaTabelas.h"
#include "db/LeituraTabela.h"

namespace quintara {

bool CarregaSaldosPoupanca(const QString& identificacao, const QString& plano, std::vector<SaldoPoupanca>* saldos,
                           QString* erro)
{
    // Cleared first, so rows of an earlier call never mix with these.
    saldos->clear();
    QString sql = QStringLiteral("SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, "
                                 "TipoPlano, BaseCalc, SaldoPorcentagem FROM PARCPOUP WHERE Identificacao = ?");
    QVariantList valores{identificacao};
    // An empty plano adds no filter, so every row of the case is read.
    if (!plano.isEmpty()) {
        sql += QStringLiteral(" AND TipoPlano = ?");
        valores.append(plano);
    }
    // The order of the ChaveTipoData index: kind (folded), date, then as recorded.
    sql += QStringLiteral(" ORDER BY Tipo COLLATE PTBR_CI, DataInicial, rowid");
    // The column indices follow the SELECT list: 1 is Tipo, 8 TipoPlano, 9 BaseCalc, 10
    // SaldoPorcentagem.
    return LeLinhas(sql, valores, erro, [&](const QSqlQuery& q) {
        SaldoPoupanca s;
        LeColunasParcela(q, "PARCPOUP", &s);
        // Tipo is stored as text: it is trimmed and converted, and text that is not a number gives
        // 0.
        s.tipo = TipoParcelaDe(q.value(1).toString().trimmed().toInt());
        s.tipoPlano = q.value(8).toString().trimmed();
        s.baseCalc = ValorGravado("PARCPOUP", "BaseCalc", q.value(9)).toDouble();
        s.saldoPorcentagem = q.value(10).toDouble();
        saldos->push_back(s);
    });
}

bool CarregaIndicesPoupanca(std::vector<DiaPoupanca>* dias, QString* erro)
{
    dias->clear();
    // No filter, so every index row is read, ordered by date alone.
    return LeLinhas(QStringLiteral("SELECT Data, Valor, Expurgo FROM INDPOUP ORDER BY Data"), {}, erro,
                    [&](const QSqlQuery& q) {
                        dias->push_back({ValorGravado("INDPOUP", "Data", q.value(0)).toDate(), q.value(1).toDouble(),
                                         q.value(2).toDouble()});
                    });
}

bool CarregaDadosPoupanca(const QString& identificacao, const QString& plano, DadosPoupanca* dados, QString* erro)
{
    return CarregaSaldosPoupanca(identificacao, plano, &dados->saldos, erro)
        && CarregaIndicesPoupanca(&dados->indices, erro) && CarregaMoedas(&dados->moedas, erro);
}

} // namespace quintara
