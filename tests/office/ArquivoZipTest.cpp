/*
 * Tests ArquivoZip's compress, list, extract and name-check functions against real files in
 * temporary folders from testsupport::newFolder. An archive written by compacta is checked with
 * the external unzip tool, and another archive is produced by python3's zipfile, so both
 * directions are tried against other implementations. The tests cover a failed write that leaves
 * the old archive in place, refusal of item names that leave the target folder, empty and non-zip
 * inputs, and an extraction size bound that holds even when the declared sizes are forged.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "office/ArquivoZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quintara;

namespace {
// Writes conteudo to caminho, truncating any existing file; ASSERT_TRUE in a void helper returns
// only from the helper, so the test goes on after a failed open.
void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Returns the whole file, or the marker "<ausente>" when it cannot be opened, so a missing file
// never equals the expected content.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}
} // namespace

TEST(ArquivoZip, RoundTripWithAccentedNamesAndFolders)
{
    const QString origem = testsupport::newFolder("zip");
    QByteArray grande;
    // A 300000-byte pattern cycling through 251 values, so errors in content or length show up in
    // the comparison.
    for (int i = 0; i < 300000; ++i)
        grande.append(char(i * 7 % 251));
    escreve(origem + "/a.bin", grande);
    escreve(origem + "/b.txt", "cópia");
    const QString zip = testsupport::newFolder("zip") + "/saída.zip";
    QString erro;
    // Each pair is a source path and a name inside the archive; the second name puts the file in a
    // subfolder and uses accented characters.
    ASSERT_TRUE(ArquivoZip::compacta(zip, {{origem + "/a.bin", "a.bin"}, {origem + "/b.txt", "notas/Petição.txt"}}, &erro))
        << erro.toStdString();

    // Read back by an independent tool, names in UTF-8.
    const QString lista = testsupport::run("unzip", {"-Z1", zip});
    EXPECT_EQ(lista.split('\n', Qt::SkipEmptyParts), (QStringList{"a.bin", "notas/Petição.txt"}));

    // value_or turns a failed listing into {"<erro>"}, so a failure shows up as a mismatch.
    EXPECT_EQ(ArquivoZip::lista(zip).value_or(QStringList{"<erro>"}), (QStringList{"a.bin", "notas/Petição.txt"}));
    const QString destino = testsupport::newFolder("zip");
    QStringList extraidos;
    // extraidos receives the names written, in archive order, and the subfolder notas is created
    // under destino.
    ASSERT_TRUE(ArquivoZip::extrai(zip, destino, &extraidos, &erro)) << erro.toStdString();
    EXPECT_EQ(extraidos, (QStringList{"a.bin", "notas/Petição.txt"}));
    EXPECT_EQ(le(destino + "/a.bin"), grande);
    EXPECT_EQ(le(destino + "/notas/Petição.txt"), QByteArray("cópia"));
}

TEST(ArquivoZip, AFailedWriteLeavesTheOldArchiveAndNoLeftovers)
{
    const QString pasta = testsupport::newFolder("zip");
    escreve(pasta + "/velho.zip", "conteúdo antigo");
    QString erro;
    // The source file does not exist, so compacta fails without replacing velho.zip.
    EXPECT_FALSE(ArquivoZip::compacta(pasta + "/velho.zip", {{pasta + "/nao-existe.txt", "x.txt"}}, &erro));
    EXPECT_TRUE(erro.startsWith("Não foi possível ler o arquivo")) << erro.toStdString();
    EXPECT_EQ(le(pasta + "/velho.zip"), QByteArray("conteúdo antigo"));
    // Hidden files are listed too, so a leftover temporary file of any name would show up here.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"velho.zip"});
}

TEST(ArquivoZip, ItemNamesThatLeaveTheFolderAreRefused)
{
    // Each case pairs a name with whether nomeSeguro must accept it: parent-folder steps with
    // either slash, absolute paths, server-style and drive-letter names, and the empty name are
    // refused, while ".." inside a file name is allowed.
    struct Caso {
        const char* nome;
        bool seguro;
    } casos[] = {
        {"quintara.db", true}, {"sub/a.txt", true}, {"a..b.txt", true}, {"../a.txt", false}, {"sub/../../a.txt", false},
        {"/etc/passwd", false}, {"\\\\servidor\\a", false}, {"C:/a.txt", false}, {"sub\\..\\..\\a.txt", false}, {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ArquivoZip::nomeSeguro(QString::fromUtf8(c.nome)), c.seguro) << c.nome;
}

TEST(ArquivoZip, EmptyArchiveListsNoItemAndGarbageIsNotAZip)
{
    const QString pasta = testsupport::newFolder("zip");
    // A 22-byte archive with no items: the 4-byte end-record signature followed by 18 zero bytes.
    QByteArray vazio("PK\x05\x06", 4);
    vazio.append(QByteArray(18, '\0'));
    escreve(pasta + "/vazio.zip", vazio);
    ASSERT_TRUE(ArquivoZip::lista(pasta + "/vazio.zip").has_value());
    EXPECT_TRUE(ArquivoZip::lista(pasta + "/vazio.zip")->isEmpty());
    escreve(pasta + "/lixo.zip", QByteArray(100, 'z'));
    QString erro;
    // 100 bytes of 'z' have no zip structure, so lista returns nullopt and fills erro.
    EXPECT_FALSE(ArquivoZip::lista(pasta + "/lixo.zip", &erro).has_value());
    EXPECT_TRUE(erro.startsWith("Não foi possível ler o arquivo compactado"));
    // A missing file also gives nullopt; no erro pointer is passed.
    EXPECT_FALSE(ArquivoZip::lista(pasta + "/nao-existe.zip").has_value());
}

// A bound on what an archive may put on disk: refused before writing when the items declare more, and counted
// while writing, so an item that lies about its size (declared 1000 bytes, really 4 MB) never gets past it.
TEST(ArquivoZip, ExtractionStopsAtTheBoundWhateverTheItemsDeclare)
{
    const QString pasta = testsupport::newFolder("limite");
    const QString zip = pasta + "/grande.zip";
    int rc = -1;
    // python3 writes a 10-byte item and a compressed 4 MB item of zeros; rc receives its exit
    // code.
    testsupport::run("/usr/bin/python3", {"-c", "import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED);"
                                                "z.writestr('pequeno.txt', b'x'*10); z.writestr('zeros.bin', b'\\0'*(4<<20));"
                                                "z.close()", zip}, &rc);
    ASSERT_EQ(rc, 0);
    QString erro;
    const QString destino = pasta + "/fora";
    // 1 << 20 is 1 MB; the declared sizes total more than that, so extraction is refused before
    // writing.
    EXPECT_FALSE(ArquivoZip::extrai(zip, destino, nullptr, &erro, 1 << 20));
    EXPECT_TRUE(erro.contains("se expande para mais de 1 MB")) << erro.toStdString();
    // Nothing is written on refusal, not even the small item.
    EXPECT_FALSE(QFileInfo::exists(destino + "/pequeno.txt"));
    // Within the bound it extracts.
    EXPECT_TRUE(ArquivoZip::extrai(zip, pasta + "/dentro", nullptr, &erro, 5 << 20)) << erro.toStdString();

    // The same archive with the big item's declared size forged down to 1000 bytes, in its local header and in the
    // central directory.
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    f.close();
    // Little-endian 32-bit read and write at byte offset at in the archive bytes.
    auto le32 = [&](qsizetype at) {
        return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
               quint32(uchar(b[at + 3])) << 24;
    };
    auto poe32 = [&](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xff);
    };
    int forjados = 0;
    // Each local-header signature is searched from at + 4 on; a header whose declared size at
    // offset 22 equals 4 MB is rewritten to 1000.
    for (qsizetype at = b.indexOf("PK\x03\x04"); at >= 0; at = b.indexOf("PK\x03\x04", at + 4))
        if (le32(at + 22) == (4u << 20)) {
            poe32(at + 22, 1000);
            ++forjados;
        }
    // The same forgery in the central directory entries, whose size field sits at offset 24.
    for (qsizetype at = b.indexOf("PK\x01\x02"); at >= 0; at = b.indexOf("PK\x01\x02", at + 4))
        if (le32(at + 24) == (4u << 20)) {
            poe32(at + 24, 1000);
            ++forjados;
        }
    // Exactly one local header and one central directory entry must have changed, both for the big
    // item.
    ASSERT_EQ(forjados, 2);
    const QString forjado = pasta + "/forjado.zip";
    QFile g(forjado);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(b);
    g.close();
    const QString alvo = pasta + "/forjado";
    // With declared sizes under the bound, the up-front check passes, so the bound counted while
    // writing must be what stops the extraction.
    EXPECT_FALSE(ArquivoZip::extrai(forjado, alvo, nullptr, &erro, 1 << 20));
    EXPECT_FALSE(erro.isEmpty());
    // zeros.bin, if it was written at all, never exceeds 1 MB on disk; size() of a missing file is
    // 0.
    EXPECT_LE(QFileInfo(alvo + "/zeros.bin").size(), 1 << 20);
}
