/*
 * Reads Excel workbooks, .xlsx or .xls, into sheets of typed cells. LeitorPlanilha::abre checks
 * the first eight bytes of the file. A zip archive goes to LeitorXlsx, which streams workbook.xml,
 * its relationships, the shared strings and the styles through XmlLimitado, then reads each sheet
 * only when asked. A compound file goes to LeitorXls::lePorProva, which runs a separate trial
 * program; that program opens the workbook with freexl and sends the cells back as tab-separated,
 * percent-encoded lines. Formula cells, which freexl gives as empty, are filled from
 * leFormulasXls, and both readers stop a sheet at LimiteLinhasFolha rows or LimiteCelulasFolha
 * cells.
 */
#include "LeitorPlanilha.h"

#include "core/Formato.h"
#include "core/Texto.h"

#include "ArquivoZip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <freexl.h>
#include <quazip.h>
#include <quazipfile.h>

#include <cmath>

#include <sys/mman.h>
#include <unistd.h>

namespace quintara {

// ---- cells -------------------------------------------------------------------------------------------------------

std::optional<double> CelulaPlanilha::comoNumero() const
{
    // A Numero cell is returned as it is. Every type other than Texto gives nullopt here, so
    // dates, logical values, errors and empty cells are never read as numbers.
    if (tipo == Tipo::Numero)
        return numero;
    if (tipo != Tipo::Texto)
        return std::nullopt;
    QString t = texto.trimmed();
    // Spaces are removed anywhere in the text, not only at the ends. "1 234,56" and "1 234,56"
    // written with a non-breaking space both reach the parser as "1234,56".
    t.remove(QChar(0xA0));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return std::nullopt;
    // "1.234,56" (as Brazilians write it) is read as typed amounts are, so a dot counts only as a thousands
    // mark in groups of three ("1.5,3" is refused, never 15,3); "1234.56" (as a program writes it) as a number.
    if (t.contains(QLatin1Char(','))) {
        const std::optional<long double> v = LeNumeroDigitado(t);
        // The typed-amount parser works in long double. A value beyond double's range becomes
        // infinite when narrowed, and the isfinite test refuses it.
        if (!v || !std::isfinite(static_cast<double>(*v)))
            return std::nullopt;
        return static_cast<double>(*v);
    }
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Columns are numbered in bijective base 26 with no zero digit. Each pass takes (c - 1) % 26 as
// the last letter and moves on with (c - 1) / 26. Column 27 gives c = 28: first 'B', then c = 1
// gives 'A', so "AB". Rows are 0-based, so enderecoCelula(0, 27) is "AB1".
QString enderecoCelula(int linha, int coluna)
{
    QString letras;
    for (int c = coluna + 1; c > 0; c = (c - 1) / 26)
        letras.prepend(QChar(u'A' + (c - 1) % 26));
    return letras + QString::number(linha + 1);
}

QDate dataDoNumeroExcel(double dia, bool sistema1904)
{
    // The fraction, which is the time of day, is dropped by floor below. Serials past the last day
    // of year 9999 give an invalid date.
    if (!std::isfinite(dia) || dia > 2958465.0)   // 31/12/9999
        return {};
    const qint64 inteiro = qint64(std::floor(dia));
    // In the 1904 system serial 0 is the first day of 1904, and a negative serial is refused.
    if (sistema1904)
        return inteiro < 0 ? QDate() : QDate(1904, 1, 1).addDays(inteiro);
    // Serial 0 and serial 60, the phantom leap day, have no real day, so both give an invalid
    // date. Serial 1 is 31/12/1899 + 1, the first day of 1900, and 59 is the last day of February.
    // Serial 61 is counted from 30/12/1899 and lands on the first of March.
    if (inteiro < 1 || inteiro == 60)
        return {};
    // Excel counts a 29/02/1900 that never was: from day 61 on its numbers run one ahead of the calendar.
    return inteiro < 60 ? QDate(1899, 12, 31).addDays(inteiro) : QDate(1899, 12, 30).addDays(inteiro);
}

// ---- sheets ------------------------------------------------------------------------------------------------------

const CelulaPlanilha& FolhaPlanilha::celula(int linha, int coluna) const
{
    // An address that holds nothing returns a reference to this one static empty cell. Looking up
    // any address never inserts into the maps, and the reference stays valid for the whole run.
    static const CelulaPlanilha vazia;
    const auto l = celulas.constFind(linha);
    if (l == celulas.cend())
        return vazia;
    const auto c = l->constFind(coluna);
    return c == l->cend() ? vazia : *c;
}

// celulas is kept sorted by row, so the first and last keys are the bounds. -1 means the sheet
// holds no cell at all.
int FolhaPlanilha::primeiraLinha() const { return celulas.isEmpty() ? -1 : celulas.firstKey(); }
int FolhaPlanilha::ultimaLinha() const { return celulas.isEmpty() ? -1 : celulas.lastKey(); }

int FolhaPlanilha::primeiraColuna() const
{
    // Columns are kept in a separate map for each row, so finding the smallest one means scanning
    // every row.
    int m = -1;
    for (const auto& l : celulas)
        if (!l.isEmpty() && (m < 0 || l.firstKey() < m))
            m = l.firstKey();
    return m;
}

int FolhaPlanilha::ultimaColuna() const
{
    int m = -1;
    for (const auto& l : celulas)
        if (!l.isEmpty() && l.lastKey() > m)
            m = l.lastKey();
    return m;
}

void FolhaPlanilha::poe(int linha, int coluna, const CelulaPlanilha& c)
{
    // Empty cells and empty texts are never stored. A row key therefore exists only when it holds
    // a filled cell, which the row bounds, the row count and the size limits depend on.
    if (c.tipo == CelulaPlanilha::Tipo::Vazia || (c.tipo == CelulaPlanilha::Tipo::Texto && c.texto.isEmpty()))
        return;
    celulas[linha][coluna] = c;
}

// ---- opening -----------------------------------------------------------------------------------------------------

QString LeitorPlanilha::textoFolhaGrande()
{
    // Shared by both readers and by textoProva, so every refusal for size gives the same figures,
    // taken from the limits themselves.
    return QStringLiteral("ela tem mais de %1 linhas ou %2 células preenchidas, mais do que qualquer tabela de índices "
                          "(um valor por dia de %3 a %4) ou extrato pode ter")
        .arg(FormatFloat(QStringLiteral("#,##0"), LimiteLinhasFolha),
             FormatFloat(QStringLiteral("#,##0"), double(LimiteCelulasFolha)), QString::number(PrimeiroAnoSuportado),
             QString::number(UltimoAnoSuportado));
}

std::unique_ptr<LeitorPlanilha> LeitorPlanilha::abre(const QString& arquivo, QString* erro, const OpcoesLeitura& opcoes)
{
    auto falha = [&](const QString& motivo) -> std::unique_ptr<LeitorPlanilha> {
        if (erro)
            *erro = motivo;
        return nullptr;
    };
    QFile f(arquivo);
    // Only the first eight bytes are read. The file is closed again because each reader reopens it
    // by path.
    if (!QFileInfo(arquivo).isFile() || !f.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("O arquivo \"%1\" não existe ou não pode ser lido.").arg(arquivo));
    const QByteArray inicio = f.read(8);
    f.close();
    // A zip local-header signature sends any zip archive to the .xlsx reader, which writes its own
    // message to erro when it fails.
    if (inicio.startsWith("PK\x03\x04")) {
        auto l = std::make_unique<LeitorXlsx>();
        if (!l->abre(arquivo, erro))
            return nullptr;
        return l;
    }
    // The compound-file signature. OpcoesLeitura reaches only this path, because only the trial
    // run needs a sheet index and a cancel callback.
    if (inicio == QByteArray::fromHex("D0CF11E0A1B11AE1")) {
        LeitorXls::Prova prova = LeitorXls::Prova::Falha;
        QString motivo;
        auto l = LeitorXls::lePorProva(arquivo, &prova, &motivo, opcoes);
        if (!l)
            return falha(motivo.isEmpty() ? LeitorXls::textoProva(prova, arquivo) : motivo);
        return l;
    }
    return falha(QStringLiteral("O arquivo \"%1\" não é uma planilha do Excel (.xls ou .xlsx).").arg(arquivo));
}

// ---- .xlsx -------------------------------------------------------------------------------------------------------

namespace {

// A date cell as every reader gives it: the day, and its text as Brazilians write it.
void poeData(CelulaPlanilha* cel, const QDate& d)
{
    // numero is left as it was. A caller that must keep the serial, as resultadoDaFormula does,
    // sets it after this call.
    cel->tipo = CelulaPlanilha::Tipo::Data;
    cel->data = d;
    cel->texto = d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A logical cell: 1 or 0, with the words a Brazilian Excel shows.
void poeLogico(CelulaPlanilha* cel, bool valor)
{
    cel->tipo = CelulaPlanilha::Tipo::Logico;
    cel->numero = valor ? 1 : 0;
    cel->texto = valor ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
}

QString naoEhXlsx(const QString& arquivo, const QString& detalhe)
{
    return QStringLiteral("A planilha \"%1\" está danificada ou não é do Excel: %2.").arg(arquivo, detalhe);
}

// "worksheets/sheet1.xml" beside xl/workbook.xml, or an absolute "/xl/worksheets/sheet1.xml". nullopt for a path
// that climbs above the package's root or names no part.
std::optional<QString> resolveAlvo(const QString& alvo)
{
    // A relative target starts under "xl" and a leading slash starts at the root. ".." pops one
    // part and "." or empty parts are dropped. "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml". "../../a" empties the list at the first ".." and is refused at
    // the second.
    QStringList partes;
    if (!alvo.startsWith(QLatin1Char('/')))
        partes << QStringLiteral("xl");
    for (const QString& p : alvo.split(QLatin1Char('/'))) {
        if (p == QLatin1String("..")) {
            if (partes.isEmpty())
                return std::nullopt;
            partes.removeLast();
        } else if (p != QLatin1String(".") && !p.isEmpty()) {
            partes.append(p);
        }
    }
    if (partes.isEmpty())
        return std::nullopt;
    return partes.join(QLatin1Char('/'));
}

// Column and row of an "AB12" reference; false when it is not one.
bool leReferencia(QStringView ref, int* linha, int* coluna)
{
    int i = 0, c = 0, l = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // The letters accumulate in base 26: "AB" is 1·26 + 2 = 28, which is stored as column 27.
        // The test on each step stops long runs of letters before c can overflow. 16384 and
        // 1048576 are the largest column and row of an .xlsx grid.
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (c > 16384)
            return false;
        ++i;
    }
    // Refuses a reference with no letters, such as "12", and one with no digits, such as "AB".
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        l = l * 10 + ref[i].digitValue();
        if (l > 1048576)
            return false;
    }
    // Rows are 1-based in a reference, so "A0" is refused.
    if (l < 1)
        return false;
    *linha = l - 1;
    *coluna = c - 1;
    return true;
}

QString milhares(qint64 n) { return FormatFloat(QStringLiteral("#,##0"), double(n)); }

} // namespace

// An XML reader that stops, before spending on it, at what no workbook holds: elements nested deeper than
// LimiteProfundidadeXml, more than LimiteElementosXml elements in a part, a text longer than LimiteTextoXml. The
// part's size is bounded by the stream under it. Every loop over a part reads through proximo(), never around it.
class XmlLimitado {
public:
    // The reader is held by value, and the parts read through it hold a reference to it. An
    // XmlLimitado must therefore outlive every loop that uses it.
    explicit XmlLimitado(QIODevice* d) : x(d) {}

