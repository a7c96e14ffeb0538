/*
 * Checks a server for a newer signed release of the program, downloads and verifies it, and
 * installs it into the program's own folder. executa drives the flow: it validates the server
 * address, reads the description (leDescricao), compares versions, verifies the Ed25519 signature
 * over textoAssinado, asks the user, then downloads the package and checks its size and SHA-256.
 * instala extracts the package into a hidden work folder, and trocaArquivos swaps the files in
 * under a journal whose phase ("preparando", "trocando", "desfazendo") tells recupera, at the next
 * start, whether to finish or undo an interrupted install. A lock file in the program folder keeps
 * two programs from installing there at once. Static std::function hooks let callers replace
 * stopping, restarting, progress and quitting.
 */
#include "AtualizacaoPrograma.h"
#include "core/Diario.h"
#include "core/ErrosSistema.h"

#include "rede/ClienteHttp.h"
#include "frame/MenuRegistry.h"
#include "db/Settings.h"
#include "office/ArquivoZip.h"
#include "ui/BusyGuard.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMdiArea>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sodium.h>

#include <memory>


#ifndef QUINTARA_VERSAO
// Used by versaoPrograma when the application reports no version of its own.
#define QUINTARA_VERSAO "1.0"
#endif

namespace quintara {

namespace {
const QString NomeDescricao = QStringLiteral("Quintara.inf");
const QString NaoAlterado = QStringLiteral("Os arquivos do programa não foram alterados.");

// Strips every trailing slash, so "a//" gives "a" and "/" gives an empty string.
QString semBarra(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// Writes the journal as a JSON object with exactly the four keys that recupera reads back and
// checks, at pastaPrograma/Diario, through the shared gravaDiario.
bool gravaDiario(const QString& pasta, const QString& versao, const QString& fase, const QStringList& arquivos,
                 const QStringList& existiam, QString* erro)
{
    QJsonObject o;
    o.insert(QStringLiteral("versao"), versao);
    o.insert(QStringLiteral("fase"), fase);
    o.insert(QStringLiteral("arquivos"), QJsonArray::fromStringList(arquivos));
    o.insert(QStringLiteral("existiam"), QJsonArray::fromStringList(existiam));
    return quintara::gravaDiario(pasta + QLatin1Char('/') + QLatin1String(AtualizacaoPrograma::Diario), o, erro);
}

// Kept free beyond an update's own bytes, for its journal and its log.
constexpr qint64 FolgaAtualizacao = 1024LL * 1024;

// Always returns false, so a stopped step can end its caller with "return interrompida(erro);".
bool interrompida(QString* erro)
{
    *erro = QStringLiteral("A atualização foi interrompida.");
    return false;
}

// Held by the program that is installing an update in this folder for as long as it works there; a killed program's
// lock is taken over (its process is gone), so the next start knows the work folders are nobody's.
std::unique_ptr<QLockFile> travaAtualizacao(const QDir& programa)
{
    auto trava = std::make_unique<QLockFile>(programa.absoluteFilePath(QLatin1String(AtualizacaoPrograma::Trava)));
    // With a stale time of zero, age never makes the lock stale; only an owner process that no
    // longer runs does. tryLock(0) returns at once instead of waiting.
    trava->setStaleLockTime(0);
    if (!trava->tryLock(0))
        return nullptr;
    return trava;
}

// What an update killed part way leaves behind: its work folders (with the package) and a journal half written
// by the save file. Removed at any age, but only while no other program of this folder is installing an update.
void removeSobras(const QDir& programa)
{
    // When the lock is held elsewhere nothing is removed; the lock is released when trava leaves
    // scope at the end of this function.
    const std::unique_ptr<QLockFile> trava = travaAtualizacao(programa);
    if (!trava)
        return;
    // Matches the names QTemporaryDir makes from the ".atualizacao-XXXXXX" template in instala.
    static const QRegularExpression pasta(QStringLiteral("^\\.atualizacao-[A-Za-z0-9]{6}$"));
    static const QRegularExpression diario(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(QLatin1String(AtualizacaoPrograma::Diario))));
    for (const QFileInfo& f : programa.entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // A symlinked folder is skipped, so removeRecursively is never run on what such a link
        // points to.
        if (f.isDir() && !f.isSymLink() && pasta.match(f.fileName()).hasMatch())
            QDir(f.absoluteFilePath()).removeRecursively();
        else if (f.isFile() && diario.match(f.fileName()).hasMatch())
            QFile::remove(f.absoluteFilePath());
    }
}
} // namespace

// Empty by default. When set, it gets each step name ("pacote", "extraido", "novo:<name>",
// "bak:<name>", "troca:<name>", "conclui"), and returning false stops the install there, leaving
// its files as a kill would.
std::function<bool(const QString&)>& AtualizacaoPrograma::pontoDeParada()
{
    static std::function<bool(const QString&)> f;
    return f;
}

// Returns true with aviso untouched when there is no journal, and true with aviso set once an
// interrupted update was finished or undone. Returns false with aviso set when the journal cannot
// be read, is damaged, or could be neither finished nor undone; the journal is then kept or set
// aside.
bool AtualizacaoPrograma::recupera(const QString& pastaPrograma, QString* aviso)
{
    const QDir programa(pastaPrograma);
    const QString diario = programa.absoluteFilePath(QLatin1String(Diario));
    if (!QFileInfo::exists(diario)) {
        // An update killed before it changed anything left at most its work folder and a half-written journal.
        removeSobras(programa);
        return true;
    }
    QFile f(diario);
    if (!f.open(QIODevice::ReadOnly)) {
        *aviso = QStringLiteral("Uma atualização do Quintara foi interrompida, e o arquivo \"%1\" que a registra não "
                                "pôde ser lido: %2").arg(diario, f.errorString());
        return false;
    }
    QJsonParseError leitura;
    const QJsonDocument documento = QJsonDocument::fromJson(f.readAll(), &leitura);
    f.close();
    const QJsonObject o = documento.object();
    const QString versao = o.value(QStringLiteral("versao")).toString();
    const QString fase = o.value(QStringLiteral("fase")).toString();
    const QStringList arquivos = textosDoDiario(o.value(QStringLiteral("arquivos")));
    const QStringList existiam = textosDoDiario(o.value(QStringLiteral("existiam")));
    static const QStringList fases = {QStringLiteral("preparando"), QStringLiteral("trocando"),
                                      QStringLiteral("desfazendo")};
    // Damaged means any of these: a parse error, a non-object, an empty version, an unknown phase,
    // an empty file list, a name that fails nomeSeguro or starts with '.', or an "existiam" name
    // missing from "arquivos".
    bool integro = leitura.error == QJsonParseError::NoError && documento.isObject() && !versao.isEmpty() &&
                   fases.contains(fase) && !arquivos.isEmpty();
    for (const QString& n : arquivos)
        integro = integro && ArquivoZip::nomeSeguro(n) && !n.startsWith(QLatin1Char('.'));
    for (const QString& n : existiam)
        integro = integro && arquivos.contains(n);
    if (!integro) {
        // Which files it named cannot be told: nothing is finished nor undone on a guess. The journal is kept for
        // whoever looks into it, but set aside, so that the next starts do not stop on it again.
        const QString guardado = diario + QStringLiteral(".danificado");
        // An earlier set-aside journal is removed first, so this one can take its name.
        QFile::remove(guardado);
        const bool posto = renomeia(diario, guardado);
        *aviso = QStringLiteral("Uma atualização do Quintara foi interrompida, e o arquivo \"%1\" que a registra está "
                                "danificado: não se sabe quais arquivos do programa ela já tinha trocado, e nenhum foi "
                                "alterado agora. Instale o Quintara novamente para ter todos os arquivos de uma só "
                                "versão (seus dados não são afetados).")
                     .arg(QDir::toNativeSeparators(diario));
        if (posto)
            *aviso += QStringLiteral(" O arquivo danificado foi guardado como \"%1\" e pode ser apagado depois.")
                          .arg(QDir::toNativeSeparators(guardado));
        else
            *aviso += QStringLiteral(" Depois, apague o arquivo \"%1\".").arg(QDir::toNativeSeparators(diario));
        return false;
    }
    auto caminho = [&](const QString& n) { return programa.absoluteFilePath(n); };

    bool concluida = false;
    // Rolls forward only in "trocando"; "preparando" and "desfazendo" always go to undo. A file
    // counts as done when its ".novo" was renamed into place now, or when no ".novo" is left and
    // the target exists.
    if (fase == QLatin1String("trocando")) {
        // Every new file was written before this phase began: put the ones still waiting in their places.
        concluida = true;
        for (const QString& n : arquivos) {
            const QString novo = caminho(n) + QStringLiteral(".novo");
            if (QFileInfo::exists(novo) && !renomeia(novo, caminho(n)))
                concluida = false;
            else if (!QFileInfo::exists(novo) && !QFileInfo::exists(caminho(n)))
                concluida = false;
        }
    }
    if (!concluida) {
        // Undo: the files replaced come back from their ".bak" (written before any replacement), the new ones go.
        bool ok = true;
        // Every listed file is handled even after one fails; ok only gathers the result.
        for (const QString& n : arquivos) {
            const QString novo = caminho(n) + QStringLiteral(".novo");
            QFile::remove(novo);
            // Before "trocando" nothing was replaced yet.
            if (fase != QLatin1String("preparando")) {
                if (existiam.contains(n)) {
                    const QString bak = caminho(n) + QStringLiteral(".bak");
                    // The ".bak" is copied to ".novo" and then renamed, so the target is replaced
                    // in one step and the ".bak" stays for the next attempt if the rename fails.
                    ok = QFile::copy(bak, novo) && renomeia(novo, caminho(n)) && ok;
                } else {
                    // A file that did not exist before the update is a new one and is deleted.
                    QFile::remove(caminho(n));
                }
            }
            // Folders made for new files go when they are left empty.
            const QString dir = QFileInfo(n).path();
            // rmpath also removes parent folders that become empty, but only for folders of files
            // the update added.
            if (!existiam.contains(n) && dir != QLatin1String("."))
                programa.rmpath(dir);
        }
        if (!ok) {
            *aviso = QStringLiteral("Uma atualização do Quintara para a versão %1 foi interrompida e não pôde ser "
                                    "concluída nem desfeita. Instale o Quintara novamente.").arg(versao);
            return false;
        }
        // The ".bak" written by this update are now copies of the files in place.
        for (const QString& n : existiam) {
            const QString bak = caminho(n) + QStringLiteral(".bak");
            QFile a(bak), b(caminho(n));
            if (a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll()) {
                a.close();
                QFile::remove(bak);
            }
        }
        *aviso = QStringLiteral("Uma atualização do Quintara para a versão %1 foi interrompida e foi desfeita: os "
                                "arquivos do programa voltaram a ser os da versão anterior.").arg(versao);
    } else {
        *aviso = QStringLiteral("Uma atualização do Quintara para a versão %1 foi interrompida e foi concluída agora. "
                                "Feche o Quintara e abra-o novamente para usar a nova versão.").arg(versao);
    }
    // The journal goes only after a finish or a successful undo, so a failed undo is tried again
    // at the next start.
    QFile::remove(diario);
    // The work folders of that update.
    for (const QString& nome : programa.entryList({QStringLiteral(".atualizacao-??????")}, QDir::Dirs | QDir::Hidden))
        QDir(programa.absoluteFilePath(nome)).removeRecursively();
    removeSobras(programa);
    return true;
}

// Base64 Ed25519 public key used when the settings key Atualizacao/ChavePublica is absent;
// confereAssinatura requires it to decode to exactly crypto_sign_PUBLICKEYBYTES bytes.
const char* const AtualizacaoPrograma::ChavePublicaPadrao = "i7iKlVovTWaot4xFSyCnRJ6QOsqMXXLZaJguRi5H7ME=";

QString AtualizacaoPrograma::versaoPrograma()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral(QUINTARA_VERSAO) : v;
}

