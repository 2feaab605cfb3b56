// A read-only INI file with the matching rules of the program's profile
// reader: section and key names compare without regard to case, blanks around
// a value are dropped, and one pair of enclosing quotes is removed.
#pragma once

#include <QHash>
#include <QString>

namespace skingen {

class IniFile {
public:
    // False when the file cannot be read.
    bool Load(const QString& path);

    // The value, or an empty string when the section or key is absent.
    QString Value(const QString& section, const QString& key) const;
    bool Has(const QString& section, const QString& key) const;

private:
    static QString Slot(const QString& section, const QString& key);
    QHash<QString, QString> m_values;
};

}  // namespace skingen
