#include "CopiaSeguranca.h"

#include "db/Database.h"
#include "db/TrocaDados.h"
#include "office/ArquivoZip.h"
#include "core/ErrosSistema.h"
#include "core/Substituicao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <sqlite3.h>

namespace quintara::CopiaSeguranca {

namespace {

void falha(QString* erro, const QString& texto)
{
    if (erro)
        *erro = texto;
}

QString nomeDoBanco() { return QFileInfo(Database::filePath()).fileName(); }

bool segue(const QString& passo) { return !pontoDeParada() || pontoDeParada()(passo); }

// The backup writes a snapshot of the database in the data folder before it compresses it: a disk of that folder
// without room for it is told so. The database itself is untouched.
QString semEspacoParaInstantaneo(const QString& pasta, qint64 banco)
{
    return TextoSemEspaco(pasta, banco, EspacoLivre(pasta)) +
           QStringLiteral(" A cópia de segurança grava ali, por um instante, uma cópia do banco de dados antes de "
                          "compactá-la. A cópia de segurança não foi feita; os dados não foram alterados.");
}

// Copies the database page by page into a new file while the program may keep its own connection open.
bool instantaneo(const QString& origem, const QString& destino, QString* erro)
{
    sqlite3* de = nullptr;
    sqlite3* para = nullptr;
    const QString texto = QStringLiteral("Não foi possível copiar o banco de dados \"%1\"").arg(origem);
    auto encerra = [&](bool ok, sqlite3* conexao) {
        if (!ok)
            falha(erro, texto + (conexao ? QStringLiteral(": ") + TextoErroSqlite(sqlite3_errcode(conexao)) : QString()) +
                            QLatin1Char('.'));
        sqlite3_close(de);
        sqlite3_close(para);
        return ok;
    };
    if (sqlite3_open_v2(QFile::encodeName(origem).constData(), &de, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return encerra(false, de);
    sqlite3_busy_timeout(de, 5000);
    if (sqlite3_open_v2(QFile::encodeName(destino).constData(), &para, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return encerra(false, para);
    sqlite3_backup* b = sqlite3_backup_init(para, "main", de, "main");
    if (!b)
        return encerra(false, para);
    // Copied a few pages at a time, so that the tests can stop a backup in the middle of the snapshot.
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        rc = sqlite3_backup_step(b, 16);
        if (rc == SQLITE_OK && !segue(QStringLiteral("instantaneo")))
            break;
    }
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        // A full or failing disk is told in words the user can act on, never SQLite's English. The snapshot is what
        // did not fit, not the database, which is as it was.
        const int primario = rc & 0xff;
        if (primario == SQLITE_FULL || ((primario == SQLITE_IOERR || primario == SQLITE_CANTOPEN) &&
                                        DiscoCheio(QFileInfo(destino).absolutePath())))
            falha(erro, semEspacoParaInstantaneo(QFileInfo(destino).absolutePath(), QFileInfo(origem).size()));
        else
            falha(erro, texto + QStringLiteral(": ") + TextoErroSqlite(rc) + QLatin1Char('.'));
        sqlite3_close(de);
        sqlite3_close(para);
        return false;
    }
    // A standalone file: no write-ahead log to carry along.
    sqlite3_exec(para, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    return encerra(true, nullptr);
}

// The reason a database file cannot be returned, or an empty text when it is a sound database of ours.
// Read through a connection of its own with our collation, which the indexes of the file need.
QString motivoInvalido(const QString& caminho, bool* danificado = nullptr)
{
    static int n = 0;
    const QString conexao = QStringLiteral("quintara-verifica-%1").arg(++n);
    QString motivo;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(caminho);
        if (!QFileInfo(caminho).isFile() || !db.open()) {
            motivo = QStringLiteral("o banco de dados não pode ser aberto.");
        } else {
            Database::registerCollation(db);
            switch (Database::examina(db).estado) {
            case Database::Exame::Bom: break;
            case Database::Exame::Danificado:
                motivo = QStringLiteral("o banco de dados está danificado.");
                if (danificado)
                    *danificado = true;
                break;
            case Database::Exame::Ilegivel: motivo = QStringLiteral("o banco de dados não pode ser aberto."); break;
            case Database::Exame::OutroPrograma:
                motivo = QStringLiteral("o arquivo não é um banco de dados deste programa.");
                break;
            case Database::Exame::MaisNovo:
                motivo = QStringLiteral("o banco de dados foi criado por uma versão mais nova do programa.");
                break;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conexao);
    return motivo;
}

QString bancoDanificado(const QString& arquivoZip)
{
    // The old archive, if any, is the user's last copy: it is said to be kept.
    const QString arquivo = QFileInfo::exists(arquivoZip)
                                ? QStringLiteral("O arquivo \"%1\" não foi alterado.").arg(QDir::toNativeSeparators(arquivoZip))
                                : QStringLiteral("Nenhum arquivo foi gravado.");
    return QStringLiteral("O banco de dados \"%1\" está danificado, e a cópia de segurança não foi feita: uma cópia "
                          "dele não poderia ser retornada. %2")
        .arg(QDir::toNativeSeparators(Database::filePath()), arquivo);
}

bool efemero(const QString& nome)
{
    const QString banco = nomeDoBanco();
    return nome != banco && Database::arquivosDoBanco(banco).contains(nome);
}

} // namespace

std::function<bool(const QString&)>& pontoDeParada()
{
    static std::function<bool(const QString&)> f;
    return f;
}

qint64& limiteRetorno()
{
    // Far above any data folder of the program, far below what would fill a disk by surprise.
    static qint64 limite = 4LL * 1024 * 1024 * 1024;
    return limite;
}

bool dentroDaPastaDeDados(const QString& arquivo)
{
    auto canonico = [](const QString& caminho) {
        // The folder of a file that does not exist yet: its nearest existing parent, resolved.
        QFileInfo f(caminho);
        QString resto;
        while (!f.exists() && !f.absolutePath().isEmpty() && f.absoluteFilePath() != f.absolutePath()) {
            resto = QLatin1Char('/') + f.fileName() + resto;
            f = QFileInfo(f.absolutePath());
        }
        return QDir::cleanPath((f.exists() ? f.canonicalFilePath() : f.absoluteFilePath()) + resto);
    };
    const QString pasta = canonico(Database::dataFolder());
    const QString alvo = canonico(arquivo);
    return alvo.startsWith(pasta + QLatin1Char('/'));
}

QString nomeDoArquivo(const QString& escolhido)
{
    if (escolhido.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return escolhido;
    return escolhido + QStringLiteral(".zip");
}

QString nomeParaLeitura(const QString& escolhido)
{
    if (escolhido.endsWith(QStringLiteral(".001"), Qt::CaseInsensitive))
        return escolhido.left(escolhido.size() - 4);
    return escolhido;
}

bool formatoSuportado(const QString& nome) { return nome.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive); }

QStringList arquivosDaPasta(const QString& pasta)
{
    QStringList out;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files, QDir::Name)) {
        if (nome.endsWith(QStringLiteral("lck")) || efemero(nome))
            continue;
        out << nome;
    }
    return out;
}

bool efetua(const QString& arquivoZip, QString* erro, bool* danificado)
{
    if (danificado)
        *danificado = false;
    const QString pasta = Database::dataFolder();
    const QString banco = nomeDoBanco();
    if (dentroDaPastaDeDados(arquivoZip)) {
        falha(erro, QStringLiteral("A cópia de segurança não pode ser gravada dentro da pasta de dados \"%1\": um "
                                   "retorno trocaria os arquivos dessa pasta. Escolha outra pasta, de preferência em "
                                   "outro disco ou num pen drive.").arg(QDir::toNativeSeparators(pasta)));
        return false;
    }
    // Room for the snapshot first: a full disk is said so before anything is written.
    {
        qint64 tamanho = 0;
        for (const QString& f : Database::arquivosDoBanco(Database::filePath()))
            tamanho += QFileInfo(f).size();
        const qint64 livre = EspacoLivre(pasta);
        if (livre >= 0 && livre < tamanho) {
            falha(erro, semEspacoParaInstantaneo(pasta, tamanho));
            return false;
        }
    }
    // The snapshot is made in the data folder (hidden, never archived nor exchanged), where the next start
    // removes it should this program be killed meanwhile; a note there names the archive being written, whose
    // half-written file the next start removes as well.
    QTemporaryFile lado(pasta + QStringLiteral("/.instantaneo-XXXXXX.db"));
    if (!lado.open()) {
        falha(erro, TextoFalhaGravacao(pasta, lado));
        return false;
    }
    lado.close();
    const QString marca = pasta + QStringLiteral("/.copia-em-andamento");
    {
        QSaveFile f(marca);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            !GravaTudo(f, QFileInfo(arquivoZip).absoluteFilePath().toUtf8()) || !f.commit()) {
            falha(erro, TextoFalhaGravacao(marca, f));
            return false;
        }
    }
    QList<ArquivoZip::Item> itens;
    bool ok = true;
    for (const QString& nome : arquivosDaPasta(pasta)) {
        if (nome == banco) {
            if (!instantaneo(pasta + QLatin1Char('/') + banco, lado.fileName(), erro)) {
                ok = false;
                break;
            }
            // A copy that a return would refuse is no copy: what was copied is checked as the return checks it.
            bool estragado = false;
            if (const QString motivo = motivoInvalido(lado.fileName(), &estragado); !motivo.isEmpty()) {
                if (danificado)
                    *danificado = estragado;
                falha(erro, estragado ? bancoDanificado(arquivoZip)
                                       : QStringLiteral("A cópia de segurança não foi feita: %1 O arquivo \"%2\" não "
                                                        "foi alterado.").arg(motivo, QDir::toNativeSeparators(arquivoZip)));
                ok = false;
                break;
            }
            itens.append({lado.fileName(), nome});
        } else {
            itens.append({pasta + QLatin1Char('/') + nome, nome});
        }
    }
    if (!ok) {
        QFile::remove(marca);
        return false;
    }
    if (!segue(QStringLiteral("compacta"))) {
        falha(erro, QStringLiteral("A cópia foi interrompida."));
        return false;
    }
    ok = ArquivoZip::compacta(arquivoZip, itens, erro);
    QFile::remove(marca);
    return ok;
}

Retorno retorna(const QString& arquivoZip, QString* erro)
{
    const QString pasta = Database::dataFolder();
    const QString banco = nomeDoBanco();
    const QString nadaAlterado = QStringLiteral(" Os dados não foram alterados.");

    // A note that a return is under way, naming the archive: should the program be killed before the exchange's
    // journal is written, the next start says that the copy was not returned. It goes before the database is
    // opened again here, which would read it as such a leftover.
    const QString marca = pasta + QLatin1Char('/') + QLatin1String(TrocaDados::RetornoEmAndamento);
    struct Marca {
        QString caminho;
        void tira()
        {
            if (!caminho.isEmpty())
                QFile::remove(caminho);
            caminho.clear();
        }
        ~Marca() { tira(); }
    } emAndamento;
    if (SubstituiArquivo(marca, QDir::toNativeSeparators(arquivoZip).toUtf8(), nullptr))
        emAndamento.caminho = marca;

    const std::optional<QStringList> itens = ArquivoZip::lista(arquivoZip, erro);
    if (!itens) {
        if (erro)
            *erro += nadaAlterado;
        return Retorno::Falha;
    }
    if (itens->isEmpty()) {
        falha(erro, QStringLiteral("O arquivo \"%1\" não contém nenhum arquivo.").arg(arquivoZip) + nadaAlterado);
        return Retorno::Vazio;
    }
    if (!itens->contains(banco)) {
        falha(erro, QStringLiteral("O arquivo \"%1\" não é uma cópia de segurança dos dados do Quintara.").arg(arquivoZip) +
                        nadaAlterado);
        return Retorno::Invalido;
    }

    // The copy is extracted beside the data before anything changes: a disk without room for it is told so up
    // front, rather than failing part way in words that would blame a sound archive.
    const std::optional<qint64> tamanho = ArquivoZip::tamanhoExtraido(arquivoZip, erro);
    if (!tamanho) {
        if (erro)
            *erro += nadaAlterado;
        return Retorno::Falha;
    }
    if (*tamanho <= limiteRetorno()) {
        const qint64 livre = EspacoLivre(pasta);
        if (livre >= 0 && livre < *tamanho + FolgaRetorno) {
            falha(erro, TextoSemEspaco(pasta, *tamanho, QStringLiteral("da cópia descompactada"), FolgaRetorno,
                                       QStringLiteral("para o banco de dados registrar suas alterações ao ser aberto"),
                                       livre) +
                            QStringLiteral(" A cópia \"%1\" não foi lida e pode ser guardada.").arg(arquivoZip) +
                            nadaAlterado);
            return Retorno::SemEspaco;
        }
    }

    // Side folders inside the data folder: hidden, so never exchanged nor archived, and on the same disk,
    // so the exchange is a series of renames.
    QTemporaryDir extraidos(pasta + QStringLiteral("/.retorno-XXXXXX"));
    QTemporaryDir anteriores(pasta + QStringLiteral("/.anterior-XXXXXX"));
    if (!extraidos.isValid() || !anteriores.isValid()) {
        falha(erro, QStringLiteral("Não foi possível criar uma pasta temporária em \"%1\".").arg(pasta) + nadaAlterado);
        return Retorno::Falha;
    }
    QStringList lidos;
    if (!ArquivoZip::extrai(arquivoZip, extraidos.path(), &lidos, erro, limiteRetorno())) {
        if (erro)
            *erro += nadaAlterado;
        return Retorno::Falha;
    }
    if (!segue(QStringLiteral("extraido"))) {
        falha(erro, QStringLiteral("O retorno foi interrompido.") + nadaAlterado);
        return Retorno::Falha;
    }
    const QString motivo = motivoInvalido(extraidos.filePath(banco));
    if (!motivo.isEmpty()) {
        falha(erro, QStringLiteral("A cópia \"%1\" não pode ser retornada: %2").arg(arquivoZip, motivo) + nadaAlterado);
        return Retorno::Invalido;
    }

    TrocaDados::Plano plano;
    plano.pasta = pasta;
    plano.pastaCopia = extraidos.path();
    plano.pastaAnterior = anteriores.path();
    plano.origem = QDir::toNativeSeparators(arquivoZip);
    for (const QString& nome : lidos) {
        // The shared-memory index belongs to a running database, never to a copy; a log that came with the
        // archive was folded into the database by the check above and is gone.
        if (nome == banco + QStringLiteral("-shm") || (efemero(nome) && !QFileInfo::exists(extraidos.filePath(nome))))
            continue;
        // The lock and the hidden bookkeeping of the folder belong to the running program, never to a copy (a
        // folder zipped by hand carries them).
        if (nome == QLatin1String(Database::NomeTrava) || nome.startsWith(QLatin1Char('.')) ||
            nome.contains(QStringLiteral("/.")))
            continue;
        plano.colocar << nome;
    }

    Database::close();
    plano.guardar = TrocaDados::aGuardar(pasta, plano.colocar);
    // From here the journal owns the side folders: should the program die, the next start needs them.
    extraidos.setAutoRemove(false);
    anteriores.setAutoRemove(false);
    QString motivoTroca;
    const TrocaDados::Resultado troca = TrocaDados::troca(plano, &motivoTroca);
    // From here the journal, or the end of the exchange, speaks for this return.
    emAndamento.tira();
    switch (troca) {
    case TrocaDados::Resultado::Feita:
        break;
    case TrocaDados::Resultado::Interrompida:
        falha(erro, QStringLiteral("O retorno foi interrompido."));
        return Retorno::Falha;
    case TrocaDados::Resultado::Desfeita: {
        QString reaberto;
        Database::open(&reaberto);
        falha(erro, motivoTroca + nadaAlterado);
        return Retorno::Falha;
    }
    }
    QString aberto;
    if (!Database::open(&aberto)) {
        falha(erro, aberto);
        return Retorno::Falha;
    }
    return Retorno::Sucesso;
}

} // namespace quintara::CopiaSeguranca
