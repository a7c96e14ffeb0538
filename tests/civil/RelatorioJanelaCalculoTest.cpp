// The civil reports opened from the calculation window's buttons: the report recomputes the case from the request
// the window's last run kept and prints the totals the window shows.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

#include "ConfereSomas.h"
#include "RelatorioCivilSupport.h"
#include "Janelas.h"
#include "TestSupport.h"
#include "app/Modules.h"
#include "calculo/JanelaResultados.h"
#include "civil/MemoriaCivil.h"
#include "civil/JanelasProcesso.h"
#include "civil/TFormAtualiza.h"
#include "core/Formato.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Settings.h"
#include "frame/TFormMenu.h"
#include "report/ModoImpressao.h"
#include "report/SaidaRelatorio.h"
#include "ui/AppState.h"
#include "ui/Dialogs.h"

using namespace quintara;
using namespace testsupport;

namespace {

constexpr auto dt = &testsupport::dataBR;
QString valor(double v) { return FormatFloat(QStringLiteral("###,###,###,##0.00"), v); }

// An entry of the case "0001/2024": its kind (1 principal, 2 costs, 3 deduction), date, amount and history, with
// interest from its own date when asked.
void lanca(int tipo, const char* data, double quantia, const QString& historico, bool juros = false)
{
    relciviltest::Parcela p;
    p.tipo = tipo;
    p.data = dt(data);
    p.valor = quantia;
    p.juros = juros;
    if (juros)
        p.dataJuros = p.data;
    p.historico = historico;
    relciviltest::insereParcela(QStringLiteral("0001/2024"), p);
}

// The PDF panel as the user goes through it: "&Exportar PDF", the kind of report, "OK", and the file chosen in the
// save dialog (answered by the scripted dialogs).
void exportaPdf(TFormAtualiza* w, ScriptedDialogs& dialogs, const char* radio, const QString& arquivo)
{
    dialogs.fileNames.enqueue(arquivo);
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    filho<QRadioButton>(w, radio)->setChecked(true);
    filho<QPushButton>(w, "BitBtnOkPdf")->click();
}

class RelatorioJanelaCalculo : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::freshDatabase();
        AppState::instance().reset();
        MemoriaModulo<MemoriaCivil>::guarda({});
        registerModules();
        relciviltest::insereProcesso(QStringLiteral("0001/2024"), QStringLiteral("Maria"));
        lanca(1, "15/03/2021", 2500.5, QStringLiteral("Aluguel de março"), true);
        lanca(2, "10/05/2022", 300, QStringLiteral("Custas iniciais"));
        Settings::setUltimo(Settings::Processo, QStringLiteral("0001/2024"));
    }
    void TearDown() override
    {
        if (TFormAtualiza* w = testsupport::janelaAberta<TFormAtualiza>()) {
            filho<QPushButton>(w, "BitBtnSair")->click();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        menu.reset();
        AppState::instance().reset();
        // The register's buttons plugged in by registerModules stay plugged in otherwise.
        removeJanelasProcesso();
    }
    TFormAtualiza* abre()
    {
        menu = std::make_unique<TFormMenu>(pastaComSkin());
        menu->show();
        menu->formActivate();
        menu->executaItem(QStringLiteral("Cálculos"));
        TFormAtualiza* w = testsupport::janelaAberta<TFormAtualiza>();
        if (w)
            w->FormActivate();
        return w;
    }
    std::unique_ptr<TFormMenu> menu;
};

} // namespace

TEST_F(RelatorioJanelaCalculo, BotoesAbremOsRelatoriosComOsTotaisDaJanela)
{
    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    AppState::instance().dadosUsuario.nome = QStringLiteral("Ana Ramos");   // as the main window read it
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), QStringLiteral("15/10/2024"));
    digita(filho<QLineEdit>(w, "EditJuros"), QStringLiteral("1,00"));
    digita(filho<QLineEdit>(w, "EditJuros2"), QStringLiteral("1,00"));
    digita(filho<QLineEdit>(w, "EditMulta"), QStringLiteral("10,00"));
    filho<QComboBox>(w, "cbxtaxajuros")->setCurrentIndex(0);
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    const double total = w->Execucao()->resultados.TotalGeral;
    ASSERT_GT(total, 0);
    EXPECT_TRUE(filho<QLabel>(w, "LabelTotalGeral")->text().contains(valor(total)));

    // "&Resumo": the preview of the summary.
    QStringList vistos;
    {
        VisualizadorGuard g([&](const Relatorio& r) { vistos << r.nome; });
        filho<QPushButton>(w, "BitBtnResumo")->click();
        filho<QPushButton>(w, "BitBtnDetalhado")->click();
    }
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Resumo"), QStringLiteral("Detalhado")}));

    // The PDF panel with "Detalhado": the file, its author and the window's grand total.
    const QString arquivo = QDir(testsupport::newFolder(QStringLiteral("pdfjanela"))).filePath(QStringLiteral("d.pdf"));
    exportaPdf(w, *dialogs, "RadioDetalhadoPdf", arquivo);
    ASSERT_TRUE(QFile::exists(arquivo));
    const auto inf = relciviltest::info(arquivo);
    EXPECT_EQ(inf.value(QStringLiteral("Author")), QStringLiteral("Ana Ramos"));
    EXPECT_EQ(inf.value(QStringLiteral("Subject")), QStringLiteral("Cálculo Elaborado por Ana Ramos"));
    const QString tudo = relciviltest::textoFixo(arquivo).join(QLatin1Char('\n'));
    EXPECT_TRUE(tudo.contains(QStringLiteral("TOTAL GERAL .............: R$") + relciviltest::pad(valor(total), 17)))
        << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Aluguel de março")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Processo..:0001/2024")));
}

