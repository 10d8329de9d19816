// Resource and command identifiers of the main window. The command identifiers are shared by
// the menu, the toolbar, the accelerators and the pages' field menu; the status-bar help text
// of a command is the string resource of the same number.
#pragma once

// Strings naming the program.
#define IDS_MODEL_NAME 103   // window title at creation
#define IDS_WINDOW_CLASS 116 // main window class

// Menu, accelerators and dialogs.
#define IDR_MAIN_MENU 116
#define IDR_MAIN_ACCELERATORS 116
#define IDD_ABOUT 104

// Window identifiers.
#define IDC_TOOLBAR 105
#define IDC_STATUSBAR 107

// Commands.
#define CMD_ABOUT 106
#define CMD_EXIT 109
#define CMD_NEW 110
#define CMD_OPEN 113
#define CMD_SAVE 115
#define CMD_READ_ALL 117
#define CMD_WRITE_GROUP 118
#define CMD_WRITE_ALL 119
#define CMD_REGISTRATION 120
#define CMD_CHECK_CONNECTION 121
#define CMD_NETWORK_SETTINGS 123
#define CMD_HELP 124
#define CMD_FLIP_CONNECTION 125
#define CMD_AUTO_WRITE 126
#define CMD_SAVE_AS 129
#define CMD_EXPORT_HTML 264
#define CMD_PRINT 265
#define CMD_WRITE_CHANGED 270
#define CMD_AUTO_READ 271
#define CMD_CONNECT 272
#define CMD_DISCONNECT 273
#define CMD_HINTS 275
#define CMD_CHOOSE_INSTRUMENT 278
#define CMD_OPERATOR_LEVEL 279
#define CMD_USER_LEVEL 280
#define CMD_FACTORY_LEVEL 281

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
