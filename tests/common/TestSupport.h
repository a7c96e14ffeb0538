#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

class QTimer;

// How GoogleTest shows Qt values in a failure: texts quoted, lists one item a line, dates in ISO form.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{\n";
    for (const QString& s : l)
        *os << "  \"" << s.toStdString() << "\"\n";
    *os << "}";
}
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
QT_END_NAMESPACE

namespace testsupport {
// A date written as the user writes it, "dd/MM/yyyy" (an invalid QDate for anything else).
inline QDate dataBR(const char* ddMMyyyy)
{
    return QDate::fromString(QString::fromLatin1(ddMMyyyy), QStringLiteral("dd/MM/yyyy"));
}

// A small file system of its own (a memory file system mounted for the test, which needs root), unmounted with the
// object; `montado` says whether the mount could be made.
struct DiscoPequeno {
    QString ponto;
    bool montado = false;
    explicit DiscoPequeno(qint64 bytes);
    ~DiscoPequeno();
    // Fills the disk until `folga` bytes are left free, with the file "enchimento.bin".
    void enche(qint64 folga);
};

// Folder of the project's sources (for fixtures kept in the repository).
QString sourceDir();
// A temporary folder for this test program, removed at exit.
QString tempDir();
// A new empty folder under tempDir().
QString newFolder(const QString& prefix = QStringLiteral("t"));
// Points the program at a new data folder holding a fresh database with the reference rows, and at a new
// settings file; the database is open afterwards.
void freshDatabase();
// The bytes of a file (empty when it cannot be read).
QByteArray conteudo(const QString& arquivo);
// Writes garbage over one page of the open database's file: the `posicao`-th page (in the order of the tree's paths)
// of kind `tipoPagina` ("leaf", "internal") of the table or index `objeto`. The database is closed, its lock released,
// the page written over and the number of that page returned (0 when there is no such page); the test opens it again
// as it needs.
int danificaPagina(const QString& objeto, const QString& tipoPagina, int posicao);
// For its lifetime, every database is opened as a large one is after a clean end: what is cheap to read is checked
// before it opens, and the whole file only in the background when a damage warning is set. At the end the database
// is closed, its lock released, the warning unset and the size limit put back.
class ComoBancoGrande {
public:
    ComoBancoGrande();
    ~ComoBancoGrande();
    ComoBancoGrande(const ComoBancoGrande&) = delete;
    ComoBancoGrande& operator=(const ComoBancoGrande&) = delete;

private:
    qint64 m_limite;
};
// Opens the data folder that way, with no check in the background: a database damaged in the middle of a table
// opens, as one damaged while the program runs would be. The database stays open.
bool abreSemExameInteiro(QString* erro);
// Statements on the open database, for rows written straight into the tables and read back.
// The first value of the first row the query gives; an invalid QVariant when it fails or gives no row.
QVariant valorSql(const QString& sql, const QVariantList& binds = {});
// The first value as a count; -1 when the query fails or gives no row.
int contaSql(const QString& sql, const QVariantList& binds = {});
// Runs a statement; a failure is a test failure naming the statement, and gives false.
bool executaSql(const QString& sql, const QVariantList& binds = {});
// Runs a program and returns its standard output (empty on failure).
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr);
// Text of a PDF file through pdftotext -layout.
QString pdfText(const QString& pdfPath);
// A workbook made by tests/data/planilhas/planilhas_teste.py: the first argument names the kind of workbook,
// the rest go to the script after the output file. Returns the new file's path (a test failure when the
// script fails).
QString geraPlanilhaTeste(const QStringList& argumentos, const QString& nome);

// For its lifetime, presses "Cancelar" with the mouse on the wait dialog of a reading (EsperaCancelavel) as soon as
// the dialog shows; cancelou() says whether it did.
class CancelaEspera {
public:
    CancelaEspera();
    ~CancelaEspera();
    CancelaEspera(const CancelaEspera&) = delete;
    CancelaEspera& operator=(const CancelaEspera&) = delete;
    bool cancelou() const { return m_cancelou; }

private:
    QTimer* m_relogio;
    bool m_cancelou = false;
};
} // namespace testsupport
