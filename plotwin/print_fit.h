// Where a picture goes on a printed page: as large as fits with its proportions kept, centred.
// Windows-free, tested natively.
#pragma once

struct PrintPlacement {
  int x = 0, y = 0, width = 0, height = 0;
};

// false when the page or the picture has a zero side.
bool FitPictureToPage(int pictureWidth, int pictureHeight, int pageWidth, int pageHeight,
                      PrintPlacement& placement);
