// The workbook writer: cells of every kind read back by openpyxl, the file only appearing when complete, and
// QuaZip still working in the same program after a workbook was written.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "office/PlanilhaXlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <JlCompress.h>

using namespace quintara;

namespace {
QString leComPython(const QString& arquivo, int* rc)
{
    return testsupport::run(
        "/usr/bin/python3",
        {"-c",
         "import sys,openpyxl\n"
         "wb=openpyxl.load_workbook(sys.argv[1])\n"
         "ws=wb.active\n"
         "print(ws.title)\n"
         "for row in ws.iter_rows():\n"
         "  print('|'.join('' if c.value is None else (c.value.strftime('%d/%m/%Y') if hasattr(c.value,'strftime') "
         "else str(c.value)) + ('!' if c.font.b else '') + ('#'+c.number_format if c.data_type=='n' and "
         "c.value is not None else '') for c in row))\n",
         arquivo},
        rc);
}
} // namespace

TEST(PlanilhaXlsx, WritesTextNumbersDatesAndBlanks)
{
    const QString arquivo = testsupport::newFolder("xlsx") + "/saída.xlsx";
    PlanilhaXlsx p(arquivo);
    ASSERT_TRUE(p.adicionaFolha("Parcelas"));
    p.texto(0, 0, "Histórico", {true, {}});
    p.texto(0, 1, "Valor", {true, {}});
    p.texto(1, 0, "Aluguel de março");
    p.numero(1, 1, 1234.5678);
    p.data(1, 2, QDate(2024, 2, 29));
    p.data(2, 2, QDate());
    p.numero(2, 1, -0.01, {false, "0.00"});
    p.larguraColuna(0, 30);
    EXPECT_FALSE(QFile::exists(arquivo));   // nothing until the workbook is complete
    QString erro;
    ASSERT_TRUE(p.fecha(&erro)) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo + ".tmp"));
    int rc = -1;
    const QStringList linhas = leComPython(arquivo, &rc).trimmed().split('\n');
    ASSERT_EQ(rc, 0) << linhas.join('\n').toStdString();
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], "Parcelas");
    EXPECT_EQ(linhas[1], QString::fromUtf8("Histórico!|Valor!|"));
    EXPECT_EQ(linhas[2], QString::fromUtf8("Aluguel de março|1234.5678##,##0.00|29/02/2024"));
    EXPECT_EQ(linhas[3], "|-0.01#0.00|");
    EXPECT_FALSE(p.fecha(&erro));   // once only
}

TEST(PlanilhaXlsx, AFailedWriteKeepsTheOldFile)
{
    const QString pasta = testsupport::newFolder("xlsx");
    // A folder where the file should go: the workbook cannot replace it.
    const QString alvo = pasta + "/calculo.xlsx";
    ASSERT_TRUE(QDir().mkpath(alvo));
    PlanilhaXlsx p(alvo);
    p.texto(0, 0, "x");
    QString erro;
    EXPECT_FALSE(p.fecha(&erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(QFileInfo(alvo).isDir());
    EXPECT_FALSE(QFile::exists(alvo + ".tmp"));

    // A folder that does not exist.
    PlanilhaXlsx q(pasta + "/nao/existe.xlsx");
    q.texto(0, 0, "x");
    EXPECT_FALSE(q.fecha(&erro));
    EXPECT_TRUE(erro.contains("planilha"));
}

TEST(PlanilhaXlsx, QuaZipStillWorksBesideTheWriter)
{
    const QString pasta = testsupport::newFolder("xlsx");
    const QString arquivo = pasta + "/a.xlsx";
    PlanilhaXlsx p(arquivo);
    p.texto(0, 0, "x");
    ASSERT_TRUE(p.fecha());
    const QStringList entradas = JlCompress::getFileList(arquivo);
    EXPECT_TRUE(entradas.contains("xl/workbook.xml")) << entradas.join(',').toStdString();
    const QString zip = pasta + "/b.zip";
    ASSERT_TRUE(JlCompress::compressFile(zip, arquivo));
    EXPECT_EQ(JlCompress::getFileList(zip), QStringList{"a.xlsx"});
}
