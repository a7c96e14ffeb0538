/*
 * Gives the single process-wide AppState, built on first use.
 */
#include "AppState.h"

namespace quintara {

AppState& AppState::instance()
{
    static AppState s;
    return s;
}

// A fresh default object replaces every field with its initial value.
void AppState::reset() { *this = AppState(); }

} // namespace quintara
