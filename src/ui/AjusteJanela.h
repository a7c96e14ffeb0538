#pragma once

class QMdiSubWindow;
class QSize;
class QWidget;

namespace quintara {

// Sizes an MDI child's frame to its content within the room of the MDI area, now and whenever the content's layout
// changes. Content that does not fit in that room goes into a scroll area. fixo: the frame keeps exactly that size
// (a dialog frame); otherwise the user may resize it and it only grows when its content needs more room.
void ajustaAoConteudo(QMdiSubWindow* sub, QWidget* janela, bool fixo);

// The window's designed client size: its frame opens at that size or smaller (smaller when its content needs less
// or the MDI area has less room), and content that needs more room scrolls inside it. Set before the window is
// shown.
void defineTamanhoProjetado(QWidget* janela, const QSize& tamanho);

// A panel just shown inside a window whose content scrolls is brought into view once the window has made room.
void mostraNaRolagem(QWidget* painel);

} // namespace quintara
