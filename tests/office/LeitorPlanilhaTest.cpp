// The workbook readers: .xlsx written by openpyxl and .xls written by xlwt, read back cell by cell with their types,
// the used range, Excel's day numbers, and the messages for files that are not workbooks.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "office/LeitorPlanilha.h"
#include "office/PlanilhaXlsx.h"

#include <QFile>

#include <cmath>

using namespace quintara;
using Tipo = CelulaPlanilha::Tipo;

namespace {

// Rows as a Python literal; None leaves a cell empty, datetime.date(...) writes a date cell.
const char* kXlsx =
    "import sys, datetime, openpyxl\n"
    "wb = openpyxl.Workbook()\n"
    "if sys.argv[3] == '1904':\n"
    "    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904\n"
    "ws = wb.active\n"
    "ws.title = 'Índices'\n"
    "for i, r in enumerate(eval(sys.argv[2])):\n"
    "    for j, v in enumerate(r):\n"
    "        if v is None: continue\n"
    "        c = ws.cell(row=i + 1, column=j + 1, value=v)\n"
    "        if isinstance(v, datetime.date): c.number_format = 'dd/mm/yyyy'\n"
    "ws2 = wb.create_sheet('Segunda')\n"
    "ws2['C3'] = 'só aqui'\n"
    "wb.save(sys.argv[1])\n";

// Same fixture for xlwt: it takes the same rows literal and ignores the epoch argument. Dates need
// the explicit dd/mm/yyyy style to be written as date cells. The second sheet writes at zero-based
// (2, 2), the same C3 that kXlsx uses.
const char* kXls =
    "import sys, datetime, xlwt\n"
    "wb = xlwt.Workbook(encoding='utf-8')\n"
    "ws = wb.add_sheet('Índices')\n"
    "fd = xlwt.easyxf(num_format_str='dd/mm/yyyy')\n"
    "for i, r in enumerate(eval(sys.argv[2])):\n"
    "    for j, v in enumerate(r):\n"
    "        if v is None: continue\n"
    "        if isinstance(v, datetime.date): ws.write(i, j, v, fd)\n"
    "        else: ws.write(i, j, v)\n"
    "ws2 = wb.add_sheet('Segunda')\n"
    "ws2.write(2, 2, 'só aqui')\n"
    "wb.save(sys.argv[1])\n";

// Tells whether python3 can import xlwt from the exit code run stores in rc. rc starts at -1, so
// anything but a clean 0 counts as absent.
bool temXlwt()
{
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", "import xlwt"}, &rc);
    return rc == 0;
}

// Runs a fixture script with argv[1] as the output path in a fresh folder, argv[2] as the rows
// literal and argv[3] as the epoch. The checks are EXPECTs, not ASSERTs, so a failed fixture still
// returns its path and the test fails later at abre.
QString escreve(const char* script, const QString& nome, const QString& linhas, const QString& epoca = "1900")
{
    const QString arquivo = testsupport::newFolder("planilha") + "/" + nome;
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", QString::fromUtf8(script), arquivo, linhas, epoca}, &rc);
    EXPECT_EQ(rc, 0) << "fixture " << nome.toStdString();
    EXPECT_TRUE(QFile::exists(arquivo));
    return arquivo;
}

// Four rows. The True in row 2 is the only cell in column 3, so it sets the last column. The None
// values leave holes at (2,0) and (2,2). ' 1.234,56 ' is stored as text with spaces and comma
// decimals.
const QString kLinhas = QStringLiteral(
    "[['Ano', 'Janeiro', 'Fevereiro'],"
    " [2015, 0.53, -0.25],"
    " [None, 'ação', None, True],"
    " [datetime.date(2024, 1, 31), 1234.5678, ' 1.234,56 ']]");

// Checks the sheet built from kLinhas, and is shared by the .xlsx and .xls tests. The used range
// is 0..3 both ways: row 3 is the date row, and column 3 exists only because of the True.
void confereFolha(const FolhaPlanilha& f, bool comLogico)
{
    EXPECT_EQ(f.nome, "Índices");
    EXPECT_EQ(f.primeiraLinha(), 0);
    EXPECT_EQ(f.ultimaLinha(), 3);
    EXPECT_EQ(f.primeiraColuna(), 0);
    EXPECT_EQ(f.ultimaColuna(), 3);

    EXPECT_EQ(f.celula(0, 1).tipo, Tipo::Texto);
    EXPECT_EQ(f.celula(0, 1).texto, "Janeiro");
    EXPECT_EQ(f.celula(1, 0).tipo, Tipo::Numero);
    // A whole number shows as "2015", not "2015.0".
    EXPECT_EQ(f.celula(1, 0).texto, "2015");
    EXPECT_EQ(f.celula(1, 1).numero, 0.53);
    EXPECT_EQ(f.celula(1, 2).numero, -0.25);
    EXPECT_TRUE(f.celula(2, 0).vazia());
    EXPECT_EQ(f.celula(2, 0).tipo, Tipo::Vazia);
    EXPECT_EQ(f.celula(2, 1).texto, "ação");
    if (comLogico) {
        EXPECT_EQ(f.celula(2, 3).tipo, Tipo::Logico);
        EXPECT_EQ(f.celula(2, 3).numero, 1);
    }
    EXPECT_EQ(f.celula(3, 0).tipo, Tipo::Data);
    EXPECT_EQ(f.celula(3, 0).data, QDate(2024, 1, 31));
    // A date cell also carries its text as dd/MM/yyyy.
    EXPECT_EQ(f.celula(3, 0).texto, "31/01/2024");
    EXPECT_EQ(f.celula(3, 1).numero, 1234.5678);
    ASSERT_TRUE(f.celula(3, 2).comoNumero());
    // Compared with a tolerance because the value is parsed from text. The other numbers come from
    // the file as doubles and are compared exactly.
    EXPECT_DOUBLE_EQ(*f.celula(3, 2).comoNumero(), 1234.56);
    EXPECT_FALSE(f.celula(3, 0).comoNumero());   // a date is not a value
    // Reading far outside the used range gives an empty cell instead of failing.
    EXPECT_TRUE(f.celula(50, 50).vazia());
}

} // namespace

