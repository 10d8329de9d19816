// Resource numbers shared by link_port_utils.rc and its test.
#pragma once

#define kTipButtonOk 3001
#define kTipButtonLong 3002
#define kTipButtonNoString 3003
#define kEmbeddedFileResource 261
#define kMissingResource 262
