// Control identifiers of the secrecy page, alike in every configurator. Read by the resource
// compiler and by C++ code, so only #define lines here.
#pragma once

// Параметры секретности: heading, rows, the note and the two hidden rows.
#define IDC_SECR_ATTR_HEADING 292
#define IDC_SECR_NOTE 274
#define IDC_SECR_EDPT 1102
#define IDC_SECR_EDPT_LIST 1104
#define IDC_SECR_EDPT_EDIT_ATTR 1322
#define IDC_SECR_EDPT_OWNER_ATTR 1323
#define IDC_SECR_OAPT 1106
#define IDC_SECR_OAPT_FIELD 1108
#define IDC_SECR_OAPT_EDIT_ATTR 1324
#define IDC_SECR_OAPT_OWNER_ATTR 1325
#define IDC_SECR_WTPT 1110
#define IDC_SECR_WTPT_FIELD 1112
#define IDC_SECR_WTPT_EDIT_ATTR 1326
#define IDC_SECR_WTPT_OWNER_ATTR 1327
#define IDC_SECR_MSTR 1186
#define IDC_SECR_MSTR_FIELD 1187
#define IDC_SECR_ATTR 1188
#define IDC_SECR_ATTR_FIELD 1189
