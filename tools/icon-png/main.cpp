// icon-png IN.bmp OUT.png: writes the bitmap as a PNG with its alpha channel.
// Exit code 0 on success, 1 when the input cannot be read or the output not
// written, 2 on wrong usage.
#include "tools/icon-png/BmpIconDecoder.h"

#include <QFile>
#include <QImageWriter>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon-png IN.bmp OUT.png\n");
        return 2;
    }
    const QString inPath = QString::fromLocal8Bit(argv[1]);
    const QString outPath = QString::fromLocal8Bit(argv[2]);
    QFile in(inPath);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "icon-png: cannot open %s: %s\n", argv[1], qPrintable(in.errorString()));
        return 1;
    }
    QString why;
    const QImage image = iconpng::DecodeBmp(in.readAll(), &why);
    if (image.isNull()) {
        std::fprintf(stderr, "icon-png: %s: %s\n", argv[1], qPrintable(why));
        return 1;
    }
    QImageWriter writer(outPath, "png");
    if (!writer.write(image)) {
        std::fprintf(stderr, "icon-png: cannot write %s: %s\n", argv[2], qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