TEST(LeitorPlanilha, XlsxCellsOfEveryKind)
{
    const QString arquivo = escreve(kXlsx, "tipos.xlsx", kLinhas);
    QString erro;
    auto leitor = LeitorPlanilha::abre(arquivo, &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    // The dynamic_cast checks that abre picked the .xlsx reader.
    EXPECT_NE(dynamic_cast<LeitorXlsx*>(leitor.get()), nullptr);
    EXPECT_EQ(leitor->nomesFolhas(), QStringList({"Índices", "Segunda"}));
    auto f = leitor->leFolha(0, &erro);
    ASSERT_TRUE(f) << erro.toStdString();
    confereFolha(*f, true);

    auto s = leitor->leFolha(1, &erro);
    ASSERT_TRUE(s);
    // The used range starts at the smallest used row and column, here C3, not at 0.
    EXPECT_EQ(s->primeiraLinha(), 2);
    EXPECT_EQ(s->primeiraColuna(), 2);
    EXPECT_EQ(s->celula(2, 2).texto, "só aqui");
    // With two sheets, index 2 is out of range. The message counts sheets from 1, so index 2
    // becomes "folha 3".
    EXPECT_FALSE(leitor->leFolha(2, &erro));
    EXPECT_EQ(erro, "A planilha não tem a folha 3.");
}

TEST(LeitorPlanilha, XlsxDatesOfThe1904System)
{
    // In the 1904 system, 1904-01-02 is day 1. Reading both dates right needs the reader to honour
    // the workbook's date system rather than assume 1900.
    const QString arquivo = escreve(kXlsx, "mac.xlsx", "[[datetime.date(2010, 3, 1), datetime.date(1904, 1, 2)]]", "1904");
    auto leitor = LeitorPlanilha::abre(arquivo);
    ASSERT_TRUE(leitor);
    auto f = leitor->leFolha(0);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->celula(0, 0).data, QDate(2010, 3, 1));
    EXPECT_EQ(f->celula(0, 1).data, QDate(1904, 1, 2));
}

