#include "ImportacaoIndices.h"

#include "VariacaoIndice.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "core/Datas.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Schema.h"
#include "office/LeitorPlanilha.h"
#include "office/PlanilhaXlsx.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace quintara {

namespace {

// The year of a cell: a whole number (2015 or "2015"; two digits fall within 50 years of today, as a typed date).
std::optional<int> anoDaCelula(const CelulaPlanilha& c)
{
    QString texto;
    if (c.tipo == CelulaPlanilha::Tipo::Numero) {
        if (c.numero != std::floor(c.numero))
            return std::nullopt;
        texto = QString::number(qint64(c.numero));
    } else if (c.tipo == CelulaPlanilha::Tipo::Texto) {
        texto = c.texto.trimmed();
    } else {
        return std::nullopt;
    }
    const std::optional<QDate> d = LeDataBR(QStringLiteral("01/01/") + texto);
    if (!d)
        return std::nullopt;
    return d->year();
}

// A month's value: a number cell as stored, a text cell through the shared cell reader; either must fit the values'
// field (finite, within its range), or nothing of the sheet is written.
std::optional<double> valorDaCelula(const CelulaPlanilha& c, QString* motivo)
{
    std::optional<double> v;
    if (c.tipo == CelulaPlanilha::Tipo::Numero) {
        if (!std::isfinite(c.numero)) {
            *motivo = QStringLiteral("\"%1\" não é um número finito").arg(c.texto);
            return std::nullopt;
        }
        v = c.numero;
    } else if (c.tipo == CelulaPlanilha::Tipo::Texto) {
        QString porque;
        if (const auto lido = LeNumeroDaCelula(c.texto, &porque))
            v = static_cast<double>(*lido);
        else {
            *motivo = QStringLiteral("\"%1\" não é um número: %2").arg(c.texto.trimmed(), porque);
            return std::nullopt;
        }
    } else {
        *motivo = QStringLiteral("\"%1\" não é um número").arg(c.texto);
        return std::nullopt;
    }
    static const FieldDef campo = *Schema::table(QStringLiteral("INDICE"))->field(QStringLiteral("Percentual"));
    if (const QString fora = Dataset::foraDaFaixa(campo, *v); !fora.isEmpty()) {
        *motivo = fora.endsWith(u'.') ? fora.chopped(1) : fora;
        return std::nullopt;
    }
    return v;
}

class Leitura {
public:
    explicit Leitura(const FolhaPlanilha& f) : folha(f) {}

    // A month cell: skipped when empty (and, in the second layout, when it holds "-"); otherwise a number.
    void mes(int linha, int coluna, int mesDoAno, const std::optional<int>& ano, const CelulaPlanilha& celulaAno,
             int linhaAno, int colunaAno, bool tracoVazio)
    {
        const CelulaPlanilha& c = folha.celula(linha, coluna);
        if (c.vazia() || (tracoVazio && c.tipo == CelulaPlanilha::Tipo::Texto && c.texto.trimmed() == QLatin1String("-")))
            return;
        const QString onde = enderecoCelula(linha, coluna);
        if (!ano) {
            const QString ondeAno = enderecoCelula(linhaAno, colunaAno);
            // The year cell is the bad one: told once, not once per month of its year.
            if (anosRuins.contains(ondeAno))
                return;
            anosRuins.insert(ondeAno);
            if (anota())
                r.erros.append(celulaAno.vazia()
                                   ? QStringLiteral("Célula %1: falta o ano (célula %2) do valor \"%3\".")
                                         .arg(onde, ondeAno, c.texto)
                                   : QStringLiteral("Célula %1: \"%2\" não é um ano válido.").arg(ondeAno, celulaAno.texto));
            return;
        }
        if (mesDoAno > 12) {
            if (anota())
                r.erros.append(QStringLiteral("Célula %1: o valor \"%2\" está fora dos meses de janeiro a dezembro de %3.")
                                   .arg(onde, c.texto)
                                   .arg(*ano));
            return;
        }
        const QDate data(*ano, mesDoAno, 1);
        if (!DataSuportada(data)) {
            // Told once per year, at its cell: a sheet of a thousand wrong years is a thousand lines, not twelve.
            const QString ondeAno = enderecoCelula(linhaAno, colunaAno);
            if (!anosRuins.contains(ondeAno)) {
                anosRuins.insert(ondeAno);
                if (anota())
                    r.erros.append(MensagemDataForaDaFaixa(data, QStringLiteral("célula %1").arg(ondeAno)));
            }
            return;
        }
        QString motivo;
        const std::optional<double> v = valorDaCelula(c, &motivo);
        if (!v) {
            if (anota())
                r.erros.append(QStringLiteral("Célula %1: %2.").arg(onde, motivo));
            return;
        }
        if (const auto outra = vistos.constFind(data); outra != vistos.cend()) {
            if (anota())
                r.erros.append(QStringLiteral("Célula %1: o mês %2 já foi lido na célula %3.")
                                   .arg(onde, FormatDateTime(QStringLiteral("mm/yyyy"), data), *outra));
            return;
        }
        vistos.insert(data, onde);
        r.valores.append({data, *v, onde});
    }

