#include "tools/skin-gen/IniFile.h"

#include <QFile>

namespace skingen {

bool IniFile::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    m_values.clear();
    QString section;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(';')) continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            section = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        const QString slot = Slot(section, line.left(equals).trimmed());
        // The first occurrence wins, as with the platform's reader.
        if (!m_values.contains(slot)) m_values.insert(slot, value);
    }
    return true;
}

QString IniFile::Value(const QString& section, const QString& key) const {
    return m_values.value(Slot(section, key));
}

bool IniFile::Has(const QString& section, const QString& key) const {
    return !Value(section, key).isEmpty();
}

QString IniFile::Slot(const QString& section, const QString& key) {
    return section.toLower() + QLatin1Char('\n') + key.toLower();
}

}  // namespace skingen
