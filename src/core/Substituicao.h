#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;
class QSaveFile;

namespace quintara {

// Every file the program replaces (exported workbooks and PDFs, receipts, journals) is replaced in one step: the new
// content is written to a file of its own in the same folder, which has no name while it is written (a name of the
// form "<name>.XXXXXX", made unique when it is created, on a file system without unnamed files), and takes the
// target's name by one rename once it is whole. A program killed at any moment leaves the old file or the new one,
// and no user's file is ever taken for a leftover of ours.

// Completes a QSaveFile opened by the caller: the last flush is checked before the file takes its name. False, with
// the reason in Portuguese in *erro ("Não foi possível gravar <oQue>"<caminho>": ..."), and the old file untouched.
bool ConcluiSubstituicao(QSaveFile& arquivo, QString* erro, const QString& oQue = {});

// Writes the bytes of `origem` (read from where it stands to its end) or `dados` as the new content of `caminho`.
bool SubstituiArquivo(const QString& caminho, QIODevice& origem, QString* erro, const QString& oQue = {});
bool SubstituiArquivo(const QString& caminho, const QByteArray& dados, QString* erro, const QString& oQue = {});

// Tests only: called with the target's path when its new content is whole and about to take the name.
std::function<void(const QString& caminho)>& antesDeSubstituir();

} // namespace quintara
