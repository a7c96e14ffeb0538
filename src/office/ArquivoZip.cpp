/*
 * Writes and reads zip archives with QuaZip, guarding extraction against oversized and badly named
 * items. compacta streams each source file into a temporary archive beside the destination and
 * renames it into place only when every item and the archive's closing succeed; any failure
 * deletes the temporary file. lista and tamanhoExtraido read only the central directory and treat
 * the bare 22-byte empty archive as holding nothing. extrai, leItemAtual and ItemEmFluxo
 * decompress items, each stopping at a byte limit and checking the item's CRC on close. The copia
 * helper does the block copying in both directions and tells failed reads, failed writes and
 * exceeded limits apart.
 */
#include "ArquivoZip.h"

#include "core/Diario.h"
#include "core/ErrosSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>


namespace quintara::ArquivoZip {

namespace {
constexpr qint64 kBloco = 1 << 16;

void falha(QString* erro, const QString& texto)
{
    // erro may be null; the message is then dropped and only the return value reports the failure.
    if (erro)
        *erro = texto;
}

// Copies one device into another in blocks; false on a short read or write (*naGravacao tells a failed write,
// so a full disk is never blamed on the archive), past `limite` bytes of this item (*excedeu), or when *restante
// (bytes still allowed for the whole archive, when given) runs out.
bool copia(QIODevice& de, QIODevice& para, qint64 limite = -1, bool* excedeu = nullptr, qint64* restante = nullptr,
           bool* naGravacao = nullptr)
{
    QByteArray bloco;
    qint64 total = 0;
    while (true) {
        bloco = de.read(kBloco);
        // An empty read at the end of the device is the normal finish. An empty read before the
        // end means the source failed, and copia then returns false with neither flag set.
        if (bloco.isEmpty())
            return de.atEnd();
        total += bloco.size();
        // The check comes before the write, so no byte of a block that crosses the limit reaches
        // the destination. Example: with limite 100, a first block of 65536 bytes sets *excedeu
        // and nothing is written.
        if (limite >= 0 && total > limite) {
            if (excedeu)
                *excedeu = true;
            return false;
        }
        if (restante) {
            *restante -= bloco.size();
            if (*restante < 0)
                return false;
        }
        // A short write is written on, so that the device's error says why the disk stopped taking bytes.
        for (qint64 escrito = 0; escrito < bloco.size();) {
            const qint64 n = para.write(bloco.constData() + escrito, bloco.size() - escrito);
            // A write returning 0 or -1 counts as a refused write, which sets *naGravacao.
            if (n <= 0) {
                if (naGravacao)
                    *naGravacao = true;
                return false;
            }
            escrito += n;
        }
    }
}

// Whole megabytes, rounded down; for example, 1610612736 bytes gives "1536".
QString megabytes(qint64 bytes) { return QString::number(bytes / (1024 * 1024)); }

QString excedeu(const QString& arquivoZip, qint64 limite)
{
    return QStringLiteral("O arquivo compactado \"%1\" se expande para mais de %2 MB, mais do que uma cópia dos "
                          "dados pode ter; ele não foi extraído.")
        .arg(arquivoZip, megabytes(limite));
}
} // namespace

LeituraItem leItemAtual(QuaZip& zip, qint64 limite, QByteArray* conteudo)
{
    // The output is emptied first and again on every failure, so the caller never receives part of
    // an item.
    conteudo->clear();
    QuaZipFileInfo64 info;
    const bool temInfo = zip.getCurrentFileInfo(&info);
    // The declared size is checked before anything is decompressed. If the entry's info cannot be
    // read, this check is skipped and only the bytes actually read are counted.
    if (temInfo && info.uncompressedSize > quint64(limite))
        return LeituraItem::GrandeDemais;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return LeituraItem::Ilegivel;
    if (temInfo && info.uncompressedSize > 0)
        conteudo->reserve(qsizetype(info.uncompressedSize));
    while (true) {
        const QByteArray bloco = f.read(kBloco);
        if (bloco.isEmpty())
            break;
        // This running check catches an item whose real content is larger than its header
        // declares. The total is compared before appending, so the buffer never holds more than
        // limite bytes.
        if (conteudo->size() + bloco.size() > limite) {
            f.close();
            *conteudo = QByteArray();
            return LeituraItem::GrandeDemais;
        }
        conteudo->append(bloco);
    }
    // End of data and no zip error must both hold before closing; a read that stopped early on an
    // error leaves atEnd false.
    const bool inteiro = f.atEnd() && f.getZipError() == UNZ_OK;
    // Closing checks the item's CRC.
    f.close();
    // The zip error is read again after closing, so a CRC mismatch found on close also marks the
    // item unreadable.
    if (!inteiro || f.getZipError() != UNZ_OK) {
        *conteudo = QByteArray();
        return LeituraItem::Ilegivel;
    }
    return LeituraItem::Lido;
}

// Nothing is opened here; open() reads whichever entry is current in zip, so the caller must
// select the entry first.
ItemEmFluxo::ItemEmFluxo(QuaZip& zip, qint64 limite) : m_zip(zip), m_limite(limite) {}

ItemEmFluxo::~ItemEmFluxo() { close(); }

bool ItemEmFluxo::open(OpenMode modo)
{
    if (modo != QIODevice::ReadOnly)
        return false;
    QuaZipFileInfo64 info;
    // As in leItemAtual, a declared size over the limit refuses the open and marks the item as
    // exceeded.
    if (m_zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(m_limite)) {
        m_excedeu = true;
        return false;
    }
    m_item = std::make_unique<QuaZipFile>(&m_zip);
    if (!m_item->open(QIODevice::ReadOnly)) {
        m_item.reset();
        return false;
    }
    m_lidos = 0;
    m_falhou = false;
    return QIODevice::open(modo);
}

void ItemEmFluxo::close()
{
    if (m_item && m_item->isOpen())
        m_item->close();
    QIODevice::close();
}

qint64 ItemEmFluxo::readData(char* dados, qint64 maximo)
{
    if (!m_item || m_excedeu || m_falhou)
        return -1;
    // Asking for one byte more than the remaining allowance is what reveals an over-limit item.
    // With a limit of 10 and 10 bytes read, the request is for 1 byte: any byte returned makes
    // m_lidos 11 and the read fails, while a clean end returns 0.
    const qint64 n = m_item->read(dados, qMin(maximo, m_limite - m_lidos + 1));
    if (n < 0) {
        m_falhou = true;
        return -1;
    }
    m_lidos += n;
    if (m_lidos > m_limite) {
        m_excedeu = true;
        return -1;
    }
    return n;
}

bool ItemEmFluxo::integro()
{
    // Call this after reading the item to its end. A passed limit or a failed read returns false
    // at once, without closing the entry.
    if (!m_item || m_excedeu || m_falhou)
        return false;
    const bool fim = m_item->atEnd() && m_item->getZipError() == UNZ_OK;
    // Closing checks the item's CRC.
    m_item->close();
    const bool ok = fim && m_item->getZipError() == UNZ_OK;
    QIODevice::close();
    return ok;
}

QString textoItemGrande(const QString& item, const QString& arquivo, qint64 limite)
{
    return QStringLiteral("O item \"%1\" do arquivo \"%2\" passa de %3 MB quando descompactado; o arquivo não foi lido.")
        .arg(item, arquivo, megabytes(limite));
}

bool nomeSeguro(const QString& nome)
{
    // Absolute paths with either separator, and names with a drive letter such as "C:x", are
    // refused before the parts are looked at.
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1Char('\\')) ||
        (nome.size() > 1 && nome.at(1) == QLatin1Char(':')))
        return false;
    // Backslashes become slashes first, so both "a\..\b" and "a/../b" are refused for their ".."
    // part; a part such as "..x" is allowed.
    const QStringList partes = QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& p : partes)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

