/*
 * Checks the fixed pieces of the index download one at a time, with no server or database: the
 * table of 48 steps, the conversions from text to numbers and dates, the reader of XML data
 * packets, the rule on which server addresses are accepted, and where files sit under them.
 * Expected values are written out literally, so any change to a step's text, file, table or
 * destination shows up here.
 */
#include <gtest/gtest.h>

#include "DownloadSupport.h"
#include "indices/ClienteIndices.h"
#include "indices/DownloadIndices.h"

#include <QSet>
#include <cmath>

using namespace quintara;
using namespace quintara::DownloadIndices;

TEST(DownloadPassos, TableOfStepsAsPublished)
{
    // Steps are numbered 1 to 48 in order. That is why p[n - 1] is step n, both below and in
    // DownloadRunTest.
    ASSERT_EQ(NumeroPassos, 48);
    const Passo* p = passos();
    for (int i = 0; i < NumeroPassos; ++i)
        EXPECT_EQ(p[i].numero, i + 1);
    // Spot checks, trailing blanks included.
    struct Esperado {
        int numero;
        const char* progresso;
        const char* arquivo;
        int tabela;
        const char* erro;
    };
    // Texts are compared exactly as the step table holds them, with odd capitals and trailing
    // blanks kept. Step 18 has table 0 because its rows go to INDPOUP, not INDICE.
    const Esperado esperados[] = {
        {1, "Atualizando IGPM", "igpm.xml", 6, "Erro ao Acessar Indices do IGPM"},
        {2, "Atualizando BTR-TR", "BTN_TR.xml", 8, "Erro ao Acessar Indices do BTN-TR"},
        {5, "Atualizando IPC", "IPC_FIPE.xml", 11, "Erro ao Acessar Indices do IPC_FIPE.xml"},
        {11, "Atualizando FORUM DE MINAS ", "INPC_IBGE.xml", 4, "Erro ao Acessar Indices do FORUM DE MINAS "},
        {12, "Atualizando TJDF", "INPC_IBGE.xml", 90, "Erro ao Acessar Indices do TJDF"},
        {18, "Atualizando Poupanca Diaria", "POUP_DIARIA.xml", 0, "Erro ao Acessar da Poupança Diária"},
        {19, "Atualizando Poupança Mensal", "POUPANCA_MENSAL.xml", 15, "Erro ao Acessar Indices da Poupança Mensal"},
        {21, "Atualizando RJRN Modelo 2 ", "INPC_IBGE.xml", 98, "Erro ao Acessar Indices do TJRN MOdelo 2 "},
        {22, "Atualizando RJRN Modelo 1 ", "IPCAE_IBGE.xml", 97, "Erro ao Acessar Indices do TJRN MOdelo 1 "},
        {34, "Atualizando IPA - M", "IPA_M.xml", 103, "Erro ao Acessar Indices do IPA-M"},
        {36, "Atualizando TR MENSAL ", "TR_MENSAL.xml", 68, "Erro ao Acessar Indices do TR MENSAL"},
        {37, "Atualizando Tabela Pratica SP ", "TABELA_PRATICA_SP.xml", 7, "Erro ao Acessar Indices da Tabela Pratica SP"},
        {43, "Atualizando ICV (DIEESE) Reajuste Anual", "ICVDIEESE_ReajusteAnual.xml", 110,
         "Erro ao Acessar Indices do ICV (DIEESE) Reajuste Anual"},
        {47, "Atualizando FGTS JAM 3%", "FGTS_JAM_3.xml", 111, "Erro ao Acessar Indices do FGTS JAM 3%"},
        {48, "Atualizando INCC-M", "INCC_M.xml", 53, "Erro ao Acessar Indices do INCC-M"},
    };
    for (const Esperado& e : esperados) {
        const Passo& s = p[e.numero - 1];
        EXPECT_EQ(s.textoProgresso(), QString::fromUtf8(e.progresso)) << e.numero;
        EXPECT_EQ(s.nomeArquivo(), QString::fromUtf8(e.arquivo)) << e.numero;
        EXPECT_EQ(s.tabela, e.tabela) << e.numero;
        EXPECT_EQ(s.textoErro(), QString::fromUtf8(e.erro)) << e.numero;
    }
    // Destinations and the steps whose failed request reads as a connection failure.
    QSet<int> falhaConexao;
    for (int i = 0; i < NumeroPassos; ++i) {
        if (p[i].falhaConexao)
            falhaConexao.insert(p[i].numero);
        // The destination rule: step 12 goes to IndiceDupla (all decimals kept), step 18 to
        // Poupanca, steps 38 to 43 to ReajusteAnual, and every other step to Indice.
        const Destino esperado = p[i].numero == 12   ? Destino::IndiceDupla
                                 : p[i].numero == 18 ? Destino::Poupanca
                                 : (p[i].numero >= 38 && p[i].numero <= 43) ? Destino::ReajusteAnual
                                                                            : Destino::Indice;
        EXPECT_EQ(p[i].destino, esperado) << p[i].numero;
    }
    // Only steps 1, 17, 18 and 19 report a failed request as a connection failure. Other steps
    // show the server's own answer, as DownloadRunTest checks.
    EXPECT_EQ(falhaConexao, (QSet<int>{1, 17, 18, 19}));
    // Steps 38 to 43 write tables 105 to 110 in order, each tied to a base table. For example,
    // step 40 writes table 107 with base 11.
    const int bases[] = {9, 6, 11, 36, 24, 34};
    for (int n = 38; n <= 43; ++n) {
        EXPECT_EQ(p[n - 1].tabela, 105 + (n - 38));
        EXPECT_EQ(p[n - 1].tabelaBase, bases[n - 38]);
    }
    // INPC_IBGE.xml feeds 24 (twice), 4, 90, 5, 91, 93, 96 and 98.
    QList<int> inpc;
    for (int i = 0; i < NumeroPassos; ++i)
        if (p[i].nomeArquivo() == "INPC_IBGE.xml")
            inpc.append(p[i].tabela);
    // The list is collected in step order. Table 24 appears twice because two steps read this file
    // into it.
    EXPECT_EQ(inpc, (QList<int>{24, 4, 90, 5, 91, 93, 96, 24, 98}));
}

