#include "ReparoBanco.h"

#include "Database.h"
#include "core/ErrosSistema.h"
#include "core/Formato.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace quintara::ReparoBanco {

namespace {

struct Conexao {
    sqlite3* h = nullptr;
    ~Conexao() { fecha(); }
    void fecha()
    {
        sqlite3_close_v2(h);
        h = nullptr;
    }
};

struct Comando {
    sqlite3_stmt* st = nullptr;
    Comando(sqlite3* h, const QString& sql) { sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr); }
    ~Comando() { sqlite3_finalize(st); }
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
};

QString aspas(QString nome) { return QLatin1Char('"') + nome.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

bool danificado(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// Forces what was written to the disk before the file takes the database's place.
void assenta(const QString& caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

struct Objeto {
    QString tipo, nome, sql;
};

// What a search for the first row at or after `desde` meets: a row (its number), the end of the table, or damage.
enum class Sondagem { Linha, Fim, Dano };

class CopiaTabela {
public:
    CopiaTabela(sqlite3* de, sqlite3* para, const QString& tabela, const std::function<void()>& andamento)
        : m_de(de), m_para(para), m_tabela(tabela), m_andamento(andamento)
    {
    }

    // False, with the reason in *erro, when the copy cannot go on for a reason other than damage (the new file's disk
    // is full, say): then nothing is kept.
    bool copia(Tabela* t, QString* erro)
    {
        t->nome = m_tabela;
        // The columns as the new table has them (made from the damaged file's own definition); a column that is the
        // row number under another name carries it, the others go with the row number beside them.
        QStringList colunas;
        bool apelido = false;
        {
            Comando info(m_para, QStringLiteral("PRAGMA table_info(%1)").arg(aspas(m_tabela)));
            int chaves = 0;
            QString tipoChave;
            while (sqlite3_step(info.st) == SQLITE_ROW) {
                colunas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.st, 1)));
                if (sqlite3_column_int(info.st, 5) > 0) {
                    ++chaves;
                    tipoChave = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.st, 2)));
                }
            }
            apelido = chaves == 1 && tipoChave.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
        QStringList nomes, marcas;
        for (const QString& c : std::as_const(colunas)) {
            nomes << aspas(c);
            marcas << QStringLiteral("?");
        }
        const QString lista = nomes.join(QLatin1Char(','));
        Comando le(m_de, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid").arg(lista, aspas(m_tabela)));
        Comando grava(m_para, apelido ? QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                            .arg(aspas(m_tabela), lista, marcas.join(QLatin1Char(',')))
                                      : QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (?, %3)")
                                            .arg(aspas(m_tabela), lista, marcas.join(QLatin1Char(','))));
        m_sonda = std::make_unique<Comando>(
            m_de, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(aspas(m_tabela)));
        if (!grava.st) {
            *erro = TextoErroSqlite(sqlite3_errcode(m_para));
            return false;
        }
        if (!le.st || !m_sonda->st) {
            // The table cannot even be asked for its rows: none of them is read.
            t->trechoIlegivel = true;
            return true;
        }
        std::optional<qint64> desde = std::numeric_limits<qint64>::min();
        // The first row at or after `desde`, as the last search found it.
        bool temProxima = false;
        qint64 proximaConhecida = 0;
        while (desde) {
            sqlite3_reset(le.st);
            sqlite3_bind_int64(le.st, 1, *desde);
            bool leuAlguma = false;
            int rc;
            while ((rc = sqlite3_step(le.st)) == SQLITE_ROW) {
                const qint64 linha = sqlite3_column_int64(le.st, 0);
                sqlite3_reset(grava.st);
                const int primeira = apelido ? 0 : 1;   // parameters before the columns
                if (!apelido)
                    sqlite3_bind_int64(grava.st, 1, linha);
                for (int i = 0; i < colunas.size(); ++i)
                    sqlite3_bind_value(grava.st, primeira + i + 1, sqlite3_column_value(le.st, i + 1));
                if (sqlite3_step(grava.st) != SQLITE_DONE) {
                    *erro = TextoErroSqlite(sqlite3_extended_errcode(m_para));
                    return false;
                }
                if (sqlite3_changes(m_para) > 0)
                    ++t->copiados;
                else
                    ++t->recusados;
                leuAlguma = true;
                desde = linha == std::numeric_limits<qint64>::max() ? std::nullopt : std::optional<qint64>(linha + 1);
                if (m_andamento && (++m_lidas % 4096) == 0)
                    m_andamento();
                if (!desde)
                    break;
            }
            if (!desde || rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW && !danificado(sqlite3_extended_errcode(m_de))) {
                *erro = TextoErroSqlite(sqlite3_extended_errcode(m_de));
                return false;
            }
            t->trechoIlegivel = true;
            if (!leuAlguma && temProxima && proximaConhecida >= *desde) {
                // The row found by the last search cannot itself be read: it is passed over.
                desde = proximaConhecida == std::numeric_limits<qint64>::max() ? std::nullopt
                                                                                : std::optional<qint64>(proximaConhecida + 1);
                temProxima = false;
                continue;
            }
            temProxima = false;
            if (!pulaTrecho(&desde, &proximaConhecida, erro))
                return false;
            temProxima = desde.has_value();
        }
        return true;
    }

    // The rows at and after *desde stand on a page that cannot be read: the nearest number from which the table can
    // be read again is searched for, farther and farther (1, 2, 4 ... rows on), then back to the first one that reads.
    bool pulaTrecho(std::optional<qint64>* desde, qint64* proxima, QString* erro)
    {
        // Distances as unsigned numbers: from the smallest row number to the largest is the whole 64-bit range.
        const qint64 base = **desde;
        const quint64 espaco = quint64(std::numeric_limits<qint64>::max()) - quint64(base);
        auto adiante = [base](quint64 d) { return qint64(quint64(base) + d); };
        quint64 passo = 1, falhou = 0;
        for (;;) {
            if (espaco == 0) {
                desde->reset();   // nothing readable up to the largest number
                return true;
            }
            const quint64 p = std::min(passo, espaco);
            qint64 achada = 0;
            const Sondagem s = sonda(adiante(p), &achada, erro);
            if (s != Sondagem::Dano) {
                // Somewhere in (falhou, p] the table reads again, or is found to end: the first such distance. A
                // search that lands past the last row says so as well, and the rows between are found on the way.
                quint64 ruim = falhou, bom = p;
                Sondagem noBom = s;
                qint64 linhaBoa = achada;
                while (bom - ruim > 1) {
                    const quint64 meio = ruim + (bom - ruim) / 2;
                    qint64 l = 0;
                    const Sondagem m = sonda(adiante(meio), &l, erro);
                    if (m == Sondagem::Dano) {
                        if (!erro->isEmpty())
                            return false;
                        ruim = meio;
                    } else {
                        bom = meio;
                        noBom = m;
                        linhaBoa = l;
                    }
                }
                if (noBom == Sondagem::Fim) {
                    desde->reset();
                    return true;
                }
                *desde = adiante(bom);
                *proxima = linhaBoa;
                return true;
            }
            if (!erro->isEmpty())
                return false;
            if (p == espaco) {
                desde->reset();   // nothing readable up to the largest number
                return true;
            }
            falhou = p;
            passo = passo > std::numeric_limits<quint64>::max() / 2 ? std::numeric_limits<quint64>::max() : passo * 2;
        }
    }

    Sondagem sonda(qint64 desde, qint64* linha, QString* erro)
    {
        sqlite3_reset(m_sonda->st);
        sqlite3_bind_int64(m_sonda->st, 1, desde);
        const int rc = sqlite3_step(m_sonda->st);
        if (rc == SQLITE_ROW) {
            *linha = sqlite3_column_int64(m_sonda->st, 0);
            return Sondagem::Linha;
        }
        if (rc == SQLITE_DONE)
            return Sondagem::Fim;
        if (!danificado(sqlite3_extended_errcode(m_de)))
            *erro = TextoErroSqlite(sqlite3_extended_errcode(m_de));
        return Sondagem::Dano;
    }

