/*
 * Catches any exception thrown while Qt delivers an event, shows its message in an error box and
 * lets the program go on.
 */
#include "AplicacaoProtegida.h"

#include "Dialogs.h"

#include <exception>

namespace quintara {

AplicacaoProtegida::AplicacaoProtegida(int& argc, char** argv) : QApplication(argc, argv) {}

QString AplicacaoProtegida::mensagemDeErro(const QString& detalhe)
{
    return QStringLiteral("A operação foi interrompida por um erro e nada dela foi gravado: %1 !!").arg(detalhe);
}

bool AplicacaoProtegida::notify(QObject* receptor, QEvent* evento)
{
    // Declared outside the try block so the text outlives the catch handlers.
    QString detalhe;
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        detalhe = QString::fromUtf8(e.what());
    } catch (...) {
        detalhe = QStringLiteral("erro desconhecido");
    }
    // Outside the catch block: the error box runs its own event loop.
    QApplication::restoreOverrideCursor();
    Dialogs::instance().message(mensagemDeErro(detalhe), MsgIcon::Error);
    // The event that threw is reported to Qt as not handled.
    return false;
}

} // namespace quintara
