#pragma once
#include <QString>
#include <QStringList>
#include <functional>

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
// SQLite's online backup, so it is sound while the program has it open. An archive inside the data folder is
// refused: the folder's own files are what a return exchanges, and later copies would nest it.
// A database found damaged is not copied (a copy of it could not be returned): false, with *danificado set.
bool efetua(const QString& arquivoZip, QString* erro = nullptr, bool* danificado = nullptr);
// Whether a file name lies inside the data folder.
bool dentroDaPastaDeDados(const QString& arquivo);

// What a return found when it stopped before touching the data folder.
enum class Retorno { Sucesso, Vazio, Invalido, Falha, SemEspaco };

// Room kept free beyond the copy's own bytes when it is returned: the database opened right after writes its log
// and shared-memory index beside it, and the first changes go to that log.
inline constexpr qint64 FolgaRetorno = 1024LL * 1024;

// Puts a backup back into the data folder. Everything is checked before anything is replaced: the archive
// is read, the disk of the data folder must have room for what it holds (SemEspaco otherwise, nothing read), it is
// extracted into a side folder (refused when its items inflate past limiteRetorno()), and it must
// hold a database of this program that opens; only then is the database closed and the copy's files exchanged
// for those of the folder, under a journal (TrocaDados) so that a kill at any point is finished or undone at
// the next start. Should the exchange fail, the previous files are put back. Files of the folder that are not
// in the copy nor the database's are left where they are. The database is opened again at the end.
Retorno retorna(const QString& arquivoZip, QString* erro = nullptr);

// Tests only: called at the steps of a backup ("instantaneo" between pieces of the database snapshot, "compacta"
// before the archive is written) and of a return ("extraido", once the copy is extracted and before it is checked);
// answering false stops the work right there.
std::function<bool(const QString& passo)>& pontoDeParada();

// The most a returned copy may hold, in bytes, in all; a setting for the tests.
qint64& limiteRetorno();

} // namespace CopiaSeguranca
} // namespace quintara
