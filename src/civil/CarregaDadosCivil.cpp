#include "CarregaDadosCivil.h"
#include "core/Money.h"

#include "db/Database.h"
#include "db/LeituraTabela.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <algorithm>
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

// A date stored as ISO text "yyyy-mm-dd" as the number yyyymmdd (which orders as the text does); -1 for any other
// value.
int DataIso(sqlite3_stmt* st, int coluna)
{
    if (sqlite3_column_type(st, coluna) != SQLITE_TEXT || sqlite3_column_bytes(st, coluna) != 10)
        return -1;
    const auto* t = sqlite3_column_text(st, coluna);
    int v = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            if (t[i] != '-')
                return -1;
        } else if (t[i] >= '0' && t[i] <= '9') {
            v = v * 10 + (t[i] - '0');
        } else {
            return -1;
        }
    }
    return v;
}

// A stored date (anything but ISO text is read the way the Dataset reads it).
QDate Data(sqlite3_stmt* st, int coluna, const char* campo)
{
    const int iso = DataIso(st, coluna);
    if (iso >= 10000)
        return QDate(iso / 10000, iso / 100 % 100, iso % 100);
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

// The place of an entry in the ChaveTipoData order (the case, the kind and the date, folding case and accents, then
// the row number) when its kind is one digit and its date ISO text or empty, as the program writes them: the kind's
// digit, the date as yyyymmdd (-1 when empty: empty sorts first) and the row number.
struct ChaveParcela {
    int tipo = 0;
    int data = -1;
    qint64 linha = 0;
};

// The entries a query gives, in its order. With chaves, the query's eleventh column is the row number and each
// row's place in the ChaveTipoData order is kept; a row of another form stops the reading with *simples false.
bool LeParcelas(sqlite3* db, const char* sql, const QByteArray& id, std::vector<ParcelaCivil>* parcelas,
                std::vector<ChaveParcela>* chaves, bool* simples, QString* erro)
{
    parcelas->clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    QByteArray nomeAnterior;
    bool temNomeAnterior = false;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            break;
        const bool tipoDigito = sqlite3_column_type(st, 1) == SQLITE_TEXT && sqlite3_column_bytes(st, 1) == 1
                                && sqlite3_column_text(st, 1)[0] >= '0' && sqlite3_column_text(st, 1)[0] <= '9';
        if (chaves) {
            ChaveParcela c;
            c.data = DataIso(st, 2);
            if (!tipoDigito || (c.data < 0 && sqlite3_column_type(st, 2) != SQLITE_NULL)) {
                *simples = false;
                rc = SQLITE_DONE;
                break;
            }
            c.tipo = sqlite3_column_text(st, 1)[0] - '0';
            c.linha = sqlite3_column_int64(st, 10);
            chaves->push_back(c);
        }
        ParcelaCivil p;
        p.numero = sqlite3_column_type(st, 0) == SQLITE_INTEGER ? int(sqlite3_column_int64(st, 0))
                                                               : ComoQtSql(st, 0).toInt();
        p.tipo = TipoParcelaDe(tipoDigito ? sqlite3_column_text(st, 1)[0] - '0'
                                          : ComoQtSql(st, 1).toString().trimmed().toInt());
        p.dataInicial = Data(st, 2, "DataInicial");
        p.valor = sqlite3_column_type(st, 3) == SQLITE_INTEGER
                      ? DeDezMilesimos(sqlite3_column_int64(st, 3))
                      : ValorGravado("PARCELA", "Valor", ComoQtSql(st, 3)).toDouble();
        p.juros = Sim(st, 4);
        p.dataJuros = Data(st, 5, "DataJuros");
        p.correcao = Sim(st, 6);
        p.historico = Texto(st, 7);
        p.taxaSelic = Sim(st, 8);
        // The interest's name repeats from entry to entry: one shared text instead of a copy each.
        const bool nomeTexto = sqlite3_column_type(st, 9) == SQLITE_TEXT;
        if (nomeTexto && temNomeAnterior
            && nomeAnterior == QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(st, 9)),
                                              sqlite3_column_bytes(st, 9))) {
            p.nomeJuro = parcelas->back().nomeJuro;
        } else {
            p.nomeJuro = Texto(st, 9);
            temNomeAnterior = nomeTexto;
            if (nomeTexto)
                nomeAnterior = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 9)),
                                          sqlite3_column_bytes(st, 9));
        }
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

} // namespace