TEST(LeitorPlanilha, XlsCellsOfEveryKind)
{
    // Skips rather than fails where xlwt is not installed.
    if (!temXlwt())
        GTEST_SKIP() << "python3-xlwt is not installed";
    const QString arquivo = escreve(kXls, "tipos.xls", kLinhas);
    QString erro;
    auto leitor = LeitorPlanilha::abre(arquivo, &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    EXPECT_NE(dynamic_cast<LeitorXls*>(leitor.get()), nullptr);
    EXPECT_EQ(leitor->nomesFolhas(), QStringList({"Índices", "Segunda"}));
    auto f = leitor->leFolha(0, &erro);
    ASSERT_TRUE(f) << erro.toStdString();
    // Booleans come out of the .xls reader as numbers; the rest is the same.
    confereFolha(*f, false);
    auto s = leitor->leFolha(1, &erro);
    ASSERT_TRUE(s) << erro.toStdString();
    EXPECT_EQ(s->celula(2, 2).texto, "só aqui");
}

TEST(LeitorPlanilha, TheKindIsToldByContentNotByName)
{
    // An .xlsx saved under an .xls name is still read.
    const QString xlsx = escreve(kXlsx, "disfarçado.xls", "[[1, 2]]");
    // abre chooses the reader from the bytes, so the zip content wins over the .xls name.
    auto leitor = LeitorPlanilha::abre(xlsx);
    ASSERT_TRUE(leitor);
    EXPECT_NE(dynamic_cast<LeitorXlsx*>(leitor.get()), nullptr);
}

// Four different failures, each with its own message. erro is reused, and each check follows the
// call that just set it.
TEST(LeitorPlanilha, FilesThatAreNotWorkbooks)
{
    const QString pasta = testsupport::newFolder("ruins");
    QString erro;

    EXPECT_FALSE(LeitorPlanilha::abre(pasta + "/nao_existe.xlsx", &erro));
    EXPECT_EQ(erro, QString("O arquivo \"%1/nao_existe.xlsx\" não existe ou não pode ser lido.").arg(pasta));

    QFile texto(pasta + "/texto.xlsx");
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("Ano;Jan\n2015;0,5\n");
    texto.close();
    EXPECT_FALSE(LeitorPlanilha::abre(texto.fileName(), &erro));
    // Content that is neither a zip nor an .xls header gets this message, whatever the extension.
    EXPECT_EQ(erro, QString("O arquivo \"%1\" não é uma planilha do Excel (.xls ou .xlsx).").arg(texto.fileName()));

    // A zip that holds no workbook.
    int rc = -1;
    testsupport::run("/usr/bin/python3",
                     {"-c", "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], 'w')\nz.writestr('a.txt', 'x')\nz.close()",
                      pasta + "/zip.xlsx"},
                     &rc);
    ASSERT_EQ(rc, 0);
    // The zip is taken for .xlsx by its content, then rejected when no workbook part is found.
    // That is why this message differs from the one for plain text.
    EXPECT_FALSE(LeitorPlanilha::abre(pasta + "/zip.xlsx", &erro));
    EXPECT_TRUE(erro.contains("está danificada ou não é do Excel")) << erro.toStdString();

    // An .xls cut short.
    QFile curto(pasta + "/curto.xls");
    ASSERT_TRUE(curto.open(QIODevice::WriteOnly));
    // Eight leading bytes and 100 zeros. The expected "não pode ser lida" message, rather than
    // "não é uma planilha", shows abre takes this for .xls and only then fails to read it.
    curto.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, '\0'));
    curto.close();
    EXPECT_FALSE(LeitorPlanilha::abre(curto.fileName(), &erro));
    EXPECT_TRUE(erro.startsWith(QString("A planilha \"%1\" não pode ser lida:").arg(curto.fileName())))
        << erro.toStdString();
}

