// The civil summary and statement reports: the text the engine's trace turns into, the page frame, the PDF file
// read back with poppler, and the report windows' run.

#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "CivilTestSupport.h"
#include "RelatorioCivilSupport.h"
#include "TestSupport.h"
#include "civil/CarregaDadosCivil.h"
#include "civil/RelatorioCivil.h"
#include "civil/TFormImprimeCalculo.h"
#include "civil/TextoRelatorioCivil.h"
#include "core/Formato.h"
#include "report/ModoImpressao.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

using namespace quintara;
using namespace relciviltest;
using civiltest::d;

namespace {

// Set as the user's name in SetUp, and later expected as the PDF's Author and inside its Subject.
const QString kUsuario = QStringLiteral("José Conceição Advogados");

// Formats amounts with the grouping pattern used in the expected lines, which are compared with
// literal amounts such as "28,77".
QString v(double x) { return FormatFloat(QStringLiteral("###,###,###,##0.00"), x); }
// u(49) is the rule under the summary columns and u(101) the separator after each statement entry.
QString u(int n, char c = '_') { return QString(n, QLatin1Char(c)); }
QString esp(int n) { return QString(n, QLatin1Char(' ')); }
// A fee, fine or other-value line: the label filled with dots to 25 characters and ": ".
QString rot(const QString& rotulo, const QString& valor, const char* marca, const QString& sim = QStringLiteral("R$"))
{
    // The value is right-aligned in 17 places after the currency sign. For example, "Multa" (5
    // characters) gets 20 dots, giving "Multa....................: R$" followed by the padded
    // value.
    return rotulo + u(25 - int(rotulo.size()), '.') + QStringLiteral(": ") + sim + pad(valor, 17) + QString::fromLatin1(marca);
}

// A request as the calculation window gives it: rates 1 % before and after the first change date, "ao mês".
PedidoRelatorioCivil pedido(const QString& id, int tabela, const char* T)
{
    // The second change date lies after every target date used here, so the second rate runs from
    // 11/01/2003 to the end. The textos repeat the dates and unit as strings because the report
    // prints those texts, not the dates.
    PedidoRelatorioCivil p;
    p.identificacao = id;
    p.codigoTabela = tabela;
    p.entrada.dataFinal = d(T);
    p.entrada.dataJuros1 = d("11/01/2003");
    p.entrada.dataJuros2 = d("01/01/2030");
    p.entrada.unidadeTaxa = UnidadeTaxa::Mes;
    p.entrada.parametros.TaxaJuros1 = 1;
    p.entrada.parametros.TaxaJuros2 = 1;
    p.entrada.parametros.TaxaJuros3 = 1;
    p.textos.dataJuros1 = QStringLiteral("11/01/2003");
    p.textos.dataJuros2 = QStringLiteral("01/01/2030");
    p.textos.unidadeTaxa = QStringLiteral("ao mês");
    p.textos.rotuloOutros1 = QStringLiteral("Perícia");
    p.textos.rotuloOutros2 = QStringLiteral("Acordo");
    return p;
}

// Monthly rows dated on the first day from `de` to `ate` with the same value.
QList<QPair<QDate, double>> meses(const char* de, const char* ate, double valor)
{
    QList<QPair<QDate, double>> out;
    // Both ends are included: 01/01/2020 to 01/12/2020 gives 12 rows.
    for (QDate x = d(de); x <= d(ate); x = x.addMonths(1))
        out.append({x, valor});
    return out;
}

class RelatorioCivilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fresh database must exist before preferencias() runs, since that helper updates
        // PREFER in it. AppState is reset before its fields are set so that values from an earlier
        // test are not carried over.
        testsupport::freshDatabase();
        AppState::instance().reset();
        AppState::instance().NomeEmpresa = QStringLiteral("Escritório Modelo");
        AppState::instance().RodapeRelatorio = QStringLiteral("Rodapé do escritório");
        AppState::instance().dadosUsuario.nome = kUsuario;
        preferencias(QStringLiteral("São Paulo"), QStringLiteral("Atualização de Débitos"),
                     QStringLiteral("Cálculo Judicial"));
    }
    // Resetting here keeps the company name and user from reaching tests outside this fixture.
    void TearDown() override { AppState::instance().reset(); }

    // Runs a report window writing a PDF file; returns the window's results through the out-parameters.
    QString gera(TipoRelatorioCivil tipo, const PedidoRelatorioCivil& p, ResultadoCalculoCivil* res = nullptr,
                 QStringList* corpo = nullptr)
    {
        // Each run gets a new folder. The file name is queued as the scripted answer to the save
        // prompt, and exporting to PDF is switched on so the window writes a file instead of
        // opening a preview.
        const QString arquivo = QDir(testsupport::newFolder(QStringLiteral("pdf"))).filePath(
            tipo == TipoRelatorioCivil::Resumo ? QStringLiteral("resumo.pdf") : QStringLiteral("detalhado.pdf"));
        dialogs->fileNames.enqueue(arquivo);
        ModoImpressao::defineExportaPdf(true);
        std::unique_ptr<JanelaRelatorioCivil> j;
        // The window does its whole run inside the constructor; by the next line it must already
        // have finished.
        if (tipo == TipoRelatorioCivil::Resumo)
            j = std::make_unique<TFormImprimeCalculo>(p);
        else
            j = std::make_unique<TFormImprimeDemonstrativo>(p);
        EXPECT_TRUE(j->terminou());
        if (res)
            *res = j->resultado();
        // corpo is left untouched when nothing was emitted, so a caller reusing the list still
        // sees the previous body.
        if (corpo && j->emitido())
            *corpo = j->relatorio().texto(QStringLiteral("Corpo")).split(QLatin1Char('\n'));
        // Setting QUINTARA_PDF_DIR keeps a copy of each PDF under its plain file name; later runs
        // with the same name do not replace an existing copy.
        if (qEnvironmentVariableIsSet("QUINTARA_PDF_DIR") && !j->arquivoPdf().isEmpty())
            QFile::copy(j->arquivoPdf(), QDir(qEnvironmentVariable("QUINTARA_PDF_DIR")).filePath(QFileInfo(arquivo).fileName()));
        // Empty when the window wrote no file, for example after a date validation message.
        return j->arquivoPdf();
    }

    ScriptedDialogsGuard dialogs;
};

