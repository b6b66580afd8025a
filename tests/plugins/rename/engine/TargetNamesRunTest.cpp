// New names kept to the target file system's rules: the plan fits them and finds the names that
// are one where letter case is ignored, and the run writes exactly what its plan listed.
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "platform/fsnames/FileSystemNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

class TargetNamesRunTest : public RenameRunFixture {
protected:
    void TearDown() override { FileSystemNames::SetKindSeam({}); }

    // Dst (and everything to be made in it) lies on a file system of this kind.
    void TargetIs(TFileSystemKind kind)
    {
        const QString root = Dst;
        FileSystemNames::SetKindSeam([root, kind](const QString& folder) -> std::optional<TFileSystemKind> {
            if (folder == root || folder.startsWith(root + QLatin1Char('/')))
                return kind;
            return std::nullopt;
        });
    }
    static QStringList Codes(const TGenerationPlan& plan, const QString& code, QList<QStringList>* paths = nullptr)
    {
        QStringList texts;
        for (const TPlanProblem& p : plan.Problems)
            if (p.Code == code) {
                texts << p.Text;
                if (paths)
                    *paths << p.Paths;
            }
        return texts;
    }
    // What the plan writes under Dst, by path relative to it.
    QSet<QString> PlannedUnderDst(const TGenerationPlan& plan) const
    {
        QSet<QString> planned;
        for (const TPlanEntry& e : plan.Entries)
            if (!e.IsFolder && e.Target.startsWith(Dst + QLatin1Char('/')))
                planned << e.Target.mid(Dst.size() + 1);
        return planned;
    }
    QSet<QString> OnDiskUnderDst() const
    {
        QSet<QString> files;
        const QMap<QString, QByteArray> all = Files();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (it.key().startsWith(QLatin1String("dst/")))
                files << it.key().mid(4);
        return files;
    }
};

} // namespace

// A card's names that a FAT or NTFS disk refuses: the plan changes them and names the two photos
// that differ only by case, whatever the policy makes of them; the run then writes those very names.
TEST_F(TargetNamesRunTest, PlanFitsNamesAndRunWritesThePlan)
{
    AddMask(QStringLiteral("Other"), QStringLiteral("\"x_\"+F"));
    QDir().mkpath(Dst);
    const QString colon = MakePhoto(QStringLiteral("12:30.jpg"), "colon");
    const QString device = MakePhoto(QStringLiteral("CON.jpg"), "device");
    const QString dot = MakePhoto(QStringLiteral("name."), "dot");
    const QString upper = MakePhoto(QStringLiteral("A.jpg"), "upper");
    const QString lower = MakePhoto(QStringLiteral("a.jpg"), "lower");
    const QString inFolder = MakePhoto(QStringLiteral("Trip./b.jpg"), "folder");
    const QString xml = ProjectXml({}, {Photo(colon), Photo(device), Photo(dot), Photo(upper), Photo(lower),
                                        Folder(Src + QStringLiteral("/Trip."), {}, {Photo(inFolder)})});
    const QSet<QString> fitted{QStringLiteral("12_30.jpg"), QStringLiteral("CON_.jpg"), QStringLiteral("name_"),
                               QStringLiteral("A.jpg"), QStringLiteral("Trip_/b.jpg")};
    const struct {
        const char* name;
        std::optional<TFileSystemKind> kind;
        bool windowsNames;
        bool fits;
    } targets[] = {
        {"FAT", TFileSystemKind::Fat, false, true},
        {"exFAT", TFileSystemKind::ExFat, false, true},
        {"SMB share", TFileSystemKind::Smb, false, true},
        {"Windows names on a Linux disk", std::nullopt, true, true},
        {"Linux disk", std::nullopt, false, false},
    };
    const struct {
        const char* policy;
        QSet<QString> written;  // besides the fitted names, where the names are fitted
        bool stops;
    } policies[] = {
        {"stop", {}, true},
        {"ignore", {}, false},
        {"new-mask", {QStringLiteral("x_a.jpg")}, false},
    };
    for (const auto& target : targets) {
        for (const auto& policy : policies) {
            const std::string row = std::string(target.name) + " / " + policy.policy;
            QDir(Dst).removeRecursively();
            QDir().mkpath(Dst);
            FileSystemNames::SetKindSeam({});
            if (target.kind)
                TargetIs(*target.kind);
            Choose(QStringLiteral("copy"), QString::fromLatin1(policy.policy), Dst, QStringLiteral("Other"));
            settings.WindowsNames = target.windowsNames;
            const TGenerationPlan plan = Plan(xml);
            QList<QStringList> clashPaths;
            const QStringList clashes = Codes(plan, QStringLiteral("clash"), &clashPaths);
            const QStringList changed = Codes(plan, QStringLiteral("changed-name"));
            if (target.fits) {
                EXPECT_EQ(changed.size(), 4) << row << ": " << changed.join(QLatin1Char('\n')).toStdString();
                for (const char* shown : {"12_30.jpg", "CON_.jpg", "name_", "Trip_"})
                    EXPECT_TRUE(changed.join(QLatin1Char('\n')).contains(QLatin1String(shown))) << row << " " << shown;
                ASSERT_EQ(clashPaths.size(), 1) << row;
                EXPECT_EQ(clashPaths.first(), (QStringList{upper, lower})) << row << ": both photos named";
                EXPECT_EQ(plan.WouldStop(), policy.stops) << row;
                EXPECT_EQ(PlannedUnderDst(plan), fitted + policy.written) << row;
            } else {
                EXPECT_TRUE(changed.isEmpty()) << row;
                EXPECT_TRUE(clashes.isEmpty()) << row;
                EXPECT_EQ(PlannedUnderDst(plan),
                          (QSet<QString>{QStringLiteral("12:30.jpg"), QStringLiteral("CON.jpg"), QStringLiteral("name."),
                                         QStringLiteral("A.jpg"), QStringLiteral("a.jpg"), QStringLiteral("Trip./b.jpg")}))
                    << row;
            }
            const QSet<QString> planned = PlannedUnderDst(plan);
            EXPECT_EQ(Run(xml), !plan.WouldStop()) << row << " " << runError.toStdString();
            // A plan goes on past a stop to show every problem; the run stops there, having
            // written nothing the plan did not list.
            if (plan.WouldStop()) {
                EXPECT_TRUE(planned.contains(OnDiskUnderDst())) << row;
                EXPECT_FALSE(QFileInfo::exists(Dst + QStringLiteral("/a.jpg"))) << row;
            } else {
                EXPECT_EQ(OnDiskUnderDst(), planned) << row << ": the run writes exactly the plan";
            }
            if (target.fits) {
                EXPECT_EQ(ReadTestFile(Dst + QStringLiteral("/A.jpg")), "upper") << row << ": the first photo keeps the name";
            }
        }
    }
}

