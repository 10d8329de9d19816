// Identifiers of the VKD752 page dialogs and of the LvoP page's controls. Read by the resource
// compiler and by the pages' C++ code, so only #define lines here.
#pragma once

// Page dialog templates, in page order.
#define IDD_LVOP_PAGE 134
#define IDD_INIT1_PAGE 135
#define IDD_INIT2_PAGE 136
#define IDD_ADV1_PAGE 137
#define IDD_ADV2_PAGE 138
#define IDD_VALV_PAGE 297
#define IDD_GRAF_PAGE 299
#define IDD_COMM_PAGE 139
#define IDD_SECR_PAGE 283
#define IDD_SELF_PAGE 295

// LvoP: the heading over the edit-attribute column.
#define IDC_LVOP_ATTR_HEADING 284

// LvoP: parameter buttons (their WM_COMMAND reads or writes the parameter) ...
#define IDC_LVOP_PV1 1145
#define IDC_LVOP_PV2 1147
#define IDC_LVOP_LUPV 1149
#define IDC_LVOP_SETP 1587
#define IDC_LVOP_O 1359
#define IDC_LVOP_SP 1153
#define IDC_LVOP_RS 1353
#define IDC_LVOP_AT 1356
#define IDC_LVOP_RL 1329
#define IDC_LVOP_ROUT 1333

// ... their value controls ...
#define IDC_LVOP_PV1_FIELD 1146
#define IDC_LVOP_PV2_FIELD 1148
#define IDC_LVOP_LUPV_FIELD 1150
#define IDC_LVOP_SETP_FIELD 1588
#define IDC_LVOP_O_FIELD 1360
#define IDC_LVOP_SP_FIELD 1154
#define IDC_LVOP_RS_LIST 1354
#define IDC_LVOP_AT_LIST 1357
#define IDC_LVOP_RL_LIST 1330
#define IDC_LVOP_ROUT_FIELD 1334

// ... and their edit-attribute lists.
#define IDC_LVOP_SP_EDIT_ATTR 1194
#define IDC_LVOP_RS_EDIT_ATTR 1355
#define IDC_LVOP_AT_EDIT_ATTR 1358
#define IDC_LVOP_RL_EDIT_ATTR 1331
#define IDC_LVOP_ROUT_EDIT_ATTR 1335

// Tooltips of the r.oUt button by output kind: key outputs, analog output 1.
#define IDS_ROUT_KEY_OUTPUTS 1345
#define IDS_ROUT_ANALOG_OUTPUT 1346