// The general summary as it must read, built from the run's figures.
QStringList resumoGeral(const ResultadoCalculoCivil& r, const ParametrosCivil& par, const QString& sim,
                        const QString& indices, const QString& localData, const QStringList& extras = {})
{
    const Totalizadores& t = r.totais;
    // Each label already carries its dots and ": ", padded to 27 characters. The amount is
    // right-aligned in 17 places after the currency sign, followed by the sign mark.
    auto l = [&](const char* rot, double x, const char* marca) {
        return QString::fromUtf8(rot) + sim + pad(v(x), 17) + QString::fromLatin1(marca);
    };
    QStringList out;
    // The title starts after 38 blanks, the offset linhasDoCorpo measures the margin from. The
    // index line and the place line sit after a 49-underscore rule and 6 blanks.
    out << esp(38) + QStringLiteral("R E S U M O   G E R A L") << QString()
        << l("Principal ...............: ", t.TotalPrincipal, " (+)")
        << l("Correção do Principal ...: ", t.TotalCorrecaoPrincipal, " (+)")
        << l("Juros do Principal ......: ", t.TotalJurosPrincipal, " (+)")
        << u(49) + esp(6) + indices << l("Sub-Total 1 .............: ", r.resultados.SubTotal1, " (=)") << QString()
        << l("Custas ..................: ", t.TotalCustas, " (+)")
        << l("Correção das Custas .....: ", t.TotalCorrecaoCustas, " (+)")
        << l("Deduções ................: ", t.TotalDeducoes, " (-)")
        << l("Correção das Deduções ...: ", t.TotalCorrecaoDeducoes, " (-)")
        << l("Juros das Deduções ......: ", t.TotalJurosDeducoes, " (-)") << u(49) + esp(6) + localData
        << l("Sub-Total 2 .............: ", r.resultados.SubTotal2, " (=)") << QString();
    (void)par;
    // Extra lines go after the blank line that closes Sub-Total 2, where each test adds its fee,
    // fine and total lines.
    out << extras;
    return out;
}

} // namespace

// The place line of the summary: the city and the date, or the date alone when no city is set (no leading comma).
TEST_F(RelatorioCivilTest, LinhaDoLocalComESemCidade)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2020", "01/12/2020", 1.0));
    insereProcesso(QStringLiteral("0001/2020"));
    Parcela a;
    a.data = d("15/03/2020");
    a.valor = 1000;
    a.historico = QStringLiteral("Aluguel");
    insereParcela(QStringLiteral("0001/2020"), a);
    // Tries a city, an empty city and a whitespace-only one. Both blank forms must print the date
    // alone.
    for (const char* cidade : {"Recife", "", "  "}) {
        SCOPED_TRACE(cidade);
        preferencias(QString::fromUtf8(cidade), QStringLiteral("Atualização de Débitos"), QStringLiteral("Cálculo Judicial"));
        const QString pdf = gera(TipoRelatorioCivil::Resumo, pedido(QStringLiteral("0001/2020"), 190, "10/06/2020"));
        ASSERT_FALSE(pdf.isEmpty());
        const QString texto = testsupport::pdfText(pdf);
        const QString linha = QString::fromUtf8(cidade).trimmed().isEmpty()
                                  ? QStringLiteral("10 de junho de 2020")
                                  : QStringLiteral("Recife, 10 de junho de 2020");
        EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
        // A comma before the date must appear exactly when the expected line has one, so a blank
        // city cannot leave ", 10 de junho de 2020".
        EXPECT_EQ(texto.contains(QStringLiteral(", 10 de junho de 2020")), linha.contains(u','));
    }
}

// ---- The statement month by month, literally -------------------------------------------------------------------

TEST_F(RelatorioCivilTest, DemonstrativoMesAMesComProRataLinhaPorLinha)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2020", "01/12/2020", 1.0));
    insereProcesso(QStringLiteral("0001/2020"));
    Parcela a;
    a.data = d("15/03/2020");
    a.valor = 1000;
    a.juros = true;
    a.dataJuros = d("15/03/2020");
    a.historico = QStringLiteral("Aluguel de março");
    insereParcela(QStringLiteral("0001/2020"), a);

    ResultadoCalculoCivil res;
    QStringList corpo;
    const PedidoRelatorioCivil p = pedido(QStringLiteral("0001/2020"), 190, "10/06/2020");
    const QString pdf = gera(TipoRelatorioCivil::Detalhado, p, &res, &corpo);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(res.rastro.size(), 1u);
    // March pro rata (17 of 31 days), April and May whole, June pro rata (9 of 30 days), rounded after each month.
    EXPECT_DOUBLE_EQ(res.rastro[0].valorCorrecao, 28.77);
    const double J = res.rastro[0].valorJuros;
    EXPECT_GT(J, 0);

    // The rate text is padded so "de x %" plus blanks spans 9 places after "de ". The month's
    // amount and the running sum are each right-aligned in 18 places.
    auto mes = [](const char* data, const char* rotulo, const char* taxa, const char* valor, const char* acumulado) {
        const QString t = QString::fromLatin1(taxa) + QStringLiteral(" %");
        return esp(10) + QString::fromLatin1(data) + QString::fromLatin1(rotulo) + QStringLiteral(" de ") + t
               + esp(9 - int(t.size())) + pad(QString::fromLatin1(valor), 18) + QLatin1Char(' ')
               + pad(QString::fromLatin1(acumulado), 18) + QStringLiteral(" R$");
    };
    // Trace: 1000 × 1 % × 17/31 = 5.48 gives 1005.48. Then 1 % gives 10.05, reaching 1015.53, and
    // 1 % gives 10.16, reaching 1025.69. Finally 0.30 % gives 3.08, reaching 1028.77, hence the
    // correction of 28.77.
    QStringList esperado;
    esperado << QString() << esp(10) + QStringLiteral("Aluguel de março")
             << esp(10) + QStringLiteral("Juros Legais calculados a partir de 15/03/2020")
             << esp(10) + QStringLiteral("de 1,00 % antes de 11/01/2003 e 1,00 % depois de 11/01/2003 até a data final do cálculo")
             << esp(10) + QStringLiteral("incidência de juros: ao mês")
             << esp(10) + QStringLiteral("Tipo de Juros: Simples") << QString()
             << esp(10) + QStringLiteral("15/03/2020  Valor Inicial         ") + pad(QStringLiteral("1.000,00"), 18) + " "
                    + pad(QStringLiteral("1.000,00"), 18) + QStringLiteral(" R$")
             << mes("01/04/2020", "  Cor.03/20", "0,5484", "5,48", "1.005,48")
             << mes("01/05/2020", "  Cor.04/20", "1,00", "10,05", "1.015,53")
             << mes("01/06/2020", "  Cor.05/20", "1,00", "10,16", "1.025,69")
             << mes("10/06/2020", "  Cor.06/20", "0,30", "3,08", "1.028,77")
             << QStringLiteral("Resumo: Correção: R$ 28,77 / Juros: R$ ") + v(J) << u(101);
    // With no costs, deductions, fees or fine, the general total is the corrected value plus the
    // interest: 1028.77 + J.
    esperado << resumoGeral(res, p.entrada.parametros, QStringLiteral("R$"), QStringLiteral("Índices (N/N) : TABELA P"),
                            QStringLiteral("São Paulo, 10 de junho de 2020"))
             << rot(QStringLiteral("Honorários (0,00%)"), QStringLiteral("0,00"), " (+)")
             << rot(QStringLiteral("Honorários Sent.(0,00%)"), QStringLiteral("0,00"), " (+)")
             << rot(QStringLiteral("Multa (0,00 % ) "), QStringLiteral("0,00"), " (+)")
             << u(49) + esp(8) + u(36)
             << QStringLiteral("TOTAL GERAL .............: R$") + pad(v(1028.77 + J), 17) + QStringLiteral(" (=)") + esp(19)
                    + QStringLiteral("Responsável");
    EXPECT_EQ(corpo, esperado);

    // The PDF reads back the same, line for line.
    const QStringList lidas = textoFixo(pdf);
    // Blank expected lines are dropped before the comparison, because linhasDoCorpo never returns
    // blank lines.
    EXPECT_EQ(linhasDoCorpo(lidas, esperado), semVazias(esperado));
    const QString tudo = lidas.join(QLatin1Char('\n'));
    // These lines are page headings outside the body, so they are checked only for presence.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Cálculo atualizado até 10/06/2020")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Historico")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Valor Acumulado")));
}

