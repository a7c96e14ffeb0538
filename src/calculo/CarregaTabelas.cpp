#include "CarregaTabelas.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlQuery>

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

bool CarregaTabelaIndice(int codigo, TabelaIndice* tabela, QString* erro)
{
    *tabela = TabelaIndice();
    tabela->codigo = codigo;
    {
        QSqlQuery q(Database::connection());
        if (!ExecutaConsulta(q, QStringLiteral("SELECT Nome, Tipo FROM TABELA WHERE Codigo = ?"), {codigo}, erro))
            return false;
        if (q.next()) {
            tabela->nome = q.value(0).toString();
            tabela->tipo = TipoTabelaDe(q.value(1).toString());
        }
    }
    return carregaIndice(codigo, &tabela->linhas, erro);
}

bool CarregaMoedas(std::vector<MudancaMoeda>* moedas, QString* erro)
{
    moedas->clear();
    return LeLinhas(QStringLiteral("SELECT DataMoeda, Simbolo, Divisor FROM MOEDA ORDER BY DataMoeda"), {}, erro,
                    [&](const QSqlQuery& q) {
                        moedas->push_back({ValorGravado("MOEDA", "DataMoeda", q.value(0)).toDate(),
                                           q.value(1).toString().trimmed(), q.value(2).toInt()});
                    });
}

bool CarregaSelic(std::vector<LinhaIndice>* selic, QString* erro)
{
    selic->clear();
    return carregaIndice(TabelaSelic, selic, erro);
}

TabelasGerador CarregaTabelasGerador()
{
    TabelasGerador t;
    QSqlDatabase db = Database::connection();
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT TabelaMinimo FROM PREFER ORDER BY Software LIMIT 1"));
        if (q.next())
            t.tabelaMinimo = q.value(0).toInt();
    }
    const TableDef& indice = *Schema::table(QStringLiteral("INDICE"));
    const FieldDef& dataTabela = *indice.field(QStringLiteral("DataTabela"));
    const FieldDef& percentual = *indice.field(QStringLiteral("Percentual"));
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = ? ORDER BY DataTabela"));
        q.addBindValue(t.tabelaMinimo);
        if (q.exec())
            while (q.next())
                t.dados.salarioMinimo.push_back({Dataset::fromStorage(dataTabela, q.value(0)).toDate(),
                                                 Dataset::fromStorage(percentual, q.value(1)).toDouble()});
    }
    const TableDef& urv = *Schema::table(QStringLiteral("URV"));
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT Data, Valor FROM URV")))
            while (q.next())
                t.dados.urv.insert(Dataset::fromStorage(*urv.field(QStringLiteral("Data")), q.value(0)).toDate(),
                                   Dataset::fromStorage(*urv.field(QStringLiteral("Valor")), q.value(1)).toDouble());
    }
    const TableDef& moeda = *Schema::table(QStringLiteral("MOEDA"));
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("SELECT DataMoeda, Simbolo, Divisor FROM MOEDA ORDER BY DataMoeda")))
            while (q.next())
                t.dados.moedas.push_back({Dataset::fromStorage(*moeda.field(QStringLiteral("DataMoeda")), q.value(0)).toDate(),
                                          q.value(1).toString(), q.value(2).toInt()});
    }
    return t;
}

} // namespace quintara
