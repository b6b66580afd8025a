// A card ingested by copy and move runs: copies read back and a spoilt one caught, the run's
// manifest checked by xxh128sum and taken back by undo, photos already at the target (or twice
// in the card) not copied again, and whether the card may be formatted.
#include "tests/plugins/rename/engine/RenameRunSupport.h"
#include "platform/files/Manifest.h"
#include "platform/journal/Undo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <unistd.h>

namespace {

// A small card lies in Src/DCIM; each test runs a copy or move of it and then judges the outcome
// from several sides: the files in the target, the log, the project's paths, and the manifest as
// the outside tool xxh128sum reads it. The hooks inherited from the fixture let a test spoil a
// copy or declare a folder a removable volume.
class IngestRunTest : public RenameRunFixture {
protected:
    QString card;

    void SetUp() override
    {
        RenameRunFixture::SetUp();
        card = Src + QStringLiteral("/DCIM");
        // One mask keeps a photo's own name, the other puts x_ before it. A second run with the
        // other mask finds its target names free, so a photo that is not copied again was
        // recognised by something other than its name.
        AddMask(QStringLiteral("Own"), QStringLiteral("F"));
        AddMask(QStringLiteral("Prefixed"), QStringLiteral("\"x_\"+F"));
        // The usual choice; tests that need another action or policy call Choose again.
        Choose(QStringLiteral("copy"), QStringLiteral("stop"), Dst);
    }
    QString Shot(const QString& name, const QByteArray& bytes) { return MakePhoto(QStringLiteral("DCIM/") + name, bytes); }
    // The card's photos straight in the project's root, named by Mask.
    QString CardXml(const QStringList& photos, const QString& mask = QStringLiteral("Own")) const
    {
        std::vector<TItem> items;
        for (const QString& photo : photos)
            items.push_back(Photo(photo));
        return ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"%1\"").arg(mask), std::move(items));
    }
    QStringList Manifests(const QString& folder) const
    {
        // Hidden entries are included, so a manifest is found whether or not its name begins with
        // a dot.
        QStringList found;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (Manifest::IsManifestName(name))
                found << folder + QLatin1Char('/') + name;
        // Oldest first: tests with two runs take last() for the manifest of the second.
        std::sort(found.begin(), found.end(), Manifest::Older);
        return found;
    }
    // xxh128sum's verdict on Manifest, run where the manifest is, as a user would.
    int Check(const QString& manifest, QString* said = nullptr) const
    {
        QProcess sum;
        // The paths in a manifest are relative to its folder, so the tool has to be started there.
        sum.setWorkingDirectory(QFileInfo(manifest).absolutePath());
        sum.start(QStringLiteral("xxh128sum"), {QStringLiteral("-c"), QFileInfo(manifest).fileName()});
        EXPECT_TRUE(sum.waitForFinished(60000)) << "xxh128sum did not end";
        if (said)
            *said = QString::fromUtf8(sum.readAllStandardOutput() + sum.readAllStandardError());
        // A tool that crashed gives -1, which cannot be taken for the 0 of a good check. 1 or more
        // is the tool's own complaint.
        return sum.exitStatus() == QProcess::NormalExit ? sum.exitCode() : -1;
    }
    QStringList ManifestLines(const QString& manifest) const
    {
        // The final line break would otherwise add an empty line to the count. Sorting keeps the
        // tests from depending on the order in which the lines were written.
        QStringList lines = QString::fromUtf8(ReadTestFile(manifest)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }
    QStringList LinesWith(const QString& part) const
    {
        // The severity is not looked at. An empty part matches every line, which is how a failing
        // test prints the whole log.
        QStringList found;
        for (const auto& [severity, text] : output.Reports)
            if (text.contains(part))
                found << text;
        return found;
    }
    QStringList DstPhotos() const
    {
        // The tests compare this list with photos alone while a manifest lies in the same folder,
        // so they count on Snapshot leaving manifests out.
        QStringList names = Snapshot(Dst).keys();
        names.sort();
        return names;
    }
};

} // namespace