bool compacta(const QString& arquivoZip, const QList<Item>& itens, QString* erro)
{
    const QFileInfo destino(arquivoZip);
    QString temporario;
    {
        // A name in the destination folder, so the finished archive is moved into place, not copied.
        QTemporaryFile reserva(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() +
                               QStringLiteral(".XXXXXX"));
        if (!reserva.open()) {
            falha(erro, TextoFalhaGravacao(arquivoZip, reserva));
            return false;
        }
        // The name is kept and auto-removal is turned off so the reserved file outlives this
        // block. QuaZip then creates the archive under that name, and every later failure goes
        // through desiste, which deletes it.
        temporario = reserva.fileName();
        reserva.setAutoRemove(false);
    }
    auto desiste = [&](const QString& texto) {
        QFile::remove(temporario);
        falha(erro, texto);
        return false;
    };

    {
        QuaZip zip(temporario);
        // Item names are stored as UTF-8.
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            return desiste(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivoZip));
        for (const Item& item : itens) {
            QFile origem(item.arquivo);
            if (!origem.open(QIODevice::ReadOnly))
                return desiste(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(item.arquivo, origem.errorString()));
            QuaZipFile saida(&zip);
            // QuaZipNewInfo receives the item's name inside the archive and its source file, from
            // which the entry takes its date.
            if (!saida.open(QIODevice::WriteOnly, QuaZipNewInfo(item.nome, item.arquivo)))
                return desiste(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivoZip));
            bool naGravacao = false;
            const bool ok = copia(origem, saida, -1, nullptr, nullptr, &naGravacao);
            saida.close();
            // A failed copy with no failed write means reading the source stopped, so the source
            // file is named. Anything else, including a zip error found when the entry was closed,
            // is reported as a failure to write the archive.
            if (!ok && !naGravacao)
                return desiste(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(item.arquivo, origem.errorString()));
            if (!ok || saida.getZipError() != UNZ_OK)
                return desiste(TextoFalhaGravacao(arquivoZip, ErroDoDisco()));
        }
        // The central directory is written on close, so an error here still leaves an unusable
        // archive, and the temporary file is dropped.
        zip.close();
        if (zip.getZipError() != UNZ_OK)
            return desiste(TextoFalhaGravacao(arquivoZip, ErroDoDisco()));
    }
    // rename() replaces an existing archive in one step.
    if (!renomeia(temporario, destino.absoluteFilePath()))
        return desiste(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivoZip));
    return true;
}

