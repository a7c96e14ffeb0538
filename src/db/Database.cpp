#include "Database.h"
#include "Dataset.h"
#include "ReferenceData.h"
#include "Schema.h"
#include "TrocaDados.h"
#include "core/ErrosSistema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <memory>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace quintara {

namespace {
const char* kConnection = "quintara";
QString g_folder;
std::unique_ptr<QLockFile> g_trava;
QString g_pastaTravada;
QString g_aviso;
bool g_recusouDanificado = false;
std::optional<Database::TravaAlheia> g_travaAlheia;
// The lock of the data folder was found left by a program that did not end (killed, crashed, power cut): until the
// database has been checked page by page, openings in this program read the whole file. After a clean end only
// what is cheap to read is checked (header, page count, schema), so a start does not grow with the folder.
bool g_fimIncompleto = false;
std::function<void(Database::FaseVerificacao)> g_acompanhaVerificacao;

// The whole examination of a large database after a clean start, on a connection and thread of its own while the
// user works: the connection is published here so that closing the database can interrupt it.
struct VerificacaoFundo {
    std::mutex m;
    sqlite3* h = nullptr;
    bool parar = false;
    std::thread t;
    // Stopped and waited for, whoever ends it (the program's end included).
    ~VerificacaoFundo()
    {
        {
            const std::lock_guard trava(m);
            parar = true;
            if (h)
                sqlite3_interrupt(h);
        }
        if (t.joinable())
            t.join();
    }
};
std::unique_ptr<VerificacaoFundo> g_fundo;
std::function<void(const QString&)> g_avisoDano;
// A file up to this size is examined whole at every start, before it opens: a fraction of a second.
qint64 g_limiteExameInteiro = 32LL * 1024 * 1024;
// Left in the data folder when the examination in the background finds damage: the next start examines the file
// whole and offers to rebuild it.
const char* const kMarcaDano = ".banco-danificado";
void iniciaVerificacaoFundo(const QString& caminho);
void paraVerificacaoFundo();

// The database header: SQLite's own text, a page size SQLite writes, and a file that holds every page the header
// counts. A file cut short or written over is caught here without reading it through.
bool cabecalhoSao(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return true; // not a question of damage: opening the database will say what is wrong
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArray("SQLite format 3", 16)))
        return false;
    auto u16 = [&](int i) { return (quint32(quint8(h[i])) << 8) | quint8(h[i + 1]); };
    auto u32 = [&](int i) { return (u16(i) << 16) | u16(i + 2); };
    const quint32 pagina = u16(16) == 1 ? 65536u : u16(16);
    if (pagina < 512 || (pagina & (pagina - 1)) != 0)
        return false;
    const quint32 paginas = u32(28);
    // The count is kept up to date only while the change counter and its copy agree (SQLite 3.7.0 on).
    if (paginas != 0 && u32(24) == u32(92) && qint64(paginas) * pagina > f.size())
        return false;
    return f.size() >= pagina;
}

// Plain ASCII texts fold by lower-casing alone: the same order as foldKey without building the folded texts, which
// an index walk over a large case asks for once per row.
int collateAscii(int len1, const unsigned char* a, int len2, const unsigned char* b)
{
    auto minuscula = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
    const int n = len1 < len2 ? len1 : len2;
    for (int i = 0; i < n; ++i)
        if (const int d = minuscula(a[i]) - minuscula(b[i]); d != 0)
            return d < 0 ? -1 : 1;
    if (len1 != len2)
        return len1 < len2 ? -1 : 1;
    const int c = std::memcmp(a, b, size_t(n));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool ascii(int len, const unsigned char* s)
{
    for (int i = 0; i < len; ++i)
        if (s[i] >= 0x80)
            return false;
    return true;
}

int collate(void*, int len1, const void* s1, int len2, const void* s2)
{
    const auto* u1 = static_cast<const unsigned char*>(s1);
    const auto* u2 = static_cast<const unsigned char*>(s2);
    if (len1 == len2 && std::memcmp(u1, u2, size_t(len1)) == 0)
        return 0;
    if (ascii(len1, u1) && ascii(len2, u2))
        return collateAscii(len1, u1, len2, u2);
    QString a = QString::fromUtf8(static_cast<const char*>(s1), len1);
    QString b = QString::fromUtf8(static_cast<const char*>(s2), len2);
    int c = Database::foldKey(a).compare(Database::foldKey(b));
    if (c == 0)
        c = a.compare(b);   // a total order, so equal folded keys still sort the same way every time
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The folded comparison alone: a typed key ("jose araujo") is equal to every text that folds to it, so a search
// at or after it stops at the first of them instead of skipping those that the tie-break puts before it.
int collateChave(void*, int len1, const void* s1, int len2, const void* s2)
{
    const int c = Database::foldKey(QString::fromUtf8(static_cast<const char*>(s1), len1))
                      .compare(Database::foldKey(QString::fromUtf8(static_cast<const char*>(s2), len2)));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool exec(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        if (error)
            *error = TextoErroBanco(q.lastError());
        return false;
    }
    return true;
}

int pragmaInt(QSqlDatabase& db, const char* pragma)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma))) && q.next())
        return q.value(0).toInt();
    return -1;
}

