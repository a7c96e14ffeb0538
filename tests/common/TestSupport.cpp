/*
 * Helpers shared by the tests. Every folder they make lies under one temporary directory per
 * process, named by a counter. A fresh database is copied from a template built once, and small
 * SQL helpers query that database's connection. Other helpers run external programs and read their
 * output, damage a page of the database file, or mount a small tmpfs disk. Guard objects restore
 * what they change when destroyed: one lowers the database's whole-file check limit, one clicks
 * the cancel button of a waiting dialog.
 */
#include "TestSupport.h"

#include "core/ErrosSistema.h"
#include "db/Database.h"
#include "db/Settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {
DiscoPequeno::DiscoPequeno(qint64 bytes)
{
    ponto = newFolder(QStringLiteral("disco"));
    // Mounting needs root; otherwise the folder stays a plain directory and `montado` stays false,
    // so the destructor unmounts nothing.
    if (::geteuid() != 0)
        return;
    QProcess p;
    p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), ponto});
    // The mount counts only if it ends normally with exit code 0 within 30 seconds.
    montado = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

DiscoPequeno::~DiscoPequeno()
{
    if (montado)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), ponto});
}

void DiscoPequeno::enche(qint64 folga)
{
    QFile f(ponto + QStringLiteral("/enchimento.bin"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    // Large blocks fill fast and small blocks then come closer to `folga`. Example: with folga
    // 10000, 64 KiB blocks go while more than 75536 bytes are free, then 4 KiB blocks while more
    // than 14096 are free. A failed write or flush, as on a full disk, ends the filling.
    for (const qint64 tamanho : {qint64(64 * 1024), qint64(4 * 1024)}) {
        const QByteArray bloco(int(tamanho), 'x');
        while (quintara::EspacoLivre(ponto) > folga + bloco.size())
            if (f.write(bloco) != bloco.size() || !f.flush())
                return;
    }
}

QString sourceDir() { return QStringLiteral(QUINTARA_SOURCE_DIR); }

QString tempDir()
{
    // One directory per process, removed with everything in it when the program exits.
    static QTemporaryDir dir;
    return dir.path();
}

QString newFolder(const QString& prefix)
{
    // The counter is shared by all prefixes, so "dados1" and "config2" never clash within a run.
    static int n = 0;
    QString path = tempDir() + QLatin1Char('/') + prefix + QString::number(++n);
    QDir().mkpath(path);
    return path;
}

void freshDatabase()
{
    using namespace quintara;
    // The first fresh database is built from the reference data; later ones are copies of it.
    static QString templ;
    // The database is closed before its folder changes, so the old file is not left in use.
    Database::close();
    if (templ.isEmpty()) {
        QString folder = newFolder(QStringLiteral("modelo"));
        Database::setDataFolder(folder);
        QString err;
        if (!Database::open(&err))
            throw std::runtime_error(err.toStdString());
        Database::close();
        // Opening the database in the empty folder builds it; later calls only copy this file.
        templ = Database::filePath();
    }
    QString folder = newFolder(QStringLiteral("dados"));
    QFile::copy(templ, folder + QStringLiteral("/quintara.db"));
    Database::setDataFolder(folder);
    // Settings also get a new folder, so no test sees another's settings.
    Settings::setFolder(newFolder(QStringLiteral("config")));
    QString err;
    if (!Database::open(&err))
        throw std::runtime_error(err.toStdString());
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The limit is zero for the guard's lifetime. The destructor closes the database and releases its
// lock before restoring the limit.
ComoBancoGrande::ComoBancoGrande() : m_limite(quintara::Database::limiteExameInteiro())
{
    quintara::Database::limiteExameInteiro() = 0;
}

ComoBancoGrande::~ComoBancoGrande()
{
    using namespace quintara;
    Database::close();
    Database::liberaTrava();
    Database::defineAvisoDeDano({});
    Database::limiteExameInteiro() = m_limite;
}

bool abreSemExameInteiro(QString* erro)
{
    using namespace quintara;
    const qint64 limite = Database::limiteExameInteiro();
    Database::limiteExameInteiro() = 0;
    const bool ok = Database::open(erro);
    // The limit is restored whether the open succeeded or not.
    Database::limiteExameInteiro() = limite;
    return ok;
}

int danificaPagina(const QString& objeto, const QString& tipoPagina, int posicao)
{
    using namespace quintara;
    const int tamanho = valorSql(QStringLiteral("PRAGMA page_size")).toInt();
    // The `posicao`-th page, counted from zero, of that object and page type in tree order, read
    // through SQLite's dbstat.
    const int pagina = valorSql(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY path "
                                               "LIMIT 1 OFFSET ?"),
                                {objeto, tipoPagina, posicao})
                           .toInt();
    Database::close();
    // The database is closed and its lock released before the file is written behind its back.
    Database::liberaTrava();
    if (pagina <= 0)
        return 0;
    QFile f(Database::filePath());
    // Pages are numbered from 1: page 3 of 4096 bytes starts at byte 8192. The whole page is
    // overwritten with one byte value.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(pagina - 1) * tamanho) ||
        f.write(QByteArray(tamanho, '\x5a')) != tamanho)
        return 0;
    return pagina;
}

QString run(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
    // Waits up to two minutes; only standard output is returned.
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdfPath)
{
    // "-layout" keeps the printed columns and "-" sends the text to standard output.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
}
QString geraPlanilhaTeste(const QStringList& argumentos, const QString& nome)
{
    const QString arquivo = newFolder(QStringLiteral("planilhas")) + QLatin1Char('/') + nome;
    int rc = -1;
    // The script gets the first argument, then the output file, then the remaining arguments;
    // `argumentos` must not be empty. The path is returned even when the script fails.
    QStringList args{sourceDir() + QStringLiteral("/tests/data/planilhas/planilhas_teste.py"), argumentos.first(),
                     arquivo};
    args << argumentos.mid(1);
    const QString saida = run(QStringLiteral("/usr/bin/python3"), args, &rc);
    EXPECT_EQ(rc, 0) << saida.toStdString();
    return arquivo;
}

namespace {
bool prepara(QSqlQuery& q, const QString& sql, const QVariantList& binds)
{
    if (!q.prepare(sql))
        return false;
    // The values are bound by position, in the order given.
    for (const QVariant& b : binds)
        q.addBindValue(b);
    return q.exec();
}
} // namespace

QVariant valorSql(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(quintara::Database::connection());
    // An empty QVariant when the statement fails or returns no row; `contaSql` turns that into -1.
    if (!prepara(q, sql, binds) || !q.next())
        return {};
    return q.value(0);
}

int contaSql(const QString& sql, const QVariantList& binds)
{
    const QVariant v = valorSql(sql, binds);
    return v.isValid() ? v.toInt() : -1;
}

bool executaSql(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(quintara::Database::connection());
    if (prepara(q, sql, binds))
        return true;
    ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return false;
}
CancelaEspera::CancelaEspera() : m_relogio(new QTimer)
{
    m_relogio->setInterval(20);
    // Every 20 ms the timer looks for a visible "EsperaCancelavel" window with a visible cancel
    // button. It stops itself before clicking, so the button is clicked only once.
    QObject::connect(m_relogio, &QTimer::timeout, [this] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != QLatin1String("EsperaCancelavel") || !w->isVisible())
                continue;
            if (auto* botao = w->findChild<QPushButton*>(QStringLiteral("BotaoCancelar")); botao && botao->isVisible()) {
                m_relogio->stop();
                m_cancelou = true;
                QTest::mouseClick(botao, Qt::LeftButton);
                return;
            }
        }
    });
    m_relogio->start();
}

CancelaEspera::~CancelaEspera() { delete m_relogio; }

} // namespace testsupport
