#include "CarregaDadosCivil.h"

#include "db/Database.h"
#include "db/LeituraTabela.h"

namespace quintara {

namespace {

// The rows of one index table by date: the civil table and the SELIC both come this way.
bool carregaIndice(int tabela, std::vector<LinhaIndice>* linhas, QString* erro)
{
    return LeLinhas(QStringLiteral("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = ? ORDER BY DataTabela"),
                    {tabela}, erro, [&](const QSqlQuery& q) {
                        linhas->push_back({ValorGravado("INDICE", "DataTabela", q.value(0)).toDate(),
                                           q.value(1).toDouble()});
                    });
}

} // namespace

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

bool CarregaTabelaCivil(int codigo, TabelaIndiceCivil* tabela, QString* erro)
{
    *tabela = TabelaIndiceCivil();
    tabela->codigo = codigo;
    {
        QSqlQuery q(Database::connection());
        if (!ExecutaConsulta(q, QStringLiteral("SELECT Nome, Tipo FROM TABELA WHERE Codigo = ?"), {codigo}, erro))
            return false;
        if (q.next()) {
            tabela->nome = q.value(0).toString();
            const QString tipo = q.value(1).toString().trimmed().toUpper();
            tabela->tipo = tipo.isEmpty() ? QChar() : tipo.at(0);
        }
    }
    return carregaIndice(codigo, &tabela->linhas, erro);
}

bool CarregaMoedasCivil(std::vector<MudancaMoeda>* moedas, QString* erro)
{
    moedas->clear();
    return LeLinhas(QStringLiteral("SELECT DataMoeda, Simbolo, Divisor FROM MOEDA ORDER BY DataMoeda"), {}, erro,
                    [&](const QSqlQuery& q) {
                        moedas->push_back({ValorGravado("MOEDA", "DataMoeda", q.value(0)).toDate(),
                                           q.value(1).toString().trimmed(), q.value(2).toInt()});
                    });
}

bool CarregaSelicCivil(std::vector<LinhaIndice>* selic, QString* erro)
{
    selic->clear();
    return carregaIndice(TabelaSelic, selic, erro);
}

bool CarregaDadosCivil(const QString& identificacao, int codigoTabela, DadosCalculoCivil* dados, QString* erro)
{
    return CarregaParcelasCivil(identificacao, &dados->parcelas, erro)
        && CarregaExpurgosCivil(identificacao, &dados->expurgos, erro)
        && CarregaTabelaCivil(codigoTabela, &dados->tabela, erro) && CarregaMoedasCivil(&dados->moedas, erro)
        && CarregaSelicCivil(&dados->selic, erro);
}

} // namespace quintara
