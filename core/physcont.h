// The container that owns its objects (the chart, the program's internal copies): it deletes what
// it holds, ends the undo step for all of them, and reads and writes the object-list record with
// the symbol dictionary block and the font table the objects use.
#pragma once
#include "core/objlist.h"

class CBinaryFile;

class CPhysContainer : public CObjContainer {
public:
    CPhysContainer();
    // Commits, kills and commits again, which deletes every object with its attachments.
    ~CPhysContainer() override;

    // Marks the object as owned on success.
    CObjHandle* InsertAt(CObjHandle* prevNode, CObject* obj) override;
    // Deletes the node's object, then the node.
    void DeleteHandle(CObjHandle* node) override;

    // Ends the undo step: pending objects become normal, dead ones are deleted. Non-zero when
    // the step changed anything.
    virtual BOOL Commit();
    // Replaces the objects by those of an object-list record; empty after a failure.
    virtual BOOL Read(CBinaryFile& file);
    // Commits, then writes the record; after a failure the file is incomplete.
    virtual BOOL Write(CBinaryFile& file);

    // Deletes every object as the destructor does, through the virtual operations.
    void DeleteAll();
};