bool applyVersions(QSqlDatabase& db, int from, QString* error)
{
    // Every version's tables are made sure of (IF NOT EXISTS), not only the versions above the file's: module
    // versions are numbered apart, so a file may have passed a lower number that it never received.
    int last = from;
    for (const Schema::Version& v : Schema::versions()) {
        for (const QString& name : v.tables) {
            const TableDef* t = Schema::table(name);
            if (!exec(db, Schema::createTableSql(*t), error))
                return false;
            for (const QString& s : Schema::createIndexSql(*t))
                if (!exec(db, s, error))
                    return false;
        }
        if (v.number > from)
            for (const QString& s : v.extraSql)
                if (!exec(db, s, error))
                    return false;
        last = qMax(last, v.number);
    }
    return exec(db, QStringLiteral("PRAGMA user_version = %1").arg(last), error);
}

QString fail(QString* error, const QString& msg)
{
    if (error)
        *error = msg;
    return msg;
}

QString pastaProtegida(const QString& folder)
{
    return QStringLiteral("A pasta de dados \"%1\" não pode ser gravada (está protegida contra gravação ou o usuário "
                          "não tem permissão). O Quintara precisa gravar nela; peça a quem administra este computador "
                          "que libere a gravação.").arg(folder);
}

// A data folder on a disk without room: the program cannot take its lock, keep its log or write a row there. Said
// as such, with the room left, whatever step of the start met it.
QString discoCheioNaAbertura(const QString& folder)
{
    return QStringLiteral("O disco da pasta de dados \"%1\" está cheio (há %2 livres), e o Quintara precisa gravar "
                          "nela para abrir os dados. Libere espaço nesse disco (apague ou mova arquivos que não usa) e "
                          "abra o Quintara novamente. Os dados não foram alterados.")
        .arg(QDir::toNativeSeparators(folder), TamanhoLegivel(EspacoLivre(folder), Arredondamento::ParaBaixo));
}

// Why a file of the data folder could not be created or written, from the system's code: a full disk, a disk
// failing, or a folder closed to the user.
QString naoGravavel(const QString& folder, int codigo)
{
    if (codigo == ENOSPC || codigo == EDQUOT || (codigo != EACCES && codigo != EPERM && codigo != EROFS &&
                                                 DiscoCheio(folder)))
        return discoCheioNaAbertura(folder);
    if (codigo == 0 || codigo == EACCES || codigo == EPERM || codigo == EROFS)
        return pastaProtegida(folder);
    return QStringLiteral("A pasta de dados \"%1\" não pode ser gravada: %2.")
        .arg(QDir::toNativeSeparators(folder), TextoErroArquivo(codigo));
}

// A sound database that the program may not write is said to be so, naming the file or folder: the user can
// fix that, whereas "damaged" would send them to a restore that cannot help.
bool gravavel(const QString& folder, const QString& path, QString* error)
{
    {
        QTemporaryFile teste(folder + QStringLiteral("/.gravacao-XXXXXX"));
        // A byte written too: a disk with no room left may still take a new empty file.
        if (!teste.open() || !GravaTudo(teste, QByteArray(1, '\0')) || !teste.flush()) {
            fail(error, naoGravavel(folder, CodigoErroArquivo(teste)));
            return false;
        }
    }
    for (const QString& f : Database::arquivosDoBanco(path)) {
        const QFileInfo info(f);
        if (!info.exists())
            continue;
        QFile arq(f);
        if (!info.isFile() || !arq.open(QIODevice::ReadWrite)) {
            fail(error, QStringLiteral("O arquivo \"%1\" não pode ser gravado (está protegido contra gravação, o "
                                       "usuário não tem permissão ou não é um arquivo). O Quintara precisa gravar "
                                       "nele; peça a quem administra este computador que libere a gravação.").arg(f));
            return false;
        }
    }
    return true;
}

