/*
 * Turns one run's snapshot into the benefit statement's text and fills a fixed band layout with
 * it. MontaDemonstrativoCJF writes one fixed-width line per result row, collects the fee base over
 * the fee window, then appends the general summary and the signature lines. The currency symbol is
 * passed by reference through the text, so a change of currency met in the rows carries into the
 * summary and back to the caller. LayoutDemonstrativoCJF gives empty named labels; monta fills
 * them from the text, AppState and the case header, and executa emits the report as a preview or a
 * PDF file.
 */
#include "TFormImprimeCJF.h"

#include "core/Formato.h"
#include "core/Money.h"
#include "core/Texto.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"

#include <QApplication>
#include <cmath>

namespace quintara {

namespace {

// pad yields nothing for a zero or negative count, so direita never cuts: a text wider than the
// column is returned whole, and direita("1,234.56", 13) gives five spaces followed by the eight
// characters.
QString pad(int n) { return n > 0 ? Replica(n, QLatin1Char(' ')) : QString(); }
QString direita(const QString& s, int largura) { return pad(largura - int(s.size())) + s; }

// kValor is the instalment columns' mask; kResumo allows larger figures in the summary.
const QString kValor = QStringLiteral("##,###,##0.00");
const QString kResumo = QStringLiteral("##,###,###,##0.00");

} // namespace

// Each row gives the date (or "13 Salario"), face value, multiplier to ten decimals, corrected
// value, interest percentage, interest amount and total, right-aligned with the current symbol S
// before every money column.
TextoDemonstrativoCJF MontaDemonstrativoCJF(const DadosDemonstrativoCJF& d, QString& S)
{
    TextoDemonstrativoCJF t;
    QStringList& out = t.linhas;
    for (const LinhaResultadoCJF& l : d.linhas) {
        const QDate data = l.parcela.dataInicial;
        QString linha = l.parcela.decimoTerceiro ? QStringLiteral("13 Salario  ") : DateToStr(data) + QStringLiteral("  ");
        linha += S + direita(FormatFloat(kValor, l.parcela.valor), 13) + QStringLiteral("  ");
        linha += direita(FormatFloat(QStringLiteral("0.0000000000"), l.Multiplicador), 12) + QStringLiteral("  ");
        linha += S + direita(FormatFloat(kValor, l.Corrigido), 13) + QStringLiteral("  ");
        linha += direita(FormatFloat(QStringLiteral("#0.0"), l.PercJuros) + QStringLiteral("%"), 6) + QStringLiteral("  ");
        linha += S + direita(FormatFloat(kValor, l.ValorJuros), 13) + QStringLiteral("  ");
        linha += S + direita(FormatFloat(kValor, l.Total), 13) + QStringLiteral("  ");
        out << linha;

        // The fee base H sums row totals only when there is no fixed fee, both window ends are
        // valid, and the date lies in the window, both ends included.
        if (d.ValorFixoHonorarios == 0 && d.inicioHonorarios.isValid() && d.fimHonorarios.isValid() &&
            data >= d.inicioHonorarios && data <= d.fimHonorarios)
            t.H += l.Total;

        // For a row dated on or after the final date, S becomes the symbol in force before that
        // date, and a block with the initial value twice, a zero correction/interest summary and a
        // 101-character rule follows; every later line and the summary use the new S.
        if (d.dataFinal.isValid() && data >= d.dataFinal) {
            S = SimboloAntesDe(d.moedas, data);
            const QString w = FormatFloat(kMascaraReais, l.parcela.valor);
            out << DateToStr(data) + QStringLiteral("  Valor Inicial        ") + direita(w, 18) + QStringLiteral(" ") +
                       direita(w, 18) + QStringLiteral(" ") + S;
            const QString z = FormatFloat(kMascaraReais, 0.0);
            out << QStringLiteral("Resumo: Correção: ") + S + QStringLiteral(" ") + z + QStringLiteral(" / Juros: ") + S +
                       QStringLiteral(" ") + z;
            out << Replica(101, QLatin1Char('_'));
        } else if (l.parcela.juros.trimmed() == QStringLiteral("S")) {
            out << QString();
        }
    }

    const TotaisCJF& tot = d.totais;
    // A percentage fee in cents, so the printed fee and sub-total add up to the printed grand total.
    t.ValorHonorarios = d.ValorFixoHonorarios != 0 ? d.ValorFixoHonorarios : Arredonda(t.H * d.PercHonorarios / 100.0);
    t.SubTotal1 = tot.TotalTotal;
    // SubTotal1 is the run's TotalTotal; the general total adds the fee to it, so a negative fixed
    // fee lowers it.
    t.TotalGeral = tot.TotalTotal + t.ValorHonorarios;
    // Summary figures are right-aligned to 17 characters.
    auto valor = [](double v) { return direita(FormatFloat(kResumo, v), 17); };

    out << pad(38) + QStringLiteral("R E S U M O   G E R A L") << QString();
    // The instalments' face values are not a part of the sub-total (the corrected values are): no sign mark, so
    // the marked lines add up to it.
    out << QStringLiteral("Total Parcelas ..........: ") + S + valor(tot.TotalParcelas) + QStringLiteral("    ");
    out << QStringLiteral("Total Correção ..........: ") + S + valor(tot.TotalCorrecao) + QStringLiteral(" (+)");
    out << QStringLiteral("Juros Corrigido .........: ") + S + valor(tot.TotalJurosCorrecao) + QStringLiteral(" (+)");
    out << Replica(49, QLatin1Char('_')) + pad(6) + QStringLiteral("Índices") + QStringLiteral(" ") + QStringLiteral(" : ") +
               d.nomeTabela;
    out << QStringLiteral("Sub-Total 1 .............: ") + S + valor(t.SubTotal1) + QStringLiteral(" (=)") << QString();
    QString rotulo = d.ValorFixoHonorarios != 0
                         ? QStringLiteral("Honorários ")
                         : QStringLiteral("Honorários (") + FormatFloat(QStringLiteral("#0.00"), d.PercHonorarios) +
                               QStringLiteral("%)");
    // The label is filled with dots up to 25 characters: "Honorários (10.00%)" has 19, so six dots
    // follow.
    rotulo += Replica(25 - int(rotulo.size()), QLatin1Char('.'));
    // The fee is printed as its absolute value marked (-) or (+), followed on the same line by the
    // city and the final date written out.
    out << rotulo + QStringLiteral(": ") + S + valor(std::fabs(t.ValorHonorarios)) +
               (t.ValorHonorarios < 0 ? QStringLiteral(" (-)") : QStringLiteral(" (+)")) + pad(7) + d.cidade +
               QStringLiteral(", ") +
               FormatDateTime(QStringLiteral("dd \" de \" mmmm \" de \" yyyy"), d.dataFinal)
        << QString();
    out << Replica(49, QLatin1Char('_'));
    out << QStringLiteral("TOTAL GERAL .............: ") + S + valor(t.TotalGeral) + QStringLiteral(" (=)") << QString()
        << QString() << QString();
    // The benefit and payment start dates come from the first and last rows in result order; both
    // are empty when there are no rows.
    const QString d1 = d.linhas.empty() ? QString() : DateToStr(d.linhas.front().parcela.dataInicial);
    const QString d2 = d.linhas.empty() ? QString() : DateToStr(d.linhas.back().parcela.dataInicial);
    out << QStringLiteral("Inicio Beneficio ........: ") + direita(d1, 21) + pad(8) + Replica(36, QLatin1Char('_'));
    out << QStringLiteral("Inicio Pagamento ........: ") + direita(d2, 21) + pad(19) + QStringLiteral("Responsável");
    return t;
}

// Only the first page gets the header; every label created with a name and no text stays empty
// until monta fills it by that name.
Relatorio LayoutDemonstrativoCJF()
{
    Relatorio r;
    r.nome = QStringLiteral("Demonstrativo Previdenciário");
    r.orientacao = Orientacao::Retrato;
    r.margens = QMarginsF(10, 10, 10, 10);
    r.cabecalhoSomentePrimeiraPagina = true;
    Banda& c = r.cabecalho;
    const QFont verdana = Fontes::verdana(8);
    c.texto(QString(), {0, 0, 100, 0}, QStringLiteral("Quintara - Correcao e Atualizacao Monetaria"), verdana);
    c.campo(Campo::Pagina, {140, 0, 0, 0}, QStringLiteral("Pag:"), verdana, Qt::AlignRight | Qt::AlignTop);
    c.campo(Campo::DataHora, {120, 4, 0, 0}, QString(), verdana, Qt::AlignRight | Qt::AlignTop);
    c.texto(QStringLiteral("QRempresa"), {0, 9, 0, 0}, {}, Fontes::arial(12, true), Qt::AlignHCenter | Qt::AlignTop);
    c.texto(QStringLiteral("Titulo2"), {0, 15, 0, 0}, {}, Fontes::arial(10, true), Qt::AlignHCenter | Qt::AlignTop);
    c.texto(QStringLiteral("Titulo3"), {0, 20, 0, 0}, {}, Fontes::arial(10, true), Qt::AlignHCenter | Qt::AlignTop);
    c.linha(26);
    const char* esquerda[] = {"qrprocesso", "qracao", "qrsecretaria"};
    const char* direitaNomes[] = {"qrrequerente", "QRadvrequerente", "QRrequerido", "QRadvrequerido"};
    // Names of companies run to 40 capitals: smaller rather than cut.
    for (int i = 0; i < 3; ++i)
        c.texto(QString::fromLatin1(esquerda[i]), {0, 27.5 + i * 4.0, 95, 0}, {}, verdana).reduz = true;
    for (int i = 0; i < 4; ++i)
        c.texto(QString::fromLatin1(direitaNomes[i]), {97, 27.5 + i * 4.0, 0, 0}, {}, verdana).reduz = true;
    c.texto(QStringLiteral("LinhaTaxas"), {0, 44, 0, 0}, {}, verdana, Qt::AlignHCenter | Qt::AlignTop);
    c.texto(QStringLiteral("LinhaHonorarios"), {0, 48, 0, 0}, {}, verdana, Qt::AlignHCenter | Qt::AlignTop);
    c.linha(53);
    c.texto(QStringLiteral("CabecalhoColunas"), {0, 54, 0, 0},
            QStringLiteral("         Data        Parcela Multiplicador      Correção     Juros          Valor          "
                           "Total                          "),
            Fontes::courierNew(8));
    c.linha(58.5);
    // The header height of 60 closes just below the rule under the column titles at 58.5.
    c.altura = 60;
    r.adicionaTexto(QStringLiteral("Corpo"), Fontes::courierNew(8));
    r.resumo.altura = 8;
    r.resumo.linha(1);
    r.resumo.texto(QStringLiteral("Rodape"), {0, 2, 0, 0}, {}, verdana, Qt::AlignRight | Qt::AlignTop);
    return r;
}

// The text is composed before the labels are filled, so `simbolo` already holds any currency
// change when monta returns.
Relatorio TFormImprimeCJF::monta(const ExecucaoDemonstrativoCJF& x, QString& simbolo)
{
    Relatorio r = LayoutDemonstrativoCJF();
    const TextoDemonstrativoCJF texto = MontaDemonstrativoCJF(x.dados, simbolo);
    r.preenche(QStringLiteral("Corpo"), texto.linhas.join(QLatin1Char('\n')));

    const AppState& app = AppState::instance();
    r.preenche(QStringLiteral("QRempresa"), app.NomeEmpresa);
    r.preenche(QStringLiteral("Rodape"), app.RodapeRelatorio);
    PreencheCabecalhoProcesso(r, x.cabecalho);
    const QDate F = x.dados.dataFinal;
    const QString& dj = x.textoDataJuros;
    // The interest line splits the two rates at the interest date box's text as typed at the run;
    // an invalid final date prints nothing after "até".
    r.preenche(QStringLiteral("LinhaTaxas"),
               QStringLiteral("Juros de mora de ") + FormatFloat(QStringLiteral("#,##0.00##"), x.TaxaJuros1) +
                   QStringLiteral(" % antes de ") + dj + QStringLiteral(" e ") +
                   FormatFloat(QStringLiteral("#,##0.00##"), x.TaxaJuros2) + QStringLiteral(" % depois de ") + dj +
                   QStringLiteral("  Cálculo atualizado até ") + (F.isValid() ? DateToStr(F) : QString()));
    r.preenche(QStringLiteral("LinhaHonorarios"), QStringLiteral("Honorarios Calculados de  ") + x.textoInicioHonorarios +
                                               QStringLiteral(" ate ") + x.textoFimHonorarios);
    return r;
}

// The proposed PDF name is derived from the case identification and the final date; events are
// processed once the report has been emitted.
QString TFormImprimeCJF::executa(const ExecucaoDemonstrativoCJF& x, QString& simbolo, QWidget* pai)
{
    const Relatorio r = monta(x, simbolo);
    OpcoesPdf pdf = OpcoesPdf::selecioneNome();
    pdf.nomeProposto = OpcoesPdf::nomeDoCalculo(x.cabecalho.identificacao, x.dados.dataFinal);
    const QString arquivo = SaidaRelatorio::emite(r, pdf, pai);
    QApplication::processEvents();
    return arquivo;
}

} // namespace quintara
