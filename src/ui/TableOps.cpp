/*
 * Opens datasets with a message on failure, settles a record still being edited before the user
 * leaves it, and installs the error reporters. Every message and question goes through
 * Dialogs::instance().
 */
#include "TableOps.h"
#include "Dialogs.h"
#include "db/Dataset.h"
#include "db/Settings.h"

#include <QApplication>
#include <QCursor>

namespace quintara {

bool AbreTabela(Dataset& table)
{
    if (table.open())
        return true;
    // Only when the caller has set an override cursor is an arrow pushed for the message and
    // popped afterwards, leaving the caller's cursor in place.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    Dialogs::instance().message(QStringLiteral("Não Foi Possível abrir a tabela \"%1\"").arg(table.tableName()),
                                MsgIcon::Error);
    if (busy)
        QApplication::restoreOverrideCursor();
    return false;
}

bool ConfirmaGravacao(Dataset& table, bool podeCancelar)
{
    if (!table.isEditing())
        return true;
    // Any editing state other than Edit is asked about as a new record.
    const QString pergunta = table.state() == Dataset::Edit ? QStringLiteral("Deseja Alterar Registro ?")
                                                            : QStringLiteral("Deseja Gravar Novo Registro ?");
    std::optional<bool> grava;
    if (podeCancelar)
        grava = Dialogs::instance().confirmYesNoCancel(pergunta);
    else
        grava = Dialogs::instance().confirm(pergunta);
    // An empty answer only comes from Cancel in the three-button question.
    if (!grava)
        return false;   // back to the record, still being edited
    if (*grava)
        return table.post();
    table.cancel();
    return true;
}

void installDatasetErrorReporter()
{
    // Dataset errors are shown as errors, settings failures as warnings.
    Dataset::setErrorReporter([](const QString& m) { Dialogs::instance().message(m, MsgIcon::Error); });
    Settings::setErrorReporter([](const QString& m) { Dialogs::instance().message(m, MsgIcon::Warning); });
}

} // namespace quintara
