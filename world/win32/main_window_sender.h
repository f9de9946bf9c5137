// The world map's messages to the main window.
#pragma once

// Makes the world map send its messages (a random battle, a treasure box's result line) to
// g_mainWnd with SendMessageA. Called once at start-up.
void InstallMainWindowSender();