    // Counts a bad cell; true while its line is still to be listed (only then is it worded).
    bool anota() { return ++r.quantidadeErros <= LeituraIndices::MaximoErrosListados; }

    const FolhaPlanilha& folha;
    LeituraIndices r;
    QHash<QDate, QString> vistos;
    QSet<QString> anosRuins;
};

} // namespace

LeituraIndices leIndicesDaFolha(const FolhaPlanilha& folha, ModeloImportacao modelo)
{
    Leitura l(folha);
    if (folha.vazia())
        return l.r;
    // The heading is the first row of the used range; the records follow it. Only the cells the sheet stores are
    // visited: one far cell must not make the import walk the whole rectangle up to it.
    const int cabecalho = folha.primeiraLinha();
    const int col0 = folha.primeiraColuna();

    if (modelo == ModeloImportacao::Modelo1) {
        for (auto linha = folha.celulas.upperBound(cabecalho); linha != folha.celulas.cend(); ++linha) {
            const CelulaPlanilha& celAno = folha.celula(linha.key(), col0);
            const std::optional<int> ano = anoDaCelula(celAno);
            for (auto c = linha->upperBound(col0); c != linha->cend(); ++c)
                l.mes(linha.key(), c.key(), c.key() - col0, ano, celAno, linha.key(), col0, false);
        }
    } else {
        const int linhaAnos = cabecalho + 1;
        // Column by column, as the years run.
        QMap<int, QList<int>> linhasPorColuna;
        for (auto linha = folha.celulas.upperBound(linhaAnos); linha != folha.celulas.cend(); ++linha)
            for (auto c = linha->upperBound(col0); c != linha->cend(); ++c)
                linhasPorColuna[c.key()].append(linha.key());
        for (auto coluna = linhasPorColuna.cbegin(); coluna != linhasPorColuna.cend(); ++coluna) {
            const CelulaPlanilha& celAno = folha.celula(linhaAnos, coluna.key());
            const std::optional<int> ano = anoDaCelula(celAno);
            for (int linha : coluna.value())
                l.mes(linha, coluna.key(), linha - linhaAnos, ano, celAno, linhaAnos, coluna.key(), true);
        }
    }
    return l.r;
}

DestinoImportacao DestinoImportacao::indices()
{
    return {QStringLiteral("TABELA"), QStringLiteral("INDICE"), QStringLiteral("TABELA IMPORTADA ")};
}

DestinoImportacao DestinoImportacao::indicesCJF()
{
    return {QStringLiteral("TABELACJF"), QStringLiteral("INDICECJF"), QStringLiteral("JUSTIÇA FEDERAL - CJF ")};
}

int proximoCodigoImportado(const QString& tabelaCatalogo)
{
    // Table names come from DestinoImportacao, never from the user.
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Codigo FROM %1 WHERE Codigo >= 200 ORDER BY Codigo").arg(tabelaCatalogo)))
        return -1;
    int codigo = 200;
    while (q.next()) {
        const int usado = q.value(0).toInt();
        if (usado > codigo)
            break;
        if (usado == codigo)
            ++codigo;
    }
    return codigo <= 32767 ? codigo : -1;
}

