/*
 * Builds the three FGTS report layouts and fills them from a revision run. Each layout is a
 * Relatorio whose bands hold named, empty text objects: the title block from montaTitulo, the page
 * footer from montaRodape and, for the two statements, the closing block from montaFechamento. The
 * fill functions later find those objects by name and set their text through preenche and
 * acrescentaLinha. Each layout registers its table under one name, AuxMemData. daConta and
 * doResumo each pair a layout with its fill, so a caller makes one call per report.
 */
#include "RelatoriosFgts.h"

#include "core/Formato.h"

#include <algorithm>

namespace quintara {

namespace {

// All three layouts register their table under this name, and preencheConta and preencheResumo
// look it up with r.tabela(kTabela).
const QString kTabela = QStringLiteral("AuxMemData");

// Text for totals and closing values, which are text objects rather than table cells and so get no
// column formatter.
QString valor(double v) { return FormatFloat(QStringLiteral("##,###,##0.00"), v); }

// An amount the line does not carry becomes a null QVariant, so the cell holds no value rather
// than a zero.
QVariant opcional(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// Column formatter with `casas` decimals: a null or invalid cell prints empty, so a line without a
// bank debit shows a blank rather than 0.00.
std::function<QString(const QVariant&)> numeroN(int casas)
{
    return [casas](const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : FormataNumero(v.toDouble(), casas); };
}

// The title block shared by the three templates, `largura` millimetres wide; returns the height used.
double montaTitulo(Banda& b, double largura, bool comConta)
{
    b.campo(Campo::Pagina, {largura - 40, 0, 40, 0}, QStringLiteral("Pág:."), Fontes::arial(8), Qt::AlignRight);
    b.texto({}, {0, 0, 80, 0}, QStringLiteral("Quintara :: Calculos Civeis"), Fontes::arial(8));
    b.texto({}, {0, 5, 0, 9}, QStringLiteral("Revisão de F. G. T. S"), Fontes::arial(18, true), Qt::AlignHCenter);
    b.texto(QStringLiteral("sub1"), {0, 15, 0, 0}, {}, Fontes::arial(10, true), Qt::AlignHCenter);
    b.texto(QStringLiteral("sub2"), {0, 20, 0, 0}, {}, Fontes::arial(10, true), Qt::AlignHCenter);
    b.texto(QStringLiteral("empresa"), {0, 26, largura - 50, 0}, {}, Fontes::arial(9));
    b.campo(Campo::DataHora, {largura - 50, 26, 50, 0}, {}, Fontes::arial(8), Qt::AlignRight);
    b.linha(31);
    // The summary has no account block, so its title ends just under the rule at 31 mm.
    if (!comConta) {
        b.altura = 33;
        return b.altura;
    }
    // It stretches to hold however many description lines preencheConta appends, one per line.
    Elemento& dados = b.texto(QStringLiteral("DadosCalculo"), {0, 33, 0, 0}, {}, Fontes::arial(8));
    dados.estica = true;
    // The left half holds the holder and opening date; the right half holds the agency, account
    // number and calculation kind.
    const double meio = largura / 2;
    Elemento& calc = b.texto(QStringLiteral("txtcalculo"), {0, 38, meio, 0}, {}, Fontes::arial(9, true));
    // It shares the holder's position and is hidden; preencheConta still fills it.
    calc.visivel = false;
    b.texto(QStringLiteral("txtnometitular"), {0, 38, meio, 0}, {}, Fontes::arial(9));
    b.texto(QStringLiteral("txtdataabertura"), {0, 43, meio, 0}, {}, Fontes::arial(9));
    b.texto(QStringLiteral("txtagencia"), {meio, 38, 0, 0}, {}, Fontes::arial(9));
    b.texto(QStringLiteral("txtnroconta"), {meio, 43, 0, 0}, {}, Fontes::arial(9));
    b.texto(QStringLiteral("txttipocalculo"), {meio, 48, 0, 0}, {}, Fontes::arial(9));
    b.altura = 55;
    return b.altura;
}

void montaRodape(Relatorio& r)
{
    r.rodape.altura = 7;
    r.rodape.linha(1);
    // Filled by preencheTitulo from TituloFgts::rodape.
    r.rodape.texto(QStringLiteral("rodape"), {0, 2, 0, 0}, {}, Fontes::arial(7), Qt::AlignRight);
}

// A `casas` of 0 or more marks an amount column and right-aligns it. The default of -1 leaves a
// text column as it is; frxReportCEF sets the "% Corr." columns' alignment by hand.
Coluna coluna(const char* titulo, double largura, int casas = -1)
{
    Coluna c;
    c.titulo = QString::fromUtf8(titulo);
    c.largura = largura;
    c.casas = casas;
    if (casas >= 0)
        c.alinhamento = Qt::AlignRight;
    return c;
}

// Groups rows by the year and month of their first cell, the date. For example, 15/03/2010 gives
// "201003", so all March rows share one group and its "Totais:" footer.
QString chaveMes(const QVariantList& l) { return l.value(0).toDate().toString(QStringLiteral("yyyyMM")); }

// The closing block: "Total Geral:" with the named totals under the amount columns, then the closing lines.
void montaFechamento(Relatorio& r, const QList<QPair<QString, double>>& totais, double xRotulos, double larguraRotulos)
{
    // The closing block goes into the report's `resumo` band. FooterFinal and FooterFinalV stretch
    // together, so the n-th label appended by preencheConta stays level with the n-th value. The
    // value column starts right where the labels end, at xRotulos + larguraRotulos.
    Banda& b = r.resumo;
    b.linha(1);
    b.texto({}, {0, 2, 40, 0}, QStringLiteral("Total Geral:"), Fontes::arial(8, true));
    for (const auto& [nome, x] : totais)
        b.texto(nome, {x, 2, 25, 0}, {}, Fontes::arial(8, true), Qt::AlignRight);
    Elemento& rot = b.texto(QStringLiteral("FooterFinal"), {xRotulos, 9, larguraRotulos, 0}, {}, Fontes::arial(9, true));
    rot.estica = true;
    Elemento& val = b.texto(QStringLiteral("FooterFinalV"), {xRotulos + larguraRotulos, 9, 30, 0}, {},
                            Fontes::arial(9, true), Qt::AlignRight | Qt::AlignTop);
    val.estica = true;
    b.altura = 14;
}

} // namespace

Relatorio RelatoriosFgts::frxReport1()
{
    Relatorio r;
    r.nome = QStringLiteral("Revisão de F. G. T. S");
    r.margens = QMarginsF(7, 7, 7, 7);
    // A4 portrait width minus 7 mm margins on each side: 196 mm. This equals the column widths 22
    // + 84 + 30 + 30 + 30.
    const double largura = 210 - 14;
    montaTitulo(r.titulo, largura, true);
    Tabela& t = r.adicionaTabela(kTabela);
    t.colunas = {coluna("Data", 22), coluna("Historico", 84), coluna("Debito", 30, 2), coluna("Credito", 30, 2),
                 coluna("Saldo", 30, 2)};
    t.chaveGrupo = chaveMes;
    t.linhaAntesDoGrupo = true;
    t.rodapeGrupo = {{1, QStringLiteral("Totais:")}, {2, {}, true}, {3, {}, true}};
    t.fonteTotais = Fontes::arial(8, true);
    // Each total is 25 mm wide and right-aligned, so its right edge meets its column's. The debit
    // column spans 106 to 136, and its total at 111 + 25 also ends at 136; the credit total at 141
    // ends at 166.
    montaFechamento(r, {{QStringLiteral("TotalDebito"), 22 + 84 + 5}, {QStringLiteral("TotalCredito"), 22 + 84 + 35}}, 40,
                    110);
    montaRodape(r);
    return r;
}

Relatorio RelatoriosFgts::frxReportCEF()
{
    Relatorio r;
    r.nome = QStringLiteral("Revisão de F. G. T. S");
    r.orientacao = Orientacao::Paisagem;
    r.margens = QMarginsF(10, 10, 10, 10);
    // A4 landscape width minus 10 mm margins: 277 mm. The ten columns take 272 mm of it.
    const double largura = 297 - 20;
    montaTitulo(r.titulo, largura, true);
    // Page header: the two column groups over the table's own titles.
    r.cabecalho.altura = 5;
    // Columns 2 to 5 (x 82 to 177) are the bank's side and columns 6 to 9 (177 to 272) the
    // revision's. Each heading is 95 mm wide to span its group, and preencheConta fills the row
    // cells in this same order.
    r.cabecalho.texto({}, {82, 0, 95, 0}, QStringLiteral("Cálculo da CEF"), Fontes::arial(8, true), Qt::AlignHCenter);
    r.cabecalho.texto({}, {177, 0, 95, 0}, QStringLiteral("Cálculo da Revisão do FGTS"), Fontes::arial(8, true),
                      Qt::AlignHCenter);
    Tabela& t = r.adicionaTabela(kTabela);
    t.colunas = {coluna("Data", 20),         coluna("Historico", 62),  coluna("Debito", 25, 2),
                 coluna("Credito", 25, 2),   coluna("% Corr.", 20),    coluna("Saldo", 25, 2),
                 coluna("Debito", 25, 2),    coluna("Credito", 25, 2), coluna("% Corr.", 20),
                 coluna("Saldo", 25, 2)};
    // The two "% Corr." columns are built as text (casas -1), so here they get right alignment and
    // six decimals.
    for (int i : {4, 8}) {
        t.colunas[i].alinhamento = Qt::AlignRight;
        t.colunas[i].formato = numeroN(6);
    }
    // The amount columns get a formatter so the empty amounts of a line print blank.
    for (int i : {2, 3, 5, 6, 7, 9})
        t.colunas[i].formato = numeroN(2);
    t.chaveGrupo = chaveMes;
    t.linhaAntesDoGrupo = true;
    t.rodapeGrupo = {{1, QStringLiteral("Totais:")}, {2, {}, true}, {3, {}, true}, {6, {}, true}, {7, {}, true}};
    // Each 25 mm total sits exactly over its 25 mm column: 82 and 107 on the bank's side, 177 and
    // 202 on the revision's.
    montaFechamento(r,
                    {{QStringLiteral("TotalDebitoCEF"), 82},
                     {QStringLiteral("TotalCreditoCEF"), 107},
                     {QStringLiteral("TotalDebito"), 177},
                     {QStringLiteral("TotalCredito"), 202}},
                    60, 160);
    montaRodape(r);
    return r;
}

Relatorio RelatoriosFgts::frxReportResumo()
{
    Relatorio r;
    r.nome = QStringLiteral("Revisão de F. G. T. S");
    r.margens = QMarginsF(10, 10, 10, 10);
    // 190 mm is A4 width minus the 10 mm margins. It equals the seven columns 46 + 25 + 25 + 20 +
    // 23 + 23 + 28.
    montaTitulo(r.titulo, 190, false);
    Tabela& t = r.adicionaTabela(kTabela);
    t.colunas = {coluna("Cálculo", 46),      coluna("Total CEF", 25, 2), coluna("Total Revisão", 25, 2),
                 coluna("Diferença %", 20),  coluna("Hon. (R$)", 23, 2), coluna("Hon. (%)", 23, 2),
                 coluna("Total", 28, 2)};
    t.colunas[3].alinhamento = Qt::AlignRight;
    // The difference is printed with two decimals and no thousands grouping; a null cell prints
    // empty.
    t.colunas[3].formato = [](const QVariant& v) { return v.isNull() ? QString() : FormatFloat(QStringLiteral("0.00"), v.toDouble()); };
    // The totals row covers every amount column but not "Diferença %" (column 3).
    t.rodapeTabela = {{0, QStringLiteral("Totais:")}, {1, {}, true}, {2, {}, true}, {4, {}, true}, {5, {}, true}, {6, {}, true}};
    montaRodape(r);
    return r;
}

// Fills the names that montaTitulo and montaRodape place, so it serves any of the three layouts.
void RelatoriosFgts::preencheTitulo(Relatorio& r, const TituloFgts& t)
{
    r.preenche(QStringLiteral("empresa"), t.empresa);
    r.preenche(QStringLiteral("sub1"), t.sub1);
    r.preenche(QStringLiteral("sub2"), t.sub2);
    r.preenche(QStringLiteral("rodape"), t.rodape);
}

void RelatoriosFgts::preencheConta(Relatorio& r, const ContaFgts& conta, const ResultadoFgts& res,
                                   const QString& nomeTipoCalculo)
{
    // Emptied first, so a second fill of the same report does not add to lines already there.
    r.preenche(QStringLiteral("DadosCalculo"), {});
    for (const QString& l : res.descricao)
        r.acrescentaLinha(QStringLiteral("DadosCalculo"), l);
    r.preenche(QStringLiteral("txtcalculo"), QStringLiteral("Cálculo: ") + conta.Identificacao);
    r.preenche(QStringLiteral("txtnometitular"), QStringLiteral("Nome Titular: ") + conta.NomeTitular);
    r.preenche(QStringLiteral("txtdataabertura"),
               QStringLiteral("Data Abertura: ") + (conta.DataAbertura.isValid() ? DateToStr(conta.DataAbertura) : QString()));
    r.preenche(QStringLiteral("txtagencia"), conta.NomeAgencia);
    r.preenche(QStringLiteral("txtnroconta"), QStringLiteral("Nro Conta: ") + conta.NroConta);
    r.preenche(QStringLiteral("txttipocalculo"), QStringLiteral("Tipo Cálculo: ") + nomeTipoCalculo);

    Tabela* t = r.tabela(kTabela);
    // Only frxReportCEF's table has ten columns, so the row layout follows whichever template is
    // passed in. If no table is found, the rows are skipped but the totals and closing lines are
    // still filled.
    const bool cef = t && t->colunas.size() == 10;
    if (t) {
        t->linhas.clear();
        for (const LinhaFgts& l : res.linhas) {
            if (cef)
                t->linhas.append({l.DataDeposito, l.Historico, opcional(l.VlrDebitoCEF), opcional(l.VlrCreditoCEF),
                                  opcional(l.PercCorrecaoCEF), l.SaldoCEF, opcional(l.VlrDebito), opcional(l.VlrCredito),
                                  opcional(l.PercCorrecao), l.Saldo});
            else
                t->linhas.append({l.DataDeposito, l.Historico, opcional(l.VlrDebito), opcional(l.VlrCredito), l.Saldo});
        }
    }
    r.preenche(QStringLiteral("TotalDebito"), valor(res.DR));
    r.preenche(QStringLiteral("TotalCredito"), valor(res.CR));
    r.preenche(QStringLiteral("TotalDebitoCEF"), valor(res.DC));
    r.preenche(QStringLiteral("TotalCreditoCEF"), valor(res.CC));
    r.preenche(QStringLiteral("FooterFinal"), {});
    r.preenche(QStringLiteral("FooterFinalV"), {});
    // Each closing line adds one label and its formatted value in step, keeping the two stretching
    // texts aligned line by line.
    for (const LinhaFechamento& f : res.fechamento) {
        r.acrescentaLinha(QStringLiteral("FooterFinal"), f.rotulo);
        r.acrescentaLinha(QStringLiteral("FooterFinalV"), valor(f.valor));
    }
}

// `linhas` is taken by value so it can be sorted without touching the caller's list. stable_sort
// keeps the run order among equal identifiers, which QString's operator< compares by UTF-16 code
// units.
void RelatoriosFgts::preencheResumo(Relatorio& r, QList<LinhaResumoFgts> linhas)
{
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaResumoFgts& a, const LinhaResumoFgts& b) { return a.identificacao < b.identificacao; });
    Tabela* t = r.tabela(kTabela);
    if (!t)
        return;
    t->linhas.clear();
    for (const LinhaResumoFgts& l : linhas)
        t->linhas.append({l.identificacao, l.SaldoCEF, l.Saldo, l.Diferenca, l.Honorarios, l.Honorariossv, l.total});
}

Relatorio RelatoriosFgts::daConta(const ContaFgts& conta, const ResultadoFgts& res, const QString& nomeTipoCalculo,
                                  const TituloFgts& t)
{
    // An account with TipoCalculo other than 0 gets the ten-column comparison with the bank's
    // crediting; TipoCalculo 0 gets the five-column statement.
    Relatorio r = conta.comparativo() ? frxReportCEF() : frxReport1();
    preencheTitulo(r, t);
    preencheConta(r, conta, res, nomeTipoCalculo);
    return r;
}

Relatorio RelatoriosFgts::doResumo(const QList<LinhaResumoFgts>& linhas, const TituloFgts& t)
{
    Relatorio r = frxReportResumo();
    preencheTitulo(r, t);
    preencheResumo(r, linhas);
    return r;
}

} // namespace quintara
