/*
 * Runs the index update. Each step of a fixed table names a server file, which is fetched through
 * a Fonte, parsed by lePacote into raw data/valor text rows, and merged by mesclaPasso into INDICE
 * or INDPOUP, with dates and numbers converted by converteData, converteMoeda and converteDupla.
 * After the steps, AtualizaTjPR rewrites and extends the derived TJPR table from the stored INPC
 * and IGP-DI months. Stored dates are kept as ISO text, so comparing the strings orders them by
 * day. Each batch of writes runs inside inTransaction, and messages reach the user through
 * Dialogs.
 */
#include "DownloadIndices.h"
#include "core/Money.h"

#include "core/Datas.h"
#include "db/Database.h"
#include "ui/Dialogs.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

namespace quintara::DownloadIndices {

namespace {
// The yearly-adjustment steps come after the steps that write tables 9, 6, 11, 24 and 34, so their
// update pass finds the months merged earlier in the same run. One file may feed several tables;
// each step merges it on its own into its own table code.
const Passo tabelaPassos[NumeroPassos] = {
    {1, "Atualizando IGPM", "igpm.xml", 6, Destino::Indice, 0, "Erro ao Acessar Indices do IGPM", true},
    {2, "Atualizando BTR-TR", "BTN_TR.xml", 8, Destino::Indice, 0, "Erro ao Acessar Indices do BTN-TR", false},
    {3, "Atualizando IGP_DI", "IGP_DI_FGV.xml", 9, Destino::Indice, 0, "Erro ao Acessar Indices do IGP-DI", false},
    {4, "Atualizando INCC-DI", "INCC_DI_FGV.xml", 10, Destino::Indice, 0, "Erro ao Acessar Indices do INCC_DI_FGV", false},
    {5, "Atualizando IPC", "IPC_FIPE.xml", 11, Destino::Indice, 0, "Erro ao Acessar Indices do IPC_FIPE.xml", false},
    {6, "Atualizando IPCAE", "IPCAE_IBGE.xml", 12, Destino::Indice, 0, "Erro ao Acessar Indices do IPCAE_IBGE", false},
    {7, "Atualizando IPC-DI", "IPC_DI_FGV.xml", 13, Destino::Indice, 0, "Erro ao Acessar Indices do IPC_DI_FGV", false},
    {8, "Atualizando SELIC", "SELIC_MENSAL.xml", 14, Destino::Indice, 0, "Erro ao Acessar Indices do SELIC_MENSAL", false},
    {9, "Atualizando TR", "TR_MENSAL.xml", 2, Destino::Indice, 0, "Erro ao Acessar Indices do TR_MENSAL", false},
    {10, "Atualizando INPC", "INPC_IBGE.xml", 24, Destino::Indice, 0, "Erro ao Acessar Indices do INPC_IBGE", false},
    {11, "Atualizando FORUM DE MINAS ", "INPC_IBGE.xml", 4, Destino::Indice, 0, "Erro ao Acessar Indices do FORUM DE MINAS ", false},
    {12, "Atualizando TJDF", "INPC_IBGE.xml", 90, Destino::IndiceDupla, 0, "Erro ao Acessar Indices do TJDF", false},
    {13, "Atualizando TJMG", "INPC_IBGE.xml", 5, Destino::Indice, 0, "Erro ao Acessar Indices do TJMG", false},
    {14, "Atualizando TJSP", "INPC_IBGE.xml", 91, Destino::Indice, 0, "Erro ao Acessar Indices do TJSP", false},
    {15, "Atualizando TJSC", "INPC_IBGE.xml", 93, Destino::Indice, 0, "Erro ao Acessar Indices do TJSC", false},
    {16, "Atualizando TJRO", "INPC_IBGE.xml", 96, Destino::Indice, 0, "Erro ao Acessar Indices do TJRO", false},
    {17, "Atualizando TJMS", "igpm.xml", 94, Destino::Indice, 0, "Erro ao Acessar Indices do TJMS", true},
    {18, "Atualizando Poupanca Diaria", "POUP_DIARIA.xml", 0, Destino::Poupanca, 0, "Erro ao Acessar da Poupança Diária", true},
    {19, "Atualizando Poupança Mensal", "POUPANCA_MENSAL.xml", 15, Destino::Indice, 0, "Erro ao Acessar Indices da Poupança Mensal", true},
    {20, "Atualizando INPC", "INPC_IBGE.xml", 24, Destino::Indice, 0, "Erro ao Acessar Indices do INPC_IBGE", false},
    {21, "Atualizando RJRN Modelo 2 ", "INPC_IBGE.xml", 98, Destino::Indice, 0, "Erro ao Acessar Indices do TJRN MOdelo 2 ", false},
    {22, "Atualizando RJRN Modelo 1 ", "IPCAE_IBGE.xml", 97, Destino::Indice, 0, "Erro ao Acessar Indices do TJRN MOdelo 1 ", false},
    {23, "Atualizando ORTN/OTN/BTN/BTN-TR/SELIC", "SELIC_MENSAL.xml", 100, Destino::Indice, 0, "Erro ao Acessar Indices do ORTN/OTN/BTN/BTN-TR/SELIC", false},
    {24, "Atualizando ORTN_OTN_BTN_BTNTR", "BTN_TR.xml", 101, Destino::Indice, 0, "Erro ao Acessar Indices do ORTN_OTN_BTN_BTNTR", false},
    {25, "Atualizando SALARIO MINIMO", "SALMIN.xml", 1, Destino::Indice, 0, "Erro ao Acessar Indices do SALARIO MINIMO", false},
    {26, "Atualizando CDI", "CDI.xml", 37, Destino::Indice, 0, "Erro ao Acessar Indices do CDI", false},
    {27, "Atualizando UPC", "UPC.xml", 38, Destino::Indice, 0, "Erro ao Acessar Indices do UPC", false},
    {28, "Atualizando TJLP BACEN", "TJLP_BACEN.xml", 61, Destino::Indice, 0, "Erro ao Acessar Indices do TJLP BACEN", false},
    {29, "Atualizando TBF", "TBF.xml", 70, Destino::Indice, 0, "Erro ao Acessar Indices do TBF", false},
    {30, "Atualizando IPA DI FGV", "IPA_DI_FGV.xml", 72, Destino::Indice, 0, "Erro ao Acessar Indices do IPA DI FGV", false},
    {31, "Atualizando CUB SP SINDUSCON", "CUB_SP_SINDUSCON.xml", 43, Destino::Indice, 0, "Erro ao Acessar Indices do CUB SP SINDUSCON", false},
    {32, "Atualizando ICV DIEESE", "ICV_DIEESE.xml", 34, Destino::Indice, 0, "Erro ao Acessar Indices do ICV_DIEESE", false},
    {33, "Atualizando CUB NACIONAL", "CUBNACIONAL.xml", 65, Destino::Indice, 0, "Erro ao Acessar Indices do CUB NACIONAL", false},
    {34, "Atualizando IPA - M", "IPA_M.xml", 103, Destino::Indice, 0, "Erro ao Acessar Indices do IPA-M", false},
    {35, "Atualizando TJLP NACIONAL", "TJLP_RECEITA.xml", 104, Destino::Indice, 0, "Erro ao Acessar Indices do TJLP NACIONAL", false},
    {36, "Atualizando TR MENSAL ", "TR_MENSAL.xml", 68, Destino::Indice, 0, "Erro ao Acessar Indices do TR MENSAL", false},
    {37, "Atualizando Tabela Pratica SP ", "TABELA_PRATICA_SP.xml", 7, Destino::Indice, 0, "Erro ao Acessar Indices da Tabela Pratica SP", false},
    {38, "Atualizando IGP-DI (FGV) Reajuste Anual", "IGP_DI_ReajusteAnual.xml", 105, Destino::ReajusteAnual, 9, "Erro ao Acessar Indices do IGP-DI (FGV) Reajuste Anual", false},
    {39, "Atualizando IGP-M (FGV) Reajuste Anual", "IGP_M_ReajusteAnual.xml", 106, Destino::ReajusteAnual, 6, "Erro ao Acessar Indices do IGP-M (FGV) Reajuste Anual", false},
    {40, "Atualizando IPC (FIPE) Reajuste Anual", "IPC_ReajusteAnual.xml", 107, Destino::ReajusteAnual, 11, "Erro ao Acessar Indices do IPC (FIPE) Reajuste Anual", false},
    {41, "Atualizando IPCA (IBGE) Reajuste Anual", "IPCA_ReajusteAnual.xml", 108, Destino::ReajusteAnual, 36, "Erro ao Acessar Indices do IPCA (IBGE) Reajuste Anual", false},
    {42, "Atualizando INPC (IBGE) Reajuste Anual", "INPC_ReajusteAnual.xml", 109, Destino::ReajusteAnual, 24, "Erro ao Acessar Indices do INPC (IBGE) Reajuste Anual", false},
    {43, "Atualizando ICV (DIEESE) Reajuste Anual", "ICVDIEESE_ReajusteAnual.xml", 110, Destino::ReajusteAnual, 34, "Erro ao Acessar Indices do ICV (DIEESE) Reajuste Anual", false},
    {44, "Atualizando TABELA INSS", "IGP_DI_FGV.xml", 89, Destino::Indice, 0, "Erro ao Acessar Indices da TABELA INSS", false},
    {45, "Atualizando TABELA INSS COM EXPURGOS", "IGP_DI_FGV.xml", 92, Destino::Indice, 0, "Erro ao Acessar Indices do INSS COM EXPURGOS", false},
    {46, "Atualizando TJRJ MOD2", "TJRJ.xml", 102, Destino::Indice, 0, "Erro ao Acessar Indices do TJRJ MOD2", false},
    {47, "Atualizando FGTS JAM 3%", "FGTS_JAM_3.xml", 111, Destino::Indice, 0, "Erro ao Acessar Indices do FGTS JAM 3%", false},
    {48, "Atualizando INCC-M", "INCC_M.xml", 53, Destino::Indice, 0, "Erro ao Acessar Indices do INCC-M", false},
};

// Shown instead of the source's own message for steps whose falhaConexao is set.
QString textoFalhaConexao() { return QStringLiteral("Falha ao conectar a internet, verifique a sua conexão"); }

// Optional sign, digits with an optional decimal comma, optional exponent.
const QRegularExpression& formatoNumero()
{
    // Groups: 1 sign, 2 integer digits, 3 fraction digits, 4 an exponent of at most four digits,
    // which keeps the scale within int. Both digit groups may be empty, so callers must reject
    // texts such as "", "+" or "," themselves. Blanks inside and thousands separators do not
    // match.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d*)(?:,(\\d*))?(?:[eE]([+-]?\\d{1,4}))?$"));
    return re;
}

struct NumeroDecimal {
    bool negativo = false;
    QString digitos;   // integer and fraction digits together
    int escala = 0;    // value = digitos × 10^-escala
};

std::optional<NumeroDecimal> decompoe(const QString& texto)
{
    const QString t = texto.trimmed();
    auto m = formatoNumero().match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString inteiro = m.captured(2), fracao = m.captured(3);
    // A sign or a lone comma with no digit is not a number.
    if (inteiro.isEmpty() && fracao.isEmpty())
        return std::nullopt;
    NumeroDecimal n;
    n.negativo = m.captured(1) == QLatin1String("-");
    n.digitos = inteiro + fracao;
    // Example: "-12,5e2" gives digitos "125", negativo true and escala 1 - 2 = -1, that is 125 ×
    // 10^1 = 1250 with the sign.
    n.escala = int(fracao.size()) - (m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
    return n;
}

QString iso(const QDate& d) { return d.toString(Qt::ISODate); }

// On a failed query *erro is set and the set comes back empty, so callers must look at *erro, not
// at emptiness. Dates come back as stored text and are later compared with iso() keys.
QSet<QString> datasDaTabela(int tabela, QString* erro)
{
    QSet<QString> datas;
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DataTabela FROM INDICE WHERE Tabela = ?"));
    q.addBindValue(tabela);
    if (!q.exec()) {
        *erro = TextoErroBanco(q.lastError());
        return datas;
    }
    while (q.next())
        datas.insert(q.value(0).toString());
    return datas;
}

// Same contract as datasDaTabela, over every INDPOUP date; that table has no table code.
QSet<QString> datasDaPoupanca(QString* erro)
{
    QSet<QString> datas;
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Data FROM INDPOUP"))) {
        *erro = TextoErroBanco(q.lastError());
        return datas;
    }
    while (q.next())
        datas.insert(q.value(0).toString());
    return datas;
}

// Values are keyed by stored date text; the >= on text works as a date comparison only because the
// dates are ISO strings.
QHash<QString, double> valoresDesde(int tabela, const QString& desde, QString* erro)
{
    QHash<QString, double> v;
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DataTabela, Percentual FROM INDICE WHERE Tabela = ? AND DataTabela >= ?"));
    q.addBindValue(tabela);
    q.addBindValue(desde);
    if (!q.exec()) {
        *erro = TextoErroBanco(q.lastError());
        return v;
    }
    while (q.next())
        v.insert(q.value(0).toString(), q.value(1).toDouble());
    return v;
}
} // namespace

const Passo* passos() { return tabelaPassos; }

QString TiraCaracteres(const QString& texto)
{
    QString s = texto;
    // Example: "1.2345" becomes "1,2345". A text with both marks, such as "1.234,5", becomes
    // "1,234,5", which the number formats then refuse.
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

bool lePacote(const QByteArray& bytes, QList<LinhaPacote>* linhas, QString* erro)
{
    linhas->clear();
    QXmlStreamReader x(bytes);
    // raiz: the first start element was DATAPACKET; emLinhas: inside ROWDATA, the only place where
    // ROW elements count; temData/temValor: a FIELD declared that name anywhere in the packet.
    bool raiz = false, emLinhas = false, temData = false, temValor = false;
    const auto igual = [](QStringView a, const char* b) {
        return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
    };
    while (!x.atEnd()) {
        x.readNext();
        // Checked before the start-element filter, which would otherwise skip this end element.
        if (x.isEndElement() && igual(x.name(), "ROWDATA")) {
            emLinhas = false;
            continue;
        }
        if (!x.isStartElement())
            continue;
        const QStringView nome = x.name();
        // The first start element decides: any other name ends the read at once, with that name in
        // the message.
        if (!raiz) {
            if (!igual(nome, "DATAPACKET")) {
                *erro = QStringLiteral("o conteúdo não é um pacote de dados (elemento inicial \"%1\")").arg(nome);
                return false;
            }
            raiz = true;
        } else if (igual(nome, "FIELD")) {
            const QStringView campo = x.attributes().value(QLatin1String("attrname"));
            temData = temData || igual(campo, "data");
            temValor = temValor || igual(campo, "valor");
        } else if (igual(nome, "ROWDATA")) {
            emLinhas = true;
        } else if (emLinhas && igual(nome, "ROW")) {
            LinhaPacote l;
            // Attribute names match regardless of case. A missing data or valor leaves that text
            // empty, and mesclaPasso passes over rows with an empty valor.
            for (const QXmlStreamAttribute& a : x.attributes()) {
                if (igual(a.name(), "data"))
                    l.data = a.value().toString();
                else if (igual(a.name(), "valor"))
                    l.valor = a.value().toString();
            }
            linhas->append(l);
        }
    }
    // Rows read before the error stay in *linhas; callers go by the false result.
    if (x.hasError()) {
        *erro = QStringLiteral("o conteúdo não é um XML válido (linha %1: %2)").arg(x.lineNumber()).arg(x.errorString());
        return false;
    }
    if (!raiz) {
        *erro = QStringLiteral("o conteúdo está vazio");
        return false;
    }
    // A packet without both declarations fails even when its rows carry the attributes.
    if (!temData || !temValor) {
        *erro = QStringLiteral("o pacote não declara os campos \"data\" e \"valor\"");
        return false;
    }
    return true;
}

std::optional<QDate> converteData(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    auto m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Day and month are put into QDate's year, month, day order; an impossible day, such as the
    // 31st of February, makes the date invalid.
    QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<double> converteMoeda(const QString& texto)
{
    auto n = decompoe(texto);
    if (!n)
        return std::nullopt;
    // Scale the digits to ten-thousandths, rounding the dropped digits half away from zero.
    QString digitos = n->digitos;
    // desloca is how many zeros must be added to reach ten-thousandths; a negative value means
    // digits must be dropped. Example: "1,23456" gives digitos "123456", escala 5, desloca -1; the
    // dropped 6 rounds up, so 12345 + 1 = 12346, that is 1.2346.
    const int desloca = 4 - n->escala;
    bool sobe = false;
    if (desloca >= 0) {
        digitos.append(QString(desloca, QLatin1Char('0')));
    } else {
        const int corta = -desloca;
        // When every digit is dropped, it rounds up only if the first digit sits exactly on the
        // first dropped place and is 5 or more. Example: "5e-5" (digitos "5", escala 5) gives 1
        // ten-thousandth; "5e-6" drops two places and gives 0.
        if (corta >= digitos.size()) {
            sobe = corta == digitos.size() && digitos.at(0) >= QLatin1Char('5');
            digitos.clear();
        } else {
            // Only the first dropped digit decides: "0,00004999" rounds down to 0 and "0,00005"
            // rounds up to 0.0001.
            sobe = digitos.at(digitos.size() - corta) >= QLatin1Char('5');
            digitos.chop(corta);
        }
    }
    while (digitos.size() > 1 && digitos.at(0) == QLatin1Char('0'))
        digitos.remove(0, 1);
    // Beyond the range of the currency type (64-bit ten-thousandths) the text is not a value.
    bool ok = true;
    qint64 dezMilesimos = digitos.isEmpty() ? 0 : digitos.toLongLong(&ok);
    // toLongLong fails on values past qint64. Rounding up from the maximum would overflow, so that
    // case is refused too. The sign is applied afterwards, so both signs have the same range.
    if (!ok || (sobe && dezMilesimos == std::numeric_limits<qint64>::max()))
        return std::nullopt;
    if (sobe)
        ++dezMilesimos;
    return DeDezMilesimos(n->negativo ? -dezMilesimos : dezMilesimos);
}

std::optional<double> converteDupla(const QString& texto)
{
    // Same syntax as converteMoeda, but read at full precision without rounding to four decimals.
    auto m = formatoNumero().match(texto.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    // Rewritten in the C locale's form so that no locale decides how it reads.
    QString t = m.captured(1) + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2)) + QLatin1Char('.') +
                (m.captured(3).isEmpty() ? QStringLiteral("0") : m.captured(3));
    // Example: "-,5e3" becomes "-0.5e3" and reads as -500; "12," becomes "12.0".
    if (!m.captured(4).isEmpty())
        t += QLatin1Char('e') + m.captured(4);
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // A failed conversion and an infinite result, such as one from a huge exponent, are both
    // refused.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {
QString recusaDoBanco(const QSqlError& e)
{
    return QStringLiteral("o banco de dados recusou a gravação: %1").arg(TextoErroBanco(e));
}
} // namespace

ResultadoPasso mesclaPasso(const Passo& passo, const QList<LinhaPacote>& linhas)
{
    ResultadoPasso r;
    QString erroLeitura;
    const bool poupanca = passo.destino == Destino::Poupanca;
    // The stored dates are read once per step; the rows are then checked against memory.
    QSet<QString> existentes = poupanca ? datasDaPoupanca(&erroLeitura) : datasDaTabela(passo.tabela, &erroLeitura);
    QSet<QString> base;
    // Only yearly-adjustment steps need the base table's dates. They are read before the
    // transaction, so the update pass touches only months the base table held when the step began.
    if (erroLeitura.isEmpty() && passo.destino == Destino::ReajusteAnual)
        base = datasDaTabela(passo.tabelaBase, &erroLeitura);
    if (!erroLeitura.isEmpty()) {
        // A read failure is reported under the first row's date text (empty for an empty packet),
        // and nothing is written.
        r.falha = FalhaPasso{linhas.isEmpty() ? QString() : linhas.first().data, erroLeitura};
        return r;
    }

    // Records the row's date text and the reason, and returns false so the transaction body can
    // end with it.
    const auto falha = [&r](const LinhaPacote& l, const QString& detalhe) {
        r.falha = FalhaPasso{l.data, detalhe};
        return false;
    };
    const auto foraDoPeriodo = [&passo](const QDate& d, qsizetype i) {
        // Row numbers count from 1 in the packet's row order, rows with an empty valor included.
        return MensagemDataForaDaFaixa(d, QStringLiteral("linha %1 do arquivo %2").arg(i + 1).arg(passo.nomeArquivo()));
    };
    QString erroTransacao;
    const bool ok = inTransaction(
        [&]() -> bool {
            QSqlQuery ins(Database::connection());
            ins.prepare(poupanca ? QStringLiteral("INSERT INTO INDPOUP (Data, Valor) VALUES (?, ?)")
                                 : QStringLiteral("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?, ?, ?)"));
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                const LinhaPacote& l = linhas[i];
                // A row with no value is skipped before its date is checked, so its date may be
                // anything.
                if (l.valor.isEmpty())
                    continue;
                const auto data = converteData(l.data);
                if (!data)
                    return falha(l, QStringLiteral("data inválida"));
                // A date the calculations do not support is refused even when it is already stored: the file is
                // wrong, and nothing of it is taken.
                if (!DataSuportada(*data))
                    return falha(l, foraDoPeriodo(*data, i));
                const QString chave = iso(*data);
                // Stored dates are left untouched. An inserted date is added to existentes, so a
                // date repeated in the packet is inserted once, with its first value.
                if (existentes.contains(chave))
                    continue;
                const QString numero = TiraCaracteres(l.valor);
                // Only Destino::IndiceDupla (the TJDF step) keeps the full double; every other
                // destination, INDPOUP included, gets four decimals.
                const auto valor =
                    passo.destino == Destino::IndiceDupla ? converteDupla(numero) : converteMoeda(numero);
                if (!valor)
                    return falha(l, QStringLiteral("valor inválido: \"%1\"").arg(l.valor));
                // The INDPOUP insert has two placeholders, so the table code is bound only for
                // INDICE; the binding order must follow the column list.
                if (!poupanca)
                    ins.addBindValue(passo.tabela);
                ins.addBindValue(chave);
                ins.addBindValue(*valor);
                if (!ins.exec())
                    return falha(l, recusaDoBanco(ins.lastError()));
                existentes.insert(chave);
                ++r.inseridas;
            }
            // Steps other than yearly adjustments end here with success.
            if (passo.destino != Destino::ReajusteAnual)
                return true;
            // Second pass: the yearly variation of the base table's months; months it lacks are passed over.
            QSqlQuery upd(Database::connection());
            upd.prepare(QStringLiteral("UPDATE INDICE SET VariacaoAnual = ? WHERE Tabela = ? AND DataTabela = ?"));
            // Every date was checked by the first pass.
            for (const LinhaPacote& l : linhas) {
                // Rows are skipped by the same rule as in the first pass; the value text inserted
                // into the step's table also becomes the base table's VariacaoAnual.
                if (l.valor.isEmpty())
                    continue;
                const auto data = converteData(l.data);
                if (!data)
                    return falha(l, QStringLiteral("data inválida"));
                const QString chave = iso(*data);
                // A base month missing when the step began is skipped, not created. A later run
                // sets it once the base table has it, because this pass goes over every row,
                // stored or new.
                if (!base.contains(chave))
                    continue;
                const auto valor = converteMoeda(TiraCaracteres(l.valor));
                if (!valor)
                    return falha(l, QStringLiteral("valor inválido: \"%1\"").arg(l.valor));
                upd.addBindValue(*valor);
                upd.addBindValue(passo.tabelaBase);
                upd.addBindValue(chave);
                if (!upd.exec())
                    return falha(l, recusaDoBanco(upd.lastError()));
                ++r.ajustadas;
            }
            return true;
        },
        &erroTransacao);
    if (!ok) {
        // Counts are zeroed on failure, so the run's totals never include rows of a failed step.
        r.inseridas = 0;
        r.ajustadas = 0;
        // When the body succeeded but the transaction still failed, the reason comes from
        // inTransaction and is filed under the last row's date text.
        if (!r.falha)
            r.falha = FalhaPasso{linhas.isEmpty() ? QString() : linhas.last().data, erroTransacao};
    }
    return r;
}

bool AtualizaTjPR(QString* erro, const std::function<void()>& erroMes, ResultadoTjPR* resultado)
{
    ResultadoTjPR res;
    // Only months from this ISO date on are read from the three tables; the >= comparison is made
    // on the stored text.
    const QString inicio = QStringLiteral("1995-07-01");
    QString e;
    const QHash<QString, double> inpc = valoresDesde(TabelaINPC, inicio, &e);
    // Each read runs only if the earlier ones succeeded; the first failure's message is the one
    // returned.
    const QHash<QString, double> igpdi = e.isEmpty() ? valoresDesde(TabelaIGPDI, inicio, &e) : QHash<QString, double>();
    const QHash<QString, double> tjpr = e.isEmpty() ? valoresDesde(TabelaTjPR, inicio, &e) : QHash<QString, double>();
    // erro must not be null: every failure path writes through it.
    if (!e.isEmpty()) {
        *erro = e;
        return false;
    }
    // Called only for dates both sources contain; value() would give 0 for a missing one.
    const auto media = [&](const QString& chave) { return (inpc.value(chave) + igpdi.value(chave)) / 2; };

    QString erroTransacao;
    const bool ok = inTransaction(
        [&]() -> bool {
            QSqlQuery upd(Database::connection());
            upd.prepare(QStringLiteral("UPDATE INDICE SET Percentual = ? WHERE Tabela = ? AND DataTabela = ?"));
            QString ultima;
            // QHash order is arbitrary, so the latest date is found by comparing every key; ISO
            // text orders the same way dates do.
            for (auto it = tjpr.cbegin(); it != tjpr.cend(); ++it) {
                if (it.key() > ultima)
                    ultima = it.key();
                // A stored TJPR month missing from either source keeps its current value, but
                // still counts toward the last month.
                if (!inpc.contains(it.key()) || !igpdi.contains(it.key()))
                    continue;
                upd.addBindValue(media(it.key()));
                upd.addBindValue(TabelaTjPR);
                upd.addBindValue(it.key());
                if (!upd.exec()) {
                    *erro = TextoErroBanco(upd.lastError());
                    return false;
                }
                ++res.atualizadas;
            }
            if (ultima.isEmpty())
                return true;
            // Append month after month while both sources have it: a month IGP-DI still lacks is appended by a
            // later run, once it is published, instead of being passed over for good.
            const QDate ultimaData = QDate::fromString(ultima, Qt::ISODate);
            QSqlQuery ins(Database::connection());
            ins.prepare(QStringLiteral("INSERT INTO INDICE (Tabela, DataTabela, Percentual) VALUES (?, ?, ?)"));
            // Example: a last month stored on day 1 tries day 1 of each following month; one
            // stored on day 31 stops at once when the next month has no 31st. The loop ends only
            // at an invalid day or at the first month either source lacks, so the appended months
            // have no gaps.
            for (int meses = 1;; ++meses) {
                const QDate primeiro = ultimaData.addMonths(meses);
                const QDate mes(primeiro.year(), primeiro.month(), ultimaData.day());   // same day, never clamped
                if (!mes.isValid())
                    break;
                const QString chave = iso(mes);
                if (!inpc.contains(chave) || !igpdi.contains(chave))
                    break;
                ins.addBindValue(TabelaTjPR);
                ins.addBindValue(chave);
                ins.addBindValue(media(chave));
                // A failed append is not counted, and it neither stops the loop nor fails the
                // transaction.
                if (ins.exec())
                    ++res.inseridas;
                else if (erroMes)
                    erroMes();
            }
            return true;
        },
        &erroTransacao);
    if (!ok) {
        if (erro->isEmpty())
            *erro = erroTransacao;
        return false;
    }
    // resultado is filled only on success; on failure it keeps what the caller put there.
    if (resultado)
        *resultado = res;
    return true;
}

Resumo lertabelas(Fonte& fonte, const std::function<void(int, const Passo&)>& aoIniciarPasso)
{
    Resumo resumo;
    Dialogs& dialogs = Dialogs::instance();
    // Steps run strictly in table order, and each merge is its own transaction. An early return
    // leaves the steps already merged in place, with completo false.
    for (int i = 0; i < NumeroPassos; ++i) {
        const Passo& passo = tabelaPassos[i];
        // Called before the download, with the zero-based index.
        if (aoIniciarPasso)
            aoIniciarPasso(i, passo);
        QByteArray dados;
        QString erro;
        if (!fonte.baixa(passo.nomeArquivo(), &dados, &erro)) {
            // The source is asked whether the transfer was cancelled, which sets it apart from a
            // network failure; a cancelled run ends with information instead of an error.
            if (fonte.cancelado()) {
                resumo.cancelado = true;
                dialogs.message(QStringLiteral("A atualização dos índices foi cancelada. As tabelas baixadas antes do "
                                               "cancelamento foram gravadas; as demais ficaram como estavam."),
                                MsgIcon::Information);
                return resumo;
            }
            // Steps flagged falhaConexao replace the source's detailed message with the fixed
            // connection text.
            dialogs.message(passo.falhaConexao ? textoFalhaConexao() : erro, MsgIcon::Error);
            return resumo;
        }
        QList<LinhaPacote> linhas;
        if (!lePacote(dados, &linhas, &erro)) {
            dialogs.message(QStringLiteral("O arquivo \"%1\" recebido do servidor de índices não pôde ser lido: %2.")
                                .arg(passo.nomeArquivo(), erro),
                            MsgIcon::Error);
            return resumo;
        }
        // The raw bytes are released before the merge, which needs only the parsed rows.
        dados.clear();
        ++resumo.passosExecutados;
        const ResultadoPasso r = mesclaPasso(passo, linhas);
        resumo.inseridas += r.inseridas;
        if (r.falha) {
            ++resumo.passosComFalha;
            // The row's date as the file wrote it, and why it stopped the step.
            dialogs.message(passo.textoErro());
            // When there is no date text (a read failure on an empty packet), only the reason is
            // shown.
            dialogs.message(r.falha->data.isEmpty() ? r.falha->detalhe
                                                    : QStringLiteral("%1: %2").arg(r.falha->data, r.falha->detalhe));
        }
    }
    QString erro;
    // TJPR is computed only after every step, so it sees the INPC and IGP-DI months merged in this
    // run. Each failed month append shows "Erro TJPR" and the computation goes on.
    if (!AtualizaTjPR(&erro, [&dialogs] { dialogs.message(QStringLiteral("Erro TJPR")); }, &resumo.tjpr)) {
        dialogs.message(QStringLiteral("Erro ao calcular a tabela TJPR: %1").arg(erro), MsgIcon::Error);
        return resumo;
    }
    // Reached only when no step ended the run and TJPR succeeded; steps whose merge failed do not
    // prevent it.
    resumo.completo = true;
    return resumo;
}

} // namespace quintara::DownloadIndices
