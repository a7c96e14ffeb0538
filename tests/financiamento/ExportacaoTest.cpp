// Financing schedules sent to a civil case and to workbooks; the leasing rows stored; the statements as PDF.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "civil/CivilEngine.h"
#include "core/Formato.h"
#include "core/Money.h"
#include "db/Database.h"
#include "report/SaidaRelatorio.h"
#include "financiamento/CronogramaFinanciamento.h"
#include "financiamento/ExportacaoFinanciamento.h"
#include "financiamento/RelatoriosFinanciamento.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <csignal>
#include <sys/resource.h>

using namespace quintara;
using namespace testsupport;


namespace {

// Builds the schedule most of these tests share: 1.000,00 financed by Price over 12 months at 1 %,
// starting 10/01/2020. It yields 13 rows, and row 0 holds only the opening balance. Each later row
// pays 88,85, which is 88,8488 rounded. Row 1 splits that into 10,00 of interest and 78,85 of
// amortization, leaving 921,15.
QVector<LinhaFin> priceExemplo()
{
    ParametrosFin p;
    p.sistema = SistemaFin::Price;
    p.ValorFinanciado = 1000;
    p.DataInicial = QDate(2020, 1, 10);
    p.NumeroPeriodos = 12;
    p.TaxaJuros1 = 1;
    return CalculaPrice(p).linhas;
}

// One PARCELA row as read back. valor4 keeps the stored integer, which holds the amount in
// ten-thousandths, so 88,85 arrives as 888500.
struct Entrada {
    QString tipo;
    QDate data;
    qint64 valor4;
    QString juros, correcao, historico;
    QDate dataJuros;
};

// Reads every PARCELA row filed under one case identifier, ordered by Numero, so index k matches
// schedule row k. Dates are parsed as ISO text, so an empty or malformed stored date comes back as
// an invalid QDate.
QList<Entrada> entradas(const QString& id)
{
    QList<Entrada> out;
    QSqlQuery q(Database::connection());
    q.prepare("SELECT Tipo, DataInicial, Valor, Juros, Correcao, Historico, DataJuros FROM PARCELA "
              "WHERE Identificacao = ? ORDER BY Numero");
    q.addBindValue(id);
    EXPECT_TRUE(q.exec());
    while (q.next())
        out.append({q.value(0).toString(), QDate::fromString(q.value(1).toString(), Qt::ISODate),
                    q.value(2).toLongLong(), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                    QDate::fromString(q.value(6).toString(), Qt::ISODate)});
    return out;
}

// Prints the active sheet of a workbook through openpyxl, one line per row with the cells joined
// by '|'. Any cell whose type is not string gets a trailing '#'. An expected line without any '#'
// therefore also proves that every cell, the month numbers included, was written as text.
QString leXlsx(const QString& arquivo, int* rc)
{
    return testsupport::run("/usr/bin/python3",
                            {"-c",
                             "import sys,openpyxl\n"
                             "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                             "for row in ws.iter_rows():\n"
                             "  print('|'.join('' if c.value is None else str(c.value)+('' if c.data_type=='s' else '#') "
                             "for c in row))\n",
                             arquivo},
                            rc);
}

} // namespace

TEST(ExportaCivil, TodasAsLinhasComoPrestacaoEDeducao)
{
    testsupport::freshDatabase();
    QVector<LinhaFin> linhas = priceExemplo();
    // Rows 7 to 12 become unpaid, so rows 0 to 6 are the paid rows that the default options send
    // as deductions.
    for (int k = 7; k <= 12; ++k)
        linhas[k].PagoSN = QStringLiteral("Não");
    OpcoesExportaCivil op;
    op.nome = QStringLiteral("FIN 1");
    // An empty string means success; any other text is the message the window would show.
    ASSERT_EQ(ExportaParaCivil(linhas, op), QString());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = ?", {"FIN 1"}), 1);
    const QList<Entrada> e = entradas("FIN 1");
    ASSERT_EQ(e.size(), 13);   // row 0 included
    for (int k = 0; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(e[k].tipo, k <= 6 ? "3" : "1");   // paid rows become deductions
        EXPECT_EQ(e[k].data, linhas[k].data);
        EXPECT_EQ(e[k].dataJuros, linhas[k].data);
        // Row 0 has no instalment, so its entry is 0. Every other row stores 88,85 scaled by
        // 10000.
        EXPECT_EQ(e[k].valor4, k == 0 ? 0 : 888500);   // 88,8488 to the cent
        EXPECT_EQ(e[k].juros, "S");
        EXPECT_EQ(e[k].correcao, "S");
        EXPECT_EQ(e[k].historico, QStringLiteral(" Parcela de Nro ") + QString::number(k));
    }
}