// The server address and public key can be overridden in the settings; the folder and executable
// name come from the running program's own path.
AtualizacaoPrograma::Opcoes AtualizacaoPrograma::opcoesPadrao()
{
    Opcoes o;
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    o.pastaPrograma = exe.absolutePath();
    o.executavel = exe.fileName();
    o.versaoAtual = versaoPrograma();
    o.servidor = Settings::value(QStringLiteral("Servidor/Atualizacao"),
                                 QStringLiteral("https://www.ardentia.com.br/atualizacao"))
                     .toString();
    o.chavePublica = Settings::value(QStringLiteral("Atualizacao/ChavePublica"), QString::fromLatin1(ChavePublicaPadrao))
                         .toString();
    return o;
}

AtualizacaoPrograma::AtualizacaoPrograma(Opcoes opcoes)
    : m_op(std::move(opcoes))
{
}

// By default it starts the executable detached, with no arguments, in the program folder, and
// returns false when it cannot be started.
std::function<bool(const QString&, const QString&)>& AtualizacaoPrograma::reinicia()
{
    static std::function<bool(const QString&, const QString&)> f = [](const QString& exe, const QString& pasta) {
        return QProcess::startDetached(exe, {}, pasta);
    };
    return f;
}

// Empty by default; when set, it is called with the download dialog after its setup and before the
// download starts.
std::function<void(QProgressDialog&)>& AtualizacaoPrograma::progressoAberto()
{
    static std::function<void(QProgressDialog&)> f;
    return f;
}

