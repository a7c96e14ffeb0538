/*
 * Keeps one process-wide Dialogs object through which the program shows messages, asks questions
 * and picks files. By default it is a WidgetDialogs, built on first use, that opens Qt boxes over
 * the active window. A ScriptedDialogs can be installed in its place: it records each call in a
 * log and answers from queues filled beforehand. The file pickers share a remembered folder. Each
 * pick starts from a folder chosen by pastaInicial, and lembraPasta stores the folder of each
 * accepted choice.
 */
#include "Dialogs.h"

#include "TOKRightDlg.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>

namespace quintara {

namespace {
// Owns the current instance; resetting it deletes the previous one.
std::unique_ptr<Dialogs>& slot()
{
    static std::unique_ptr<Dialogs> s;
    return s;
}
// With no active window this is null, and the boxes open as top-level windows.
QWidget* parentWidget() { return QApplication::activeWindow(); }

// Folder of the last accepted file or folder choice, shared by all pickers; empty until one is
// made or after esquecePasta.
QString& ultimaPasta()
{
    static QString p;
    return p;
}

// Compared after cleanPath, so "C:/app/" and "C:/app" count as the same folder.
bool pastaDoPrograma(const QString& pasta)
{
    const QString limpa = QDir::cleanPath(pasta);
    return limpa == QDir::cleanPath(QCoreApplication::applicationDirPath()) || limpa == QDir::cleanPath(QDir::currentPath());
}
} // namespace

// The proposal is kept as is only when it is absolute, its folder exists, and that folder is
// neither the program's folder nor the working folder. Otherwise the start is the remembered
// folder, then Documents, then home, keeping the file name. Example: a relative "relatorio.csv"
// with nothing remembered gives "<Documents>/relatorio.csv".
QString Dialogs::pastaInicial(const QString& proposto)
{
    const QFileInfo info(proposto);
    const bool ehPasta = !proposto.isEmpty() && info.isDir();
    const QString pasta = ehPasta ? info.absoluteFilePath() : info.absolutePath();
    const QString nome = ehPasta ? QString() : info.fileName();
    if (!proposto.isEmpty() && info.isAbsolute() && QFileInfo(pasta).isDir() && !pastaDoPrograma(pasta))
        return proposto;
    QString base = ultimaPasta();
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::homePath();
    return nome.isEmpty() ? base : QDir(base).filePath(nome);
}

// An empty choice means the picker was cancelled, and the remembered folder stays. A chosen folder
// is stored itself; a chosen file is stored as its folder.
void Dialogs::lembraPasta(const QString& escolhido)
{
    if (escolhido.isEmpty())
        return;
    const QFileInfo info(escolhido);
    ultimaPasta() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void Dialogs::esquecePasta() { ultimaPasta().clear(); }

namespace {
// Application-modal busy window (range 0..0, no cancel button), shown at once and closed when the
// object is destroyed. The caller keeps the object while the work runs.
class AndamentoEmJanela : public Dialogs::Andamento {
public:
    explicit AndamentoEmJanela(const QString& texto) : m_janela(texto, QString(), 0, 0, parentWidget())
    {
        m_janela.setObjectName(QStringLiteral("JanelaAndamento"));
        m_janela.setCancelButton(nullptr);
        m_janela.setWindowModality(Qt::ApplicationModal);
        m_janela.setMinimumDuration(0);
        m_janela.setMinimumWidth(420);
        m_janela.show();
        // Painted before the work begins.
        QCoreApplication::processEvents();
    }
    // Each step only pumps events, so the window keeps repainting during the work.
    void avanca() override { QCoreApplication::processEvents(); }

private:
    QProgressDialog m_janela;
};
} // namespace

std::unique_ptr<Dialogs::Andamento> Dialogs::andamento(const QString& texto)
{
    return std::make_unique<AndamentoEmJanela>(texto);
}

// Builds the widget implementation only if nothing was installed before the first call.
Dialogs& Dialogs::instance()
{
    if (!slot())
        slot() = std::make_unique<WidgetDialogs>();
    return *slot();
}

// Takes ownership of the pointer. Passing nullptr drops the current one, so the next instance()
// builds a new WidgetDialogs.
void Dialogs::install(Dialogs* dialogs) { slot().reset(dialogs); }

void WidgetDialogs::message(const QString& text, MsgIcon icon, const QString& caption)
{
    QMessageBox::Icon i = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::Information: i = QMessageBox::Information; break;
    case MsgIcon::Warning: i = QMessageBox::Warning; break;
    case MsgIcon::Error: i = QMessageBox::Critical; break;
    case MsgIcon::None: break;
    }
    // An empty caption shows the application name.
    const QString titulo = caption.isEmpty() ? QApplication::applicationName() : caption;
    QMessageBox box(i, titulo, text, QMessageBox::Ok, parentWidget());
    // A short text makes a narrow box whose title the window manager cuts to "C...": room for the whole title.
    if (auto* grade = qobject_cast<QGridLayout*>(box.layout()))
        grade->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(titulo) + 160, 0, QSizePolicy::Minimum,
                                       QSizePolicy::Fixed),
                       grade->rowCount(), 0, 1, grade->columnCount());
    box.exec();
}