TEST(ExportaCivil, EscolhasDeLinhasCampoETipo)
{
    testsupport::freshDatabase();
    QVector<LinhaFin> linhas = priceExemplo();
    linhas[3].PagoSN = QStringLiteral("Não");

    OpcoesExportaCivil soNaoPagas;
    soNaoPagas.nome = QStringLiteral("A");
    soNaoPagas.pagas = false;
    soNaoPagas.valorPrestacao = false;   // the balance
    ASSERT_EQ(ExportaParaCivil(linhas, soNaoPagas), QString());
    auto a = entradas("A");
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].tipo, "1");   // the deduction box counts only with paid rows
    // The balance of row 3 is rounded to cents before scaling, so the stored value is whole cents
    // expressed in ten-thousandths.
    EXPECT_EQ(a[0].valor4, qint64(std::llround(Arredonda(linhas[3].SaldoDevedor) * 10000)));

    OpcoesExportaCivil semDeducao;
    semDeducao.nome = QStringLiteral("B");
    semDeducao.comoDeducao = false;
    ASSERT_EQ(ExportaParaCivil(linhas, semDeducao), QString());
    for (const Entrada& x : entradas("B"))
        EXPECT_EQ(x.tipo, "1");

    OpcoesExportaCivil nenhuma;
    nenhuma.nome = QStringLiteral("C");
    // With both row choices off, no row qualifies. The case itself is still created, with no
    // entries under it.
    nenhuma.pagas = nenhuma.naoPagas = false;
    ASSERT_EQ(ExportaParaCivil(linhas, nenhuma), QString());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = 'C'"), 1);
    EXPECT_TRUE(entradas("C").isEmpty());
}

TEST(ExportaCivil, NomeVazioExistenteEApostrofo)
{
    testsupport::freshDatabase();
    const QVector<LinhaFin> linhas = priceExemplo();
    OpcoesExportaCivil op;
    EXPECT_EQ(ExportaParaCivil(linhas, op), QStringLiteral("Informe o nome do processo!!!"));

    // The name goes through bound values. The apostrophe and the SQL-looking tail are stored
    // verbatim, and all 13 rows land under that exact name.
    op.nome = QStringLiteral("D'Ávila; DROP TABLE PARCELA");
    ASSERT_EQ(ExportaParaCivil(linhas, op), QString());
    EXPECT_EQ(entradas(op.nome).size(), 13);
    const int antes = contaSql("SELECT COUNT(*) FROM PARCELA");
    // A second export under an existing name is refused, with the name quoted back. The row count
    // taken before shows that nothing was appended.
    EXPECT_EQ(ExportaParaCivil(linhas, op),
              QStringLiteral("o Processo D'Ávila; DROP TABLE PARCELA já existe no cadastro de processo, escolha outro nome!!! "));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA"), antes);

    // A 31-character name is refused with some message, and no case row is created for it.
    op.nome = QString(31, QLatin1Char('x'));
    EXPECT_FALSE(ExportaParaCivil(linhas, op).isEmpty());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = ?", {op.nome}), 0);
}