// An archive with no item is only its 22-byte end record; the unzip library refuses to open it.
static bool vazio(const QString& arquivoZip)
{
    QFile f(arquivoZip);
    // Any other size, or a file that cannot be opened, is not treated as empty and goes to the
    // library as usual.
    if (!f.open(QIODevice::ReadOnly) || f.size() != 22)
        return false;
    const QByteArray b = f.readAll();
    // All 18 bytes after the signature must be zero: no entries, no directory and no comment.
    return b.startsWith(QByteArrayLiteral("PK\x05\x06")) && b.mid(4, 18) == QByteArray(18, '\0');
}

std::optional<QStringList> lista(const QString& arquivoZip, QString* erro)
{
    if (vazio(arquivoZip))
        return QStringList();
    QuaZip zip(arquivoZip);
    if (!zip.open(QuaZip::mdUnzip)) {
        falha(erro, QStringLiteral("Não foi possível ler o arquivo compactado \"%1\".").arg(arquivoZip));
        return std::nullopt;
    }
    QStringList nomes = zip.getFileNameList();
    if (zip.getZipError() != UNZ_OK) {
        falha(erro, QStringLiteral("Não foi possível ler o arquivo compactado \"%1\".").arg(arquivoZip));
        return std::nullopt;
    }
    zip.close();
    return nomes;
}

std::optional<qint64> tamanhoExtraido(const QString& arquivoZip, QString* erro)
{
    if (vazio(arquivoZip))
        return 0;
    QuaZip zip(arquivoZip);
    if (!zip.open(QuaZip::mdUnzip)) {
        falha(erro, QStringLiteral("Não foi possível ler o arquivo compactado \"%1\".").arg(arquivoZip));
        return std::nullopt;
    }
    const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
    if (zip.getZipError() != UNZ_OK) {
        falha(erro, QStringLiteral("Não foi possível ler o arquivo compactado \"%1\".").arg(arquivoZip));
        return std::nullopt;
    }
    qint64 total = 0;
    for (const QuaZipFileInfo64& i : infos)
        total += qint64(qMin<quint64>(i.uncompressedSize, quint64(LimiteItemExtraido) + 1));
    return total;
}

