// The VKD740 configurator: the shell run with the VKD740's model.
#include <windows.h>

#include "shell/app/configurator_main.h"
#include "vkd740_model.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  return RunConfigurator(instance, commandLine, showCommand, vkd740::Configurator);
}
