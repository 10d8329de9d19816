// Makes the test prefix's default printer: Wine's PostScript driver with a PostScript PPD,
// printing to a port that pipes every job into a command (which writes a PDF).
//   pdf-printer <printer name> <PPD path (Windows)> <port command>
// Exit code 0 when the printer exists and is the default.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

namespace {
const wchar_t kDriver[] = L"Wine PostScript Driver";
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: pdf-printer NAME PPD PORT-COMMAND\n");
    return 2;
  }
  std::wstring name = argv[1], ppd = argv[2], port = std::wstring(L"|") + argv[3];
  wchar_t driverPath[] = L"wineps.drv";
  DRIVER_INFO_3W driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<wchar_t*>(kDriver);
  driver.pDriverPath = driverPath;
  driver.pDataFile = ppd.data();
  driver.pConfigFile = driverPath;
  if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES) &&
      GetLastError() != ERROR_PRINTER_DRIVER_ALREADY_INSTALLED) {
    fprintf(stderr, "AddPrinterDriverEx: error %lu\n", GetLastError());
    return 1;
  }
  wchar_t processor[] = L"winprint", datatype[] = L"RAW";
  PRINTER_INFO_2W printer{};
  printer.pPrinterName = name.data();
  printer.pPortName = port.data();
  printer.pDriverName = const_cast<wchar_t*>(kDriver);
  printer.pPrintProcessor = processor;
  printer.pDatatype = datatype;
  printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
  if (added) ClosePrinter(added);
  else if (GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) {
    fprintf(stderr, "AddPrinter: error %lu\n", GetLastError());
    return 1;
  }
  if (!SetDefaultPrinterW(name.c_str())) {
    fprintf(stderr, "SetDefaultPrinter: error %lu\n", GetLastError());
    return 1;
  }
  return 0;
}
