#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// One option of a command: "--name" alone, or "--name VALUE" / "--name=VALUE".
struct OptionSpec {
    QString name;      // without the dashes
    QString valueName; // empty for a flag
    QString help;      // may hold line breaks
    bool repeatable = false;
};

// What a command takes. Commands list their options in a table, so a new
// option is one more row and one more look-up where it is used.
struct CommandSpec {
    QString name;
    QString synopsis; // what follows "lumora-convert NAME"
    QString summary;
    QList<OptionSpec> options;
    QString epilogue;
    int minPositionals = 0;
    int maxPositionals = 0;
};

class ParsedArguments {
public:
    [[nodiscard]] const QStringList &Positionals() const { return m_positionals; }
    [[nodiscard]] bool IsSet(const QString &name) const { return m_values.contains(name); }
    // The value of a single option, or empty when not given.
    [[nodiscard]] QString Value(const QString &name) const;
    // Every value of a repeatable option, in the order given.
    [[nodiscard]] QStringList Values(const QString &name) const { return m_values.value(name); }

private:
    friend std::variant<ParsedArguments, int> ParseCommandArguments(const CommandSpec &, const QStringList &);

    QStringList m_positionals;
    QHash<QString, QStringList> m_values; // a flag holds one empty value
};

// The parsed arguments, or the exit status to end with: 0 after printing the
// help for -h/--help or the version for -V/--version, 2 after reporting an
// argument the command does not take, after the command's usage.
std::variant<ParsedArguments, int> ParseCommandArguments(const CommandSpec &syntax, const QStringList &arguments);

[[nodiscard]] QString CommandHelp(const CommandSpec &syntax);

// Reports a usage error of the command; returns the usage exit status.
int UsageError(const CommandSpec &syntax, const QString &message);