    QXmlStreamReader x;
    // Why a bound stopped the reading; empty otherwise.
    QString excesso;

    // The next token; false at the end of the part, on malformed XML or past a bound.
    bool proximo()
    {
        // Depth and element count go up only on start elements, and depth comes down on end
        // elements. Text is measured one token at a time here; texto() also measures text built
        // from several tokens.
        x.readNext();
        if (x.isStartElement()) {
            if (++m_profundidade > LeitorXlsx::LimiteProfundidadeXml)
                return para(QStringLiteral("elementos aninhados em mais de %1 níveis, o que nenhuma planilha do Excel tem")
                                .arg(LeitorXlsx::LimiteProfundidadeXml));
            if (++m_elementos > LeitorXlsx::LimiteElementosXml)
                return para(QStringLiteral("mais de %1 elementos, mais do que qualquer tabela de índices ou extrato "
                                           "ocupa")
                                .arg(milhares(LeitorXlsx::LimiteElementosXml)));
        } else if (x.isEndElement()) {
            --m_profundidade;
        } else if (x.isCharacters() && x.text().size() > LeitorXlsx::LimiteTextoXml) {
            return textoLongo();
        }
        // A bound reached through para raises an XML error, so this returns false from then on and
        // every loop over the part ends.
        return !x.atEnd() && !x.hasError();
    }

