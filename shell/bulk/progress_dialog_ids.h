// Identifiers of the progress dialog of the bulk transfers (code and resources).
#pragma once

#define IDD_PROGRESS 159
#define IDC_PROGRESS_BAR 1157
#define IDC_PROGRESS_LOG 1158
