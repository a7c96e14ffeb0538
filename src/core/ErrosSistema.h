#pragma once
#include <QString>
#include <functional>

class QFileDevice;

namespace quintara {

// The operating system's file errors in Portuguese words with what the user can do: the system's own texts
// come in English ("No space left on device") and say nothing of the way out.
QString TextoErroArquivo(int codigoSistema);

// The system error code behind a failed read or write of a file (ENOSPC, EIO, ...); 0 when it cannot be told.
// Qt keeps only the text of the error, so the code is found again from that text.
int CodigoErroArquivo(const QFileDevice& arquivo);

// "Não foi possível gravar "<file>": <words of TextoErroArquivo>" for a file whose write failed; when the code
// cannot be told, the disk of the file is looked at, so a full disk is still called so.
// `oQue` names the kind of file ("a planilha ").
QString TextoFalhaGravacao(const QString& caminho, const QFileDevice& arquivo);
QString TextoFalhaGravacao(const QString& caminho, int codigoSistema, const QString& oQue = {});
// errno after a library's write failed, when it names a state of the disk (full, failing, read-only, closed to the
// user); 0 otherwise, as a library may leave any code there.
int ErroDoDisco();

// Writes the bytes whole into a file opened Unbuffered, going on after a short write so that the file's error says
// why the disk stopped taking bytes. A save file must be written so: its commit does not see a failure of the last
// flush, and would put a cut file in place.
bool GravaTudo(QFileDevice& arquivo, const QByteArray& dados);

// Free bytes on the disk that holds a folder (the nearest existing folder of a path). Tests may put their own
// figure in espacoLivreSimulado().
qint64 EspacoLivre(const QString& caminho);
std::function<qint64(const QString&)>& espacoLivreSimulado();

// "Não há espaço livre suficiente no disco de "<folder>": são necessários 8,8 MB e há 8,1 MB livres. ..."
QString TextoSemEspaco(const QString& pasta, qint64 necessario, qint64 livre);
// The same for work that keeps a margin free beyond its own bytes, both parts shown: "são necessários 1,2 MB (119 KB
// da cópia e 1,0 MB de folga para ...)". `deQue` names the work's bytes ("da cópia"), `paraQue` the margin's use.
QString TextoSemEspaco(const QString& pasta, qint64 trabalho, const QString& deQue, qint64 folga,
                       const QString& paraQue, qint64 livre);

// A size as the messages show it: kilobytes below one megabyte ("119 KB"), megabytes with one decimal below one
// gigabyte ("8,1 MB"), gigabytes with two decimals above ("1,25 GB"); 1 KB = 1024 bytes. What is needed is rounded
// up and what is free rounded down, so a lack of room never reads as two equal figures or as room enough.
enum class Arredondamento { ParaCima, ParaBaixo };
QString TamanhoLegivel(qint64 bytes, Arredondamento sentido);

// Whether a write that failed for a reason its library did not tell (an input/output error, a file that could
// not be created) met a full disk: the disk of `caminho` has (almost) nothing free.
bool DiscoCheio(const QString& caminho);

} // namespace quintara
