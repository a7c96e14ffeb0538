/*
 * Loads the condominium units that an EscolhaUnidades chooses from PROCESSOCONDO, then all their
 * fees from PARCELACONDO, using QSqlQuery on Database::connection(). The unit pass fills the
 * output vector and a hash from identification to vector slot. The fee pass runs only when a unit
 * was kept and uses that hash to append each fee to its unit.
 */
#include "CarregaDadosCondominio.h"

#include "civil/CarregaDadosCivil.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace quintara {

namespace {

// Returns false when prepare or exec fails, and copies the driver's error text into erro when erro
// is given.
bool consulta(QSqlQuery& q, const QString& sql, QString* erro)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql) || !q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    return true;
}

// When the table or the field is not in the schema, the raw value passes through unchanged.
QVariant campo(const char* nome, const QVariant& v)
{
    const TableDef* t = Schema::table(QStringLiteral("PARCELACONDO"));
    const FieldDef* f = t ? t->field(QString::fromLatin1(nome)) : nullptr;
    return f ? Dataset::fromStorage(*f, v) : v;
}

// Only "S" or "s" after trimming counts as yes; anything else, null included, is false.
bool sim(const QVariant& v) { return v.toString().trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0; }

} // namespace

bool CarregaUnidadesCondominio(const EscolhaUnidades& escolha, std::vector<UnidadeCondominio>* unidades, QString* erro)
{
    // The vector is emptied first, so a failed query leaves no units from an earlier call.
    unidades->clear();
    QSqlQuery q(Database::connection());
    if (!consulta(q, QStringLiteral("SELECT Identificacao, Secretaria FROM PROCESSOCONDO ORDER BY Identificacao"), erro))
        return false;
    QHash<QString, size_t> posicao;
    while (q.next()) {
        UnidadeCondominio u;
        u.identificacao = q.value(0).toString();
        u.secretaria = q.value(1).toString();
        if (!UnidadeEscolhida(escolha, u.identificacao, u.secretaria))
            continue;
        // QHash::insert replaces the slot of a repeated identification, so all its fees go to the
        // last unit read with that identification.
        posicao.insert(u.identificacao, unidades->size());
        unidades->push_back(u);
    }
    // With no chosen unit, the fee query is skipped.
    if (unidades->empty())
        return true;
    QSqlQuery p(Database::connection());
    // All fees at once, in the order of the ChaveTipoData index (its text fields fold case and accents, ties by
    // row number), dealt to their units.
    if (!consulta(p,
                  QStringLiteral("SELECT Identificacao, DataInicial, Valor, Juros, DataJuros, Correcao "
                                 "FROM PARCELACONDO ORDER BY Identificacao COLLATE PTBR_CI, Tipo COLLATE PTBR_CI, "
                                 "DataInicial, rowid"),
                  erro))
        return false;
    while (p.next()) {
        const auto it = posicao.constFind(p.value(0).toString());
        // Fees of units that the choice left out are dropped.
        if (it == posicao.constEnd())
            continue;
        ParcelaCondominio f;
        f.dataInicial = campo("DataInicial", p.value(1)).toDate();
        f.valor = campo("Valor", p.value(2)).toDouble();
        f.juros = sim(p.value(3));
        f.dataJuros = campo("DataJuros", p.value(4)).toDate();
        f.correcao = sim(p.value(5));
        (*unidades)[*it].parcelas.push_back(f);
    }
    return true;
}

bool CarregaDadosCondominio(const EscolhaUnidades& escolha, int codigoTabela, DadosCalculoCondominio* dados,
                            QString* erro)
{
    // The && chain stops at the first load that fails, and what was loaded before it stays in
    // dados.
    return CarregaUnidadesCondominio(escolha, &dados->unidades, erro)
        && CarregaTabelaCivil(codigoTabela, &dados->tabela, erro) && CarregaMoedasCivil(&dados->moedas, erro);
}

} // namespace quintara
