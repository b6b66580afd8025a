#include "app/cli/FolderOptions.h"
#include "pluginapi/GenerationControl.h"

#include <QCommandLineParser>

void TFolderChoice::AddTo(TRunOverrides& overrides) const
{
    overrides.FolderFormula = Formula;
    overrides.FolderMask = Mask;
}

TFolderOptions::TFolderOptions(const TMainMessages& messages)
    : m_messages(messages), m_formula(QStringLiteral("folder-formula"), messages.CliFolderFormula, messages.CliValueText),
      m_mask(QStringLiteral("folder-mask"), messages.CliFolderMask, messages.CliValueName)
{
}

void TFolderOptions::AddTo(QCommandLineParser& parser) const { parser.addOptions({m_formula, m_mask}); }

bool TFolderOptions::IsSet(const QCommandLineParser& parser) const { return parser.isSet(m_formula) || parser.isSet(m_mask); }

TFolderChoice TFolderOptions::Read(const QCommandLineParser& parser, QString* problem) const
{
    TFolderChoice choice;
    choice.Formula = parser.value(m_formula);
    choice.Mask = parser.value(m_mask).trimmed();
    if (parser.isSet(m_formula) && parser.isSet(m_mask))
        *problem = m_messages.CliFolderBoth;
    else if (parser.isSet(m_formula) && choice.Formula.trimmed().isEmpty())
        *problem = m_messages.CliFolderFormulaEmpty;
    else if (parser.isSet(m_mask) && choice.Mask.isEmpty())
        *problem = m_messages.CliFolderMaskEmpty;
    return choice;
}
