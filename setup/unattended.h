// The unattended run: the destination is given once, every other question gets its safe answer
// (do not install, keep the existing file, Abort, Cancel, No), and messages go to standard error.
#pragma once
#include "setup/setupui.h"

class CUnattendedUi : public CSetupUi {
public:
    explicit CUnattendedUi(const char* dest) : pDest(dest) {}

    void StartNotice(bool) override {}
    void ShowBackdrop(const char*, const char*) override {}
    int MessageBox(const char* text, const char* caption, UINT style) override;
    int DestinationDialog(const char* defDir, char* dest, int size) override;
    int InsertDiskDialog(const char*, char*, int) override { return IDCANCEL; }
    int InUseDialog(const char*) override { return idDONTINSTALL; }
    int MismatchDialog(const TConflict&) override { return idKEEPEXISTING; }
    void ProgressCreate() override {}
    void ProgressShow(bool) override {}
    void ProgressDestroy() override {}
    void ProgressText(int, const char*) override {}
    void ProgressMeter(UINT, int) override {}
    bool ProgressCancelled() override { return false; }
    void ShowHelp(const char*, int) override {}
    void QuitHelp() override {}

private:
    const char* pDest;   // null once it was given
};
