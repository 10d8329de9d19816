/*
 * Holds the active instrument model and answers the link code's questions from its tables.
 * SetActiveLinkModel has to run first: it stores the pointer, rebuilds ParamInfoTable and gives
 * the request tag and key cache their starting values. Afterwards, decoded replies refresh
 * selected cache entries, while decimal points come straight from WorkTable text. Model()
 * dereferences the pointer unchecked, so the lookups built on it need a non-null model.
 */
#include "link_model.h"

#include <cstdlib>

const LinkModel* ActiveLinkModel = nullptr;
// Off until an identification names a firmware that echoes the address.
bool EchoAddressEnabled = false;

const LinkModel& Model() { return *ActiveLinkModel; }

int SendValueWriteAsBuilt() { return 0; }

void InitParamInfoTable(const LinkModel& model) {
  for (int r = 0; r < kRecordCount; ++r) {
    ParamRecord& rec = ParamInfoTable[r];
    rec = ParamRecord{};
    rec.format = model.records[r].format;
    rec.index = static_cast<uint32_t>(r);
    rec.controlKind = model.records[r].controlKind;
    // Records that are no parameter and the commands carry no colour.
    const bool uncoloured = r == 0 || r == kSecondBlockOffset ||
                            model.records[r].format == ValueFormat::Command;
    const uint32_t colour = uncoloured ? 0u : static_cast<uint32_t>(PlainColour);
    rec.valueColour = rec.editColour = rec.ownerColour = colour;
  }
}

void SetActiveLinkModel(const LinkModel* model) {
  ActiveLinkModel = model;
  if (!model) return;
  InitParamInfoTable(*model);
  Request.ChannelTag = model->noIndexTag;
  // Only listed records are written; other KeyParamCache entries keep their previous values.
  for (int i = 0; i < model->keyRecordCount; ++i)
    KeyParamCache[model->keyRecords[i].record] = model->keyRecords[i].initial;
}

const char* ParamMnemonic(int record) {
  if (!ActiveLinkModel || record < 0 || record >= kRecordCount) return "";
  const char* m = ActiveLinkModel->records[record].mnemonic;
  return m ? m : "";
}

bool TagHasIndex(uint16_t tag) {
  return tag != Model().noIndexTag && tag != Model().nextAddressTag;
}

bool TagAddsOneToAddress(uint16_t tag) { return tag == Model().nextAddressTag; }

bool IsGraphPoint(int record) {
  const LinkModel& m = Model();
  // Both ends are inclusive; a first point of 0 disables the test, so record 0 is not matched by
  // 0/0.
  return m.firstGraphPoint > 0 && record >= m.firstGraphPoint && record <= m.lastGraphPoint;
}

int DecimalPointOf(int input) {
  // Any non-zero input selects the second entry; text without a leading number gives 0.
  return std::atoi(WorkTable[Model().decimalPointRecord[input ? 1 : 0]].value);
}

void UpdateKeyParamFromReply(int record, const char* text) {
  const LinkModel& m = Model();
  for (int i = 0; i < m.keyRecordCount; ++i)
    if (m.keyRecords[i].record == record && m.keyRecords[i].setByReply)
      KeyParamCache[record] = std::atoi(text);
}
