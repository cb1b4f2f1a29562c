#pragma once
// The main window's command table (the actions the keys, the menu and the
// tool bar reach, with their captions, categories and keys) and its pop-up
// menu.
namespace sev {

class CommandMap;
class MainWindow;

// Every action but the fourteen notes', which come first (with a shared key
// the lower code wins).
void addWindowCommands(CommandMap &commands);
// The pop-up menu, once the command objects are there.
void buildWindowMenu(MainWindow &window);

} // namespace sev
