#include "Dialogs.h"

#include "TOKRightDlg.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quintara {

namespace {
std::unique_ptr<Dialogs>& slot()
{
    static std::unique_ptr<Dialogs> s;
    return s;
}
QWidget* parentWidget() { return QApplication::activeWindow(); }
} // namespace

Dialogs& Dialogs::instance()
{
    if (!slot())
        slot() = std::make_unique<WidgetDialogs>();
    return *slot();
}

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
    QMessageBox box(i, caption.isEmpty() ? QApplication::applicationName() : caption, text, QMessageBox::Ok,
                    parentWidget());
    box.exec();
}

bool WidgetDialogs::confirm(const QString& text, const QString& caption)
{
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
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancelar"));
    return box.exec() == QMessageBox::Ok;
}

void WidgetDialogs::notice(const QString& text)
{
    TOKRightDlg dlg(parentWidget());
    dlg.Memo1->setPlainText(text);
    dlg.changeimage(true);
    dlg.exec();
}

QString WidgetDialogs::saveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWidget(), caption, suggested, filter);
}

QString WidgetDialogs::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWidget(), caption, dir, filter);
}

QString WidgetDialogs::existingDirectory(const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(parentWidget(), caption, dir);
}

std::optional<QString> WidgetDialogs::inputText(const QString& caption, const QString& label, const QString& value)
{
    bool ok = false;
    QString text = QInputDialog::getText(parentWidget(), caption, label, QLineEdit::Normal, value, &ok);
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
    log.append({Kind::Message, text, caption, icon});
}

bool ScriptedDialogs::confirm(const QString& text, const QString& caption)
{
    log.append({Kind::Confirm, text, caption});
    return answers.isEmpty() ? true : answers.dequeue();
}

bool ScriptedDialogs::confirmOkCancel(const QString& text, const QString& caption)
{
    log.append({Kind::ConfirmOkCancel, text, caption});
    return answers.isEmpty() ? true : answers.dequeue();
}

void ScriptedDialogs::notice(const QString& text) { log.append({Kind::Notice, text, QStringLiteral("Importante !!")}); }

QString ScriptedDialogs::saveFileName(const QString& caption, const QString& suggested, const QString& filter)
{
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
    if (inputs.isEmpty())
        return value;
    return inputs.dequeue();
}

bool ScriptedDialogs::openUrl(const QUrl& url)
{
    log.append({Kind::OpenUrl, url.toString(), QString()});
    openedUrls.append(url);
    return openUrlResult;
}

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList out;
    for (const Entry& e : log)
        if (e.kind == kind)
            out << e.text;
    return out;
}

QString ScriptedDialogs::lastMessage() const
{
    const QStringList m = messages();
    return m.isEmpty() ? QString() : m.last();
}

void ScriptedDialogs::clear()
{
    log.clear();
    answers.clear();
    fileNames.clear();
    inputs.clear();
    openedUrls.clear();
}

ScriptedDialogsGuard::ScriptedDialogsGuard() : m_d(new ScriptedDialogs)
{
    Dialogs::install(m_d);
}

ScriptedDialogsGuard::~ScriptedDialogsGuard() { Dialogs::install(nullptr); }

} // namespace quintara
