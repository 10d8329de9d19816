// Identifiers of the VKD742 page dialogs. Read by the resource compiler and by the pages' C++
// code, so only #define lines here.
#pragma once

// Page dialog templates, in page order.
#define IDD_LVOP_PAGE 134
#define IDD_LVIN1_PAGE 135
#define IDD_LVIN2_PAGE 136
#define IDD_LVOU1_PAGE 137
#define IDD_LVOU2_PAGE 138
#define IDD_COMM_PAGE 139
#define IDD_CALIBRATION_PAGE 140
#define IDD_SECR_PAGE 283