TEST(ExportaCivil, LinhaSemDataNadaEhGravado)
{
    testsupport::freshDatabase();
    QVector<LinhaFin> linhas = priceExemplo();
    // An invalid date on row 5 must stop the whole export before anything is written: no case, no
    // rows, and no row with an empty date anywhere in PARCELA.
    linhas[5].data = QDate();
    OpcoesExportaCivil op;
    op.nome = QStringLiteral("SEM DATA");
    EXPECT_EQ(ExportaParaCivil(linhas, op), QStringLiteral("A parcela de Nro 5 não tem data: nada foi exportado !!"));
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PROCESSO WHERE Identificacao = 'SEM DATA'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE Identificacao = 'SEM DATA'"), 0);
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELA WHERE DataInicial IS NULL OR DataInicial = ''"), 0);
    // A row left out by the choices does not count.
    linhas[5].PagoSN = QStringLiteral("Não");
    // Unpaid rows are now switched off and row 5 is unpaid. The dateless row is therefore skipped,
    // and the other 12 rows are exported.
    op.naoPagas = false;
    ASSERT_EQ(ExportaParaCivil(linhas, op), QString());
    EXPECT_EQ(entradas("SEM DATA").size(), 12);

    // The engine refuses a contract without its date.
    ParametrosFin p;
    p.sistema = SistemaFin::Price;
    p.ValorFinanciado = 1000;
    p.NumeroPeriodos = 12;
    p.TaxaJuros1 = 1;
    // DataInicial is left unset, so the calculation returns the shared dateless message and no
    // rows.
    const ResultadoFin r = CalculaFinanciamento(p);
    EXPECT_EQ(r.erro, MensagemSemDataFinanciamento());
    EXPECT_TRUE(r.linhas.isEmpty());
}

TEST(ExportaCivil, OCalculoCivilCorrigeAsParcelasExportadas)
{
    testsupport::freshDatabase();
    QVector<LinhaFin> linhas = priceExemplo();
    for (int k = 7; k <= 12; ++k)
        linhas[k].PagoSN = QStringLiteral("Não");
    OpcoesExportaCivil op;
    op.nome = QStringLiteral("CIVIL");
    ASSERT_EQ(ExportaParaCivil(linhas, op), QString());

    DadosCalculoCivil dados;
    // principal and deducoes add up the exported amounts by entry type, so they can be compared
    // with the engine's totals.
    double principal = 0, deducoes = 0;
    for (const Entrada& x : entradas("CIVIL")) {
        ParcelaCivil p;
        p.tipo = TipoParcelaDe(x.tipo.toInt());
        p.dataInicial = x.data;
        // valor4 is in ten-thousandths, so dividing by 10000 turns 888500 back into 88,85.
        p.valor = double(x.valor4) / 10000.0;
        p.juros = x.juros == "S";
        p.dataJuros = x.dataJuros;
        p.correcao = x.correcao == "S";
        p.historico = x.historico;
        dados.parcelas.push_back(p);
        (p.tipo == TipoParcela::Deducoes ? deducoes : principal) += p.valor;
    }
    // A monthly-percentage table of 0 %: the corrected values are the values themselves.
    dados.tabela.codigo = 50;
    dados.tabela.nome = "ZERO";
    dados.tabela.tipo = TipoTabela::Percentual;
    // The table runs monthly from January 2019 to December 2022. That covers every instalment date
    // of 2020 and the final date of January 2022.
    for (QDate m(2019, 1, 1); m <= QDate(2022, 12, 1); m = m.addMonths(1))
        dados.tabela.linhas.push_back({m, 0.0});
    EntradaCalculoCivil e;
    e.dataFinal = QDate(2022, 1, 1);
    e.dataJuros1 = QDate(2003, 1, 11);
    e.dataJuros2 = QDate(2030, 1, 1);
    CivilEngine motor(e, dados);
    // concluido must hold before the totals are read. The engine returns one result per exported
    // entry, 13 in all.
    const ResultadoCalculoCivil r = motor.Executa();
    ASSERT_TRUE(r.concluido());
    EXPECT_EQ(r.parcelas.size(), 13u);
    EXPECT_NEAR(r.totais.TotalPrincipal, principal, 0.001);
    EXPECT_NEAR(r.totais.TotalDeducoes, deducoes, 0.001);
    // Rows 7 to 12 are principal and rows 1 to 6 are deductions, each group 6 × 88,85 = 533,10.
    // Row 0 adds 0 to the deductions.
    EXPECT_NEAR(principal, 6 * 88.85, 0.001);
    EXPECT_NEAR(deducoes, 6 * 88.85, 0.001);
}

