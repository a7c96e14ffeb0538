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
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    Dialogs::instance().message(QStringLiteral("Não Foi Possível abrir a tabela \"%1\"").arg(table.tableName()),
                                MsgIcon::Error);
    if (busy)
        QApplication::restoreOverrideCursor();
    return false;
}

bool ConfirmaGravacao(Dataset& table)
{
    if (table.state() == Dataset::Edit) {
        if (Dialogs::instance().confirm(QStringLiteral("Deseja Alterar Registro ?")))
            return table.post();
        table.cancel();
    } else if (table.state() == Dataset::Insert) {
        if (Dialogs::instance().confirm(QStringLiteral("Deseja Gravar Novo Registro ?")))
            return table.post();
        table.cancel();
    }
    return true;
}

void installDatasetErrorReporter()
{
    Dataset::setErrorReporter([](const QString& m) { Dialogs::instance().message(m, MsgIcon::Error); });
    Settings::setErrorReporter([](const QString& m) { Dialogs::instance().message(m, MsgIcon::Warning); });
}

} // namespace quintara
