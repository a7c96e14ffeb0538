/*
 * Multi-row writes on a civil case's tables, each made through inTransaction. GravaParcelasGeradas
 * turns generated entries into PARCELA rows through GravaLinhasDoProcesso, which may delete the
 * case's rows first and then hands the inserts to InsereLinhasDoProcesso. DuplicaProcesso copies
 * the case row, its entries and its purges under a new identifier. The counting functions read row
 * totals of one case.
 */
#include "ProcessoOps.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quintara {

namespace {
// Runs the query and, on failure, puts the database's message into erro when the caller gave one.
bool exec(QSqlQuery& q, QString* erro)
{
    if (q.exec())
        return true;
    if (erro)
        *erro = TextoErroBanco(q.lastError());
    return false;
}
} // namespace

bool GravaLinhasDoProcesso(const QString& tabela, const QString& identificacao, const QString& insert, int quantas,
                           const std::function<void(QSqlQuery&, int)>& liga, bool substituir, QString* erro,
                           const std::function<void(int)>& progresso)
{
    // The delete and the inserts run inside the same inTransaction call, so a failed insert is not
    // meant to leave the case without its old rows.
    return inTransaction([&] {
        QSqlDatabase db = Database::connection();
        if (substituir) {
            QSqlQuery del(db);
            del.prepare(QStringLiteral("DELETE FROM %1 WHERE Identificacao = ?").arg(tabela));
            del.addBindValue(identificacao);
            if (!exec(del, erro))
                return false;
        }
        return InsereLinhasDoProcesso(tabela, identificacao, insert, quantas, liga, erro, progresso);
    }, erro);
}

bool InsereLinhasDoProcesso(const QString& tabela, const QString& identificacao, const QString& insert, int quantas,
                            const std::function<void(QSqlQuery&, int)>& liga, QString* erro,
                            const std::function<void(int)>& progresso)
{
    // New rows take consecutive numbers from the one ProximoNumero gives. If it returns 42, three
    // rows get 42, 43 and 44.
    const std::optional<qint64> primeiro = ProximoNumero(tabela, erro);
    if (!primeiro)
        return false;
    qint64 numero = *primeiro;
    QSqlQuery ins(Database::connection());
    if (!ins.prepare(insert)) {
        if (erro)
            *erro = TextoErroBanco(ins.lastError());
        return false;
    }
    // Marks 0 and 1 are bound here for every row; liga binds the rest. Progress counts from 1, so
    // the last call reports quantas.
    for (int i = 0; i < quantas; ++i) {
        ins.bindValue(0, identificacao);
        ins.bindValue(1, numero++);
        liga(ins, i);
        if (!exec(ins, erro))
            return false;
        if (progresso)
            progresso(i + 1);
    }
    return true;
}

bool GravaParcelasGeradas(const QString& identificacao, const std::vector<ParcelaGerada>& parcelas, bool substituir,
                          QString* erro, const std::function<void(int)>& progresso)
{
    // The field definition lets Dataset::toStorage convert each amount into the form this column
    // stores.
    const FieldDef& valor = *Schema::table(QStringLiteral("PARCELA"))->field(QStringLiteral("Valor"));
    // Every generated entry is written as kind "1" with interest and correction on, no SELIC and
    // no interest name. Its interest date is its start date, and its history is cut to 80
    // characters.
    return GravaLinhasDoProcesso(
        QStringLiteral("PARCELA"), identificacao,
        QStringLiteral("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                       "Correcao, Historico, TaxaSelic, NomeJuro) VALUES (?,?,'1',?,?,'S',?,'S',?,'N','')"),
        static_cast<int>(parcelas.size()),
        [&](QSqlQuery& ins, int i) {
            const ParcelaGerada& p = parcelas[static_cast<size_t>(i)];
            ins.bindValue(2, p.data.toString(Qt::ISODate));
            ins.bindValue(3, Dataset::toStorage(valor, p.valor));
            ins.bindValue(4, p.data.toString(Qt::ISODate));
            ins.bindValue(5, p.historico.left(80));
        },
        substituir, erro, progresso);
}

