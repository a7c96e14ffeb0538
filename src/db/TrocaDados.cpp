#include "TrocaDados.h"
#include "Database.h"
#include "core/Diario.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace quintara::TrocaDados {

namespace {

void falha(QString* erro, const QString& texto)
{
    if (erro)
        *erro = texto;
}

bool existe(const QString& caminho) { return QFileInfo(caminho).exists() || QFileInfo(caminho).isSymLink(); }

// One rename, creating the destination's folder; never replaces a file that is there.
bool move(const QString& de, const QString& para)
{
    if (existe(para))
        return false;
    if (!QDir().mkpath(QFileInfo(para).absolutePath()))
        return false;
    return renomeia(de, para);
}

QString junta(const QString& pasta, const QString& nome) { return pasta + QLatin1Char('/') + nome; }

bool gravaDiario(const Plano& p, QString* erro)
{
    QJsonObject o;
    o.insert(QStringLiteral("versao"), 1);
    o.insert(QStringLiteral("origem"), p.origem);
    o.insert(QStringLiteral("copia"), QFileInfo(p.pastaCopia).fileName());
    o.insert(QStringLiteral("anterior"), QFileInfo(p.pastaAnterior).fileName());
    o.insert(QStringLiteral("colocar"), QJsonArray::fromStringList(p.colocar));
    o.insert(QStringLiteral("guardar"), QJsonArray::fromStringList(p.guardar));
    return quintara::gravaDiario(junta(p.pasta, QLatin1String(Diario)), o, erro);
}

// Side folders are ours only when named as we name them and placed directly in the data folder.
bool nomeDeLado(const QString& nome)
{
    static const QRegularExpression forma(QStringLiteral("^\\.(retorno|anterior)-[A-Za-z0-9]{6}$"));
    return forma.match(nome).hasMatch();
}

// Puts the previous files back: the copy's files placed so far return to their side folder, the files set aside
// return to their places. Each file's state is known from where it is, so this works from any point.
bool desfaz(const Plano& p)
{
    bool ok = true;
    for (const QString& n : p.colocar) {
        const QString aqui = junta(p.pasta, n);
        const bool colocado = !existe(junta(p.pastaCopia, n)) && existe(aqui) &&
                              (!p.guardar.contains(n) || existe(junta(p.pastaAnterior, n)));
        if (colocado && !move(aqui, junta(p.pastaCopia, n)))
            ok = false;
    }
    for (const QString& g : p.guardar)
        if (existe(junta(p.pastaAnterior, g)) && !move(junta(p.pastaAnterior, g), junta(p.pasta, g)))
            ok = false;
    return ok;
}

// Finishes an exchange from wherever it stopped.
bool completa(const Plano& p)
{
    for (const QString& n : p.colocar)
        if (!existe(junta(p.pastaCopia, n)) && !existe(junta(p.pasta, n)))
            return false;   // a file of the copy is missing: it cannot be finished
    for (const QString& g : p.guardar) {
        const QString aqui = junta(p.pasta, g);
        const bool antigo = existe(aqui) && !existe(junta(p.pastaAnterior, g)) &&
                            (!p.colocar.contains(g) || existe(junta(p.pastaCopia, g)));
        if (antigo && !move(aqui, junta(p.pastaAnterior, g)))
            return false;
    }
    for (const QString& n : p.colocar)
        if (existe(junta(p.pastaCopia, n)) && !move(junta(p.pastaCopia, n), junta(p.pasta, n)))
            return false;
    return true;
}

void removeLados(const Plano& p)
{
    QDir(p.pastaCopia).removeRecursively();
    QDir(p.pastaAnterior).removeRecursively();
}

} // namespace

