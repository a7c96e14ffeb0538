#include "ui/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quintara {

bool instalaTraducoesQt()
{
    static bool instalada = false;
    if (instalada)
        return true;
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase covers the widgets, dialogs and network messages; the print support texts come with it.
    auto* tradutor = new QTranslator(QCoreApplication::instance());
    if (!tradutor->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        pasta)) {
        delete tradutor;
        return false;
    }
    QCoreApplication::installTranslator(tradutor);
    instalada = true;
    return true;
}

} // namespace quintara
