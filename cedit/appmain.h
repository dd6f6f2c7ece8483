// The editor's life: the start-up before the class library's entry runs, the main routine with
// the message loop, the clean-up when the loop ends and the shut-down at the end; and the
// program-wide state they set up.
#pragma once
#include "platform/winpp/application.h"

class CChartWindow;

extern CChartWindow* gpActiveChart;
extern char* gpScratch;              // 80 characters
extern char gHelpFile[4096];         // the help file beside the program
extern char gLastFileName[4096];     // the folder the first file dialog starts in
extern SHORT gCtl3dActive;           // always 0: there are no 3-D controls here

void  AppStartup();
SHORT AppMain(BCApplication& app);
void  AppCleanup(BCApplication& app);
void  AppShutdown();

// The presenters of the message service and of help the window layer gives it: message boxes
// owned by the frame, and the help window on gHelpFile.
void InstallPresenters();
