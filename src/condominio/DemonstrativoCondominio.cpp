/*
 * Turns a finished condominium run into its printed statement. CabecalhoColunasCondominio fixes
 * where each column ends, and every fee line and the totals label align to those ends.
 * MontaDemonstrativoCondominio writes one fixed-width line per result row, plus extra lines for
 * converted fees and for fees due on or after the final date, then the totals text and the fee
 * text. RelatorioCondominio only places those texts on a landscape band report.
 * CalculaHonorariosCondominio is called both here and by the calculation window, so the fees on
 * screen and on paper come from one computation. The symbol S passed by reference is the only
 * state written outside the returned values.
 */
#include "DemonstrativoCondominio.h"

#include "core/Money.h"

#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"

#include <algorithm>

namespace quintara {

namespace {

// Every amount of a fee line and of the totals goes through this mask, so the widths below must
// hold its longest output plus a currency symbol.
const QString MascaraLinha = QStringLiteral("##,###,##0.00");

// The columns of the fee lines, in characters. An amount's column holds its currency's symbol at the left and the
// figure at the right, wide enough for the amounts of the old currencies ("CR$ 400.522.456,62"), so every line keeps
// to the page and under its title.
constexpr int kApto = 26;       // the unit and three blanks
constexpr int kData = 10;
// Width of an amount column, symbol and figure together. With kEntre, the eight columns and the 36
// characters of unit and date make the 182 characters of a line.
constexpr int kValor = 18;
constexpr int kMulta = 6;
constexpr int kCorrecao = 16;
constexpr int kEntre = 2;       // blanks after each column

// A zero or negative count gives an empty string, so a text wider than its column is never cut: it
// pushes the rest of the line to the right.
QString pad(qsizetype n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

// Puts the symbol flush left, the figure flush right, then the two blanks. Example: s = "R$", v =
// "1.234,56" and width 18 give "R$", 8 blanks, the figure and 2 blanks, 20 characters in all.
QString coluna(const QString& s, const QString& v, int largura = kValor)
{
    return s + pad(largura - s.size() - v.size()) + v + QString(kEntre, QLatin1Char(' '));
}

// Where each title of the heading ends: under it the figures of its column end.
QString titulo(const QString& cab, int fim, const QString& t) { return cab + pad(fim - cab.size() - t.size()) + t; }

} // namespace

QString CabecalhoColunasCondominio()
{
    QString c = QStringLiteral("Apto./Loja").leftJustified(kApto - 2) + QStringLiteral("Dt. Inicial");
    int fim = kApto + kData;
    // For each column, moves fim past its width, right-aligns the title to end there, then skips
    // the blanks. Example: fim starts at 36, so "Vlr. Ori." ends at 54 and the next column starts
    // at 56, as in a fee line.
    const auto proxima = [&](int largura, const QString& t) {
        fim += largura;
        c = titulo(c, fim, t);
        fim += kEntre;
    };
    proxima(kValor, QStringLiteral("Vlr. Ori."));
    proxima(kMulta, QStringLiteral("Multa"));
    proxima(kValor, QStringLiteral("Vlr. Multa"));
    proxima(kValor, QStringLiteral("Vlr Ori. Multa"));
    proxima(kValor, QStringLiteral("Vlr Multa"));
    proxima(kCorrecao, QStringLiteral("Correção"));
    proxima(kValor, QStringLiteral("Juros"));
    proxima(kValor, QStringLiteral("Total"));
    // Padding to fim makes the heading exactly as wide as a fee line: 182 characters, counting the
    // last column's blanks. The totals line measures its Total column from this width.
    return c + pad(fim - c.size());
}

// The fees and the total of a run's statement, which the calculation window shows after the run. A fee of 0 or below
// counts nowhere. A percentage fee is rounded to cents, so that the printed fees add up to the printed total.
HonorariosCondominio CalculaHonorariosCondominio(const EntradaDemonstrativoCondominio& e)
{
    HonorariosCondominio t;
    const ParametrosCondominio& p = e.parametros;
    const QDate F = e.dataFinal;
    const double TC = e.TotalCorrigidoMulta;
    const double TJ = e.TotalJuros;
    const QString mascaraPct = QStringLiteral("###,###,##0.00 %");
    const QString mascaraValor = QStringLiteral("###,###,##0.00");
    QString texto;
    // A block appears only when its percentage or fixed amount is above zero, and each block ends
    // its text with a newline.
    if (p.PercHonorarios > 0 || p.ValorFixoHonorarios > 0) {
        texto += QStringLiteral("Honorários advocácitos ");
        if (p.PercHonorarios > 0) {
            texto += QStringLiteral("de ") + FormatFloat(mascaraPct, p.PercHonorarios) + QStringLiteral(" ")
                     + e.textoIncidenciaHonorarios + QStringLiteral(" ");
            // The index is the attorney list's item. SobreCorrigido takes the corrected total only
            // and SobreCorrigidoComCorrecao corrects it month by month. Any other index,
            // SobreCorrigidoJuros included, takes the corrected total plus interest.
            switch (e.incidenciaHonorarios) {
            case SobreCorrigido: t.A += Arredonda(TC * p.PercHonorarios / 100); break;
            case SobreCorrigidoComCorrecao: {
                double a = TC * p.PercHonorarios / 100;
                // Month by month from the first fee on the table's percentages; only a percentage table has them.
                if (e.tabela.tipo == TipoTabela::Percentual && e.primeiraParcela.isValid() && F.isValid()) {
                    // A sorted copy lets lower_bound find each month's row; the table kept for the
                    // statement stays untouched.
                    std::vector<LinhaIndice> linhas = e.tabela.linhas;
                    std::sort(linhas.begin(), linhas.end(),
                              [](const LinhaIndice& x, const LinhaIndice& y) { return x.data < y.data; });
                    // Takes one step per month from the first fee's due date while before F. A
                    // month counts only if a row is dated exactly on its first day; otherwise a
                    // stays as it is. Example: a = 100 with rows of 1 % and 2 % gives 101 and then
                    // 103.02, rounded once after the loop.
                    for (QDate x = e.primeiraParcela; x < F; x = SomaUmMes(x)) {
                        const QDate mes(x.year(), x.month(), 1);
                        const auto it = std::lower_bound(
                            linhas.begin(), linhas.end(), mes,
                            [](const LinhaIndice& l, const QDate& d) { return l.data < d; });
                        if (it != linhas.end() && it->data == mes)
                            a = a + a * it->valor / 100;
                    }
                }
                t.A += Arredonda(a);
                break;
            }
            default: t.A += Arredonda((TC + TJ) * p.PercHonorarios / 100); break;
            }
        }
        if (p.ValorFixoHonorarios > 0) {
            texto += QStringLiteral(" e ") + FormatFloat(mascaraValor, p.ValorFixoHonorarios);
            // The fixed amount is added unrounded, after the percentage part was rounded.
            t.A += p.ValorFixoHonorarios;
        }
        texto += QLatin1Char('\n');
    }
    if (p.PercHonorariosSentenca > 0 || p.ValorHonorariosPericiais > 0) {
        texto += QStringLiteral("Honorários periciais ");
        if (p.PercHonorariosSentenca > 0) {
            texto += QStringLiteral("de ") + FormatFloat(mascaraPct, p.PercHonorariosSentenca) + QStringLiteral(" ")
                     + e.textoIncidenciaPericiais + QStringLiteral(" ");
            // The expert fee has no month-by-month option: SobreCorrigido takes the corrected
            // total, and any other index takes the corrected total plus interest.
            t.P += Arredonda((e.incidenciaPericiais == SobreCorrigido ? TC : TC + TJ) * p.PercHonorariosSentenca / 100);
        }
        if (p.ValorHonorariosPericiais > 0) {
            texto += QStringLiteral(" e ") + FormatFloat(mascaraValor, p.ValorHonorariosPericiais);
            t.P += p.ValorHonorariosPericiais;
        }
        texto += QLatin1Char('\n');
    }
    // An other value is added as typed; its incidence text is printed but never changes the
    // amount.
    if (p.ValorOutros1 > 0) {
        texto += e.descricaoOutros1 + QStringLiteral(" de ") + FormatFloat(QStringLiteral("###,###,##0.00 "), p.ValorOutros1)
                 + QStringLiteral(" ") + e.textoIncidenciaOutros1 + QStringLiteral(" ") + QLatin1Char('\n');
        t.O1 = p.ValorOutros1;
    }
    if (p.ValorOutros2 > 0) {
        texto += e.descricaoOutros2 + QStringLiteral(" de ") + FormatFloat(QStringLiteral("###,###,##0.00 "), p.ValorOutros2)
                 + QStringLiteral(" ") + e.textoIncidenciaOutros2 + QStringLiteral(" ") + QLatin1Char('\n');
        t.O2 = p.ValorOutros2;
    }
    t.texto = texto;

    // TC and TJ are added as received; only the percentage fees were rounded here.
    t.totalGeral = TC + TJ + t.A + t.P + t.O1 + t.O2;
    return t;
}

TextosDemonstrativoCondominio MontaDemonstrativoCondominio(const EntradaDemonstrativoCondominio& e, QString& S)
{
    TextosDemonstrativoCondominio t;
    // Without open tables, every text is empty, every sum is zero and S is left as it was.
    if (!e.tabelasAbertas)
        return t;
    const QDate F = e.dataFinal;

    t.linhasParcelas << (e.proRata
                             ? QStringLiteral("          Cálculo dos juros nos períodos fracionados:  Pro-Rata Die ")
                             : QStringLiteral("          Cálculo dos juros nos períodos fracionados:  Não Considerado"))
                     << QString();
    // Every amount carries its currency: the face value, its fine and their sum the fee's own, the corrected value,
    // the interest and the total the final date's, in which every total is summed.
    const QString SF = F.isValid() ? SimboloAntesDe(e.moedas, F) : QString();
    const auto valor = [](double v) { return FormatFloat(MascaraLinha, v); };
    for (const LinhaCondominio& l : e.linhas) {
        // The unit is padded to 23 characters and followed by three blanks, 26 in all; a longer
        // unit shifts the whole line.
        QString linha = l.Apartamento + pad(kApto - 3 - l.Apartamento.size()) + QStringLiteral("   ");
        const QString dt = l.Dataini.toString(QStringLiteral("dd/MM/yyyy"));
        linha += pad(kData - dt.size()) + dt;
        linha += coluna(l.simboloParcela, valor(l.ValorOriginal));
        // The fine is the typed text read back as a number; text that does not read as a number
        // prints as 0.
        const QString m = FormatFloat(QStringLiteral("#0.00 %"), TextoParaNumero(l.Multa).value_or(0.0));
        linha += coluna(QString(), m, kMulta);
        for (double v : {l.ValorMulta, l.ValorOriMulta})
            linha += coluna(l.simboloParcela, valor(v));
        linha += coluna(l.simboloFinal, valor(l.ValorcMulta));
        // A fee that was not corrected has no percentage, as on the screen.
        linha += coluna(QString(), l.temCorrecao ? FormatFloat(QStringLiteral("###,##0.00 %"), l.Correcao) : QString(),
                        kCorrecao);
        for (double v : {l.Juros, l.Total})
            linha += coluna(l.simboloFinal, valor(v));
        t.linhasParcelas << linha;
        // The printed sum adds the Total of every row, so it matches the Total column line by
        // line.
        t.somaTotal += l.Total;
        // A fee converted to another currency: the amounts the run took in the final date's currency, so the fine
        // charged is on the paper and "Vlr Multa" adds up from them.
        if (l.convertida) {
            const QString& s = l.simboloFinal;
            const auto q = [&](double v) { return s + QLatin1Char(' ') + valor(v); };
            t.linhasParcelas << QStringLiteral("          Convertido em ") + s + QStringLiteral(": valor ")
                                    + q(l.valorConvertido) + QStringLiteral(" + correção ") + q(l.valorCorrecao)
                                    + QStringLiteral(" = ") + q(l.valorConvertido + l.valorCorrecao)
                                    + QStringLiteral(" + multa ") + m + QLatin1Char(' ') + q(l.multaCobrada)
                                    + QStringLiteral(" = ") + q(l.ValorcMulta);
        }
        // A fee dated on or after F gets a summary with zero correction and zero interest. It also
        // sets the caller's S to the symbol before its date; with several such fees, the last
        // one's symbol stays.
        if (F.isValid() && l.Dataini >= F) {
            S = SimboloAntesDe(e.moedas, l.Dataini);
            const QString w = FormatFloat(kMascaraReais, l.ValorOriginal);
            t.linhasParcelas << dt + QStringLiteral("  Valor Inicial        ") + pad(18 - w.size()) + w
                                    + QStringLiteral(" ") + pad(18 - w.size()) + w + QStringLiteral(" ") + S;
            const QString z = FormatFloat(kMascaraReais, 0.0);
            t.linhasParcelas << QStringLiteral("Resumo: Correção: ") + S + QStringLiteral(" ") + z
                                    + QStringLiteral(" / Juros: ") + S + QStringLiteral(" ") + z;
            t.linhasParcelas << Replica(101, QLatin1Char('_'));
        }
    }
    const QString soma = valor(t.somaTotal);
    // The sum stays under the "Total" column.
    const QString rotulo = SF + pad(7) + QStringLiteral("Totais") + QStringLiteral("  ");
    // The sum must end at the Total figures: the heading width minus the trailing blanks. Example:
    // SF = "R$" gives a 17-character label, so the column is 180 - 17 = 163 wide and the line
    // comes to 182.
    const int fimTotal = int(CabecalhoColunasCondominio().size()) - kEntre;
    t.linhasParcelas << QStringLiteral(" ") << QStringLiteral(" ")
                     << rotulo + coluna(SF, soma, fimTotal - int(rotulo.size()));

    // This is the same computation the window shows after the run, copied field by field into the
    // texts.
    const HonorariosCondominio h = CalculaHonorariosCondominio(e);
    const double TC = e.TotalCorrigidoMulta;
    t.textoHonorarios = h.texto;
    t.A = h.A;
    t.P = h.P;
    t.O1 = h.O1;
    t.O2 = h.O2;
    t.totalGeral = h.totalGeral;

    const auto total = [&](double v) { return (SF.isEmpty() ? QString() : SF + QLatin1Char(' ')) + valor(v); };
    // The interest is a line of its own, so the lines add up to the total printed under them.
    QString totais = QStringLiteral(" Total Correção: ") + total(TC) + QLatin1Char('\n');
    totais += QStringLiteral(" Total Juros: ") + total(e.TotalJuros) + QStringLiteral("(+)\n");
    // A fee or other value of zero gets no line; correction, interest and total always get one.
    if (t.A != 0)
        totais += QStringLiteral(" Honorários Advocácitos: ") + total(t.A) + QStringLiteral("(+)\n");
    if (t.P != 0)
        totais += QStringLiteral(" Honorários Periciais: ") + total(t.P) + QStringLiteral("(+)\n");
    if (t.O1 != 0)
        totais += QStringLiteral(" ") + e.descricaoOutros1 + QStringLiteral(" ") + total(t.O1) + QStringLiteral("(+)\n");
    if (t.O2 != 0)
        totais += QStringLiteral(" ") + e.descricaoOutros2 + QStringLiteral(" ") + total(t.O2) + QStringLiteral("(+)\n");
    totais += QStringLiteral(" Total: ") + total(t.totalGeral) + QStringLiteral("(=)");
    t.textoTotais = totais;
    return t;
}

Relatorio RelatorioCondominio(const EntradaDemonstrativoCondominio& e, const TextosDemonstrativoCondominio& t,
                              const QString& nomeEmpresa, const QString& rodape)
{
    Relatorio r;
    r.nome = QStringLiteral("Demonstrativo Condomínio");
    r.orientacao = Orientacao::Paisagem;
    r.margens = QMarginsF(10, 10, 10, 10);
    // The header, with the case data and the column heading, prints on the first page only; the
    // footer prints on the last page only.
    r.cabecalhoSomentePrimeiraPagina = true;
    r.rodapeSomenteUltimaPagina = true;

    Banda& c = r.cabecalho;
    c.altura = 62;
    const QFont v8 = Fontes::verdana(8);
    c.texto(QStringLiteral("QRLabelSistema"), {0, 0, 120, 0}, QStringLiteral("Quintara - Correcao e Atualizacao Monetaria"), v8);
    c.campo(Campo::Pagina, {220, 0, 0, 0}, QStringLiteral("Pag:"), v8, Qt::AlignRight | Qt::AlignTop);
    c.campo(Campo::DataHora, {200, 4, 0, 0}, QString(), v8, Qt::AlignRight | Qt::AlignTop);
    c.texto(QStringLiteral("QRempresa"), {0, 8, 0, 0}, nomeEmpresa, Fontes::arial(12, true), Qt::AlignHCenter | Qt::AlignTop);
    c.texto(QStringLiteral("Titulo2"), {0, 14, 0, 0}, e.titulo2, Fontes::arial(10, true), Qt::AlignHCenter | Qt::AlignTop);
    c.texto(QStringLiteral("Titulo3"), {0, 19, 0, 0}, e.titulo3, Fontes::arial(10, true), Qt::AlignHCenter | Qt::AlignTop);
    c.linha(24.5);
    c.texto(QStringLiteral("qrprocesso"), {0, 26, 130, 0}, QStringLiteral("Apto/Loja.:") + e.identificacao, v8);
    c.texto(QStringLiteral("qrsecretaria"), {140, 26, 0, 0}, QStringLiteral("Condominio: ") + e.secretaria, v8);
    c.texto(QStringLiteral("qrrequerente"), {0, 30, 130, 0}, QStringLiteral("Responsavel...: ") + e.requerente, v8);
    c.texto(QStringLiteral("QRrequerido"), {140, 30, 0, 0}, QStringLiteral("Contato......: ") + e.requerido, v8);
    c.texto(QStringLiteral("QRadvrequerente"), {0, 34, 130, 0}, QStringLiteral("Telefone.....: ") + e.advRequerente, v8);
    c.texto(QStringLiteral("QRadvrequerido"), {140, 34, 0, 0}, QString(), v8);
    c.texto(QStringLiteral("qracao"), {0, 38, 130, 0}, QString(), v8);
    const auto taxa = [](double x) { return FormatFloat(QStringLiteral("#,##0.00##"), x); };
    c.texto(QStringLiteral("LinhaTaxas"), {0, 42, 0, 0},
            QStringLiteral("Juros de mora de ") + taxa(e.parametros.TaxaJuros1)
                + QStringLiteral(" % antes de 01/01/2003 e ") + taxa(e.parametros.TaxaJuros2)
                + QStringLiteral(" % depois de 01/01/2003  Cálculo atualizado até ")
                + e.dataFinal.toString(QStringLiteral("dd/MM/yyyy")),
            v8, Qt::AlignHCenter | Qt::AlignTop);
    // Each block of the fee text ends with a newline; the last one is chopped so the label ends on
    // its last block.
    QString honorarios = t.textoHonorarios;
    if (honorarios.endsWith(QLatin1Char('\n')))
        honorarios.chop(1);
    c.texto(QStringLiteral("Honorarios"), {0, 47, 0, 0}, honorarios, Fontes::arial(10)).estica = true;
    c.linha(53);
    // Courier New 7: the fee lines with their currencies take 182 characters of the 277 mm.
    c.texto(QStringLiteral("CabecalhoColunas"), {0, 54, 0, 0}, CabecalhoColunasCondominio(), Fontes::courierNew(7));
    c.linha(58.5);

    r.adicionaTexto(QStringLiteral("Corpo"), Fontes::courierNew(7)).linhas = t.linhasParcelas;

    Banda& s = r.resumo;
    s.altura = 30;
    s.linha(1);
    // Right alignment makes the figures of the totals lines end at the same edge, whatever the
    // length of their labels.
    s.texto(QStringLiteral("Totais"), {0, 2, 0, 0}, t.textoTotais, Fontes::courierNew(8),
            Qt::AlignRight | Qt::AlignTop)
        .estica = true;

    r.rodape.altura = 6;
    r.rodape.texto(QStringLiteral("Rodape"), {0, 1, 0, 0}, rodape, v8, Qt::AlignRight | Qt::AlignTop);
    return r;
}

} // namespace quintara