// The quit is queued on the event loop, so executa can return before the application ends.
std::function<void()>& AtualizacaoPrograma::encerra()
{
    static std::function<void()> f = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); }); };
    return f;
}

// Returns nullopt unless both trimmed strings are dot-separated runs of 1 to 9 digits. Parts are
// compared as numbers and missing parts count as 0: "1.10" vs "1.9" gives 1, "1.2" vs "1.2.0"
// gives 0.
std::optional<int> AtualizacaoPrograma::comparaVersoes(const QString& a, const QString& b)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{1,9}(\\.\\d{1,9})*$"));
    if (!forma.match(a.trimmed()).hasMatch() || !forma.match(b.trimmed()).hasMatch())
        return std::nullopt;
    const QStringList pa = a.trimmed().split(QLatin1Char('.')), pb = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long long x = i < pa.size() ? pa[i].toLongLong() : 0;
        const long long y = i < pb.size() ? pb[i].toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Reads an INI-like text. Lines are trimmed, so "\r" endings are dropped; ';' and '#' start
// comments, and section names are case-insensitive. A line without '=', or starting with it, is an
// error in any section; keys outside [Quintara] are ignored, and keys inside it are lowercased and
// may not repeat.
std::optional<AtualizacaoPrograma::Descricao> AtualizacaoPrograma::leDescricao(const QByteArray& texto, QString* erro)
{
    auto invalido = [&](const QString& motivo) -> std::optional<Descricao> {
        *erro = QStringLiteral("O arquivo de descrição da atualização (%1) é inválido: %2.").arg(NomeDescricao, motivo);
        return std::nullopt;
    };
    QString secao;
    QHash<QString, QString> valores;
    const QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    for (QString linha : linhas) {
        linha = linha.trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';')) || linha.startsWith(QLatin1Char('#')))
            continue;
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            secao = linha.mid(1, linha.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0)
            return invalido(QStringLiteral("linha sem \"=\": \"%1\"").arg(linha.left(60)));
        if (secao != QLatin1String("quintara"))
            continue;
        const QString chave = linha.left(igual).trimmed().toLower();
        if (valores.contains(chave))
            return invalido(QStringLiteral("a chave \"%1\" aparece duas vezes").arg(linha.left(igual).trimmed()));
        valores.insert(chave, linha.mid(igual + 1).trimmed());
    }
    // A required key with an empty value is rejected just like a missing one.
    for (const char* c : {"versao", "arquivo", "tamanho", "sha256", "assinatura"})
        if (valores.value(QLatin1String(c)).isEmpty())
            return invalido(QStringLiteral("falta a chave \"%1\" na seção [Quintara]").arg(QLatin1String(c)));

    Descricao d;
    d.versao = valores.value(QStringLiteral("versao"));
    // Comparing the version with itself only checks its form; any well-formed version gives 0.
    if (!comparaVersoes(d.versao, d.versao))
        return invalido(QStringLiteral("a versão \"%1\" não é válida").arg(d.versao));
    d.arquivo = valores.value(QStringLiteral("arquivo"));
    // One plain file name of up to 128 characters, not starting with '.', with no slash and no
    // "..", so the package is written directly inside the work folder.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$"));
    if (!nome.match(d.arquivo).hasMatch() || d.arquivo.contains(QLatin1String("..")))
        return invalido(QStringLiteral("o nome do pacote \"%1\" não é válido").arg(d.arquivo.left(60)));
    bool ok = false;
    d.tamanho = valores.value(QStringLiteral("tamanho")).toLongLong(&ok);
    // Accepts only 1 to TamanhoMaximoPacote bytes; text that does not parse as a number is
    // rejected as well.
    if (!ok || d.tamanho <= 0 || d.tamanho > TamanhoMaximoPacote)
        return invalido(QStringLiteral("o tamanho \"%1\" não é válido").arg(valores.value(QStringLiteral("tamanho"))));
    // Lowercased so it can be compared with the lowercase hex produced at the hash check in
    // executa.
    d.sha256 = valores.value(QStringLiteral("sha256")).toLower();
    static const QRegularExpression hexa(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hexa.match(d.sha256).hasMatch())
        return invalido(QStringLiteral("o SHA-256 não tem 64 dígitos hexadecimais"));
    // Decoding stops at the first invalid base64 character, and the result must be exactly
    // crypto_sign_BYTES long.
    const auto assinatura = QByteArray::fromBase64Encoding(valores.value(QStringLiteral("assinatura")).toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!assinatura || assinatura.decoded.size() != crypto_sign_BYTES)
        return invalido(QStringLiteral("a assinatura não é um Ed25519 em base64"));
    d.assinatura = assinatura.decoded;
    return d;
}

