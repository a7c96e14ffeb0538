/*
 * Runs the poppler command-line tools on a finished PDF and turns their output into text lines, a
 * field map or a PNG path for the report tests to compare.
 */
#include "PdfLeitura.h"
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

namespace pdfleitura {

namespace {
// Waits up to two minutes and returns whatever the tool wrote to standard output; the exit status
// and error output are ignored.
QByteArray roda(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}
} // namespace

QStringList texto(const QString& arquivo, int pagina, double passoFixo)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (passoFixo > 0)
        args << QStringLiteral("-fixed") << QString::number(passoFixo);
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    args << arquivo << QStringLiteral("-");
    QStringList linhas = QString::fromUtf8(roda(QStringLiteral("pdftotext"), args)).split(QLatin1Char('\n'));
    for (QString& l : linhas) {
        while (!l.isEmpty() && l.back().isSpace())
            l.chop(1);
    }
    // Drops trailing empty lines and a final lone form feed, so a one-page read ends at its last
    // text line.
    while (!linhas.isEmpty() && (linhas.back().isEmpty() || linhas.back() == QStringLiteral("\f")))
        linhas.removeLast();
    return linhas;
}

QStringList semRecuoComum(QStringList linhas)
{
    qsizetype recuo = -1;
    for (const QString& l : linhas) {
        if (l.trimmed().isEmpty())
            continue;
        qsizetype n = 0;
        while (n < l.size() && l.at(n) == QLatin1Char(' '))
            ++n;
        // Keeps the smallest count of leading blanks over the non-blank lines: "   a" and "     b"
        // give 3, leaving "a" and "  b"; if every line is blank nothing is cut.
        recuo = recuo < 0 ? n : qMin(recuo, n);
    }
    if (recuo > 0)
        for (QString& l : linhas)
            l = l.mid(recuo);
    return linhas;
}

QMap<QString, QString> info(const QString& arquivo)
{
    QMap<QString, QString> out;
    const QString s = QString::fromUtf8(
        roda(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo}));
    for (const QString& l : s.split(QLatin1Char('\n'))) {
        const qsizetype i = l.indexOf(QLatin1Char(':'));
        // Splits at the first colon, so "Page size: 595 x 842 pts" gives the key "Page size"; a
        // repeated key keeps its last value.
        if (i > 0)
            out.insert(l.left(i).trimmed(), l.mid(i + 1).trimmed());
    }
    return out;
}

QString rasteriza(const QString& arquivo, int pagina, int dpi)
{
    const QString base = QDir(testsupport::tempDir()).filePath(QStringLiteral("pagina_%1").arg(pagina));
    // -singlefile writes exactly base.png, with no page suffix; the name depends only on the page,
    // so a later call for the same page replaces the file.
    roda(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                      QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                      QString::number(pagina), QStringLiteral("-singlefile"), arquivo, base});
    const QString png = base + QStringLiteral(".png");
    return QFileInfo::exists(png) ? png : QString();
}

} // namespace pdfleitura
