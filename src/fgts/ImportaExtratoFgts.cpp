#include "ImportaExtratoFgts.h"
#include "core/Money.h"

#include "core/Formato.h"
#include "core/Texto.h"
#include "calculo/ProcessoOps.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace quintara {

bool ImportaExtratoFgts::ehCredito(const QString& d)
{
    const bool palavra = d.contains(QLatin1String("DEP")) || d.contains(QLatin1String("JAM RECOLHIDO EMPRESA")) ||
                         d.contains(QLatin1String("AC AUT JAM RECOLHIMENTO"));
    return palavra && !d.contains(QLatin1String("SAQUE DEP"));
}

bool ImportaExtratoFgts::ehDebito(const QString& d) { return d.contains(QLatin1String("SAQUE")); }

QString ImportaExtratoFgts::textoCelula(const CelulaPlanilha& c)
{
    switch (c.tipo) {
    case CelulaPlanilha::Tipo::Vazia: return {};
    case CelulaPlanilha::Tipo::Data: return c.data.isValid() ? DateToStr(c.data) : FloatToStr(c.numero);
    case CelulaPlanilha::Tipo::Numero: return FloatToStr(c.numero);
    default: return c.texto;
    }
}

namespace {

// An amount the currency field holds: finite and within its range (ResultadoValido's bound, as the Dataset checks it).
bool cabeNoCampo(long double absoluto) { return ResultadoValido(static_cast<double>(absoluto)); }

} // namespace

// A statement's text amount is read as every imported text cell is (LeNumeroDaCelula): the Brazilian writing
// ("1.234,56", "R$ -1.234,56") and a decimal point ("1234.56", "1,234.56") as meant, a text the two read differently
// ("1.234") refused and named, never guessed. The accounting ways of writing a negative amount are its sign too:
// "(50,00)" and "25,00-" are -50,00 and -25,00. More than four decimals cannot be stored exactly, and are refused.
std::optional<long double> ImportaExtratoFgts::valorTexto(const QString& bruto, QString* motivo)
{
    auto falha = [motivo](const QString& m) -> std::optional<long double> {
        if (motivo)
            *motivo = m;
        return std::nullopt;
    };
    QString t = bruto;
    t.replace(QChar(0x00A0), u' ');
    t = t.trimmed();
    bool negativo = false;
    if (t.size() >= 2 && t.startsWith(u'(') && t.endsWith(u')')) {
        t = t.mid(1, t.size() - 2).trimmed();
        negativo = true;
    } else if (t.size() >= 2 && t.endsWith(u'-')) {
        t.chop(1);
        negativo = true;
    }
    t = t.trimmed();
    // "(-50,00)", "(R$ -50,00)" or "-25,00-" say the sign twice: which one was meant is not ours to guess. The
    // reader finds a minus after the currency symbol too, so its value is asked, not the text's first character.
    const auto sinalDuasVezes = [&falha] { return falha(QStringLiteral("o sinal negativo aparece duas vezes")); };
    if (negativo && (t.startsWith(u'-') || t.endsWith(u'-')))
        return sinalDuasVezes();
    QString motivoLeitura;
    int casas = 0;
    const std::optional<long double> v = LeNumeroDaCelula(t, &motivoLeitura, &casas);
    if (!v)
        return falha(motivoLeitura);
    if (negativo && std::signbit(*v))
        return sinalDuasVezes();
    if (casas > 4)
        return falha(QStringLiteral("o valor tem mais de quatro casas decimais"));
    const long double absoluto = *v < 0 ? -*v : *v;
    if (!cabeNoCampo(absoluto))
        return falha(QStringLiteral("o valor é grande demais"));
    return negativo ? -*v : *v;
}

std::optional<long double> ImportaExtratoFgts::valorCelula(const CelulaPlanilha& c, QString* motivo)
{
    auto falha = [motivo](const QString& m) -> std::optional<long double> {
        if (motivo)
            *motivo = m;
        return std::nullopt;
    };
    switch (c.tipo) {
    case CelulaPlanilha::Tipo::Numero: {
        if (!std::isfinite(c.numero))
            return falha(QStringLiteral("não é um número finito"));
        if (!cabeNoCampo(std::fabs(static_cast<long double>(c.numero))))
            return falha(QStringLiteral("o valor é grande demais"));
        return static_cast<long double>(c.numero);
    }
    case CelulaPlanilha::Tipo::Texto: return valorTexto(c.texto, motivo);
    case CelulaPlanilha::Tipo::Vazia: return falha(QStringLiteral("a célula do valor está vazia"));
    case CelulaPlanilha::Tipo::Data: return falha(QStringLiteral("a célula do valor contém uma data"));
    default: return falha(QStringLiteral("a célula do valor não contém um número"));
    }
}

