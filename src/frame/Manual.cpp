#include "Manual.h"

#include "ui/Dialogs.h"

#include <QDir>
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
        // Where the manual is, so that it can be opened by hand or copied to a machine that has a browser.
        Dialogs::instance().message(
            QStringLiteral("Não existe Nenhum programa associado para abrir o arquivo, instale um navegador de internet.\n"
                           "O manual está em: %1")
                .arg(QDir::toNativeSeparators(QFileInfo(caminho).absoluteFilePath())),
            MsgIcon::Error, QStringLiteral("Anexos"));
}

} // namespace quintara
