#pragma once
#include <QString>
#include <QStringList>

namespace quintara {

// Backup of the data folder into a zip archive and its return, without any window: TFormBackup asks the
// questions and shows the messages, these routines do the work.
namespace CopiaSeguranca {

// The archive name for a name chosen in the save dialog: ".zip" is added only when the name lacks it.
QString nomeDoArquivo(const QString& escolhido);
// The name actually read for a name chosen in the open dialog: the first volume of a split archive
// ("copia.zip.001") stands for the archive without that extension.
QString nomeParaLeitura(const QString& escolhido);
// Whether the archive format of a name can be read (zip only).
bool formatoSuportado(const QString& nome);

// The files of a data folder that a backup holds, as bare names: files of the folder itself (no subfolders,
// no hidden files), leaving out names that end in "lck" and the database's transient journal files, whose
// content the database snapshot already carries.
QStringList arquivosDaPasta(const QString& pasta);

// Writes the data folder into a zip archive. The database goes in as one consistent snapshot taken through
// SQLite's online backup, so it is sound while the program has it open.
bool efetua(const QString& arquivoZip, QString* erro = nullptr);

// What a return found when it stopped before touching the data folder.
enum class Retorno { Sucesso, Vazio, Invalido, Falha };

// Puts a backup back into the data folder. Everything is checked before anything is replaced: the archive
// is read and extracted into a side folder, and it must hold a database of this program that opens; only
// then is the database closed and the folder's files exchanged for the extracted ones. Should that exchange
// fail, the previous files are put back. The database is opened again at the end.
Retorno retorna(const QString& arquivoZip, QString* erro = nullptr);

} // namespace CopiaSeguranca
} // namespace quintara