// ---- The summary: sections, blocks and the general summary -----------------------------------------------------

TEST_F(RelatorioCivilTest, ResumoBlocosPorTipoLinhaPorLinha)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2020", "01/12/2020", 1.0));
    insereProcesso(QStringLiteral("0002/2020"));
    Parcela a;
    a.data = d("15/03/2020");
    a.valor = 1000;
    a.juros = true;
    a.dataJuros = d("15/03/2020");
    a.historico = QStringLiteral("Aluguel de março");
    insereParcela(QStringLiteral("0002/2020"), a);
    Parcela c;
    c.tipo = 2;
    c.data = d("01/04/2020");
    c.valor = 200;
    c.historico = QStringLiteral("Custas iniciais");
    insereParcela(QStringLiteral("0002/2020"), c);
    Parcela dd;
    dd.tipo = 3;
    dd.data = d("20/07/2020");   // a deduction after the target date opens its own section too
    dd.valor = 50;
    dd.historico = QStringLiteral("Pagamento");
    insereParcela(QStringLiteral("0002/2020"), dd);

    PedidoRelatorioCivil p = pedido(QStringLiteral("0002/2020"), 190, "10/06/2020");
    // A negative other value is printed as its absolute amount with a "(-)" mark; see the Acordo
    // line below.
    p.entrada.parametros.PercMulta = 10;
    p.entrada.parametros.PercHonorarios = 10;
    p.entrada.parametros.ValorOutros1 = 35.5;
    p.entrada.parametros.ValorOutros2 = -20;
    ResultadoCalculoCivil res;
    QStringList corpo;
    const QString pdf = gera(TipoRelatorioCivil::Resumo, p, &res, &corpo);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(res.rastro.size(), 3u);
    const RastroParcela& r0 = res.rastro[0];
    const RastroParcela& r1 = res.rastro[1];

    // The dots shrink as the percentage grows so the amount column stays fixed. For example, a
    // 4-character percentage gets 33 dots.
    const QString fator = v((r0.fatorAcumulado - 1) * 100);
    const QString fatorC = v((r1.fatorAcumulado - 1) * 100);
    // 15/03 to 10/06/2020 is 16 + 30 + 31 + 10 = 87 days. The dots after the count are 13 − 4 − 2
    // = 7 for a two-digit count, and 8 for the deduction's single "0".
    const int dias = int(d("15/03/2020").daysTo(d("10/06/2020")));
    // Each section title is framed by two blank lines above and below and starts after 41 blanks.
    auto titulo = [](const char* t) { return QStringList{QString(), QString(), esp(41) + QString::fromUtf8(t), QString(), QString()}; };
    QStringList esperado;
    esperado << titulo("P R I N C I P A L") << esp(10) + QStringLiteral("Tipo de Juros: Simples") << QString()
             << esp(10) + QStringLiteral("Data Inicial ...... Correção (15/03/2020)  Juros (15/03/2020)")
             << esp(10) + QStringLiteral("Inicial ........... (Aluguel de março") + esp(40 - 16) + pad(QStringLiteral("1.000,00"), 18)
                    + QStringLiteral("  R$")
             << esp(10) + QStringLiteral("Correção Monetária. (") + fator + QStringLiteral(" % ") + u(37 - int(fator.size()), '.')
                    + pad(QStringLiteral("28,77"), 18) + QStringLiteral("  R$")
             << esp(10) + QStringLiteral("Juros Legais.... (1,00 % e 1,00 % ao mês / ") + QString::number(dias) + QStringLiteral(" dias ")
                    + u(13 - 4 - 2, '.') + pad(v(r0.valorJuros), 18) + QStringLiteral("  R$")
             << QString() << QString();
    // The costs carry no interest, so the heading ends after the correction date and the block has
    // no interest line.
    esperado << titulo("C U S T A S") << esp(10) + QStringLiteral("Tipo de Juros: Simples") << QString()
             << esp(10) + QStringLiteral("Data Inicial ...... Correção (01/04/2020)  ")
             << esp(10) + QStringLiteral("Inicial ........... (Custas iniciais") + esp(40 - 15) + pad(QStringLiteral("200,00"), 18)
                    + QStringLiteral("  R$")
             << esp(10) + QStringLiteral("Correção Monetária. (") + fatorC + QStringLiteral(" % ") + u(37 - int(fatorC.size()), '.')
                    + pad(v(r1.valorCorrecao), 18) + QStringLiteral("  R$");
    // The deduction has no interest date: no days are counted.
    esperado << titulo("D E D U Ç Õ E S") << esp(10) + QStringLiteral("Tipo de Juros: Simples") << QString()
             << esp(10) + QStringLiteral("Data Inicial ...... Correção (20/07/2020)  ")
             << esp(10) + QStringLiteral("Inicial ........... (Pagamento") + esp(40 - 9) + pad(QStringLiteral("50,00"), 18)
                    + QStringLiteral("  R$")
             << esp(10) + QStringLiteral("Correção Monetária. (0,00 % ") + u(37 - 4, '.') + pad(QStringLiteral("0,00"), 18)
                    + QStringLiteral("  R$")
             << esp(10) + QStringLiteral("Juros Legais.... (0,00 % e 0,00 % ao mês / 0 dias ") + u(13 - 4 - 1, '.')
                    + pad(QStringLiteral("0,00"), 18) + QStringLiteral("  R$")
             << QString() << QString();
    const ResultadosCivis& rr = res.resultados;
    esperado << resumoGeral(res, p.entrada.parametros, QStringLiteral("R$"), QStringLiteral("Índices (N/N) : TABELA P"),
                            QStringLiteral("São Paulo, 10 de junho de 2020"))
             << rot(QStringLiteral("Honorários (10,00%)"), v(rr.ValorHonorarios), " (+)")
             << rot(QStringLiteral("Honorários Sent.(0,00%)"), QStringLiteral("0,00"), " (+)")
             << rot(QStringLiteral("Multa (10,00 % ) "), v(rr.ValorMulta), " (+)")
             << u(49) + esp(8) + u(36)
             << rot(QStringLiteral("Perícia"), QStringLiteral("35,50"), " (+)")
             << rot(QStringLiteral("Acordo"), QStringLiteral("20,00"), " (-)")
             << QStringLiteral("TOTAL GERAL .............: R$") + pad(v(rr.TotalGeral), 17) + QStringLiteral(" (=)") + esp(19)
                    + QStringLiteral("Responsável");
    EXPECT_EQ(corpo, esperado);
    EXPECT_EQ(linhasDoCorpo(textoFixo(pdf), esperado), semVazias(esperado));

    // The totals printed are the calculation window's: the same case run as the window runs it.
    DadosCalculoCivil dados;
    dados.tabela = civiltest::tabela(QLatin1Char('P'), {}, "TABELA P");
    for (const auto& m : meses("01/01/2020", "01/12/2020", 1.0))
        dados.tabela.linhas.push_back({m.first, m.second});
    dados.moedas = civiltest::moedasDoBrasil();
    for (const Parcela* x : {&a, &c, &dd}) {
        ParcelaCivil pc;
        pc.tipo = TipoParcelaDe(x->tipo);
        pc.dataInicial = x->data;
        pc.valor = x->valor;
        pc.juros = x->juros;
        pc.dataJuros = x->dataJuros;
        pc.correcao = x->correcao;
        pc.historico = x->historico;
        pc.nomeJuro = x->nomeJuro;
        dados.parcelas.push_back(pc);
    }
    EntradaCalculoCivil janela = p.entrada;
    janela.modo = ModoCalculo::Calculo;
    const ResultadoCalculoCivil naJanela = CivilEngine(janela, dados).Executa();
    ASSERT_TRUE(naJanela.concluido());
    EXPECT_EQ(naJanela.resultados.TotalGeral, rr.TotalGeral);
    EXPECT_EQ(naJanela.resultados.ValorMulta, rr.ValorMulta);
    EXPECT_EQ(naJanela.resultados.SubTotal2, rr.SubTotal2);

    // The frame: A4, author and subject, the case block and the lines under it.
    const auto inf = info(pdf);
    // A single A4 page is expected for this three-entry case.
    EXPECT_TRUE(inf.value(QStringLiteral("Page size")).contains(QStringLiteral("(A4)")))
        << inf.value(QStringLiteral("Page size")).toStdString();
    EXPECT_EQ(inf.value(QStringLiteral("Pages")), QStringLiteral("1"));
    EXPECT_EQ(inf.value(QStringLiteral("Author")), kUsuario);
    EXPECT_EQ(inf.value(QStringLiteral("Subject")), QStringLiteral("Cálculo Elaborado por ") + kUsuario);
    const QString tudo = testsupport::pdfText(pdf);
    for (const char* s : {"Quintara :: Correção e Atualização Monetária", "Pág:.001", "Escritório Modelo",
                          "Atualização de Débitos", "Cálculo Judicial", "Processo..:0002/2020",
                          "Requerente...: João da Silva", "Ação......: Cobrança", "Secretaria: 2ª Vara",
                          "Requerido....: Comércio Ltda.", "Adv.do Reqte.: Dra. Ana", "Adv.do Reqdo.: Dr. Luís",
                          "Juros Legais de 1,00 % antes de 11/01/2003 ate 1,00 % depois de 11/01/2003",
                          "incidência dos juros: ao mês", "Cálculo atualizado até 10/06/2020", "Rodapé do escritório"})
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(s))) << s;
    // The file was offered under the subject's name and opened once written.
    EXPECT_EQ(dialogs->openedUrls.size(), 1);
}

