/*
 * Holds the one program-wide CjfState, built on the first call.
 */
#include "CjfState.h"

namespace quintara {

CjfState& CjfState::instance()
{
    static CjfState s;
    return s;
}

} // namespace quintara
