#pragma once
#include <QList>
#include <QQueue>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QWidget;

namespace quintara {

enum class MsgIcon { None, Information, Warning, Error };

// Every message box, question, notice, file dialog and "open this file or address" goes through here.
// The program uses the widget implementation; tests install ScriptedDialogs so no modal dialog ever blocks.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    static Dialogs& instance();
    // Replaces the service (takes ownership). Passing nullptr restores the widget implementation.
    static void install(Dialogs* dialogs);

    // A plain message box.
    virtual void message(const QString& text, MsgIcon icon = MsgIcon::None, const QString& caption = {}) = 0;
    // Yes/No question; true on Yes.
    virtual bool confirm(const QString& text, const QString& caption = {}) = 0;
    // OK/Cancel question; true on OK.
    virtual bool confirmOkCancel(const QString& text, const QString& caption = {}) = 0;
    // Yes/No/Cancel question: true on Yes, false on No, nullopt on Cancel (the user goes back to what he was
    // doing).
    virtual std::optional<bool> confirmYesNoCancel(const QString& text, const QString& caption = {}) = 0;
    // The modal notice dialog titled "Importante !!" (MostraAviso).
    virtual void notice(const QString& text) = 0;
    // File dialogs: an empty result means the user cancelled. A save dialog asks before overwriting.
    virtual QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) = 0;
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString existingDirectory(const QString& caption, const QString& dir) = 0;
    // A line of text typed by the user (InputQuery); nullopt when cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& label, const QString& value) = 0;
    // A secret typed by the user, shown as dots while typed; nullopt when cancelled. By default it is asked as a
    // line of text (test doubles answer it from their input queue and record only the question).
    virtual std::optional<QString> inputPassword(const QString& caption, const QString& label)
    {
        return inputText(caption, label, QString());
    }
    // Opens a file or web address with the system's program; false when nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;

    // A window that says what a long piece of work is doing (`texto`, e.g. "Verificando o banco de dados ..."), with
    // a bar that moves while the work cannot say how far it is. It appears at once and stays until the returned
    // object goes; the work calls `avanca` now and then so that it keeps painting. No button: such work cannot be
    // stopped part way. Every service shows the real window (it never waits for the user).
    class Andamento {
    public:
        virtual ~Andamento() = default;
        virtual void avanca() = 0;
    };
    virtual std::unique_ptr<Andamento> andamento(const QString& texto);

    // The closing word of every export: where the file went, with its full path (the user did not necessarily
    // look at the folder the dialog opened in). `aviso` is the first line: exports with a success text users know
    // (e.g. "Parcelas exportadas com sucesso!!!") keep it, and the place follows on the next lines.
    static void avisaArquivoGravado(const QString& caminho, const QString& titulo = {},
                                    const QString& aviso = QStringLiteral("Sucesso!!"));

    // Where a file dialog starts: a name proposed without a folder of its own (or in the program's folder) is
    // placed in the folder the user last chose, or else in the documents folder.
    static QString pastaInicial(const QString& proposto);
    // Remembers the folder of a file (or the folder) the user chose in a file dialog.
    static void lembraPasta(const QString& escolhido);
    // Forgets that folder, as a program that has just started knows none (tests start each case so).
    static void esquecePasta();
};

// The real service, built on Qt's standard dialogs.
class WidgetDialogs : public Dialogs {
public:
    void message(const QString& text, MsgIcon icon, const QString& caption) override;
    bool confirm(const QString& text, const QString& caption) override;
    bool confirmOkCancel(const QString& text, const QString& caption) override;
    std::optional<bool> confirmYesNoCancel(const QString& text, const QString& caption) override;
    void notice(const QString& text) override;
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
    std::optional<QString> inputText(const QString& caption, const QString& label, const QString& value) override;
    std::optional<QString> inputPassword(const QString& caption, const QString& label) override;
    bool openUrl(const QUrl& url) override;
};

// Test double: records what the program said and answers from queues (Yes / OK when a queue is empty).
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, Confirm, ConfirmOkCancel, Notice, SaveFile, OpenFile, Directory, Input, OpenUrl, Andamento };
    struct Entry {
        Kind kind;
        QString text;
        QString caption;
        MsgIcon icon = MsgIcon::None;
        QString filter;   // the file dialogs' filter
    };

    QList<Entry> log;
    QQueue<bool> answers;       // for confirm and confirmOkCancel
    // For confirmYesNoCancel (logged as a Confirm): nullopt is Cancel; an empty queue takes `answers`.
    QQueue<std::optional<bool>> answersWithCancel;
    QQueue<QString> fileNames;  // for the file dialogs; empty queue = cancelled
    QQueue<std::optional<QString>> inputs;
    QList<QUrl> openedUrls;
    bool openUrlResult = true;

    void message(const QString& text, MsgIcon icon, const QString& caption) override;
    bool confirm(const QString& text, const QString& caption) override;
    bool confirmOkCancel(const QString& text, const QString& caption) override;
    std::optional<bool> confirmYesNoCancel(const QString& text, const QString& caption) override;
    void notice(const QString& text) override;
    QString saveFileName(const QString& caption, const QString& suggested, const QString& filter) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
    std::optional<QString> inputText(const QString& caption, const QString& label, const QString& value) override;
    bool openUrl(const QUrl& url) override;
    // Logged (Kind::Andamento, with the text), then the real window; `passosAndamento` counts its `avanca` calls.
    std::unique_ptr<Andamento> andamento(const QString& texto) override;
    int passosAndamento = 0;

    // Texts of the entries of one kind, in order.
    QStringList texts(Kind kind) const;
    QStringList messages() const { return texts(Kind::Message); }
    QString lastMessage() const;
    void clear();
};

// Installs a ScriptedDialogs for the lifetime of the guard (tests).
class ScriptedDialogsGuard {
public:
    ScriptedDialogsGuard();
    ~ScriptedDialogsGuard();
    ScriptedDialogs* operator->() { return m_d; }
    ScriptedDialogs& operator*() { return *m_d; }

private:
    ScriptedDialogs* m_d;
};

} // namespace quintara