// ---- Currency change, purge, rate-change note, index ratio, SELIC and compound interest ------------------------

TEST_F(RelatorioCivilTest, MoedaExpurgoNotaIndiceSelicECompostos)
{
    // Rows from 1993 make the 1994 note cross the currency change of that period.
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/1993", "01/12/2021", 0.5));
    insereProcesso(QStringLiteral("0003/1994"));
    Parcela a;
    a.data = d("15/03/1994");
    a.valor = 1000000;
    a.juros = true;
    a.dataJuros = d("15/03/1994");
    a.historico = QStringLiteral("Nota promissória");
    insereParcela(QStringLiteral("0003/1994"), a);
    Parcela s;
    s.data = d("10/02/2021");
    s.valor = 300;
    s.juros = true;
    s.selic = true;
    s.dataJuros = d("10/02/2021");
    s.historico = QStringLiteral("Parcela SELIC");
    insereParcela(QStringLiteral("0003/1994"), s);
    Parcela n;
    n.data = d("10/01/1994");
    n.valor = 50000;
    // The uncorrected entry still goes through the currency change: 50000 ÷ 2750 = 18.18, the
    // converted amount checked below.
    n.correcao = false;
    n.historico = QStringLiteral("Sem correção");
    insereParcela(QStringLiteral("0003/1994"), n);
    insereExpurgo(QStringLiteral("0003/1994"), d("01/05/1994"), 42.72);

    PedidoRelatorioCivil p = pedido(QStringLiteral("0003/1994"), 190, "30/06/2021");
    // Making the first rate 0.5 while the second stays 1 produces the "Mudança de Juros de 0,5%
    // para 1%" note.
    p.entrada.parametros.TaxaJuros1 = 0.5;
    p.entrada.tipoJuros = TipoJuros::Compostos;
    ResultadoCalculoCivil res;
    QStringList corpo;
    const QString pdf = gera(TipoRelatorioCivil::Detalhado, p, &res, &corpo);
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList lidas = textoFixo(pdf);
    // Here the expected body is the one the window emitted, so this checks the PDF against the
    // window's text rather than a hand-built list.
    const QStringList corpoLido = linhasDoCorpo(lidas, corpo);
    EXPECT_EQ(corpoLido, semVazias(corpo)) << "the whole statement reads back line for line";

    // Compared as read back: without trailing blanks.
    auto tem = [&](const QString& linha) { return corpoLido.contains(semVazias({linha}).value(0)); };
    // The purge month and the currency change of the month walk. The run kept no months: the statement walked each
    // entry's months when it printed it, as the engine does here from the same rows.
    DadosCalculoCivil dados;
    QString erroLeitura;
    ASSERT_TRUE(CarregaDadosCivil(QStringLiteral("0003/1994"), 190, &dados, &erroLeitura)) << erroLeitura.toStdString();
    EntradaCalculoCivil entrada = p.entrada;
    entrada.modo = ModoCalculo::Relatorio;
    CivilEngine motor(entrada, dados);
    RastroParcela nota;
    for (const RastroParcela& r : res.rastro) {
        EXPECT_TRUE(r.passos.empty());
        RastroParcela x;
        ASSERT_TRUE(motor.RastreiaParcela(r.parcela, x));
        // Only an entry walked over many months exceeds 10 steps. If several did, the last one
        // would be kept.
        if (x.passos.size() > 10)
            nota = x;
    }
    ASSERT_GT(nota.passos.size(), 10u);
    const PassoRastro* exp = nullptr;
    const PassoRastro* moeda = nullptr;
    for (const PassoRastro& x : nota.passos) {
        // exp ends as the last purge month; moeda stays the first currency change.
        if (x.tipo == PassoRastro::Tipo::Mes && x.expurgo)
            exp = &x;
        if (x.tipo == PassoRastro::Tipo::MudancaMoeda && !moeda)
            moeda = &x;
    }
    ASSERT_NE(exp, nullptr);
    ASSERT_NE(moeda, nullptr);
    // The purge month is dated on the first day of the following month, and its amounts are still
    // in CR$, before the conversion.
    EXPECT_TRUE(tem(esp(10) + QStringLiteral("01/06/1994  Exp.05/94 de 42,72 %  ") + pad(v(exp->valor), 18) + " "
                    + pad(v(exp->valorAcumulado), 18) + QStringLiteral(" CR$")));
    const QString m = QStringLiteral("  Mudança de CR$ -> R$ ( div. 2750 )");
    EXPECT_TRUE(tem(esp(20) + m + esp(30 - int(m.size())) + pad(v(moeda->valor), 18) + QStringLiteral(" R$")));
    EXPECT_TRUE(tem(esp(10) + QStringLiteral("Mudança de Juros de 0,5% para 1% ")));
    EXPECT_TRUE(tem(esp(10) + QStringLiteral("Tipo de Juros: Compostos (Capitalizados)")));
    EXPECT_TRUE(tem(esp(10) + QStringLiteral("Juros calculados a partir de 10/02/2021 pela Taxa SELIC")));
    // The entry without correction: its initial line with no leading blanks and its conversions.
    EXPECT_TRUE(tem(QStringLiteral("10/01/1994  Valor Inicial        ") + pad(QStringLiteral("50.000,00"), 18) + " "
                    + pad(QStringLiteral("50.000,00"), 18) + QStringLiteral(" CR$")));
    EXPECT_TRUE(tem(esp(20) + m + esp(30 - int(m.size())) + pad(QStringLiteral("18,18"), 18) + QStringLiteral(" R$")));
    // Statement and summary end in the same general summary.
    QStringList corpoResumo;
    ResultadoCalculoCivil resResumo;
    const QString pdfResumo = gera(TipoRelatorioCivil::Resumo, p, &resResumo, &corpoResumo);
    ASSERT_FALSE(pdfResumo.isEmpty());
    // Both bodies are cut at the general-summary title and must match from there to the end.
    const qsizetype i1 = corpo.indexOf(esp(38) + QStringLiteral("R E S U M O   G E R A L"));
    const qsizetype i2 = corpoResumo.indexOf(esp(38) + QStringLiteral("R E S U M O   G E R A L"));
    ASSERT_GE(i1, 0);
    ASSERT_GE(i2, 0);
    EXPECT_EQ(corpo.mid(i1), corpoResumo.mid(i2));
    EXPECT_EQ(linhasDoCorpo(textoFixo(pdfResumo), corpoResumo), semVazias(corpoResumo));
    // The SELIC entry's summary line.
    const RastroParcela& rs = res.rastro.back();
    // 10/02 to 30/06/2021 is 18 + 31 + 30 + 31 + 30 = 140 days. A three-digit count leaves 13 − 4
    // − 3 = 6 dots.
    const int diasS = int(d("10/02/2021").daysTo(d("30/06/2021")));
    EXPECT_TRUE(corpoResumo.contains(esp(10) + QStringLiteral("Juros calculados pela taxa SELIC / ") + QString::number(diasS)
                                     + QStringLiteral(" dias ") + u(13 - 4 - 3, '.') + pad(v(rs.valorJuros), 18)
                                     + QStringLiteral("  R$")));
}

