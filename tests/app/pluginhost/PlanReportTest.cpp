// How a plan reads for the user and for scripts: problems by the catalogue's words, the JSON by
// their codes.
#include "app/pluginhost/PlanReport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

TEST(PlanReport, ProblemsReadAsWordsAndScriptsKeepTheCodes)
{
    TMainMessages messages;
    messages.ProblemClash = QStringLiteral("Same name");  // as a language file sets it
    TGenerationPlan plan;
    plan.Problems = {{QStringLiteral("exists"), QStringLiteral("a.jpg existe"), {QStringLiteral("/t/a.jpg")}, true},
                     {QStringLiteral("clash"), QStringLiteral("b et c"), {}, false},
                     {QStringLiteral("formula"), QStringLiteral("erreur"), {}, false},
                     {QStringLiteral("missing-source"), QStringLiteral("d absent"), {}, false},
                     {QStringLiteral("future-code"), QStringLiteral("inconnu"), {}, false}};
    EXPECT_EQ(ProblemLines(plan, messages),
              (QStringList{QStringLiteral("Nom déjà pris : a.jpg existe: /t/a.jpg (arrête la génération)"),
                           QStringLiteral("Same name : b et c"), QStringLiteral("Erreur dans le masque : erreur"),
                           QStringLiteral("Photo absente : d absent"),
                           QStringLiteral("future-code : inconnu")}));  // a code the catalogue lacks shows as it is
    const QJsonArray problems = PlanJson(plan).object().value(QStringLiteral("problems")).toArray();
    ASSERT_EQ(problems.size(), 5);
    EXPECT_EQ(problems[1].toObject().value(QStringLiteral("code")).toString(), QStringLiteral("clash"));
}

} // namespace