namespace {
// A journal that cannot be read. What it named is unknown, so nothing is moved on a guess. Without side folders there
// is nothing an exchange could have left half done (they are made before the journal and removed only once the
// exchange has ended): the journal is removed and the start goes on. With them, the start stops and says where the
// files are and what to do, journal included.
bool diarioDanificado(const QString& pasta, const QString& diario, QStringList* avisos, QString* erro)
{
    QStringList lados;
    for (const QString& nome : QDir(pasta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (nomeDeLado(nome))
            lados << nome;
    const QString nativo = QDir::toNativeSeparators(diario);
    if (lados.isEmpty()) {
        QFile::remove(diario);
        *avisos << QStringLiteral("O registro de um retorno de cópia de segurança (\"%1\") estava danificado e foi "
                                    "removido. O retorno já tinha terminado ou não tinha começado: a pasta de dados "
                                    "contém um conjunto inteiro de arquivos, os de antes do retorno ou os da cópia. "
                                    "Confira os dados; se não forem os esperados, retorne a cópia de segurança "
                                    "novamente.").arg(nativo);
        return true;
    }
    QStringList onde;
    for (const QString& l : std::as_const(lados))
        onde << QStringLiteral("\"%1\" (%2)")
                    .arg(QDir::toNativeSeparators(junta(pasta, l)),
                         l.startsWith(QLatin1String(".anterior-")) ? QStringLiteral("arquivos de antes do retorno")
                                                                    : QStringLiteral("arquivos da cópia ainda não "
                                                                                     "colocados"));
    falha(erro, QStringLiteral("O registro \"%1\" de um retorno de cópia de segurança interrompido está danificado, e "
                               "não se sabe se o retorno deve ser concluído ou desfeito. Nada foi alterado na pasta de "
                               "dados. Os arquivos do retorno estão em %2. Para voltar aos dados de antes do retorno: "
                               "feche o Quintara, mova os arquivos de antes do retorno para a pasta de dados, "
                               "substituindo os de mesmo nome, apague o arquivo \"%1\" e abra o Quintara. Para ficar "
                               "com a cópia: apague o arquivo \"%1\", abra o Quintara e retorne a cópia de segurança "
                               "novamente.")
                    .arg(nativo, onde.join(QStringLiteral(" e "))));
    return false;
}
} // namespace

std::function<bool(const QString&)>& pontoDeParada()
{
    static std::function<bool(const QString&)> f;
    return f;
}

static bool segue(const QString& passo) { return !pontoDeParada() || pontoDeParada()(passo); }

QStringList aGuardar(const QString& pasta, const QStringList& colocar)
{
    const QStringList nomes = colocar + Database::arquivosDoBanco(QLatin1String(Database::NomeBanco));
    QStringList out;
    for (const QString& n : nomes) {
        const QFileInfo f(junta(pasta, n));
        if (f.isFile() && !out.contains(n))
            out << n;
    }
    return out;
}

Resultado troca(const Plano& p, QString* erro)
{
    if (!gravaDiario(p, erro))
        return Resultado::Desfeita;
    auto desiste = [&](const QString& texto) {
        falha(erro, texto);
        if (desfaz(p)) {
            removeLados(p);
            QFile::remove(junta(p.pasta, QLatin1String(Diario)));
        }
        // Otherwise the journal stays, and the next start puts things right.
        return Resultado::Desfeita;
    };
    for (const QString& g : p.guardar) {
        if (!segue(QStringLiteral("guarda:") + g))
            return Resultado::Interrompida;
        if (!move(junta(p.pasta, g), junta(p.pastaAnterior, g)))
            return desiste(QStringLiteral("Não foi possível mover \"%1\".").arg(junta(p.pasta, g)));
    }
    for (const QString& n : p.colocar) {
        if (!segue(QStringLiteral("coloca:") + n))
            return Resultado::Interrompida;
        if (!move(junta(p.pastaCopia, n), junta(p.pasta, n)))
            return desiste(QStringLiteral("Não foi possível gravar \"%1\".").arg(junta(p.pasta, n)));
    }
    if (!segue(QStringLiteral("conclui")))
        return Resultado::Interrompida;
    removeLados(p);
    QFile::remove(junta(p.pasta, QLatin1String(Diario)));
    return Resultado::Feita;
}

bool recupera(const QString& pasta, QString* aviso, QString* erro)
{
    const QDir dir(pasta);
    QStringList avisos;
    const QString diario = junta(pasta, QLatin1String(Diario));
    if (existe(diario)) {
        QFile f(diario);
        if (!f.open(QIODevice::ReadOnly)) {
            falha(erro, QStringLiteral("Não foi possível ler \"%1\", que registra um retorno de cópia de segurança "
                                       "interrompido: %2").arg(diario, f.errorString()));
            return false;
        }
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        Plano p;
        p.pasta = pasta;
        p.origem = o.value(QStringLiteral("origem")).toString();
        const QString copia = o.value(QStringLiteral("copia")).toString();
        const QString anterior = o.value(QStringLiteral("anterior")).toString();
        p.colocar = textosDoDiario(o.value(QStringLiteral("colocar")));
        p.guardar = textosDoDiario(o.value(QStringLiteral("guardar")));
        if (!nomeDeLado(copia) || !nomeDeLado(anterior) || p.colocar.isEmpty()) {
            if (!diarioDanificado(pasta, diario, &avisos, erro))
                return false;
        } else {
            p.pastaCopia = junta(pasta, copia);
            p.pastaAnterior = junta(pasta, anterior);
            if (completa(p)) {
                avisos << QStringLiteral("O retorno da cópia de segurança \"%1\" foi interrompido antes do fim e foi "
                                         "concluído agora: a pasta de dados contém os dados dessa cópia.").arg(p.origem);
            } else if (desfaz(p)) {
                avisos << QStringLiteral("O retorno da cópia de segurança \"%1\" foi interrompido antes do fim e foi "
                                         "desfeito agora: a pasta de dados contém os dados anteriores ao retorno.")
                              .arg(p.origem);
            } else {
                falha(erro, QStringLiteral("Um retorno de cópia de segurança interrompido não pôde ser concluído nem "
                                           "desfeito na pasta de dados \"%1\". Nada foi apagado: os dados estão nas "
                                           "pastas ocultas \"%2\" e \"%3\" dentro dela.").arg(pasta, anterior, copia));
                return false;
            }
            removeLados(p);
            QFile::remove(diario);
        }
    }

    // A return that stopped before its journal was written (killed while the copy was read, extracted or checked):
    // the data folder was not touched, and the user is told that the copy is not in it.
    const QString emAndamento = junta(pasta, QLatin1String(RetornoEmAndamento));
    if (existe(emAndamento)) {
        QFile f(emAndamento);
        const QString origem = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
        f.close();
        if (avisos.isEmpty())
            avisos << QStringLiteral("O retorno da cópia de segurança%1 foi interrompido antes de trocar os arquivos: a "
                                     "pasta de dados continua com os dados de antes do retorno. Para retornar a cópia, "
                                     "use \"Retornar Backup\" novamente.")
                          .arg(origem.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(origem));
        QFile::remove(emAndamento);
    }

    // Side folders without a journal: a copy's files never moved (removed), or the previous files of an exchange
    // of a program that kept no journal (put back where their place is empty).
    bool recolocados = false;
    for (const QString& nome : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!nomeDeLado(nome))
            continue;
        const QString lado = junta(pasta, nome);
        if (nome.startsWith(QLatin1String(".anterior-"))) {
            QDirIterator it(lado, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            bool resta = false;
            while (it.hasNext()) {
                const QString arq = it.next();
                const QString rel = QDir(lado).relativeFilePath(arq);
                if (!existe(junta(pasta, rel)) && move(arq, junta(pasta, rel)))
                    recolocados = true;
                else if (!existe(junta(pasta, rel)))
                    resta = true;
            }
            if (resta) {
                falha(erro, QStringLiteral("Os arquivos da pasta oculta \"%1\" não puderam voltar à pasta de dados.")
                                .arg(lado));
                return false;
            }
        }
        QDir(lado).removeRecursively();
    }
    if (recolocados)
        avisos << QStringLiteral("Foram encontrados na pasta de dados arquivos de um retorno de cópia de segurança "
                                 "interrompido; os dados anteriores ao retorno foram recolocados.");

    // Half-made files of a killed program: journals being written, database snapshots of a backup and databases
    // being created, each with the side files SQLite keeps beside it. Their names are ours and the folder is
    // locked, so no other program is writing them; a side file goes with its own throwaway database only, never
    // one of quintara.db, whose journal a recovery needs.
    static const QRegularExpression sobra(
        QStringLiteral("^(\\.troca-dados\\.[A-Za-z0-9]{6}|(\\.instantaneo|\\.quintara-nova)-[A-Za-z0-9]{6}\\.db"
                       "(-wal|-shm|-journal)?|\\.gravacao-[A-Za-z0-9]{6})$"));
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (sobra.match(nome).hasMatch())
            QFile::remove(junta(pasta, nome));

    // A backup killed while writing its archive: the half-written archive beside the chosen name.
    const QString marca = junta(pasta, QStringLiteral(".copia-em-andamento"));
    if (existe(marca)) {
        QFile f(marca);
        if (f.open(QIODevice::ReadOnly)) {
            const QFileInfo destino(QString::fromUtf8(f.readAll()).trimmed());
            const QRegularExpression parcial(QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}$")
                                                 .arg(QRegularExpression::escape(destino.fileName())));
            if (!destino.fileName().isEmpty())
                for (const QString& nome : destino.absoluteDir().entryList(QDir::Files | QDir::Hidden))
                    if (parcial.match(nome).hasMatch())
                        QFile::remove(destino.absoluteDir().filePath(nome));
        }
        f.close();
        QFile::remove(marca);
    }

    if (aviso)
        *aviso = avisos.join(QLatin1Char('\n'));
    return true;
}

} // namespace quintara::TrocaDados