    // The text of the current element, which holds text only (readElementText's default), within the bound.
    QString texto()
    {
        // Stands in for readElementText so that reading an element's text also goes through
        // proximo and its bounds. Entity references are appended like plain characters.
        QString t;
        while (proximo()) {
            if (x.isCharacters() || x.isEntityReference()) {
                t += x.text();
                if (t.size() > LeitorXlsx::LimiteTextoXml) {
                    textoLongo();
                    return {};
                }
            } else if (x.isStartElement()) {
                // The same refusal readElementText gives for an element nested inside text. It
                // leaves hasError set, so leEmFluxo reports the part as malformed.
                x.raiseError(QStringLiteral("Expected character data."));
                return {};
            } else if (x.isEndElement()) {
                // The end of the element whose text is being read. proximo has already lowered the
                // depth for it.
                break;
            }
        }
        return t;
    }

    // Refuses a text longer than a cell holds (one made of several runs, too).
    bool textoLongo()
    {
        return para(QStringLiteral("um texto de mais de %1 caracteres, mais do que uma célula do Excel comporta")
                        .arg(milhares(LeitorXlsx::LimiteTextoXml)));
    }

    // Skips the current element and all it holds.
    void pula()
    {
        // nivel starts at 1 for the element being skipped. It rises and falls with nested elements
        // and reaches 0 at that element's own end tag, or stops earlier when proximo fails.
        for (int nivel = 1; nivel > 0 && proximo();) {
            if (x.isStartElement())
                ++nivel;
            else if (x.isEndElement())
                --nivel;
        }
    }

private:
    bool para(const QString& motivo)
    {
        // excesso lets leEmFluxo tell a bound that was reached from plain malformed XML, because
        // both leave hasError set.
        excesso = motivo;
        x.raiseError(motivo);
        return false;
    }
    int m_profundidade = 0;
    qint64 m_elementos = 0;
};

namespace {

// All text of a string item (<si> or <is>): its <t> and the <t> of its runs, but not the phonetic guides.
QString leTextoRico(XmlLimitado& l)
{
    QXmlStreamReader& x = l.x;
    // The name of the element the reading started in, <si> or <is>, so the same loop ends at
    // either one.
    const QString fim = x.name().toString();
    QString texto;
    // Counts how deep the reading is inside <rPh>, so a <t> inside a phonetic guide is skipped.
    // For <si><r><t>Ab</t></r><rPh><t>xx</t></rPh></si> the result is "Ab".
    int foneticos = 0;
    while (l.proximo()) {
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh"))
                ++foneticos;
            else if (x.name() == QLatin1String("t") && foneticos == 0)
                texto += l.texto();
            // Checked after each <t>. Several runs, each within the bound, can still add up to
            // more than a cell holds.
            if (texto.size() > LeitorXlsx::LimiteTextoXml) {
                l.textoLongo();
                break;
            }
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh"))
                --foneticos;
            else if (x.name() == fim)
                break;
        }
    }
    return texto;
}

} // namespace

LeitorXlsx::~LeitorXlsx() = default;

bool LeitorXlsx::leEmFluxo(const QString& caminho, const std::function<bool(XmlLimitado&)>& le, QString* erro,
                          bool opcional, bool erroXmlDoLeitor) const
{
    // Each call opens the archive again and finds the part by a case-insensitive name, so each
    // part is read on its own.
    QuaZip zip(m_arquivo);
    if (!zip.open(QuaZip::mdUnzip)) {
        if (erro)
            *erro = naoEhXlsx(m_arquivo, QStringLiteral("não foi possível abrir o arquivo compactado"));
        return false;
    }
    if (!zip.setCurrentFile(caminho, QuaZip::csInsensitive)) {
        if (opcional)
            return true;   // a workbook without texts or styles has no such part
        if (erro)
            *erro = naoEhXlsx(m_arquivo, QStringLiteral("falta a parte \"%1\"").arg(caminho));
        return false;
    }
    // The item stream reports excedeu() once the part's unpacked bytes pass LimiteParteXml.
    ArquivoZip::ItemEmFluxo item(zip, LimiteParteXml);
    auto grande = [&] {
        if (erro)
            *erro = ArquivoZip::textoItemGrande(caminho, m_arquivo, LimiteParteXml);
        return false;
    };
    auto corrompida = [&] {
        if (erro)
            *erro = naoEhXlsx(m_arquivo, QStringLiteral("a parte \"%1\" está corrompida").arg(caminho));
        return false;
    };
    if (!item.open(QIODevice::ReadOnly))
        return item.excedeu() ? grande() : corrompida();
    XmlLimitado xml(&item);
    QXmlStreamReader& x = xml.x;
    // The checks below run in a fixed order, and the first one that applies decides the message:
    // the part's size, then a bound of XmlLimitado, then the callback's own refusal, then an XML
    // error. After all of those, an item that does not report itself intact fails the part.
    const bool lida = le(xml);
    if (item.excedeu())
        return grande();
    if (!xml.excesso.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("A planilha \"%1\" não pode ser lida: a parte \"%2\" tem %3; o arquivo não foi lido.")
                        .arg(m_arquivo, caminho, xml.excesso);
        return false;
    }
    if (!lida)
        return false;   // the reader's own message is in *erro
    if (x.hasError()) {
        // A part cut short by a damaged archive reads as broken XML: the archive is what is wrong.
        if (!item.integro())
            return corrompida();
        // With erroXmlDoLeitor set, the callback has already written its own message, one that
        // names the sheet, and it is kept.
        if (erro && !erroXmlDoLeitor)
            *erro = naoEhXlsx(m_arquivo, x.errorString());
        return false;
    }
    // A part that parsed cleanly still fails when its item does not report itself intact at the
    // end.
    return item.integro() || corrompida();
}

