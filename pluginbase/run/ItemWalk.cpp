/*
 * Walks or numbers a project's element tree by recursion. Both routines count only "Values"
 * elements but go down through the others, and carry one counter by reference through all levels.
 * A cancel leaves every level at once as EAbort.
 */
#include "pluginbase/run/ItemWalk.h"
#include "platform/errors/Errors.h"
#include "platform/values/ValuesList.h"
#include "platform/xml/XmlElement.h"

namespace {

// An element without "Menu" reads as a folder.
bool IsFolder(const TXmlElement& element)
{
    return ValuesList::ReadBoolean(element.Attribute(QStringLiteral("Menu"), QStringLiteral("True")), true);
}

} // namespace

bool WalkItems(TXmlElement& element, TWalkProgress& progress, const TWalkHandlers& handlers, IWalkControl& control,
               int index)
{
    if (control.Cancelled())
        throw EAbort();
    const bool isFolder = IsFolder(element);
    if (element.Name == QLatin1String("Values")) {
        // Counted before the report: the first of 4 items shows 25 percent, the last 100.
        ++progress.Counter;
        // Without a total there is no meaningful percentage: leave the gauge as it is.
        control.Progress(progress.Step, progress.StepCount, progress.Total > 0 ? progress.Counter * 100 / progress.Total : -1);
        const TWalkCallback& visit = isFolder ? handlers.OnFolderEnter : handlers.OnFile;
        if (visit && !visit(element, index))
            throw EAbort();
    }
    // Files first, then folders; Index is the position among all children either way.
    for (bool folders : {false, true}) {
        for (int i = 0; i < element.ChildCount(); ++i) {
            TXmlElement& child = *element.Child(i);
            if (IsFolder(child) == folders)
                WalkItems(child, progress, handlers, control, i);
        }
    }
    // A file has no leave step; this false is its plain answer, not a stop.
    if (!isFolder)
        return false;
    return handlers.OnFolderLeave ? handlers.OnFolderLeave(element, index) : true;
}

// From a counter of 5, a "Values" element with two such children gets 6, they get 7 and 8, and the
// answer is 3.
int NumberItems(TXmlElement& element, int& counter)
{
    int found = 0;
    if (element.Name == QLatin1String("Values")) {
        ++found;
        element.AddAttribute(QStringLiteral("ID"), QString::number(++counter));
    }
    for (int i = 0; i < element.ChildCount(); ++i)
        found += NumberItems(*element.Child(i), counter);
    return found;
}
