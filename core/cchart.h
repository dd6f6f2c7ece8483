// The chart document: the physical container that owns the objects of one chart, with its page
// setup, its file, its selection, the views that show it and one step of undo. Every change of
// the objects goes through it, so that each change is made in every view and can be undone.
// Opening, saving and the clip files are in chartio.cpp.
#pragma once
#include "core/chartsetup.h"
#include "core/physcont.h"
#include "core/sharedfile.h"
#include "core/undomenu.h"
#include "core/vector.h"
#include "core/viscont.h"

class CChart : public CPhysContainer {
public:
    // Where ReplaceByTwins puts the copies.
    enum { rpTOP = 0, rpINPLACE = 1, rpBOTTOM = 2 };
    enum : BYTE { kChartVersion = 2, kClipVersion = 1, kTagSetup = 23, kTagObjects = 19 };

    CChart();
    // Every view must be gone before the chart.
    ~CChart() override;

    BOOL AddFirst(CObject* obj) override;   // refused
    // Commits, then puts the object on top as the only change of a new step.
    BOOL AddLast(CObject* obj) override;
    // Objects leave a chart only by being killed and committed.
    void Remove(CObject* obj) override;
    BOOL AddView(CVisContainer* view) override;
    void RemoveView(CVisContainer* view) override;
    // Also inserts the object into every view, right after prevH's object.
    CObjHandle* InsertAt(CObjHandle* prevH, CObject* obj) override;
    // Takes the object out of every view, then deletes it.
    void DeleteHandle(CObjHandle* ph) override;
    // Ends the undo step; answers the modified flag.
    BOOL Commit() override;
    using CPhysContainer::Read;
    using CPhysContainer::Write;

    // Undo and redo alike: every object flips its state.
    void Undo();
    // Replaces each object of the list by an editable copy; the copies in chart order, owned by
    // the chart, in a list the caller deletes. Null (and the chart as after the commit) on failure.
    CObjContainer* ReplaceByTwins(CObjContainer& list, SHORT position, BOOL withAttached);
    CObject* ReplaceByTwin(CObject* obj);
    // Copies of the objects (and of selected lines attached to them) in a new container.
    CPhysContainer* CopyObjects(CObjContainer& list);
    // Copies of the source's objects centred on pt and kept on the canvas, on top of the chart,
    // pending; the list of them is the caller's to delete. Null when nothing was pasted.
    CObjContainer* Paste(CPhysContainer& source, const CVirtPoint& pt);
    void DeleteObject(CObject* obj);
    void DeleteObjects(CObjContainer& list);
    // Takes over the container; the old one is deleted (not its objects).
    void SetSelection(CObjContainer* selection);
    void UpdatePageLayout();

    // ---- chartio.cpp ----
    // Opens the chart's file object on the name and reads the body, asking and telling the user
    // as the file's state requires.
    BOOL Open(const char* name);
    // The chart body; a failed read leaves the chart without objects. A body read as it stands
    // after a save that never finished leaves the chart untitled.
    BOOL Read(CSharedFile& file);
    // The chart body; on success the chart counts as saved.
    BOOL Write(CSharedFile& file);
    // The safe save: the chart is written whole into a temporary file beside the chart's file
    // and takes its place.
    BOOL Save();
    // Writes the chart, the same way, in the place of a file the caller created or opened and
    // holds, and makes that file the chart's file (taking it over only on success).
    BOOL SaveAs(CChartFile* pNewFile);
    // The clip body: a new container holding the clip's objects, all selected, or null.
    CPhysContainer* ReadClip(CSharedFile& file);
    // Copies of the selection as a clip body, in the place of the file the caller created or
    // opened and holds; the file is closed on success.
    BOOL WriteClip(CSharedFile& file);

    CUndoMenuState* GetUndoState() { return &undoState; }
    CObjContainer* GetSelection() { return pSelection; }
    CChartFile* GetFile() { return pFile; }
    BOOL IsModified() const { return fModified; }
    BOOL IsUntitled() const { return fUntitled; }
    WORD ViewQty() const { return visList.ItemQty(); }

    CChartSetup chartSetup;
    CUndoMenuState undoState;
    CPtrVector<CVisContainer> visList;   // not owned
    BOOL16 fModified;
    BOOL16 fModifiedBefore;   // gathered before the latest commit; undo takes it back
    CObjContainer* pSelection;   // owned; its objects are not
    CChartFile* pFile;           // owned
    BOOL16 fUntitled;

private:
    // Roll-back of a failed step: the chart as after the commit that began it.
    void RollBack(BOOL16 modified, BOOL16 modifiedBefore);
    BOOL WriteBody(CSharedFile& file);
    // *pInterrupted: the counter stayed odd and the user chose to read the body as it stands.
    BOOL ReadBody(CSharedFile& file, BOOL* pInterrupted);
    // Waits out another program's save of the body (the counter odd).
    BOOL WaitForBody(CSharedFile& file, BOOL* pInterrupted);
    BOOL ShowInUse(CSharedFile& file, const char* name);
};
