// Commands of the main window, one number each for the menu, the toolbar, the accelerators and
// the pages' field menu; the status-bar help text of a command is the string resource of the
// same number. The same in every configurator of the family.
#pragma once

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
