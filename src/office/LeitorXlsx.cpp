/*
 * Reads an .xlsx package with QuaZip and QXmlStreamReader and turns one sheet into typed cells
 * keyed by row and column. abre opens the zip once and collects the sheet names, each sheet's part
 * path (workbook.xml resolved through workbook.xml.rels), the shared strings, the date flag per
 * cell style and the 1904 flag. leFolha then reopens the zip, streams the chosen part and uses
 * that saved state to decide each cell's type. So abre must succeed before leFolha can read
 * anything.
 */
#include "LeitorXlsx.h"

#include "core/Formato.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

namespace quintara {

namespace {

bool leParte(QuaZip& zip, const QString& nome, QByteArray* dados)
{
    // Part names inside the zip are matched without regard to case.
    if (!zip.setCurrentFile(nome, QuaZip::csInsensitive))
        return false;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *dados = f.readAll();
    f.close();
    // The part counts as read only when QuaZip reports no zip error after closing it, so a damaged
    // entry gives false even when readAll returned bytes.
    return f.getZipError() == 0;
}

// "AB12" → column 28 (from 1), row 12.
bool endereco(QStringView ref, int* linha, int* coluna)
{
    int c = 0, i = 0;
    // The letters are a base-26 number with A=1, so "AB" gives 1*26+2 = 28. A reference with no
    // digits, such as "C", fails because toInt on an empty view fails.
    while (i < ref.size() && ref[i].isLetter()) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    const int l = ref.mid(i).toInt(&ok);
    if (!ok || c == 0)
        return false;
    *linha = l;
    *coluna = c;
    return true;
}

bool formatoDeData(int id, const QString& codigo)
{
    // Built-in number format ids in these ranges are taken as dates without looking at any format
    // code.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    if (codigo.isEmpty())
        return false;
    QString c = codigo;
    // Quoted literals, bracketed sections such as colours or elapsed-time markers, and
    // backslash-escaped characters are removed first, so a letter d or y inside "days" does not
    // make the format a date.
    c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]|\\\\.")));
    // Any remaining d, y or m counts, and an m counts whether it stands for month or minute.
    return c.contains(QRegularExpression(QStringLiteral("[dDyY]|[mM]")));
}

QString pasta(const QString& parte)
{
    const int i = parte.lastIndexOf(QLatin1Char('/'));
    // Keeps the trailing slash, so "xl/workbook.xml" gives "xl/", ready for resolve to append a
    // target.
    return i < 0 ? QString() : parte.left(i + 1);
}

QString resolve(const QString& base, const QString& alvo)
{
    // A leading slash makes the target relative to the package root, and zip entry names carry no
    // leading slash.
    if (alvo.startsWith(QLatin1Char('/')))
        return alvo.mid(1);
    // "xl/" plus "../media/a.xml" gives "xl", "..", "media", "a.xml". The ".." drops "xl", so the
    // result is "media/a.xml".
    QStringList partes = (base + alvo).split(QLatin1Char('/'));
    QStringList saida;
    for (const QString& p : partes) {
        if (p == QLatin1String(".."))
            saida.removeLast();
        else if (p != QLatin1String("."))
            saida << p;
    }
    return saida.join(QLatin1Char('/'));
}

} // namespace

QString LeitorXlsx::Celula::texto() const
{
    switch (tipo) {
    case Tipo::Vazia: return {};
    // A date cell whose day number had no date, such as day 60 of the 1900 system, is shown as its
    // stored number.
    case Tipo::Data: return data.isValid() ? DateToStr(data) : FloatToStr(numero);
    case Tipo::Numero: return FloatToStr(numero);
    default: return valor;
    }
}

const LeitorXlsx::Celula& LeitorXlsx::Folha::celula(int linha, int coluna) const
{
    // Absent cells return one shared empty cell, so callers can read any address without adding
    // entries to the map.
    static const Celula vazia;
    const auto l = celulas.constFind(linha);
    if (l == celulas.cend())
        return vazia;
    const auto c = l->constFind(coluna);
    return c == l->cend() ? vazia : *c;
}