// Puts a freshly built file in place only when no file has that name: never over another program's file.
bool colocaSemSubstituir(const QString& de, const QString& para)
{
    const QByteArray a = QFile::encodeName(de), b = QFile::encodeName(para);
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    // A file system without hard links.
    return !QFileInfo::exists(para) && QFile::rename(de, para);
}
// Whether a process of this computer runs under that number (another user's counts: it may not be signalled).
bool processoVivo(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// A lock that QLockFile would not take: the computer it names is another, or its program is gone (and the lock could
// not be removed, being another user's). A live program of this computer gives nullopt: the folder is in use.
std::optional<Database::TravaAlheia> examinaTravaAlheia(const QString& folder, QLockFile& trava)
{
    qint64 pid = 0;
    QString maquina, programa;
    if (!trava.getLockInfo(&pid, &maquina, &programa))
        return std::nullopt;   // being written right now, or ours from a killed start: handled apart
    const bool outro = !maquina.isEmpty() && maquina != QSysInfo::machineHostName();
    if (!outro && processoVivo(pid))
        return std::nullopt;
    const QFileInfo arquivo(trava.fileName());
    Database::TravaAlheia t;
    t.pasta = folder;
    t.maquina = maquina;
    t.usuario = arquivo.owner();
    t.desde = arquivo.lastModified();
    t.outroComputador = outro;
    return t;
}
} // namespace

QString Database::TravaAlheia::explicacao() const
{
    const QString quando = desde.isValid()
                               ? QStringLiteral(" desde %1 às %2").arg(desde.toString(QStringLiteral("dd/MM/yyyy")),
                                                                      desde.toString(QStringLiteral("HH:mm")))
                               : QString();
    if (outroComputador)
        return QStringLiteral("A pasta de dados \"%1\" está travada pelo Quintara do computador \"%2\"%3. Se o Quintara "
                              "estiver aberto naquele computador, feche-o lá antes de abrir esta pasta aqui. Se não "
                              "estiver (a pasta foi copiada daquele computador, ou ele foi desligado sem fechar o "
                              "Quintara), a pasta pode ser liberada para este computador.")
            .arg(pasta, maquina, quando);
    const QString dono = usuario.isEmpty() ? QString() : QStringLiteral(" do usuário \"%1\"").arg(usuario);
    return QStringLiteral("A pasta de dados \"%1\" está travada por um Quintara%2 deste computador%3 que já não está "
                          "aberto (foi encerrado sem liberar a pasta). A pasta pode ser liberada.")
        .arg(pasta, dono, quando);
}

QString Database::TravaAlheia::pergunta() const
{
    const QString onde = outroComputador ? QStringLiteral("no computador \"%1\"").arg(maquina)
                                         : QStringLiteral("neste computador");
    return explicacao() + QStringLiteral("\n\nConfirma que nenhum Quintara está usando esta pasta %1 e deseja "
                                         "liberá-la e abri-la aqui?").arg(onde);
}

std::optional<Database::TravaAlheia> Database::travaAlheia() { return g_travaAlheia; }

bool Database::tomaTravaAlheia(QString* error)
{
    if (!g_travaAlheia)
        return trava(error);
    const TravaAlheia vista = *g_travaAlheia;
    const QString arquivo = vista.pasta + QLatin1Char('/') + QLatin1String(NomeTrava);
    // Only the lock the user was told of: one taken meanwhile by a program that started is left alone.
    QLockFile atual(arquivo);
    const std::optional<TravaAlheia> agora = examinaTravaAlheia(vista.pasta, atual);
    if (!agora || agora->maquina != vista.maquina || agora->desde != vista.desde) {
        g_travaAlheia.reset();
        return trava(error);
    }
    // Removing needs only the folder's write permission, not the owner's file.
    if (!QFile::remove(arquivo) && QFileInfo::exists(arquivo)) {
        fail(error, QStringLiteral("Não foi possível liberar a pasta de dados \"%1\": a trava \"%2\" não pôde ser "
                                   "removida (o usuário não tem permissão). Peça a quem administra este computador que "
                                   "a remova.").arg(vista.pasta, arquivo));
        return false;
    }
    g_travaAlheia.reset();
    return trava(error);
}

QString Database::dataFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    const QByteArray env = qgetenv("QUINTARA_DADOS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dados");
}

void Database::setDataFolder(const QString& folder) { g_folder = folder; }

QString Database::filePath() { return dataFolder() + QLatin1Char('/') + QLatin1String(NomeBanco); }

QStringList Database::arquivosDoBanco(const QString& caminho)
{
    QStringList l;
    for (const char* s : {"", "-wal", "-shm", "-journal"})
        l << caminho + QLatin1String(s);
    return l;
}

QString Database::foldKey(const QString& s)
{
    QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (QChar c : d) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out.append(c.toCaseFolded());
    }
    return out;
}

sqlite3* Database::sqliteHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

bool Database::registerCollation(QSqlDatabase& db) { return registerCollation(sqliteHandle(db)); }

