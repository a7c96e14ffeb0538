#include "CarregaDadosCivil.h"

#include "db/Database.h"
#include "db/LeituraTabela.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace quintara {

namespace {

// A column of the current row as the Qt SQLite driver hands it on, for the conversions the other loaders use.
QVariant ComoQtSql(sqlite3_stmt* st, int coluna)
{
    switch (sqlite3_column_type(st, coluna)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, coluna)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, coluna));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, coluna)),
                                   sqlite3_column_bytes(st, coluna)));
    default:
        return QVariant(QString(static_cast<const QChar*>(sqlite3_column_text16(st, coluna)),
                                sqlite3_column_bytes16(st, coluna) / qsizetype(sizeof(QChar))));
    }
}

// The text of a column; a null text for NULL, as the driver gives it.
QString Texto(sqlite3_stmt* st, int coluna)
{
    if (sqlite3_column_type(st, coluna) != SQLITE_TEXT)
        return ComoQtSql(st, coluna).toString();
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, coluna)),
                             sqlite3_column_bytes(st, coluna));
}

// A date stored as ISO text "yyyy-mm-dd" (anything else is read the way the Dataset reads it).
QDate Data(sqlite3_stmt* st, int coluna, const char* campo)
{
    if (sqlite3_column_type(st, coluna) == SQLITE_TEXT && sqlite3_column_bytes(st, coluna) == 10) {
        const auto* t = sqlite3_column_text(st, coluna);
        auto digitos = [t](int de, int n) {
            int v = 0;
            for (int i = de; i < de + n; ++i) {
                if (t[i] < '0' || t[i] > '9')
                    return -1;
                v = v * 10 + (t[i] - '0');
            }
            return v;
        };
        const int ano = digitos(0, 4), mes = digitos(5, 2), dia = digitos(8, 2);
        if (t[4] == '-' && t[7] == '-' && ano > 0 && mes >= 0 && dia >= 0)
            return QDate(ano, mes, dia);
    }
    return ValorGravado("PARCELA", campo, ComoQtSql(st, coluna)).toDate();
}

// A flag column: "S" in any case, blanks around, counts as set.
bool Sim(sqlite3_stmt* st, int coluna)
{
    if (sqlite3_column_type(st, coluna) == SQLITE_TEXT && sqlite3_column_bytes(st, coluna) == 1) {
        const unsigned char c = sqlite3_column_text(st, coluna)[0];
        return c == 'S' || c == 's';
    }
    return CampoSim(ComoQtSql(st, coluna));
}

sqlite3* ConexaoSqlite()
{
    const QVariant h = Database::connection().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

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
    sqlite3* db = ConexaoSqlite();
    if (!db) {
        if (erro)
            *erro = QStringLiteral("O banco de dados não está aberto.");
        return false;
    }
    // The order of the ChaveTipoData index (its text fields fold case and accents, ties by row number), read by
    // walking that index: the case is compared in the index's collation, whose equality is exact, so SQLite sorts
    // nothing (sorting a large case through the collation cost more than the run). The rows are read with SQLite's
    // own calls: a case's entries are the one large read of a run, and the driver's per-value conversions cost
    // more than the reading itself.
    static const char sql[] =
        "SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, TaxaSelic, NomeJuro "
        "FROM PARCELA WHERE Identificacao COLLATE PTBR_CI = ? "
        "ORDER BY Identificacao COLLATE PTBR_CI, Tipo COLLATE PTBR_CI, DataInicial, rowid";
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray id = identificacao.toUtf8();
        rc = sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    }
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            break;
        ParcelaCivil p;
        p.numero = sqlite3_column_type(st, 0) == SQLITE_INTEGER ? int(sqlite3_column_int64(st, 0))
                                                               : ComoQtSql(st, 0).toInt();
        if (sqlite3_column_type(st, 1) == SQLITE_TEXT && sqlite3_column_bytes(st, 1) == 1
            && sqlite3_column_text(st, 1)[0] >= '0' && sqlite3_column_text(st, 1)[0] <= '9')
            p.tipo = sqlite3_column_text(st, 1)[0] - '0';
        else
            p.tipo = ComoQtSql(st, 1).toString().trimmed().toInt();
        p.dataInicial = Data(st, 2, "DataInicial");
        p.valor = sqlite3_column_type(st, 3) == SQLITE_INTEGER
                      ? double(sqlite3_column_int64(st, 3)) / 10000.0
                      : ValorGravado("PARCELA", "Valor", ComoQtSql(st, 3)).toDouble();
        p.juros = Sim(st, 4);
        p.dataJuros = Data(st, 5, "DataJuros");
        p.correcao = Sim(st, 6);
        p.historico = Texto(st, 7);
        p.taxaSelic = Sim(st, 8);
        p.nomeJuro = Texto(st, 9);
        parcelas->push_back(std::move(p));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        if (erro)
            *erro = TextoErroSqlite(sqlite3_extended_errcode(db));
        parcelas->clear();
    }
    sqlite3_finalize(st);
    return ok;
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
