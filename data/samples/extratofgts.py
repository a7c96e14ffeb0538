#!/usr/bin/python3
# Builds extratofgts.xls, the sample FGTS statement that "Exemplo Extrato" opens: the layout the statement import
# reads (rows 1 to 3 headings; then column 1 the date, column 2 the description, column 3 the amount, withdrawals
# with a minus). Every name and figure in it is made up. Run: /usr/bin/python3 data/samples/extratofgts.py
import datetime, os, xlwt

D = datetime.date
linhas = [
    (D(2010, 1, 7), 'DEPOSITO DEZEMBRO/2009', 420.00),
    (D(2010, 2, 5), 'DEPOSITO JANEIRO/2010', 420.00),
    (D(2010, 2, 10), 'CREDITO DE JAM 0,002466', 1.03),
    (D(2010, 3, 5), 'DEPOSITO FEVEREIRO/2010', 420.00),
    (D(2010, 3, 10), 'CREDITO DE JAM 0,002500', 2.10),
    (D(2010, 3, 18), 'JAM RECOLHIDO EMPRESA', 3.15),
    (D(2010, 4, 6), 'DEPOSITO MARCO/2010', 440.00),
    (D(2010, 4, 10), 'CREDITO DE JAM 0,002470', 3.12),
    (D(2010, 4, 22), 'AC AUT JAM RECOLHIMENTO', 1.20),
    (D(2010, 5, 5), 'DEPOSITO ABRIL/2010', 440.00),
    (D(2010, 5, 10), 'CREDITO DE JAM 0,002480', 4.23),
    (D(2010, 5, 28), 'SAQUE PARCIAL - MORADIA', -1000.00),
    (D(2010, 6, 7), 'DEPOSITO MAIO/2010', 440.00),
]

wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Extrato')
negrito = xlwt.easyxf('font: bold on')
data = xlwt.easyxf(num_format_str='dd/mm/yyyy')
valor = xlwt.easyxf(num_format_str='#,##0.00;-#,##0.00')
ws.write(0, 0, 'EXTRATO DA CONTA VINCULADA DO FGTS (EXEMPLO)', negrito)
ws.write(1, 0, 'Trabalhador: MARIA EXEMPLO DA SILVA - Conta 000000001 - Empregador: EMPRESA EXEMPLO LTDA')
for c, t in enumerate(('Data', 'Lançamento', 'Valor R$')):
    ws.write(2, c, t, negrito)
for i, (d, h, v) in enumerate(linhas, start=3):
    ws.write(i, 0, d, data)
    ws.write(i, 1, h)
    ws.write(i, 2, v, valor)
ws.col(0).width = 12 * 256
ws.col(1).width = 40 * 256
ws.col(2).width = 14 * 256
wb.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'extratofgts.xls'))
