#include "app/pluginhost/GenerateProgress.h"

#include <QtGlobal>

TProgressUpdate ProgressUpdate(const TInformationGenerate& info)
{
    TProgressUpdate u;
    u.Done = info.Percent < 100 ? info.Step - 1 : info.Step;
    // The bars run from 0 to 100; the last step's report at 100 % counts that step twice
    // ((StepCount x 100 + 100) div StepCount), so positions are held to the range.
    if (info.Percent >= 0)
        u.StepBar = qBound(0, info.Percent, 100);
    if (info.Step >= 0 && info.Percent >= 0 && info.StepCount > 0)
        u.MainBar = qBound(0, (u.Done * 100 + info.Percent) / info.StepCount, 100);
    u.Finished = info.Percent == 100 && info.Step == info.StepCount;
    // The label names the step under way ("1 / 3" while the first runs), never past the last.
    u.Current = qBound(0, info.Step, qMax(info.StepCount, 0));
    if (info.Step >= 0 && info.StepCount >= 0)
        u.LabelCount = info.StepCount;
    return u;
}
