#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace quintara {

// The rebuilding of a damaged database of the data folder. Rebuilding the indexes does not mend a page of a table
// that was written over; this does what can be done: a new database is made with the damaged one's own tables,
// indexes and version, every row that can still be read is copied into it as it is (same row number, same values,
// byte for byte), and it takes the damaged one's place in one rename once it is whole and checked. The damaged file
// is kept beside it, under a name of its own, for whoever wants to look for more in it. A program killed at any
// point leaves the old file in place (the half-made one is removed at the next start).
namespace ReparoBanco {

struct Tabela {
    QString nome;
    qint64 copiados = 0;      // rows read and written into the new database
    qint64 recusados = 0;     // rows read but left out: a key another row read before already had, or a required
                              // field found empty
    bool trechoIlegivel = false;   // part of the table could not be read (those rows are lost)
};

struct Resultado {
    bool feito = false;
    QString erro;          // why nothing was done (the data folder is as it was)
    QString guardado;      // where the damaged file was kept
    QList<Tabela> tabelas;

    // What the user is told once it is done: the tables whose rows were not all read, with the figures, and where
    // the damaged file is.
    QString relatorio() const;
};

// Rebuilds the database of the data folder, whose lock this program holds. When the program has it open it is closed
// for the exchange and opened again at the end (a failure to open it is reported in `erro`, with feito still true).
// `andamento`, when given, is called now and then while rows are copied (a window that keeps painting).
Resultado reconstroi(const std::function<void()>& andamento = {});

// Tests only: called at the steps of the exchange ("montado": the new file is whole; "guardado": the damaged file has
// its second name; "trocado": the new file has taken the database's name); answering false stops right there.
std::function<bool(const QString& passo)>& pontoDeParada();

} // namespace ReparoBanco
} // namespace quintara
