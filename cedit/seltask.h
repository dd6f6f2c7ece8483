// The select tool of one chart window: the task the window's view talks to whenever the frame
// holds no tool task. Selecting, moving and the edit commands come with the select task's
// work; until then it is a task without behaviour of its own.
#pragma once
#include "cedit/task.h"

class CChartWindow;

class CSelTask : public CTask {
public:
    explicit CSelTask(CChartWindow* window);
    ~CSelTask() override;
    // Reshape Lines of the frame (command 551).
    virtual void ReshapeLines();
};
