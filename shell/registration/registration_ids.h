// Identifiers of the registration dialogs and of the empty registration workbook.
#pragma once

#define IDD_REGISTRATION 260
#define IDR_REGISTRATION_WORKBOOK 262  // RCDATA: the empty workbook of the model's table
#define IDD_REGISTRATION_HISTORY 263

#define IDC_REG_COUNT 1160
#define IDC_REG_COUNT_SPIN 1161
#define IDC_REG_INTERVAL 1162
#define IDC_REG_INTERVAL_SPIN 1163
#define IDC_REG_OPEN_FILE 1164
#define IDC_REG_CHOOSE_FILE 1165
#define IDC_REG_CHANNEL_FIRST 1166  // the four channel boxes 1166..1169
#define IDC_REG_VALUE_FIRST 1170    // their value fields 1170..1173
#define IDC_REG_SHOW_HISTORY 1174
#define IDC_REG_HISTORY_LIST 1175
#define IDC_REG_ADD_HISTORY_ROW 1176
#define IDC_REG_KEEP_HISTORY 1177
#define IDC_REG_PROGRESS 1159
#define IDC_REG_GROUP 1180
