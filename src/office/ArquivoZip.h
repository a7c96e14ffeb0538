#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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

// Extracts every item into a folder, keeping the item's path below it. Names that would land outside the
// folder (absolute, "..") are refused. False on any read, checksum or write error; *extraidos receives the
// relative paths of the files written so far. With limiteBytes >= 0 an archive whose items declare more bytes
// than that in all is refused before anything is written, and the bytes written are counted as well, so an
// item that inflates past what it declares stops there.
bool extrai(const QString& arquivoZip, const QString& pasta, QStringList* extraidos = nullptr,
            QString* erro = nullptr, qint64 limiteBytes = -1);

// True when an item name stays inside the folder it is extracted to.
bool nomeSeguro(const QString& nome);

} // namespace ArquivoZip
} // namespace quintara
