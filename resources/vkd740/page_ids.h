// Identifiers of the VKD740 page dialogs. The VKD740 shows the VKD742's input, Comm and secrecy
// pages with their control ids, and numbers the controls of its own pages alike. Read by the
// resource compiler and by the pages' C++ code, so only #define lines here.
#pragma once

#include "resources/vkd742/page_ids.h"