TEST_F(RelatorioCivilTest, IndiceValorCoeficientesEValoresFixos)
{
    // Value index: the parcel dated 10/05/2019 takes the 01/05/2019 row (102.5), and the
    // 15/03/2021 target takes the 01/01/2021 row.
    insereTabela(191, QStringLiteral("TABELA V"), QLatin1Char('V'),
                 {{d("01/01/2019"), 100.0}, {d("01/05/2019"), 102.5}, {d("01/01/2021"), 110.123456}});
    insereProcesso(QStringLiteral("0004/2019"));
    Parcela a;
    a.data = d("10/05/2019");
    a.valor = 2000;
    a.juros = true;
    a.dataJuros = d("10/05/2019");
    a.historico = QStringLiteral("Principal por índice");
    insereParcela(QStringLiteral("0004/2019"), a);
    PedidoRelatorioCivil p = pedido(QStringLiteral("0004/2019"), 191, "15/03/2021");
    p.entrada.tipoJuros = TipoJuros::Compostos;
    // With primeiroMes set, the index line reads "Índices (S/N)" instead of the "(N/N)" of the
    // other tests.
    p.entrada.primeiroMes = true;
    // Fixed fee and fine amounts print with bare labels, "Honorários " and "Multa", without a
    // percentage.
    p.entrada.parametros.ValorFixoHonorarios = 500;
    p.entrada.parametros.ValorFixoMulta = 123.45;
    p.entrada.parametros.PercHonorariosSentenca = 10;

    ResultadoCalculoCivil res;
    QStringList corpo;
    const QString pdf = gera(TipoRelatorioCivil::Detalhado, p, &res, &corpo);
    ASSERT_FALSE(pdf.isEmpty());
    const RastroParcela& r = res.rastro.at(0);
    EXPECT_DOUBLE_EQ(r.indiceInicial, 102.5);
    EXPECT_DOUBLE_EQ(r.indiceFinal, 110.123456);
    const QStringList corpoLido = linhasDoCorpo(textoFixo(pdf), corpo);
    EXPECT_EQ(corpoLido, semVazias(corpo));
    EXPECT_TRUE(corpoLido.contains(QStringLiteral("15/03/2021  Correção coeficiente")));
    EXPECT_TRUE(corpoLido.contains(pad(v(r.valorCorrigido), 18) + QStringLiteral(" R$")));
    EXPECT_TRUE(corpoLido.contains(QStringLiteral("Coeficiente Inicial: 102,50 / Coeficiente Final: 110,123456")));
    EXPECT_TRUE(corpoLido.contains(u(49) + esp(6) + QStringLiteral("Índices (S/N) : TABELA V")));
    EXPECT_TRUE(corpoLido.contains(rot(QStringLiteral("Honorários "), QStringLiteral("500,00"), " (+)")));
    EXPECT_TRUE(corpoLido.contains(rot(QStringLiteral("Multa"), QStringLiteral("123,45"), " (+)")));
    EXPECT_TRUE(corpoLido.contains(rot(QStringLiteral("Honorários Sent.(10,00%)"), v(res.resultados.ValorHonorariosSentenca), " (+)")));

    QStringList corpoResumo;
    const QString pdfResumo = gera(TipoRelatorioCivil::Resumo, p, nullptr, &corpoResumo);
    const QStringList lido = linhasDoCorpo(textoFixo(pdfResumo), corpoResumo);
    EXPECT_EQ(lido, semVazias(corpoResumo));
    EXPECT_TRUE(lido.contains(esp(10) + QStringLiteral("Correção Monetária. (Ini.: 102,50 / Final: 110,123456")
                              + pad(v(r.valorCorrecao), 18) + QStringLiteral("  R$")));
    EXPECT_TRUE(lido.contains(esp(10) + QStringLiteral("Tipo de Juros: Compostos (Capitalizados)")));
}

// ---- Every fine base gives the window's fine -------------------------------------------------------------------

