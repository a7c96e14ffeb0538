#pragma once
// Small pieces the fuzz targets share: a Qt core application (some readers need one) and a private
// temporary folder for inputs that the code under test only takes as files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzzapoio {

inline void iniciaQt()
{
    static int argc = 1;
    static char nome[] = "fuzz";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

inline const QTemporaryDir& pasta()
{
    static QTemporaryDir d;
    return d;
}

// Writes the input to a file of that name inside the private folder and returns its path.
inline QString gravaArquivo(const QString& nome, const uint8_t* dados, size_t tamanho)
{
    const QString caminho = pasta().filePath(nome);
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(dados), static_cast<qint64>(tamanho));
    return caminho;
}

inline QString texto(const uint8_t* dados, size_t tamanho)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
}

} // namespace fuzzapoio
