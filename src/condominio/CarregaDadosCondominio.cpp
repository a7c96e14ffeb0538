/*
 * Reads the chosen condominium units and then all their fees, each query through a LeLinhas row
 * callback. The first callback keeps the units that UnidadeEscolhida accepts and records each
 * unit's vector slot by identification. The second callback runs only when a unit was kept, and it
 * appends each fee to the unit it finds in that hash. CarregaDadosCondominio then adds the index
 * table and the currency changes.
 */
#include "CarregaDadosCondominio.h"

#include "calculo/CarregaTabelas.h"
#include "db/LeituraTabela.h"

#include <QHash>

namespace quintara {

bool CarregaUnidadesCondominio(const EscolhaUnidades& escolha, std::vector<UnidadeCondominio>* unidades, QString* erro)
{
    // The vector is emptied first, so a failed query leaves no units from an earlier call.
    unidades->clear();
    QHash<QString, size_t> posicao;
    if (!LeLinhas(QStringLiteral("SELECT Identificacao, Secretaria FROM PROCESSOCONDO ORDER BY Identificacao"), {},
                  erro, [&](const QSqlQuery& q) {
                      UnidadeCondominio u;
                      u.identificacao = q.value(0).toString();
                      u.secretaria = q.value(1).toString();
                      // This return skips only the current row, and the callback runs again for
                      // the next one.
                      if (!UnidadeEscolhida(escolha, u.identificacao, u.secretaria))
                          return;
                      // A repeated identification overwrites its slot, so its fees go to the last
                      // unit read with it.
                      posicao.insert(u.identificacao, unidades->size());
                      unidades->push_back(u);
                  }))
        return false;
    // With no chosen unit, the fee query is never run.
    if (unidades->empty())
        return true;
    // All fees at once, in the order of the ChaveTipoData index (its text fields fold case and accents, ties by
    // row number), dealt to their units.
    return LeLinhas(QStringLiteral("SELECT Identificacao, DataInicial, Valor, Juros, DataJuros, Correcao "
                                   "FROM PARCELACONDO ORDER BY Identificacao COLLATE PTBR_CI, Tipo COLLATE PTBR_CI, "
                                   "DataInicial, rowid"),
                    {}, erro, [&](const QSqlQuery& p) {
                        const auto it = posicao.constFind(p.value(0).toString());
                        // Fees of units that were not chosen are ignored.
                        if (it == posicao.constEnd())
                            return;
                        ParcelaCondominio f;
                        // Each stored column is passed through ValorGravado with its table and
                        // field names before it is converted.
                        f.dataInicial = ValorGravado("PARCELACONDO", "DataInicial", p.value(1)).toDate();
                        f.valor = ValorGravado("PARCELACONDO", "Valor", p.value(2)).toDouble();
                        f.juros = CampoSim(p.value(3));
                        f.dataJuros = ValorGravado("PARCELACONDO", "DataJuros", p.value(4)).toDate();
                        f.correcao = CampoSim(p.value(5));
                        (*unidades)[*it].parcelas.push_back(f);
                    });
}

bool CarregaDadosCondominio(const EscolhaUnidades& escolha, int codigoTabela, DadosCalculoCondominio* dados,
                            QString* erro)
{
    // The && chain stops at the first failed load, and the parts loaded before it stay in dados.
    return CarregaUnidadesCondominio(escolha, &dados->unidades, erro)
        && CarregaTabelaIndice(codigoTabela, &dados->tabela, erro) && CarregaMoedas(&dados->moedas, erro);
}

} // namespace quintara
