/*
 * Keeps one process-wide CivilState; reset() restores it by assigning a fresh object.
 */
#include "CivilState.h"

namespace quintara {

CivilState& CivilState::instance()
{
    static CivilState s;
    return s;
}

void CivilState::reset() { *this = CivilState(); }

} // namespace quintara
