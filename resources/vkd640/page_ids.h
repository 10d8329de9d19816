// Identifiers of the VKD640 page dialogs (the VKD750 shares them). Read by the resource compiler
// and by the pages' C++ code, so only #define lines here; each page adds its controls' ids in a
// block of its own.
#pragma once

// Page dialog templates, in page order.
#define IDD_LVOP_PAGE 134
#define IDD_INIT1_PAGE 135
#define IDD_INIT2_PAGE 136
#define IDD_ADV1_PAGE 137
#define IDD_ADV2_PAGE 138
#define IDD_COMM_PAGE 139
#define IDD_CALIBRATION_PAGE 140
#define IDD_SECR_PAGE 283
#define IDD_SELF_PAGE 295

// LvoP, Init I, Init II
#include "page_ids_lvop_init.h"
// The settings pages: Adv I, Adv II, Comm, calibration, secrecy, SELF.
#include "settings_page_ids.h"
