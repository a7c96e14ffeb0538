#include "Manual.h"

#include "ui/Dialogs.h"

#include <QFileInfo>
#include <QUrl>

namespace quintara {

QString CaminhoManual(const QString& pastaPrograma) { return pastaPrograma + QStringLiteral("/manual/index.html"); }

void AbreManual(const QString& pastaPrograma)
{
    const QString caminho = CaminhoManual(pastaPrograma);
    if (!QFileInfo::exists(caminho)) {
        Dialogs::instance().message(QStringLiteral("Arquivo Não encontrado"), MsgIcon::Error, QStringLiteral("Anexos"));
        return;
    }
    if (!Dialogs::instance().openUrl(QUrl::fromLocalFile(caminho)))
        Dialogs::instance().message(
            QStringLiteral("Não existe Nenhum programa associado para abrir o arquivo, instale um navegador de internet."),
            MsgIcon::Error, QStringLiteral("Anexos"));
}

} // namespace quintara
