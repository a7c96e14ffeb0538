/*
 * Sends a financing or leasing schedule out of its window. ExportaParaCivil turns the chosen rows
 * of a financing schedule into a new civil case and its entries. GravaParcelasLeasing stores a
 * leasing generation over the contract's old schedule, LeParcelasLeasing reads it back, and the
 * two workbook writers put a schedule into a sheet as formatted texts. Both database writes run
 * inside one inTransaction call whose lambda returns false to stop, leaving its message in a
 * shared erro string, and hand the per-row inserts to InsereLinhasDoProcesso with a callback that
 * binds each row. Every stored amount or date passes through paraTabela, so it takes the storage
 * form the schema gives its field.
 */
#include "ExportacaoFinanciamento.h"

#include "calculo/ProcessoOps.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"
#include "office/PlanilhaXlsx.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quintara {

namespace {

// Looks up the field in the schema and converts the value to that field's storage form; an unknown
// table or field leaves the value as given.
QVariant paraTabela(const QString& tabela, const QString& campo, const QVariant& v)
{
    const TableDef* t = Schema::table(tabela);
    const FieldDef* f = t ? t->field(campo) : nullptr;
    return f ? Dataset::toStorage(*f, v) : v;
}

// Runs an already prepared query. On failure it writes the database's error text into erro when
// one is given, so callers can just return false and let the transaction report it.
bool executa(QSqlQuery& q, QString* erro)
{
    if (q.exec())
        return true;
    if (erro)
        *erro = TextoErroBanco(q.lastError());
    return false;
}

// An amount as the statements print it: its cents.
QString dinheiro(const QString& mascara, double v) { return FormatFloat(mascara, Arredonda(v)); }

} // namespace

QString ComExtensao(const QString& caminho, const QString& extensao)
{
    if (caminho.endsWith(extensao, Qt::CaseInsensitive))
        return caminho;
    return caminho + extensao;
}

double ValorExportado(const LinhaFin& l, bool valorPrestacao)
{
    // The cents the statement prints for the row.
    return Arredonda(valorPrestacao ? l.Prestacao : l.SaldoDevedor);
}

// Validation runs before any write, in this order: empty name, a name longer than the PROCESSO
// Identificacao width (30 when the table is not in the schema), and a chosen row without a date.
// Only then does the transaction look up the name, insert the case and insert its entries.
QString ExportaParaCivil(const QVector<LinhaFin>& linhas, const OpcoesExportaCivil& op)
{
    const QString nome = op.nome;
    if (nome.isEmpty())
        return QStringLiteral("Informe o nome do processo!!!");
    const QString existe = QStringLiteral("o Processo ") + nome +
                           QStringLiteral(" já existe no cadastro de processo, escolha outro nome!!! ");
    const TableDef* processo = Schema::table(QStringLiteral("PROCESSO"));
    const int largura = processo ? processo->field(QStringLiteral("Identificacao"))->width : 30;
    if (nome.size() > largura)
        return QStringLiteral("O nome do processo pode ter no máximo %1 caracteres !!").arg(largura);

    // Rows are chosen by the text of PagoSN: "Sim" counts as paid and "Não" as unpaid, and a row
    // with any other text is never exported. With both boxes unticked no row is chosen.
    auto paga = [](const LinhaFin& l) { return l.PagoSN == QLatin1String("Sim"); };
    auto naoPaga = [](const LinhaFin& l) { return l.PagoSN == QStringLiteral("Não"); };
    auto escolhida = [&](const LinhaFin& l) { return (op.pagas && paga(l)) || (op.naoPagas && naoPaga(l)); };
    // A civil entry needs its date: a row without one stops the export before anything is written.
    for (const LinhaFin& l : linhas)
        if (escolhida(l) && !l.data.isValid())
            return QStringLiteral("A parcela de Nro %1 não tem data: nada foi exportado !!").arg(l.mes);

    QString erro;
    bool jaExiste = false;
    const bool ok = inTransaction(
        [&] {
            QSqlDatabase db = Database::connection();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = ?"));
            q.addBindValue(nome);
            if (!executa(q, &erro) || !q.next())
                return false;
            // An existing case with this name stops the run before anything is inserted. jaExiste
            // makes the caller return the existing-case message instead of a database error.
            if (q.value(0).toInt() > 0) {
                jaExiste = true;
                return false;
            }
            q.prepare(QStringLiteral("INSERT INTO PROCESSO (Identificacao) VALUES (?)"));
            q.addBindValue(nome);
            // A failed insert of the case is also reported with the existing-case message, not
            // with the database's error text.
            if (!q.exec()) {
                jaExiste = true;
                return false;
            }
            // Pointers into linhas keep the chosen rows in schedule order for the indexed
            // callback; linhas outlives the whole transaction call.
            std::vector<const LinhaFin*> escolhidas;
            for (const LinhaFin& l : linhas)
                if (escolhida(l))
                    escolhidas.push_back(&l);
            return InsereLinhasDoProcesso(
                QStringLiteral("PARCELA"), nome,
                QStringLiteral("INSERT INTO PARCELA (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, DataJuros, "
                               "Correcao, Historico, TaxaSelic, NomeJuro) VALUES (?, ?, ?, ?, ?, 'S', ?, 'S', ?, '', '')"),
                static_cast<int>(escolhidas.size()),
                [&](QSqlQuery& ins, int i) {
                    const LinhaFin& l = *escolhidas[static_cast<size_t>(i)];
                    // Tipo is "3" only for a paid row while both "como dedução" and "pagas" are
                    // ticked. For example, with both ticked, a row with PagoSN "Sim" gets 3 and a
                    // row with "Não" gets 1.
                    const QString tipo =
                        op.comoDeducao && op.pagas && paga(l) ? QStringLiteral("3") : QStringLiteral("1");
                    // The callback binds from the third placeholder on. The same converted date
                    // fills both DataInicial and DataJuros, and Juros and Correcao are fixed to
                    // 'S' in the statement text.
                    const QVariant data = paraTabela(QStringLiteral("PARCELA"), QStringLiteral("DataInicial"), l.data);
                    ins.bindValue(2, tipo);
                    ins.bindValue(3, data);
                    ins.bindValue(4, paraTabela(QStringLiteral("PARCELA"), QStringLiteral("Valor"),
                                                ValorExportado(l, op.valorPrestacao)));
                    ins.bindValue(5, data);
                    ins.bindValue(6, QStringLiteral(" Parcela de Nro ") + QString::number(l.mes));
                },
                &erro);
        },
        &erro);
    // Success gives an empty string; otherwise the existing-case message takes precedence over the
    // captured database error.
    if (ok)
        return QString();
    if (jaExiste)
        return existe;
    return QStringLiteral("Não foi possível exportar as parcelas: ") + erro;
}

