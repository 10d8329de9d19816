// The VKD741 configurator: the shell run with the VKD741's model.
#include <windows.h>

#include "shell/app/configurator_main.h"
#include "vkd741_model.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  return RunConfigurator(instance, commandLine, showCommand, vkd741::Configurator);
}