bool Database::registerCollation(sqlite3* handle)
{
    return handle && sqlite3_create_collation(handle, "PTBR_CI", SQLITE_UTF8, nullptr, collate) == SQLITE_OK &&
           sqlite3_create_collation(handle, "PTBR_CHAVE", SQLITE_UTF8, nullptr, collateChave) == SQLITE_OK;
}

bool Database::trava(QString* error)
{
    g_travaAlheia.reset();
    const QString folder = QDir(dataFolder()).absolutePath();
    if (g_trava && g_pastaTravada == folder)
        return true;
    liberaTrava();
    if (!QDir().mkpath(folder)) {
        fail(error, QStringLiteral("Não foi possível criar a pasta de dados \"%1\".").arg(folder));
        return false;
    }
    auto trava = std::make_unique<QLockFile>(folder + QLatin1Char('/') + QLatin1String(NomeTrava));
    // A program that ends removes its lock: one found here and taken over was left by a program that did not.
    const bool deixada = QFileInfo::exists(trava->fileName());
    // Held for as long as the program runs: only a lock whose program is gone is taken over, never by age.
    trava->setStaleLockTime(0);
    bool tomada = trava->tryLock(0);
    if (!tomada && trava->error() == QLockFile::LockFailedError && !trava->getLockInfo(nullptr, nullptr, nullptr) &&
        QFileInfo(trava->fileName()).lastModified().secsTo(QDateTime::currentDateTime()) > 10) {
        // A lock without its owner's line: a program killed while taking it. It is removed only when no program
        // holds it open (and only when old, so a program that is taking it right now is never disturbed).
        if (trava->removeStaleLockFile())
            tomada = trava->tryLock(0);
    }
    if (!tomada) {
        if (trava->error() == QLockFile::LockFailedError) {
            if ((g_travaAlheia = examinaTravaAlheia(folder, *trava))) {
                fail(error, g_travaAlheia->explicacao());
                return false;
            }
            fail(error, QStringLiteral("A pasta de dados \"%1\" está em uso por outro Quintara. Feche-o antes de abrir o "
                                       "Quintara novamente.").arg(folder));
        } else {
            // Permission refused, or the lock's few bytes refused by a full disk (Qt tells that apart only as
            // "unknown").
            fail(error, trava->error() == QLockFile::PermissionError ? pastaProtegida(folder)
                                                                      : naoGravavel(folder, 0));
        }
        return false;
    }
    g_trava = std::move(trava);
    g_pastaTravada = folder;
    g_fimIncompleto = deixada;
    return true;
}

void Database::liberaTrava()
{
    g_trava.reset();
    g_pastaTravada.clear();
}

QString Database::avisoAbertura() { return g_aviso; }

bool Database::recusouDanificado() { return g_recusouDanificado; }

