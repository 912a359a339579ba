/*
 * Returns the one process-wide login state, created on first use.
 */
#include "core/LoginState.h"

LoginState &Login()
{
    static LoginState state;
    return state;
}
