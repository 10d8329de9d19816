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

// Page LvoP и Adu: buttons, value controls, attribute lists (edit, owner), headings.
#define IDC_LVOP_EDIT_HEADING 284
#define IDC_LVOP_OWNER_HEADING 285
#define IDC_LVOP_PV1 1145
#define IDC_LVOP_PV1_FIELD 1146
#define IDC_LVOP_PV2 1147
#define IDC_LVOP_PV2_FIELD 1148
#define IDC_LVOP_LUPV1 1149
#define IDC_LVOP_LUPV1_FIELD 1150
#define IDC_LVOP_LUPV2 1151
#define IDC_LVOP_LUPV2_FIELD 1152
#define IDC_LVOP_SP1 1153
#define IDC_LVOP_SP1_FIELD 1154
#define IDC_LVOP_SP2 1155
#define IDC_LVOP_SP2_FIELD 1156
#define IDC_LVOP_DISP 1054
#define IDC_LVOP_DISP_LIST 1055
#define IDC_LVOP_REST 1056
#define IDC_LVOP_REST_FIELD 1057
#define IDC_LVOP_RL1 1329
#define IDC_LVOP_RL1_LIST 1330
#define IDC_LVOP_ROUT1 1333
#define IDC_LVOP_ROUT1_FIELD 1334
#define IDC_LVOP_RL2 1337
#define IDC_LVOP_RL2_LIST 1338
#define IDC_LVOP_ROUT2 1341
#define IDC_LVOP_ROUT2_FIELD 1342
#define IDC_LVOP_LUPV1_EDIT_ATTR 1190
#define IDC_LVOP_LUPV1_OWNER_ATTR 1191
#define IDC_LVOP_SP1_EDIT_ATTR 1194
#define IDC_LVOP_SP1_OWNER_ATTR 1195
#define IDC_LVOP_LUPV2_EDIT_ATTR 1196
#define IDC_LVOP_LUPV2_OWNER_ATTR 1197
#define IDC_LVOP_SP2_EDIT_ATTR 1198
#define IDC_LVOP_SP2_OWNER_ATTR 1199
#define IDC_LVOP_DISP_EDIT_ATTR 1200
#define IDC_LVOP_DISP_OWNER_ATTR 1201
#define IDC_LVOP_REST_EDIT_ATTR 1202
#define IDC_LVOP_REST_OWNER_ATTR 1203
// Tooltips of the r.oUt buttons by the channel's output kind.
#define IDS_ROUT_ANALOG_TIP 1345
#define IDS_ROUT_KEY_TIP 1346

// Calibration page.
#define IDC_CAL_ATTR_HEADING 291
#define IDC_CAL_WXC 1133
#define IDC_CAL_WXC_LIST 1134
#define IDC_CAL_I10 1135
#define IDC_CAL_I10_FIELD 1136
#define IDC_CAL_I11 1137
#define IDC_CAL_I11_FIELD 1138
#define IDC_CAL_I20 1139
#define IDC_CAL_I20_FIELD 1140
#define IDC_CAL_I21 1141
#define IDC_CAL_I21_FIELD 1142
#define IDC_CAL_WXC_EDIT_ATTR 1312
#define IDC_CAL_WXC_OWNER_ATTR 1313
#define IDC_CAL_I10_EDIT_ATTR 1314
#define IDC_CAL_I10_OWNER_ATTR 1315
#define IDC_CAL_I11_EDIT_ATTR 1316
#define IDC_CAL_I11_OWNER_ATTR 1317
#define IDC_CAL_I20_EDIT_ATTR 1318
#define IDC_CAL_I20_OWNER_ATTR 1319
#define IDC_CAL_I21_EDIT_ATTR 1320
#define IDC_CAL_I21_OWNER_ATTR 1321

// Comm and secrecy pages: the shell's shared pages.
#include "shell/comm_page_ids.h"
#include "shell/secr_page_ids.h"
