/*
 * Declares the two folder options, reads them from a parsed command line and passes the choice on
 * to the run overrides. AddTo has to run before the parser parses, IsSet and Read after it. The
 * choice is handed over unchanged, so two empty strings mean that neither option was used.
 */
#include "app/cli/FolderOptions.h"
#include "pluginapi/GenerationControl.h"

#include <QCommandLineParser>

void TFolderChoice::AddTo(TRunOverrides& overrides) const
{
    overrides.FolderFormula = Formula;
    overrides.FolderMask = Mask;
}

TFolderOptions::TFolderOptions()
    : m_formula(QStringLiteral("folder-formula"),
                QStringLiteral("For this run only, put each copied or moved photo into the sub-folders the formula gives "
                               "under the target, \"/\" between levels, with the variables of its file mask, e.g. "
                               "'FormatDate(\"yyyy/mm/dd\";DATETAKEN)'."),
                QStringLiteral("TEXT")),
      m_mask(QStringLiteral("folder-mask"),
             QStringLiteral("For this run only, the same with the formula of a mask of the templates folder, by name."),
             QStringLiteral("NAME"))
{
}

void TFolderOptions::AddTo(QCommandLineParser& parser) const { parser.addOptions({m_formula, m_mask}); }

bool TFolderOptions::IsSet(const QCommandLineParser& parser) const { return parser.isSet(m_formula) || parser.isSet(m_mask); }

TFolderChoice TFolderOptions::Read(const QCommandLineParser& parser, QString* problem) const
{
    TFolderChoice choice;
    // The formula keeps its outer spaces and is trimmed only for the emptiness test, while a mask
    // name is stored trimmed.
    choice.Formula = parser.value(m_formula);
    choice.Mask = parser.value(m_mask).trimmed();
    // Problem is written only on a mistake, so the caller must pass it in empty. isSet() tells an
    // option given with an empty value, which is an error, from an absent one.
    if (parser.isSet(m_formula) && parser.isSet(m_mask))
        *problem = QStringLiteral("--folder-formula and --folder-mask cannot go together.");
    else if (parser.isSet(m_formula) && choice.Formula.trimmed().isEmpty())
        *problem = QStringLiteral("--folder-formula needs a formula.");
    else if (parser.isSet(m_mask) && choice.Mask.isEmpty())
        *problem = QStringLiteral("--folder-mask needs a mask name.");
    return choice;
}