bool LeitorXlsx::abre(const QString& arquivo, QString* erro)
{
    // The file is opened in three steps. workbook.xml gives the sheet names, their relationship
    // ids and the 1904 flag. The relationships file maps those ids to part paths. Then the shared
    // strings and the styles are loaded, and every later leFolha depends on them.
    m_arquivo = arquivo;
    m_nomes.clear();
    m_partes.clear();
    QList<std::pair<QString, QString>> folhas;   // name and relationship id, in workbook order
    const bool livro = leEmFluxo(
        QStringLiteral("xl/workbook.xml"),
        [&](XmlLimitado& l) {
            QXmlStreamReader& x = l.x;
            while (l.proximo()) {
                if (!x.isStartElement())
                    continue;
                if (x.name() == QLatin1String("workbookPr")) {
                    const QStringView v = x.attributes().value(QLatin1String("date1904"));
                    m_1904 = v == QLatin1String("1") || v == QLatin1String("true");
                } else if (x.name() == QLatin1String("sheet")) {
                    QString id;
                    // Matched on the local name only, so the r:id attribute is found whatever
                    // prefix the file binds to its namespace.
                    for (const QXmlStreamAttribute& a : x.attributes())
                        if (a.name() == QLatin1String("id"))   // r:id, whatever the prefix
                            id = a.value().toString();
                    folhas.append({x.attributes().value(QLatin1String("name")).toString(), id});
                }
            }
            return true;
        },
        erro);
    if (!livro)
        return false;
    QHash<QString, QString> alvos;
    const bool relacoes = leEmFluxo(
        QStringLiteral("xl/_rels/workbook.xml.rels"),
        [&](XmlLimitado& l) {
            while (l.proximo())
                if (l.x.isStartElement() && l.x.name() == QLatin1String("Relationship"))
                    alvos.insert(l.x.attributes().value(QLatin1String("Id")).toString(),
                                 l.x.attributes().value(QLatin1String("Target")).toString());
            return true;
        },
        erro);
    if (!relacoes)
        return false;
    // Sheets with no target are dropped. m_nomes and m_partes stay parallel, but an index into
    // them can differ from the sheet's position in the workbook.
    for (const auto& [nome, id] : folhas) {
        const QString alvo = alvos.value(id);
        if (alvo.isEmpty())
            continue;   // a chart sheet or a broken link: not a worksheet we can read
        const std::optional<QString> parte = resolveAlvo(alvo);
        // A single target that climbs out of the package fails the whole file, not just that
        // sheet.
        if (!parte) {
            if (erro)
                *erro = naoEhXlsx(arquivo, QStringLiteral("a folha \"%1\" aponta para \"%2\", fora do arquivo").arg(nome, alvo));
            return false;
        }
        m_nomes.append(nome);
        m_partes.append(*parte);
    }
    if (m_nomes.isEmpty()) {
        if (erro)
            *erro = naoEhXlsx(arquivo, QStringLiteral("nenhuma folha de dados"));
        return false;
    }
    return leTextosCompartilhados(erro) && leEstilos(erro);
}

bool LeitorXlsx::leTextosCompartilhados(QString* erro)
{
    // A cell of type "s" holds a position in this list. Every <si> is appended, even an empty one,
    // so the positions match the file's.
    m_textos.clear();
    return leEmFluxo(
        QStringLiteral("xl/sharedStrings.xml"),
        [&](XmlLimitado& l) {
            while (l.proximo()) {
                if (!l.x.isStartElement() || l.x.name() != QLatin1String("si"))
                    continue;
                // Checked before appending, so the list never passes the bound. It is also cleared
                // so that nothing half-read is kept.
                if (m_textos.size() >= LimiteTextosCompartilhados) {
                    m_textos.clear();
                    if (erro)
                        *erro = QStringLiteral("A planilha \"%1\" não pode ser lida: ela tem mais de %2 textos, mais "
                                               "do que qualquer tabela de índices ou extrato pode ter; o arquivo não "
                                               "foi lido.")
                                    .arg(m_arquivo, milhares(LimiteTextosCompartilhados));
                    return false;
                }
                m_textos.append(leTextoRico(l));
            }
            return true;
        },
        erro, true);
}

bool LeitorXlsx::leEstilos(QString* erro)
{
    // Built with one entry for each <xf> inside <cellXfs>, in order. The "s" attribute of a cell
    // is that position, and the entry says whether its number format shows a date.
    m_estiloData.clear();
    return leEmFluxo(
        QStringLiteral("xl/styles.xml"),
        [&](XmlLimitado& l) {
            QXmlStreamReader& x = l.x;
            QHash<int, QString> formatos;
            bool emCellXfs = false;
            while (l.proximo()) {
                if (x.isStartElement()) {
                    if (x.name() == QLatin1String("numFmt"))
                        formatos.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                        x.attributes().value(QLatin1String("formatCode")).toString());
                    else if (x.name() == QLatin1String("cellXfs"))
                        emCellXfs = true;
                    else if (emCellXfs && x.name() == QLatin1String("xf")) {
                        const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                        m_estiloData.append(formatoDeData(id, formatos.value(id)));
                    }
                } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                    emCellXfs = false;
                }
            }
            return true;
        },
        erro, true);
}