bool Database::open(QString* error)
{
    close();
    g_aviso.clear();
    g_recusouDanificado = false;
    const QString folder = dataFolder();
    const QString path = filePath();
    if (!trava(error))
        return false;
    if (!TrocaDados::recupera(folder, &g_aviso, error))
        return false;
    if (!gravavel(folder, path, error))
        return false;
    const bool fresh = !QFileInfo::exists(path);
    bool verificarDepois = false;
    QString target = path;
    if (fresh) {
        // A name of its own, so nothing else ever writes into the database being built.
        QTemporaryFile nova(folder + QStringLiteral("/.quintara-nova-XXXXXX.db"));
        if (!nova.open()) {
            fail(error, TextoFalhaGravacao(folder, nova));
            return false;
        }
        nova.setAutoRemove(false);
        target = nova.fileName();
    }

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
        db.setDatabaseName(target);
        if (!fresh)
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            fail(error, DiscoCheio(folder) ? discoCheioNaAbertura(folder)
                                           : QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2.")
                                                 .arg(path, TextoErroBanco(db.lastError())));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QLatin1String(kConnection));
            return false;
        }
        registerCollation(db);
        QString err;
        bool ok = true;
        if (fresh) {
            exec(db, QStringLiteral("PRAGMA journal_mode = WAL"), nullptr);
            ok = exec(db, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId), &err) &&
                 db.transaction() && applyVersions(db, 0, &err) && ReferenceData::load(db, &err) && db.commit();
            if (!ok) {
                db.rollback();
                fail(error, DiscoCheio(folder) ? discoCheioNaAbertura(folder)
                                               : QStringLiteral("Não foi possível criar a pasta de dados: %1").arg(err));
            }
        } else {
            // The whole file is examined after a program that did not end cleanly (or left its log behind), after
            // damage found in the background, and whenever it is small; a large one after a clean end gets what is
            // cheap to read now, and the whole examination in the background once it is open.
            const qint64 wal = QFileInfo(path + QStringLiteral("-wal")).size();
            const bool completo = g_fimIncompleto || wal > 0 || QFileInfo::exists(marcaDeDano());
            const bool pequeno = QFileInfo(path).size() + wal <= g_limiteExameInteiro;
            const Exame exame = completo  ? examinaAposQueda(db, path)
                                : pequeno ? examinaInteiro(db, path)
                                          : examinaRapido(db, path);
            if ((completo || pequeno) && exame.estado == Exame::Bom) {
                g_fimIncompleto = false;
                QFile::remove(marcaDeDano());
            }
            verificarDepois = !completo && !pequeno && exame.estado == Exame::Bom;
            const int version = exame.versao;
            if (exame.estado == Exame::Danificado) {
                ok = false;
                g_recusouDanificado = true;
                fail(error, QStringLiteral("O banco de dados \"%1\" está danificado e não pode ser aberto.").arg(path));
            } else if (exame.estado == Exame::Ilegivel) {
                ok = false;
                fail(error, DiscoCheio(folder) ? discoCheioNaAbertura(folder)
                                               : QStringLiteral("O banco de dados \"%1\" não pode ser aberto: %2.")
                                                     .arg(path, exame.erro));
            } else if (exame.estado == Exame::OutroPrograma) {
                ok = false;
                fail(error, QStringLiteral("O arquivo \"%1\" não é um banco de dados deste programa e não será "
                                           "alterado.").arg(path));
            } else if (exame.estado == Exame::MaisNovo) {
                ok = false;
                fail(error, QStringLiteral("O banco de dados \"%1\" foi criado por uma versão mais nova do "
                                           "programa. Atualize o programa para abri-lo.").arg(path));
            } else if (version < Schema::currentVersion()) {
                ok = db.transaction() && applyVersions(db, version, &err) && db.commit();
                if (!ok) {
                    db.rollback();
                    fail(error, DiscoCheio(folder)
                                    ? discoCheioNaAbertura(folder)
                                    : QStringLiteral("Não foi possível atualizar o banco de dados: %1").arg(err));
                }
            }
            if (ok)
                exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"), nullptr);
        }
        if (!ok) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QLatin1String(kConnection));
            if (fresh)
                for (const QString& f : arquivosDoBanco(target))
                    QFile::remove(f);
            return false;
        }
        if (fresh) {
            // Built aside and moved into place, so a failed creation never leaves half a data folder.
            exec(db, QStringLiteral("PRAGMA journal_mode = DELETE"), nullptr);
            db.close();
            if (!colocaSemSubstituir(target, path)) {
                QFile::remove(target);
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(QLatin1String(kConnection));
                fail(error, QStringLiteral("Não foi possível gravar \"%1\".").arg(path));
                return false;
            }
            db.setDatabaseName(path);
            if (!db.open()) {
                fail(error, QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2.")
                                .arg(path, TextoErroBanco(db.lastError())));
                return false;
            }
            registerCollation(db);
        }
        exec(db, QStringLiteral("PRAGMA journal_mode = WAL"), nullptr);
        exec(db, QStringLiteral("PRAGMA synchronous = NORMAL"), nullptr);
        // Pages read through a mapping of the file and a larger cache: a large case's entries are read in one go.
        exec(db, QStringLiteral("PRAGMA mmap_size = 268435456"), nullptr);
        exec(db, QStringLiteral("PRAGMA cache_size = -32768"), nullptr);
    }
    if (verificarDepois)
        iniciaVerificacaoFundo(path);
    return true;
}

void Database::close()
{
    paraVerificacaoFundo();
    if (!QSqlDatabase::contains(QLatin1String(kConnection)))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnection), false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(kConnection));
}

bool Database::isOpen()
{
    return QSqlDatabase::contains(QLatin1String(kConnection)) &&
           QSqlDatabase::database(QLatin1String(kConnection), false).isOpen();
}

namespace {
// What one reading of the file says: `consulta` either runs through or fails; `ok` is the answer a sound file gives
// (empty: any answer).
Database::Exame exameCom(QSqlDatabase& db, const QString& consulta, const QString& ok)
{
    using Exame = Database::Exame;
    Exame e;
    QSqlQuery check(db);
    const bool ran = check.exec(consulta);
    const bool readable = ran && check.next() && (ok.isEmpty() || check.value(0).toString() == ok);
    if (!readable) {
        // Only a file that SQLite finds corrupt, or that is no database, is called damaged; any other
        // failure (access, locking, input/output) is told as it is.
        const int code = ran ? 0 : check.lastError().nativeErrorCode().toInt();
        if (!ran && (code & 0xff) != SQLITE_CORRUPT && (code & 0xff) != SQLITE_NOTADB) {
            e.estado = Exame::Ilegivel;
            e.erro = TextoErroBanco(check.lastError());
        } else {
            e.estado = Exame::Danificado;
        }
        return e;
    }
    e.versao = pragmaInt(db, "user_version");
    if (pragmaInt(db, "application_id") != Database::ApplicationId)
        e.estado = Exame::OutroPrograma;
    else if (e.versao > Schema::currentVersion())
        e.estado = Exame::MaisNovo;
    return e;
}
} // namespace