private:
    sqlite3* m_de;
    sqlite3* m_para;
    QString m_tabela;
    const std::function<void()>& m_andamento;
    std::unique_ptr<Comando> m_sonda;
    qint64 m_lidas = 0;
};

// A name beside the database for the damaged file, never one already taken.
QString nomeGuardado(const QString& pasta)
{
    const QString base = QStringLiteral("quintara-danificado-%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString nome = base + QStringLiteral(".db");
    for (int i = 2; QFileInfo::exists(pasta + QLatin1Char('/') + nome) ||
                    QFileInfo::exists(pasta + QLatin1Char('/') + nome + QStringLiteral("-wal"));
         ++i)
        nome = base + QStringLiteral("-%1.db").arg(i);
    return pasta + QLatin1Char('/') + nome;
}

// Makes the new database from what the damaged one still gives. False, with the reason, when it cannot be made.
bool monta(const QString& origem, const QString& destino, Resultado* r, const std::function<void()>& andamento)
{
    const QString semReparo = QStringLiteral("O banco de dados não pôde ser reconstruído: ");
    Conexao de;
    if (sqlite3_open_v2(QFile::encodeName(origem).constData(), &de.h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        r->erro = semReparo + TextoErroSqlite(sqlite3_extended_errcode(de.h)) + QLatin1Char('.');
        return false;
    }
    sqlite3_extended_result_codes(de.h, 1);
    sqlite3_busy_timeout(de.h, 5000);
    Database::registerCollation(de.h);

    auto inteiro = [&](const char* pragma, std::optional<int>* valor) {
        Comando c(de.h, QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)));
        if (c.st && sqlite3_step(c.st) == SQLITE_ROW)
            *valor = sqlite3_column_int(c.st, 0);
    };
    std::optional<int> dono, versao, pagina;
    inteiro("application_id", &dono);
    inteiro("user_version", &versao);
    inteiro("page_size", &pagina);
    // The description of the tables: without it no row can be told from another.
    QList<Objeto> objetos;
    bool esquemaLido = false;
    {
        Comando c(de.h, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT "
                                       "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        int rc = SQLITE_ERROR;
        if (c.st)
            while ((rc = sqlite3_step(c.st)) == SQLITE_ROW) {
                auto texto = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(c.st, i))); };
                objetos.append({texto(0), texto(1), texto(2)});
            }
        esquemaLido = rc == SQLITE_DONE;
    }
    if (!dono || !versao || !esquemaLido) {
        r->erro = semReparo + QStringLiteral("a parte do arquivo que descreve as tabelas está danificada, e sem ela "
                                             "nenhum registro pode ser lido. Retorne a última cópia de segurança boa "
                                             "(\"Retornar Backup\").");
        return false;
    }
    if (*dono != Database::ApplicationId) {
        r->erro = semReparo + QStringLiteral("o arquivo não é um banco de dados deste programa.");
        return false;
    }

    Conexao para;
    if (sqlite3_open_v2(QFile::encodeName(destino).constData(), &para.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        r->erro = semReparo + TextoErroSqlite(sqlite3_extended_errcode(para.h)) + QLatin1Char('.');
        return false;
    }
    sqlite3_extended_result_codes(para.h, 1);
    Database::registerCollation(para.h);
    auto executa = [&](const QString& sql) {
        if (sqlite3_exec(para.h, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        const int rc = sqlite3_extended_errcode(para.h);
        r->erro = semReparo + ((rc & 0xff) == SQLITE_FULL || DiscoCheio(QFileInfo(destino).absolutePath())
                                   ? TextoSemEspaco(QFileInfo(destino).absolutePath(), QFileInfo(origem).size(),
                                                    EspacoLivre(QFileInfo(destino).absolutePath()))
                                   : TextoErroSqlite(rc) + QLatin1Char('.'));
        return false;
    };
    // A file of its own until it is whole: no log, and written to the disk once, before it takes the place.
    if (pagina && !executa(QStringLiteral("PRAGMA page_size = %1").arg(*pagina)))
        return false;
    if (!executa(QStringLiteral("PRAGMA journal_mode = OFF")) || !executa(QStringLiteral("PRAGMA synchronous = OFF")) ||
        !executa(QStringLiteral("BEGIN")))
        return false;
    // Tables and indexes first (a repeated key is then left out as the row arrives), the rest after the rows.
    for (const Objeto& o : std::as_const(objetos))
        if ((o.tipo == QLatin1String("table") || o.tipo == QLatin1String("index")) && !executa(o.sql))
            return false;
    for (const Objeto& o : std::as_const(objetos)) {
        if (o.tipo != QLatin1String("table"))
            continue;
        Tabela t;
        QString erro;
        if (!CopiaTabela(de.h, para.h, o.nome, andamento).copia(&t, &erro)) {
            r->erro = semReparo + erro;
            return false;
        }
        r->tabelas.append(t);
    }
    for (const Objeto& o : std::as_const(objetos))
        if (o.tipo != QLatin1String("table") && o.tipo != QLatin1String("index") && !executa(o.sql))
            return false;
    if (!executa(QStringLiteral("PRAGMA application_id = %1").arg(*dono)) ||
        !executa(QStringLiteral("PRAGMA user_version = %1").arg(*versao)) || !executa(QStringLiteral("COMMIT")))
        return false;
    // The new file is checked whole before it may take the place of the damaged one.
    {
        Comando c(para.h, QStringLiteral("PRAGMA integrity_check"));
        const bool sao = c.st && sqlite3_step(c.st) == SQLITE_ROW &&
                         qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(c.st, 0)), "ok") == 0;
        if (!sao) {
            r->erro = semReparo + QStringLiteral("o banco novo não passou na conferência.");
            return false;
        }
    }
    para.fecha();
    de.fecha();
    assenta(destino);
    return true;
}