// A name already at the target in another letter case is taken where case is ignored, and the
// photo's own name in another case is no conflict for a rename.
TEST_F(TargetNamesRunTest, NamesTakenInAnotherCase)
{
    AddMask(QStringLiteral("Var"), QStringLiteral("VAR1"));
    const QString var = QStringLiteral("TypeFormula=\"F\" Formula=\"Var\" VAR1=\"%1\"");
    const struct {
        const char* name;
        const char* action;
        const char* existing;  // a file already there (Dst for a copy, Src for a rename)
        const char* photo;
        const char* newName;   // empty: the photo's own
        const char* problem;   // empty: none
        const char* result;    // where the photo is after the run, relative to the folder
    } rows[] = {
        {"CopyOntoAnotherCase", "copy", "IMG_1.JPG", "img_1.jpg", "", "exists", ""},
        {"RenameToAnotherCaseOfItsOwnName", "rename", "", "x.JPG", "x.jpg", "", "x.jpg"},
        {"RenameOntoAnotherFilesOtherCase", "rename", "q.jpg", "p.jpg", "Q.jpg", "exists", "p.jpg"},
    };
    for (const auto& row : rows) {
        QDir(Src).removeRecursively();
        QDir(Dst).removeRecursively();
        QDir().mkpath(Dst);
        const bool copy = QLatin1String(row.action) == QLatin1String("copy");
        const QString folder = copy ? Dst : Src;
        if (*row.existing)
            WriteTestFile(folder + QLatin1Char('/') + QLatin1String(row.existing), "OLD");
        const QString photo = MakePhoto(QLatin1String(row.photo), "NEW");
        Choose(QLatin1String(row.action), QStringLiteral("ignore"), Dst);
        settings.WindowsNames = true;
        const QString xml = ProjectXml({}, {Photo(photo, *row.newName ? var.arg(QLatin1String(row.newName)) : QString())});
        const TGenerationPlan plan = Plan(xml);
        QStringList codes;
        for (const TPlanProblem& p : plan.Problems)
            codes << p.Code;
        EXPECT_EQ(codes, *row.problem ? QStringList{QLatin1String(row.problem)} : QStringList()) << row.name;
        ASSERT_TRUE(Run(xml)) << row.name;
        if (copy) {
            EXPECT_EQ(GeneratedPhotos(), QStringList{Dst + QStringLiteral("/IMG_1.JPG")}) << "the copy follows the file there";
        }
        if (*row.existing) {
            EXPECT_EQ(ReadTestFile(folder + QLatin1Char('/') + QLatin1String(row.existing)), "OLD") << row.name;
        }
        if (*row.result) {
            EXPECT_EQ(ReadTestFile(Src + QLatin1Char('/') + QLatin1String(row.result)), "NEW") << row.name;
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), copy ? 1 : 1 + (*row.existing ? 1 : 0)) << row.name;
    }
}

// On a real FAT disk, where the machine can mount one: the same names, found by the disk's own kind.
TEST_F(TargetNamesRunTest, RealFatImage)
{
    const TImageMount image(TempPath(QStringLiteral("fat.img")), 8 << 20, {QStringLiteral("mkfs.vfat")}, Dst);
    if (!image.Mounted())
        GTEST_SKIP() << "no FAT image on this machine: " << image.Reason().toStdString();
    const QString colon = MakePhoto(QStringLiteral("12:30.jpg"), "colon");
    const QString upper = MakePhoto(QStringLiteral("A.jpg"), "upper");
    const QString lower = MakePhoto(QStringLiteral("a.jpg"), "lower");
    Choose(QStringLiteral("copy"), QStringLiteral("ignore"), Dst);
    const QString xml = ProjectXml({}, {Photo(colon), Photo(upper), Photo(lower)});
    const TGenerationPlan plan = Plan(xml);
    EXPECT_EQ(Codes(plan, QStringLiteral("changed-name")).size(), 1);
    EXPECT_EQ(Codes(plan, QStringLiteral("clash")).size(), 1);
    const QSet<QString> planned = PlannedUnderDst(plan);
    EXPECT_EQ(planned, (QSet<QString>{QStringLiteral("12_30.jpg"), QStringLiteral("A.jpg")}));
    ASSERT_TRUE(Run(xml)) << runError.toStdString();
    EXPECT_EQ(OnDiskUnderDst(), planned);
}
