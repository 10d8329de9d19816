// Identifiers of the VKD640 pages Adv I, Adv II, calibration and SELF (the Comm and secrecy pages
// take the shell's). Read by the resource compiler and by C++ code, so only #define lines here.
#pragma once

#include "shell/pages/comm_page_ids.h"
#include "shell/pages/secr_page_ids.h"

// Adv I: heading, then per row button, value control, edit-attribute list.
#define IDC_ADV1_ATTR_HEADING 288
#define IDC_ADV1_VSP 1389
#define IDC_ADV1_VSP_FIELD 1390
#define IDC_ADV1_VSP_EDIT_ATTR 1391
#define IDC_ADV1_CNTL 1392
#define IDC_ADV1_CNTL_LIST 1393
#define IDC_ADV1_CNTL_EDIT_ATTR 1394
#define IDC_ADV1_HYST 1065
#define IDC_ADV1_HYST_FIELD 1066
#define IDC_ADV1_HYST_EDIT_ATTR 1254
#define IDC_ADV1_ONST 1398
#define IDC_ADV1_ONST_LIST 1399
#define IDC_ADV1_ONST_EDIT_ATTR 1400
#define IDC_ADV1_ONER 1401
#define IDC_ADV1_ONER_LIST 1402
#define IDC_ADV1_ONER_EDIT_ATTR 1403
#define IDC_ADV1_P 1404
#define IDC_ADV1_P_FIELD 1405
#define IDC_ADV1_P_EDIT_ATTR 1406
#define IDC_ADV1_I 1407
#define IDC_ADV1_I_FIELD 1408
#define IDC_ADV1_I_EDIT_ATTR 1409
#define IDC_ADV1_D 1410
#define IDC_ADV1_D_FIELD 1411
#define IDC_ADV1_D_EDIT_ATTR 1412
#define IDC_ADV1_DB 1413
#define IDC_ADV1_DB_FIELD 1414
#define IDC_ADV1_DB_EDIT_ATTR 1415

// Adv II: heading, then per row button, value control, edit-attribute list.
#define IDC_ADV2_ATTR_HEADING 289
#define IDC_ADV2_OLL 1416
#define IDC_ADV2_OLL_FIELD 1417
#define IDC_ADV2_OLL_EDIT_ATTR 1418
#define IDC_ADV2_OLH 1419
#define IDC_ADV2_OLH_FIELD 1420
#define IDC_ADV2_OLH_EDIT_ATTR 1421
#define IDC_ADV2_ORL 1422
#define IDC_ADV2_ORL_FIELD 1423
#define IDC_ADV2_ORL_EDIT_ATTR 1424
#define IDC_ADV2_MVER 1425
#define IDC_ADV2_MVER_FIELD 1426
#define IDC_ADV2_MVER_EDIT_ATTR 1427
#define IDC_ADV2_MVST 1428
#define IDC_ADV2_MVST_FIELD 1429
#define IDC_ADV2_MVST_EDIT_ATTR 1430
#define IDC_ADV2_MDST 1431
#define IDC_ADV2_MDST_LIST 1432
#define IDC_ADV2_MDST_EDIT_ATTR 1433
#define IDC_ADV2_LBA 1434
#define IDC_ADV2_LBA_FIELD 1435
#define IDC_ADV2_LBA_EDIT_ATTR 1436
#define IDC_ADV2_LBAB 1437
#define IDC_ADV2_LBAB_FIELD 1438
#define IDC_ADV2_LBAB_EDIT_ATTR 1439
#define IDC_ADV2_RAMP 1484
#define IDC_ADV2_RAMP_LIST 1485
#define IDC_ADV2_RAMP_EDIT_ATTR 1486

// Калибровка: heading, then per row button, value control, edit-attribute list.
#define IDC_CAL_ATTR_HEADING 291
#define IDC_CAL_WXC 1133
#define IDC_CAL_WXC_LIST 1134
#define IDC_CAL_WXC_EDIT_ATTR 1312
#define IDC_CAL_I10 1135
#define IDC_CAL_I10_FIELD 1136
#define IDC_CAL_I10_EDIT_ATTR 1314
#define IDC_CAL_I11 1137
#define IDC_CAL_I11_FIELD 1138
#define IDC_CAL_I11_EDIT_ATTR 1316
#define IDC_CAL_I20 1139
#define IDC_CAL_I20_FIELD 1140
#define IDC_CAL_I20_EDIT_ATTR 1318
#define IDC_CAL_I21 1141
#define IDC_CAL_I21_FIELD 1142
#define IDC_CAL_I21_EDIT_ATTR 1320

// SELF: heading, then row k (0..8) has button 1457 + 3k, field 1458 + 3k, list 1459 + 3k.
#define IDC_SELF_ATTR_HEADING 293
#define IDC_SELF_PV1 1457
#define IDC_SELF_PV2 1460
#define IDC_SELF_TA1 1463
#define IDC_SELF_TA2 1466
#define IDC_SELF_MV1 1469
#define IDC_SELF_MV2 1472
#define IDC_SELF_VSP 1475
#define IDC_SELF_KPV0 1478
#define IDC_SELF_KOF 1481
#define IDC_SELF_FIELD_OF(button) ((button) + 1)
#define IDC_SELF_EDIT_ATTR_OF(button) ((button) + 2)