bool ExportaFinanciamentoExcel(const QString& caminho, const QVector<LinhaFin>& linhas, QString* erro)
{
    PlanilhaXlsx p(caminho);
    const QString mascara = QStringLiteral("##,###,##0.00");
    // Rows start at the first sheet row, with no header row. Every cell, amounts included, is
    // written as text formatted in cents.
    int r = 0;
    for (const LinhaFin& l : linhas) {
        p.texto(r, 0, QString::number(l.mes));
        p.texto(r, 1, DateToStr(l.data));
        p.texto(r, 2, dinheiro(mascara, l.SaldoDevedor));
        p.texto(r, 3, dinheiro(mascara, l.Prestacao));
        p.texto(r, 4, dinheiro(mascara, l.Amortizacao));
        p.texto(r, 5, dinheiro(mascara, l.Juros));
        p.texto(r, 6, l.PagoSN);
        ++r;
    }
    return p.fecha(erro);
}

QString MensagemSemParcelasLeasing() { return QStringLiteral("Não há parcelas a serem exportadas"); }

bool ExportaLeasingExcel(const QString& caminho, const QVector<LinhaLeasing>& linhas, QString* erro)
{
    // This is checked before the workbook object is built, so an empty schedule creates no file.
    if (linhas.isEmpty()) {
        if (erro)
            *erro = MensagemSemParcelasLeasing();
        return false;
    }
    PlanilhaXlsx p(caminho);
    const QString mascara = QStringLiteral("#,###,##0.00");
    int r = 0;
    for (const LinhaLeasing& l : linhas) {
        p.texto(r, 0, l.Historico);
        p.texto(r, 1, DateToStr(l.DataInicial));
        p.texto(r, 2, dinheiro(mascara, l.Valor));
        p.texto(r, 3, dinheiro(mascara, l.JurosApropriar));
        p.texto(r, 4, dinheiro(mascara, l.Saldo));
        ++r;
    }
    return p.fecha(erro);
}