bool segue(const QString& passo) { return !pontoDeParada() || pontoDeParada()(passo); }

} // namespace

std::function<bool(const QString&)>& pontoDeParada()
{
    static std::function<bool(const QString&)> f;
    return f;
}

QString Resultado::relatorio() const
{
    QStringList linhas;
    linhas << QStringLiteral("O banco de dados foi reconstruído.");
    QStringList perdas;
    for (const Tabela& t : tabelas) {
        if (!t.trechoIlegivel && t.recusados == 0)
            continue;
        QString linha = QStringLiteral("Tabela %1: %2 registro(s) recuperado(s)")
                            .arg(t.nome, FormatFloat(QStringLiteral("#,##0"), double(t.copiados)));
        if (t.trechoIlegivel)
            linha += QStringLiteral("; um trecho dela estava danificado, e os registros desse trecho se perderam");
        if (t.recusados > 0)
            linha += QStringLiteral("; %1 registro(s) lido(s) ficaram de fora por repetirem a chave de outro ou "
                                    "terem vazio um campo obrigatório")
                         .arg(FormatFloat(QStringLiteral("#,##0"), double(t.recusados)));
        perdas << linha + QLatin1Char('.');
    }
    if (perdas.isEmpty())
        linhas << QStringLiteral("Todos os registros puderam ser lidos.");
    else
        linhas << perdas
               << QStringLiteral("Confira os cálculos dessas tabelas: o que faltar precisa ser trazido de uma cópia de "
                                 "segurança ou digitado de novo.");
    linhas << QStringLiteral("O arquivo danificado foi guardado como \"%1\" e pode ser apagado depois de conferidos os "
                             "dados.")
                  .arg(QDir::toNativeSeparators(guardado));
    return linhas.join(QLatin1Char('\n'));
}

