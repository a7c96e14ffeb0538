#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

using namespace quintara;

namespace {
QString documentos()
{
    QString p = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (p.isEmpty() || !QDir(p).exists())
        p = QDir::homePath();
    return p;
}
} // namespace

TEST(DialogosArquivo, ComecamNaUltimaPastaOuEmDocumentosNuncaNaDoPrograma)
{
    // Nothing chosen yet in this program (a cancelled dialog, an empty answer, remembers nothing).
    Dialogs::lembraPasta(QString());
    const QString outra = testsupport::newFolder("outra");
    struct Caso {
        QString proposto;
        QString esperado;
    };
    const QString programa = QDir::currentPath();
    const Caso antes[] = {
        {"calculo.xlsx", QDir(documentos()).filePath("calculo.xlsx")},
        {QString(), documentos()},
        {programa, documentos()},
        {programa + "/relatorio.pdf", QDir(documentos()).filePath("relatorio.pdf")},
        {QCoreApplication::applicationDirPath() + "/x.xlsx", QDir(documentos()).filePath("x.xlsx")},
        // A folder of the caller's own choosing is kept.
        {outra + "/relatorio.pdf", outra + "/relatorio.pdf"},
        {outra, outra},
    };
    for (const Caso& c : antes)
        EXPECT_EQ(Dialogs::pastaInicial(c.proposto), c.esperado) << c.proposto.toStdString();

    // After a choice, the next dialog starts where the user went.
    Dialogs::lembraPasta(outra + "/escolhido.xlsx");
    EXPECT_EQ(Dialogs::pastaInicial("calculo.xlsx"), outra + "/calculo.xlsx");
    EXPECT_EQ(Dialogs::pastaInicial(QString()), outra);
    Dialogs::lembraPasta(testsupport::tempDir());
    EXPECT_EQ(Dialogs::pastaInicial(programa + "/a.pdf"), QDir(testsupport::tempDir()).filePath("a.pdf"));
    // A remembered folder that is gone is not offered.
    const QString some = testsupport::newFolder("some");
    Dialogs::lembraPasta(some + "/f.pdf");
    QDir(some).removeRecursively();
    EXPECT_EQ(Dialogs::pastaInicial("f.pdf"), QDir(documentos()).filePath("f.pdf"));
}

// The real save dialog opens in that folder, and a short message box leaves room for its whole title.
TEST(DialogosArquivo, DialogoRealAbreNaPastaDoUsuario)
{
    Dialogs::install(nullptr);
    const QString outra = testsupport::newFolder("real");
    Dialogs::lembraPasta(outra + "/antes.xlsx");
    QString pastaVista, nomeVisto;
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            pastaVista = d->directory().absolutePath();
            nomeVisto = d->selectedFiles().value(0);
            d->reject();
        }
    });
    EXPECT_TRUE(Dialogs::instance().saveFileName("Exportar para o Excel", "calculo.xlsx", "Planilhas (*.xlsx)").isEmpty());
    EXPECT_EQ(pastaVista, outra);
    EXPECT_EQ(nomeVisto, outra + "/calculo.xlsx");

    int largura = 0, larguraTitulo = 0;
    QTimer::singleShot(0, [&] {
        if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            largura = b->width();
            larguraTitulo = b->fontMetrics().horizontalAdvance(b->windowTitle());
            b->accept();
        }
    });
    Dialogs::instance().message("Sucesso!!", MsgIcon::Information, "Exportar para o Excel");
    EXPECT_GT(largura, larguraTitulo + 100);
}