namespace {
// A reason told on its own line: a sentence, capitalised and closed.
QString frase(QString t)
{
    t = t.trimmed();
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('.')) && !t.endsWith(QLatin1Char('!')))
        t += QLatin1Char('.');
    return t;
}
} // namespace

std::optional<int> gravaTabelaImportada(const DestinoImportacao& destino, const QString& nome,
                                        const QVector<ValorImportado>& valores, QString* erro)
{
    // Written without a Dataset, so the name's width is checked here.
    const TableDef* def = Schema::table(destino.tabelaCatalogo);
    const FieldDef* campoNome = def ? def->field(QStringLiteral("Nome")) : nullptr;
    if (campoNome && campoNome->width > 0 && nome.size() > campoNome->width) {
        if (erro)
            *erro = QStringLiteral("O nome \"%1\" passa de %2 caracteres.").arg(nome).arg(campoNome->width);
        return std::nullopt;
    }
    int codigo = -1;
    QString motivo;
    const bool ok = inTransaction(
        [&] {
            codigo = proximoCodigoImportado(destino.tabelaCatalogo);
            if (codigo < 0) {
                motivo = QStringLiteral("Não há código livre para a nova tabela.");
                return false;
            }
            QSqlQuery t(Database::connection());
            t.prepare(QStringLiteral("INSERT INTO %1 (Codigo, Nome, Tipo) VALUES (?, ?, 'P')").arg(destino.tabelaCatalogo));
            t.addBindValue(codigo);
            t.addBindValue(nome);
            if (!t.exec()) {
                motivo = frase(TextoErroBanco(t.lastError()));
                return false;
            }
            QSqlQuery v(Database::connection());
            v.prepare(QStringLiteral("INSERT INTO %1 (Tabela, DataTabela, Percentual) VALUES (?, ?, ?)")
                          .arg(destino.tabelaValores));
            const TableDef* defValores = Schema::table(destino.tabelaValores);
            const FieldDef* percentual = defValores ? defValores->field(QStringLiteral("Percentual")) : nullptr;
            for (const ValorImportado& i : valores) {
                v.addBindValue(codigo);
                v.addBindValue(i.data.toString(Qt::ISODate));
                // The field's own check once more: whatever reaches here, nothing out of its range is kept.
                v.addBindValue(percentual ? Dataset::toStorage(*percentual, i.percentual) : QVariant(i.percentual));
                if (!v.exec()) {
                    // A value the table refuses is the cell's; a full disk or a damaged file is not.
                    motivo = ErroDoRegistro(v.lastError())
                                 ? QStringLiteral("Célula %1: %2.").arg(i.celula, TextoErroBanco(v.lastError()))
                                 : frase(TextoErroBanco(v.lastError()));
                    return false;
                }
            }
            return true;
        },
        &motivo);
    if (!ok) {
        if (erro)
            *erro = frase(motivo);
        return std::nullopt;
    }
    return codigo;
}

bool exportaIndicesExcel(int tabela, const QDate& de, const QDate& ate, const QString& arquivo, QString* erro)
{
    const QVector<ValorIndice> valores = leValoresIndice(tabela, de, ate);
    PlanilhaXlsx p(arquivo);
    const EstiloCelula estiloData{false, QStringLiteral("dd/mm/yyyy")};
    const EstiloCelula estiloValor{false, QStringLiteral("#,##0.00")};
    int linha = 0;
    for (const ValorIndice& v : valores) {
        // The value as the listing shows it ("##,###,##0.00"), for every kind of table: two decimals.
        const double duasCasas = TextoParaNumero(FormatFloat(QStringLiteral("0.00"), v.valor)).value_or(v.valor);
        p.data(linha, 0, v.data, estiloData);
        p.numero(linha, 1, duasCasas, estiloValor);
        ++linha;
    }
    p.larguraColuna(0, 12);
    p.larguraColuna(1, 16);
    return p.fecha(erro);
}

} // namespace quintara
