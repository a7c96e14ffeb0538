#pragma once

namespace quintara {

// Loads Qt's own Brazilian Portuguese texts (file dialogs, print preview, input boxes, network errors), so the
// standard dialogs speak the language of the rest of the program. Returns false when the translation files
// are missing; the program then goes on with Qt's English texts.
bool instalaTraducoesQt();

} // namespace quintara
