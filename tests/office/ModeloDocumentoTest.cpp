/*
 * These tests cover ModeloDocumento, which lists and fills the declared user fields of an ODF text
 * template. camposDeclarados returns the field names, and preenche writes a copy to a destination
 * with the given values. Each result is read back through unzip and a plain QXmlStreamReader, not
 * through the code under test. The tests check that text with XML special characters survives and
 * that the mimetype entry comes first, uncompressed. They also check that an unknown field or a
 * bad template leaves no file, and that a second fill replaces the first.
 */
#include "office/ModeloDocumento.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace quintara;

namespace {

// The template comes from a Qt resource path, so preenche must read ":/" paths.
const QString kModelo = QStringLiteral(":/data/templates/RECIBO.odt");

// The fields of a document as the unzip tool and a plain XML reader see them: declared values and shown texts.
struct LidoDoDocumento {
    // Maps each field name to the office:string-value of its user-field-decl.
    QHash<QString, QString> declarado;
    // Holds every text shown for a field, as a list, since a field can be shown more than once.
    QHash<QString, QStringList> mostrado;
    QString xml;
};

LidoDoDocumento le(const QString& arquivo)
{
    LidoDoDocumento l;
    l.xml = testsupport::run(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("content.xml")});
    QXmlStreamReader r(l.xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString nome = r.attributes().value(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"),
                                                   QStringLiteral("name")).toString();
        if (r.name() == QLatin1String("user-field-decl"))
            l.declarado.insert(nome, r.attributes().value(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"),
                                                          QStringLiteral("string-value")).toString());
        else if (r.name() == QLatin1String("user-field-get"))
            l.mostrado[nome] << r.readElementText();
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return l;
}

} // namespace

TEST(ModeloDocumento, ModeloDoReciboDeclaraOsCamposDoRecibo)
{
    // Compared as a list, so the order of declaration counts.
    EXPECT_EQ(ModeloDocumento::camposDeclarados(kModelo),
              QStringList({"Valor", "Pagador", "Referente", "Extenso", "Local", "Assina", "Tipo", "Data"}));
}

TEST(ModeloDocumento, PreencheDeclaracaoETextoMostrado)
{
    const QString destino = testsupport::newFolder() + "/r.odt";
    QString erro;
    // The values hold &, < and >, so they must be escaped on write to read back whole.
    ASSERT_TRUE(ModeloDocumento::preenche(kModelo, destino,
                                          {{"Valor", "R$ 1.234,56"}, {"Pagador", "José & Filhos <Ltda>"},
                                           {"Tipo", "Pagamento em Dinheiro."}},
                                          &erro))
        << erro.toStdString();
    const LidoDoDocumento l = le(destino);
    EXPECT_EQ(l.declarado.value("Valor"), "R$ 1.234,56");
    EXPECT_EQ(l.declarado.value("Pagador"), "José & Filhos <Ltda>");
    EXPECT_EQ(l.mostrado.value("Valor"), QStringList({"R$ 1.234,56"}));
    EXPECT_EQ(l.mostrado.value("Pagador"), QStringList({"José & Filhos <Ltda>"}));
    EXPECT_EQ(l.mostrado.value("Tipo"), QStringList({"Pagamento em Dinheiro."}));
    // Fields not given keep what the template had.
    EXPECT_EQ(l.declarado.value("Assina"), "");
    // The prefixes of the template are kept as written.
    EXPECT_TRUE(l.xml.contains("<office:document-content xmlns:office=")) << l.xml.left(300).toStdString();
    EXPECT_TRUE(l.xml.contains("RECIBO"));
}

TEST(ModeloDocumento, DocumentoComecaPeloTipoSemCompressao)
{
    const QString destino = testsupport::newFolder() + "/r.odt";
    ASSERT_TRUE(ModeloDocumento::preenche(kModelo, destino, {{"Valor", "1"}}));
    const QString lista = testsupport::run("unzip", {"-lv", destino});
    const QStringList linhas = lista.split('\n');
    ASSERT_GT(linhas.size(), 3);
    // unzip -lv prints the archive line, the column header and a dash rule first. So index 3 is
    // the first entry, which must be mimetype and Stored.
    EXPECT_TRUE(linhas[3].contains("Stored") && linhas[3].trimmed().endsWith("mimetype")) << lista.toStdString();
    EXPECT_EQ(testsupport::run("unzip", {"-p", destino, "mimetype"}), "application/vnd.oasis.opendocument.text");
    for (const char* parte : {"styles.xml", "meta.xml", "META-INF/manifest.xml"})
        EXPECT_FALSE(testsupport::run("unzip", {"-p", destino, parte}).isEmpty()) << parte;
}

TEST(ModeloDocumento, CampoAusenteNaoGravaNada)
{
    const QString destino = testsupport::newFolder() + "/r.odt";
    QString erro;
    // One unknown name fails the whole fill even alongside a valid field. Neither the destination
    // nor a ".parcial" file may remain.
    EXPECT_FALSE(ModeloDocumento::preenche(kModelo, destino, {{"Valor", "1"}, {"Inexistente", "x"}}, &erro));
    EXPECT_EQ(erro, QStringLiteral("O modelo \"%1\" não tem o campo \"Inexistente\".").arg(kModelo));
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_FALSE(QFile::exists(destino + ".parcial"));
}

TEST(ModeloDocumento, ModeloQueNaoEDocumento)
{
    const QString pasta = testsupport::newFolder();
    QFile f(pasta + "/falso.odt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é um zip");
    f.close();
    QString erro;
    // An empty value map is enough to reach the template checks. The non-zip and the missing
    // template give different messages, and neither creates r.odt.
    EXPECT_FALSE(ModeloDocumento::preenche(pasta + "/falso.odt", pasta + "/r.odt", {}, &erro));
    EXPECT_TRUE(erro.contains("não é um documento válido")) << erro.toStdString();
    EXPECT_FALSE(ModeloDocumento::preenche(pasta + "/nao-existe.odt", pasta + "/r.odt", {}, &erro));
    EXPECT_TRUE(erro.contains("Não foi possível ler o modelo")) << erro.toStdString();
    EXPECT_FALSE(QFile::exists(pasta + "/r.odt"));
}

TEST(ModeloDocumento, SubstituiDocumentoExistente)
{
    const QString destino = testsupport::newFolder() + "/r.odt";
    ASSERT_TRUE(ModeloDocumento::preenche(kModelo, destino, {{"Valor", "primeiro"}}));
    // The second fill overwrites the destination the first one left.
    ASSERT_TRUE(ModeloDocumento::preenche(kModelo, destino, {{"Valor", "segundo"}}));
    EXPECT_EQ(le(destino).declarado.value("Valor"), "segundo");
}
