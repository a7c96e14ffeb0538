#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct sqlite3;

namespace quintara {

// The one SQLite database of the data folder "dados" and its connection, shared by every window.
class Database {
public:
    // The data folder: "dados" beside the executable unless set (tests) or given by QUINTARA_DADOS.
    static QString dataFolder();
    static void setDataFolder(const QString& folder);
    static QString filePath();   // dataFolder()/quintara.db
    static constexpr const char* NomeBanco = "quintara.db";
    // A database file and the files SQLite keeps beside it while it is in use ("-wal", "-shm", "-journal").
    static QStringList arquivosDoBanco(const QString& caminho);

    // Opens the database of the data folder, creating it with the reference rows when the folder holds none,
    // and bringing an older layout up to date. A file that is not ours, is damaged or is newer than the program
    // is never touched: false and a message in Portuguese in *error.
    // The folder is locked first (one program per data folder; a second one gets a message and touches
    // nothing), then what a killed program left in it is put right (see TrocaDados) before anything is opened.
    static bool open(QString* error = nullptr);
    static void close();
    // Whether the last open was refused because the database is damaged (ReparoBanco can rebuild it).
    static bool recusouDanificado();
    // What opening put right in the folder (an interrupted return finished or undone), to be shown to the user;
    // empty when nothing.
    static QString avisoAbertura();
    // Takes the lock of the current data folder (kept until the program ends or opens another folder).
    static bool trava(QString* error = nullptr);
    static void liberaTrava();
    // A lock of the data folder that no program of this computer holds: one taken on another computer (a shared
    // folder, or a folder copied from there), or left by a program of this computer that is gone but whose lock
    // could not be taken over (another user's). Such a lock is never taken over by itself: after a refused open
    // this says whose it is, and the user, once sure no program uses the folder, has it removed (tomaTravaAlheia).
    struct TravaAlheia {
        QString pasta;
        QString maquina;      // the computer named in the lock (empty when the lock does not say)
        QString usuario;      // the lock file's owner
        QDateTime desde;      // when the lock was taken
        bool outroComputador = false;
        // "A pasta de dados ... está travada pelo Quintara do computador ... desde ...": what the user is told.
        QString explicacao() const;
        // The question that offers to take the folder over.
        QString pergunta() const;
    };
    static std::optional<TravaAlheia> travaAlheia();
    // Removes that lock (and only when it is still the same one) and takes the folder.
    static bool tomaTravaAlheia(QString* error = nullptr);
    static constexpr const char* NomeTrava = "quintara.lck";
    static bool isOpen();
    static QSqlDatabase connection();

    // Registers the accent- and case-folding collations on a connection: PTBR_CI orders the case-insensitive
    // indexes (equal folded texts by exact comparison, a total order); PTBR_CHAVE compares the folded texts only,
    // for searching a typed key in such an order.
    static bool registerCollation(QSqlDatabase& db);
    static bool registerCollation(sqlite3* handle);
    // SQLite's own handle of a connection, for the few reads that go round the driver (nullptr when the connection
    // is not an open SQLite one).
    static sqlite3* sqliteHandle(const QSqlDatabase& db);
    // Folds a text the way the case-insensitive indexes compare it.
    static QString foldKey(const QString& s);

    static constexpr int ApplicationId = 0x51554E54;   // marks the file as this program's

    // What an opened database file is to this program (the connection needs our collation, which the indexes
    // of the file use). Start-up and the return of a backup ask this one question and word the answer each
    // for its own situation.
    struct Exame {
        enum Estado {
            Bom,           // ours, sound; `versao` says whether it needs upgrading
            Danificado,    // SQLite finds it corrupt, or it is no database at all
            Ilegivel,      // it could not be read for another reason (access, locking, input/output): `erro`
            OutroPrograma, // a sound database of some other program
            MaisNovo       // ours, written by a newer version of the program
        } estado = Bom;
        int versao = 0;
        QString erro;
    };
    static Exame examina(QSqlDatabase& db);
    // The same question answered from what is cheap to read: the file's header and page count, its schema, and the
    // first page of every table and index with the path to its first row.
    // Start-up asks it when the last program ended cleanly; after one that left its lock (or the database's log)
    // behind, the file gets the whole examination.
    static Exame examinaRapido(QSqlDatabase& db, const QString& caminho);

    // The page-by-page check of a start after a program that did not end cleanly reads the whole file: seconds on
    // a large data folder. A start that shows it sets this: it is called with Inicio just before the check, with
    // Andamento about every 50 ms while the check runs on a connection and thread of its own, and with Fim once it
    // is over. Unset (an empty function), the check runs in the calling thread.
    enum class FaseVerificacao { Inicio, Andamento, Fim };
    static void defineAcompanhamentoVerificacao(std::function<void(FaseVerificacao)> acompanha);

    // The page-by-page check in the calling thread, then whose the file is: what start-up asks of a file small enough
    // (limiteExameInteiro) to be checked whole in a fraction of a second at every start.
    static Exame examinaInteiro(QSqlDatabase& db, const QString& caminho);
    static qint64& limiteExameInteiro();
    // A larger file, after a clean end, is checked page by page in the background once it is open, on a connection
    // and thread of its own (closing the database stops it). Damage found there marks the folder (marcaDeDano), so
    // that the next start checks the file whole and offers to rebuild it, and is told through this function, in the
    // program's own thread. Unset (an empty function), no check runs in the background.
    static void defineAvisoDeDano(std::function<void(const QString& texto)> avisa);
    static QString marcaDeDano();

private:
    // The whole examination after a program that did not end cleanly: the pages checked (followed as above), then
    // what examinaRapido reads of whose the file is.
    static Exame examinaAposQueda(QSqlDatabase& db, const QString& caminho);
};

// Runs a function inside one transaction of the shared connection; rolls back when it returns false or throws.
bool inTransaction(const std::function<bool()>& work, QString* error = nullptr);

// The next free `Numero` of an entry table (the largest plus one; 1 for an empty table), for the rows a routine
// adds; nullopt, with the driver's text in *error, when the table cannot be read. `tabela` is one of the
// program's own table names, never a user's text.
std::optional<qint64> ProximoNumero(const QString& tabela, QString* error = nullptr);

// What a database said about a failed statement: the server's or driver's own text, else Qt's.
QString TextoErroSql(const QSqlError& e);

// An SQLite result code (primary or extended) in Portuguese words with what the user can do: full disk,
// input/output error, read-only file, damaged file, busy database, file that cannot be opened, and so on.
QString TextoErroSqlite(int codigo);
// A failed statement of the program's SQLite database as the user is told it: TextoErroSqlite of its code
// (SQLite's own texts are English and name no way out); the driver's text only when no code came with it.
QString TextoErroBanco(const QSqlError& e);
// Whether a failed statement was refused for the row it wrote (a key that already exists, a required field left
// empty) rather than for the state of the disk or the file.
bool ErroDoRegistro(const QSqlError& e);

} // namespace quintara
