/*
 * Builds the description of an index table's listing from data gathered beforehand; it reads no
 * table itself. The header band stacks the product line, the page number, the company, the two
 * titles, the print moment and the table's name between two rules. The detail table has one row
 * per LinhaVariacao in the order given. The summary band holds the footer text.
 */
#include "ListagemIndice.h"

#include "core/Formato.h"

namespace quintara {

Relatorio montaListagemIndice(const DadosListagemIndice& dados)
{
    Relatorio r;
    // The table's name is trimmed both here and in the header label, so stored padding never
    // shows.
    r.nome = QStringLiteral("Tabela de Correção - ") + dados.nomeTabela.trimmed();
    r.orientacao = Orientacao::Retrato;
    r.margens = {10, 10, 10, 10};
    r.formatoPagina = QStringLiteral("0");
    r.momentoImpressao = dados.momento;

    // The second value of each rectangle is the item's offset within the band's height of 36. The
    // rules at 26 and 34 frame the table's name.
    Banda& c = r.cabecalho;
    c.altura = 36;
    c.texto(QStringLiteral("QRLabelProduto"), {0, 0, 120, 0}, QStringLiteral("Quintara - Correcao e Atualizacao Monetaria"),
            Fontes::arial(8));
    c.campo(Campo::Pagina, {150, 0, 0, 0}, QStringLiteral("Pag: "), Fontes::arial(8), Qt::AlignRight | Qt::AlignTop);
    c.texto(QStringLiteral("QRLabelEmpresa"), {0, 5, 0, 0}, dados.nomeEmpresa, Fontes::arial(12, true), Qt::AlignHCenter);
    c.texto(QStringLiteral("QRLabelTitulo2"), {0, 11, 0, 0}, dados.titulo2.trimmed(), Fontes::arial(10, true),
            Qt::AlignHCenter);
    c.texto(QStringLiteral("QRLabelTitulo3"), {0, 16, 0, 0}, dados.titulo3.trimmed(), Fontes::arial(10, true),
            Qt::AlignHCenter);
    c.campo(Campo::DataHora, {120, 21, 0, 0}, {}, Fontes::arial(8), Qt::AlignRight | Qt::AlignTop);
    c.linha(26);
    c.texto(QStringLiteral("QRLabelTabela"), {0, 28, 0, 0},
            QStringLiteral("Tabela de Correção: ") + dados.nomeTabela.trimmed(), Fontes::arial(10, true));
    c.linha(34);

    Tabela& t = r.adicionaTabela(QStringLiteral("QRBandDetalhe"));
    t.fonte = Fontes::arial(9);
    t.fonteTitulos = Fontes::arial(9, true);
    // Each column's formatter turns the raw cell into text. An invalid or null date gives an empty
    // cell.
    Coluna data{QStringLiteral("Data "), 35, Qt::AlignLeft, -1,
                [](const QVariant& v) { return v.toDate().isValid() ? DateToStr(v.toDate()) : QString(); }};
    Coluna perc{QStringLiteral("Percentual"), 45, Qt::AlignRight, -1,
                [](const QVariant& v) { return FormataCampo(kMascaraIndice, v); }};
    Coluna var{QStringLiteral("Variação"), 45, Qt::AlignRight, -1,
               [](const QVariant& v) { return FormataCampo(QStringLiteral("##0.00000"), v); }};
    Coluna fator{QStringLiteral("Fator Multiplicador"), 45, Qt::AlignRight, -1,
                 [](const QVariant& v) { return FormataCampo(QStringLiteral("##0.00"), v); }};
    t.colunas = {data, perc, var, fator};
    // With semVariacao set, the variation and factor cells become null QVariants, so those two
    // columns print empty while the date and value still show.
    for (const LinhaVariacao& l : dados.linhas)
        t.linhas.append({l.dataTabela, l.percentual, dados.semVariacao ? QVariant() : QVariant(l.variacao),
                         dados.semVariacao ? QVariant() : QVariant(l.fatorMultiplicador)});

    // The rule at 1 and the footer at 2 fit within the summary's height of 8.
    r.resumo.altura = 8;
    r.resumo.linha(1);
    r.resumo.texto(QStringLiteral("QRLabelRodape"), {0, 2, 0, 0}, dados.rodape, Fontes::arial(8), Qt::AlignRight);
    return r;
}

} // namespace quintara
