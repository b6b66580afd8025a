#pragma once
// The options that give each photo its sub-folders under the target (--folder-formula TEXT,
// --folder-mask NAME), parsed in this one place for every command that runs a project.

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;
struct TRunOverrides;

// What the options chose; both empty: the project's own choice stands.
struct TFolderChoice {
    QString Formula;  // a formula, "/" between the levels
    QString Mask;     // a mask of the templates folder, by name
    bool IsSet() const { return !Formula.isEmpty() || !Mask.isEmpty(); }
    // Hands the choice to the plug-in with the other run options.
    void AddTo(TRunOverrides& overrides) const;
};

class TFolderOptions {
public:
    TFolderOptions();
    void AddTo(QCommandLineParser& parser) const;
    // Whether either option is on the command line.
    bool IsSet(const QCommandLineParser& parser) const;
    // The choice given; Problem receives the usage error, if any (both options, an empty value).
    TFolderChoice Read(const QCommandLineParser& parser, QString* problem) const;

private:
    QCommandLineOption m_formula;
    QCommandLineOption m_mask;
};
