// The VKD742 configurator: the shell run with the VKD742's model.
#include <windows.h>

#include "shell/app/configurator_main.h"
#include "vkd742_model.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  return RunConfigurator(instance, commandLine, showCommand, vkd742::Configurator);
}