TEST_F(RelatorioJanelaCalculo, DataFinalInvalidaNaoGeraRelatorio)
{
    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), QStringLiteral("15/10/2024"));
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    // The box changed after the run: the run no longer stands, nothing is printed.
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), QStringLiteral("31/02/2024"));
    int vistos = 0;
    VisualizadorGuard g([&](const Relatorio&) { ++vistos; });
    filho<QPushButton>(w, "BitBtnResumo")->click();
    EXPECT_EQ(vistos, 0);
    EXPECT_EQ(dialogs->messages(),
              QStringList{QStringLiteral("Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para calcular novamente.")});
}

TEST_F(RelatorioJanelaCalculo, RelatorioImprimeAExecucaoENaoEdicoesPosteriores)
{
    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), QStringLiteral("15/10/2024"));
    digita(filho<QLineEdit>(w, "EditJuros"), QStringLiteral("1,00"));
    digita(filho<QLineEdit>(w, "EditJuros2"), QStringLiteral("1,00"));
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    const double total = w->Execucao()->resultados.TotalGeral;
    ASSERT_GT(total, 0);

    // Each input edited after the run (the target date, the fine, the table choice) makes every report button ask
    // for a new run, and prints nothing.
    const QString alterado = QStringLiteral("Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para calcular novamente.");
    struct Edicao {
        const char* caixa;
        const char* novo;
        const char* antigo;
    };
    for (const Edicao& e : {Edicao{"MaskEditUltima", "15/05/2010", "15/10/2024"}, Edicao{"EditMulta", "2,00", ""}}) {
        SCOPED_TRACE(e.caixa);
        QLineEdit* caixa = filho<QLineEdit>(w, e.caixa);
        const QString antes = caixa->text();
        digitaSemSair(caixa, QString::fromLatin1(e.novo));
        int vistos = 0;
        {
            VisualizadorGuard g([&](const Relatorio&) { ++vistos; });
            for (const char* botao : {"BitBtnResumo", "BitBtnDetalhado", "BitBtnExportarPdf"}) {
                dialogs->clear();
                filho<QPushButton>(w, botao)->click();
                EXPECT_EQ(dialogs->messages(), QStringList{alterado}) << botao;
            }
        }
        EXPECT_EQ(vistos, 0);
        EXPECT_TRUE(filho<QFrame>(w, "Panel7")->isHidden());
        EXPECT_FALSE(ModoImpressao::exportaPdf());
        digitaSemSair(caixa, antes);
    }

    // Rows added to the case after the run are no part of it: with the inputs as they were, the PDF states the run.
    lanca(1, "01/01/2022", 99999, QStringLiteral("Lançada depois do cálculo"));
    dialogs->clear();
    const QString arquivo = QDir(testsupport::newFolder(QStringLiteral("pdfexec"))).filePath(QStringLiteral("r.pdf"));
    exportaPdf(w, *dialogs, "RadioResumoPdf", arquivo);
    ASSERT_TRUE(QFile::exists(arquivo)) << dialogs->messages().join(" | ").toStdString();
    const QString tudo = relciviltest::textoFixo(arquivo).join(QLatin1Char('\n'));
    EXPECT_TRUE(tudo.contains(QStringLiteral("TOTAL GERAL .............: R$") + relciviltest::pad(valor(total), 17)))
        << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("15/10/2024"))) << tudo.toStdString();
    EXPECT_FALSE(tudo.contains(QStringLiteral("Lançada depois")));
    // The export's print mode does not outlive it: the results grid's "Imprimir" previews.
    EXPECT_FALSE(ModoImpressao::exportaPdf());
    ASSERT_NE(w->FormParccalc(), nullptr);
    int previstas = 0;
    {
        VisualizadorGuard g([&](const Relatorio&) { ++previstas; });
        filho<QPushButton>(w->FormParccalc(), "BitBtnImprimir")->click();
    }
    EXPECT_EQ(previstas, 1);
}