QDate LeitorXlsx::dataDoNumero(double dia, bool sistema1904)
{
    const qint64 n = static_cast<qint64>(std::floor(dia));
    if (sistema1904)
        return n < 0 ? QDate() : QDate(1904, 1, 1).addDays(n);
    // Days 1 to 59 count from 31/12/1899, so day 59 is 28/02/1900. From day 61 on they count from
    // 30/12/1899, one day earlier, to skip the fictitious 29/02, so day 61 is 01/03/1900.
    if (n < 1 || n == 60)
        return {};
    return n < 60 ? QDate(1899, 12, 31).addDays(n) : QDate(1899, 12, 30).addDays(n);
}

bool LeitorXlsx::abre(const QString& arquivo, QString* erro)
{
    auto falha = [&](const QString& m) {
        if (erro)
            *erro = m;
        return false;
    };
    // All per-workbook state is cleared, so reopening with another file leaves nothing of the last
    // one.
    m_arquivo = arquivo;
    m_nomes.clear();
    m_partes.clear();
    m_textos.clear();
    m_estiloData.clear();
    QuaZip zip(arquivo);
    if (!zip.open(QuaZip::mdUnzip))
        return falha(QStringLiteral("Não foi possível ler o arquivo \"%1\" como uma planilha do Excel (.xlsx).").arg(arquivo));

    QByteArray dados;
    if (!leParte(zip, QStringLiteral("xl/workbook.xml"), &dados))
        return falha(QStringLiteral("O arquivo \"%1\" não é uma planilha do Excel (.xlsx).").arg(arquivo));
    QStringList ids;
    {
        QXmlStreamReader x(dados);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                m_nomes << x.attributes().value(QLatin1String("name")).toString();
                QString id;
                // The relationship id is matched by local name, so a prefixed attribute such as
                // r:id is found whatever its namespace prefix is.
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        id = a.value().toString();
                ids << id;
            } else if (x.isStartElement() && x.name() == QLatin1String("workbookPr")) {
                const QString v = x.attributes().value(QLatin1String("date1904")).toString();
                m_1904 = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            }
        }
    }
    QHash<QString, QString> alvos;
    // The rels part is optional. Without it, or for an id it lacks, the i-th sheet falls back to
    // worksheets/sheet{i+1}.xml.
    if (leParte(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), &dados)) {
        QXmlStreamReader x(dados);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship"))
                alvos.insert(x.attributes().value(QLatin1String("Id")).toString(),
                             x.attributes().value(QLatin1String("Target")).toString());
        }
    }
    for (int i = 0; i < ids.size(); ++i)
        m_partes << resolve(QStringLiteral("xl/"), alvos.value(ids[i], QStringLiteral("worksheets/sheet%1.xml").arg(i + 1)));

    // Each si element becomes one entry, its t runs joined, so a rich-text string split into runs
    // comes back whole. The entry's position is the index that cells of type s refer to.
    if (leParte(zip, QStringLiteral("xl/sharedStrings.xml"), &dados)) {
        QXmlStreamReader x(dados);
        QString atual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                atual.clear();
                dentro = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                m_textos << atual;
                dentro = false;
            } else if (dentro && x.isStartElement() && x.name() == QLatin1String("rPh")) {
                x.skipCurrentElement();   // phonetic hints are not part of the text
            } else if (dentro && x.isStartElement() && x.name() == QLatin1String("t")) {
                atual += x.readElementText();
            }
        }
    }
    // Formats are stored in the order the xf elements appear in cellXfs, and that order is the
    // index a cell's s attribute gives. Custom codes are only known if numFmt elements come before
    // cellXfs.
    if (leParte(zip, QStringLiteral("xl/styles.xml"), &dados)) {
        QXmlStreamReader x(dados);
        QHash<int, QString> codigos;
        bool emXfs = false;
        int indice = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("numFmt")) {
                codigos.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            } else if (x.isStartElement() && x.name() == QLatin1String("cellXfs")) {
                emXfs = true;
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                emXfs = false;
            } else if (emXfs && x.isStartElement() && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                m_estiloData.insert(indice++, formatoDeData(id, codigos.value(id)));
            }
        }
    }
    // A missing sharedStrings or styles part is no error: text cells then come back empty and no
    // style shows a date.
    return true;
}