std::optional<FolhaPlanilha> LeitorXlsx::leFolha(int indice, QString* erro)
{
    if (indice < 0 || indice >= m_partes.size()) {
        if (erro)
            *erro = QStringLiteral("A planilha não tem a folha %1.").arg(indice + 1);
        return std::nullopt;
    }
    FolhaPlanilha folha;
    folha.nome = m_nomes[indice];
    auto texto = [&](const QString& motivo) {
        return QStringLiteral("A folha \"%1\" da planilha \"%2\" não pode ser lida: %3.").arg(folha.nome, m_arquivo, motivo);
    };
    // Read as a stream straight from the archive, and stopped as soon as the sheet holds more than any table or
    // statement of the program can: memory stays bounded whatever the file's size.
    qint64 celulas = 0;
    auto le = [&](XmlLimitado& xml) {
    QXmlStreamReader& x = xml.x;
    auto falha = [&](const QString& motivo) {
        if (erro)
            *erro = texto(motivo);
        return false;
    };
    // linha is -1 until the first <row>. A row without "r" comes right after the previous one:
    // r="3" followed by a bare <row> gives rows 2 and then 3, 0-based.
    int linha = -1, proximaColuna = 0;
    while (xml.proximo()) {
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            linha = ok && r >= 1 ? r - 1 : linha + 1;
            proximaColuna = 0;
            continue;
        }
        if (x.name() != QLatin1String("c"))
            continue;
        // A cell without "r" takes the column after the last cell in its row. One that comes
        // before any <row> lands in row 0.
        int l = linha < 0 ? 0 : linha, c = proximaColuna;
        const QStringView ref = x.attributes().value(QLatin1String("r"));
        // A malformed reference fails the whole sheet rather than placing the cell at a guessed
        // address.
        if (!ref.isEmpty() && !leReferencia(ref, &l, &c))
            return falha(QStringLiteral("referência de célula inválida \"%1\"").arg(ref.toString()));
        proximaColuna = c + 1;
        const QString tipo = x.attributes().value(QLatin1String("t")).toString();
        const int estilo = x.attributes().value(QLatin1String("s")).toInt();

        QString valor;
        bool temValor = false;
        QString inline_;
        // Reads up to this cell's </c>. <v> and <is> carry the value; everything else is skipped,
        // including <f>.
        while (xml.proximo()) {
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("v")) {
                    valor = xml.texto();
                    temValor = true;
                } else if (x.name() == QLatin1String("is")) {
                    inline_ = leTextoRico(xml);
                    temValor = true;
                } else {
                    xml.pula();   // formulas and extensions: the cached value is what counts
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                break;
            }
        }
        // Cells with a style but no value are left out, as empty ones are in poe.
        if (!temValor)
            continue;

        CelulaPlanilha cel;
        const QString onde = enderecoCelula(l, c);
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            // The text is a position in m_textos. A position outside it fails the sheet rather
            // than giving the cell an empty text.
            const int i = valor.trimmed().toInt(&ok);
            if (!ok || i < 0 || i >= m_textos.size())
                return falha(QStringLiteral("texto inexistente na célula %1").arg(onde));
            cel.tipo = CelulaPlanilha::Tipo::Texto;
            cel.texto = m_textos[i];
        } else if (tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str")) {
            cel.tipo = CelulaPlanilha::Tipo::Texto;
            cel.texto = tipo == QLatin1String("str") ? valor : inline_;
        } else if (tipo == QLatin1String("b")) {
            // Only "1" is true; "true", "0" or anything else gives FALSO.
            poeLogico(&cel, valor.trimmed() == QLatin1String("1"));
        } else if (tipo == QLatin1String("e")) {
            cel.tipo = CelulaPlanilha::Tipo::Erro;
            cel.texto = valor;
        } else if (tipo == QLatin1String("d")) {
            // Only the first ten characters are parsed, so an ISO value that also carries a time
            // still yields its day.
            const QDate d = QDate::fromString(valor.left(10), Qt::ISODate);
            if (!d.isValid())
                return falha(QStringLiteral("data inválida na célula %1").arg(onde));
            poeData(&cel, d);
        } else {
            // The type "n" or no type at all. The text keeps the stored digits as they are, not
            // reformatted.
            bool ok = false;
            const double v = valor.trimmed().toDouble(&ok);
            if (!ok)
                return falha(QStringLiteral("número inválido na célula %1").arg(onde));
            cel.tipo = CelulaPlanilha::Tipo::Numero;
            cel.numero = v;
            cel.texto = valor.trimmed();
            // A style index outside the table, or a serial with no real day, leaves the cell a
            // number.
            if (estilo >= 0 && estilo < m_estiloData.size() && m_estiloData[estilo]) {
                if (const QDate d = dataDoNumeroExcel(v, m_1904); d.isValid())
                    poeData(&cel, d);
            }
        }
        folha.poe(l, c, cel);
        // celulas.size() counts filled rows, while the counter counts every cell put, including
        // one written twice at the same address.
        if (folha.celulas.size() > LimiteLinhasFolha || ++celulas > LimiteCelulasFolha)
            return falha(textoFolhaGrande());
    }
    // erro gets the sheet's own wording but true is returned. leEmFluxo then sees hasError and,
    // given erroXmlDoLeitor, keeps this message and fails the read, or blames the archive when its
    // item is not intact.
    if (x.hasError() && erro)
        *erro = texto(x.errorString());
    return true;
    };
    if (!leEmFluxo(m_partes[indice], le, erro, false, true))
        return std::nullopt;
    return folha;
}

// ---- .xls --------------------------------------------------------------------------------------------------------

namespace {
// Maps the freexl codes this reader meets to Portuguese reasons. Any other code is shown by its
// number.
QString motivoFreexl(int codigo)
{
    switch (codigo) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("o arquivo não existe ou não pode ser lido");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("memória insuficiente");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("o arquivo não contém uma pasta de trabalho do Excel");
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("conjunto de caracteres não suportado");
    case FREEXL_INVALID_CHARACTER: return QStringLiteral("caractere inválido no texto");
    default: return QStringLiteral("arquivo danificado (código %1)").arg(codigo);
    }
}
} // namespace

namespace {
// A formula cell as the result Excel stored with it; false when there is none.
bool resultadoDaFormula(const ResultadoFormulaXls& f, bool sistema1904, CelulaPlanilha* cel)
{
    // A Numero result with a date format and a valid day becomes a Data cell that keeps its serial
    // in numero. A result with no real day falls through and stays a number.
    switch (f.tipo) {
    case ResultadoFormulaXls::Tipo::Numero:
        if (!std::isfinite(f.numero))
            return false;
        if (f.formatoData) {
            if (const QDate d = dataDoNumeroExcel(f.numero, sistema1904); d.isValid()) {
                poeData(cel, d);
                cel->numero = f.numero;
                return true;
            }
        }
        // As Excel shows it: fifteen significant digits (=0.2+0.4 is kept as 0.6000000000000001).
        cel->tipo = CelulaPlanilha::Tipo::Numero;
        // Both the text and the number are rounded to 15 significant digits, so a cell reads the
        // same as a typed one: 1/3 becomes "0.333333333333333" and the number read back from that
        // text.
        cel->texto = QString::number(f.numero, 'g', 15);
        cel->numero = cel->texto.toDouble();
        return true;
    case ResultadoFormulaXls::Tipo::Texto:
        cel->tipo = CelulaPlanilha::Tipo::Texto;
        cel->texto = f.texto;
        return true;
    case ResultadoFormulaXls::Tipo::Logico:
        poeLogico(cel, f.numero != 0);
        return true;
    case ResultadoFormulaXls::Tipo::Erro:
        cel->tipo = CelulaPlanilha::Tipo::Erro;
        cel->texto = f.texto;
        return true;
    // No stored result makes this return false, and leFolha then refuses the sheet and names the
    // cell.
    case ResultadoFormulaXls::Tipo::SemResultado: break;
    }
    return false;
}
} // namespace

QString& LeitorXls::programaProva()
{
    // Static storage behind a reference, so a caller can set the program's path once. Empty means
    // the program beside the executable.
    static QString programa;
    return programa;
}

int& LeitorXls::tempoLimiteProvaMs()
{
    // The base timeout in milliseconds, changed through the reference.
    static int limite = 60000;
    return limite;
}

qint64 LeitorXls::tempoLimiteProvaMs(const QString& arquivo)
{
    // One second is added for each whole MiB of the file. A 5.5 MiB file with the base of 60000 ms
    // gets 60000 + 5·1000 = 65000 ms.
    return tempoLimiteProvaMs() + QFileInfo(arquivo).size() / (1024 * 1024) * 1000;
}

namespace {
// Percent-encoding keeps tabs and newlines inside names and texts from breaking the line protocol.
// decodifica reverses it.
QByteArray codifica(const QString& t) { return t.toUtf8().toPercentEncoding(); }
QString decodifica(const QByteArray& t) { return QString::fromUtf8(QByteArray::fromPercentEncoding(t)); }
} // namespace