TEST_F(IngestRunTest, ACopySpoiltBeforeItIsReadBackFailsThatPhotoOnly)
{
    const QString a = Shot(QStringLiteral("IMG_0001.JPG"), QByteArray(300000, 'a'));
    const QString b = Shot(QStringLiteral("IMG_0002.JPG"), QByteArray(300000, 'b'));
    const QString c = Shot(QStringLiteral("IMG_0003.JPG"), QByteArray(300000, 'c'));
    // The disk gives back other bytes than were written, for the second photo only.
    beforeReadBack = [](int fd, const QString& target) {
        if (target.endsWith(QLatin1String("IMG_0002.JPG"))) {
            // One byte in the middle of the 300000 is overwritten after the copy was written. The
            // size stays the same, so only reading the content back can tell.
            ASSERT_EQ(::pwrite(fd, "X", 1, 150000), 1);
        }
    };
    // Under ignore the run leaves the second photo out and goes on to the third; under stop it
    // ends there and keeps the first copy.
    const struct {
        const char* policy;
        QStringList copied;  // what the target holds after the run
        bool goesOn;
    } cases[] = {
        {"ignore", {QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0003.JPG")}, true},
        {"stop", {QStringLiteral("IMG_0001.JPG")}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.policy);
        // The copies of the pass before would otherwise be in the way of this one.
        QDir(Dst).removeRecursively();
        output.Clear();
        Choose(QStringLiteral("copy"), QLatin1String(row.policy), Dst);
        // The result is not looked at here; the target, the log and the message boxes tell the two
        // policies apart.
        Run(CardXml({a, b, c}));
        EXPECT_EQ(DstPhotos(), row.copied);
        EXPECT_EQ(QDir(Dst).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".mbt-")), QStringList())
            << "no temporary file is left";
        EXPECT_EQ(ReadTestFile(b), QByteArray(300000, 'b')) << "the source is untouched";
        const QStringList said = LinesWith(QStringLiteral("IMG_0002.JPG"));
        // One failure gives one line, not a second one for the missing copy.
        ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(said.first().contains(QStringLiteral("la copie relue diffère de l'original"))) << said.first().toStdString();
        // A box is shown when the failure ends the run; otherwise the log is enough.
        EXPECT_EQ(output.Boxes.size(), row.goesOn ? 0 : 1);
        // What did arrive is listed, and checks.
        const QStringList manifests = Manifests(Dst);
        // Even a run that was stopped leaves a manifest: two lines under ignore, one under stop,
        // and none for the spoilt copy, which would make the check fail.
        ASSERT_EQ(manifests.size(), 1);
        EXPECT_EQ(ManifestLines(manifests.first()).size(), row.copied.size());
        EXPECT_EQ(Check(manifests.first()), 0);
    }
}

TEST_F(IngestRunTest, WithoutVerificationTheSpoiltCopyIsNotReadBack)
{
    const QString a = Shot(QStringLiteral("IMG_0001.JPG"), "AAAA");
    bool readBack = false;
    // The hook does nothing but note that it was called; with verification off there must be no
    // reading back to precede.
    beforeReadBack = [&readBack](int, const QString&) { readBack = true; };
    settings.Verify = false;
    ASSERT_TRUE(Run(CardXml({a})));
    EXPECT_FALSE(readBack);
    EXPECT_EQ(ReadTestFile(Dst + QStringLiteral("/IMG_0001.JPG")), "AAAA");
    // The manifest is written all the same: its hashes are of the bytes read while copying.
    ASSERT_EQ(Manifests(Dst).size(), 1);
    EXPECT_EQ(Check(Manifests(Dst).first()), 0);
}