TEST(DownloadConversao, TiraCaracteresTurnsEveryPointIntoAComma)
{
    // Every '.' becomes ',' and nothing else changes. So "1.234.5" gives "1,234,5", while commas,
    // signs and spaces pass through as they are.
    EXPECT_EQ(TiraCaracteres("0.25"), "0,25");
    EXPECT_EQ(TiraCaracteres("1.234.5"), "1,234,5");
    EXPECT_EQ(TiraCaracteres("-3,5 x"), "-3,5 x");
    EXPECT_EQ(TiraCaracteres(""), "");
}

TEST(DownloadConversao, CurrencyValuesKeepFourDecimals)
{
    struct Caso {
        const char* texto;
        std::optional<double> esperado;
    };
    // Accepted forms: a comma decimal, an optional sign, surrounding blanks and an exponent,
    // rounded to four decimals. For example, "0,12345" gives 0.1235, "0,9999951" gives 1.0 and
    // "1,5E2" gives 150. A second comma, an inner blank, empty text, a lone comma and the 20-digit
    // value give nullopt.
    const Caso casos[] = {
        {"0,25", 0.25},
        {"0,12345", 0.1235},      // five decimals: rounded half away from zero
        {"0,12344", 0.1234},
        {"-0,00005", -0.0001},
        {"0,00004", 0.0},
        {"0,9999951", 1.0},
        {"12", 12.0},
        {",5", 0.5},
        {"3,", 3.0},
        {"+1,5", 1.5},
        {"  2,75 ", 2.75},
        {"1,5E2", 150.0},
        {"1234567,12345", 1234567.1235},
        {"1,234,5", std::nullopt},   // "1.234,5" after the "." rule
        {"abc", std::nullopt},
        {"", std::nullopt},
        {",", std::nullopt},
        {"1 5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // EXPECT_EQ compares the doubles exactly, so the rounding must produce the same double as the
    // literal, e.g. 1234567.1235.
    for (const Caso& c : casos) {
        const auto v = converteMoeda(QString::fromUtf8(c.texto));
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.texto;
        if (v)
            EXPECT_EQ(*v, *c.esperado) << c.texto;
    }
}

TEST(DownloadConversao, DoubleValuesKeepEveryDecimal)
{
    // The same syntax as converteMoeda but with no rounding, so "0,12345" keeps all five decimals.
    // A second comma is still refused.
    EXPECT_EQ(converteDupla("0,12345"), 0.12345);
    EXPECT_EQ(converteDupla("-1,000001"), -1.000001);
    EXPECT_EQ(converteDupla(",5"), 0.5);
    EXPECT_EQ(converteDupla("2,5e-3"), 0.0025);
    EXPECT_FALSE(converteDupla("1,2,3"));
    EXPECT_FALSE(converteDupla("x"));
}

TEST(DownloadConversao, DatesAreDayMonthYear)
{
    // Day and month may have one or two digits and the text may have surrounding blanks. The year
    // must have four digits and the date must exist, so 31/02 and month 13 fail, and ISO text is
    // refused.
    EXPECT_EQ(converteData("01/02/2020"), QDate(2020, 2, 1));
    EXPECT_EQ(converteData("1/2/2020"), QDate(2020, 2, 1));
    EXPECT_EQ(converteData(" 31/12/1999 "), QDate(1999, 12, 31));
    EXPECT_FALSE(converteData("31/02/2020"));
    EXPECT_FALSE(converteData("2020-02-01"));
    EXPECT_FALSE(converteData("01/02/20"));
    EXPECT_FALSE(converteData("01/13/2020"));
    EXPECT_FALSE(converteData(""));
}

TEST(DownloadPacote, ReadsRowsInFileOrder)
{
    // The row holding "x&y" and "<1>" must come back as that plain text after the round trip
    // through the packet. An empty valor stays an empty string rather than dropping the row.
    const QByteArray bytes = downloadtest::pacote(
        {{"01/01/2020", "0.25"}, {"01/02/2020", ""}, {"01/03/2020", "1.5"}, {"x&y", "<1>"}});
    QList<LinhaPacote> linhas;
    QString erro;
    ASSERT_TRUE(lePacote(bytes, &linhas, &erro)) << erro.toStdString();
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0].data, "01/01/2020");
    EXPECT_EQ(linhas[0].valor, "0.25");
    EXPECT_EQ(linhas[1].valor, "");
    EXPECT_EQ(linhas[2].valor, "1.5");
    EXPECT_EQ(linhas[3].data, "x&y");
    EXPECT_EQ(linhas[3].valor, "<1>");
}

