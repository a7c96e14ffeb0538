#pragma once

namespace quintara {

// A window that may hold an edit not yet saved. Closing the program asks every such window first (the save
// question, with "Cancelar") and closes none of them when one is kept open, so a cancelled close leaves every
// window as it was.
class PendenciasAoFechar {
public:
    virtual ~PendenciasAoFechar() = default;
    // Settles the pending edits (saved, discarded or, on "Cancelar" or a failed save, kept): true when the window
    // may close now.
    virtual bool resolvePendencias() = 0;
};

} // namespace quintara
