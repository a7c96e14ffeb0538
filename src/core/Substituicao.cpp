/*
 * Replaces a file's content through a QSaveFile opened unbuffered, fed either from a byte array in
 * one write or from a device in blocks. Every successful path ends in ConcluiSubstituicao, which
 * checks the last flush, runs the test hook and only then commits. Any failure before the commit
 * calls cancelWriting, so the target keeps its old content, and *erro gets the message from
 * TextoFalhaGravacao.
 */
#include "Substituicao.h"
#include "ErrosSistema.h"

#include <QIODevice>
#include <QSaveFile>

namespace quintara {

std::function<void(const QString&)>& antesDeSubstituir()
{
    // A function-local static: one hook for the whole program, empty unless a test sets it, so the
    // check below skips it.
    static std::function<void(const QString&)> f;
    return f;
}

bool ConcluiSubstituicao(QSaveFile& arquivo, QString* erro, const QString& oQue)
{
    const QString caminho = arquivo.fileName();
    // A buffered file may keep the disk's refusal of its last bytes until this flush: a cut file never takes the name.
    if (!arquivo.flush() || arquivo.error() != QFileDevice::NoError) {
        if (erro)
            *erro = TextoFalhaGravacao(caminho, CodigoErroArquivo(arquivo), oQue);
        // Cancelled rather than committed: the temporary file is dropped and the old file keeps
        // its name and content.
        arquivo.cancelWriting();
        return false;
    }
    if (antesDeSubstituir())
        antesDeSubstituir()(caminho);
    if (!arquivo.commit()) {
        if (erro)
            *erro = TextoFalhaGravacao(caminho, CodigoErroArquivo(arquivo), oQue);
        return false;
    }
    return true;
}

bool SubstituiArquivo(const QString& caminho, QIODevice& origem, QString* erro, const QString& oQue)
{
    QSaveFile arquivo(caminho);
    // Unbuffered bypasses QIODevice's own write buffer, so a refused write shows up in GravaTudo's
    // result.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (erro)
            *erro = TextoFalhaGravacao(caminho, CodigoErroArquivo(arquivo), oQue);
        return false;
    }
    while (!origem.atEnd()) {
        // At most 1 << 20 = 1,048,576 bytes per read, so a large source is never held whole in
        // memory.
        const QByteArray bloco = origem.read(1 << 20);
        // An empty read while the source is not at its end means the source failed.
        if (bloco.isEmpty()) {
            // Never a cut file in place of the old one.
            if (erro)
                *erro = QStringLiteral("Não foi possível gravar %1\"%2\": o conteúdo novo não pôde ser lido. Tente "
                                       "de novo.").arg(oQue, caminho);
            arquivo.cancelWriting();
            return false;
        }
        if (!GravaTudo(arquivo, bloco)) {
            if (erro)
                *erro = TextoFalhaGravacao(caminho, CodigoErroArquivo(arquivo), oQue);
            arquivo.cancelWriting();
            return false;
        }
    }
    return ConcluiSubstituicao(arquivo, erro, oQue);
}

bool SubstituiArquivo(const QString& caminho, const QByteArray& dados, QString* erro, const QString& oQue)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !GravaTudo(arquivo, dados)) {
        if (erro)
            *erro = TextoFalhaGravacao(caminho, CodigoErroArquivo(arquivo), oQue);
        arquivo.cancelWriting();
        return false;
    }
    return ConcluiSubstituicao(arquivo, erro, oQue);
}

} // namespace quintara
