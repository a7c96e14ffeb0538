"""Workbooks for the reader and import tests that the usual writers cannot make: .xls cells holding formulas (with
or without a stored result), and hand-made .xlsx packages (a sheet outside the package, a sheet that inflates to
hundreds of megabytes, a cell at the last address of a sheet).

    planilhas_teste.py xls_formulas SAIDA LINHAS RESULTADOS
        LINHAS: rows as a Python literal; a text starting with "=" is written as a formula, and a pair
        ("=formula", "dd/mm/yyyy") as a formula shown in that number format.
        RESULTADOS: {"B2": 0.6, "C2": "texto", "D2": True}: the result stored with those formulas, as a program that
        computes them does. Formulas not listed keep no result, as xlwt writes them.
    planilhas_teste.py xlsx SAIDA TIPO LINHAS
        TIPO: fora (the sheet's target climbs above the package), bomba (the sheet inflates to 400 MB),
        declarada (the sheet declares 400 MB but holds little), distante (one more cell at XFD1048576),
        aninhada (a cell holds a million nested elements, closed: 7 MB unpacked, within the part limit),
        aninhada_aberta (the same, never closed),
        linhas (100.000 more rows of twelve numbers: 19 MB), celulas (20.000 such rows: 3,5 MB), textos (a million
        shared texts: 24 MB), textos_curtos (200.000 shared texts: 3,5 MB), texto_longo (a cell of 100.000
        characters).
    planilhas_teste.py xls_folhas SAIDA LINHAS FOLHAS LINHAS_GRANDES COLUNAS
        LINHAS (a Python literal) on the first sheet, then FOLHAS more sheets of LINHAS_GRANDES x COLUNAS numbers.
    planilhas_teste.py xls_anos SAIDA LINHAS
        One sheet of LINHAS rows, each the year 2015 and its twelve months: every month after the first row is
        read twice.
The large sheets of .xls files are written as raw MULRK records (one per row), which takes a second where xlwt's
cell by cell writing takes minutes.
"""
import struct
import sys
import zlib

import xlwt


def xls_formulas(saida, linhas, resultados):
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Plan1')
    for i, r in enumerate(linhas):
        for j, v in enumerate(r):
            if v is None:
                continue
            if isinstance(v, tuple):   # (formula, number format)
                ws.write(i, j, xlwt.Formula(v[0][1:]), xlwt.easyxf(num_format_str=v[1]))
            elif isinstance(v, str) and v.startswith('='):
                ws.write(i, j, xlwt.Formula(v[1:]))
            else:
                ws.write(i, j, v)
    wb.save(saida)
    dados = bytearray(open(saida, 'rb').read())
    sem_resultado = b'\x03\x00\x00\x00\x00\x00\xff\xff'
    for ref, valor in resultados.items():
        col = 0
        k = 0
        while ref[k].isalpha():
            col = col * 26 + ord(ref[k].upper()) - 64
            k += 1
        row = int(ref[k:]) - 1
        col -= 1
        # FORMULA record: id 0x0006, length, row, column, XF, then the 8-byte result.
        achado = -1
        p = 0
        while True:
            p = dados.find(struct.pack('<HH', row, col), p)
            if p < 0:
                break
            if p >= 4 and dados[p - 4:p - 2] == b'\x06\x00' and dados[p + 6:p + 14] == sem_resultado:
                achado = p
                break
            p += 1
        if achado < 0:
            raise SystemExit('formula not found: ' + ref)
        res = achado + 6
        if isinstance(valor, bool):
            dados[res:res + 8] = bytes([1, 0, 1 if valor else 0, 0, 0, 0, 0xFF, 0xFF])
        elif isinstance(valor, str):
            # The text itself would follow in a STRING record; only an empty text fits in place.
            raise SystemExit('text results are not supported')
        else:
            dados[res:res + 8] = struct.pack('<d', valor)
    open(saida, 'wb').write(bytes(dados))


def zip_item(nome, corpo_pedacos, declarado=None):
    """A deflated zip item from an iterable of byte chunks: (local header + data, central record, data length)."""
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    comprimido = []
    crc = 0
    tamanho = 0
    for pedaco in corpo_pedacos:
        crc = zlib.crc32(pedaco, crc)
        tamanho += len(pedaco)
        comprimido.append(c.compress(pedaco))
    comprimido.append(c.flush())
    dados = b''.join(comprimido)
    if declarado is not None:
        tamanho = declarado
    nome_b = nome.encode()
    local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 8, 0, 0, crc, len(dados), tamanho, len(nome_b), 0) + nome_b
    central = struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 20, 20, 0, 8, 0, 0, crc, len(dados), tamanho,
                          len(nome_b), 0, 0, 0, 0, 0, 0) + nome_b
    return local + dados, central


def escreve_zip(saida, itens):
    corpo = b''
    centrais = b''
    for nome, pedacos, declarado in itens:
        local, central = zip_item(nome, pedacos, declarado)
        central = central[:42] + struct.pack('<I', len(corpo)) + central[46:]
        corpo += local
        centrais += central
    fim = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(itens), len(itens), len(centrais), len(corpo), 0)
    open(saida, 'wb').write(corpo + centrais + fim)