class RelatorioMultaTest : public RelatorioCivilTest, public ::testing::WithParamInterface<int> {};

TEST_P(RelatorioMultaTest, MultaDaJanela)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2020", "01/12/2020", 0.8));
    insereProcesso(QStringLiteral("0005/2020"));
    Parcela a;
    a.data = d("05/02/2020");
    a.valor = 12345.67;
    a.juros = true;
    a.dataJuros = d("05/02/2020");
    insereParcela(QStringLiteral("0005/2020"), a);
    Parcela c;
    c.tipo = 2;
    c.data = d("05/03/2020");
    c.valor = 321;
    insereParcela(QStringLiteral("0005/2020"), c);
    PedidoRelatorioCivil p = pedido(QStringLiteral("0005/2020"), 190, "20/11/2020");
    // The suite's range 0 to 6 runs every value cast to BaseMulta.
    p.entrada.baseMulta = static_cast<BaseMulta>(GetParam());
    p.entrada.parametros.PercMulta = 10;
    p.entrada.parametros.PercHonorarios = 15;
    p.entrada.honorariosComMulta = true;
    ResultadoCalculoCivil res;
    QStringList corpo;
    const QString pdf = gera(TipoRelatorioCivil::Resumo, p, &res, &corpo);
    ASSERT_FALSE(pdf.isEmpty());

    EntradaCalculoCivil janela = p.entrada;
    janela.modo = ModoCalculo::Calculo;
    // The window's run keeps no trace; only its totals are compared with the printed fine and
    // general total.
    janela.gerarRastro = false;
    DadosCalculoCivil dados;
    dados.tabela = civiltest::tabela(QLatin1Char('P'), {}, "TABELA P");
    for (const auto& m : meses("01/01/2020", "01/12/2020", 0.8))
        dados.tabela.linhas.push_back({m.first, m.second});
    dados.moedas = civiltest::moedasDoBrasil();
    dados.parcelas = {civiltest::parcela({TipoParcela::Principal, "05/02/2020", 12345.67, true, "05/02/2020"}),
                      civiltest::parcela({TipoParcela::Custas, "05/03/2020", 321.0})};
    const ResultadoCalculoCivil w = CivilEngine(janela, dados).Executa();
    ASSERT_TRUE(w.concluido());
    const QStringList lido = linhasDoCorpo(textoFixo(pdf), corpo);
    EXPECT_EQ(lido, semVazias(corpo));
    EXPECT_TRUE(lido.contains(rot(QStringLiteral("Multa (10,00 % ) "), v(w.resultados.ValorMulta), " (+)")));
    EXPECT_TRUE(lido.contains(QStringLiteral("TOTAL GERAL .............: R$") + pad(v(w.resultados.TotalGeral), 17)
                              + QStringLiteral(" (=)") + esp(19) + QStringLiteral("Responsável")));
}

INSTANTIATE_TEST_SUITE_P(Bases, RelatorioMultaTest, ::testing::Range(0, 7));

// ---- Runs one after the other; invalid dates; many pages --------------------------------------------------------

TEST_F(RelatorioCivilTest, SegundoCasoSemCustasMostraZero)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2020", "01/12/2020", 1.0));
    insereProcesso(QStringLiteral("A"));
    insereProcesso(QStringLiteral("B"));
    Parcela c;
    c.tipo = 2;
    c.data = d("05/03/2020");
    c.valor = 0;
    insereParcela(QStringLiteral("A"), c);
    Parcela a;
    a.data = d("05/03/2020");
    a.valor = 10;
    insereParcela(QStringLiteral("B"), a);
    QStringList corpo;
    // The first case has only zero-valued costs, and its costs line is expected to read 0,01.
    gera(TipoRelatorioCivil::Resumo, pedido(QStringLiteral("A"), 190, "10/06/2020"), nullptr, &corpo);
    EXPECT_TRUE(corpo.contains(QStringLiteral("Custas ..................: R$") + pad(QStringLiteral("0,01"), 17)
                               + QStringLiteral(" (+)")));
    // The second case has no costs, so it must print 0,00. A run after another must not carry over
    // the first one's costs.
    gera(TipoRelatorioCivil::Resumo, pedido(QStringLiteral("B"), 190, "10/06/2020"), nullptr, &corpo);
    EXPECT_TRUE(corpo.contains(QStringLiteral("Custas ..................: R$") + pad(QStringLiteral("0,00"), 17)
                               + QStringLiteral(" (+)")));
}

TEST_F(RelatorioCivilTest, DatasInvalidasDaoAMensagemESemRelatorio)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2020", "01/12/2020", 1.0));
    insereProcesso(QStringLiteral("C"));
    Parcela a;
    a.data = d("05/03/2020");
    a.valor = 10;
    a.juros = true;
    a.dataJuros = d("05/03/2020");
    insereParcela(QStringLiteral("C"), a);

    PedidoRelatorioCivil p = pedido(QStringLiteral("C"), 190, "10/06/2020");
    // An invalid final date must stop the run with a message and no file, so gera returns an empty
    // path.
    p.entrada.dataFinal = QDate();
    EXPECT_TRUE(gera(TipoRelatorioCivil::Resumo, p).isEmpty());
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Data final inválida !!")});
    dialogs->clear();

    // A rate-change date that the interest needs.
    p = pedido(QStringLiteral("C"), 190, "10/06/2020");
    // A second rate different from the first makes the first change date necessary. Clearing the
    // date while its text reads 31/02/2003 must produce the validation message.
    p.entrada.parametros.TaxaJuros2 = 2;
    p.entrada.dataJuros1 = QDate();
    p.textos.dataJuros1 = QStringLiteral("31/02/2003");
    EXPECT_TRUE(gera(TipoRelatorioCivil::Detalhado, p).isEmpty());
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Data juros 1 inválida !!")});
    // The validation happens before the save prompt, so no save dialog was shown.
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::SaveFile).isEmpty());
}

