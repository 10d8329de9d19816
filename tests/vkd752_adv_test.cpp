#include "vkd752_page_fixture.h"