TEST(ExportaExcel, FinanciamentoLidoPeloOpenpyxl)
{
    QVector<LinhaFin> linhas = priceExemplo();
    // Row 2 is unpaid, so its sheet line ends in "Não" while the others read "Sim".
    linhas[2].PagoSN = QStringLiteral("Não");
    const QString arquivo = testsupport::newFolder("fx") + "/CalculoFinanciamento.xlsx";
    QString erro;
    ASSERT_TRUE(ExportaFinanciamentoExcel(arquivo, linhas, &erro)) << erro.toStdString();
    int rc = -1;
    // trimmed drops the final newline, so the split gives exactly one entry per sheet row.
    const QStringList l = leXlsx(arquivo, &rc).trimmed().split('\n');
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(l.size(), 13);
    // Cells are Brazilian-formatted text: dd/MM/yyyy dates, '.' for thousands and ',' for
    // decimals. On row 2 the interest is 9,21 on the balance of 921,15, and the amortization is
    // 88,85 − 9,21 = 79,64.
    EXPECT_EQ(l[0], "0|10/01/2020|1.000,00|0,00|0,00|0,00|Sim");
    EXPECT_EQ(l[1], "1|10/02/2020|921,15|88,85|78,85|10,00|Sim");
    EXPECT_EQ(l[2], QString::fromUtf8("2|10/03/2020|") + QString::fromUtf8("841,51|88,85|79,64|9,21|Não"));
}

TEST(ExportaExcel, FalhaDeGravacaoNaoApagaNada)
{
    // A workbook already there, to protect.
    const QString pasta = testsupport::newFolder("fxfalha");
    const QString arquivo = pasta + "/CalculoFinanciamento.xlsx";
    // This content is not a workbook. It is only used for a byte-for-byte comparison after the
    // failed export.
    const QByteArray antigo("planilha anterior");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antigo);
    }
    // True only while the file still holds exactly the old bytes.
    auto intacto = [&] {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) && f.readAll() == antigo;
    };
    // A user's file whose name looks like a temporary one is not the program's to touch.
    ASSERT_TRUE(QDir(pasta).mkpath("CalculoFinanciamento.xlsx.tmp/do-usuario"));
    // The new workbook cannot be written (the process may write no file past 1 KB, as a disk that refuses it): the
    // old file stays, and nothing else is left.
    QString erro;
    {
        // The current limits are saved so they can be restored right after the export. Restoring
        // happens before any assertion can end the test early with the limit still lowered.
        struct rlimit antes {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
        // Exceeding RLIMIT_FSIZE sends SIGXFSZ, whose default action ends the process. Ignoring
        // the signal makes the oversized write fail with an error instead, and the export has to
        // report that error.
        auto* sinal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit pouco = antes;
        pouco.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &pouco), 0);
        const bool ok = ExportaFinanciamentoExcel(arquivo, priceExemplo(), &erro);
        ::setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, sinal);
        EXPECT_FALSE(ok);
    }
    EXPECT_TRUE(erro.startsWith("Não foi possível gravar a planilha")) << erro.toStdString();
    EXPECT_TRUE(intacto());
    // The listing, hidden entries included, holds only the old workbook and the user's folder. No
    // temporary file from the export is left behind, and the folder with the temporary-looking
    // name was not removed.
    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"CalculoFinanciamento.xlsx", "CalculoFinanciamento.xlsx.tmp"}));
    EXPECT_TRUE(QFileInfo::exists(pasta + "/CalculoFinanciamento.xlsx.tmp/do-usuario"));
    // An empty leasing schedule is refused before anything is written.
    erro.clear();
    EXPECT_FALSE(ExportaLeasingExcel(arquivo, {}, &erro));
    EXPECT_EQ(erro, MensagemSemParcelasLeasing());
    EXPECT_TRUE(intacto());
    // A folder that does not exist.
    EXPECT_FALSE(ExportaFinanciamentoExcel("/nao/existe/pasta/x.xlsx", priceExemplo(), &erro));
    EXPECT_FALSE(erro.isEmpty());
    // ComExtensao appends the extension only when it is absent. The check ignores case, so ".XLSX"
    // is kept as typed.
    EXPECT_EQ(ComExtensao("a/b", ".xlsx"), "a/b.xlsx");
    EXPECT_EQ(ComExtensao("a/b.XLSX", ".xlsx"), "a/b.XLSX");
}

