/*
 * Sets FONTCONFIG_FILE to the program's font configuration before the application starts.
 */
#include "ProgramFonts.h"

void useProgramFonts()
{
    qputenv("FONTCONFIG_FILE", QByteArrayLiteral(FIT_FONTS_CONF));
}