ExtratoFgts ImportaExtratoFgts::le(const FolhaPlanilha& folha)
{
    ExtratoFgts r;
    // The sheet's rows from 0: the statement starts at the fourth row. Only rows holding a cell are visited (a
    // row without any has no description to recognise), so one far cell costs nothing.
    for (auto it = folha.celulas.lowerBound(3); it != folha.celulas.cend(); ++it) {
        const int indice = it.key();
        const int linha = indice + 1;
        auto texto = [&](int coluna) { return textoCelula(folha.celula(indice, coluna - 1)); };
        const QString descricao = texto(2);
        const bool credito = ehCredito(descricao);
        const bool debito = ehDebito(descricao);
        if (!credito && !debito)
            continue;
        const QString textoData = texto(1);
        const auto data = LeDataBR(textoData.trimmed());
        if (!data) {
            r.erro = QStringLiteral("Linha %1 da planilha: '%2' não é uma data válida. Nenhum lançamento foi importado.")
                         .arg(linha)
                         .arg(textoData);
            return r;
        }
        QString motivo;
        const auto valor = valorCelula(folha.celula(indice, 2), &motivo);
        if (!valor) {
            r.erro = QStringLiteral("Linha %1 da planilha (célula %2): '%3' não é um valor numérico válido: %4. "
                                    "Nenhum lançamento foi importado.")
                         .arg(linha)
                         .arg(enderecoCelula(indice, 2), texto(3), motivo);
            return r;
        }
        const QString historico = descricao.left(80);
        const double v = static_cast<double>(*valor);
        // A withdrawal reduces the balance whatever sign the statement wrote (banks print it with and without a
        // minus); a credit keeps its sign, so a reversal ("ESTORNO DEPOSITO" -200,00) takes back what it reverses.
        // A line that is both (a deposit paid in and drawn on the same line, "DEP RECURSAL SAQUE") is recorded as
        // both with the same amount: the two entries cancel out and the balance is left as it was.
        const double valorCredito = debito ? std::fabs(v) : v;
        if (credito)
            r.linhas.append({linha, QStringLiteral("1"), *data, valorCredito, historico});
        if (debito)
            r.linhas.append({linha, QStringLiteral("2"), *data, std::fabs(v), historico});
    }
    r.ok = true;
    return r;
}

ConferenciaExtratoFgts ImportaExtratoFgts::confere(const QString& identificacao, const QList<LinhaExtratoFgts>& linhas)
{
    ConferenciaExtratoFgts r;
    // A debit's sign says nothing (older imports stored some with a minus); a credit's does.
    auto chave = [](const QString& tipo, const QString& dataIso, const QString& historico, qint64 valor) {
        const qint64 v = tipo == QLatin1String("2") && valor < 0 ? -valor : valor;
        return tipo + u'|' + dataIso + u'|' + historico.trimmed() + u'|' + QString::number(v);
    };
    QHash<QString, int> existentes;
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("SELECT \"Tipo\", \"DataInicial\", \"Historico\", \"Valor\" FROM \"PARCELAFGTS\" "
                             "WHERE \"Identificacao\" = ?"));
    q.addBindValue(identificacao);
    if (!q.exec()) {
        r.erro = QStringLiteral("Não foi possível ler os lançamentos do cálculo: %1").arg(TextoErroBanco(q.lastError()));
        return r;
    }
    while (q.next())
        ++existentes[chave(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toLongLong())];
    for (const LinhaExtratoFgts& l : linhas) {
        int& n = existentes[chave(l.tipo, l.data.toString(Qt::ISODate), l.historico, DezMilesimos(l.valor))];
        if (n > 0) {
            --n;
            r.repetidas.append(l);
        } else {
            r.novas.append(l);
        }
    }
    r.ok = true;
    return r;
}

bool ImportaExtratoFgts::grava(const QString& identificacao, const QList<LinhaExtratoFgts>& linhas, QString* erro)
{
    QString motivo;
    const bool ok = inTransaction(
        [&] {
            QString juros = QStringLiteral("S"), correcao = QStringLiteral("S");
            QString dataJuros = QStringLiteral("1901-01-01");
            {
                QSqlQuery q(Database::connection());
                q.prepare(QStringLiteral("SELECT \"Juros\", \"DataJuros\", \"Correcao\" FROM \"PARCELAFGTS\" "
                                         "WHERE \"Identificacao\" = ? ORDER BY \"Numero\" DESC LIMIT 1"));
                q.addBindValue(identificacao);
                if (!q.exec()) {
                    motivo = TextoErroBanco(q.lastError());
                    return false;
                }
                if (q.next()) {
                    juros = q.value(0).toString();
                    dataJuros = q.value(1).toString();
                    correcao = q.value(2).toString();
                }
            }
            const FieldDef& valor = *Schema::table(QStringLiteral("PARCELAFGTS"))->field(QStringLiteral("Valor"));
            return InsereLinhasDoProcesso(
                QStringLiteral("PARCELAFGTS"), identificacao,
                QStringLiteral("INSERT INTO \"PARCELAFGTS\" (\"Identificacao\", \"Numero\", \"Tipo\", \"DataInicial\", "
                               "\"Valor\", \"Juros\", \"DataJuros\", \"Correcao\", \"Historico\") "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                static_cast<int>(linhas.size()),
                [&](QSqlQuery& ins, int i) {
                    const LinhaExtratoFgts& l = linhas[i];
                    ins.bindValue(2, l.tipo);
                    ins.bindValue(3, l.data.toString(Qt::ISODate));
                    // Stored as the field stores an amount, refused (and nothing kept) when it does not fit.
                    ins.bindValue(4, Dataset::toStorage(valor, l.valor));
                    ins.bindValue(5, juros);
                    ins.bindValue(6, dataJuros.isEmpty() ? QVariant() : QVariant(dataJuros));
                    ins.bindValue(7, correcao);
                    ins.bindValue(8, l.historico);
                },
                &motivo);
        },
        &motivo);
    if (!ok && erro)
        *erro = QStringLiteral("Não foi possível gravar os lançamentos importados: %1").arg(motivo);
    return ok;
}

} // namespace quintara