bool LeitorXlsx::leFolha(int posicao, Folha* folha, QString* erro) const
{
    auto falha = [&](const QString& m) {
        if (erro)
            *erro = m;
        return false;
    };
    // posicao counts from 1.
    if (posicao < 1 || posicao > m_partes.size())
        return falha(QStringLiteral("A planilha %1 não existe no arquivo.").arg(posicao));
    // Each call opens the zip again, so sheets can be read in any order after abre.
    QuaZip zip(m_arquivo);
    QByteArray dados;
    if (!zip.open(QuaZip::mdUnzip) || !leParte(zip, m_partes[posicao - 1], &dados))
        return falha(QStringLiteral("Não foi possível ler a planilha %1 do arquivo.").arg(posicao));
    folha->nome = m_nomes.value(posicao - 1);
    folha->celulas.clear();

    QXmlStreamReader x(dados);
    int linhaAtual = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            linhaAtual = x.attributes().value(QLatin1String("r")).toInt();
            continue;
        }
        if (!x.isStartElement() || x.name() != QLatin1String("c"))
            continue;
        int linha = linhaAtual, coluna = 0;
        const QString ref = x.attributes().value(QLatin1String("r")).toString();
        if (!endereco(ref, &linha, &coluna)) {
            const auto l = folha->celulas.constFind(linhaAtual);
            // A cell without a usable reference goes to the column after the last one already
            // stored in the current row, or to column 1 if the row has none yet.
            coluna = l == folha->celulas.cend() || l->isEmpty() ? 1 : l->lastKey() + 1;
        }
        const QString t = x.attributes().value(QLatin1String("t")).toString();
        const int estilo = x.attributes().value(QLatin1String("s")).toInt();
        QString v;
        bool temValor = false;
        // Only v and inline is content are read. A formula's f element is passed over and its
        // cached v is taken as the value.
        while (!(x.isEndElement() && x.name() == QLatin1String("c")) && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("v")) {
                v = x.readElementText();
                temValor = true;
            } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                // inline string: every <t> inside
                while (!(x.isEndElement() && x.name() == QLatin1String("is")) && !x.atEnd()) {
                    x.readNext();
                    if (x.isStartElement() && x.name() == QLatin1String("t"))
                        v += x.readElementText();
                }
                temValor = true;
            }
        }
        // Cells with a style but no value, which spreadsheet programs write for formatting only,
        // are left out of the map.
        if (!temValor)
            continue;
        Celula c;
        if (t == QLatin1String("s")) {
            c.tipo = Celula::Tipo::Texto;
            // An index outside the shared strings gives an empty text rather than failing.
            c.valor = m_textos.value(v.toInt());
        } else if (t == QLatin1String("inlineStr") || t == QLatin1String("str")) {
            c.tipo = Celula::Tipo::Texto;
            c.valor = v;
        } else if (t == QLatin1String("b")) {
            c.tipo = Celula::Tipo::Logico;
            c.numero = v.toInt();
            c.valor = c.numero != 0 ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
        } else if (t == QLatin1String("e")) {
            c.tipo = Celula::Tipo::Erro;
            c.valor = v;
        } else if (t == QLatin1String("d")) {
            c.tipo = Celula::Tipo::Data;
            // Only the date part of an ISO value is kept, so "2015-03-01T00:00:00" gives
            // 01/03/2015.
            c.data = QDate::fromString(v.left(10), Qt::ISODate);
        } else {
            bool ok = false;
            c.numero = v.toDouble(&ok);
            // A plain cell whose value is not a number is dropped.
            if (!ok)
                continue;
            c.tipo = Celula::Tipo::Numero;
            if (m_estiloData.value(estilo, false)) {
                c.tipo = Celula::Tipo::Data;
                // numero is kept, so a day number with no date still shows as a number through
                // texto().
                c.data = dataDoNumero(c.numero, m_1904);
            }
        }
        // A second cell at the same address replaces the first.
        folha->celulas[linha].insert(coluna, c);
    }
    if (x.hasError())
        return falha(QStringLiteral("A planilha %1 do arquivo está danificada.").arg(posicao));
    return true;
}

} // namespace quintara
