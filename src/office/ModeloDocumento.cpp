/*
 * Fills the user fields of an OpenDocument template. leZip reads every zip entry into memory, and
 * preencheXml rewrites content.xml and styles.xml token by token, putting the given texts into
 * field declarations and displays while collecting the names declared. preenche then checks that
 * each non-optional field was declared, rebuilds the archive in a buffer with mimetype first and
 * stored, and hands the bytes to SubstituiArquivo, so the destination changes only after every
 * step has succeeded. camposDeclarados reuses leZip to list the declarations of content.xml.
 */
#include "ModeloDocumento.h"

#include "ArquivoZip.h"
#include "core/Substituicao.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace quintara {

namespace {

// Qualified names with the usual ODF prefixes; with namespace processing off they match only parts
// that use these exact prefixes.
const QString kDecl = QStringLiteral("text:user-field-decl");
const QString kGet = QStringLiteral("text:user-field-get");
const QString kNome = QStringLiteral("text:name");
const QString kValor = QStringLiteral("office:string-value");
const QString kTipo = QStringLiteral("office:value-type");

// One zip entry: its path inside the archive and its uncompressed bytes.
struct Entrada {
    QString nome;
    QByteArray dados;
};

// Stores msg in *erro when one is given and returns false, so callers can fail with a single
// return.
bool falha(QString* erro, const QString& msg)
{
    if (erro)
        *erro = msg;
    return false;
}

// The whole file is read first and unzipped from a QBuffer. Each entry is read whole, up to
// ArquivoZip::LimiteItemEmMemoria, and one that is too large or unreadable aborts the read.
// Entries appended before a failure stay in *entradas.
bool leZip(const QString& arquivo, QList<Entrada>* entradas, QString* erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return falha(erro, QStringLiteral("Não foi possível ler o modelo \"%1\".").arg(arquivo));
    QByteArray bytes = f.readAll();
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return falha(erro, QStringLiteral("O modelo \"%1\" não é um documento válido.").arg(arquivo));
    // goToFirstFile is false on an archive with no entries, so the loop is skipped and the isEmpty
    // check below reports it as invalid.
    for (bool ok = zip.goToFirstFile(); ok; ok = zip.goToNextFile()) {
        const QString nome = zip.getCurrentFileName();
        QByteArray dados;
        switch (ArquivoZip::leItemAtual(zip, ArquivoZip::LimiteItemEmMemoria, &dados)) {
        case ArquivoZip::LeituraItem::Lido: break;
        case ArquivoZip::LeituraItem::GrandeDemais:
            return falha(erro, ArquivoZip::textoItemGrande(nome, arquivo, ArquivoZip::LimiteItemEmMemoria));
        case ArquivoZip::LeituraItem::Ilegivel:
            return falha(erro, QStringLiteral("O modelo \"%1\" está danificado.").arg(arquivo));
        }
        entradas->append({nome, dados});
    }
    zip.close();
    if (entradas->isEmpty())
        return falha(erro, QStringLiteral("O modelo \"%1\" não é um documento válido.").arg(arquivo));
    return true;
}

// Copies an XML part token by token without namespace processing, so prefixes and declarations stay as written,
// and puts the texts into the user fields.
bool preencheXml(const QByteArray& xml, const QHash<QString, QString>& valores, QSet<QString>* declarados,
                 QByteArray* saida, QString* erro, const QString& parte)
{
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false);
    // Opening WriteOnly truncates *saida, so the output holds only this part.
    QBuffer buffer(saida);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(false);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            w.writeStartDocument(r.documentVersion().isEmpty() ? QStringLiteral("1.0") : r.documentVersion().toString());
            break;
        case QXmlStreamReader::EndDocument: w.writeEndDocument(); break;
        case QXmlStreamReader::StartElement: {
            const QString nome = r.qualifiedName().toString();
            const QXmlStreamAttributes atributos = r.attributes();
            const QString campo = atributos.value(kNome).toString();
            // Example with valores {"cliente"→"X"}: <text:user-field-decl text:name="cliente"
            // office:value-type="float" office:value="0"/> is written with value-type "string" and
            // office:string-value="X" appended, while office:value stays as written. Fields absent
            // from valores are copied unchanged.
            const bool preenchido = (nome == kDecl || nome == kGet) && valores.contains(campo);
            // Every declaration's name is recorded, filled or not, so preenche can tell which
            // fields the template has; a declaration without text:name records an empty name.
            if (nome == kDecl)
                declarados->insert(campo);
            w.writeStartElement(nome);
            bool temValor = false;
            for (const QXmlStreamAttribute& a : atributos) {
                const QString qn = a.qualifiedName().toString();
                // An existing string-value is replaced in place, and the type is forced to string
                // so the value is read as text.
                if (preenchido && nome == kDecl && qn == kValor) {
                    w.writeAttribute(qn, valores.value(campo));
                    temValor = true;
                } else if (preenchido && nome == kDecl && qn == kTipo) {
                    w.writeAttribute(qn, QStringLiteral("string"));
                } else {
                    w.writeAttribute(qn, a.value().toString());
                }
            }
            // A declaration without a string-value gets one after the copied attributes.
            if (preenchido && nome == kDecl && !temValor)
                w.writeAttribute(kValor, valores.value(campo));
            if (preenchido && nome == kGet) {
                // What the field showed in the template gives way to the text.
                w.writeCharacters(valores.value(campo));
                // skipCurrentElement consumes the display's content and its own EndElement, so the
                // element is closed here and the EndElement case never sees it.
                r.skipCurrentElement();
                w.writeEndElement();
            }
            break;
        }
        // Closes the element opened by the matching StartElement; filled displays were already
        // closed above.
        case QXmlStreamReader::EndElement: w.writeEndElement(); break;
        case QXmlStreamReader::Characters:
            if (r.isCDATA())
                w.writeCDATA(r.text().toString());
            else
                w.writeCharacters(r.text().toString());
            break;
        case QXmlStreamReader::Comment: w.writeComment(r.text().toString()); break;
        case QXmlStreamReader::ProcessingInstruction:
            w.writeProcessingInstruction(r.processingInstructionTarget().toString(),
                                         r.processingInstructionData().toString());
            break;
        case QXmlStreamReader::DTD: w.writeDTD(r.text().toString()); break;
        case QXmlStreamReader::EntityReference: w.writeEntityReference(r.name().toString()); break;
        // NoToken and Invalid write nothing; an Invalid token sets the error, and atEnd then ends
        // the loop.
        default: break;
        }
    }
    // On a parse error *saida holds a partial part, which the caller drops by returning without
    // using it.
    if (r.hasError())
        return falha(erro, QStringLiteral("O modelo tem um erro em %1: %2.").arg(parte, r.errorString()));
    return true;
}

} // namespace