// Runs inside the trial program. It writes one line each: E for an open failure, F for each sheet
// name, L for the index asked, a C line per cell, X for a sheet failure, and FIM last. It returns
// 0 every time; the parent tells a finished run from a cut-off one by FIM and by the exit status.
int LeitorXls::leParaProva(const QString& arquivo, int folha, FILE* saida)
{
    auto linha = [&](const QByteArray& l) {
        std::fwrite(l.constData(), 1, size_t(l.size()), saida);
        std::fputc('\n', saida);
    };
    LeitorXls leitor;
    QString erro;
    // A workbook whose other sheets are large is given to the library as a copy holding only the sheet asked for,
    // kept in memory: nothing is left on disk should this process be stopped.
    QString caminho = arquivo;
    QFile copia;
    // An anonymous in-memory file. MFD_CLOEXEC keeps it from passing to any program started from
    // here.
    const int fd = memfd_create("quintara-prova-xls", MFD_CLOEXEC);
    // With AutoCloseHandle, QFile closes the descriptor when copia is destroyed. When it cannot
    // open it, the else branch closes it directly.
    if (fd >= 0 && copia.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        // When the reduction is declined or the flush fails, caminho stays the user's file and the
        // copy is left unused.
        if (reduzPastaXls(arquivo, folha, &copia) && copia.flush())
            caminho = QStringLiteral("/proc/self/fd/%1").arg(fd);
    } else if (fd >= 0) {
        ::close(fd);
    }
    // Messages name the user's file while the bytes are read from caminho. Because the copy keeps
    // every sheet's name and position, the sheet index still points at the same sheet.
    if (!leitor.abre(arquivo, caminho, &erro)) {
        linha("E\t" + codifica(erro));
        return 0;
    }
    for (const QString& nome : leitor.nomesFolhas())
        linha("F\t" + codifica(nome));
    // Only the sheet asked for: the others may be large, and the program never needs them.
    if (folha >= 0 && folha < leitor.nomesFolhas().size()) {
        linha("L\t" + QByteArray::number(folha));
        const std::optional<FolhaPlanilha> lida = leitor.leFolha(folha, &erro);
        if (!lida) {
            linha("X\t" + codifica(erro));
        } else {
            for (auto l = lida->celulas.cbegin(); l != lida->celulas.cend(); ++l)
                for (auto c = l.value().cbegin(); c != l.value().cend(); ++c) {
                    const CelulaPlanilha& cel = c.value();
                    // Fields are row, column, type as an int, the number at 17 significant digits
                    // so the double comes back unchanged, the ISO date (empty when there is none)
                    // and the encoded text.
                    linha("C\t" + QByteArray::number(l.key()) + '\t' + QByteArray::number(c.key()) + '\t' +
                          QByteArray::number(int(cel.tipo)) + '\t' + QByteArray::number(cel.numero, 'g', 17) + '\t' +
                          cel.data.toString(Qt::ISODate).toLatin1() + '\t' + codifica(cel.texto));
                }
        }
    }
    // Written only after every other line, so its absence in the parent means the output was cut
    // off.
    linha("FIM");
    return 0;
}

namespace {
// What the trial program may send back, whatever it is made to say: a sheet within the bounds takes a few megabytes
// (a line of a few numbers per cell), or some tens with long texts in its cells.
constexpr qint64 LimiteSaidaProva = 64LL * 1024 * 1024;
} // namespace

std::unique_ptr<LeitorPlanilha> LeitorXls::lePorProva(const QString& arquivo, Prova* prova, QString* erro,
                                                      const OpcoesLeitura& opcoes)
{
    // The .xls library (freexl 1.0.6) crashes, or loops, on some damaged files, inside freexl_open itself, and a
    // file it survives in one process may still have it write out of bounds: it would end or freeze the program
    // with the user's unsaved work. So the workbook is read by a small program of its own (a fresh process, never
    // a copy of this multi-threaded one), under a time limit, and only the cells of the sheet asked for come back.
    *prova = Prova::Falha;
    // The program beside the executable unless programaProva() names another.
    const QString programa = programaProva().isEmpty()
                                 ? QCoreApplication::applicationDirPath() + QStringLiteral("/") + QLatin1String(ProgramaProva)
                                 : programaProva();
    if (!QFileInfo(programa).isExecutable()) {
        *prova = Prova::SemPrograma;
        return nullptr;
    }
    auto leitor = std::make_unique<LeitorXls>();
    // Marks the reader so that leFolha answers from m_lidas and m_errosLidas instead of a freexl
    // handle, which it never has.
    leitor->m_lidoPelaProva = true;
    leitor->m_arquivo = arquivo;
    leitor->m_opcoes = opcoes;
    FolhaPlanilha* folha = nullptr;   // the sheet being received
    int indiceFolha = -1;
    QString erroFolha;
    qint64 celulas = 0;
    bool fim = false, grande = false;
    QString recusa;   // the reader's own refusal of the file
    // One line of the program's answer; false when it says more than a sheet within the bounds can hold.
    auto recebe = [&](const QByteArray& l) {
        const QList<QByteArray> campos = l.split('\t');
        if (campos.first() == "C" && campos.size() == 7 && folha) {
            CelulaPlanilha cel;
            cel.tipo = CelulaPlanilha::Tipo(campos[3].toInt());
            cel.numero = campos[4].toDouble();
            cel.data = QDate::fromString(QString::fromLatin1(campos[5]), Qt::ISODate);
            cel.texto = decodifica(campos[6]);
            folha->poe(campos[1].toInt(), campos[2].toInt(), cel);
            return ++celulas <= LimiteCelulasFolha && folha->celulas.size() <= LimiteLinhasFolha;
        }
        if (campos.first() == "F" && campos.size() == 2) {
            leitor->m_nomes << decodifica(campos[1]);
        } else if (campos.first() == "L" && campos.size() == 2) {
            bool ok = false;
            const int i = campos[1].toInt(&ok);
            // The index must fall among the names already received, so the F lines have to come
            // before the L line. The map entry for the sheet is created here.
            if (ok && i >= 0 && i < leitor->m_nomes.size()) {
                indiceFolha = i;
                folha = &leitor->m_lidas[i];
                folha->nome = leitor->m_nomes[i];
            }
        } else if (campos.first() == "X" && campos.size() == 2 && folha) {
            erroFolha = decodifica(campos[1]);
        } else if (campos.first() == "E" && campos.size() == 2) {
            recusa = decodifica(campos[1]);
        } else if (campos.first() == "FIM") {
            fim = true;
        }
        return true;
    };

    QProcess p;
    // What the library or a sanitizer says while it fails is of no use here: the caller gives the message.
    p.setStandardErrorFile(QProcess::nullDevice());
    // The sheet, and who may wait for it: the program ends itself should this one end first.
    p.start(programa, {arquivo, QString::number(opcoes.folha), QString::number(QCoreApplication::applicationPid())});
    // Starting is given only the base timeout; the timeout that grows with the file's size applies
    // from here on.
    if (!p.waitForStarted(tempoLimiteProvaMs())) {
        *prova = Prova::SemPrograma;
        return nullptr;
    }
    // Waited for in short slices, reading its answer as it comes: the caller's window keeps painting and the user
    // may cancel, and an answer beyond the bounds stops it there.
    QElapsedTimer relogio;
    relogio.start();
    const qint64 limite = tempoLimiteProvaMs(arquivo);
    qint64 recebidos = 0;
    auto para = [&](Prova motivo) {
        p.kill();
        p.waitForFinished(5000);
        *prova = motivo;
        return nullptr;
    };
    for (;;) {
        // Blocks for at most 100 ms each time. Once the program has ended, the loop below also
        // takes a last line that has no newline.
        const bool terminou = p.state() == QProcess::NotRunning || p.waitForFinished(100);
        while (p.canReadLine() || (terminou && p.bytesAvailable() > 0)) {
            const QByteArray l = p.readLine();
            recebidos += l.size();
            // recebidos counts raw bytes, newline included, whether or not a line was accepted.
            if (!recebe(l.endsWith('\n') ? l.chopped(1) : l) || recebidos > LimiteSaidaProva) {
                grande = true;
                break;
            }
        }
        if (grande) {
            // Unlike the other stops, this sets erro here, so the message can name the sheet being
            // received.
            para(Prova::GrandeDemais);
            if (erro)
                *erro = QStringLiteral("A folha \"%1\" da planilha \"%2\" não pode ser lida: %3.")
                            .arg(folha ? folha->nome : QString(), arquivo, textoFolhaGrande());
            return nullptr;
        }
        if (terminou)
            break;
        if (opcoes.continua && !opcoes.continua())
            return para(Prova::Cancelada);
        if (relogio.elapsed() > limite)
            return para(Prova::TempoEsgotado);
    }
    // A crash, a nonzero exit or a missing FIM gives nullptr with prova still Falha. erro is set
    // only when the program ended normally after an E line.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !fim) {
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && !recusa.isEmpty() && erro)
            *erro = recusa;   // the library's own refusal, worded by the reader
        return nullptr;
    }
    // An X line drops the half-received sheet and keeps its message, so leFolha reports it without
    // running the program again.
    if (folha && !erroFolha.isEmpty()) {
        leitor->m_lidas.remove(indiceFolha);
        leitor->m_errosLidas.insert(indiceFolha, erroFolha);
    }
    *prova = Prova::Sobrevive;
    return leitor;
}

