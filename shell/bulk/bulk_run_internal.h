// Pieces of the bulk runs shared by the run's worker and the progress dialog.
#pragma once

// Option-driven runs with no registration, no autotuning and the port open:
// the port is closed and reported released to the parent.
void ReleaseOptionRunPort();
// Unchecks toolbar button `command` (117 read all, 119 the writes).
void ReleaseToolbarButton(int command);