bool extrai(const QString& arquivoZip, const QString& pasta, QStringList* extraidos, QString* erro, qint64 limiteBytes)
{
    const QString lido = QStringLiteral("Não foi possível ler o arquivo compactado \"%1\".").arg(arquivoZip);
    QuaZip zip(arquivoZip);
    if (!zip.open(QuaZip::mdUnzip)) {
        falha(erro, lido);
        return false;
    }
    // restante is the allowance shared by all items. A negative limiteBytes means no total limit,
    // and copia then gets no allowance.
    qint64 restante = limiteBytes;
    if (limiteBytes >= 0) {
        qint64 declarado = 0;
        const QList<QuaZipFileInfo64> infos = zip.getFileInfoList64();
        if (zip.getZipError() != UNZ_OK) {
            falha(erro, lido);
            return false;
        }
        // The declared sizes are summed before anything is written. A size that does not fit in
        // qint64 turns negative after the cast and is refused like an oversized total.
        for (const QuaZipFileInfo64& i : infos) {
            declarado += qint64(i.uncompressedSize);
            if (qint64(i.uncompressedSize) < 0 || declarado > limiteBytes) {
                falha(erro, excedeu(arquivoZip, limiteBytes));
                return false;
            }
        }
    }
    const QDir raiz(pasta);
    for (bool mais = zip.goToFirstFile(); mais; mais = zip.goToNextFile()) {
        const QString nome = zip.getCurrentFileName();
        // Every name is checked before its path is built. A name that would climb out of pasta
        // stops the extraction, with the items before it already written.
        if (!nomeSeguro(nome)) {
            falha(erro, QStringLiteral("O arquivo compactado \"%1\" contém um nome inválido: \"%2\".").arg(arquivoZip, nome));
            return false;
        }
        const QString caminho = raiz.absoluteFilePath(nome);
        // A name ending in a separator is a folder entry: the folder is created and nothing is
        // read.
        if (nome.endsWith(QLatin1Char('/')) || nome.endsWith(QLatin1Char('\\'))) {
            if (!QDir().mkpath(caminho)) {
                falha(erro, QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(caminho));
                return false;
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) {
            falha(erro, QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QFileInfo(caminho).absolutePath()));
            return false;
        }
        QuaZipFileInfo64 info;
        // The same per-item limit as in leItemAtual, checked on the declared size before
        // decompressing; copia checks it again on the real bytes.
        if (zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(LimiteItemExtraido)) {
            falha(erro, textoItemGrande(nome, arquivoZip, LimiteItemExtraido));
            return false;
        }
        QuaZipFile entrada(&zip);
        if (!entrada.open(QIODevice::ReadOnly)) {
            falha(erro, lido);
            return false;
        }
        QFile saida(caminho);
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            falha(erro, TextoFalhaGravacao(caminho, saida));
            return false;
        }
        bool itemGrande = false, naGravacao = false;
        const bool ok = copia(entrada, saida, LimiteItemExtraido, &itemGrande, limiteBytes >= 0 ? &restante : nullptr,
                              &naGravacao);
        // Closing the entry is where its CRC is checked; the resulting error is read further down.
        entrada.close();
        // The flush result and the error code are taken before closing, so a failure to write
        // buffered bytes still counts as a disk failure.
        const bool descarregado = saida.flush();
        const int codigoGravacao = CodigoErroArquivo(saida);
        saida.close();
        if (naGravacao || !descarregado) {
            // The disk refused the write (full, failing, read-only): the archive itself is not at fault.
            QFile::remove(caminho);
            falha(erro, TextoFalhaGravacao(caminho, codigoGravacao));
            return false;
        }
        const bool gravado = ok;
        // Over-limit outcomes remove the partly written file before reporting.
        if (itemGrande) {
            QFile::remove(caminho);
            falha(erro, textoItemGrande(nome, arquivoZip, LimiteItemExtraido));
            return false;
        }
        if (limiteBytes >= 0 && restante < 0) {
            QFile::remove(caminho);
            falha(erro, excedeu(arquivoZip, limiteBytes));
            return false;
        }
        // Closing the item checks its CRC: a damaged archive stops here.
        if (!gravado || entrada.getZipError() != UNZ_OK) {
            falha(erro, lido);
            return false;
        }
        // Only items that passed the CRC check are added, in archive order; folder entries are
        // never added.
        if (extraidos)
            *extraidos << nome;
    }
    // Reaching the end of the entry list is not an error, so an error here means the walk stopped
    // early on a damaged directory.
    if (zip.getZipError() != UNZ_OK) {
        falha(erro, lido);
        return false;
    }
    return true;
}

} // namespace quintara::ArquivoZip
