#include "QuadroFixo.h"
#include "ui/AjusteJanela.h"

#include <QMdiSubWindow>
#include <QTimer>

namespace quintara {

void fixaQuadroDialogo(QWidget* janela)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget());
    if (!sub)
        return;
    // Changing a shown frame's flags hides it: done after the showing, and shown again.
    const Qt::WindowFlags quadro = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (sub->windowFlags() != quadro)
        QTimer::singleShot(0, sub, [janela, sub, quadro] {
            sub->setWindowFlags(quadro);
            ajustaAoConteudo(sub, janela, true);
            sub->show();
        });
}

} // namespace quintara