TEST_F(RelatorioJanelaCalculo, RelatorioImprimeOPedidoGuardadoNaExecucao)
{
    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), QStringLiteral("15/10/2024"));
    digita(filho<QLineEdit>(w, "RzDateTimeEditJuros1"), QStringLiteral("01/06/2021"));
    digita(filho<QLineEdit>(w, "EditOutros1"), QStringLiteral("Perícia contábil"));
    digita(filho<QLineEdit>(w, "EditOutros1v"), QStringLiteral("150"));
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    ASSERT_NE(w->Execucao(), nullptr);
    const double total = w->Execucao()->resultados.TotalGeral;
    // The run's request holds the texts the reports print as typed.
    EXPECT_EQ(w->Execucao()->pedido.textos.dataJuros1, QStringLiteral("01/06/2021"));
    EXPECT_EQ(w->Execucao()->pedido.textos.rotuloOutros1, QStringLiteral("Perícia contábil"));
    EXPECT_EQ(w->Execucao()->pedido.identificacao, QStringLiteral("0001/2024"));

    // The boxes are locked after a run, so the user cannot change them.
    QLineEdit* d1 = filho<QLineEdit>(w, "RzDateTimeEditJuros1");
    QLineEdit* outros1 = filho<QLineEdit>(w, "EditOutros1");
    EXPECT_FALSE(d1->isEnabled());
    EXPECT_FALSE(outros1->isEnabled());
    // A later change can then only come from code: the export asks for a new run, writes nothing, and the run's
    // request does not follow the boxes.
    d1->setText(QStringLiteral("01/01/2023"));
    outros1->setText(QStringLiteral("Outra descrição"));
    const QString pasta = testsupport::newFolder(QStringLiteral("pdfpedido"));
    dialogs->clear();
    dialogs->fileNames.enqueue(QDir(pasta).filePath(QStringLiteral("alterado.pdf")));
    filho<QPushButton>(w, "BitBtnExportarPdf")->click();
    EXPECT_EQ(dialogs->messages(),
              QStringList{QStringLiteral("Os dados foram alterados depois do cálculo. Pressione \"Calcular\" para calcular novamente.")});
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(w->Execucao()->pedido.textos.dataJuros1, QStringLiteral("01/06/2021"));
    EXPECT_EQ(w->Execucao()->pedido.textos.rotuloOutros1, QStringLiteral("Perícia contábil"));

    // Put back as they were: the PDF read back states the run's date, label and total.
    d1->setText(QStringLiteral("01/06/2021"));
    outros1->setText(QStringLiteral("Perícia contábil"));
    dialogs->clear();
    dialogs->fileNames.clear();
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("execucao.pdf"));
    exportaPdf(w, *dialogs, "RadioResumoPdf", arquivo);
    ASSERT_TRUE(QFile::exists(arquivo)) << dialogs->messages().join(" | ").toStdString();
    const QString tudo = testsupport::pdfText(arquivo);
    EXPECT_TRUE(tudo.contains(QStringLiteral("01/06/2021"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Perícia contábil"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(valor(total))) << tudo.toStdString();
    EXPECT_FALSE(tudo.contains(QStringLiteral("01/01/2023"))) << tudo.toStdString();
    EXPECT_FALSE(tudo.contains(QStringLiteral("Outra descrição"))) << tudo.toStdString();
}

TEST_F(RelatorioJanelaCalculo, CasoEPreferenciasEditadosDepoisDoCalculoNaoChegamAoRelatorio)
{
    // The case block, the titles and the city are those the run read: edited afterwards (in the register or the
    // preferences), they do not reach its pages.
    relciviltest::preferencias(QStringLiteral("Campinas"), QStringLiteral("Escritório Modelo"),
                               QStringLiteral("Cálculos Judiciais"));
    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), QStringLiteral("15/10/2024"));
    filho<QPushButton>(w, "BitBtnProcessar")->click();
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();

    QSqlQuery q(Database::connection());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE PROCESSO SET Requerente = 'Outro Nome'")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE PREFER SET Cidade = 'Outra Cidade', Titulo2 = 'Outro Escritório'")));
    const QString arquivo = QDir(testsupport::newFolder(QStringLiteral("pdfcaso"))).filePath(QStringLiteral("c.pdf"));
    exportaPdf(w, *dialogs, "RadioResumoPdf", arquivo);
    ASSERT_TRUE(QFile::exists(arquivo)) << dialogs->messages().join(" | ").toStdString();
    const QString tudo = testsupport::pdfText(arquivo);
    EXPECT_TRUE(tudo.contains(QStringLiteral("Maria"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Escritório Modelo"))) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("Campinas, "))) << tudo.toStdString();
    EXPECT_FALSE(tudo.contains(QStringLiteral("Outr"))) << tudo.toStdString();
}

// The summary as an accountant checks it: each section's initial values, corrections and interest sum to the lines of
// the general summary, the summary adds up by its marks to each sub-total and to the grand total, and the grand total
// is the one the window shows.
TEST_F(RelatorioJanelaCalculo, ResumoSomaComoOContadorConfere)
{
    lanca(1, "10/07/2019", 1234.56, QStringLiteral("Cota de 2019"), true);
    lanca(2, "03/02/2023", 87.35, QStringLiteral("Diligência"));
    lanca(3, "10/01/2022", 200.33, QStringLiteral("Pagamento parcial"), true);

    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), QStringLiteral("15/10/2024"));
    digita(filho<QLineEdit>(w, "EditJuros"), QStringLiteral("1,00"));
    digita(filho<QLineEdit>(w, "EditJuros2"), QStringLiteral("1,00"));
    digita(filho<QLineEdit>(w, "EditMulta"), QStringLiteral("10,00"));
    digita(filho<QLineEdit>(w, "EditHonorarios"), QStringLiteral("10,00"));
    digita(filho<QLineEdit>(w, "EditHonorariosSentenca"), QStringLiteral("5,00"));
    digita(filho<QLineEdit>(w, "EditOutros1"), QStringLiteral("Perícia"));
    digita(filho<QLineEdit>(w, "EditOutros1v"), QStringLiteral("150,25"));
    digita(filho<QLineEdit>(w, "EditOutros2"), QStringLiteral("Abatimento"));
    digita(filho<QLineEdit>(w, "EditOutros2v"), QStringLiteral("-50,10"));
    QTest::mouseClick(filho<QPushButton>(w, "BitBtnProcessar"), Qt::LeftButton);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    const QString arquivo = QDir(testsupport::newFolder(QStringLiteral("pdfsoma"))).filePath(QStringLiteral("r.pdf"));
    exportaPdf(w, *dialogs, "RadioResumoPdf", arquivo);
    ASSERT_TRUE(QFile::exists(arquivo)) << dialogs->messages().join(" | ").toStdString();
    const QStringList linhas = relciviltest::textoFixo(arquivo);
    const QString tudo = linhas.join(QLatin1Char('\n'));

    // The entry blocks, section by section: the last amount of each line is the line's amount.
    enum Secao { Nenhuma, Principal, Custas, Deducoes };
    Secao secao = Nenhuma;
    qint64 inicial[4] = {}, correcao[4] = {}, juros[4] = {};
    int blocos = 0;
    for (const QString& l : linhas) {
        const QString t = l.trimmed();
        if (t.startsWith(QStringLiteral("P R I N C I P A L")))
            secao = Principal;
        else if (t.startsWith(QStringLiteral("C U S T A S")))
            secao = Custas;
        else if (t.startsWith(QStringLiteral("D E D U Ç Õ E S")))
            secao = Deducoes;
        else if (t.startsWith(QStringLiteral("R E S U M O")))
            break;
        const QList<qint64> v = valoresBR(l);
        if (v.isEmpty())
            continue;
        if (t.startsWith(QStringLiteral("Inicial ..."))) {
            inicial[secao] += v.last();
            ++blocos;
        } else if (t.startsWith(QStringLiteral("Correção Monetária."))) {
            correcao[secao] += v.last();
        } else if (t.startsWith(QStringLiteral("Juros "))) {
            juros[secao] += v.last();
        }
    }
    EXPECT_EQ(blocos, 5) << tudo.toStdString();
    const QMap<QString, qint64> geral = resumoPorRotulo(tudo, ValorDaLinha::Ultimo);
    EXPECT_EQ(geral.value(QStringLiteral("Principal")), inicial[Principal]) << tudo.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Correção do Principal")), correcao[Principal]) << tudo.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Juros do Principal")), juros[Principal]) << tudo.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Custas")), inicial[Custas]) << tudo.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Correção das Custas")), correcao[Custas]) << tudo.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Deduções")), inicial[Deducoes]) << tudo.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Correção das Deduções")), correcao[Deducoes]) << tudo.toStdString();
    EXPECT_EQ(geral.value(QStringLiteral("Juros das Deduções")), juros[Deducoes]) << tudo.toStdString();
    EXPECT_GT(juros[Principal], 0);
    EXPECT_GT(correcao[Principal], 0);

    // The general summary adds up by its marks: Sub-Total 1, Sub-Total 2 and the grand total.
    int iguais = 0;
    const QString corpoResumo = trechoDoResumo(tudo);
    EXPECT_EQ(confereMarcas(corpoResumo, &iguais), QStringList()) << corpoResumo.toStdString();
    EXPECT_EQ(iguais, 3);
    EXPECT_EQ(geral.value(QStringLiteral("Perícia")), 15025);
    EXPECT_EQ(geral.value(QStringLiteral("Abatimento")), 5010);
    // The figure the window shows is the one printed.
    const qint64 total = geral.value(QStringLiteral("TOTAL GERAL"));
    EXPECT_EQ(total, std::llround(w->Execucao()->resultados.TotalGeral * 100)) << tudo.toStdString();
    EXPECT_TRUE(filho<QLabel>(w, "LabelTotalGeral")->text().contains(valor(total / 100.0)));
}