ResultadoDuplicacao DuplicaProcesso(const QString& origem, const QString& novo,
                                    const std::function<void(int, int)>& progresso, QString* erro)
{
    // Checks run in this order: an empty identifier, then one already in PROCESSO, then one longer
    // than 30 characters. The last is reported as ErroGravacao before anything is written.
    if (novo.isEmpty())
        return ResultadoDuplicacao::IdentificacaoVazia;
    QSqlDatabase db = Database::connection();
    {
        QSqlQuery existe(db);
        existe.prepare(QStringLiteral("SELECT 1 FROM PROCESSO WHERE Identificacao = ?"));
        existe.addBindValue(novo);
        if (existe.exec() && existe.next())
            return ResultadoDuplicacao::JaExiste;
    }
    if (novo.size() > 30)
        return ResultadoDuplicacao::ErroGravacao;
    // The count only feeds the gauge's total. It is read before the transaction and stays 0 if the
    // query fails.
    int total = 0;
    {
        QSqlQuery n(db);
        n.prepare(QStringLiteral("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = ?"));
        n.addBindValue(origem);
        if (n.exec() && n.next())
            total = n.value(0).toInt();
    }
    const bool ok = inTransaction([&] {
        QSqlQuery caso(db);
        caso.prepare(QStringLiteral("INSERT INTO PROCESSO (Identificacao, Secretaria, Requerente, Requerido, AdvRequerente, "
                                    "AdvRequerido, TipoDeAcao) SELECT ?, Secretaria, Requerente, Requerido, AdvRequerente, "
                                    "AdvRequerido, TipoDeAcao FROM PROCESSO WHERE Identificacao = ?"));
        caso.addBindValue(novo);
        caso.addBindValue(origem);
        // No row copied means the origin case does not exist, and the whole duplication fails.
        if (!exec(caso, erro) || caso.numRowsAffected() != 1)
            return false;
        // Entries one by one, for the gauge; every field is copied so the copy computes like the original.
        QSqlQuery le(db);
        le.setForwardOnly(true);
        le.prepare(QStringLiteral("SELECT Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, TaxaSelic, "
                                  "NomeJuro FROM PARCELA WHERE Identificacao = ? ORDER BY Tipo, DataInicial, Numero"));
        le.addBindValue(origem);
        if (!exec(le, erro))
            return false;
        const std::optional<qint64> primeiro = ProximoNumero(QStringLiteral("PARCELA"), erro);
        if (!primeiro)
            return false;
        qint64 numero = *primeiro;
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                                   "Correcao, Historico, TaxaSelic, NomeJuro) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
        int feitos = 0;
        while (le.next()) {
            ins.bindValue(0, novo);
            ins.bindValue(1, numero++);
            // The nine selected columns go, in SELECT order, into marks 2 to 10.
            for (int i = 0; i < 9; ++i)
                ins.bindValue(2 + i, le.value(i));
            if (!exec(ins, erro))
                return false;
            if (progresso)
                progresso(++feitos, total);
        }
        // Purges are copied with a single INSERT … SELECT. ROW_NUMBER starts at 1, so the base is
        // one below the first free number. With 17 free and three purges, the copies get 17, 18
        // and 19 in date order.
        const std::optional<qint64> expurgo = ProximoNumero(QStringLiteral("EXPURGOS"), erro);
        if (!expurgo)
            return false;
        QSqlQuery exp(db);
        exp.prepare(QStringLiteral("INSERT INTO EXPURGOS (Identificacao, Numero, DataInicial, Valor) "
                                   "SELECT ?, ? + ROW_NUMBER() OVER (ORDER BY DataInicial, Numero), "
                                   "DataInicial, Valor FROM EXPURGOS WHERE Identificacao = ?"));
        exp.addBindValue(novo);
        exp.addBindValue(*expurgo - 1);
        exp.addBindValue(origem);
        return exec(exp, erro);
    }, erro);
    // Any failure inside the transaction, including a missing origin, comes back as ErroGravacao.
    return ok ? ResultadoDuplicacao::Ok : ResultadoDuplicacao::ErroGravacao;
}


// The table name is written into the SQL text, while the identifier is bound. A failed query or an
// empty result gives nullopt, with erro set only when the query itself fails.
std::optional<int> ContaLinhasDoProcesso(const QString& tabela, const QString& identificacao, QString* erro)
{
    QSqlQuery n(Database::connection());
    n.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Identificacao = ?").arg(tabela));
    n.addBindValue(identificacao);
    if (!exec(n, erro) || !n.next())
        return std::nullopt;
    return n.value(0).toInt();
}

int ContaParcelas(const QString& identificacao)
{
    // A read failure and a case without entries both give 0 here.
    return ContaLinhasDoProcesso(QStringLiteral("PARCELA"), identificacao).value_or(0);
}

} // namespace quintara
