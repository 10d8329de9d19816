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

// VALV и DISP: heading, then per row button, value control, edit-attribute list.
#define IDC_VALV_ATTR_HEADING 298
#define IDC_VALV_MOT 1494
#define IDC_VALV_MOT_FIELD 1495
#define IDC_VALV_MOT_EDIT_ATTR 1496
#define IDC_VALV_GAP 1497
#define IDC_VALV_GAP_FIELD 1498
#define IDC_VALV_GAP_EDIT_ATTR 1499
#define IDC_VALV_REV 1500
#define IDC_VALV_REV_FIELD 1501
#define IDC_VALV_REV_EDIT_ATTR 1502
#define IDC_VALV_DB 1503
#define IDC_VALV_DB_FIELD 1504
#define IDC_VALV_DB_EDIT_ATTR 1505
#define IDC_VALV_DIS1 1506
#define IDC_VALV_DIS1_LIST 1507
#define IDC_VALV_DIS1_EDIT_ATTR 1508
#define IDC_VALV_DIS2 1509
#define IDC_VALV_DIS2_LIST 1510
#define IDC_VALV_DIS2_EDIT_ATTR 1511
#define IDC_VALV_DIS3 1512
#define IDC_VALV_DIS3_LIST 1513
#define IDC_VALV_DIS3_EDIT_ATTR 1514
#define IDC_VALV_DIS4 1515
#define IDC_VALV_DIS4_LIST 1516
#define IDC_VALV_DIS4_EDIT_ATTR 1517
#define IDC_VALV_DIS5 1518
#define IDC_VALV_DIS5_LIST 1519
#define IDC_VALV_DIS5_EDIT_ATTR 1520
#define IDC_VALV_RET 1521
#define IDC_VALV_RET_FIELD 1522
#define IDC_VALV_RET_EDIT_ATTR 1523
#define IDC_VALV_TOF 1598
#define IDC_VALV_TOF_FIELD 1599
#define IDC_VALV_TOF_EDIT_ATTR 1600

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

// SELF: heading, then per row button, field, edit-attribute list.
#define IDC_SELF_ATTR_HEADING 293
#define IDC_SELF_PV1 1457
#define IDC_SELF_PV1_FIELD 1458
#define IDC_SELF_PV1_EDIT_ATTR 1459
#define IDC_SELF_PV2 1460
#define IDC_SELF_PV2_FIELD 1461
#define IDC_SELF_PV2_EDIT_ATTR 1462
#define IDC_SELF_TA1 1463
#define IDC_SELF_TA1_FIELD 1464
#define IDC_SELF_TA1_EDIT_ATTR 1465
#define IDC_SELF_TA2 1466
#define IDC_SELF_TA2_FIELD 1467
#define IDC_SELF_TA2_EDIT_ATTR 1468
#define IDC_SELF_MV1 1469
#define IDC_SELF_MV1_FIELD 1470
#define IDC_SELF_MV1_EDIT_ATTR 1471
#define IDC_SELF_MV2 1472
#define IDC_SELF_MV2_FIELD 1473
#define IDC_SELF_MV2_EDIT_ATTR 1474
#define IDC_SELF_VSP 1475
#define IDC_SELF_VSP_FIELD 1476
#define IDC_SELF_VSP_EDIT_ATTR 1477
#define IDC_SELF_KOF 1481
#define IDC_SELF_KOF_FIELD 1482
#define IDC_SELF_KOF_EDIT_ATTR 1483
#define IDC_SELF_INF 1488
#define IDC_SELF_INF_FIELD 1489
#define IDC_SELF_INF_EDIT_ATTR 1490
#define IDC_SELF_FB 1491
#define IDC_SELF_FB_FIELD 1492
#define IDC_SELF_FB_EDIT_ATTR 1493

// GrAF: the buttons of its runs (the page's template comes with the page).
#define IDC_GRAF_NODE 1540
#define IDC_GRAF_X1 1543
#define IDC_GRAF_Y1 1564
#define IDC_GRAF_X2 1546
#define IDC_GRAF_Y2 1567
#define IDC_GRAF_X3 1548
#define IDC_GRAF_Y3 1569
#define IDC_GRAF_X4 1550
#define IDC_GRAF_Y4 1571
#define IDC_GRAF_X5 1552
#define IDC_GRAF_Y5 1573
#define IDC_GRAF_X6 1554
#define IDC_GRAF_Y6 1575
#define IDC_GRAF_X7 1556
#define IDC_GRAF_Y7 1577
#define IDC_GRAF_X8 1558
#define IDC_GRAF_Y8 1579
#define IDC_GRAF_X9 1560
#define IDC_GRAF_Y9 1581
#define IDC_GRAF_X10 1562
#define IDC_GRAF_Y10 1583
