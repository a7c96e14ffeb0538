#pragma once

class QWidget;

namespace quintara {

// Called from a window's showEvent: when it is an MDI child, its frame becomes a fixed dialog frame without border
// icons (the calculation and register windows are not resized by the user). The frame follows its content (a panel
// opening inside grows it) within the room of the MDI area; content that does not fit there scrolls.
void fixaQuadroDialogo(QWidget* janela);

} // namespace quintara
