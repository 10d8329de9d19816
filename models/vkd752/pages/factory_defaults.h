// The VKD752's factory values: command 110 "Новый" loads them all, a sensor-type change on an
// Init page the few that depend on the input's type. Only WorkTable, the colours and
// KeyParamCache change; nothing is sent.
#pragma once

namespace vkd752 {

// The factory value text of record `record` (0..100, or a twin of input 2, which shares its
// record's text) for input type `inputType`; null where the factory leaves the record alone.
const char* FactoryValue(int record, int inputType);

// Command 110: every factory value and, at the user and factory levels, the factory attributes;
// the cached sensor types are kept.
void LoadFactoryDefaults();

}  // namespace vkd752
