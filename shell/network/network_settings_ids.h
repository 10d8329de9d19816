// Identifiers of the network-settings dialog "Сетевые параметры программы" (code and resources).
#pragma once

#define IDD_NETWORK_SETTINGS 133
#define IDC_NET_PORT 1001
#define IDC_NET_BAUD 1002
#define IDC_NET_CONVERTER 1006
#define IDC_NET_ADDRESS_LENGTH 1007
#define IDC_NET_ADDRESS 1143
#define IDC_NET_ADDRESS_SPIN 1144
#define IDC_NET_ADDRESS_LABEL 1145
