#pragma once

class QWidget;

namespace quintara {

// Called from a window's showEvent: when it is an MDI child, its frame becomes a fixed dialog frame without border
// icons (the calculation and register windows are not resized).
void fixaQuadroDialogo(QWidget* janela);

} // namespace quintara
