// Resource identifiers of the chart library.
#pragma once

#define IDD_PLOTWIN_DIALOG 3000
#define IDC_CHART 3000
