/*
 * One LoginState for the run, created on the first call to Login().
 */
#include "base/LoginState.h"

LoginState &Login()
{
    static LoginState state;
    return state;
}
