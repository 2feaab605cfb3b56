#include "tools/skin-gen/SkinKeyTables.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace skingen {

QVector<SkinKeyRow> ReadSkinKeyTable(const QString& window) {
    QVector<SkinKeyRow> rows;
    QFile file(QStringLiteral(FWU_SKIN_KEYS_DIR "/%1.keys").arg(window));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
    static const QRegularExpression line(
        QStringLiteral(R"(^\s*SKIN_KEY\(\s*(\w+)\s*,\s*(\w+)\s*,\s*(\w+)\s*,\s*(\d+)\s*\)\s*$)"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QRegularExpressionMatch m = line.match(in.readLine());
        if (m.hasMatch()) rows.push_back({m.captured(1), m.captured(2), m.captured(3), m.captured(4).toInt()});
    }
    return rows;
}

QStringList KeysOfKind(const QString& window, const QString& kind) {
    QStringList keys;
    for (const SkinKeyRow& row : ReadSkinKeyTable(window))
        if (row.kind == kind) keys << row.key;
    return keys;
}

}  // namespace skingen
