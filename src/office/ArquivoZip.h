#pragma once
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QuaZip;
class QuaZipFile;

namespace quintara {

// Zip archives of whole files: written aside and moved into place, read back with every item's checksum
// verified. Errors come back as Portuguese texts for the user.
namespace ArquivoZip {

struct Item {
    QString arquivo;   // the file on disk
    QString nome;      // its name inside the archive
};

// Writes a new archive holding the files under their names. The archive only appears under its name once
// it is complete; an existing file of that name is replaced then, and left alone when anything fails.
bool compacta(const QString& arquivoZip, const QList<Item>& itens, QString* erro = nullptr);

// The names of the archive's items (folders end in "/"); nullopt when the file is not a readable zip.
std::optional<QStringList> lista(const QString& arquivoZip, QString* erro = nullptr);

// The bytes the archive's items declare they take once extracted (what the disk must have free); nullopt when
// the file is not a readable zip.
std::optional<qint64> tamanhoExtraido(const QString& arquivoZip, QString* erro = nullptr);

// Extracts every item into a folder, keeping the item's path below it. Names that would land outside the
// folder (absolute, "..") are refused. False on any read, checksum or write error; *extraidos receives the
// relative paths of the files written so far. A write the disk refuses (full, failing) is told as such, naming
// the file being written, never as a fault of the archive. With limiteBytes >= 0 an archive whose items declare more bytes
// than that in all is refused before anything is written, and the bytes written are counted as well, so an
// item that inflates past what it declares stops there.
bool extrai(const QString& arquivoZip, const QString& pasta, QStringList* extraidos = nullptr,
            QString* erro = nullptr, qint64 limiteBytes = -1);

// True when an item name stays inside the folder it is extracted to.
bool nomeSeguro(const QString& nome);

// Largest item read into memory (a part of a workbook or of a document template): a few kilobytes may inflate to
// gigabytes, and no index table, statement or template comes near this.
inline constexpr qint64 LimiteItemEmMemoria = 100LL * 1024 * 1024;
// Largest item extracted to disk (a backup holds the whole database).
inline constexpr qint64 LimiteItemExtraido = 8LL * 1024 * 1024 * 1024;

enum class LeituraItem { Lido, Ilegivel, GrandeDemais };

// Reads the current item of an open archive into memory. An item larger than `limite` once inflated is refused
// before inflating when the archive declares its size, and while inflating otherwise (a declared size can lie),
// so memory never grows past the limit.
LeituraItem leItemAtual(QuaZip& zip, qint64 limite, QByteArray* conteudo);
// The current item of an open archive as a read-only stream (for an XML reader), so that a large part is never
// held whole in memory: refused at open() when the archive declares more than `limite` bytes, and cut off while
// inflating past it (a declared size can lie), excedeu() then telling why the stream ended.
class ItemEmFluxo : public QIODevice {
public:
    ItemEmFluxo(QuaZip& zip, qint64 limite);
    ~ItemEmFluxo() override;
    bool open(OpenMode modo) override;
    void close() override;
    bool isSequential() const override { return true; }
    bool excedeu() const { return m_excedeu; }
    // After the whole item was read: its checksum agrees and nothing failed on the way (closes the item).
    bool integro();

protected:
    qint64 readData(char* dados, qint64 maximo) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QuaZip& m_zip;
    std::unique_ptr<QuaZipFile> m_item;
    qint64 m_limite;
    qint64 m_lidos = 0;
    bool m_excedeu = false;
    bool m_falhou = false;
};

// "O item ... passa de ... MB descompactado ...": the message for an item over the limit.
QString textoItemGrande(const QString& item, const QString& arquivo, qint64 limite);

} // namespace ArquivoZip
} // namespace quintara