bool CarregaParcelasCivil(const QString& identificacao, std::vector<ParcelaCivil>* parcelas, QString* erro)
{
    parcelas->clear();
    sqlite3* db = Database::sqliteHandle(Database::connection());
    if (!db) {
        if (erro)
            *erro = QStringLiteral("O banco de dados não está aberto.");
        return false;
    }
    // The rows are read with SQLite's own calls: a case's entries are the one large read of a run, and the
    // driver's per-value conversions cost more than the reading itself. They are read in the table's order (the
    // case's rows lie together there), then put in the order of the ChaveTipoData index: walking the index instead
    // reaches the rows one by one all over the table, at three times the cost. The case compared exactly is the
    // case compared in the index's collation, whose equality is exact.
    const QByteArray id = identificacao.toUtf8();
    std::vector<ChaveParcela> chaves;
    bool simples = true;
    // Room for every entry at once (the count walks the key alone): growing the list as it fills costs more than
    // the reading.
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM PARCELA WHERE Identificacao = ?", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW) {
            const size_t n = size_t(std::max<sqlite3_int64>(0, sqlite3_column_int64(st, 0)));
            parcelas->reserve(n);
            chaves.reserve(n);
        }
        sqlite3_finalize(st);
    }
    if (!LeParcelas(db,
                    "SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, TaxaSelic, "
                    "NomeJuro, rowid FROM PARCELA WHERE Identificacao = ?",
                    id, parcelas, &chaves, &simples, erro))
        return false;
    if (simples) {
        // The order by sorting the keys alone, then the entries moved into it in place, cycle by cycle.
        struct Posicao {
            quint32 tipoData;   // kind and date: the kind's digit above the date + 1 (yyyymmdd + 1 < 2^27)
            qint64 linha;
            quint32 indice;
        };
        std::vector<Posicao> ordem(chaves.size());
        for (size_t i = 0; i < chaves.size(); ++i)
            ordem[i] = {quint32(chaves[i].tipo) << 27 | quint32(chaves[i].data + 1), chaves[i].linha, quint32(i)};
        std::sort(ordem.begin(), ordem.end(), [](const Posicao& x, const Posicao& y) {
            return x.tipoData != y.tipoData ? x.tipoData < y.tipoData : x.linha < y.linha;
        });
        std::vector<ParcelaCivil>& v = *parcelas;
        for (size_t i = 0; i < ordem.size(); ++i) {
            // Position i takes the entry from ordem[i].indice; follow the cycle that starts here once.
            if (ordem[i].indice == i || ordem[i].indice == quint32(-1))
                continue;
            ParcelaCivil guardada = std::move(v[i]);
            size_t j = i;
            while (ordem[j].indice != i) {
                const size_t de = ordem[j].indice;
                v[j] = std::move(v[de]);
                ordem[j].indice = quint32(-1);
                j = de;
            }
            v[j] = std::move(guardada);
            ordem[j].indice = quint32(-1);
        }
        return true;
    }
    // A kind or a date of another form: the index itself gives the order (SQLite sorts nothing: the case is
    // compared in the index's collation).
    return LeParcelas(db,
                      "SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, TaxaSelic, "
                      "NomeJuro FROM PARCELA WHERE Identificacao COLLATE PTBR_CI = ? "
                      "ORDER BY Identificacao COLLATE PTBR_CI, Tipo COLLATE PTBR_CI, DataInicial, rowid",
                      id, parcelas, nullptr, nullptr, erro);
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

namespace {

QString naoAbriu(const char* tabela)
{
    return QStringLiteral("Não Foi Possível abrir a tabela \"%1\"").arg(QString::fromLatin1(tabela));
}

} // namespace

bool CarregaCabecalhoCivil(const QString& identificacao, CabecalhoRelatorioCivil* c, QString* cidade, QString* erro)
{
    QString semUso;
    QString& mensagem = erro ? *erro : semUso;
    // The first (and only) preferences row: the city of the summary and the two titles.
    QSqlQuery q(Database::connection());
    if (!ExecutaConsulta(q, QStringLiteral("SELECT Titulo2, Titulo3, Cidade FROM PREFER ORDER BY Software LIMIT 1"),
                         {})) {
        mensagem = naoAbriu("PREFER");
        return false;
    }
    if (q.next()) {
        c->titulo2 = q.value(0).toString();
        c->titulo3 = q.value(1).toString();
        *cidade = q.value(2).toString();
    }
    QSqlQuery caso(Database::connection());
    if (!ExecutaConsulta(caso,
                         QStringLiteral("SELECT Identificacao, Secretaria, Requerente, Requerido, AdvRequerente, "
                                        "AdvRequerido, TipoDeAcao FROM PROCESSO WHERE Identificacao = ?"),
                         {identificacao})) {
        mensagem = naoAbriu("PROCESSO");
        return false;
    }
    c->identificacao = identificacao;
    if (caso.next()) {
        c->identificacao = caso.value(0).toString();
        c->secretaria = caso.value(1).toString();
        c->requerente = caso.value(2).toString();
        c->requerido = caso.value(3).toString();
        c->advRequerente = caso.value(4).toString();
        c->advRequerido = caso.value(5).toString();
        c->tipoDeAcao = caso.value(6).toString();
    }
    return true;
}

} // namespace quintara