namespace {
// The leasing contract in plain units: an asset of 10.000,00, 1.000,00 of VRG paid at sight, 12
// instalments, and 2 % for both rates.
ContratoLeasing contratoLeasing()
{
    ContratoLeasing c;
    c.DataContrato = QDate(2015, 1, 15);
    c.ValordoBem = 10000;
    c.ValorVRGVista = 1000;
    c.QtdParcelas = 12;
    c.JurosApropriar = 2;
    c.JurosParcela = 2;
    return c;
}

// Stores the same contract as the engine input, with money and rates scaled by 10000: 100000000 is
// 10.000,00, 10000000 is 1.000,00 and 20000 is 2 %. GravaParcelasLeasing needs this contract row
// to exist.
void gravaContratoLeasing(const QString& id)
{
    QSqlQuery q(Database::connection());
    q.prepare("INSERT INTO PROCESSOLEASING (Identificacao, Contrato, DataContrato, ValordoBem, ValorVRGVista, "
              "QtdParcelas, JurosApropriar, JurosParcela) VALUES (?, '123', '2015-01-15', 100000000, 10000000, 12, "
              "20000, 20000)");
    q.addBindValue(id);
    ASSERT_TRUE(q.exec());
}
} // namespace

TEST(Leasing, GravaLeEExporta)
{
    testsupport::freshDatabase();
    gravaContratoLeasing("L1");
    const ResultadoLeasing r = GeraParcelasLeasing(contratoLeasing());
    ASSERT_EQ(GravaParcelasLeasing("L1", r), QString());
    // Twice: the second generation replaces the rows.
    ASSERT_EQ(GravaParcelasLeasing("L1", r), QString());
    // There are 25 rows: the ENTRADA row, then a month-end interest row and a payment row for each
    // of the 12 instalments. The repeated save did not double them.
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELALEASING WHERE Identificacao = 'L1'"), 25);
    // 7500000 is 750,00, which is the 9.000,00 financed (asset less VRG at sight) split over 12
    // instalments. The 90000000 on the next line is that 9.000,00.
    EXPECT_EQ(contaSql("SELECT VRGMensal FROM PROCESSOLEASING WHERE Identificacao = 'L1'"), 7500000);
    EXPECT_EQ(contaSql("SELECT ValorFinanciado FROM PROCESSOLEASING WHERE Identificacao = 'L1'"), 90000000);
    const QVector<LinhaLeasing> lidas = LeParcelasLeasing("L1");
    ASSERT_EQ(lidas.size(), 25);
    for (int i = 0; i < lidas.size(); ++i) {
        // Read back from storage, the dates, balances and history texts match the generated rows
        // one for one.
        EXPECT_EQ(lidas[i].DataInicial, r.linhas[i].DataInicial);
        EXPECT_DOUBLE_EQ(lidas[i].Saldo, r.linhas[i].Saldo);
        EXPECT_EQ(lidas[i].Historico, r.linhas[i].Historico);
    }
    // An unknown contract: nothing written.
    EXPECT_FALSE(GravaParcelasLeasing("NINGUEM", r).isEmpty());
    EXPECT_EQ(contaSql("SELECT COUNT(*) FROM PARCELALEASING WHERE Identificacao = 'NINGUEM'"), 0);

    const QString arquivo = testsupport::newFolder("lx") + "/leasing.xlsx";
    ASSERT_TRUE(ExportaLeasingExcel(arquivo, lidas));
    int rc = -1;
    const QStringList l = leXlsx(arquivo, &rc).trimmed().split('\n');
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(l.size(), 25);
    EXPECT_EQ(l[0], "ENTRADA|15/01/2015|1.000,00|0,00|9.000,00");
    // The month-end row carries only interest: 9.000,00 + 95,56 = 9.095,56.
    EXPECT_EQ(l[1], "|31/01/2015|0,00|95,56|9.095,56");
    // The first payment of 851,04 plus the 90,51 appropriated takes the balance from 9.095,56 to
    // 8.335,03.
    EXPECT_EQ(l[2], "1 Pagamento|15/02/2015|851,04|90,51|8.335,03");
}