Database::Exame Database::examina(QSqlDatabase& db)
{
    return exameCom(db, QStringLiteral("PRAGMA quick_check"), QStringLiteral("ok"));
}

Database::Exame Database::examinaRapido(QSqlDatabase& db, const QString& caminho)
{
    if (!cabecalhoSao(caminho)) {
        Exame e;
        e.estado = Exame::Danificado;
        return e;
    }
    // Reading the schema parses every table's and index's definition: a damaged schema page fails here.
    Exame e = exameCom(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), QString());
    if (e.estado != Exame::Bom)
        return e;
    // The first page of every table and index, and the path to its first row: a few pages each, whatever the size
    // of the data, yet where a damage that would make a backup fail is often found (the small tables of the program
    // live on their first page). A page in the middle of a large table is found by the whole examination only.
    QSqlQuery objetos(db);
    QList<QPair<QString, QString>> arvores;   // statement, object
    if (objetos.exec(QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE rootpage > 0 AND "
                                    "type IN ('table', 'index')"))) {
        auto nome = [](QString n) { return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                           QLatin1Char('"'); };
        while (objetos.next()) {
            const QString tabela = nome(objetos.value(2).toString());
            arvores.append({objetos.value(0).toString() == QLatin1String("table")
                                ? QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tabela)
                                : QStringLiteral("SELECT 1 FROM %1 INDEXED BY %2 LIMIT 1")
                                      .arg(tabela, nome(objetos.value(1).toString())),
                            objetos.value(1).toString()});
        }
    }
    objetos.finish();
    for (const auto& [consulta, objeto] : std::as_const(arvores)) {
        QSqlQuery q(db);
        if (q.exec(consulta) && (q.next() || q.lastError().type() == QSqlError::NoError))
            continue;
        const int codigo = q.lastError().nativeErrorCode().toInt() & 0xff;
        // Only damage counts here: an index the planner cannot walk this way says nothing about the file.
        if (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB) {
            e.estado = Exame::Danificado;
            return e;
        }
        if (codigo == SQLITE_IOERR || codigo == SQLITE_NOMEM || codigo == SQLITE_CANTOPEN || codigo == SQLITE_FULL) {
            e.estado = Exame::Ilegivel;
            e.erro = TextoErroBanco(q.lastError());
            return e;
        }
    }
    return e;
}

namespace {
// PRAGMA quick_check on a connection of its own (SQLite's own calls: a QtSql connection belongs to the thread that
// made it), so that it can run beside a window that keeps painting. Only the file's soundness is answered here.
Database::Exame verificaPaginas(const QString& caminho, VerificacaoFundo* fundo = nullptr)
{
    using Exame = Database::Exame;
    Exame e;
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(caminho).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    bool respondeu = false;
    if (rc == SQLITE_OK && fundo) {
        const std::lock_guard trava(fundo->m);
        if (fundo->parar)
            rc = SQLITE_INTERRUPT;
        else
            fundo->h = h;
    }
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(h, 1);
        sqlite3_busy_timeout(h, 5000);
        Database::registerCollation(h);
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                respondeu = texto && std::strcmp(texto, "ok") == 0;
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            } else {
                rc = sqlite3_extended_errcode(h);
            }
        }
        sqlite3_finalize(st);
    }
    if (fundo) {
        const std::lock_guard trava(fundo->m);
        fundo->h = nullptr;
    }
    sqlite3_close(h);
    // As exameCom: only a file that SQLite finds corrupt, or that is no database, is called damaged; any other
    // failure (access, locking, input/output) is told as it is.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB) {
        e.estado = Exame::Ilegivel;
        e.erro = TextoErroSqlite(rc);
    } else if (!respondeu) {
        e.estado = Exame::Danificado;
    }
    return e;
}
} // namespace

Database::Exame Database::examinaAposQueda(QSqlDatabase& db, const QString& caminho)
{
    Exame e;
    if (!g_acompanhaVerificacao) {
        e = verificaPaginas(caminho);
    } else {
        const auto acompanha = g_acompanhaVerificacao;
        acompanha(FaseVerificacao::Inicio);
        auto verificacao = std::async(std::launch::async, [caminho] { return verificaPaginas(caminho); });
        while (verificacao.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            acompanha(FaseVerificacao::Andamento);
        e = verificacao.get();
        acompanha(FaseVerificacao::Fim);
    }
    if (e.estado != Exame::Bom)
        return e;
    // Sound: whose it is and its version, from the schema the open connection reads.
    return exameCom(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), QString());
}