TEST_F(RelatorioCivilTest, DemonstrativoLongoEmVariasPaginas)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2015", "01/12/2020", 0.4));
    insereProcesso(QStringLiteral("D"));
    // Twelve monthly entries, each walked up to 20/12/2020, fill more than five pages.
    for (int i = 0; i < 12; ++i) {
        Parcela a;
        a.data = d("10/01/2015").addMonths(i);
        a.valor = 100 + i;
        a.juros = true;
        a.dataJuros = a.data;
        a.historico = QStringLiteral("Parcela %1").arg(i + 1);
        insereParcela(QStringLiteral("D"), a);
    }
    ResultadoCalculoCivil res;
    QStringList corpo;
    const QString pdf = gera(TipoRelatorioCivil::Detalhado, pedido(QStringLiteral("D"), 190, "20/12/2020"), &res, &corpo);
    ASSERT_FALSE(pdf.isEmpty());
    const auto inf = info(pdf);
    EXPECT_GT(inf.value(QStringLiteral("Pages")).toInt(), 5);
    EXPECT_TRUE(inf.value(QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
    const QStringList lidas = textoFixo(pdf);
    EXPECT_EQ(linhasDoCorpo(lidas, corpo), semVazias(corpo));
    const QString tudo = lidas.join(QLatin1Char('\n'));
    const int paginas = inf.value(QStringLiteral("Pages")).toInt();
    // The page number is zero-padded to three digits, e.g. page 7 prints "Pág:.007". The last
    // page's number is the page count.
    EXPECT_TRUE(tudo.contains(QStringLiteral("Pág:.%1").arg(paginas, 3, 10, QLatin1Char('0'))));
    EXPECT_EQ(int(tudo.count(QStringLiteral("Processo..:D"))), paginas) << "the case block on every page";
    // The program title is expected once in the whole document, while the case block repeats on
    // each page.
    EXPECT_EQ(int(tudo.count(QStringLiteral("Quintara :: Correção e Atualização Monetária"))), 1);
}

TEST_F(RelatorioCivilTest, PreviewSemArquivo)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2020", "01/12/2020", 1.0));
    insereProcesso(QStringLiteral("E"));
    int vistos = 0;
    QString titulo;
    VisualizadorGuard g([&](const Relatorio& r) {
        ++vistos;
        titulo = r.texto(QStringLiteral("LinhaData"));
    });
    // With PDF export off, the report goes to the viewer callback, no file is written, and the
    // call returns an empty path.
    ModoImpressao::defineExportaPdf(false);
    EXPECT_TRUE(AbreRelatorioCivil(TipoRelatorioCivil::Detalhado, pedido(QStringLiteral("E"), 190, "10/06/2020")).isEmpty());
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(titulo, QStringLiteral("  Cálculo atualizado até 10/06/2020"));
    EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::SaveFile).isEmpty());
}

// ---- Daily index table, interest before the correction, three rates ---------------------------------------------

TEST(RelatorioCivilTexto, DiarioJurosAntesETresTaxas)
{
    DadosCalculoCivil dados;
    // Daily table: the parcel dated 20/02/2020 takes the 17/02/2020 row (1.512345) and the
    // 10/09/2020 target takes the 09/09/2020 row (1.6), as checked below.
    dados.tabela = civiltest::tabela(QLatin1Char('D'), {{"01/01/2020", 1.5}, {"17/02/2020", 1.512345}, {"09/09/2020", 1.6}},
                                     "DIARIA");
    dados.moedas = civiltest::moedasDoBrasil();
    dados.parcelas = {
        civiltest::parcela({TipoParcela::Principal, "20/02/2020", 1000.0, true, "20/02/2020", true, false, "Diária"})};
    EntradaCalculoCivil e = civiltest::entrada("10/09/2020", "01/04/2020", "01/07/2020");
    e.modo = ModoCalculo::Relatorio;
    // With interest before correction, the interest base stays at the initial 1000.0, as checked
    // after the line comparison.
    e.jurosAntesCorrecao = true;
    e.jurosTributarios = true;
    e.unidadeTaxa = UnidadeTaxa::Mes;
    e.parametros.TaxaJuros1 = 1;
    e.parametros.TaxaJuros2 = 0.5;
    e.parametros.TaxaJuros3 = 1234.5;
    const ResultadoCalculoCivil res = CivilEngine(e, dados).Executa();
    ASSERT_TRUE(res.concluido());
    TextosRelatorioCivil textos;
    textos.unidadeTaxa = QStringLiteral("ao mês");
    textos.cidade = QStringLiteral("Recife");
    const FonteRelatorioCivil f{e, dados, res, textos};
    const RastroParcela& r = res.rastro.at(0);
    EXPECT_DOUBLE_EQ(r.indiceInicial, 1.512345);
    EXPECT_DOUBLE_EQ(r.indiceFinal, 1.6);

    const QStringList d = LinhasParcelasDemonstrativo(f);
    // Three rates need a continuation line for the third one, indented with 11 blanks.
    const QStringList esperado = {
        esp(10) + QStringLiteral("Juros calculados antes da correção ser aplicada "),
        QString(),
        esp(10) + QStringLiteral("Diária"),
        esp(10) + QStringLiteral("Juros Legais calculados a partir de 20/02/2020"),
        esp(10) + QStringLiteral("de 1,00 % antes de 01/04/2020 e 0,50 % depois de 01/04/2020 até 01/07/2020"),
        QStringLiteral("           e 1.234,50 % depois de 01/07/2020 até a data final do cálculo"),
        esp(10) + QStringLiteral("incidência de juros: ao mês"),
        esp(10) + QStringLiteral("Tipo de Juros: Simples"),
        QString(),
        QStringLiteral("20/02/2020  Valor Inicial        ") + pad(QStringLiteral("1.000,00"), 18) + " "
            + pad(QStringLiteral("1.000,00"), 18) + QStringLiteral(" R$"),
        QStringLiteral("10/09/2020  Correção coeficiente "),
        pad(v(r.valorCorrigido), 18) + QStringLiteral(" R$"),
        QStringLiteral("Coeficiente Inicial: 1,512345 / Coeficiente Final: 1,60"),
        QStringLiteral("Resumo: Correção: R$ ") + v(r.valorCorrecao) + QStringLiteral(" / Juros: R$ ") + v(r.valorJuros),
        u(101),
    };
    EXPECT_EQ(d, esperado);
    // The interest is counted on the value before the correction.
    EXPECT_DOUBLE_EQ(r.baseJuros, 1000.0);

    // The summary's lines under the case block with the third rate.
    EXPECT_EQ(LinhaTaxasResumo(f),
              QStringLiteral("Juros Legais de 1,00 % antes de 01/04/2020 ate 0,50 % depois de 01/04/2020 ate 01/07/2020"));
    // In the summary, the third rate moves to the date line, ahead of the interest unit and the
    // "updated until" text.
    EXPECT_EQ(LinhaDataResumo(f), QStringLiteral("1.234,50 % depois de 01/07/2020 incidência de juros: ao mês"
                                                 "  Cálculo atualizado até 10/09/2020"));
    const QStringList s = LinhasParcelasResumo(f);
    ASSERT_GE(s.size(), 11);
    // Positions 5 and 6 are fixed: the interest type line comes right before the
    // interest-before-correction note.
    EXPECT_EQ(s[5], esp(10) + QStringLiteral("Tipo de Juros: Simples"));
    EXPECT_EQ(s[6], esp(10) + QStringLiteral("Juros calculados antes da correção ser aplicada "));
    EXPECT_TRUE(LinhasResumoGeral(f).contains(u(49) + esp(6) + QStringLiteral("Recife, 10 de setembro de 2020")));
}

// ---- Real texts: long names and histories keep every amount in its column and on the page ----------------------

namespace {

// A word box in PDF points as pdftotext -bbox reports it: left, top, right and bottom.
struct Palavra {
    QString texto;
    double xMin, yMin, xMax, yMax;
};

// The words of the first page with their boxes in points (pdftotext -bbox).
QList<Palavra> palavras(const QString& pdf)
{
    const QString html = testsupport::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                                        QStringLiteral("1"), QStringLiteral("-l"),
                                                                        QStringLiteral("1"), pdf, QStringLiteral("-")});
    QList<Palavra> out;
    // Captures the four coordinates and the word text. The text is HTML-escaped in this output,
    // which is why the name parts are escaped before comparison.
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()});
    }
    return out;
}

} // namespace

