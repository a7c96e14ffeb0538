#include "CarregaDadosCivil.h"

#include "db/Database.h"
#include "db/LeituraTabela.h"

namespace quintara {


bool CarregaParcelasCivil(const QString& identificacao, std::vector<ParcelaCivil>* parcelas, QString* erro)
{
    parcelas->clear();
    // The order of the ChaveTipoData index (its text fields fold case and accents, ties by row number), read by
    // walking that index: the case is compared in the index's collation, whose equality is exact, so SQLite sorts
    // nothing (sorting a large case through the collation cost more than the run).
    return LeLinhas(QStringLiteral("SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, "
                                   "TaxaSelic, NomeJuro FROM PARCELA WHERE Identificacao COLLATE PTBR_CI = ? "
                                   "ORDER BY Identificacao COLLATE PTBR_CI, Tipo COLLATE PTBR_CI, DataInicial, rowid"),
                    {identificacao}, erro, [&](const QSqlQuery& q) {
                        ParcelaCivil p;
                        LeColunasParcela(q, "PARCELA", &p);
                        p.tipo = q.value(1).toString().trimmed().toInt();
                        p.taxaSelic = CampoSim(q.value(8));
                        p.nomeJuro = q.value(9).toString();
                        parcelas->push_back(p);
                    });
}

bool CarregaExpurgosCivil(const QString& identificacao, std::vector<ExpurgoCivil>* expurgos, QString* erro)
{
    expurgos->clear();
    return LeLinhas(QStringLiteral("SELECT DataInicial, Valor FROM EXPURGOS WHERE Identificacao = ? "
                                   "ORDER BY DataInicial, rowid"),
                    {identificacao}, erro, [&](const QSqlQuery& q) {
                        expurgos->push_back(
                            {ValorGravado("EXPURGOS", "DataInicial", q.value(0)).toDate(), q.value(1).toDouble()});
                    });
}


bool CarregaDadosCivil(const QString& identificacao, int codigoTabela, DadosCalculoCivil* dados, QString* erro)
{
    return CarregaParcelasCivil(identificacao, &dados->parcelas, erro)
        && CarregaExpurgosCivil(identificacao, &dados->expurgos, erro)
        && CarregaTabelaIndice(codigoTabela, &dados->tabela, erro) && CarregaMoedas(&dados->moedas, erro)
        && CarregaSelic(&dados->selic, erro);
}

} // namespace quintara
