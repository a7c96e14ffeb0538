/*
 * Lays out the printed statements of the financing and leasing schedules.
 * TextoDemonstrativoFinanciamento turns the schedule rows into fixed-width text lines followed by
 * a summary block, and computes the totals from the printed cents.
 * RelatorioDemonstrativoFinanciamento places those lines, in a monospaced font, under a page
 * header that carries the column titles built by the same line rule. For leasing,
 * PeriodoDoCronograma recovers the payment period from the gap between the entry and the first
 * payment, and RelatorioLeasing builds a title band, a two-column block of contract fields and a
 * striped table whose footer sums the printed cents.
 */
#include "RelatoriosFinanciamento.h"

#include "core/Datas.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "core/Texto.h"

namespace quintara {

namespace {

// Left-padded with blanks to n characters; a longer text is kept whole.
QString aDireita(const QString& s, int n) { return Replica(n - int(s.size()), QLatin1Char(' ')) + s; }

// Summary amounts follow "R$ " and are padded to 17, so 3 + 17 = 20 characters. That matches the
// rate, system and count values, which are padded to 20 without the symbol.
const QString kResumo = QStringLiteral("##,###,###,##0.00");
const QString kRs = QStringLiteral("R$ ");

// One schedule line: the month in 3 characters, then the four amounts in 18 each. The column titles are built
// by the same rule, so each title ends over its figures.
QString linhaDoCronograma(const QString& mes, const QString& saldo, const QString& prestacao,
                          const QString& amortizacao, const QString& juros)
{
    // The widths add up to 3 + 1 + 18 + 1 + 18 + 1 + 18 + 18 = 78 characters. The interest column
    // has no blank before it; its own padding separates it. A value longer than its width pushes
    // the rest of the line to the right.
    return aDireita(mes, 3) + QLatin1Char(' ') + aDireita(saldo, 18) + QLatin1Char(' ') + aDireita(prestacao, 18) +
           QLatin1Char(' ') + aDireita(amortizacao, 18) + aDireita(juros, 18);
}

// Reads a box's typed text as a number. On refusal, the message for that text and reason goes to
// *erro, which must be non-null, and nullopt tells the caller to stop.
std::optional<double> numeroDaCaixa(const QString& texto, QString* erro)
{
    QString motivo;
    if (auto n = LeNumeroDigitado(texto, &motivo))
        return static_cast<double>(*n);
    *erro = MensagemNumeroInvalido(QString(), texto, motivo);
    return std::nullopt;
}

} // namespace

QString TitulosColunasFinanciamento()
{
    return linhaDoCronograma(QStringLiteral("Mes"), QStringLiteral("Saldo Devedor"), QStringLiteral("Prestação"),
                             QStringLiteral("Amortização"), QStringLiteral("Juros"));
}

TextoDemonstrativoFin TextoDemonstrativoFinanciamento(const DadosDemonstrativoFin& d)
{
    TextoDemonstrativoFin t;
    // Each figure is printed in cents and the totals add up the printed cents, so every column sums to the total
    // under it even where a row was edited in the grid with more decimals.
    long long juros = 0, amortizacao = 0, prestacao = 0;
    // Cents are turned back into reais only for formatting: 12345 cents becomes 123.45 before
    // FormatFloat.
    auto reais = [](long long centavos) { return FormatFloat(kMascaraReais, static_cast<double>(centavos) / 100.0); };
    for (const LinhaFin& l : d.linhas) {
        // The balance is printed from its cents as well, but only interest, amortization and
        // instalment are summed.
        const long long j = Centavos(l.Juros);
        const long long a = Centavos(l.Amortizacao);
        const long long p = Centavos(l.Prestacao);
        t.linhas << linhaDoCronograma(QString::number(l.mes), reais(Centavos(l.SaldoDevedor)), reais(p), reais(a),
                                      reais(j));
        juros += j;
        amortizacao += a;
        prestacao += p;
    }
    // The totals go back into reais in t, both for the summary lines below and for the caller.
    t.TotalJuros = static_cast<double>(juros) / 100.0;
    t.TotalAmortizacao = static_cast<double>(amortizacao) / 100.0;
    t.TotalPrestacao = static_cast<double>(prestacao) / 100.0;

    QStringList& s = t.linhas;
    s << QStringLiteral("    ");
    s << Replica(20, QLatin1Char(' ')) + QStringLiteral("      I N F O R M A C O E S  D O  C A L C U L O");
    s << QString();
    s << QStringLiteral("Valor do Bem ...................: ") + kRs + aDireita(FormatFloat(kResumo, d.ValorBem), 17) +
             QLatin1Char(' ');
    s << QStringLiteral("Valor da Entrada ...............: ") + kRs +
             aDireita(FormatFloat(kResumo, d.ValorEntrada), 17) + QLatin1Char(' ');
    // The city on this line and the date on the next are printed to the right of the summary
    // values.
    s << QStringLiteral("Valor Financiado ...............: ") + kRs +
             aDireita(FormatFloat(kResumo, d.ValorFinanciado), 17) + QStringLiteral("   ") + d.Cidade +
             QStringLiteral(", ");
    const QString taxa = FormatFloat(QStringLiteral("##,##0.00"), d.TaxaJuros1) + QStringLiteral("% ao mes");
    s << QStringLiteral("Juros ..........................: ") + aDireita(taxa, 20) + QLatin1Char(' ') +
             QStringLiteral("   ") + FormatDateTime(QStringLiteral("dd \"de\" mmmm \"de\" yyyy"), d.hoje);
    s << QStringLiteral("Sistema de Calculo .............: ") + aDireita(d.TipoSistema, 20) + QLatin1Char(' ');
    const QString inflacao = d.textoInflacao.trimmed();
    // The Gauss block appears for the system text GAUSS, or when the inflation box holds other
    // text. The test compares text, so for any other system only an empty box or exactly "0" keeps
    // the block out.
    if (d.TipoSistema.trimmed() == QLatin1String("GAUSS") ||
        (!inflacao.isEmpty() && inflacao != QLatin1String("0"))) {
        s << QStringLiteral("Índice da Prestação (PMT) ......: ") +
                 aDireita(FormatFloat(QStringLiteral("##0.00000000"), d.IndicePrestacao), 17) + QLatin1Char(' ');
        // The three boxes are read in order, and the first refusal returns t at once. The lines
        // then end here, without the grace, count and total lines, and t.erro holds the message,
        // so the caller must check erro before using the text.
        const auto n = numeroDaCaixa(d.textoPeriodos, &t.erro);
        if (!n)
            return t;
        const auto taxaCaixa = numeroDaCaixa(d.textoTaxa, &t.erro);
        if (!taxaCaixa)
            return t;
        const auto inf = numeroDaCaixa(d.textoInflacao, &t.erro);
        if (!inf)
            return t;
        // This is simple growth over n periods at the rate plus inflation. For example, VF 10000,
        // n 12, rate 1 and inflation 0.5 give 10000 × (1 + 12 × 0.015) = 11800.
        const double atualizado = d.ValorFinanciado * (1 + *n * (*taxaCaixa / 100 + *inf / 100));
        s << QStringLiteral("Financiamento Atualizado .......: ") + kRs +
                 aDireita(FormatFloat(kResumo, atualizado), 17) + QLatin1Char(' ');
    }
    s << QStringLiteral("Periodo de Carência ............: ") + d.textoMeses;
    s << QStringLiteral("Tipo Cálculo de Carência .......: ") + d.textoCarencia;
    // The period box is read again outside the Gauss block, so a statement of any system stops
    // here on an unreadable count.
    const auto n = numeroDaCaixa(d.textoPeriodos, &t.erro);
    if (!n)
        return t;
    // A count, not an amount: no currency symbol and no decimals, right-aligned with the amounts above it.
    s << QStringLiteral("Parcelas/Periodos ..............: ") +
             aDireita(FormatFloat(QStringLiteral("###,###,##0"), *n), 20) + QLatin1Char(' ');
    s << QStringLiteral("Total Juros ....................: ") + kRs + aDireita(FormatFloat(kResumo, t.TotalJuros), 17) +
             QLatin1Char(' ');
    s << QStringLiteral("Total Amortização ..............: ") + kRs +
             aDireita(FormatFloat(kResumo, t.TotalAmortizacao), 17) + QLatin1Char(' ');
    s << QStringLiteral("Total Prestação ................: ") + kRs +
             aDireita(FormatFloat(kResumo, t.TotalPrestacao), 17) + QLatin1Char(' ');
    s << QStringLiteral("_________________________________________________        ____________________________________");
    return t;
}

// The header band carries the program line, the company, both titles, the case and party data and
// the column titles. The body holds the given text line by line, and the resumo band holds the
// footer text, right-aligned.
Relatorio RelatorioDemonstrativoFinanciamento(const DadosDemonstrativoFin& d, const QStringList& texto,
                                              const QString& nomeEmpresa, const QString& rodape)
{
    Relatorio r;
    r.nome = QStringLiteral("Calculo Demon Financiamento");
    r.margens = QMarginsF(10, 10, 10, 10);
    const QFont verdana = Fontes::verdana(Fontes::pixelsParaPontos(11));
    const QFont arial16 = Fontes::arial(Fontes::pixelsParaPontos(16), true);
    const QFont arial13 = Fontes::arial(Fontes::pixelsParaPontos(13), true);
    const QFont caso = Fontes::courierNew(Fontes::pixelsParaPontos(11));

    Banda& c = r.cabecalho;
    c.altura = 58;
    c.texto(QStringLiteral("QRLabelSistema"), {0, 0, 110, 0}, QStringLiteral("Quintara - Correcao e Atualizacao Monetaria"),
            verdana);
    c.campo(Campo::Pagina, {130, 0, 0, 0}, QStringLiteral("Pag:"), verdana, Qt::AlignRight | Qt::AlignTop);
    c.campo(Campo::DataHora, {130, 5, 0, 0}, QString(), verdana, Qt::AlignRight | Qt::AlignTop);
    c.texto(QStringLiteral("QRLabelEmpresa"), {0, 10, 0, 0}, nomeEmpresa, arial16, Qt::AlignHCenter | Qt::AlignTop);
    c.texto(QStringLiteral("QRLabelTitulo2"), {0, 17, 0, 0}, d.Titulo2, arial13, Qt::AlignHCenter | Qt::AlignTop);
    c.texto(QStringLiteral("QRLabelTitulo3"), {0, 22, 0, 0}, d.Titulo3, arial13, Qt::AlignHCenter | Qt::AlignTop);
    c.linha(28);
    const DadosProcesso& p = d.processo;
    c.texto(QStringLiteral("QRLabelProcesso"), {0, 29, 90, 0}, QStringLiteral("Processo..:") + p.Identificacao, caso);
    c.texto(QStringLiteral("QRLabelAcao"), {0, 33, 90, 0}, QStringLiteral("Ação......: ") + p.TipoDeAcao, caso);
    c.texto(QStringLiteral("QRLabelSecretaria"), {0, 37, 90, 0}, QStringLiteral("Secretaria: ") + p.Secretaria, caso);
    c.texto(QStringLiteral("QRLabelRequerente"), {95, 29, 0, 0}, QStringLiteral("Requerente...: ") + p.Requerente, caso);
    c.texto(QStringLiteral("QRLabelAdvRequerente"), {95, 33, 0, 0}, QStringLiteral("Adv.do Reqte.: ") + p.AdvRequerente,
            caso);
    c.texto(QStringLiteral("QRLabelRequerido"), {95, 37, 0, 0}, QStringLiteral("Requerido....: ") + p.Requerido, caso);
    c.texto(QStringLiteral("QRLabelAdvRequerido"), {95, 41, 0, 0}, QStringLiteral("Adv.do Reqdo.: ") + p.AdvRequerido,
            caso);
    // Names of companies run to 40 capitals: smaller rather than cut.
    for (Elemento& e : c.elementos)
        if (e.caixa.top() >= 29 && e.caixa.top() <= 41 && e.nome.startsWith(QLatin1String("QRLabel")))
            e.reduz = true;
    // This label is added after the shrinking loop, and its top of 47 lies outside 29 to 41
    // anyway, so it keeps its size.
    c.texto(QStringLiteral("QRLabelSistema2"), {0, 47, 0, 0}, QStringLiteral("Quintara - Correcao e Atualizacao Monetaria"),
            verdana, Qt::AlignHCenter | Qt::AlignTop);
    c.linha(53);
    c.linha(54.5);
    // The column titles head the schedule on every page, in the font of its lines.
    c.altura = 60;
    // The band height goes from 58 to 60 so that the titles at 55.5 fit under the double rule at
    // 53 and 54.5. The titles come from the same linhaDoCronograma as the body lines.
    c.texto(QStringLiteral("CabecalhoColunas"), {0, 55.5, 0, 0}, TitulosColunasFinanciamento(), caso);

    // Courier New is fixed-width, which keeps the space-padded columns of each body line aligned
    // under the titles set in the same face.
    CorpoTexto& corpo = r.adicionaTexto(QStringLiteral("Corpo"), Fontes::courierNew(Fontes::pixelsParaPontos(11)));
    corpo.linhas = texto;

    r.resumo.altura = 8;
    r.resumo.texto(QStringLiteral("QRLabelRodape"), {0, 2, 0, 0}, rodape, Fontes::arial(8), Qt::AlignRight | Qt::AlignTop);
    return r;
}

// A row's history is compared after trimming, and when a history repeats the last row with it
// wins. The month gap is matched against each period's days divided by 30: Mensal 1, Trimestral 3,
// Semestral 6, Anual 12. For example, ENTRADA in January and "1 Pagamento" in April give 3, hence
// Trimestral. A gap of 2 months, or a missing row, gives an empty text.
QString PeriodoDoCronograma(const QVector<LinhaLeasing>& linhas)
{
    QDate entrada, primeiro;
    for (const LinhaLeasing& l : linhas) {
        const QString h = l.Historico.trimmed();
        if (h == QLatin1String("ENTRADA"))
            entrada = l.DataInicial;
        else if (h == QLatin1String("1 Pagamento"))
            primeiro = l.DataInicial;
    }
    if (!entrada.isValid() || !primeiro.isValid())
        return {};
    const int meses = MesIndice(primeiro) - MesIndice(entrada);
    for (const QString& p : PeriodosPagamento())
        if (DiasDoPeriodo(p) / 30 == meses)
            return p;
    return {};
}

// The periodo text is printed as given in the title band. Rates print with six decimals and
// amounts through kMascaraReais.
Relatorio RelatorioLeasing(const ContratoLeasingRelatorio& c, const QVector<LinhaLeasing>& linhas,
                           const QString& periodo, const QString& nomeEmpresa, const QString& rodape)
{
    Relatorio r;
    r.nome = QStringLiteral("Revisão de Contrato Leasing");
    r.margens = QMarginsF(10, 10, 7, 7);
    const QFont arial = Fontes::arial(9);
    const QFont negrito = Fontes::arial(9, true);
    auto reais = [](double v) { return FormatFloat(kMascaraReais, v); };
    auto taxa = [](double v) { return FormatFloat(QStringLiteral("#0.000000"), v); };

    Banda& t = r.titulo;
    t.altura = 30;
    t.texto(QStringLiteral("titulo"), {0, 0, 0, 0}, QStringLiteral("Revisão de Contrato Leasing"), Fontes::arial(14, true),
            Qt::AlignHCenter | Qt::AlignTop);
    t.campo(Campo::Pagina, {140, 0, 0, 0}, QStringLiteral("Pág:."), arial, Qt::AlignRight | Qt::AlignTop);
    t.campo(Campo::DataHora, {140, 5, 0, 0}, QString(), arial, Qt::AlignRight | Qt::AlignTop);
    t.texto(QStringLiteral("sistema"), {0, 8, 100, 0}, QStringLiteral("Quintara :: Correção Monetária"), arial);
    t.texto(QStringLiteral("empresa"), {0, 13, 0, 0}, nomeEmpresa, Fontes::arial(12, true), Qt::AlignHCenter | Qt::AlignTop);
    t.linha(20);
    t.texto(QStringLiteral("sub1"), {0, 22, 0, 0}, QStringLiteral("Periodicidade de pagamento: ") + periodo, negrito,
            Qt::AlignHCenter | Qt::AlignTop);

    Banda& h = r.cabecalho;
    h.altura = 36;
    struct Item {
        QString rotulo;
        QString valor;
    };
    const QList<Item> itens = {
        {QStringLiteral("Processo:"), c.Identificacao},
        {QStringLiteral("Contrato"), c.Contrato},
        {QStringLiteral("Data Contrato"), DateToStr(c.DataContrato)},
        {QStringLiteral("Valor do Bem"), reais(c.ValordoBem)},
        {QStringLiteral("Valor VRG à Vista"), reais(c.ValorVRGVista)},
        {QStringLiteral("Vida Útil do Bem"), QString::number(c.VidaUtilBem)},
        {QStringLiteral("Valor Financiado:"), reais(c.ValorFinanciado)},
        {QStringLiteral("Tarifa Financiada"), reais(c.TarifaFinanciada)},
        {QStringLiteral("Qtd Parcelas"), QString::number(c.QtdParcelas)},
        {QStringLiteral("Juros à Apropriar"), taxa(c.JurosApropriar)},
        {QStringLiteral("Juros da Parcela"), taxa(c.JurosParcela)},
        {QStringLiteral("VRG Mensal"), reais(c.VRGMensal)},
        {QStringLiteral("Contrato de Prestação Mensal"), reais(c.ContraPrestacaoMensal)},
        {QStringLiteral("Valor da Parcela Mensal"), reais(c.ValorParcelaMensal)},
    };
    // Two columns of label and value.
    for (int i = 0; i < itens.size(); ++i) {
        // Even items go to the left column at x 0 and odd items to the right at x 96, two per row
        // and 4.5 apart. The 14 items fill 7 rows, the last at y 27, inside the header's height of
        // 36. Each label is 50 wide and its value takes the next 44.
        const double x = (i % 2) * 96;
        const double y = (i / 2) * 4.5;
        h.texto(QStringLiteral("rotulo%1").arg(i), {x, y, 50, 0}, itens[i].rotulo, negrito);
        h.texto(QStringLiteral("valor%1").arg(i), {x + 50, y, 44, 0}, itens[i].valor, arial);
    }

    Tabela& tab = r.adicionaTabela(QStringLiteral("parcelas"));
    tab.fonte = arial;
    tab.fonteTitulos = negrito;
    tab.fonteTotais = negrito;
    tab.zebrado = true;
    auto coluna = [](const QString& titulo, double largura, Qt::Alignment a, int casas = -1) {
        Coluna k;
        k.titulo = titulo;
        k.largura = largura;
        k.alinhamento = a;
        k.casas = casas;
        return k;
    };
    tab.colunas = {coluna(QStringLiteral("Vencimento"), 25, Qt::AlignLeft),
                   coluna(QStringLiteral("Historico"), 55, Qt::AlignLeft),
                   coluna(QStringLiteral("Parcela"), 35, Qt::AlignRight, 2),
                   coluna(QStringLiteral("Juros a Apropriar"), 35, Qt::AlignRight, 2),
                   coluna(QStringLiteral("Saldo"), 40, Qt::AlignRight, 2)};
    // The lines print cents and the sums add up the printed cents, so each sum is the sum of its column and the
    // amortization is the instalments less the interest, as printed.
    long long somaJuros = 0, somaValor = 0;
    // Cells hold the amounts rounded by Arredonda, while the sums use Centavos of the same values,
    // so each footer matches the cells above it. The balance is shown but not summed.
    for (const LinhaLeasing& l : linhas) {
        const long long valor = Centavos(l.Valor);
        const long long juros = Centavos(l.JurosApropriar);
        tab.linhas.append({l.DataInicial, l.Historico, Arredonda(l.Valor), Arredonda(l.JurosApropriar),
                           Arredonda(l.Saldo)});
        somaJuros += juros;
        somaValor += valor;
    }
    auto centavos = [&](long long c) { return reais(static_cast<double>(c) / 100.0); };
    // Footer cells are placed by column index: the Historico column carries the amortization, and
    // the Parcela and Juros columns carry their sums. For example, instalments of 120000 cents and
    // interest of 20000 cents print an amortization of 1000.00.
    tab.rodapeTabela = {
        {1, QStringLiteral("Amortização: ") + centavos(somaValor - somaJuros), false, -1, Qt::AlignRight},
        {2, centavos(somaValor)},
        {3, centavos(somaJuros)},
    };

    // The page footer has the rodape text right-aligned, with a rule drawn below it at 6.
    r.rodape.altura = 8;
    r.rodape.texto(QStringLiteral("rodape"), {0, 1, 0, 0}, rodape, Fontes::arial(8), Qt::AlignRight | Qt::AlignTop);
    r.rodape.linha(6);
    return r;
}

} // namespace quintara