LeitorXls::Prova LeitorXls::provaLeitura(const QString& arquivo)
{
    Prova prova = Prova::Falha;
    // The reader is discarded and only the outcome of the trial is kept.
    lePorProva(arquivo, &prova);
    return prova;
}

QString LeitorXls::textoProva(Prova prova, const QString& arquivo)
{
    switch (prova) {
    case Prova::Sobrevive: return {};
    case Prova::Falha: break;
    case Prova::TempoEsgotado:
        // Sheets past the bounds are refused as such long before this: a reading this slow is the library stuck
        // on the file, or a machine far slower than any this was measured on, and either way not certainly damage.
        return QStringLiteral("A planilha \"%1\" não pode ser lida: a leitura passou de %2 segundos sem terminar. Abra-a "
                              "no Excel, grave-a novamente (de preferência como .xlsx) e tente de novo.")
            .arg(arquivo)
            .arg((tempoLimiteProvaMs(arquivo) + 999) / 1000);
    case Prova::Cancelada: return QStringLiteral("A leitura da planilha \"%1\" foi cancelada.").arg(arquivo);
    case Prova::GrandeDemais:
        return QStringLiteral("A planilha \"%1\" não pode ser lida: %2.").arg(arquivo, textoFolhaGrande());
    case Prova::SemPrograma:
        return QStringLiteral("A planilha \"%1\" não pode ser lida: falta o programa \"%2\", que acompanha o Quintara "
                              "e confere as planilhas .xls. Instale o Quintara novamente, ou grave a planilha como "
                              ".xlsx e tente de novo.")
            .arg(arquivo, QLatin1String(ProgramaProva));
    }
    // Falha, and any value not handled above, gives the damaged-file message.
    return QStringLiteral("A planilha \"%1\" não pode ser lida: o arquivo está danificado.").arg(arquivo);
}


LeitorXls::~LeitorXls()
{
    if (m_handle)
        freexl_close(m_handle);
}

bool LeitorXls::abre(const QString& arquivo, QString* erro)
{
    // The path read and the path named in messages are the same.
    return abre(arquivo, arquivo, erro);
}

bool LeitorXls::abre(const QString& arquivo, const QString& caminho, QString* erro)
{
    // Closes the handle on every failure, so m_handle is null afterwards and leFolha refuses to
    // read.
    auto falha = [&](const QString& motivo) {
        if (erro)
            *erro = QStringLiteral("A planilha \"%1\" não pode ser lida: %2.").arg(arquivo, motivo);
        if (m_handle) {
            freexl_close(m_handle);
            m_handle = nullptr;
        }
        return false;
    };
    // encodeName turns the path into the local 8-bit form that freexl's C interface takes.
    const int r = freexl_open(QFile::encodeName(caminho).constData(), &m_handle);
    if (r != FREEXL_OK)
        return falha(motivoFreexl(r));
    unsigned int senha = 0, folhas = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &senha) == FREEXL_OK && senha == FREEXL_BIFF_OBFUSCATED)
        return falha(QStringLiteral("a planilha está protegida por senha"));
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &folhas) != FREEXL_OK || folhas == 0)
        return falha(QStringLiteral("nenhuma folha de dados"));
    for (unsigned int i = 0; i < folhas; ++i) {
        const char* nome = nullptr;
        if (freexl_get_worksheet_name(m_handle, (unsigned short)i, &nome) != FREEXL_OK)
            return falha(QStringLiteral("nome da folha %1 ilegível").arg(i + 1));
        m_nomes.append(QString::fromUtf8(nome ? nome : ""));
    }
    QString motivo;
    // The formulas are read from caminho, the same bytes freexl saw. Failing to follow them fails
    // the whole open.
    std::optional<FormulasXls> formulas = leFormulasXls(caminho, &motivo);
    if (!formulas)
        return falha(motivo);
    m_formulas = std::move(*formulas);
    // Matched by name, in order, should the library list the sheets otherwise; by position when a name reads
    // differently (an old code page).
    m_folhaDasFormulas.clear();
    // Searching from proxima keeps matched positions in increasing order. With library names [Jan,
    // X, Mar] and formula names [Jan, Fev, Mar], Jan gives 0 and Mar gives 2. X is not found and
    // falls back to its own position, 1; -1 is used only when that position does not exist.
    int proxima = 0;
    for (int i = 0; i < m_nomes.size(); ++i) {
        const int j = m_formulas.nomes.indexOf(m_nomes[i], proxima);
        if (j >= 0)
            proxima = j + 1;
        m_folhaDasFormulas.append(j >= 0 ? j : (i < m_formulas.folhas.size() ? i : -1));
    }
    unsigned int modo = 0;
    // 1900 dates unless freexl reports the 1904 mode.
    m_1904 = freexl_get_info(m_handle, FREEXL_BIFF_DATEMODE, &modo) == FREEXL_OK && modo == FREEXL_BIFF_DATEMODE_1904;
    return true;
}

