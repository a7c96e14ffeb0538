// The workbook writer: cells of every kind read back by openpyxl, the file only appearing when complete, and
// QuaZip still working in the same program after a workbook was written.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "office/PlanilhaXlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <JlCompress.h>

using namespace quintara;

namespace {
// Prints the sheet title, then one line per row with cells joined by '|'. An empty cell prints as
// nothing and a date as dd/mm/yyyy. A bold cell gets '!' appended. A non-empty numeric cell gets
// '#' plus its number format.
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
    // {true, {}} marks the cell bold with no number format, which shows as the '!' suffix.
    p.texto(0, 0, "Histórico", {true, {}});
    p.texto(0, 1, "Valor", {true, {}});
    p.texto(1, 0, "Aluguel de março");
    p.numero(1, 1, 1234.5678);
    // 29 February 2024 checks a leap day.
    p.data(1, 2, QDate(2024, 2, 29));
    // An invalid QDate writes nothing, so row 2 ends with an empty third cell.
    p.data(2, 2, QDate());
    p.numero(2, 1, -0.01, {false, "0.00"});
    p.larguraColuna(0, 30);
    EXPECT_FALSE(QFile::exists(arquivo));   // nothing until the workbook is complete
    QString erro;
    ASSERT_TRUE(p.fecha(&erro)) << erro.toStdString();
    // Only the final file is left in the folder, with no temporary beside it.
    EXPECT_EQ(QDir(QFileInfo(arquivo).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"saída.xlsx"});
    int rc = -1;
    const QStringList linhas = leComPython(arquivo, &rc).trimmed().split('\n');
    ASSERT_EQ(rc, 0) << linhas.join('\n').toStdString();
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], "Parcelas");
    EXPECT_EQ(linhas[1], QString::fromUtf8("Histórico!|Valor!|"));
    // With no style given, the number carries the format "#,##0.00". After the '#' marker that
    // reads "##,##0.00". The date cell has no marker because openpyxl does not type it as 'n'.
    EXPECT_EQ(linhas[2], QString::fromUtf8("Aluguel de março|1234.5678##,##0.00|29/02/2024"));
    EXPECT_EQ(linhas[3], "|-0.01#0.00|");
    // fecha succeeds only once. A second call returns false.
    EXPECT_FALSE(p.fecha(&erro));   // once only
}

TEST(PlanilhaXlsx, AFailedWriteKeepsTheOldFile)
{
    const QString pasta = testsupport::newFolder("xlsx");
    // A folder where the file should go: the workbook cannot replace it.
    const QString alvo = pasta + "/calculo.xlsx";
    // A directory sits at the target path. fecha must fail, leave the directory in place and leave
    // nothing else in the folder.
    ASSERT_TRUE(QDir().mkpath(alvo));
    PlanilhaXlsx p(alvo);
    p.texto(0, 0, "x");
    QString erro;
    EXPECT_FALSE(p.fecha(&erro));
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(QFileInfo(alvo).isDir());
    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"calculo.xlsx"});

    // A folder that does not exist.
    PlanilhaXlsx q(pasta + "/nao/existe.xlsx");
    q.texto(0, 0, "x");
    // A missing parent folder also fails, with a message that mentions the workbook.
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
    // QuaZip lists the written workbook as an ordinary zip. It then compresses it into a new
    // archive, so QuaZip still works after PlanilhaXlsx has run.
    const QStringList entradas = JlCompress::getFileList(arquivo);
    EXPECT_TRUE(entradas.contains("xl/workbook.xml")) << entradas.join(',').toStdString();
    const QString zip = pasta + "/b.zip";
    ASSERT_TRUE(JlCompress::compressFile(zip, arquivo));
    EXPECT_EQ(JlCompress::getFileList(zip), QStringList{"a.xlsx"});
}

// A program killed when the new content of a file it replaces is whole and about to take the name (workbook, filled
// document, journal): the folder holds the old file, untouched, and nothing else; not killed, the new file replaces
// it. Files of the user whose names look like a temporary file ("<name>.tmp", "<name>.parcial", "<name>.Ab12Cd") are
// never touched.
TEST(SubstituicaoArquivo, AProgramKilledBeforeTheRenameLeavesTheOldFileAndNoTemporary)
{
    struct Caso {
        const char* tipo;
        const char* nome;
    };
    for (const Caso& c : {Caso{"planilha", "calculo.xlsx"}, Caso{"documento", "recibo.odt"},
                          Caso{"diario", ".troca-dados"}}) {
        const QString pasta = testsupport::newFolder("substitui");
        const QString alvo = pasta + "/" + c.nome;
        // User files named like temporaries, which the helper must leave alone and unchanged.
        const QStringList doUsuario = {alvo + ".tmp", alvo + ".parcial", alvo + ".Ab12Cd"};
        auto grava = [](const QString& f, const QByteArray& b) {
            QFile a(f);
            ASSERT_TRUE(a.open(QIODevice::WriteOnly));
            a.write(b);
        };
        auto le = [](const QString& f) {
            QFile a(f);
            return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
        };
        grava(alvo, "arquivo antigo do usuário");
        for (const QString& f : doUsuario)
            grava(f, "arquivo do usuário");
        // A snapshot of all names, hidden included, for comparing after each run.
        const QStringList antes = QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);

        QProcess morto;
        // With --morre the helper crashes just before the rename, so a CrashExit is expected.
        morto.start(QStringLiteral(QUINTARA_SUBSTITUI_ARQUIVO), {c.tipo, alvo, "--morre"});
        ASSERT_TRUE(morto.waitForFinished(60000)) << c.tipo;
        EXPECT_EQ(morto.exitStatus(), QProcess::CrashExit) << c.tipo << morto.readAllStandardOutput().toStdString();
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), antes) << c.tipo;
        EXPECT_EQ(le(alvo), "arquivo antigo do usuário") << c.tipo;

        QProcess vivo;
        vivo.start(QStringLiteral(QUINTARA_SUBSTITUI_ARQUIVO), {c.tipo, alvo});
        ASSERT_TRUE(vivo.waitForFinished(60000)) << c.tipo;
        EXPECT_EQ(vivo.exitCode(), 0) << c.tipo << vivo.readAllStandardOutput().toStdString();
        // After the clean run the set of names is the same. The new content took the target's name
        // and no temporary is left.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), antes) << c.tipo;
        for (const QString& f : doUsuario)
            EXPECT_EQ(le(f), "arquivo do usuário") << f.toStdString();
        const QByteArray novo = le(alvo);
        EXPECT_NE(novo, "arquivo antigo do usuário") << c.tipo;
        if (QByteArray(c.tipo) == "planilha") {
            int rc = -1;
            // The helper's workbook has a sheet titled Sheet1 whose only cell reads "nova".
            EXPECT_EQ(leComPython(alvo, &rc).trimmed(), "Sheet1\nnova");
            EXPECT_EQ(rc, 0);
        } else if (QByteArray(c.tipo) == "documento") {
            EXPECT_EQ(testsupport::run("unzip", {"-p", alvo, "mimetype"}), "application/vnd.oasis.opendocument.text");
        } else {
            EXPECT_TRUE(novo.contains("\"novo\"")) << novo.toStdString();
        }
    }
}