bool WidgetDialogs::confirm(const QString& text, const QString& caption)
{
    // Returns true only for "Sim"; closing the box counts as no.
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("Confirmação") : caption, text,
                    QMessageBox::Yes | QMessageBox::No, parentWidget());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    return box.exec() == QMessageBox::Yes;
}

bool WidgetDialogs::confirmOkCancel(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("Confirmação") : caption, text,
                    QMessageBox::Ok | QMessageBox::Cancel, parentWidget());
    // Only OK returns true.
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    return box.exec() == QMessageBox::Ok;
}

std::optional<bool> WidgetDialogs::confirmYesNoCancel(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("Confirmação") : caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentWidget());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    // Esc and closing the window count as Cancel, which returns nullopt.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return true;
    case QMessageBox::No: return false;
    default: return std::nullopt;
    }
}

void WidgetDialogs::notice(const QString& text)
{
    // Shows the text in the dialog's Memo1 and waits until the dialog is closed.
    TOKRightDlg dlg(parentWidget());
    dlg.Memo1->setPlainText(text);
    dlg.changeimage(true);
    dlg.exec();
}

QString WidgetDialogs::saveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
    // A cancelled picker returns an empty string, and lembraPasta leaves the remembered folder
    // alone.
    const QString escolhido = QFileDialog::getSaveFileName(parentWidget(), caption, pastaInicial(suggested), filter);
    lembraPasta(escolhido);
    return escolhido;
}

QString WidgetDialogs::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    const QString escolhido = QFileDialog::getOpenFileName(parentWidget(), caption, pastaInicial(dir), filter);
    lembraPasta(escolhido);
    return escolhido;
}

QString WidgetDialogs::existingDirectory(const QString& caption, const QString& dir)
{
    const QString escolhido = QFileDialog::getExistingDirectory(parentWidget(), caption, pastaInicial(dir));
    lembraPasta(escolhido);
    return escolhido;
}

