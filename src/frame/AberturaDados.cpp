/*
 * Opens the data folder at start-up in up to three attempts, each wrapped in a VerificacaoNaTela
 * so that a page-by-page check shows a window: a plain open, an open after taking over a foreign
 * lock the user agrees to remove, and an open after rebuilding a database the open refused as
 * damaged. A "Não" from the user returns false with no further message; every other failure ends
 * in an error message and false.
 */
#include "AberturaDados.h"

#include "db/Database.h"
#include "db/ReparoBanco.h"
#include "ui/Dialogs.h"

#include <memory>

namespace quintara {

namespace {
// While the data folder opens, a page-by-page check (after a program that did not end cleanly) is shown in a window
// that keeps painting: on a large folder it takes seconds, and a start with nothing on screen looks hung.
class VerificacaoNaTela {
public:
    VerificacaoNaTela()
    {
        // The callback captures this, so the object has to outlive every check it follows; the
        // database calls it with each phase.
        Database::defineAcompanhamentoVerificacao([this](Database::FaseVerificacao fase) {
            switch (fase) {
            case Database::FaseVerificacao::Inicio:
                m_janela = Dialogs::instance().andamento(
                    QStringLiteral("Verificando o banco de dados ...\n"
                                   "O Quintara não foi encerrado normalmente da última vez: os dados são conferidos "
                                   "antes de abrir. Aguarde."));
                break;
            case Database::FaseVerificacao::Andamento:
                // Progress that comes with no window open (no Inicio seen) is ignored rather than
                // dereferencing an empty pointer.
                if (m_janela)
                    m_janela->avanca();
                break;
            case Database::FaseVerificacao::Fim:
                m_janela.reset();
                break;
            }
        });
    }
    // Clearing the callback keeps the database from calling into this object after it is gone.
    ~VerificacaoNaTela() { Database::defineAcompanhamentoVerificacao({}); }
    // Copying is refused because the registered callback holds this object's address, and a copy's
    // destruction would clear it while the original still waits for phases.
    VerificacaoNaTela(const VerificacaoNaTela&) = delete;
    VerificacaoNaTela& operator=(const VerificacaoNaTela&) = delete;

private:
    std::unique_ptr<Dialogs::Andamento> m_janela;
};
} // namespace

QString PerguntaReconstrucao()
{
    return QStringLiteral("Deseja reconstruí-lo agora (\"Reparar Tabelas\")? Os registros que ainda podem ser lidos "
                          "serão copiados para um banco de dados novo, e o arquivo danificado ficará guardado na pasta "
                          "de dados.");
}

bool ReparaBancoDanificado()
{
    Dialogs& dlg = Dialogs::instance();
    ReparoBanco::Resultado r;
    {
        // The window lives only in this block, so it is closed before the result message appears.
        std::unique_ptr<Dialogs::Andamento> janela =
            dlg.andamento(QStringLiteral("Reconstruindo o banco de dados ...\nOs registros que ainda podem ser lidos "
                                         "são copiados para um banco de dados novo. Aguarde."));
        r = ReparoBanco::reconstroi([&janela] { janela->avanca(); });
    }
    if (!r.feito) {
        dlg.message(r.erro, MsgIcon::Error);
        return false;
    }
    // A rebuild that worked but still left remarks in erro shows the report followed by those
    // remarks under an error icon; with erro empty it is an information message.
    dlg.message(r.erro.isEmpty() ? r.relatorio() : r.relatorio() + QStringLiteral("\n\n") + r.erro,
                r.erro.isEmpty() ? MsgIcon::Information : MsgIcon::Error);
    return true;
}

void instalaAvisoDeDano()
{
    Database::defineAvisoDeDano([](const QString& texto) { Dialogs::instance().message(texto, MsgIcon::Warning); });
}

bool abrePastaDeDados()
{
    Dialogs& dlg = Dialogs::instance();
    QString erro;
    {
        // The check window exists only while this open runs and is gone before any question or
        // message below.
        const VerificacaoNaTela verificacao;
        if (Database::open(&erro))
            return true;
    }
    // A failed open may come from another program's lock; it is only taken over and the open
    // retried when the user answers yes.
    if (const std::optional<Database::TravaAlheia> trava = Database::travaAlheia()) {
        if (!dlg.confirm(trava->pergunta()))
            return false;
        const VerificacaoNaTela verificacao;
        if (Database::tomaTravaAlheia(&erro) && Database::open(&erro))
            return true;
    }
    // Reached after the first open or after the lock takeover; erro holds whichever failure came
    // last.
    if (Database::recusouDanificado()) {
        // The lock is still held: the folder is rebuilt under it and opened.
        if (!dlg.confirm(erro + QStringLiteral("\n\n") + PerguntaReconstrucao() +
                         QStringLiteral(" Respondendo Não, o Quintara será fechado sem alterar nada.")))
            return false;
        if (!ReparaBancoDanificado())
            return false;
        const VerificacaoNaTela verificacao;
        if (Database::open(&erro))
            return true;
    }
    // Any failure not handled above, including a failed open after a rebuild.
    dlg.message(erro, MsgIcon::Error);
    return false;
}

} // namespace quintara
