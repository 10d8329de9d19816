// Control identifiers of the Comm page, alike in every configurator. Read by the resource
// compiler and by C++ code, so only #define lines here.
#pragma once

// Comm: heading, then per row button, value control, edit- and owner-attribute lists.
#define IDC_COMM_ATTR_HEADING 290
#define IDC_COMM_ADDR 1088
#define IDC_COMM_ADDR_FIELD 1090
#define IDC_COMM_ADDR_SPIN 1092
#define IDC_COMM_ADDR_EDIT_ATTR 1304
#define IDC_COMM_ADDR_OWNER_ATTR 1305
#define IDC_COMM_ALEN 1094
#define IDC_COMM_ALEN_LIST 1096
#define IDC_COMM_ALEN_EDIT_ATTR 1306
#define IDC_COMM_ALEN_OWNER_ATTR 1307
#define IDC_COMM_BPS 1098
#define IDC_COMM_BPS_LIST 1100
#define IDC_COMM_BPS_EDIT_ATTR 1308
#define IDC_COMM_BPS_OWNER_ATTR 1309
#define IDC_COMM_RSDL 1184
#define IDC_COMM_RSDL_FIELD 1185
#define IDC_COMM_RSDL_EDIT_ATTR 1310
#define IDC_COMM_RSDL_OWNER_ATTR 1311
