// Controls of the autotuning dialog.
#pragma once

#define IDD_AUTOTUNE 294
// The settings' rows: before at first + 2 * row, after one higher; rows past the fourth follow
// from IDC_AT_SWITCH_BEFORE.
#define IDC_AT_BEFORE_FIRST 1440
#define IDC_AT_SWITCH_BEFORE 1592
// The fifth row is CP (a value) or ramP (a switch) at the same place; the one the model has
// no setting for is hidden.
#define IDC_AT_CP_BEFORE 1448
#define IDC_AT_CP_LABEL 1450
#define IDC_AT_SWITCH_LABEL 1596
#define IDC_AT_RESTORE 1452
#define IDC_AT_STATUS 1453
#define IDC_AT_START_STOP 1454
#define IDC_AT_SP 1455
#define IDC_AT_SP_FIELD 1456
#define IDC_AT_CLOSE 1487
#define IDC_AT_PV0 1594
#define IDC_AT_PV0_FIELD 1595