// Rebuilds the signed text from the parsed values, so key order, case, spacing and comments in the
// description do not affect the check. For example, version 2.1, file q.zip, size 100 and hash h
// give "Quintara.inf\nVersao=2.1\nArquivo=q.zip\nTamanho=100\nSHA256=h\n".
QByteArray AtualizacaoPrograma::textoAssinado(const Descricao& d)
{
    return QStringLiteral("Quintara.inf\nVersao=%1\nArquivo=%2\nTamanho=%3\nSHA256=%4\n")
        .arg(d.versao, d.arquivo)
        .arg(d.tamanho)
        .arg(d.sha256.toLower())
        .toUtf8();
}

// Appends a line such as "05/03/2024 14:07 text" to the log, which is opened anew for each line.
void AtualizacaoPrograma::registra(const QString& linha) const
{
    // A log that cannot be written never stops the update.
    QFile log(m_op.pastaPrograma + QStringLiteral("/WUPDATE.LOG"));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QDateTime agora = QDateTime::currentDateTime();
    log.write(QStringLiteral("%1 %2 %3\n")
                  .arg(agora.toString(QStringLiteral("dd/MM/yyyy")), agora.toString(QStringLiteral("HH:mm")), linha)
                  .toUtf8());
}

// The log gets registro when it is given, or the user's message otherwise; the user always sees
// mensagem.
bool AtualizacaoPrograma::falha(const QString& mensagem, const QString& registro) const
{
    registra(QStringLiteral("Falha: ") + (registro.isEmpty() ? mensagem : registro));
    Dialogs::instance().message(mensagem, MsgIcon::Error);
    return false;
}

