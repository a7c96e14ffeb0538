#pragma once
#include <QApplication>

namespace quintara {

// The program's application object. No exception crosses a user action: whatever a click, a key or a timer
// throws is caught where Qt hands the event over, shown in an error box through the dialogs service, and the
// program goes on. The window the action ran in is enabled again by its BusyGuard, and a write that was under
// way is rolled back by its transaction.
class AplicacaoProtegida : public QApplication {
    Q_OBJECT
public:
    AplicacaoProtegida(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;

    // The text of the error box for an exception's message.
    static QString mensagemDeErro(const QString& detalhe);
};

} // namespace quintara