std::optional<QString> WidgetDialogs::inputText(const QString& caption, const QString& label, const QString& value)
{
    bool ok = false;
    QString text = QInputDialog::getText(parentWidget(), caption, label, QLineEdit::Normal, value, &ok);
    // Cancel gives nullopt, so an accepted empty text is still told apart from a cancel.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> WidgetDialogs::inputPassword(const QString& caption, const QString& label)
{
    bool ok = false;
    QString text = QInputDialog::getText(parentWidget(), caption, label, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

bool WidgetDialogs::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

// ---- ScriptedDialogs ----

void ScriptedDialogs::message(const QString& text, MsgIcon icon, const QString& caption)
{
    // Only logged; there is nothing to answer.
    log.append({Kind::Message, text, caption, icon});
}

bool ScriptedDialogs::confirm(const QString& text, const QString& caption)
{
    log.append({Kind::Confirm, text, caption});
    // Answers are used in the order they were queued; an empty queue answers yes.
    return answers.isEmpty() ? true : answers.dequeue();
}

std::optional<bool> ScriptedDialogs::confirmYesNoCancel(const QString& text, const QString& caption)
{
    log.append({Kind::Confirm, text, caption});
    // The three-way queue is used first, then the yes/no queue, then yes. It logs as
    // Kind::Confirm, so texts(Kind::Confirm) also holds these questions.
    if (!answersWithCancel.isEmpty())
        return answersWithCancel.dequeue();
    return answers.isEmpty() ? true : answers.dequeue();
}

bool ScriptedDialogs::confirmOkCancel(const QString& text, const QString& caption)
{
    log.append({Kind::ConfirmOkCancel, text, caption});
    return answers.isEmpty() ? true : answers.dequeue();
}

// Logged with a fixed caption, as the widget dialog's title would read.
void ScriptedDialogs::notice(const QString& text) { log.append({Kind::Notice, text, QStringLiteral("Importante !!")}); }

QString ScriptedDialogs::saveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
    // The log keeps the suggested name in text and the filter. Save, open and directory pickers
    // dequeue from the same fileNames queue; when it is empty the result is "", as for a cancel.
    log.append({Kind::SaveFile, suggested, caption, MsgIcon::None, filter});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    log.append({Kind::OpenFile, dir, caption, MsgIcon::None, filter});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedDialogs::existingDirectory(const QString& caption, const QString& dir)
{
    log.append({Kind::Directory, dir, caption});
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

std::optional<QString> ScriptedDialogs::inputText(const QString& caption, const QString& label, const QString& value)
{
    log.append({Kind::Input, label, caption});
    // With no queued input, the initial value comes back, as if it had been accepted unchanged.
    if (inputs.isEmpty())
        return value;
    return inputs.dequeue();
}

// Nothing is opened: the URL is recorded and the preset result is returned.
bool ScriptedDialogs::openUrl(const QUrl& url)
{
    log.append({Kind::OpenUrl, url.toString(), QString()});
    openedUrls.append(url);
    return openUrlResult;
}

// Still opens the real progress window through Dialogs::andamento, wrapped so that each avanca
// also adds one to passosAndamento.
std::unique_ptr<Dialogs::Andamento> ScriptedDialogs::andamento(const QString& texto)
{
    log.append({Kind::Andamento, texto, QString()});
    class Contado : public Andamento {
    public:
        Contado(std::unique_ptr<Andamento> janela, int& passos) : m_janela(std::move(janela)), m_passos(passos) {}
        void avanca() override
        {
            ++m_passos;
            m_janela->avanca();
        }

    private:
        std::unique_ptr<Andamento> m_janela;
        // Refers to this object's counter, so the returned object must not outlive the
        // ScriptedDialogs.
        int& m_passos;
    };
    return std::make_unique<Contado>(Dialogs::andamento(texto), passosAndamento);
}

// Texts of the logged entries of one kind, in call order.
QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList out;
    for (const Entry& e : log)
        if (e.kind == kind)
            out << e.text;
    return out;
}

// Empty when no message was logged.
QString ScriptedDialogs::lastMessage() const
{
    const QStringList m = messages();
    return m.isEmpty() ? QString() : m.last();
}

// Lets one test reuse the instance: the log, the queues it lists, the URL list and the step count
// start over.
void ScriptedDialogs::clear()
{
    log.clear();
    answers.clear();
    fileNames.clear();
    inputs.clear();
    openedUrls.clear();
    passosAndamento = 0;
}

// Installing hands ownership to the slot. m_d stays valid only until the guard's destructor
// uninstalls, and so deletes, it.
ScriptedDialogsGuard::ScriptedDialogsGuard() : m_d(new ScriptedDialogs)
{
    Dialogs::install(m_d);
}

ScriptedDialogsGuard::~ScriptedDialogsGuard() { Dialogs::install(nullptr); }

// The path is made absolute and shown with the platform's separators. Example: "saida/x.txt"
// becomes the full path under the working folder, with backslashes on Windows.
void Dialogs::avisaArquivoGravado(const QString& caminho, const QString& titulo, const QString& aviso)
{
    instance().message(aviso + QStringLiteral("\nArquivo gravado em:\n") +
                           QDir::toNativeSeparators(QFileInfo(caminho).absoluteFilePath()),
                       MsgIcon::Information, titulo);
}

} // namespace quintara
