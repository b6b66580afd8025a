// The plug-in base's per-item costs: the walk over a project (one event-queue pump and one
// progress event per element) and a value form's load and save (one per selection change).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMBT_BUILD_BENCH=ON
//   cmake --build build-bench --target pluginbase_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bin/pluginbase_bench

#include "pluginbase/PluginMarrowbyModele.h"
#include "platform/xml/XmlElement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <benchmark/benchmark.h>

namespace {

// Gives empty names and extension, as the benchmark builds its project in memory and neither loads
// nor saves a file.
class TBenchPlugin : public TPluginMarrowbyModele {
public:
    TBenchPlugin() : TPluginMarrowbyModele(QStringLiteral("BENCH")) {}
    QString GetPluginName() override { return {}; }
    QString GetFileExtension() override { return {}; }
    QString GetProjectTypeName() override { return {}; }
};

// A project root holding Folders folders of PerFolder photos each.
std::unique_ptr<TXmlElement> Project(int folders, int perFolder)
{
    // Nodes nest as Items, Values, Items: each folder is a Values element that keeps its children
    // in an Items of its own. Menu is -1 on the root and the folders, 0 on photos.
    auto items = std::make_unique<TXmlElement>(QStringLiteral("Items"));
    TXmlElement* root = items->AddChild(QStringLiteral("Values"));
    root->AddAttribute(QStringLiteral("Menu"), QStringLiteral("-1"));
    TXmlElement* rootItems = root->AddChild(QStringLiteral("Items"));
    for (int f = 0; f < folders; ++f) {
        TXmlElement* folder = rootItems->AddChild(QStringLiteral("Values"));
        folder->AddAttribute(QStringLiteral("Menu"), QStringLiteral("-1"));
        TXmlElement* content = folder->AddChild(QStringLiteral("Items"));
        for (int p = 0; p < perFolder; ++p) {
            TXmlElement* photo = content->AddChild(QStringLiteral("Values"));
            photo->AddAttribute(QStringLiteral("File"), QStringLiteral("/photos/%1/%2.jpg").arg(f).arg(p));
            photo->AddAttribute(QStringLiteral("Menu"), QStringLiteral("0"));
        }
    }
    return items;
}

void BM_WalkItems(benchmark::State& state)
{
    TBenchPlugin plugin;
    QWidget host;  // receives the progress events
    plugin.Initialize(nullptr, &host, QStringLiteral("CustomPlugin"));
    // Built before the loop, so it is not timed. 10000 gives 100 folders of 100 photos; the
    // division drops a remainder, so an argument that is no multiple of 100 would leave Total
    // above the photos present.
    const auto project = Project(int(state.range(0)) / 100, 100);
    int files = 0;
    TPluginMarrowbyModele::TWalkHandlers handlers;
    handlers.OnFile = [&files](TXmlElement&, int) { return ++files > 0; };
    for (auto _ : state) {
        // A new progress for each pass, so no count carries over from the last walk.
        TPluginMarrowbyModele::TWalkProgress progress;
        progress.Total = int(state.range(0));
        plugin.WalkItems(*project, progress, handlers);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkItems)->Arg(10000)->Unit(benchmark::kMillisecond);

class TBenchForm : public TFormValue {
public:
    TBenchForm()
    {
        // Each turn makes one check box and one line edit, owned by the form. Their object names
        // must match the mapping: i = 3 gives Check3=Chk3.Checked, with the value's name on the
        // left and control and property on the right.
        for (int i = 0; i < 10; ++i) {
            auto* check = new QCheckBox(this);
            check->setObjectName(QStringLiteral("Chk%1").arg(i));
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("Edt%1").arg(i));
            MutableMapping() << QStringLiteral("Check%1=Chk%1.Checked").arg(i)
                             << QStringLiteral("Text%1=Edt%1.Text").arg(i);
        }
    }
};

void BM_FormValuesLoadAndSave(benchmark::State& state)
{
    TBenchForm form;
    QStringList values;
    // Twenty lines whose names match the left sides of the form's mapping, such as Check3=True and
    // Text3=value 3; arg replaces both %1 at once.
    for (int i = 0; i < 10; ++i)
        values << QStringLiteral("Check%1=True").arg(i) << QStringLiteral("Text%1=value %1").arg(i);
    for (auto _ : state) {
        form.SetValues(QStringLiteral("/photos/a.jpg"), values);
        benchmark::DoNotOptimize(form.GetValues());
    }
}
BENCHMARK(BM_FormValuesLoadAndSave)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Widgets need a QApplication, and it must exist before the benchmarks create their host and
    // form.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