void Database::defineAcompanhamentoVerificacao(std::function<void(FaseVerificacao)> acompanha)
{
    g_acompanhaVerificacao = std::move(acompanha);
}

Database::Exame Database::examinaInteiro(QSqlDatabase& db, const QString& caminho)
{
    const Exame e = verificaPaginas(caminho);
    if (e.estado != Exame::Bom)
        return e;
    return exameCom(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), QString());
}

void Database::defineAvisoDeDano(std::function<void(const QString&)> avisa) { g_avisoDano = std::move(avisa); }

qint64& Database::limiteExameInteiro() { return g_limiteExameInteiro; }

QString Database::marcaDeDano() { return dataFolder() + QLatin1Char('/') + QLatin1String(kMarcaDano); }

namespace {
// What the examination in the background found, back in the program's own thread: the folder is marked for the next
// start, and the user told.
void danoEncontrado(const QString& caminho)
{
    if (caminho != Database::filePath())
        return;   // another data folder was opened meanwhile
    QFile marca(Database::marcaDeDano());
    if (marca.open(QIODevice::WriteOnly))
        marca.close();
    if (g_avisoDano)
        g_avisoDano(QStringLiteral(
            "Foi encontrado um dano no banco de dados \"%1\": há partes dele que não podem ser lidas. Feche o Quintara "
            "e abra-o novamente: ao abrir, ele confere o banco de dados inteiro e oferece reconstruí-lo com os "
            "registros que ainda podem ser lidos.").arg(QDir::toNativeSeparators(caminho)));
}

void paraVerificacaoFundo()
{
    g_fundo.reset();
}

void iniciaVerificacaoFundo(const QString& caminho)
{
    paraVerificacaoFundo();
    if (!g_avisoDano || !QCoreApplication::instance())
        return;
    g_fundo = std::make_unique<VerificacaoFundo>();
    VerificacaoFundo* f = g_fundo.get();
    f->t = std::thread([f, caminho] {
        const Database::Exame e = verificaPaginas(caminho, f);
        bool parado;
        {
            const std::lock_guard trava(f->m);
            parado = f->parar;
        }
        if (e.estado == Database::Exame::Danificado && !parado)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [caminho] { danoEncontrado(caminho); },
                                      Qt::QueuedConnection);
    });
}
} // namespace

QSqlDatabase Database::connection() { return QSqlDatabase::database(QLatin1String(kConnection), false); }

std::optional<qint64> ProximoNumero(const QString& tabela, QString* error)
{
    QSqlQuery q(Database::connection());
    if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) + 1 FROM %1").arg(tabela)) || !q.next()) {
        if (error)
            *error = TextoErroBanco(q.lastError());
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

