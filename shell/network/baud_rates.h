// The baud rates of the `bPS` list, in list order: the command line turns a
// rate into its index, the writes turn the written index back into a rate.
#pragma once

// List index of `bPS` for a baud rate: 2400 -> 0 ... 115200 -> 8; -1 for any other rate.
int BaudRateListIndex(int baudRate);
// Baud rate at list index `index`; 0 for an index outside the list.
int BaudRateAtListIndex(int index);
