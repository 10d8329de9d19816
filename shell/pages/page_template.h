// A page is made from its dialog template less the drop-down lists the template makes hidden.
// Each drop-down list owns a top-level window (its list part), which is the dearest control to
// make, and the hidden ones (the attribute lists) are shown only at the access levels that use
// them, often never in a session. Such a list is made where the template puts it when it is
// first asked for, so that the page opens without them.
#pragma once

#include <windows.h>

// The page of template `templateId` as CreateDialogParamW makes it, less its hidden drop-down
// lists. A template the page maker does not know is made whole.
HWND CreatePageDialog(HINSTANCE instance, int templateId, HWND parent, DLGPROC procedure);

// The control `id` of `page`: the one that exists, else the hidden list the page left out, made
// now (hidden, with the page's font, in its template place and tab order). nullptr when the page
// has neither. Only the page's own thread makes controls; elsewhere only an existing one is found.
HWND PageControlOnDemand(HWND page, int id);