// sodium_init returns a negative value only on failure; the signature covers the size and SHA-256,
// and executa checks the package against both.
bool AtualizacaoPrograma::confereAssinatura(const Descricao& d, QString* erro) const
{
    if (sodium_init() < 0) {
        *erro = QStringLiteral("A biblioteca de criptografia não pôde ser iniciada; a atualização não pode ser conferida.");
        return false;
    }
    const auto chave = QByteArray::fromBase64Encoding(m_op.chavePublica.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (!chave || chave.decoded.size() != crypto_sign_PUBLICKEYBYTES) {
        *erro = QStringLiteral("A chave pública de atualização (chave ChavePublica da seção [Atualizacao] do arquivo "
                               "QUINTARA.INI) é inválida; a atualização não pode ser conferida.");
        return false;
    }
    const QByteArray texto = textoAssinado(d);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(d.assinatura.constData()),
                                    reinterpret_cast<const unsigned char*>(texto.constData()),
                                    static_cast<unsigned long long>(texto.size()),
                                    reinterpret_cast<const unsigned char*>(chave.decoded.constData())) != 0) {
        *erro = QStringLiteral("A assinatura da atualização do Quintara não confere: ela não foi publicada pelo "
                               "fabricante ou foi alterada. A atualização foi recusada.");
        return false;
    }
    return true;
}

namespace {

// Each name of an extracted package, normalised in place and checked: nothing under the data folder, none of the
// update's own bookkeeping, and the program itself among them.
bool confereNomes(QStringList& nomes, const QString& executavel, QString* erro)
{
    bool temExecutavel = false;
    for (QString& n : nomes) {
        // Backslashes become slashes and the path is cleaned, so "bin\\..\\x.dll" becomes "x.dll";
        // the names are changed in place and later steps use these forms.
        n = QDir::cleanPath(QString(n).replace(QLatin1Char('\\'), QLatin1Char('/')));
        const QString primeira = n.section(QLatin1Char('/'), 0, 0);
        // The user's data and the program's own bookkeeping are never written by an update.
        if (primeira.compare(QLatin1String("dados"), Qt::CaseInsensitive) == 0 ||
            n.endsWith(QLatin1String(".novo"), Qt::CaseInsensitive) || n.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive) ||
            n.compare(QLatin1String("WUPDATE.LOG"), Qt::CaseInsensitive) == 0 || primeira.startsWith(QLatin1Char('.'))) {
            *erro = QStringLiteral("O pacote de atualização contém um arquivo que não pode ser instalado: \"%1\".").arg(n);
            return false;
        }
        if (n == executavel)
            temExecutavel = true;
    }
    if (!temExecutavel) {
        *erro = QStringLiteral("O pacote de atualização não contém o programa \"%1\".").arg(executavel);
        return false;
    }
    return true;
}

