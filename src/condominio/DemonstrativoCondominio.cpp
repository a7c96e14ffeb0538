#include "DemonstrativoCondominio.h"

#include "core/Money.h"

#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Texto.h"

#include <algorithm>

namespace quintara {

namespace {

const QString MascaraLinha = QStringLiteral("##,###,##0.00");

QString pad(qsizetype n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

// The symbol takes its place inside the column's 13 places, so the columns stay under their titles whether the
// symbol is still empty or already set.
QString coluna(const QString& s, const QString& v)
{
    return s + pad(13 - s.size() - v.size()) + v + QStringLiteral("  ");
}

} // namespace

QString CabecalhoColunasCondominio()
{
    return QStringLiteral("Apto./Loja              Dt. Inicial     Vlr. Ori.   Multa     Vlr. Multa  Vlr Ori. Multa      "
                          "Vlr Multa       Correção         Juros         Total   ");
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
    if (p.PercHonorarios > 0 || p.ValorFixoHonorarios > 0) {
        texto += QStringLiteral("Honorários advocácitos ");
        if (p.PercHonorarios > 0) {
            texto += QStringLiteral("de ") + FormatFloat(mascaraPct, p.PercHonorarios) + QStringLiteral(" ")
                     + e.textoIncidenciaHonorarios + QStringLiteral(" ");
            switch (e.incidenciaHonorarios) {
            case SobreCorrigido: t.A += Arredonda(TC * p.PercHonorarios / 100); break;
            case SobreCorrigidoComCorrecao: {
                double a = TC * p.PercHonorarios / 100;
                // Month by month from the first fee on the table's percentages; only a percentage table has them.
                if (e.tabela.tipo == TipoTabela::Percentual && e.primeiraParcela.isValid() && F.isValid()) {
                    std::vector<LinhaIndice> linhas = e.tabela.linhas;
                    std::sort(linhas.begin(), linhas.end(),
                              [](const LinhaIndice& x, const LinhaIndice& y) { return x.data < y.data; });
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
            t.A += p.ValorFixoHonorarios;
        }
        texto += QLatin1Char('\n');
    }
    if (p.PercHonorariosSentenca > 0 || p.ValorHonorariosPericiais > 0) {
        texto += QStringLiteral("Honorários periciais ");
        if (p.PercHonorariosSentenca > 0) {
            texto += QStringLiteral("de ") + FormatFloat(mascaraPct, p.PercHonorariosSentenca) + QStringLiteral(" ")
                     + e.textoIncidenciaPericiais + QStringLiteral(" ");
            t.P += Arredonda((e.incidenciaPericiais == SobreCorrigido ? TC : TC + TJ) * p.PercHonorariosSentenca / 100);
        }
        if (p.ValorHonorariosPericiais > 0) {
            texto += QStringLiteral(" e ") + FormatFloat(mascaraValor, p.ValorHonorariosPericiais);
            t.P += p.ValorHonorariosPericiais;
        }
        texto += QLatin1Char('\n');
    }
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

    t.totalGeral = TC + TJ + t.A + t.P + t.O1 + t.O2;
    return t;
}

TextosDemonstrativoCondominio MontaDemonstrativoCondominio(const EntradaDemonstrativoCondominio& e, QString& S)
{
    TextosDemonstrativoCondominio t;
    if (!e.tabelasAbertas)
        return t;
    const QDate F = e.dataFinal;

    t.linhasParcelas << (e.proRata
                             ? QStringLiteral("          Cálculo dos juros nos períodos fracionados:  Pro-Rata Die ")
                             : QStringLiteral("          Cálculo dos juros nos períodos fracionados:  Não Considerado"))
                     << QString();
    for (const LinhaCondominio& l : e.linhas) {
        QString linha = l.Apartamento + pad(23 - l.Apartamento.size()) + QStringLiteral("   ");
        const QString dt = l.Dataini.toString(QStringLiteral("dd/MM/yyyy"));
        linha += pad(10 - dt.size()) + dt;
        linha += coluna(S, FormatFloat(MascaraLinha, l.ValorOriginal));
        const QString m = FormatFloat(QStringLiteral("#0.00 %"), TextoParaNumero(l.Multa).value_or(0.0));
        linha += pad(6 - m.size()) + m + QStringLiteral("  ");
        for (double v : {l.ValorMulta, l.ValorOriMulta, l.ValorcMulta})
            linha += coluna(S, FormatFloat(MascaraLinha, v));
        linha += coluna(S, FormatFloat(QStringLiteral("###,##0.00 %"), l.Correcao));
        for (double v : {l.Juros, l.Total})
            linha += coluna(S, FormatFloat(MascaraLinha, v));
        t.linhasParcelas << linha;
        t.somaTotal += l.Total;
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
    const QString soma = FormatFloat(MascaraLinha, t.somaTotal);
    t.linhasParcelas << QStringLiteral(" ") << QStringLiteral(" ")
                     << S + pad(7) + QStringLiteral("Totais") + QStringLiteral("  ") + S + pad(132 - soma.size()) + soma
                            + QStringLiteral("  ");

    const HonorariosCondominio h = CalculaHonorariosCondominio(e);
    const double TC = e.TotalCorrigidoMulta;
    t.textoHonorarios = h.texto;
    t.A = h.A;
    t.P = h.P;
    t.O1 = h.O1;
    t.O2 = h.O2;
    t.totalGeral = h.totalGeral;

    QString totais = QStringLiteral(" Total Correção: ") + FormatFloat(MascaraLinha, TC) + QLatin1Char('\n');
    if (t.A != 0)
        totais += QStringLiteral(" Honorários Advocácitos: ") + FormatFloat(MascaraLinha, t.A) + QStringLiteral("(+)\n");
    if (t.P != 0)
        totais += QStringLiteral(" Honorários Periciais: ") + FormatFloat(MascaraLinha, t.P) + QStringLiteral("(+)\n");
    if (t.O1 != 0)
        totais += QStringLiteral(" ") + e.descricaoOutros1 + QStringLiteral(" ") + FormatFloat(MascaraLinha, t.O1)
                  + QStringLiteral("(+)\n");
    if (t.O2 != 0)
        totais += QStringLiteral(" ") + e.descricaoOutros2 + QStringLiteral(" ") + FormatFloat(MascaraLinha, t.O2)
                  + QStringLiteral("(+)\n");
    totais += QStringLiteral(" Total: ") + FormatFloat(MascaraLinha, t.totalGeral) + QStringLiteral("(=)");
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
    QString honorarios = t.textoHonorarios;
    if (honorarios.endsWith(QLatin1Char('\n')))
        honorarios.chop(1);
    c.texto(QStringLiteral("Honorarios"), {0, 47, 0, 0}, honorarios, Fontes::arial(10)).estica = true;
    c.linha(53);
    c.texto(QStringLiteral("CabecalhoColunas"), {0, 54, 0, 0}, CabecalhoColunasCondominio(), Fontes::courierNew(8));
    c.linha(58.5);

    r.adicionaTexto(QStringLiteral("Corpo"), Fontes::courierNew(8)).linhas = t.linhasParcelas;

    Banda& s = r.resumo;
    s.altura = 30;
    s.linha(1);
    s.texto(QStringLiteral("Totais"), {0, 2, 0, 0}, t.textoTotais, Fontes::courierNew(8),
            Qt::AlignRight | Qt::AlignTop)
        .estica = true;

    r.rodape.altura = 6;
    r.rodape.texto(QStringLiteral("Rodape"), {0, 1, 0, 0}, rodape, v8, Qt::AlignRight | Qt::AlignTop);
    return r;
}

} // namespace quintara
