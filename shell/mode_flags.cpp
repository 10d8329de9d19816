/*
 * Starts AutoReadMode and HintsEnabled at 1 and AutoWriteMode at 0.
 */
#include "mode_flags.h"

uint8_t AutoReadMode = 1;
uint8_t AutoWriteMode = 0;
int HintsEnabled = 1;