Resultado reconstroi(const std::function<void()>& andamento)
{
    Resultado r;
    const QString pasta = Database::dataFolder();
    const QString caminho = Database::filePath();
    qint64 tamanho = 0;
    for (const QString& f : Database::arquivosDoBanco(caminho))
        tamanho += QFileInfo(f).size();
    // The new database takes at most the room of the old one.
    if (const qint64 livre = EspacoLivre(pasta); livre >= 0 && livre < tamanho) {
        r.erro = TextoSemEspaco(pasta, tamanho, livre) + QStringLiteral(" O banco de dados não foi reconstruído.");
        return r;
    }
    // A name that the next start removes, should this program be killed before the new file is whole.
    QTemporaryFile novo(pasta + QStringLiteral("/.quintara-nova-XXXXXX.db"));
    if (!novo.open()) {
        r.erro = TextoFalhaGravacao(pasta, novo);
        return r;
    }
    novo.close();
    if (!monta(caminho, novo.fileName(), &r, andamento))
        return r;
    const QString interrompido = QStringLiteral("A reconstrução foi interrompida.");
    if (!segue(QStringLiteral("montado"))) {
        r.erro = interrompido;
        return r;
    }

    // The exchange: the damaged file keeps a second name (a link, or a copy where the file system has none), its log
    // goes with it, and the new file takes the database's name in one rename.
    const bool aberto = Database::isOpen();
    Database::close();
    const QString guardado = nomeGuardado(pasta);
    const QByteArray atual = QFile::encodeName(caminho), lado = QFile::encodeName(guardado);
    if (::link(atual.constData(), lado.constData()) != 0 && !QFile::copy(caminho, guardado)) {
        r.erro = QStringLiteral("O banco de dados não pôde ser reconstruído: não foi possível guardar o arquivo "
                                "danificado como \"%1\". Os dados não foram alterados.").arg(guardado);
        if (aberto)
            Database::open();
        return r;
    }
    const QString log = caminho + QStringLiteral("-wal");
    const bool comLog = QFileInfo(log).size() > 0;
    if (comLog && !QFile::rename(log, guardado + QStringLiteral("-wal"))) {
        QFile::remove(guardado);
        r.erro = QStringLiteral("O banco de dados não pôde ser reconstruído: o registro de alterações \"%1\" não pôde ser "
                                "movido. Os dados não foram alterados.").arg(log);
        if (aberto)
            Database::open();
        return r;
    }
    QFile::remove(log);
    QFile::remove(caminho + QStringLiteral("-shm"));
    if (!segue(QStringLiteral("guardado"))) {
        r.erro = interrompido;
        return r;
    }
    novo.setAutoRemove(false);
    if (::rename(QFile::encodeName(novo.fileName()).constData(), atual.constData()) != 0) {
        const int erroSistema = errno;
        QFile::remove(novo.fileName());
        if (comLog)
            QFile::rename(guardado + QStringLiteral("-wal"), log);
        QFile::remove(guardado);
        r.erro = QStringLiteral("O banco de dados não pôde ser reconstruído: %1. Os dados não foram alterados.")
                     .arg(TextoErroArquivo(erroSistema));
        if (aberto)
            Database::open();
        return r;
    }
    assenta(pasta);
    r.feito = true;
    r.guardado = guardado;
    if (!segue(QStringLiteral("trocado"))) {
        r.erro = interrompido;
        return r;
    }
    if (aberto) {
        QString erro;
        if (!Database::open(&erro))
            r.erro = erro;
    }
    return r;
}

} // namespace quintara::ReparoBanco
