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
// Writes garbage over one page of the open database's file: the `posicao`-th page (in the order of the tree's paths)
// of kind `tipoPagina` ("leaf", "internal") of the table or index `objeto`. The database is closed, its lock released,
// the page written over and the number of that page returned (0 when there is no such page); the test opens it again
// as it needs.
int danificaPagina(const QString& objeto, const QString& tipoPagina, int posicao);
// Opens the data folder as a start after a clean end opens a large file (what is cheap to read only, and no check in
// the background): a database damaged in the middle of a table opens, as one damaged while the program runs would be.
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
