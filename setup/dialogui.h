// The interactive run: the installer's backdrop, its dialogs and message boxes on the screen.
#pragma once
#include "setup/setupui.h"

class CDialogUi : public CSetupUi {
public:
    // Registers the window classes "Setup" and "meter".
    explicit CDialogUi(int showCmd = SW_SHOWNORMAL);
    ~CDialogUi() override;
    // False when the classes could not be registered: the installer then ends silently.
    bool Ready() const { return fReady; }

    void StartNotice(bool fShow) override;
    void ShowBackdrop(const char* appName, const char* appName2) override;
    int MessageBox(const char* text, const char* caption, UINT style) override;
    int DestinationDialog(const char* defDir, char* dest, int size) override;
    int InsertDiskDialog(const char* label, char* sourceDir, int size) override;
    int InUseDialog(const char* path) override;
    int MismatchDialog(const TConflict& conflict) override;
    void ProgressCreate() override;
    void ProgressShow(bool fShow) override;
    void ProgressDestroy() override;
    void ProgressText(int control, const char* text) override;
    void ProgressMeter(UINT message, int value) override;
    bool ProgressCancelled() override;
    void ShowHelp(const char* file, int context) override;
    void QuitHelp() override;

    HWND Backdrop() const { return hBackdrop; }
    HWND Progress() const { return hProgress; }

private:
    int Modal(int dialog, LRESULT (*proc)(HWND, UINT, WPARAM, LPARAM), LPARAM param, int otherwise);

    int showCmd;
    bool fReady = false;
    HWND hStart = 0, hBackdrop = 0, hProgress = 0;
};
