#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QProgressDialog;

namespace quintara {

// The program's self-update ("Atualizar Quintara").
//
// The update server holds, in the folder whose address is the setting "Servidor/Atualizacao", the description file
// "Quintara.inf" and the package it names. The description file is UTF-8 text, one "Key=Value" per line, under the
// section [Quintara]; blank lines and lines starting with ";" or "#" are ignored, keys are case-insensitive:
//
//     [Quintara]
//     Versao=1.2.0                    dot-separated numbers, compared number by number with the running version
//     Arquivo=Quintara-1.2.0.zip      the package: a plain file name in the same folder (letters, digits, . _ -)
//     Tamanho=5242880                 the package's size in bytes
//     SHA256=<64 hexadecimal digits>  the package's SHA-256
//     Assinatura=<base64>             Ed25519 signature (64 bytes) of the signed text below
//
// The signed text is, byte for byte (UTF-8, "\n" line ends, the SHA-256 in lower case):
//
//     "Quintara.inf\nVersao=<Versao>\nArquivo=<Arquivo>\nTamanho=<Tamanho>\nSHA256=<SHA256>\n"
//
// so the signature covers the version (no older package can be passed off as newer) and, through the SHA-256, every
// byte of the package. It is checked against the public key in the setting "Atualizacao/ChavePublica" (base64 of the
// 32-byte Ed25519 key; the maker's key when the setting is absent).
//
// The package is a zip archive of the program files, with paths relative to the program's folder; it must hold the
// program's executable and nothing under the data folder "dados". Nothing is installed before the signature, the
// size and the SHA-256 all agree. The files are then written beside their targets ("<name>.novo"), the files they
// replace are kept as "<name>.bak", and each new file takes its place by one rename; a failure part way puts the
// previous files back. A journal written before the first file and again once every new file is in place lets the
// next start finish or undo an update that was killed (recupera). The steps are logged in "WUPDATE.LOG" in the
// program's folder.
class AtualizacaoPrograma {
public:
    struct Descricao {
        QString versao;
        QString arquivo;
        qint64 tamanho = 0;
        QString sha256;       // lower case
        QByteArray assinatura;
    };

    struct Opcoes {
        QString pastaPrograma;   // where the program files are installed (the executable's folder)
        QString executavel;      // the executable's file name inside that folder
        QString versaoAtual;     // the running program's version
        QString servidor;        // the update folder's address
        QString chavePublica;    // base64 Ed25519 public key
        int tempoLimiteMs = 60000;   // the longest silence of the server during a download
    };

    // The running program's values and the settings.
    static Opcoes opcoesPadrao();
    explicit AtualizacaoPrograma(Opcoes opcoes);

    enum class Resultado { SemAtualizacao, Cancelada, Atualizada, Falhou };
    // The whole menu action: check, ask, download, verify, install, restart. Everything the user must know is
    // said through the dialogs service.
    Resultado executa();

    // What restarts and ends the program once it is updated; tests put their own. reinicia starts the executable
    // (full path) in the folder and answers whether it started; encerra ends this instance.
    static std::function<bool(const QString& executavel, const QString& pasta)>& reinicia();
    static std::function<void()>& encerra();
    // Tests only: called with the package's progress window (it has a "Cancelar" button) once it exists.
    static std::function<void(QProgressDialog&)>& progressoAberto();

    // Pieces, public for the tests.
    static std::optional<Descricao> leDescricao(const QByteArray& texto, QString* erro);
    static QByteArray textoAssinado(const Descricao& d);
    // <0, 0, >0 as a is older, the same, newer than b; nullopt when either is not a version.
    static std::optional<int> comparaVersoes(const QString& a, const QString& b);
    static QString versaoPrograma();
    static const char* const ChavePublicaPadrao;
    static constexpr qint64 TamanhoMaximoDescricao = 64 * 1024;
    static constexpr qint64 TamanhoMaximoPacote = 512LL * 1024 * 1024;

    // The update's journal in the program's folder. An update killed part way is put right at the next start:
    // finished when every new file was already written beside its target, undone otherwise. False when nothing
    // could be done; *aviso then says so, and otherwise what was done (empty when there was nothing to do).
    static constexpr const char* Diario = ".atualizacao-diario";
    // Held while an update is installed; every start removes what a killed update left (work folder with the
    // package, half-written journal) whenever no program holds it.
    static constexpr const char* Trava = ".atualizacao.lck";
    static bool recupera(const QString& pastaPrograma, QString* aviso);
    // Tests only: called before each step ("pacote", "extraido", "novo:<file>", "bak:<file>", "troca:<file>",
    // "conclui"); false stops
    // the update right there, as if the program had been killed.
    static std::function<bool(const QString& passo)>& pontoDeParada();

private:
    void registra(const QString& linha) const;
    bool falha(const QString& mensagem, const QString& registro = {}) const;
    bool confereAssinatura(const Descricao& d, QString* erro) const;
    bool instala(const QByteArray& pacote, const Descricao& d, QString* erro) const;

    Opcoes m_op;
};

// Puts the window in the main window's menu.
void registraAtualizacaoPrograma();

} // namespace quintara