// An entry of an old currency: its block prints the converted value the summary's "Principal" adds, in the currency
// it reached, beside its initial value in its own.
TEST_F(RelatorioJanelaCalculo, ResumoDeParcelaEmMoedaAntigaMostraOValorConvertidoQueSoma)
{
    lanca(1, "10/03/1993", 3500000.00, QStringLiteral("Cota de 1993"), true);
    ScriptedDialogsGuard dialogs;
    TFormAtualiza* w = abre();
    ASSERT_NE(w, nullptr);
    digitaSemSair(filho<QLineEdit>(w, "MaskEditUltima"), QStringLiteral("15/10/2024"));
    QTest::mouseClick(filho<QPushButton>(w, "BitBtnProcessar"), Qt::LeftButton);
    ASSERT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join(" | ").toStdString();
    const QString arquivo = QDir(testsupport::newFolder(QStringLiteral("pdfantiga"))).filePath(QStringLiteral("r.pdf"));
    exportaPdf(w, *dialogs, "RadioResumoPdf", arquivo);
    ASSERT_TRUE(QFile::exists(arquivo)) << dialogs->messages().join(" | ").toStdString();
    const QStringList linhas = relciviltest::textoFixo(arquivo);
    const QString tudo = linhas.join(QLatin1Char('\n'));
    qint64 principal = 0, correcao = 0, juros = 0;
    bool emPrincipal = false;
    QString ultimaInicial;
    for (const QString& l : linhas) {
        const QString t = l.trimmed();
        if (t.startsWith(QStringLiteral("P R I N C I P A L")))
            emPrincipal = true;
        else if (t.startsWith(QStringLiteral("C U S T A S")) || t.startsWith(QStringLiteral("R E S U M O")))
            emPrincipal = false;
        const QList<qint64> v = valoresBR(l);
        if (!emPrincipal || v.isEmpty())
            continue;
        if (t.startsWith(QStringLiteral("Inicial ..."))) {
            principal += v.last();
            ultimaInicial = t;
        } else if (t.startsWith(QStringLiteral("Valor Convertido"))) {
            // The converted value stands in the sum for the initial value just above it.
            EXPECT_TRUE(ultimaInicial.endsWith(QStringLiteral("Cr$"))) << ultimaInicial.toStdString();
            EXPECT_TRUE(t.endsWith(QStringLiteral("R$"))) << t.toStdString();
            principal += v.last() - valoresBR(ultimaInicial).last();
        } else if (t.startsWith(QStringLiteral("Correção Monetária."))) {
            correcao += v.last();
        } else if (t.startsWith(QStringLiteral("Juros "))) {
            juros += v.last();
        }
    }
    const auto linhaDe = [&](const QString& rotulo) {
        for (const QString& l : linhas)
            if (l.trimmed().startsWith(rotulo))
                return valoresBR(l).value(0, -1);
        return qint64(-1);
    };
    EXPECT_TRUE(tudo.contains(QStringLiteral("Valor Convertido"))) << tudo.toStdString();
    EXPECT_EQ(linhaDe(QStringLiteral("Principal ....")), principal) << tudo.toStdString();
    EXPECT_EQ(linhaDe(QStringLiteral("Correção do Principal")), correcao) << tudo.toStdString();
    EXPECT_EQ(linhaDe(QStringLiteral("Juros do Principal")), juros) << tudo.toStdString();
    EXPECT_EQ(confereMarcas(trechoDoResumo(tudo)), QStringList()) << tudo.toStdString();
}
