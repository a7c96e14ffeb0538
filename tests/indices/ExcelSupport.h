#pragma once
// Workbook fixtures written by Debian's Python (openpyxl for .xlsx, xlwt for .xls) and read back by openpyxl, for
// the tests of the index windows' Excel import and export.

#include "TestSupport.h"
#include "db/Database.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace excel {

// Rows as a Python literal; None leaves a cell empty.
inline QString escreveXlsx(const QString& nome, const QString& linhas)
{
    static const char* script =
        "import sys, datetime, openpyxl\n"
        "wb = openpyxl.Workbook()\n"
        "ws = wb.active\n"
        "ws.title = 'Plan1'\n"
        "for i, r in enumerate(eval(sys.argv[2])):\n"
        "    for j, v in enumerate(r):\n"
        "        if v is not None: ws.cell(row=i + 1, column=j + 1, value=v)\n"
        "wb.create_sheet('Plan2')['A1'] = 'outra folha'\n"
        "wb.save(sys.argv[1])\n";
    const QString arquivo = testsupport::newFolder("xlsx") + "/" + nome;
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", QString::fromUtf8(script), arquivo, linhas}, &rc);
    EXPECT_EQ(rc, 0) << "openpyxl fixture " << nome.toStdString();
    return arquivo;
}

inline bool temXlwt()
{
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", "import xlwt"}, &rc);
    return rc == 0;
}

inline QString escreveXls(const QString& nome, const QString& linhas)
{
    static const char* script =
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Plan1')\n"
        "for i, r in enumerate(eval(sys.argv[2])):\n"
        "    for j, v in enumerate(r):\n"
        "        if v is not None: ws.write(i, j, v)\n"
        "wb.save(sys.argv[1])\n";
    const QString arquivo = testsupport::newFolder("xls") + "/" + nome;
    int rc = -1;
    testsupport::run("/usr/bin/python3", {"-c", QString::fromUtf8(script), arquivo, linhas}, &rc);
    EXPECT_EQ(rc, 0) << "xlwt fixture " << nome.toStdString();
    return arquivo;
}

// The first sheet of a workbook as lines "A|B|..." (dates as dd/mm/yyyy, numbers with repr, the number format of
// column B after a "#"), the sheet count first.
inline QStringList leXlsx(const QString& arquivo)
{
    static const char* script =
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "print(len(wb.sheetnames))\n"
        "ws = wb.worksheets[0]\n"
        "for row in ws.iter_rows():\n"
        "    out = []\n"
        "    for c in row:\n"
        "        v = c.value\n"
        "        if v is None: out.append('')\n"
        "        elif hasattr(v, 'strftime'): out.append(v.strftime('%d/%m/%Y'))\n"
        "        else: out.append(repr(v) + '#' + c.number_format)\n"
        "    print('|'.join(out))\n";
    int rc = -1;
    const QString saida = testsupport::run("/usr/bin/python3", {"-c", QString::fromUtf8(script), arquivo}, &rc);
    EXPECT_EQ(rc, 0) << "openpyxl read " << arquivo.toStdString();
    return saida.split('\n', Qt::SkipEmptyParts);
}

// "yyyy-mm-dd=value" of a table's values in date order.
inline QStringList valores(const QString& tabelaValores, int codigo)
{
    QSqlQuery q(quintara::Database::connection());
    q.prepare(QStringLiteral("SELECT DataTabela, Percentual FROM %1 WHERE Tabela = ? ORDER BY DataTabela").arg(tabelaValores));
    q.addBindValue(codigo);
    QStringList out;
    if (q.exec())
        while (q.next())
            out << q.value(0).toString() + "=" + QString::number(q.value(1).toDouble(), 'g', 15);
    return out;
}

} // namespace excel