TEST_F(RelatorioCivilTest, TextosReaisFicamNaPaginaENasColunas)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2020", "01/12/2020", 1.0));
    const QString nome = QStringLiteral("COMPANHIA BRASILEIRA DE DISTRIBUIÇÃO S.A");
    // Forty characters is the name length the case block must still show whole.
    ASSERT_EQ(nome.size(), 40);
    insereProcesso(QStringLiteral("0001/2020"), nome);
    const QString longo = QStringLiteral("Aluguel do imóvel comercial da Rua das Palmeiras, 1234, sala 56, mês de março");
    ASSERT_GT(longo.size(), 57);
    Parcela a;
    a.data = d("15/03/2020");
    a.valor = 1000;
    a.juros = true;
    a.dataJuros = d("15/03/2020");
    a.historico = longo;
    insereParcela(QStringLiteral("0001/2020"), a);
    Parcela b;
    b.data = d("15/04/2020");
    b.valor = 2500.5;
    b.juros = true;
    // An interest date after the target date must not yield a negative day count in the summary.
    b.dataJuros = d("15/08/2020");   // after the target date
    b.historico = QStringLiteral("Curta");
    insereParcela(QStringLiteral("0001/2020"), b);

    const PedidoRelatorioCivil p = pedido(QStringLiteral("0001/2020"), 190, "10/06/2020");
    QStringList resumo;
    const QString pdfResumo = gera(TipoRelatorioCivil::Resumo, p, nullptr, &resumo);
    ASSERT_FALSE(pdfResumo.isEmpty());

    // The fixed-width text: every "Inicial" amount ends in the same column, no line is wider than the page's 112
    // places, and no interest line counts negative days.
    QList<int> fins;
    for (const QString& l : resumo) {
        EXPECT_LE(l.size(), 112) << l.toStdString();
        EXPECT_FALSE(l.contains(QRegularExpression(QStringLiteral("-\\d+ dias")))) << l.toStdString();
        // Collects the column where each initial amount's "  R$" begins. Both must be equal even
        // though one history is far longer than the other.
        if (l.contains(QStringLiteral("1.000,00  R$")) || l.contains(QStringLiteral("2.500,50  R$")))
            fins << int(l.indexOf(QStringLiteral("  R$")));
    }
    ASSERT_EQ(fins.size(), 2) << resumo.join('\n').toStdString();
    EXPECT_EQ(fins[0], fins[1]);
    EXPECT_TRUE(resumo.contains(esp(10) + QStringLiteral("Inicial ........... (") + longo));

    // On the page: the whole party name is there and no word passes the right margin (A4, 10 mm margins).
    const double margemDireita = 595.28 - 28.35 + 0.5;
    for (const QString& pdf : {pdfResumo, gera(TipoRelatorioCivil::Detalhado, p)}) {
        SCOPED_TRACE(pdf.toStdString());
        const QList<Palavra> ps = palavras(pdf);
        ASSERT_FALSE(ps.isEmpty());
        QStringList textos;
        for (const Palavra& w : ps) {
            textos << w.texto;
            EXPECT_LE(w.xMax, margemDireita) << w.texto.toStdString();
        }
        for (const QString& parte : nome.split(QLatin1Char(' ')))
            EXPECT_TRUE(textos.contains(parte.toHtmlEscaped())) << parte.toStdString();
    }

    // The statement's column titles stand over their columns: "Acumulado" ends where the running amounts end.
    const QList<Palavra> ps = palavras(gera(TipoRelatorioCivil::Detalhado, p));
    double fimTitulo = -1;
    QList<double> fimValores;
    for (const Palavra& w : ps) {
        if (w.texto == QStringLiteral("Acumulado"))
            fimTitulo = w.xMax;
        if (w.texto == QStringLiteral("1.005,48") || w.texto == QStringLiteral("1.015,53"))
            fimValores << w.xMax;
    }
    ASSERT_GT(fimTitulo, 0);
    ASSERT_FALSE(fimValores.isEmpty());
    // The column title's right edge must be within 1 pt of the running amounts' right edge.
    EXPECT_NEAR(fimTitulo, fimValores.last(), 1.0);
}

// ---- The statement's printed text, kept as a file --------------------------------------------------------------

// The whole statement of a small case as pdftotext reads it (fixed pitch, every page), compared with the text kept
// in tests/civil/esperados: a change of the PDF writer or of the page layout must not change what the reader gets.
// The printing moment is the only line that depends on the clock and is left out. QUINTARA_GRAVA_ESPERADO=1 writes
// the file anew.
TEST_F(RelatorioCivilTest, DemonstrativoLidoIgualAoGuardado)
{
    insereTabela(190, QStringLiteral("TABELA P"), QLatin1Char('P'), meses("01/01/2017", "01/12/2020", 0.45));
    insereProcesso(QStringLiteral("0042/2020"), QStringLiteral("Conceição Araújo Ltda."));
    insereExpurgo(QStringLiteral("0042/2020"), d("01/05/2018"), 1.5);
    const char* datas[] = {"15/03/2017", "10/11/2017", "28/02/2018", "05/08/2019"};
    for (int i = 0; i < 4; ++i) {
        Parcela a;
        // The third entry is costs. Every entry except the second has interest, and the amounts
        // are 1250.50, 2501.00, 3751.50 and 5002.00.
        a.tipo = i == 2 ? 2 : 1;
        a.data = d(datas[i]);
        a.valor = 1250.5 * (i + 1);
        a.juros = i != 1;
        a.dataJuros = a.data;
        a.historico = QStringLiteral("Aluguel em atraso nº %1 – ação de despejo").arg(i + 1);
        insereParcela(QStringLiteral("0042/2020"), a);
    }
    const QString pdf = gera(TipoRelatorioCivil::Detalhado, pedido(QStringLiteral("0042/2020"), 190, "20/07/2020"));
    ASSERT_FALSE(pdf.isEmpty());
    // Lines holding a date and time are dropped, so the printing moment does not make the
    // comparison depend on the clock.
    static const QRegularExpression momento(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    QStringList lidas;
    for (const QString& l : textoFixo(pdf))
        if (!l.contains(momento))
            lidas << l;
    const QString guardado = testsupport::sourceDir() + QStringLiteral("/tests/civil/esperados/demonstrativo.txt");
    // With QUINTARA_GRAVA_ESPERADO set, the file is rewritten before it is read, so that run
    // compares the reading with itself.
    if (qEnvironmentVariableIsSet("QUINTARA_GRAVA_ESPERADO")) {
        QFile f(guardado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lidas.join(QLatin1Char('\n')).toUtf8());
    }
    QFile f(guardado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << guardado.toStdString();
    const QStringList esperadas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // More than 100 lines guards against an empty or truncated stored file.
    EXPECT_GT(esperadas.size(), 100);
    EXPECT_EQ(lidas, esperadas);
}
