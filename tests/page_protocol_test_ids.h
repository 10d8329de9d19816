// Resource numbers shared by page_protocol_test.rc and its test: a page with
// the LvoP page's ids for SP and r-S.
#pragma once

#define kTestPageTemplate 4134
#define kSpButton 1153
#define kSpField 1154
#define kSpEditAttrList 1194
#define kRunStopButton 1353
#define kRunStopList 1354
#define kRunStopEditAttrList 1355
#define kNoteStatic 1999