TEST(DownloadPacote, RowWithoutAFieldReadsItAsEmptyAndFieldNamesIgnoreCase)
{
    // A handwritten packet whose field names differ in case between metadata and rows. Its first
    // row lacks the valor attribute, and its second row carries an extra RowState attribute that
    // must not disturb reading.
    const QByteArray bytes =
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"DATA\" fieldtype=\"string\" WIDTH=\"10\"/><FIELD attrname=\"Valor\" fieldtype=\"string\" "
        "WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW DATA=\"01/01/2020\"/>"
        "<ROW RowState=\"4\" data=\"01/02/2020\" VALOR=\"2\"/></ROWDATA></DATAPACKET>";
    QList<LinhaPacote> linhas;
    QString erro;
    ASSERT_TRUE(lePacote(bytes, &linhas, &erro)) << erro.toStdString();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].data, "01/01/2020");
    EXPECT_TRUE(linhas[0].valor.isEmpty());
    EXPECT_EQ(linhas[1].valor, "2");
}

TEST(DownloadPacote, WhatIsNotAPacketIsRefused)
{
    // Refused inputs: empty bytes, non-XML, an HTML page, a packet without a valor field, and a
    // packet cut off inside ROWDATA. Each must fail with a non-empty error.
    const QByteArray casos[] = {
        "",
        "isto não é XML",
        "<html><body>Not Found</body></html>",
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"data\"/></FIELDS></METADATA>"
        "<ROWDATA></ROWDATA></DATAPACKET>",   // no field valor
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"data\"/><FIELD attrname=\"valor\"/>"
        "</FIELDS></METADATA><ROWDATA><ROW data=\"01/01/2020\" valor=\"1\">",   // cut short
    };
    for (const QByteArray& c : casos) {
        QList<LinhaPacote> linhas;
        QString erro;
        EXPECT_FALSE(lePacote(c, &linhas, &erro)) << c.constData();
        EXPECT_FALSE(erro.isEmpty());
    }
}

TEST(DownloadEndereco, HttpsOrThisComputerOnly)
{
    struct Caso {
        const char* endereco;
        bool aceito;
    };
    const Caso casos[] = {
        {"https://www.ardentia.com.br", true},
        {"https://indices.exemplo.com.br/base/", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost:9000", true},
        {"http://[::1]:9000", true},
        {"http://www.ardentia.com.br", false},
        {"http://10.0.0.5", false},
        {"ftp://127.0.0.1", false},
        {"", false},
        {"www.ardentia.com.br", false},
        {"https://", false},
    };
    for (const Caso& c : casos) {
        QString erro;
        EXPECT_EQ(ClienteIndices::validaEndereco(c.endereco, nullptr, &erro), c.aceito) << c.endereco;
        EXPECT_EQ(erro.isEmpty(), c.aceito) << c.endereco;
    }
    // The refusal text must point to the https form and to QUINTARA.INI.
    QString erro;
    ClienteIndices::validaEndereco("http://www.ardentia.com.br", nullptr, &erro);
    EXPECT_TRUE(erro.contains("https://")) << erro.toStdString();
    EXPECT_TRUE(erro.contains("QUINTARA.INI")) << erro.toStdString();
}

TEST(DownloadEndereco, FilesLiveUnderQuintaratabelas)
{
    EXPECT_EQ(ClienteIndices("https://www.ardentia.com.br").urlArquivo("igpm.xml").toString(),
              "https://www.ardentia.com.br/quintaratabelas/igpm.xml");
    EXPECT_EQ(ClienteIndices("https://h.com.br/sub/").urlArquivo("CDI.xml").toString(),
              "https://h.com.br/sub/quintaratabelas/CDI.xml");
    EXPECT_EQ(ClienteIndices("http://127.0.0.1:8000").urlArquivo("TBF.xml").toString(),
              "http://127.0.0.1:8000/quintaratabelas/TBF.xml");
}