TEST(Demonstrativo, TextoDoExemploPrice)
{
    DadosDemonstrativoFin d;
    d.linhas = priceExemplo();
    d.ValorBem = 1500;
    d.ValorEntrada = 500;
    d.ValorFinanciado = 1000;
    d.TipoSistema = "PRICE";
    d.TaxaJuros1 = 1;
    d.textoPeriodos = "12";
    d.textoTaxa = "1,00";
    d.textoMeses = "0";
    d.textoCarencia = QStringLiteral("Sem Carência");
    d.Cidade = "Curitiba";
    d.hoje = QDate(2026, 3, 5);
    // Rows 0 to 12 of the result are the schedule, and the summary starts at index 13.
    const TextoDemonstrativoFin t = TextoDemonstrativoFinanciamento(d);
    ASSERT_TRUE(t.erro.isEmpty());
    EXPECT_EQ(t.linhas[0], "  0           1.000,00               0,00               0,00              0,00");
    EXPECT_EQ(t.linhas[1], "  1             921,15              88,85              78,85             10,00");
    EXPECT_EQ(t.linhas[12].left(3), " 12");
    const QStringList resumo = t.linhas.mid(13);
    EXPECT_EQ(resumo[0], "    ");
    EXPECT_EQ(resumo[1], QString(20, ' ') + "      I N F O R M A C O E S  D O  C A L C U L O");
    EXPECT_EQ(resumo[3], "Valor do Bem ...................: R$          1.500,00 ");
    EXPECT_EQ(resumo[5], "Valor Financiado ...............: R$          1.000,00   Curitiba, ");
    EXPECT_EQ(resumo[6], QStringLiteral("Juros ..........................:         1,00% ao mes    05 de março de 2026"));
    EXPECT_EQ(resumo[7], "Sistema de Calculo .............:                PRICE ");
    // No inflation: no PMT-index lines.
    EXPECT_EQ(resumo[8], QStringLiteral("Periodo de Carência ............: 0"));
    EXPECT_EQ(resumo[9], QStringLiteral("Tipo Cálculo de Carência .......: Sem Carência"));
    // A count: no currency symbol, no decimals, its last digit under the amounts' last digit.
    EXPECT_EQ(resumo[10], "Parcelas/Periodos ..............:                   12 ");
    EXPECT_EQ(resumo[10].size(), resumo[3].size());
    // Twelve instalments of 88,85: the totals are the sums of the printed cents.
    EXPECT_DOUBLE_EQ(t.TotalPrestacao, 1066.2);
    EXPECT_DOUBLE_EQ(t.TotalAmortizacao, 1000);
    EXPECT_DOUBLE_EQ(t.TotalJuros, 66.2);
    EXPECT_EQ(resumo[11], "Total Juros ....................: R$             66,20 ");
    EXPECT_EQ(resumo[12], QStringLiteral("Total Amortização ..............: R$          1.000,00 "));
    EXPECT_EQ(resumo[13], QStringLiteral("Total Prestação ................: R$          1.066,20 "));
    EXPECT_EQ(resumo.last(), "_________________________________________________        ____________________________________");

    // With inflation "0" none either; with "1,5" left over, the lines appear with the earlier factor.
    d.textoInflacao = "0";
    EXPECT_FALSE(TextoDemonstrativoFinanciamento(d).linhas.join('\n').contains(QStringLiteral("Índice da Prestação")));
    d.textoInflacao = "1,5";
    d.IndicePrestacao = 0.105263158;
    const QStringList com = TextoDemonstrativoFinanciamento(d).linhas;
    // The index is printed with eight decimals, so 0,105263158 appears as 0,10526316.
    EXPECT_TRUE(com.contains(QStringLiteral("Índice da Prestação (PMT) ......:        0,10526316 ")));
    // 1000 × (1 + 12 × (0,01 + 0,015)) = 1300.
    EXPECT_TRUE(com.contains(QStringLiteral("Financiamento Atualizado .......: R$          1.300,00 ")));
    // A box that is not a number stops it.
    d.textoPeriodos = "x";
    // A periods box that is not a number fills erro instead of producing a statement.
    EXPECT_FALSE(TextoDemonstrativoFinanciamento(d).erro.isEmpty());
}