def celulas_xml(linhas):
    xml = []
    for i, r in enumerate(linhas):
        cel = []
        for j, v in enumerate(r):
            if v is None:
                continue
            ref = '%s%d' % (chr(65 + j), i + 1)
            if isinstance(v, str):
                cel.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, v))
            else:
                cel.append('<c r="%s"><v>%r</v></c>' % (ref, v))
        xml.append('<row r="%d">%s</row>' % (i + 1, ''.join(cel)))
    return ''.join(xml)


def mulrk(linha, valores, xf):
    """A BIFF MULRK record: integers on one row from column 0."""
    celulas = b''.join(struct.pack('<HI', xf, (v << 2) | 2) for v in valores)
    return struct.pack('<HHHH', 0x00BD, 4 + len(celulas) + 2, linha, 0) + celulas + struct.pack('<H', len(valores) - 1)


def folha_bruta(wb, ws, linhas, valores_da_linha):
    from xlwt import BIFFRecords
    xf = wb.add_style(xlwt.Style.default_style)
    colunas = len(valores_da_linha(0))
    dados = b''.join(mulrk(r, valores_da_linha(r), xf) for r in range(linhas))
    ws._Worksheet__row_blocks_rec = lambda: dados
    ws._Worksheet__dimensions_rec = lambda: BIFFRecords.DimensionsRecord(0, linhas - 1, 0, colunas - 1).get()


def xls_folhas(saida, linhas, folhas, linhas_grandes, colunas):
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Plan1')
    for i, r in enumerate(linhas):
        for j, v in enumerate(r):
            if v is not None:
                ws.write(i, j, v)
    for k in range(folhas):
        folha_bruta(wb, wb.add_sheet('Grande%d' % (k + 1)), linhas_grandes,
                    lambda r: [(r + c) % 1000 for c in range(colunas)])
    wb.save(saida)


def xls_anos(saida, linhas):
    wb = xlwt.Workbook(encoding='utf-8')
    folha_bruta(wb, wb.add_sheet('Plan1'), linhas, lambda r: [2015] + [1] * 12)
    wb.save(saida)


def xlsx(saida, tipo, linhas):
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" ' \
         'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    alvo = '../../worksheets/sheet1.xml' if tipo == 'fora' else 'worksheets/sheet1.xml'
    inicio = ('<worksheet %s><sheetData>' % ns + celulas_xml(linhas)).encode()
    fim = b'</sheetData></worksheet>'
    declarado = None
    if tipo == 'bomba':
        # Blanks between the elements: 400 MB of well-formed XML.
        pedacos = [inicio] + [b' ' * (1 << 20)] * 400 + [fim]
    elif tipo == 'declarada':
        pedacos = [inicio, fim]
        declarado = 400 * (1 << 20)
    elif tipo == 'distante':
        pedacos = [inicio, b'<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>', fim]
    elif tipo == 'aninhada':
        n = 10 ** 6
        pedacos = [inicio, b'<row r="900000"><c r="A900000" t="inlineStr"><is>', b'<r>' * n, b'</r>' * n,
                   b'</is></c></row>', fim]
    elif tipo == 'aninhada_aberta':
        pedacos = [inicio, b'<row r="900000"><c r="A900000">', b'<x>' * 10 ** 6]
    elif tipo in ('linhas', 'celulas'):
        # No addresses: each row and cell follows the one before, so every row is the same bytes.
        linha = b'<row>' + b''.join(b'<c><v>%d</v></c>' % (j + 1) for j in range(12)) + b'</row>'
        pedacos = [inicio, linha * (100000 if tipo == 'linhas' else 20000), fim]
    elif tipo == 'texto_longo':
        pedacos = [inicio, b'<row r="900000"><c r="A900000" t="inlineStr"><is><t>', b'x' * 100000,
                   b'</t></is></c></row>', fim]
    else:
        pedacos = [inicio, fim]
    itens = [
        ('[Content_Types].xml', [b'<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'], None),
        ('xl/workbook.xml', [('<workbook %s><sheets><sheet name="Plan1" sheetId="1" r:id="rId1"/></sheets></workbook>'
                              % ns).encode()], None),
        ('xl/_rels/workbook.xml.rels', [('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                                         'relationships"><Relationship Id="rId1" Type="worksheet" Target="%s"/>'
                                         '</Relationships>' % alvo).encode()], None),
        ('xl/worksheets/sheet1.xml', pedacos, declarado),
    ]
    if tipo in ('textos', 'textos_curtos'):
        n = 10 ** 6 if tipo == 'textos' else 200000
        itens.append(('xl/sharedStrings.xml', [b'<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">',
                                               (b'<si><t>DEPOSITO</t></si>' if tipo == 'textos' else b'<si><t>D</t></si>') * n,
                                               b'</sst>'], None))
    escreve_zip(saida, itens)


if __name__ == '__main__':
    if sys.argv[1] == 'xls_formulas':
        xls_formulas(sys.argv[2], eval(sys.argv[3]), eval(sys.argv[4]))
    elif sys.argv[1] == 'xlsx':
        xlsx(sys.argv[2], sys.argv[3], eval(sys.argv[4]))
    elif sys.argv[1] == 'xls_folhas':
        xls_folhas(sys.argv[2], eval(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]))
    elif sys.argv[1] == 'xls_anos':
        xls_anos(sys.argv[2], int(sys.argv[3]))
    else:
        raise SystemExit('unknown kind ' + sys.argv[1])