std::optional<FolhaPlanilha> LeitorXls::leFolha(int indice, QString* erro)
{
    FolhaPlanilha folha;
    auto falha = [&](const QString& motivo) -> std::optional<FolhaPlanilha> {
        if (erro)
            *erro = QStringLiteral("A folha \"%1\" não pode ser lida: %2.").arg(folha.nome, motivo);
        return std::nullopt;
    };
    // A reader with no handle reads nothing unless it was filled by the trial program.
    if ((!m_handle && !m_lidoPelaProva) || indice < 0 || indice >= m_nomes.size()) {
        if (erro)
            *erro = QStringLiteral("A planilha não tem a folha %1.").arg(indice + 1);
        return std::nullopt;
    }
    if (m_lidoPelaProva) {
        // A sheet the trial program neither sent nor refused. A fresh run reads it, and the result
        // is copied into this reader's caches, so a later call does not run the program again.
        if (!m_lidas.contains(indice) && !m_errosLidas.contains(indice)) {
            // A sheet other than the one the program was asked for: asked of it now.
            OpcoesLeitura opcoes = m_opcoes;
            opcoes.folha = indice;
            Prova prova = Prova::Falha;
            QString motivo;
            const std::unique_ptr<LeitorPlanilha> outra = lePorProva(m_arquivo, &prova, &motivo, opcoes);
            // A successful trial returns a LeitorXls. On failure the pointer is null, and the
            // run's message or textoProva is reported.
            auto* xls = dynamic_cast<LeitorXls*>(outra.get());
            if (xls && xls->m_lidas.contains(indice))
                m_lidas.insert(indice, xls->m_lidas.value(indice));
            else if (xls && xls->m_errosLidas.contains(indice))
                m_errosLidas.insert(indice, xls->m_errosLidas.value(indice));
            else {
                if (erro)
                    *erro = motivo.isEmpty() ? textoProva(prova, m_arquivo) : motivo;
                return std::nullopt;
            }
        }
        if (m_errosLidas.contains(indice)) {
            if (erro)
                *erro = m_errosLidas.value(indice);
            return std::nullopt;
        }
        return m_lidas.value(indice);
    }
    folha.nome = m_nomes[indice];
    int r = freexl_select_active_worksheet(m_handle, (unsigned short)indice);
    if (r != FREEXL_OK)
        return falha(motivoFreexl(r));
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    // Every cell of the rows-by-columns rectangle is visited, empty ones included, so the cost
    // follows the area rather than the filled cells.
    r = freexl_worksheet_dimensions(m_handle, &linhas, &colunas);
    if (r != FREEXL_OK)
        return falha(motivoFreexl(r));
    qint64 celulas = 0;
    for (unsigned int l = 0; l < linhas; ++l) {
        for (unsigned short c = 0; c < colunas; ++c) {
            FreeXL_CellValue v;
            r = freexl_get_cell_value(m_handle, l, c, &v);
            if (r != FREEXL_OK)
                return falha(QStringLiteral("célula %1: %2").arg(enderecoCelula(int(l), c), motivoFreexl(r)));
            CelulaPlanilha cel;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cel.tipo = CelulaPlanilha::Tipo::Numero;
                cel.numero = v.value.int_value;
                cel.texto = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cel.tipo = CelulaPlanilha::Tipo::Numero;
                cel.numero = v.value.double_value;
                // 15 significant digits, matching the text of formula results and typed numbers.
                cel.texto = QString::number(v.value.double_value, 'g', 15);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cel.tipo = CelulaPlanilha::Tipo::Texto;
                cel.texto = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                break;
            case FREEXL_CELL_DATE:
            // freexl gives dates as text. Its first ten characters are read as an ISO day; when
            // they are not one, the cell keeps the text.
            case FREEXL_CELL_DATETIME: {
                const QString t = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
                if (d.isValid()) {
                    poeData(&cel, d);
                } else {
                    cel.tipo = CelulaPlanilha::Tipo::Texto;
                    cel.texto = t;
                }
                break;
            }
            case FREEXL_CELL_TIME:
                cel.tipo = CelulaPlanilha::Tipo::Texto;
                cel.texto = QString::fromUtf8(v.value.text_value ? v.value.text_value : "");
                break;
            case FREEXL_CELL_NULL:
                // freexl gives a formula cell as null. The result comes from the formula table of
                // the matching sheet, keyed by (row << 16 | column). A null cell with no formula
                // stays Vazia.
                if (const int fx = m_folhaDasFormulas.value(indice, -1); fx >= 0) {
                    const auto f = m_formulas.folhas[fx].constFind(FormulasXls::chave(int(l), c));
                    if (f != m_formulas.folhas[fx].cend() && !resultadoDaFormula(*f, m_1904, &cel))
                        return falha(QStringLiteral("a célula %1 contém uma fórmula cujo resultado não está gravado "
                                                    "no arquivo; abra a planilha no Excel e grave-a novamente, ou "
                                                    "substitua a fórmula pelo seu valor")
                                         .arg(enderecoCelula(int(l), c)));
                }
                break;
            default: break;
            }
            // Empty cells are skipped here, before the counter, so the cell limit counts only
            // filled cells.
            if (cel.tipo == CelulaPlanilha::Tipo::Vazia || (cel.tipo == CelulaPlanilha::Tipo::Texto && cel.texto.isEmpty()))
                continue;
            folha.poe(int(l), c, cel);
            if (folha.celulas.size() > LimiteLinhasFolha || ++celulas > LimiteCelulasFolha)
                return falha(textoFolhaGrande());
        }
    }
    return folha;
}

} // namespace quintara