bool ModeloDocumento::preenche(const QString& modelo, const QString& destino, const Campos& campos, QString* erro,
                               const QStringList& opcionais)
{
    QList<Entrada> entradas;
    if (!leZip(modelo, &entradas, erro))
        return false;
    // With duplicate names in campos the last text wins, since insert overwrites the earlier one.
    QHash<QString, QString> valores;
    for (const auto& c : campos)
        valores.insert(c.first, c.second);

    QSet<QString> declarados;
    bool temConteudo = false;
    // Only content.xml and styles.xml are rewritten; every other entry keeps its bytes as read.
    for (Entrada& e : entradas) {
        if (e.nome != QLatin1String("content.xml") && e.nome != QLatin1String("styles.xml"))
            continue;
        // Only content.xml marks a text document; an archive with styles.xml alone is rejected.
        temConteudo = temConteudo || e.nome == QLatin1String("content.xml");
        QByteArray novo;
        if (!preencheXml(e.dados, valores, &declarados, &novo, erro, e.nome))
            return false;
        e.dados = novo;
    }
    if (!temConteudo)
        return falha(erro, QStringLiteral("O modelo \"%1\" não é um documento de texto.").arg(modelo));
    // Checked after both parts, so a field declared only in styles.xml also counts. Any missing
    // field stops here, before anything is written.
    for (const auto& c : campos)
        if (!declarados.contains(c.first) && !opcionais.contains(c.first))
            return falha(erro, QStringLiteral("O modelo \"%1\" não tem o campo \"%2\".").arg(modelo, c.first));

    // Built in memory, then written over an existing file in one step: only a complete document takes its name.
    QBuffer documento;
    {
        QuaZip zip(&documento);
        if (!zip.open(QuaZip::mdCreate))
            return falha(erro, QStringLiteral("Não foi possível montar o documento \"%1\".").arg(destino));
        bool ok = true;
        // The document's kind comes first and uncompressed, as word processors look for it.
        QList<Entrada> ordem;
        // mimetype moves to the front; the other entries keep their archive order.
        for (const Entrada& e : std::as_const(entradas))
            if (e.nome == QLatin1String("mimetype"))
                ordem.prepend(e);
            else
                ordem.append(e);
        for (const Entrada& e : std::as_const(ordem)) {
            QuaZipFile item(&zip);
            const bool guardado = e.nome == QLatin1String("mimetype");
            // mimetype is stored with method 0 and level 0, and the others are deflated at the
            // default level; a short write counts as a failure.
            if (!item.open(QIODevice::WriteOnly, QuaZipNewInfo(e.nome), nullptr, 0, guardado ? 0 : Z_DEFLATED,
                           guardado ? 0 : Z_DEFAULT_COMPRESSION) ||
                item.write(e.dados) != e.dados.size()) {
                ok = false;
                break;
            }
            item.close();
            // Closing the entry finishes its data, so its error is checked only after close().
            if (item.getZipError() != ZIP_OK) {
                ok = false;
                break;
            }
        }
        // Closing the archive writes its central directory, and an error there also fails the
        // build.
        zip.close();
        if (!ok || zip.getZipError() != ZIP_OK)
            return falha(erro, QStringLiteral("Não foi possível montar o documento \"%1\".").arg(destino));
    }
    // The buffer now holds the complete archive, and only at this point is the destination
    // touched.
    return SubstituiArquivo(destino, documento.data(), erro, QStringLiteral("o documento "));
}

QStringList ModeloDocumento::camposDeclarados(const QString& documento)
{
    QList<Entrada> entradas;
    if (!leZip(documento, &entradas, nullptr))
        return {};
    QStringList nomes;
    for (const Entrada& e : std::as_const(entradas)) {
        if (e.nome != QLatin1String("content.xml"))
            continue;
        QXmlStreamReader r(e.dados);
        r.setNamespaceProcessing(false);
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == kDecl)
                nomes << r.attributes().value(kNome).toString();
    }
    return nomes;
}

} // namespace quintara