QString GravaParcelasLeasing(const QString& identificacao, const ResultadoLeasing& r)
{
    // A generation that carries an error is refused before the transaction, so no contract field
    // or row is written.
    if (!r.erro.isEmpty())
        return r.erro;
    QString erro;
    const QString T = QStringLiteral("PARCELALEASING");
    const bool ok = inTransaction(
        [&] {
            QSqlDatabase db = Database::connection();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE PROCESSOLEASING SET ValorFinanciado = ?, VRGMensal = ?, "
                                     "ContraPrestacaoMensal = ?, ValorParcelaMensal = ? WHERE Identificacao = ?"));
            const QString P = QStringLiteral("PROCESSOLEASING");
            q.addBindValue(paraTabela(P, QStringLiteral("ValorFinanciado"), r.ValorFinanciado));
            q.addBindValue(paraTabela(P, QStringLiteral("VRGMensal"), r.VRGMensal));
            q.addBindValue(paraTabela(P, QStringLiteral("ContraPrestacaoMensal"), r.ContraPrestacaoMensal));
            q.addBindValue(paraTabela(P, QStringLiteral("ValorParcelaMensal"), r.ValorParcelaMensal));
            q.addBindValue(identificacao);
            if (!executa(q, &erro))
                return false;
            // When no contract row is updated, there is no such Identificacao; returning here
            // keeps the delete and the inserts from running.
            if (q.numRowsAffected() != 1) {
                erro = QStringLiteral("Processo inexistente !!");
                return false;
            }
            // The contract's whole old schedule is deleted before the new rows go in, so what is
            // stored afterwards is the rows of r.
            QSqlQuery del(db);
            del.prepare(QStringLiteral("DELETE FROM PARCELALEASING WHERE Identificacao = ?"));
            del.addBindValue(identificacao);
            if (!executa(del, &erro))
                return false;
            return InsereLinhasDoProcesso(
                T, identificacao,
                QStringLiteral("INSERT INTO PARCELALEASING (Identificacao, Numero, Tipo, DataInicial, Valor, Juros, "
                               "DataJuros, Correcao, Historico, JurosApropriar, Saldo) "
                               "VALUES (?, ?, '1', ?, ?, ?, ?, ?, ?, ?, ?)"),
                static_cast<int>(r.linhas.size()),
                [&](QSqlQuery& ins, int i) {
                    // Tipo is fixed to '1' in the statement. Juros, Correcao and Historico are
                    // bound as the row holds them, without schema conversion.
                    const LinhaLeasing& l = r.linhas[i];
                    const QVariant data = paraTabela(T, QStringLiteral("DataInicial"), l.DataInicial);
                    ins.bindValue(2, data);
                    ins.bindValue(3, paraTabela(T, QStringLiteral("Valor"), l.Valor));
                    ins.bindValue(4, l.Juros);
                    ins.bindValue(5, data);
                    ins.bindValue(6, l.Correcao);
                    ins.bindValue(7, l.Historico);
                    ins.bindValue(8, paraTabela(T, QStringLiteral("JurosApropriar"), l.JurosApropriar));
                    ins.bindValue(9, paraTabela(T, QStringLiteral("Saldo"), l.Saldo));
                },
                &erro);
        },
        &erro);
    // A failure that left no text gets a generic message.
    return ok ? QString() : (erro.isEmpty() ? QStringLiteral("Não foi possível gravar as parcelas.") : erro);
}

QVector<LinhaLeasing> LeParcelasLeasing(const QString& identificacao)
{
    QVector<LinhaLeasing> out;
    const TableDef* t = Schema::table(QStringLiteral("PARCELALEASING"));
    QSqlQuery q(Database::connection());
    // Rows are ordered by Tipo under the PTBR_CI collation, then by date, then by rowid, so rows
    // of the same type and date keep their insertion order.
    q.prepare(QStringLiteral("SELECT DataInicial, Historico, Valor, JurosApropriar, Saldo, Juros, Correcao "
                             "FROM PARCELALEASING WHERE Identificacao = ? "
                             "ORDER BY Tipo COLLATE PTBR_CI, DataInicial, rowid"));
    q.addBindValue(identificacao);
    // A failing query yields an empty schedule, with no error reported to the caller.
    if (!q.exec())
        return out;
    // Converts a stored value back through its schema field. Historico, Juros and Correcao are
    // read as plain text instead.
    auto campo = [&](int i, const char* nome) {
        return Dataset::fromStorage(*t->field(QString::fromLatin1(nome)), q.value(i));
    };
    while (q.next()) {
        LinhaLeasing l;
        l.DataInicial = campo(0, "DataInicial").toDate();
        l.Historico = q.value(1).toString();
        l.Valor = campo(2, "Valor").toDouble();
        l.JurosApropriar = campo(3, "JurosApropriar").toDouble();
        l.Saldo = campo(4, "Saldo").toDouble();
        l.Juros = q.value(5).toString();
        l.Correcao = q.value(6).toString();
        out.append(l);
    }
    return out;
}

} // namespace quintara
