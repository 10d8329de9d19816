// The Comm and secrecy pages are the VKD742's; their reads count the page by the VKD741's and
// VKD740's page types (the VKD740 shows both pages in the same places).
#include <windows.h>

#include "shell/pages/comm_page.h"
#include "shell/pages/secr_page.h"
#include "vkd741_pages.h"

namespace vkd741 {

DWORD WINAPI CommPageReadThread(LPVOID workerOperation) { return RunCommPageRead(kCommPageType, workerOperation); }

DWORD WINAPI SecrPageReadThread(LPVOID workerOperation) { return RunSecrPageRead(kSecrecyPageType, workerOperation); }

}  // namespace vkd741
