#pragma once

class QMdiSubWindow;
class QWidget;

namespace quintara {

// Sizes an MDI child's frame to its content within the room of the MDI area, now and whenever the content's layout
// changes. Content that does not fit in that room goes into a scroll area. fixo: the frame keeps exactly that size
// (a dialog frame); otherwise the user may resize it and it only grows when its content needs more room.
void ajustaAoConteudo(QMdiSubWindow* sub, QWidget* janela, bool fixo);

// A panel just shown inside a window whose content scrolls is brought into view once the window has made room.
void mostraNaRolagem(QWidget* painel);

} // namespace quintara
