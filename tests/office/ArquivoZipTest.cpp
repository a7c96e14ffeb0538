#include <gtest/gtest.h>

#include "TestSupport.h"
#include "office/ArquivoZip.h"

#include <QDir>
#include <QFile>

using namespace quintara;

namespace {
void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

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
    for (int i = 0; i < 300000; ++i)
        grande.append(char(i * 7 % 251));
    escreve(origem + "/a.bin", grande);
    escreve(origem + "/b.txt", "cópia");
    const QString zip = testsupport::newFolder("zip") + "/saída.zip";
    QString erro;
    ASSERT_TRUE(ArquivoZip::compacta(zip, {{origem + "/a.bin", "a.bin"}, {origem + "/b.txt", "notas/Petição.txt"}}, &erro))
        << erro.toStdString();

    // Read back by an independent tool, names in UTF-8.
    const QString lista = testsupport::run("unzip", {"-Z1", zip});
    EXPECT_EQ(lista.split('\n', Qt::SkipEmptyParts), (QStringList{"a.bin", "notas/Petição.txt"}));

    EXPECT_EQ(ArquivoZip::lista(zip).value_or(QStringList{"<erro>"}), (QStringList{"a.bin", "notas/Petição.txt"}));
    const QString destino = testsupport::newFolder("zip");
    QStringList extraidos;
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
    EXPECT_FALSE(ArquivoZip::compacta(pasta + "/velho.zip", {{pasta + "/nao-existe.txt", "x.txt"}}, &erro));
    EXPECT_TRUE(erro.startsWith("Não foi possível ler o arquivo")) << erro.toStdString();
    EXPECT_EQ(le(pasta + "/velho.zip"), QByteArray("conteúdo antigo"));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"velho.zip"});
}

TEST(ArquivoZip, ItemNamesThatLeaveTheFolderAreRefused)
{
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
    QByteArray vazio("PK\x05\x06", 4);
    vazio.append(QByteArray(18, '\0'));
    escreve(pasta + "/vazio.zip", vazio);
    ASSERT_TRUE(ArquivoZip::lista(pasta + "/vazio.zip").has_value());
    EXPECT_TRUE(ArquivoZip::lista(pasta + "/vazio.zip")->isEmpty());
    escreve(pasta + "/lixo.zip", QByteArray(100, 'z'));
    QString erro;
    EXPECT_FALSE(ArquivoZip::lista(pasta + "/lixo.zip", &erro).has_value());
    EXPECT_TRUE(erro.startsWith("Não foi possível ler o arquivo compactado"));
    EXPECT_FALSE(ArquivoZip::lista(pasta + "/nao-existe.zip").has_value());
}
