#pragma once
// The targets a run wrote (or its plan would write), each with the file it came from. Where
// the target's rules ignore letter case, names that differ only by case are one target, so
// "A.jpg" and "a.jpg" of one batch are seen to clash before either is written.

#include <QHash>
#include <QString>
#include <functional>

class TWrittenTargets {
public:
    // Whether names in Folder are one whatever their letter case; none: they never are.
    using TFoldsCase = std::function<bool(const QString& folder)>;
    void FoldCaseWhere(TFoldsCase folds) { m_folds = std::move(folds); }

    void insert(const QString& target, const QString& source);
    bool contains(const QString& target) const { return m_written.contains(Key(target)); }
    // The source written (or to be written) at Target, or under a name it is one with.
    QString value(const QString& target) const { return m_written.value(Key(target)).Source; }
    // Whether Target is taken by a target of another spelling.
    bool HasCaseTwin(const QString& target) const;

private:
    QString Key(const QString& target) const;

    TFoldsCase m_folds;
    struct TWritten {
        QString Target, Source;
    };
    QHash<QString, TWritten> m_written;  // by the target's key
};
