/*
 * Turns a finished ResultadoPoupanca into the statement's fixed-pitch text lines and defines the
 * report layout they print in. TextoDemonstrativoPoupanca writes the interest options and the
 * first row's base data. For each row it then writes the history, a starting line, one line per
 * month or currency-change step from the trace, and a row summary, and it ends with the general
 * summary of totals, fees and fine. It computes nothing itself and only formats values the engine
 * produced. MoldeDemonstrativoPoupanca sets the body in Courier New 8, so the padded columns line
 * up.
 */
#include "DemonstrativoPoupanca.h"
#include "calculo/TextoDemonstrativo.h"

#include "core/LocalEData.h"
#include "core/Formato.h"
#include "core/Texto.h"
#include "report/TextoFixo.h"

#include <cmath>

namespace quintara {

namespace {
using textofixo::direita;
using textofixo::esquerda;

const QString kMascaraResumo = QStringLiteral("##,###,###,##0.00");

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
QString dataBR(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
// Step amounts are right-aligned to 18 columns with kMascaraReais; a17 uses the summary mask in 17
// columns.
QString a18(double v) { return direita(FormatFloat(kMascaraReais, v), 18); }
QString a17(double v) { return direita(FormatFloat(kMascaraResumo, v), 17); }
// Sign mark for amounts printed by absolute value: a negative value gets kMenos, and zero or a
// positive value gets kMais.
QString sinal(double v) { return v < 0 ? textofixo::kMenos : textofixo::kMais; }

// Currency-change line: the description is padded to 30 columns after 20 blanks, followed by V + C
// after the division and the new symbol.
QString linhaMudanca(const PassoPoupanca& p)
{
    const QString texto = QStringLiteral("  Mudança de ") + p.simboloAnterior + QStringLiteral(" -> ") + p.simboloNovo
        + QStringLiteral(" ( div. ") + FormatFloat(QStringLiteral("#.###"), p.divisor) + QStringLiteral(" )");
    return blanks(20) + esquerda(texto, 30) + a18(p.acumulado) + QLatin1Char(' ') + p.simboloNovo;
}

QString linhaMes(const PassoPoupanca& p, const QString& simbolo)
{
    // A purge step is marked "EXP." on a single-month row and "Exp." otherwise; every other step
    // gets "Cor.". The date is the end of the period, and MM/yy is its start.
    const QString marca = p.mesUnico ? (p.marcaExpurgo ? QStringLiteral("  EXP.") : QStringLiteral("  Cor."))
                                     : (p.marcaExpurgo ? QStringLiteral("  Exp.") : QStringLiteral("  Cor."));
    return blanks(10) + dataBR(p.data) + marca + p.inicioPeriodo.toString(QStringLiteral("MM/yy")) + QStringLiteral(" de ")
        + esquerda(FormatFloat(QStringLiteral("#0.00##"), p.percentual) + QStringLiteral(" %"), 9) + a18(p.valor)
        + QLatin1Char(' ') + a18(p.acumulado) + QLatin1Char(' ') + simbolo;
}

// A fee, fine or other amount of the summary: label with dots to 25, symbol, amount, mark.
QString linhaRotulo(const QString& rotulo, const QString& simbolo, const QString& valor, const QString& marca)
{
    return textofixo::rotulo(rotulo, 25) + simbolo + direita(valor, 17) + marca;
}
} // namespace

QStringList TextoDemonstrativoPoupanca(const ResultadoPoupanca& r, const EntradaPoupanca& e,
                                       const TextosDemonstrativoPoupanca& textos)
{
    QStringList m;
    m << (e.jurosCompostos ? QStringLiteral("          Tipo de Juros: Compostos (Capitalizados)")
                           : QStringLiteral("          Tipo de Juros: Simples"));
    m << (e.proRata ? QStringLiteral("          Cálculo dos juros nos períodos fracionados:  Pro-Rata Die ")
                    : QStringLiteral("          Cálculo dos juros nos períodos fracionados:  Não Considerado"));

    // Both symbols stay "$$$" in the general summary when there are no rows.
    QString simboloInicial = QStringLiteral("$$$");
    QString simboloAtual = QStringLiteral("$$$");
    // The base data come from the first row only, whatever plans the other rows belong to.
    if (!r.linhas.empty()) {
        const SaldoPoupanca& s = r.linhas.front().saldo;
        m << QString();
        m << QStringLiteral("          Dia Base: ") + QStringLiteral("%1").arg(s.dataInicial.day(), 2, 10, QLatin1Char('0'));
        m << QStringLiteral("          Saldo Base: ") + FormatFloat(QStringLiteral("##,###,##0.00"), s.valor);
        m << QStringLiteral("          Saldo Porcentagem: ") + FormatFloat(QStringLiteral("#0.0000 %"), s.saldoPorcentagem);
        m << QStringLiteral("          Correção Monetária Devida (= Seguro Inflação): ")
                + FormatFloat(QStringLiteral("##,###,##0.00"), s.baseCalc);
        simboloInicial = r.linhas.front().simboloInicial;
    }

    for (const RastroPoupanca& l : r.linhas) {
        m << blanks(22) + l.saldo.historico;
        // Same condition Executa uses for computing interest, except that this one does not check
        // whether the rates are non-zero.
        if (l.noPrazo && l.saldo.juros) {
            m << QStringLiteral("                      Juros calculados a partir de ") + dataBR(l.saldo.dataJuros);
            m << QString();
        }
        // Each row starts in its correction-start symbol. Change steps switch it, so later month
        // lines carry the new symbol, and after the steps it takes the row's final symbol from the
        // trace.
        simboloAtual = l.simboloCorrecao;
        if (l.somenteConversao) {
            // A conversion-only row also resets the Principal line's symbol, so that line shows
            // the last such row's correction symbol. Its start line has no 10-column indent.
            simboloInicial = simboloAtual;
            m << dataBR(l.dataInicioCorrecao) + QStringLiteral("  Valor Inicial        ") + a18(l.valorInicial)
                    + QLatin1Char(' ') + a18(l.valorInicial) + QLatin1Char(' ') + simboloAtual;
        } else {
            m << blanks(10) + dataBR(l.dataInicioCorrecao) + QStringLiteral("  Valor Inicial         ")
                    + a18(l.valorInicial) + QLatin1Char(' ') + a18(l.valorInicial) + QLatin1Char(' ') + simboloAtual;
        }
        for (const PassoPoupanca& p : l.passos) {
            if (p.tipo == PassoPoupanca::Tipo::MudancaMoeda) {
                m << linhaMudanca(p);
                simboloAtual = p.simboloNovo;
            } else {
                m << linhaMes(p, simboloAtual);
            }
        }
        simboloAtual = l.simboloAtual;
        m << QStringLiteral("Resumo: Correção: ") + simboloAtual + QLatin1Char(' ') + FormatFloat(kMascaraReais, l.C)
                + QStringLiteral(" / Juros: ") + simboloAtual + QLatin1Char(' ') + FormatFloat(kMascaraReais, l.J);
        m << QString(101, QLatin1Char('_'));
    }

    const Totalizadores& t = r.totais;
    const ResultadosPoupanca& s = r.resultados;
    const ParametrosPoupanca& p = e.parametros;
    // Summary amounts use the last row's final symbol, while the Principal line uses
    // simboloInicial.
    const QString S = simboloAtual;
    m << blanks(38) + QStringLiteral("R E S U M O   G E R A L");
    m << QString();
    // Prints NonoTotal, the first row's balance, and four blanks where the other lines put a mark.
    m << QStringLiteral("Principal ...............: ") + simboloInicial + a17(t.NonoTotal) + blanks(4);
    m << QStringLiteral("ValorBase ...............: ") + S + a17(t.TotalPrincipal) + textofixo::kMais;
    m << QStringLiteral("Correção do ValorBase ...: ") + S + a17(t.TotalCorrecaoPrincipal) + textofixo::kMais;
    m << QStringLiteral("Juros do ValorBase ......: ") + S + a17(t.TotalJurosPrincipal) + textofixo::kMais;
    // S or N shows whether the initial and final months were taken as closed.
    const QString sn1 = e.mesFechadoInicial ? QStringLiteral("S") : QStringLiteral("N");
    const QString sn2 = e.mesFechadoFinal ? QStringLiteral("S") : QStringLiteral("N");
    m << QString(49, QLatin1Char('_')) + blanks(6) + QStringLiteral("Índices (") + sn1 + QLatin1Char('/') + sn2
            + QStringLiteral(") : Poupança");
    m << QStringLiteral("Sub-Total 1 .............: ") + S + a17(s.SubTotal1) + textofixo::kIgual;
    m << QString();
    const QDate& d = e.dataFinal;
    m << QString(49, QLatin1Char('_')) + blanks(6) + LocalEData(textos.cidade, d);
    // A fixed fee value drops the percentage from the label.
    const QString rotuloHonorarios = p.ValorFixoHonorarios != 0
        ? QStringLiteral("Honorários ")
        : QStringLiteral("Honorários (") + FormatFloat(QStringLiteral("#0.00"), p.PercHonorarios) + QStringLiteral("%)");
    m << linhaRotulo(rotuloHonorarios, S, FormatFloat(kMascaraResumo, std::abs(s.ValorHonorarios)), sinal(s.ValorHonorarios));
    m << linhaRotulo(QStringLiteral("Honorários Sent.(") + FormatFloat(QStringLiteral("#0.00"), p.PercHonorariosSentenca)
                         + QStringLiteral("%)"),
                     S, FormatFloat(kMascaraResumo, std::abs(s.ValorHonorariosSentenca)), sinal(s.ValorHonorariosSentenca));
    // The fine prints by absolute value and always carries the plus mark, whatever its sign.
    m << linhaRotulo(QStringLiteral("Multa (") + FormatFloat(QStringLiteral("#0.00"), p.PercMulta) + QStringLiteral(" % ) "),
                     S, FormatFloat(kMascaraResumo, std::abs(s.ValorMulta)), textofixo::kMais);
    m << QStringLiteral("_________________________________________________        ____________________________________");
    // Other amounts appear only when non-zero, with the caller's description, kMascaraReais
    // instead of the summary mask, and their own sign mark.
    if (p.ValorOutros1 != 0)
        m << linhaRotulo(textos.descricaoOutros1, S, FormatFloat(kMascaraReais, std::abs(p.ValorOutros1)), sinal(p.ValorOutros1));
    if (p.ValorOutros2 != 0)
        m << linhaRotulo(textos.descricaoOutros2, S, FormatFloat(kMascaraReais, std::abs(p.ValorOutros2)), sinal(p.ValorOutros2));
    m << QStringLiteral("TOTAL GERAL .............: ") + S + a17(s.TotalGeral) + textofixo::kIgual
            + QStringLiteral("                   Responsável");
    return m;
}

// Builds the layout bands: a title band, a header of named text elements and page fields, a body
// element named Corpo, and a summary band with Rodape.
Relatorio MoldeDemonstrativoPoupanca()
{
    Relatorio r;
    r.nome = QStringLiteral("Calculo Demon Poupança");
    r.margens = {10, 10, 10, 10};
    r.fontePadrao = Fontes::arial(10);

    r.titulo.altura = 34;
    r.titulo.texto({}, {0, 0, 130, 0}, QStringLiteral("Quintara :: Correção e Atualização Monetária"), Fontes::arial(10));
    r.titulo.campo(Campo::Pagina, {150, 0, 0, 0}, QStringLiteral("Pág:."), Fontes::arial(10), Qt::AlignRight);
    r.titulo.texto(QStringLiteral("QRempresa"), {0, 6, 0, 0}, {}, Fontes::arial(20), Qt::AlignHCenter);
    r.titulo.texto(QStringLiteral("Titulo2"), {0, 15, 0, 0}, {}, Fontes::arial(15), Qt::AlignHCenter);
    r.titulo.texto(QStringLiteral("Titulo3"), {0, 22, 0, 0}, {}, Fontes::arial(15), Qt::AlignHCenter);
    r.titulo.texto({}, {0, 28, 40, 0}, QStringLiteral("Empresa"), Fontes::arial(10));
    r.titulo.campo(Campo::DataHora, {110, 28, 0, 0}, {}, Fontes::arial(10), Qt::AlignRight);
    r.titulo.linha(33);

    r.cabecalho.altura = 36;
    const QFont a10 = Fontes::arial(10);
    r.cabecalho.texto(QStringLiteral("qrprocesso"), {0, 1, 90, 0}, {}, a10);
    r.cabecalho.texto(QStringLiteral("qracao"), {0, 6, 90, 0}, {}, a10);
    r.cabecalho.texto(QStringLiteral("qrsecretaria"), {0, 11, 90, 0}, {}, a10);
    r.cabecalho.texto(QStringLiteral("qrrequerente"), {95, 1, 0, 0}, {}, a10);
    r.cabecalho.texto(QStringLiteral("QRadvrequerente"), {95, 6, 0, 0}, {}, a10);
    r.cabecalho.texto(QStringLiteral("QRrequerido"), {95, 11, 0, 0}, {}, a10);
    r.cabecalho.texto(QStringLiteral("QRadvrequerido"), {95, 16, 0, 0}, {}, a10);
    // Names of companies run to 40 capitals: smaller rather than cut.
    for (Elemento& e : r.cabecalho.elementos)
        if (e.nome.startsWith(QLatin1String("qr"), Qt::CaseInsensitive))
            e.reduz = true;
    // Elements added from here on come after the shrinking loop, so none of them is marked to
    // shrink, whatever its name.
    r.cabecalho.texto(QStringLiteral("LinhaData"), {0, 22, 0, 0}, {}, a10, Qt::AlignHCenter);
    r.cabecalho.campo(Campo::Pagina, {160, 22, 0, 0}, QStringLiteral("Pág:."), a10, Qt::AlignRight);
    r.cabecalho.linha(27.5);
    // The column titles in the body's font and pitch, each over its column of the month lines.
    r.cabecalho.texto({}, {0, 29, 0, 0}, CabecalhoColunasDemonstrativo(), Fontes::courierNew(8));
    r.cabecalho.linha(34);

    // The body uses the same Courier New 8 as the column titles, so the padded lines sit under
    // their headings.
    r.adicionaTexto(QStringLiteral("Corpo"), Fontes::courierNew(8));

    // The summary band draws a rule and then the Rodape text, right-aligned.
    r.resumo.altura = 8;
    r.resumo.linha(1);
    r.resumo.texto(QStringLiteral("Rodape"), {0, 2, 0, 0}, {}, Fontes::arial(10), Qt::AlignRight);
    return r;
}

} // namespace quintara