TEST(Demonstrativo, PdfLidoPeloPdftotext)
{
    DadosDemonstrativoFin d;
    ParametrosFin p;
    p.sistema = SistemaFin::Gauss;
    p.ValorFinanciado = 1000;
    p.DataInicial = QDate(2020, 1, 10);
    p.NumeroPeriodos = 10;
    p.TaxaJuros1 = 1;
    // A 1.000,00 GAUSS schedule over 10 periods at 1 %. Its instalment, 105,26, is 1.000,00 times
    // the printed index rounded to cents.
    const ResultadoFin r = CalculaGAUSS(p);
    d.linhas = r.linhas;
    d.ValorFinanciado = 1000;
    d.TipoSistema = "GAUSS";
    d.TaxaJuros1 = 1;
    // The GAUSS result carries the index, which the statement prints on its PMT line.
    d.IndicePrestacao = *r.IndicePrestacao;
    d.textoPeriodos = "10";
    d.textoTaxa = "1";
    d.textoInflacao = "0";
    d.textoMeses = "0";
    d.textoCarencia = QStringLiteral("Sem Carência");
    d.processo.Identificacao = "PROC FIN";
    d.processo.Requerente = QStringLiteral("João");
    d.Titulo2 = "Titulo dois";
    const TextoDemonstrativoFin t = TextoDemonstrativoFinanciamento(d);
    // The office name and the footer are passed in here, and both must appear in the PDF text.
    const Relatorio rel = RelatorioDemonstrativoFinanciamento(d, t.linhas, "Escritorio X", "Rodape fixo");
    const QString arquivo = testsupport::newFolder("pdf") + "/fin.pdf";
    QString erro;
    ASSERT_TRUE(SaidaRelatorio::gravaPdf(rel, arquivo, {}, &erro)) << erro.toStdString();
    const QString texto = testsupport::pdfText(arquivo);
    EXPECT_TRUE(texto.contains("Escritorio X"));
    EXPECT_TRUE(texto.contains("Processo..:PROC FIN"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Requerente...: João")));
    EXPECT_TRUE(texto.contains("105,26")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Índice da Prestação (PMT)")));
    EXPECT_TRUE(texto.contains("0,10526316"));
    EXPECT_TRUE(texto.contains("Rodape fixo"));
    // The column titles head the schedule; the count of periods carries no currency symbol.
    EXPECT_TRUE(texto.contains(QStringLiteral("Saldo Devedor"))) << texto.toStdString();
    for (const char* titulo : {"Mes", "Prestação", "Amortização", "Juros"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(titulo))) << titulo;
    const QStringList linhas = texto.split('\n');
    // The line holding "Saldo Devedor" must also hold "Prestação" and "Amortização", so the column
    // titles come out as one heading row.
    const auto titulos = std::find_if(linhas.begin(), linhas.end(),
                                      [](const QString& l) { return l.contains(QStringLiteral("Saldo Devedor")); });
    ASSERT_NE(titulos, linhas.end());
    EXPECT_TRUE(titulos->contains(QStringLiteral("Prestação")) && titulos->contains(QStringLiteral("Amortização")))
        << titulos->toStdString();
    const auto parcelas = std::find_if(linhas.begin(), linhas.end(),
                                       [](const QString& l) { return l.startsWith(QStringLiteral("Parcelas/Periodos")); });
    ASSERT_NE(parcelas, linhas.end());
    EXPECT_FALSE(parcelas->contains(QStringLiteral("R$"))) << parcelas->toStdString();
    // Either the trimmed line or the whitespace-collapsed line may end in ": 10", because the gap
    // printed before the count depends on layout.
    EXPECT_TRUE(parcelas->trimmed().endsWith(QStringLiteral(": 10")) || parcelas->simplified().endsWith(": 10"))
        << parcelas->toStdString();
}

TEST(Leasing, RelatorioPdf)
{
    // The report takes the generated figures (financed value, monthly VRG, counter-instalment and
    // instalment) from the engine result.
    const ResultadoLeasing r = GeraParcelasLeasing(contratoLeasing());
    ContratoLeasingRelatorio c;
    c.Identificacao = "L1";
    c.Contrato = "123";
    c.DataContrato = QDate(2015, 1, 15);
    c.ValordoBem = 10000;
    c.ValorVRGVista = 1000;
    c.ValorFinanciado = r.ValorFinanciado;
    c.QtdParcelas = 12;
    c.JurosApropriar = 2;
    c.JurosParcela = 2;
    c.VRGMensal = r.VRGMensal;
    c.ContraPrestacaoMensal = r.ContraPrestacaoMensal;
    c.ValorParcelaMensal = r.ValorParcelaMensal;
    const Relatorio rel = RelatorioLeasing(c, r.linhas, "Mensal", "Empresa L", "Rodape L");
    const QString arquivo = testsupport::newFolder("pdfl") + "/leasing.pdf";
    ASSERT_TRUE(SaidaRelatorio::gravaPdf(rel, arquivo));
    const QString texto = testsupport::pdfText(arquivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("Revisão de Contrato Leasing")));
    EXPECT_TRUE(texto.contains("Periodicidade de pagamento: Mensal"));
    EXPECT_TRUE(texto.contains("Empresa L"));
    EXPECT_TRUE(texto.contains("Rodape L"));
    // The rate prints with six decimals. 101,04 is the monthly counter-instalment, 851,04 less the
    // 750,00 VRG.
    EXPECT_TRUE(texto.contains("2,000000"));
    EXPECT_TRUE(texto.contains("101,04"));
    EXPECT_TRUE(texto.contains("ENTRADA"));
    EXPECT_TRUE(texto.contains("8.335,03"));
    EXPECT_TRUE(texto.contains("12 Pagamento"));
    // Sum of the values: 1.000,00 + 12 × 851,04.
    EXPECT_TRUE(texto.contains("11.212,48")) << texto.toStdString();
}

// The period a schedule was generated with, read back from its rows: each period of the list, including a contract
// on the last day of February, whose month-end row falls on its own date.
TEST(Leasing, PeriodoDoCronogramaGerado)
{
    // Each period in the list is generated for a mid-month contract and an end-of-February
    // contract, then read back. The round trip shows that PeriodoDoCronograma recognises every
    // spacing the generator produces.
    for (const QString& periodo : PeriodosPagamento()) {
        for (const QDate& data : {QDate(2015, 1, 15), QDate(2015, 2, 28)}) {
            ContratoLeasing k = contratoLeasing();
            k.DataContrato = data;
            k.Dias = DiasDoPeriodo(periodo);
            const ResultadoLeasing r = GeraParcelasLeasing(k);
            ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
            EXPECT_EQ(PeriodoDoCronograma(r.linhas), periodo) << data.toString(Qt::ISODate).toStdString();
        }
    }
    // Rows that show no generation: no period.
    EXPECT_EQ(PeriodoDoCronograma({}), QString());
    QVector<LinhaLeasing> aMao = GeraParcelasLeasing(contratoLeasing()).linhas;
    // A history text that no generation writes makes the rows unrecognisable, so no period is
    // returned.
    aMao[2].Historico = "pago em atraso";
    EXPECT_EQ(PeriodoDoCronograma(aMao), QString());
    aMao = GeraParcelasLeasing(contratoLeasing()).linhas;
    aMao[2].DataInicial = QDate(2015, 3, 15);   // two months: no period of the list
    EXPECT_EQ(PeriodoDoCronograma(aMao), QString());
}