TEST_F(IngestRunTest, TheManifestOfACopyOrAMoveChecksWithXxh128sum)
{
    // A constant folder name, so the level made from the card's folder is known to be 2024.
    AddMask(QStringLiteral("Dated"), QStringLiteral("\"2024\""));
    for (const char* action : {"copy", "move"}) {
        SCOPED_TRACE(action);
        // A copy leaves its sources and a move does not; clearing both sides gives the two actions
        // the same start.
        QDir(Src).removeRecursively();
        QDir(Dst).removeRecursively();
        output.Clear();
        // Names and sizes that could upset a manifest: a file of 3 MiB, a name outside ASCII, two
        // blanks in a row like those between hash and path, and a file of no bytes.
        const QStringList photos{Shot(QStringLiteral("IMG_0001.JPG"), QByteArray(3 << 20, 'j')),
                                 Shot(QStringLiteral("accentué.jpg"), "B"), Shot(QStringLiteral("two  blanks.jpg"), "T"),
                                 Shot(QStringLiteral("empty.jpg"), QByteArray())};
        Shot(QStringLiteral("IMG_0001.CR2"), "raw");  // a companion is listed too
        Choose(QLatin1String(action), QStringLiteral("stop"), Dst);
        std::vector<TItem> items;
        for (const QString& photo : photos)
            items.push_back(Photo(photo));
        // The card's folder becomes a level of the target: paths relative to the target folder.
        ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Own\""),
                                   {Folder(card, QStringLiteral("TypeFormulaDir=\"F\" FormulaDir=\"Dated\""), std::move(items))})));
        const QStringList manifests = Manifests(Dst);
        ASSERT_EQ(manifests.size(), 1);
        QString said;
        EXPECT_EQ(Check(manifests.first(), &said), 0) << said.toStdString();
        // Four photos and the raw companion make five.
        EXPECT_EQ(said.count(QStringLiteral(": OK")), 5) << said.toStdString();
        // A line is the hash, two blanks and the path from the manifest's folder. The blanks
        // inside the name must come through as they are, and the hash is worked out again from the
        // copy itself.
        EXPECT_TRUE(ManifestLines(manifests.first()).contains(
            QStringLiteral("%1  2024/two  blanks.jpg").arg(HashFile(Dst + QStringLiteral("/2024/two  blanks.jpg"))->Hex())))
            << ManifestLines(manifests.first()).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(LinesWith(manifests.first()).size(), 1) << "the log names the manifest";
    }
}

TEST_F(IngestRunTest, ANameXxh128sumCannotReadIsLeftOutAndSaid)
{
    // A line break inside a name would cut its manifest line in two.
    const QString odd = Shot(QStringLiteral("line\nbreak.jpg"), "N");
    const QString plain = Shot(QStringLiteral("plain.jpg"), "P");
    Choose(QStringLiteral("copy"), QStringLiteral("ignore"), Dst);  // the photo keeps its own name
    ASSERT_TRUE(Run(CardXml({odd, plain})));
    ASSERT_EQ(Manifests(Dst).size(), 1);
    // A name written with its line break would add lines and show in this count.
    EXPECT_EQ(ManifestLines(Manifests(Dst).first()).size(), 1);
    EXPECT_EQ(Check(Manifests(Dst).first()), 0);
    // Leaving a photo out must be said once in the log, or the user would believe it was listed.
    EXPECT_EQ(LinesWith(QStringLiteral("ne peut pas figurer dans le manifeste")).size(), 1) << LinesWith(QString()).join(QLatin1Char('\n')).toStdString();
}

