#include "app/pluginhost/GenerateProgress.h"

TProgressUpdate ProgressUpdate(const TInformationGenerate& info)
{
    TProgressUpdate u;
    u.Done = info.Percent < 100 ? info.Step - 1 : info.Step;
    if (info.Percent >= 0)
        u.StepBar = info.Percent;
    if (info.Step >= 0 && info.Percent >= 0 && info.StepCount > 0)
        u.MainBar = (u.Done * 100 + info.Percent) / info.StepCount;
    u.Finished = info.Percent == 100 && info.Step == info.StepCount;
    if (info.Step >= 0 && info.StepCount >= 0)
        u.LabelCount = info.StepCount;
    return u;
}
