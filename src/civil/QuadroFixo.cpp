#include "QuadroFixo.h"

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
        QTimer::singleShot(0, sub, [sub, quadro] {
            sub->setWindowFlags(quadro);
            sub->setFixedSize(sub->sizeHint());
            sub->show();
        });
}

} // namespace quintara
