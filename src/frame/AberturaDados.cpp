#include "AberturaDados.h"

#include "db/Database.h"
#include "ui/Dialogs.h"

namespace quintara {

bool abrePastaDeDados()
{
    Dialogs& dlg = Dialogs::instance();
    QString erro;
    if (Database::open(&erro))
        return true;
    if (const std::optional<Database::TravaAlheia> trava = Database::travaAlheia()) {
        if (!dlg.confirm(trava->pergunta()))
            return false;
        if (Database::tomaTravaAlheia(&erro) && Database::open(&erro))
            return true;
    }
    dlg.message(erro, MsgIcon::Error);
    return false;
}

} // namespace quintara