TEST_F(IngestRunTest, UndoTakesTheManifestBackWithTheCopies)
{
    const QString a = Shot(QStringLiteral("IMG_0001.JPG"), "A");
    AddMask(QStringLiteral("Dated"), QStringLiteral("\"2024\""));
    // The photo goes into a folder the run makes, so undo has a folder, a copy and a manifest to
    // take back.
    ASSERT_TRUE(Run(ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Own\""),
                               {Folder(card, QStringLiteral("TypeFormulaDir=\"F\" FormulaDir=\"Dated\""), {Photo(a)})})));
    ASSERT_EQ(Manifests(Dst).size(), 1);
    TJournal journal;
    // The undo works from the journal the run wrote, read again from the disk, and not from
    // anything kept in memory.
    ASSERT_TRUE(Journal::Read(Journal::Last(journalFolder), journal, nullptr));
    const TUndoReport report = UndoJournal(journal, false);
    EXPECT_TRUE(report.Refused.empty());
    // The manifest has a step of its own kind in the report, and that step must have been carried
    // out, not merely planned.
    EXPECT_TRUE(std::any_of(report.Steps.begin(), report.Steps.end(), [](const TUndoStep& s) {
        return s.Action == TUndoAction::RemoveManifest && s.Outcome == TUndoOutcome::Done;
    }));
    // Folders and hidden entries are listed too, so a remaining 2024 folder or manifest would be
    // seen.
    EXPECT_EQ(QDir(Dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "the target is as the run found it";
}

TEST_F(IngestRunTest, ACardImportedAgainCopiesOnlyItsNewPhotos)
{
    settings.SkipIdentical = true;
    QStringList photos;
    // The files are 1001, 1002 and 1003 bytes long with different letters, so no photo is a
    // duplicate of another in the card.
    for (int i = 1; i <= 3; ++i)
        photos << Shot(QStringLiteral("IMG_000%1.JPG").arg(i), QByteArray(1000 + i, char('a' + i)));
    ASSERT_TRUE(Run(CardXml(photos)));
    EXPECT_EQ(DstPhotos().size(), 3);

    // The same card again: nothing copied, every photo said to be there, with where.
    output.Clear();
    // The plan already has to tell which photos are there, before anything is run.
    const TGenerationPlan plan = Plan(CardXml(photos));
    int present = 0;
    for (const TPlanProblem& p : plan.Problems)
        if (p.Code == QLatin1String("already-present")) {
            ++present;
            // First the photo on the card, then the copy that was found, which must lie in the
            // target.
            EXPECT_EQ(p.Paths.size(), 2);
            EXPECT_TRUE(p.Paths.value(1).startsWith(Dst)) << p.Paths.join(QLatin1Char(' ')).toStdString();
        }
    EXPECT_EQ(present, 3);
    ASSERT_TRUE(Run(CardXml(photos)));
    // The count is still that of the first run: a second manifest would be an empty one.
    EXPECT_EQ(Manifests(Dst).size(), 1) << "a run that copied nothing lists nothing";
    EXPECT_EQ(LinesWith(QStringLiteral("déjà présente dans la destination")).size(), 3);
    EXPECT_EQ(LinesWith(QStringLiteral("3 photos déjà présentes")).size(), 1);
    // Photos that were not copied still have a place in the target, and the generated project has
    // to point there.
    EXPECT_EQ(GeneratedPhotos().size(), 3) << "the project follows the copies already there";

    // Two new photos, and another mask: the manifest, not the names, knows the first three.
    output.Clear();
    photos << Shot(QStringLiteral("IMG_0004.JPG"), "new four") << Shot(QStringLiteral("IMG_0005.JPG"), "new five");
    // x_IMG_0001.JPG to x_IMG_0003.JPG are free names, so a check by name would copy the first
    // three again.
    ASSERT_TRUE(Run(CardXml(photos, QStringLiteral("Prefixed"))));
    const QStringList expected{QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG"), QStringLiteral("IMG_0003.JPG"),
                               QStringLiteral("x_IMG_0004.JPG"), QStringLiteral("x_IMG_0005.JPG")};
    EXPECT_EQ(DstPhotos(), expected);
    const QStringList manifests = Manifests(Dst);
    ASSERT_EQ(manifests.size(), 2);
    // The first three are listed in the older manifest and are not repeated in the newer one.
    EXPECT_EQ(ManifestLines(manifests.last()).size(), 2) << "the second import lists exactly its two copies";
    // The second run must leave the first manifest valid as well.
    for (const QString& m : manifests)
        EXPECT_EQ(Check(m), 0);
}

TEST_F(IngestRunTest, TwoPhotosWithTheSameBytesAreCopiedOnce)
{
    settings.SkipIdentical = true;
    const QString a = Shot(QStringLiteral("IMG_0001.JPG"), "same bytes");
    const QString b = Shot(QStringLiteral("IMG_0002.JPG"), "same bytes");
    // Ten bytes like the other two, with another content: it has to be copied.
    const QString c = Shot(QStringLiteral("IMG_0003.JPG"), "same size!");  // the size alone is no duplicate
    const TGenerationPlan plan = Plan(CardXml({a, b, c}));
    const auto duplicate = std::find_if(plan.Problems.begin(), plan.Problems.end(),
                                        [](const TPlanProblem& p) { return p.Code == QLatin1String("duplicate"); });
    ASSERT_NE(duplicate, plan.Problems.end());
    // The photo left out comes first, then the one whose copy stands for it: the earlier in the
    // project is kept.
    EXPECT_EQ(duplicate->Paths, (QStringList{b, a}));
    ASSERT_TRUE(Run(CardXml({a, b, c})));
    EXPECT_EQ(DstPhotos(), (QStringList{QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0003.JPG")}));
    const QStringList said = LinesWith(QStringLiteral("a les mêmes octets que"));
    ASSERT_EQ(said.size(), 1);
    // The line begins with the photo that was not copied and names the one it equals, the same
    // order as in the plan.
    EXPECT_TRUE(said.first().startsWith(b) && said.first().contains(a)) << said.first().toStdString();
}

TEST_F(IngestRunTest, AManifestIsTrustedOnlyWhereItStillHolds)
{
    settings.SkipIdentical = true;
    // Both texts, and the "other bytes" written later, are 11 bytes long, so a size never gives
    // the change away.
    const QString a = Shot(QStringLiteral("IMG_0001.JPG"), "first photo");
    const QString b = Shot(QStringLiteral("IMG_0002.JPG"), "second one!");
    ASSERT_TRUE(Run(CardXml({a, b})));
    // value(0) gives an empty string when there is no manifest, and the next line then ends the
    // test cleanly.
    const QString manifest = Manifests(Dst).value(0);
    ASSERT_FALSE(manifest.isEmpty());
    // The first copy rewritten since with other bytes of its size, the manifest left as it was
    // (older than the change); lines no run writes added to it.
    WriteTestFile(Dst + QStringLiteral("/IMG_0001.JPG"), "other bytes");
    QFile file(manifest);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Four ways to be no valid line: no hash at all, a path that leaves the folder, a hash with
    // the letter g, and a single blank after the hash.
    file.write("not a line\n"
               "0123456789abcdef0123456789abcdef  ../outside.jpg\n"
               "0123456789abcdef0123456789abcdeg  bad-digit.jpg\n"
               "0123456789abcdef0123456789abcdef /one-blank.jpg\n");
    // The added lines must reach the disk before the time is set; written later, at the close,
    // they would set it to the present again.
    ASSERT_TRUE(file.flush());
    // Both copies are now newer than the manifest. The second must still be recognised, so a later
    // date alone does not make a copy unknown; changed bytes do.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    file.close();
    output.Clear();
    // With the prefix a fresh copy gets a name of its own, so its presence or absence shows how
    // each photo was judged.
    ASSERT_TRUE(Run(CardXml({a, b}, QStringLiteral("Prefixed"))));
    EXPECT_EQ(ReadTestFile(Dst + QStringLiteral("/x_IMG_0001.JPG")), "first photo") << "a changed copy is no copy";
    EXPECT_FALSE(QFile::exists(Dst + QStringLiteral("/x_IMG_0002.JPG"))) << "an unchanged one is";
    // Each of the four added lines is reported, and none of them keeps the valid ones from being
    // used.
    EXPECT_EQ(LinesWith(QStringLiteral("Ligne de manifeste ignorée")).size(), 4);
}

TEST_F(IngestRunTest, TheCardMayBeFormattedOnlyWhenEveryPhotoIsSafe)
{
    // The test declares Src to be a removable volume and everything else not to be. The verdict
    // about formatting is given for that volume, and names it.
    removableVolume = [this](const QString& path) { return path.startsWith(Src) ? Src : QString(); };
    settings.SkipIdentical = true;
    const QString a = Shot(QStringLiteral("IMG_0001.JPG"), "A1");
    const QString b = Shot(QStringLiteral("IMG_0002.JPG"), "B2");
    const QString c = Shot(QStringLiteral("IMG_0003.JPG"), "C3");
    // No run wrote this file, so no manifest lists it. It has the photo's own name and the same
    // bytes, and must count as present instead of stopping the run as a clash.
    WriteTestFile(Dst + QStringLiteral("/IMG_0003.JPG"), "C3");  // already there

    ASSERT_TRUE(Run(CardXml({a, b, c})));
    // The two numbers have to add up to the card's three photos: two copied and read back, one
    // found.
    EXPECT_EQ(LinesWith(QStringLiteral("La carte %1 peut être formatée : ses 3 photos sont dans la destination (2 copiées et "
                                       "vérifiées, 1 déjà présentes)").arg(Src)).size(), 1)
        << LinesWith(QStringLiteral("carte")).join(QLatin1Char('\n')).toStdString();

    // A copy that reads back wrong: the card must not be formatted, and the photo is named.
    QDir(Dst).removeRecursively();
    output.Clear();
    beforeReadBack = [](int fd, const QString& target) {
        if (target.endsWith(QLatin1String("IMG_0002.JPG"))) {
            // The photo has two bytes; the first is overwritten, so the size still agrees.
            ASSERT_EQ(::pwrite(fd, "X", 1, 0), 1);
        }
    };
    // Under ignore the run goes on to its end and succeeds, although one photo failed. The verdict
    // on the card therefore cannot rest on the run's result.
    Choose(QStringLiteral("copy"), QStringLiteral("ignore"), Dst);
    ASSERT_TRUE(Run(CardXml({a, b, c})));
    // The target was emptied, so the third photo is copied this time, and the second is the one
    // that is missing.
    EXPECT_EQ(LinesWith(QStringLiteral("La carte %1 ne doit pas encore être formatée : 1 de ses 3 photos ne sont pas "
                                       "copiées et vérifiées : IMG_0002.JPG").arg(Src)).size(), 1)
        << LinesWith(QStringLiteral("carte")).join(QLatin1Char('\n')).toStdString();

    // Unverified copies prove nothing: no word about the card.
    QDir(Dst).removeRecursively();
    output.Clear();
    // Without the hook no copy is spoilt, and the missing verification is the one reason left for
    // the silence.
    beforeReadBack = {};
    settings.Verify = false;
    ASSERT_TRUE(Run(CardXml({a, b, c})));
    // Both verdicts begin with these words, so neither may appear.
    EXPECT_TRUE(LinesWith(QStringLiteral("La carte")).isEmpty());
}

TEST_F(IngestRunTest, ASecondTargetGetsTheSameVerifiedCopiesItsOwnManifestAndIsUndone)
{
    // The folder does not exist yet; the run has to make it, and the undo at the end has to remove
    // it.
    const QString second = tempDir.filePath(QStringLiteral("backup"));
    settings.SecondTargetDir = second;
    AddMask(QStringLiteral("Dated"), QStringLiteral("\"2024\""));
    const QString a = Shot(QStringLiteral("IMG_0001.JPG"), "first");
    const QString b = Shot(QStringLiteral("IMG_0002.JPG"), "second");
    // Not an item of the project: it must reach the second target as a companion.
    Shot(QStringLiteral("IMG_0001.CR2"), "raw");
    const QString xml = ProjectXml(QStringLiteral("TypeFormula=\"F\" Formula=\"Own\""),
                                   {Folder(card, QStringLiteral("TypeFormulaDir=\"F\" FormulaDir=\"Dated\""), {Photo(a), Photo(b)})});
    QStringList planned;
    // The second path is part of the plan and has the same folders and names under its own root.
    for (const TPlanEntry& e : Plan(xml).Entries)
        if (!e.IsFolder)
            planned << e.SecondTarget;
    EXPECT_EQ(planned, (QStringList{second + QStringLiteral("/2024/IMG_0001.JPG"), second + QStringLiteral("/2024/IMG_0002.JPG")}));
    QStringList readBack;
    beforeReadBack = [&readBack](int, const QString& target) { readBack << target; };
    ASSERT_TRUE(Run(xml));
    // The names in a snapshot are relative to its folder, so two equal trees compare equal under
    // different roots.
    EXPECT_EQ(Snapshot(second), Snapshot(Dst));
    EXPECT_EQ(Snapshot(second).keys(), (QStringList{"2024/IMG_0001.CR2", "2024/IMG_0001.JPG", "2024/IMG_0002.JPG"}));
    // Two photos and the raw file; the copies in the first target are sifted out by the folder's
    // name.
    EXPECT_EQ(readBack.filter(second).size(), 3) << "the second copies are read back too";
    // Each target can be checked alone, say when the backup is carried elsewhere: it has its own
    // manifest with all three files.
    for (const QString& root : {Dst, second}) {
        ASSERT_EQ(Manifests(root).size(), 1) << root.toStdString();
        EXPECT_EQ(ManifestLines(Manifests(root).first()).size(), 3);
        EXPECT_EQ(Check(Manifests(root).first()), 0);
    }
    TJournal journal;
    ASSERT_TRUE(Journal::Read(Journal::Last(journalFolder), journal, nullptr));
    // One journal covers both targets, so a single undo takes back both sets of copies.
    const TUndoReport report = UndoJournal(journal, false);
    EXPECT_TRUE(report.Refused.empty());
    EXPECT_FALSE(QFileInfo::exists(second)) << "the run made the second target: it goes with its copies";
    // This list is empty both for an empty folder and for none, so it does not say whether Dst
    // itself remains.
    EXPECT_EQ(QDir(Dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(IngestRunTest, AFailureOnTheSecondTargetIsThatTargetsAndStopsOnlyUnderStop)
{
    const QString second = tempDir.filePath(QStringLiteral("backup"));
    settings.SecondTargetDir = second;
    const QString a = Shot(QStringLiteral("IMG_0001.JPG"), "first");
    const QString b = Shot(QStringLiteral("IMG_0002.JPG"), "second");
    const QString c = Shot(QStringLiteral("IMG_0003.JPG"), "third");
    // IMG_0002.JPG is in each list because the file in the way stays there. new-mask gives the
    // same list as ignore: the second target does not get an x_ name, which would set it apart
    // from the first.
    const struct {
        const char* policy;
        QStringList secondHolds;
        bool goesOn;
    } rows[] = {
        {"new-mask", {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}, true},
        {"ignore", {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}, true},
        {"stop", {"IMG_0001.JPG", "IMG_0002.JPG"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.policy);
        QDir(Dst).removeRecursively();
        QDir(second).removeRecursively();
        // Put back on each pass, so the second photo meets the same obstacle under all three
        // policies.
        WriteTestFile(second + QStringLiteral("/IMG_0002.JPG"), "in the way");
        output.Clear();
        // The other mask is named for each policy, though only new-mask has a use for one.
        Choose(QStringLiteral("copy"), QLatin1String(row.policy), Dst, QStringLiteral("Prefixed"));
        settings.SecondTargetDir = second;
        Run(CardXml({a, b, c}));
        // Under stop the first target still has the second photo: the failure is on the other side
        // and ends the run before the third.
        EXPECT_EQ(DstPhotos(), row.goesOn ? (QStringList{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"})
                                          : (QStringList{"IMG_0001.JPG", "IMG_0002.JPG"}))
            << "the first target has its copies";
        EXPECT_EQ(Snapshot(second).keys(), row.secondHolds);
        // The bytes are read as well, since the name alone would be there even if the photo had
        // replaced the file.
        EXPECT_EQ(ReadTestFile(second + QStringLiteral("/IMG_0002.JPG")), "in the way") << "nothing is written over";
        const QStringList said = LinesWith(QStringLiteral("Seconde destination %1").arg(second));
        ASSERT_EQ(said.size(), 1);
        // The line names the second target and the source photo, so the user knows which copy is
        // lacking and where.
        EXPECT_TRUE(said.first().contains(b)) << said.first().toStdString();
        EXPECT_EQ(output.Boxes.size(), row.goesOn ? 0 : 1);
    }
}
