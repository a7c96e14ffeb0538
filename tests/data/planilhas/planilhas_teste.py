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
        declarada (the sheet declares 400 MB but holds little), distante (one more cell at XFD1048576).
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
    escreve_zip(saida, itens)


if __name__ == '__main__':
    if sys.argv[1] == 'xls_formulas':
        xls_formulas(sys.argv[2], eval(sys.argv[3]), eval(sys.argv[4]))
    elif sys.argv[1] == 'xlsx':
        xlsx(sys.argv[2], sys.argv[3], eval(sys.argv[4]))
    else:
        raise SystemExit('unknown kind ' + sys.argv[1])
