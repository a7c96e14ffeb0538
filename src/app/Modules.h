#pragma once

namespace quintara {
// Wires every module's windows to the main menu.
void registerModules();
} // namespace quintara
