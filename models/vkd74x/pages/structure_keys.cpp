// The output rules follow the structure keys wherever those change under the pages: new tables
// (start, Open, "Новый", the caller's file) and the instrument's output kinds just read.
#include "io_pages.h"
#include "structure_rules.h"
#include "vkd742_records.h"

namespace vkd742 {

void FollowReplacedTables() {
  TakeStructureKeysFromTable();
  ApplyDacMode(0);
  ApplyDacMode(1);
}

void FollowOutputKindRead(int record) {
  if (record == kOutputKind) ApplyDacModeSelection(0);
  if (record == kOutputKind2) ApplyDacModeSelection(1);
}

}  // namespace vkd742