// Puts the extracted files in place: the journal first, then every new file beside its target, the copies of the
// files replaced, and each new file in its place in one step; a failure undoes what was done (recupera), a stop
// (segue false) leaves it for the next start as a kill would.
bool trocaArquivos(const AtualizacaoPrograma::Opcoes& op, const QStringList& nomes, const QString& extraidos,
                   const QString& versao, const std::function<bool(const QString&)>& segue, QString* erro)
{
    const QDir programa(op.pastaPrograma);
    // The journal names every file before the first ".novo" is written; the next start reads it (recupera).
    QStringList destinos, existiam;
    // A target that exists but is a folder stops the install before the journal is written, so
    // nothing has changed yet.
    for (const QString& n : nomes) {
        const QFileInfo atual(programa.absoluteFilePath(n));
        if (atual.exists() && !atual.isFile()) {
            *erro = QStringLiteral("\"%1\" não é um arquivo e não pode ser substituído.").arg(atual.absoluteFilePath());
            return false;
        }
        destinos << n;
        if (atual.exists())
            existiam << n;
    }
    // Phase "preparando" makes recupera undo: it deletes the ".novo" files and replaces nothing.
    if (!gravaDiario(op.pastaPrograma, versao, QStringLiteral("preparando"), destinos, existiam, erro))
        return false;
    // Undo goes through recupera, which reads the journal just written; its warning text is
    // discarded here.
    auto desfaz = [&] {
        QString aviso;
        AtualizacaoPrograma::recupera(op.pastaPrograma, &aviso);
    };

    // 1. Every new file beside its target, with the permissions of the file it replaces.
    for (const QString& n : nomes) {
        const QString destino = programa.absoluteFilePath(n);
        const QString novo = destino + QStringLiteral(".novo");
        const QFileInfo atual(destino);
        if (!segue(QStringLiteral("novo:") + n))
            return interrompida(erro);
        // Creates the folders of new files; recupera removes them again on undo if they are left
        // empty.
        QDir().mkpath(atual.absolutePath());
        QFile::remove(novo);
        // The rename works within one file system because the work folder lies inside the program
        // folder.
        if (!renomeia(QDir(extraidos).absoluteFilePath(n), novo)) {
            *erro = QStringLiteral("Não foi possível gravar \"%1\".").arg(novo);
            desfaz();
            return false;
        }
        // A new file gets owner read and write plus read for everyone; the executable also gets
        // execute bits for all.
        QFileDevice::Permissions p = existiam.contains(n)
                                         ? atual.permissions()
                                         : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
        if (n == op.executavel)
            p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        QFile::setPermissions(novo, p);
    }
    // 2. The files being replaced are kept as "<name>.bak".
    for (const QString& n : existiam) {
        const QString destino = programa.absoluteFilePath(n);
        const QString copia = destino + QStringLiteral(".bak");
        if (!segue(QStringLiteral("bak:") + n))
            return interrompida(erro);
        QFile::remove(copia);
        // Copied, not renamed, so the original stays in place until step 4.
        if (!QFile::copy(destino, copia)) {
            *erro = QStringLiteral("Não foi possível guardar a cópia \"%1\".").arg(copia);
            desfaz();
            return false;
        }
    }
    // 3. From here on every new file is in place beside its target: a start after a kill finishes the update.
    if (!gravaDiario(op.pastaPrograma, versao, QStringLiteral("trocando"), destinos, existiam, erro)) {
        desfaz();
        return false;
    }
    // 4. Each new file takes its place in one step.
    for (const QString& n : nomes) {
        const QString destino = programa.absoluteFilePath(n);
        if (!segue(QStringLiteral("troca:") + n))
            return interrompida(erro);
        if (!renomeia(destino + QStringLiteral(".novo"), destino)) {
            *erro = QStringLiteral("Não foi possível substituir \"%1\".").arg(destino);
            // Undone rather than finished: the failure would likely repeat.
            gravaDiario(op.pastaPrograma, versao, QStringLiteral("desfazendo"), destinos, existiam, nullptr);
            desfaz();
            return false;
        }
    }
    // A stop here leaves every file in place with the journal still in "trocando", which recupera
    // then finishes.
    if (!segue(QStringLiteral("conclui")))
        return interrompida(erro);
    // Removing the journal completes the update; the work folder is removed when instala's
    // QTemporaryDir is destroyed.
    QFile::remove(programa.absoluteFilePath(QLatin1String(AtualizacaoPrograma::Diario)));
    return true;
}

} // namespace

// The lock is held from here until return, across extraction and the whole swap.
bool AtualizacaoPrograma::instala(const QByteArray& pacote, const Descricao& d, QString* erro) const
{
    const QDir programa(m_op.pastaPrograma);
    const std::unique_ptr<QLockFile> trava = travaAtualizacao(programa);
    if (!trava) {
        *erro = QStringLiteral("Outro Quintara está instalando uma atualização nesta pasta. Aguarde que ele termine.");
        return false;
    }
    // The work folder sits in the program's folder, so the new files reach their places by rename.
    QTemporaryDir trabalho(programa.absoluteFilePath(QStringLiteral(".atualizacao-XXXXXX")));
    if (!trabalho.isValid()) {
        *erro = QStringLiteral("Não foi possível criar uma pasta de trabalho em \"%1\".").arg(m_op.pastaPrograma);
        return false;
    }
    auto segue = [&trabalho](const QString& passo) {
        if (!pontoDeParada() || pontoDeParada()(passo))
            return true;
        // Stopped as a kill would stop it: nothing of this update is cleared away here.
        trabalho.setAutoRemove(false);
        return false;
    };
    // Room for the package, then for its files and the ".bak" copies, is checked before each is written: a full
    // disk is told as such, with the figures, before anything of the program changes.
    auto semEspaco = [&](qint64 necessario) {
        // A negative free space means unknown and never blocks. For a 10 MiB package, 11 MiB must
        // be free.
        const qint64 livre = EspacoLivre(m_op.pastaPrograma);
        if (livre < 0 || livre >= necessario + FolgaAtualizacao)
            return false;
        // The caller adds that the program's files were not changed.
        *erro = TextoSemEspaco(m_op.pastaPrograma, necessario, QStringLiteral("da atualização"), FolgaAtualizacao,
                               QStringLiteral("para o diário e o registro da atualização"), livre);
        return true;
    };
    if (semEspaco(pacote.size()))
        return false;
    const QString zip = trabalho.filePath(d.arquivo);
    {
        // The package is written to disk because ArquivoZip reads it from a file path.
        QFile f(zip);
        if (!f.open(QIODevice::WriteOnly) || f.write(pacote) != pacote.size() || !f.flush()) {
            *erro = TextoFalhaGravacao(zip, f);
            return false;
        }
    }
    if (!segue(QStringLiteral("pacote")))
        return interrompida(erro);
    {
        const std::optional<qint64> tamanho = ArquivoZip::tamanhoExtraido(zip, erro);
        const std::optional<QStringList> itens = ArquivoZip::lista(zip, erro);
        if (!tamanho || !itens)
            return false;
        // Sums the sizes of the current files that step 2 of trocaArquivos will copy to ".bak".
        // For example, 30 MB extracted over 20 MB of existing files needs 50 MB plus the margin.
        qint64 copias = 0;
        for (const QString& n : *itens)
            if (const QFileInfo atual(programa.absoluteFilePath(n)); atual.isFile())
                copias += atual.size();
        if (semEspaco(*tamanho + copias))
            return false;
    }
    const QString extraidos = trabalho.filePath(QStringLiteral("arquivos"));
    QStringList nomes;
    if (!ArquivoZip::extrai(zip, extraidos, &nomes, erro))
        return false;
    if (!segue(QStringLiteral("extraido")))
        return interrompida(erro);
    // An empty package changes nothing and is reported as an error.
    if (nomes.isEmpty()) {
        *erro = QStringLiteral("O pacote de atualização \"%1\" está vazio.").arg(d.arquivo);
        return false;
    }
    if (!confereNomes(nomes, m_op.executavel, erro))
        return false;
    // segue is handed on, so the stop points inside trocaArquivos also keep the work folder on
    // disk.
    return trocaArquivos(m_op, nomes, extraidos, d.versao, segue, erro);
}