// In the 1900 system day 1 is 1900-01-01 and 61 is 1900-03-01. Day 60 falls between 59 (Feb 28)
// and 61 and has no real date, so it gives an invalid QDate. The fraction in 45292.75 is dropped.
// 0 and negatives are invalid in 1900, but 0 is 1904-01-01 in 1904. 43830 in 1904 equals 45292 in
// 1900, a gap of 1462 days. NaN and 1e12 are invalid.
TEST(LeitorPlanilha, ExcelDayNumbers)
{
    struct {
        double dia;
        bool s1904;
        QDate esperado;
    } casos[] = {
        {1, false, QDate(1900, 1, 1)},     {59, false, QDate(1900, 2, 28)},  {60, false, QDate()},
        {61, false, QDate(1900, 3, 1)},    {45292, false, QDate(2024, 1, 1)}, {45292.75, false, QDate(2024, 1, 1)},
        {0, false, QDate()},               {-3, false, QDate()},              {0, true, QDate(1904, 1, 1)},
        {43830, true, QDate(2024, 1, 1)},  {NAN, false, QDate()},             {1e12, false, QDate()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(dataDoNumeroExcel(c.dia, c.s1904), c.esperado) << c.dia << (c.s1904 ? " (1904)" : "");
}

// A lone '.' or ',' is the decimal mark. With both present, '.' groups thousands and must be
// followed by three digits, so "1.5,3" and "12.34,5" fail while "1.234.567,8" passes. A second
// comma, a percent sign, a bare "-" or an empty text give nullopt. An exponent or a leading ",5"
// is accepted.
TEST(LeitorPlanilha, CellsAsNumbersAndAddresses)
{
    struct {
        const char* texto;
        std::optional<double> esperado;
    } casos[] = {
        {"1.234,56", 1234.56}, {"0.53", 0.53}, {" -0,5 ", -0.5}, {"1e3", 1000.0}, {",5", 0.5},
        {"abc", std::nullopt}, {"-", std::nullopt}, {"", std::nullopt}, {"1,2,3", std::nullopt}, {"12%", std::nullopt},
        {"1.5,3", std::nullopt}, {"12.34,5", std::nullopt}, {"1.234.567,8", 1234567.8},
    };
    for (const auto& c : casos) {
        CelulaPlanilha cel;
        cel.tipo = Tipo::Texto;
        cel.texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(cel.comoNumero(), c.esperado) << c.texto;
    }
    // Both arguments are zero-based, row first. Column letters roll over like a base-26 count with
    // no zero: 25 is Z, 26 is AA, 27 is AB. Row 11 prints as 12.
    EXPECT_EQ(enderecoCelula(0, 0), "A1");
    EXPECT_EQ(enderecoCelula(11, 27), "AB12");
    EXPECT_EQ(enderecoCelula(0, 25), "Z1");
    EXPECT_EQ(enderecoCelula(0, 26), "AA1");
}

TEST(LeitorPlanilha, XlsxWrittenByTheProgramsOwnWriter)
{
    // The export's workbooks read back: custom date formats (numbers from 164 up) are dates.
    const QString arquivo = testsupport::newFolder("proprio") + "/export.xlsx";
    {
        PlanilhaXlsx p(arquivo);
        p.texto(0, 0, "Índice");
        p.data(1, 0, QDate(2015, 3, 1));
        p.numero(1, 1, 1234.5);
        // A custom date format, numbered 164 or up in the written styles, must still read back as
        // a date. 1900-01-01 is day 1, the low edge of the range.
        p.data(2, 0, QDate(1900, 1, 1), EstiloCelula{false, "d/m/yy"});
        // A custom format with no date codes keeps the cell a number. So the reader must judge by
        // the format text, not only by the format number.
        p.numero(2, 1, 7, EstiloCelula{false, "0.00"});
        QString erro;
        ASSERT_TRUE(p.fecha(&erro)) << erro.toStdString();
    }
    auto leitor = LeitorPlanilha::abre(arquivo);
    ASSERT_TRUE(leitor);
    auto f = leitor->leFolha(0);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->celula(0, 0).texto, "Índice");
    EXPECT_EQ(f->celula(1, 0).tipo, Tipo::Data);
    EXPECT_EQ(f->celula(1, 0).data, QDate(2015, 3, 1));
    EXPECT_EQ(f->celula(1, 1).tipo, Tipo::Numero);
    EXPECT_EQ(f->celula(1, 1).numero, 1234.5);
    EXPECT_EQ(f->celula(2, 0).data, QDate(1900, 1, 1));
    EXPECT_EQ(f->celula(2, 1).tipo, Tipo::Numero);
}

TEST(LeitorPlanilha, XlsxPartsAsOtherProgramsWriteThem)
{
    // Written by hand: prefixed elements, an absolute sheet target, cells without addresses, inline strings, rich
    // shared strings with phonetic guides, formulas with cached values, booleans, errors, and a date style.
    const QString arquivo = testsupport::newFolder("manual") + "/manual.xlsx";
    // Row 2 has an explicit r="2". The next row has no r, so it follows as row 3, and cells
    // without r take the next column. B3 fixes column 1 on that row. The target "/xl/..." is taken
    // from the package root. Format 170 is a date despite its [$-416] prefix and ";@" section. 171
    // holds only quoted text and digits. Built-in 14 is on a cell with no value.
    const char* script = R"PY(
import sys, zipfile
ns = 'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
z = zipfile.ZipFile(sys.argv[1], 'w')
z.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
z.writestr('xl/workbook.xml', '<x:workbook %s><x:workbookPr/><x:sheets><x:sheet name="Dados" sheetId="1" r:id="rId7"/></x:sheets></x:workbook>' % ns)
z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="worksheet" Target="/xl/worksheets/folha.xml"/></Relationships>')
z.writestr('xl/sharedStrings.xml', '<x:sst %s><x:si><x:r><x:t>Mar</x:t></x:r><x:r><x:t>ço</x:t></x:r><x:rPh><x:t>ignorar</x:t></x:rPh></x:si></x:sst>' % ns)
z.writestr('xl/styles.xml', '<x:styleSheet %s><x:numFmts><x:numFmt numFmtId="170" formatCode="[$-416]mmm/yy;@"/><x:numFmt numFmtId="171" formatCode="&quot;dia&quot; 0.00"/></x:numFmts><x:cellXfs><x:xf numFmtId="0"/><x:xf numFmtId="170"/><x:xf numFmtId="171"/><x:xf numFmtId="14"/></x:cellXfs></x:styleSheet>' % ns)
z.writestr('xl/worksheets/folha.xml', '<x:worksheet %s><x:sheetData>'
  '<x:row r="2"><x:c t="s"><x:v>0</x:v></x:c><x:c t="inlineStr"><x:is><x:t>em linha</x:t></x:is></x:c><x:c><x:f>1+1</x:f><x:v>2</x:v></x:c></x:row>'
  '<x:row><x:c r="B3" s="1"><x:v>42064</x:v></x:c><x:c s="2"><x:v>1.5</x:v></x:c><x:c t="b"><x:v>0</x:v></x:c><x:c t="e"><x:v>#N/A</x:v></x:c><x:c t="str"><x:f>A1</x:f><x:v>texto</x:v></x:c><x:c s="3"/></x:row>'
  '</x:sheetData></x:worksheet>' % ns)
z.close()
)PY";
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", QString::fromUtf8(script), arquivo}, &rc);
    ASSERT_EQ(rc, 0);
    QString erro;
    auto leitor = LeitorPlanilha::abre(arquivo, &erro);
    ASSERT_TRUE(leitor) << erro.toStdString();
    EXPECT_EQ(leitor->nomesFolhas(), QStringList({"Dados"}));
    auto f = leitor->leFolha(0, &erro);
    ASSERT_TRUE(f) << erro.toStdString();
    // r="2" maps to index 1, and the unaddressed row after it to index 2.
    EXPECT_EQ(f->primeiraLinha(), 1);
    EXPECT_EQ(f->ultimaLinha(), 2);
    // The runs of a shared string are joined and the rPh guide is left out, giving "Março".
    EXPECT_EQ(f->celula(1, 0).texto, "Março");
    EXPECT_EQ(f->celula(1, 1).texto, "em linha");
    EXPECT_EQ(f->celula(1, 2).numero, 2);
    EXPECT_EQ(f->celula(2, 1).tipo, Tipo::Data);
    // 42064 under format 170 reads as 2015-03-01.
    EXPECT_EQ(f->celula(2, 1).data, QDate(2015, 3, 1));
    EXPECT_EQ(f->celula(2, 2).tipo, Tipo::Numero);   // "dia" in quotes is text, not a day code
    EXPECT_EQ(f->celula(2, 2).numero, 1.5);
    EXPECT_EQ(f->celula(2, 3).tipo, Tipo::Logico);
    // A boolean 0 shows as "FALSO".
    EXPECT_EQ(f->celula(2, 3).texto, "FALSO");
    EXPECT_EQ(f->celula(2, 4).tipo, Tipo::Erro);
    EXPECT_EQ(f->celula(2, 4).texto, "#N/A");
    EXPECT_EQ(f->celula(2, 5).texto, "texto");
    EXPECT_TRUE(f->celula(2, 6).vazia());   // a styled cell without a value
    // The styled cell with no value does not widen the range, so the last column is 5, not 6.
    EXPECT_EQ(f->ultimaColuna(), 5);
}