bool inTransaction(const std::function<bool()>& work, QString* error)
{
    QSqlDatabase db = Database::connection();
    if (!db.transaction()) {
        if (error)
            *error = TextoErroBanco(db.lastError());
        return false;
    }
    bool ok = false;
    try {
        ok = work();
    } catch (const ValorForaDaFaixa& e) {
        // A value no field can hold: nothing of this write is kept, and the caller reports why.
        db.rollback();
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        if (error)
            *error = TextoErroBanco(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

QString TextoErroSql(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

QString TextoErroSqlite(int codigo)
{
    int primario = codigo & 0xff;
    // SQLite says "full" only when a write of the database itself ran short; the same full disk met while growing
    // its shared-memory index, syncing or creating its log comes as an input/output error or a file that cannot be
    // opened. On a disk of the data folder with (almost) nothing free, that is the full disk.
    if ((primario == SQLITE_IOERR || primario == SQLITE_CANTOPEN) && DiscoCheio(Database::dataFolder()))
        primario = SQLITE_FULL;
    switch (primario) {
    case SQLITE_FULL:
        return QStringLiteral("o disco da pasta de dados está cheio, e o banco de dados não pôde ser gravado. Libere "
                              "espaço nesse disco (apague ou mova arquivos que não usa) e tente de novo");
    case SQLITE_IOERR:
        return QStringLiteral("erro de leitura ou gravação no disco da pasta de dados (o disco pode estar com "
                              "defeito, ou a unidade de rede ou o pen drive foi desconectado). Verifique o disco e "
                              "tente de novo");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("o banco de dados não pode ser gravado (está protegido contra gravação ou o usuário "
                              "não tem permissão). Peça a quem administra este computador que libere a gravação da "
                              "pasta de dados");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("o banco de dados está danificado. Feche o Quintara e restaure uma cópia de segurança");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("o banco de dados está ocupado com outra gravação. Aguarde um instante e tente de novo");
    case SQLITE_CANTOPEN:
        return QStringLiteral("o arquivo do banco de dados não pode ser aberto (a pasta de dados foi movida, apagada "
                              "ou está sem permissão, ou o disco foi desconectado). Verifique a pasta de dados e "
                              "abra o Quintara novamente");
    case SQLITE_NOMEM:
        return QStringLiteral("falta memória. Feche outros programas e tente de novo");
    case SQLITE_CONSTRAINT:
        switch (codigo) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return QStringLiteral("já existe um registro com essa chave. Altere a chave e grave de novo");
        case SQLITE_CONSTRAINT_NOTNULL:
            return QStringLiteral("um campo obrigatório ficou vazio. Preencha-o e grave de novo");
        default:
            return QStringLiteral("a gravação repetiria uma chave que já existe ou deixaria um campo obrigatório "
                                  "vazio. Corrija o registro e grave de novo");
        }
    case SQLITE_TOOBIG:
        return QStringLiteral("o dado é grande demais para ser gravado");
    case SQLITE_INTERRUPT:
        return QStringLiteral("a operação foi interrompida. Tente de novo");
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
        return QStringLiteral("o disco da pasta de dados não permite ao banco de dados travar ou crescer seus "
                              "arquivos (unidade de rede?). Use uma pasta de dados num disco deste computador");
    default:
        return QStringLiteral("erro do banco de dados (código %1). Feche o Quintara e abra-o novamente; se o erro "
                              "continuar, restaure uma cópia de segurança").arg(codigo);
    }
}

namespace {
// The code behind an error that came without one: Qt's SQLite driver keeps only SQLite's English text when a
// transaction cannot begin, commit or roll back ("database or disk is full"). SQLite's texts for its codes are
// its own, so the code is found again from them.
int codigoDoTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return SQLITE_OK;
    for (int c = 1; c <= SQLITE_NOTADB; ++c)
        if (t.compare(QLatin1String(sqlite3_errstr(c)), Qt::CaseInsensitive) == 0)
            return c;
    if (t.contains(QLatin1String("constraint failed"), Qt::CaseInsensitive)) {
        if (t.startsWith(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return SQLITE_CONSTRAINT_UNIQUE;
        if (t.startsWith(QLatin1String("NOT NULL"), Qt::CaseInsensitive))
            return SQLITE_CONSTRAINT_NOTNULL;
        return SQLITE_CONSTRAINT;
    }
    return SQLITE_OK;
}
} // namespace

bool ErroDoRegistro(const QSqlError& e)
{
    bool ok = false;
    const int codigo = e.nativeErrorCode().toInt(&ok);
    return ((ok ? codigo : codigoDoTexto(e.databaseText())) & 0xff) == SQLITE_CONSTRAINT;
}

QString TextoErroBanco(const QSqlError& e)
{
    bool ok = false;
    int codigo = e.nativeErrorCode().toInt(&ok);
    if (!ok || codigo == SQLITE_OK) {
        codigo = codigoDoTexto(e.databaseText());
        if (codigo == SQLITE_OK)
            codigo = codigoDoTexto(e.driverText());
    }
    // A constraint named in the text tells more than the bare code the driver kept.
    if ((codigo & 0xff) == SQLITE_CONSTRAINT && codigo == SQLITE_CONSTRAINT)
        if (const int doTexto = codigoDoTexto(e.databaseText()); (doTexto & 0xff) == SQLITE_CONSTRAINT)
            codigo = doTexto;
    // A rule of the database that refused the row in its own words (a trigger's RAISE) is told in those words.
    if ((codigo & 0xff) == SQLITE_CONSTRAINT && !e.databaseText().isEmpty() &&
        !e.databaseText().contains(QLatin1String("constraint failed"), Qt::CaseInsensitive))
        return TextoErroSql(e);
    if (codigo != SQLITE_OK && (codigo & 0xff) != SQLITE_ERROR)
        return TextoErroSqlite(codigo);
    // A statement the database refused (a fault of the program, not of the disk or the file): said in
    // Portuguese, with the database's own words for whoever fixes it.
    const QString tecnico = TextoErroSql(e);
    return tecnico.isEmpty()
               ? QStringLiteral("o banco de dados recusou a operação. Feche o Quintara e abra-o novamente; se o erro "
                                "continuar, informe o suporte")
               : QStringLiteral("o banco de dados recusou a operação (detalhe para o suporte: %1). Feche o Quintara e "
                                "abra-o novamente; se o erro continuar, informe o suporte").arg(tecnico);
}

} // namespace quintara
