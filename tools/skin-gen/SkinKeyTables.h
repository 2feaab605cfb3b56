// The wizard's tables of skin keys (one file per window in skin/keys, a
// SKIN_KEY(section, key, kind, control id) line per control), read as data:
// the scenes take the labels and buttons each window shows from them. Shares
// no code with the program; only the files.
#pragma once

#include <QString>
#include <QVector>

namespace skingen {

struct SkinKeyRow {
    QString section;
    QString key;
    QString kind; // "Bitmap", "Label" or "Button"
    int controlId = 0;
};

// The rows of one window's table in file order ("FWInfo" reads FWInfo.keys);
// empty when the file cannot be read.
QVector<SkinKeyRow> ReadSkinKeyTable(const QString& window);

// The keys of one kind in a window's table, in order.
QStringList KeysOfKind(const QString& window, const QString& kind);

}  // namespace skingen
