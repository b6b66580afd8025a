// Qt's own dialogs speak the program's language.

#include "app/i18n/QtTranslations.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Checks how a language name becomes a QLocale language and how Qt's own button texts follow it.
// The table runs names in English and in the language itself, in another letter case, empty and
// unknown; the last two come out as French. The second test installs the translation on the
// running application, then takes it off again, because the application object is shared with the
// other tests.
struct LanguageCase {
    const char* name;
    const char* languageName;
    QLocale::Language expected;
};
void PrintTo(const LanguageCase& row, std::ostream* os) { *os << row.name; }

class LocaleOfLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LocaleOfLanguageTest, NamesAreReadInEnglishOrInTheLanguageItself)
{
    // The names are written as UTF-8 bytes, so "Français" has to be decoded with fromUtf8 to keep
    // its ç.
    EXPECT_EQ(LocaleOfLanguage(QString::fromUtf8(GetParam().languageName)).language(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, LocaleOfLanguageTest,
                         ::testing::Values(LanguageCase{"NoneChosen", "", QLocale::French},
                                           LanguageCase{"English", "English", QLocale::English},
                                           LanguageCase{"CaseIgnored", "english", QLocale::English},
                                           LanguageCase{"NativeName", "Français", QLocale::French},
                                           LanguageCase{"NativeGerman", "Deutsch", QLocale::German},
                                           LanguageCase{"EnglishNameOfGerman", "German", QLocale::German},
                                           LanguageCase{"Unknown", "Klingon", QLocale::French}),
                         RowName());

TEST(QtTranslationsTest, TheStandardButtonsSpeakFrenchByDefault)
{
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Without the French catalogue there is nothing to load, so the test is skipped instead of
    // failing on such an installation.
    if (!QFileInfo::exists(path + QStringLiteral("/qtbase_fr.qm")))
        GTEST_SKIP() << "Qt's translations are not installed in " << path.toStdString();
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance(), {}));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    // Deleting a QTranslator also removes it from the application. The search finds only children
    // of the application object, so the installed translator has to be parented there.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());  // leaves the other tests in English
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
