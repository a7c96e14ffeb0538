#include "CarregaDadosCivil.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quintara {

namespace {

// Runs one prepared query with its bound values; the caller walks the rows.
bool executa(QSqlQuery& q, const QString& sql, const QVariantList& valores, QString* erro)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    if (!q.exec()) {
        if (erro)
            *erro = q.lastError().text();
        return false;
    }
    return true;
}

// A stored value read back the way the Dataset reads it (dates from ISO text, currency from ten-thousandths).
QVariant campo(const char* tabela, const char* nome, const QVariant& v)
{
    const TableDef* t = Schema::table(QString::fromLatin1(tabela));
    const FieldDef* f = t ? t->field(QString::fromLatin1(nome)) : nullptr;
    return f ? Dataset::fromStorage(*f, v) : v;
}

bool sim(const QVariant& v) { return v.toString().trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0; }

} // namespace

bool CarregaParcelasCivil(const QString& identificacao, std::vector<ParcelaCivil>* parcelas, QString* erro)
{
    parcelas->clear();
    QSqlQuery q(Database::connection());
    // The same order as the ChaveTipoData index: its text field folds case and accents, ties by row number.
    if (!executa(q,
                 QStringLiteral("SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico, "
                                "TaxaSelic, NomeJuro FROM PARCELA WHERE Identificacao = ? "
                                "ORDER BY Tipo COLLATE PTBR_CI, DataInicial, rowid"),
                 {identificacao}, erro))
        return false;
    while (q.next()) {
        ParcelaCivil p;
        p.numero = q.value(0).toInt();
        p.tipo = q.value(1).toString().trimmed().toInt();
        p.dataInicial = campo("PARCELA", "DataInicial", q.value(2)).toDate();
        p.valor = campo("PARCELA", "Valor", q.value(3)).toDouble();
        p.juros = sim(q.value(4));
        p.dataJuros = campo("PARCELA", "DataJuros", q.value(5)).toDate();
        p.correcao = sim(q.value(6));
        p.historico = q.value(7).toString();
        p.taxaSelic = sim(q.value(8));
        p.nomeJuro = q.value(9).toString();
        parcelas->push_back(p);
    }
    return true;
}

bool CarregaParcelasRapidas(std::vector<ParcelaCivil>* parcelas, QString* erro)
{
    parcelas->clear();
    QSqlQuery q(Database::connection());
    if (!executa(q,
                 QStringLiteral("SELECT Numero, Tipo, DataInicial, Valor, Juros, DataJuros, Correcao, Historico "
                                "FROM PARCELARAPID ORDER BY Identificacao COLLATE PTBR_CI, Tipo COLLATE PTBR_CI, "
                                "DataInicial, rowid"),
                 {}, erro))
        return false;
    while (q.next()) {
        ParcelaCivil p;
        p.numero = q.value(0).toInt();
        // The window writes "P" (principal); a numeric kind is read as the civil tables read it.
        const QString tipo = q.value(1).toString().trimmed();
        bool numerico = false;
        const int n = tipo.toInt(&numerico);
        p.tipo = numerico && n >= 1 && n <= 3 ? n : 1;
        p.dataInicial = campo("PARCELARAPID", "DataInicial", q.value(2)).toDate();
        p.valor = campo("PARCELARAPID", "Valor", q.value(3)).toDouble();
        p.juros = sim(q.value(4));
        p.dataJuros = campo("PARCELARAPID", "DataJuros", q.value(5)).toDate();
        p.correcao = sim(q.value(6));
        p.historico = q.value(7).toString();
        parcelas->push_back(p);
    }
    return true;
}

bool CarregaExpurgosCivil(const QString& identificacao, std::vector<ExpurgoCivil>* expurgos, QString* erro)
{
    expurgos->clear();
    QSqlQuery q(Database::connection());
    if (!executa(q,
                 QStringLiteral("SELECT DataInicial, Valor FROM EXPURGOS WHERE Identificacao = ? "
                                "ORDER BY DataInicial, rowid"),
                 {identificacao}, erro))
        return false;
    while (q.next())
        expurgos->push_back({campo("EXPURGOS", "DataInicial", q.value(0)).toDate(), q.value(1).toDouble()});
    return true;
}

bool CarregaTabelaCivil(int codigo, TabelaIndiceCivil* tabela, QString* erro)
{
    *tabela = TabelaIndiceCivil();
    tabela->codigo = codigo;
    {
        QSqlQuery q(Database::connection());
        if (!executa(q, QStringLiteral("SELECT Nome, Tipo FROM TABELA WHERE Codigo = ?"), {codigo}, erro))
            return false;
        if (q.next()) {
            tabela->nome = q.value(0).toString();
            const QString tipo = q.value(1).toString().trimmed().toUpper();
            tabela->tipo = tipo.isEmpty() ? QChar() : tipo.at(0);
        }
    }
    QSqlQuery q(Database::connection());
    if (!executa(q,
                 QStringLiteral("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = ? ORDER BY DataTabela"),
                 {codigo}, erro))
        return false;
    while (q.next())
        tabela->linhas.push_back({campo("INDICE", "DataTabela", q.value(0)).toDate(), q.value(1).toDouble()});
    return true;
}

bool CarregaMoedasCivil(std::vector<MudancaMoeda>* moedas, QString* erro)
{
    moedas->clear();
    QSqlQuery q(Database::connection());
    if (!executa(q, QStringLiteral("SELECT DataMoeda, Simbolo, Divisor FROM MOEDA ORDER BY DataMoeda"), {}, erro))
        return false;
    while (q.next())
        moedas->push_back({campo("MOEDA", "DataMoeda", q.value(0)).toDate(), q.value(1).toString().trimmed(),
                           q.value(2).toInt()});
    return true;
}

bool CarregaSelicCivil(std::vector<LinhaIndice>* selic, QString* erro)
{
    selic->clear();
    QSqlQuery q(Database::connection());
    if (!executa(q,
                 QStringLiteral("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = ? ORDER BY DataTabela"),
                 {TabelaSelic}, erro))
        return false;
    while (q.next())
        selic->push_back({campo("INDICE", "DataTabela", q.value(0)).toDate(), q.value(1).toDouble()});
    return true;
}

bool CarregaDadosCivil(const QString& identificacao, int codigoTabela, DadosCalculoCivil* dados, QString* erro)
{
    return CarregaParcelasCivil(identificacao, &dados->parcelas, erro)
        && CarregaExpurgosCivil(identificacao, &dados->expurgos, erro)
        && CarregaTabelaCivil(codigoTabela, &dados->tabela, erro) && CarregaMoedasCivil(&dados->moedas, erro)
        && CarregaSelicCivil(&dados->selic, erro);
}

} // namespace quintara
