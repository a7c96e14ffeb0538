#pragma once
#include <QString>
#include <QStringList>

namespace testsupport {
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
// Runs a program and returns its standard output (empty on failure).
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr);
// Text of a PDF file through pdftotext -layout.
QString pdfText(const QString& pdfPath);
// A workbook made by tests/data/planilhas/planilhas_teste.py: the first argument names the kind of workbook,
// the rest go to the script after the output file. Returns the new file's path (a test failure when the
// script fails).
QString geraPlanilhaTeste(const QStringList& argumentos, const QString& nome);
} // namespace testsupport
