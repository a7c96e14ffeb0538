#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace quintara {

// The exchange of the data folder's files for those of a backup, written so that no kill or failure can lose
// them. Before the first file moves, a journal (the hidden file ".troca-dados") names the side folders and the
// files: the copy's files wait in ".retorno-XXXXXX", the files they replace go to ".anterior-XXXXXX". The next
// start reads the journal before anything else and finishes the exchange, or puts the previous files back when
// it cannot be finished. Only the copy's own files and the database's are moved; any other file of the folder
// stays where it is.
namespace TrocaDados {

inline const char* const Diario = ".troca-dados";
// Written when a return begins (it names the archive) and removed when it ends: a start that finds it without a
// journal knows that a return was cut short before it touched the data folder, and says so.
inline const char* const RetornoEmAndamento = ".retorno-em-andamento";

struct Plano {
    QString pasta;            // the data folder
    QString pastaCopia;       // side folder holding the copy's files (inside pasta)
    QString pastaAnterior;    // empty side folder for the files replaced (inside pasta)
    QStringList colocar;      // the copy's files, relative paths
    QStringList guardar;      // the data folder's files that go aside, relative paths
    QString origem;           // the archive, for the messages
};

// The files of the folder that an exchange bringing these files moves aside: those of the same names and the
// database with its transient files.
QStringList aGuardar(const QString& pasta, const QStringList& colocar);

enum class Resultado { Feita, Desfeita, Interrompida };
// Writes the journal and exchanges the files. On a failure part way the previous files are put back
// (Desfeita, *erro says why). The journal and side folders are removed when the exchange is done.
Resultado troca(const Plano& plano, QString* erro);

// Reads what a previous program left in the data folder: finishes or rolls back an interrupted exchange (the
// notice in *aviso says which) and removes the side folders, database snapshots and half-made files that a
// killed program left. False, with the reason in *erro, when the folder cannot be put right; the database
// must then not be opened, let alone created.
bool recupera(const QString& pasta, QString* aviso, QString* erro);

// Tests only: called before each step of the exchange with its name ("guarda:<file>", "coloca:<file>",
// "conclui"); answering false stops the exchange right there, as if the program had been killed.
std::function<bool(const QString& passo)>& pontoDeParada();

} // namespace TrocaDados
} // namespace quintara