AtualizacaoPrograma::Resultado AtualizacaoPrograma::executa()
{
    Dialogs& dlg = Dialogs::instance();
    QUrl pasta;
    // Trailing slashes are removed so that endereco adds exactly one slash before each file name.
    const QString servidor = semBarra(m_op.servidor.trimmed());
    switch (ClienteHttp::verificaEndereco(servidor, &pasta)) {
    case ClienteHttp::Endereco::Valido:
        break;
    case ClienteHttp::Endereco::Invalido:
        falha(QStringLiteral("O endereço do servidor de atualização \"%1\" é inválido. Informe um endereço https:// na "
                             "chave Atualizacao da seção [Servidor] do arquivo QUINTARA.INI.")
                  .arg(servidor));
        return Resultado::Falhou;
    case ClienteHttp::Endereco::HttpNaoLocal:
        falha(QStringLiteral("O endereço do servidor de atualização \"%1\" usa http://, sem proteção nem verificação do "
                             "servidor. O Quintara só é atualizado por https://; corrija a chave Atualizacao da seção "
                             "[Servidor] do arquivo QUINTARA.INI.")
                  .arg(servidor));
        return Resultado::Falhou;
    }
    // Appends a file name to the folder's path: a path of "/a/" gives "/a/Quintara.inf".
    auto endereco = [&](const QString& arquivo) {
        QUrl u = pasta;
        u.setPath(semBarra(u.path()) + QLatin1Char('/') + arquivo);
        return u;
    };

    ClienteHttp http(QStringLiteral("servidor de atualização"), m_op.tempoLimiteMs);
    const QUrl urlDescricao = endereco(NomeDescricao);
    registra(QStringLiteral("Verificando %1 (versão instalada %2)")
                 .arg(urlDescricao.toDisplayString(QUrl::RemoveUserInfo), m_op.versaoAtual));
    QByteArray texto;
    QString erro;
    bool baixou;
    {
        BusyGuard espera;
        // The description download is capped at TamanhoMaximoDescricao bytes.
        baixou = http.baixa(urlDescricao, TamanhoMaximoDescricao, &texto, &erro);
    }
    if (!baixou) {
        falha(QStringLiteral("Não foi possível verificar se há atualização do Quintara.\n%1").arg(erro), erro);
        return Resultado::Falhou;
    }
    const std::optional<Descricao> d = leDescricao(texto, &erro);
    if (!d) {
        falha(erro);
        return Resultado::Falhou;
    }
    const std::optional<int> ordem = comparaVersoes(d->versao, m_op.versaoAtual);
    if (!ordem) {
        falha(QStringLiteral("A versão instalada do Quintara (\"%1\") não pôde ser lida.").arg(m_op.versaoAtual));
        return Resultado::Falhou;
    }
    // An equal or older published version means no update; the signature is not checked then.
    if (*ordem <= 0) {
        registra(QStringLiteral("Nenhuma versão nova (disponível %1)").arg(d->versao));
        dlg.message(QStringLiteral("Não existe nenhuma atualização disponível para o Quintara!!!"), MsgIcon::Information);
        return Resultado::SemAtualizacao;
    }
    // A forged description is refused before the user is asked anything about it.
    if (!confereAssinatura(*d, &erro)) {
        falha(erro + QLatin1Char(' ') + NaoAlterado, erro);
        return Resultado::Falhou;
    }
    registra(QStringLiteral("Versão %1 disponível, descrição assinada conferida").arg(d->versao));
    if (!dlg.confirmOkCancel(QStringLiteral("Existe uma nova versão do Quintara deseja atualizar?"))) {
        registra(QStringLiteral("Atualização recusada pelo usuário"));
        return Resultado::Cancelada;
    }
    // Ending the program with windows open would drop what is being typed in them.
    if (QMdiArea* mdi = mainMdiArea()) {
        const int n = int(mdi->subWindowList().size());
        if (n > 0) {
            falha(QStringLiteral("Você possui %1 janela(s) aberta(s) !\nFeche todas antes de executar esta rotina !").arg(n));
            return Resultado::Falhou;
        }
    }

    const QUrl urlPacote = endereco(d->arquivo);
    registra(QStringLiteral("Baixando %1 (%2 bytes)").arg(urlPacote.toDisplayString(QUrl::RemoveUserInfo)).arg(d->tamanho));
    QByteArray pacote;
    {
        BusyGuard espera;
        // The download's progress, in kilobytes (a package may pass what an int counts in bytes).
        QProgressDialog progresso(QStringLiteral("Baixando a versão %1 do Quintara...").arg(d->versao),
                                  QStringLiteral("Cancelar"), 0, int(d->tamanho / 1024) + 1);
        progresso.setWindowTitle(QStringLiteral("Atualizar Quintara"));
        progresso.setObjectName(QStringLiteral("ProgressoAtualizacao"));
        progresso.setWindowModality(Qt::ApplicationModal);
        // The dialog appears only if the download takes longer than 500 ms.
        progresso.setMinimumDuration(500);
        // Reaching the maximum neither hides nor resets the dialog.
        progresso.setAutoClose(false);
        progresso.setAutoReset(false);
        QObject::connect(&progresso, &QProgressDialog::canceled, [&http] { http.cancela(); });
        http.setCancelavel(true);
        if (progressoAberto())
            progressoAberto()(progresso);
        // The download is capped at the declared size, and the received count is clamped to it so
        // progress never passes the maximum.
        baixou = http.baixa(urlPacote, d->tamanho, &pacote, &erro, [&](qint64 recebidos, qint64) {
            progresso.setValue(int(std::min(recebidos, d->tamanho) / 1024));
        });
        http.setCancelavel(false);
    }
    // A cancelled download is told apart from a failure by asking http, since both leave baixou
    // false.
    if (!baixou && http.cancelado()) {
        registra(QStringLiteral("Download cancelado pelo usuário"));
        dlg.message(QStringLiteral("A atualização do Quintara foi cancelada. %1").arg(NaoAlterado), MsgIcon::Information);
        return Resultado::Cancelada;
    }
    if (!baixou) {
        falha(QStringLiteral("Não foi possível baixar a atualização do Quintara.\n%1\n%2").arg(erro, NaoAlterado), erro);
        return Resultado::Falhou;
    }
    // The package must match the signed size exactly, byte for byte.
    if (pacote.size() != d->tamanho) {
        falha(QStringLiteral("O pacote de atualização \"%1\" chegou incompleto (%2 de %3 bytes). %4")
                  .arg(d->arquivo)
                  .arg(pacote.size())
                  .arg(d->tamanho)
                  .arg(NaoAlterado));
        return Resultado::Falhou;
    }
    // A SHA-256 equal to the signed one ties the package to the signature verified earlier.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(pacote, QCryptographicHash::Sha256).toHex());
    if (hash != d->sha256) {
        falha(QStringLiteral("O pacote de atualização \"%1\" não confere com a sua descrição assinada (SHA-256 "
                             "diferente): ele foi alterado ou danificado. %2")
                  .arg(d->arquivo, NaoAlterado));
        return Resultado::Falhou;
    }
    registra(QStringLiteral("Pacote conferido (SHA-256 %1)").arg(hash));

    bool instalado;
    {
        BusyGuard espera;
        // The busy cursor is kept during extraction and the file swap.
        instalado = instala(pacote, *d, &erro);
    }
    if (!instalado) {
        falha(QStringLiteral("Não foi possível instalar a atualização do Quintara.\n%1\n%2").arg(erro, NaoAlterado), erro);
        return Resultado::Falhou;
    }
    registra(QStringLiteral("Versão %1 instalada").arg(d->versao));

    const QString exe = QDir(m_op.pastaPrograma).absoluteFilePath(m_op.executavel);
    dlg.message(QStringLiteral("O Quintara foi atualizado para a versão %1 e será reiniciado.").arg(d->versao),
                MsgIcon::Information);
    // If the restart fails, the update still counts as done and the program keeps running.
    if (!reinicia()(exe, m_op.pastaPrograma)) {
        registra(QStringLiteral("Falha ao reiniciar %1").arg(exe));
        dlg.message(QStringLiteral("O Quintara foi atualizado, mas não pôde ser reiniciado. Feche o programa e abra-o "
                                   "novamente para usar a nova versão."),
                    MsgIcon::Warning);
        return Resultado::Atualizada;
    }
    registra(QStringLiteral("Reiniciando %1").arg(exe));
    encerra()();
    return Resultado::Atualizada;
}

// Each time the menu action runs, a new updater is built with fresh default options.
void registraAtualizacaoPrograma()
{
    MenuRegistry::registerModal(QStringLiteral("#AtualizarPrograma"),
                                [] { AtualizacaoPrograma(AtualizacaoPrograma::opcoesPadrao()).executa(); });
}

} // namespace quintara
