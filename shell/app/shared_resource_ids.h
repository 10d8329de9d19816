// Identifiers of the resources every configurator carries from resources/shared: the strings
// naming the program, the menu, the accelerators, the About box, the main window's bars and
// the pictures. A model's resource script gives the texts; the numbers are the family's.
#pragma once

// Strings naming the program.
#define IDS_MODEL_NAME 103   // window title at creation
#define IDS_WINDOW_CLASS 116 // main window class

// Menu, accelerators and dialogs.
#define IDR_MAIN_MENU 116
#define IDR_MAIN_ACCELERATORS 116
#define IDD_ABOUT 104
#define IDD_GROUP_CODE 266   // the code of a group of pages
#define IDC_GROUP_CODE_PROMPT 1178
#define IDC_GROUP_CODE_FIELD 1179
#define IDD_ACCESS_LEVEL 282  // the level of access; the factory level behind its code
#define IDC_ACCESS_LEVEL_PROMPT 1192
#define IDC_ACCESS_LEVEL_CODE 1193
#define IDC_ACCESS_LEVEL_MINIMUM 1328

// Window identifiers.
#define IDC_TOOLBAR 105
#define IDC_STATUSBAR 107

// Pictures.
#define IDI_MAIN 112
#define IDI_SMALL 114
#define IDB_ABOUT 130
#define IDB_TOOLBAR 141
#define IDB_MENU_NEW 146
#define IDB_MENU_OPEN 147
#define IDB_MENU_SAVE 148
#define IDB_MENU_EXIT 149
#define IDB_MENU_READ_ALL 150
#define IDB_MENU_WRITE_GROUP 151
#define IDB_MENU_WRITE_ALL 152
#define IDB_MENU_REGISTRATION 153
#define IDB_MENU_NETWORK 154
#define IDB_MENU_CHECK 155
#define IDB_MENU_HELP 157
#define IDB_MENU_ABOUT 158
#define IDB_MENU_PRINT 267
#define IDB_MENU_HTML 268
#define IDB_TABS 296
